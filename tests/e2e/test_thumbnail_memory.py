"""Thumbnails of 64 megapixels within every limit (a PNG of zeros, an Adam7
PNG, a run-length BMP, an 8000 x 8000 JPEG), listed by the real binary: none
is decoded (larger than the screen, the list shows its fallback), so neither
the kiosk nor the X server grows by more than a screen's pixels."""

import os
import struct
import subprocess
import zlib

import e2e

PROJECT = "/slides/" + "Thumbnails".encode().hex()
NAMES = ["zeros.png", "adam7.png", "rle.bmp", "big.jpg", "screen.png"]
SCREEN = 800 * 600 * 4


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def grey_png(side, interlaced):
    """A grey PNG of side x side, all zeros; interlaced, the seven passes of
    Adam7 one after the other."""
    z = zlib.compressobj(9)
    parts = []
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
              (0, 1, 1, 2)] if interlaced else [(0, 0, 1, 1)]
    for x0, y0, dx, dy in passes:
        width, height = (side - x0 + dx - 1) // dx, (side - y0 + dy - 1) // dy
        row = b"\0" * (width + 1)
        parts += [z.compress(row) for _ in range(height)]
    parts.append(z.flush())
    header = struct.pack(">IIBBBBB", side, side, 8, 0, 0, 0, 1 if interlaced else 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", b"".join(parts))
            + chunk(b"IEND", b""))


def rle_bmp(side):
    """An 8-bit run-length BMP of side x side: each row a run of zeros."""
    rows = b""
    for _ in range(side):
        left = side
        while left:
            n = min(left, 255)
            rows += bytes([n, 0])
            left -= n
        rows += b"\0\0"
    rows = rows[:-2] + b"\0\1"
    palette = b"".join(bytes([i, i, i, 0]) for i in range(256))
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, side, side, 1, 8, 1, len(rows), 2835, 2835, 256, 0)
    return b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset) + info + palette + rows


def make_files(box):
    thumbs = box.path(PROJECT + "/slides/.thumb")
    os.makedirs(thumbs, exist_ok=True)
    files = {"zeros.png": grey_png(8192, False), "adam7.png": grey_png(8192, True),
             "rle.bmp": rle_bmp(8000)}
    for name, data in files.items():
        with open(os.path.join(thumbs, name), "wb") as f:
            f.write(data)
    subprocess.run(["convert", "-size", "8000x8000", "xc:gray50", "-quality", "50",
                    os.path.join(thumbs, "big.jpg")], check=True)
    # One of the screen's size is shown: the bound is the screen, not less.
    subprocess.run(["convert", "-size", "800x600", "xc:navy", os.path.join(thumbs, "screen.png")],
                   check=True)
    box.write(PROJECT + "/prj.prj", "".join(n + "\r\n" for n in NAMES))


def test(k, box):
    k.wait_screen("Main")
    k.key("F6")
    k.wait_screen("view local")
    kiosk_start = e2e.process_memory(k.proc.pid, "VmHWM")
    x_start = e2e.process_memory(k.x.proc.pid, "VmHWM")
    k.key("Down")
    k.wait_output(r"^-" + PROJECT + "/slides/.thumb/screen.png-$", timeout=30)
    k.wait_screen("view local")
    kiosk_peak = e2e.process_memory(k.proc.pid, "VmHWM")
    x_peak = e2e.process_memory(k.x.proc.pid, "VmHWM")
    assert k.proc.poll() is None, "the kiosk ended"
    print(f"peak resident: kiosk {kiosk_start >> 20} MB, then {kiosk_peak >> 20} MB; "
          f"X server {x_start >> 20} MB, then {x_peak >> 20} MB")
    # A screen's pixels (the shown thumbnail), and room for the list's widgets.
    slack = 8 * 1024 * 1024
    if not e2e_sanitized():
        assert kiosk_peak - kiosk_start <= SCREEN + slack, (kiosk_start, kiosk_peak)
    assert x_peak - x_start <= SCREEN + slack, (x_start, x_peak)
    k.key("Escape")
    k.wait_screen("Main")


def e2e_sanitized():
    with open(e2e.binary_path(), "rb") as f:
        return b"__asan_init" in f.read()


e2e.run(test, prepare=make_files)
