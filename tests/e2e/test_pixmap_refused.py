"""A picture whose pixmap the X server cannot make (its memory held to 128
MB, the picture 32767 x 2048, 256 MiB as a pixmap) is a failed load, not the
end of the kiosk: the skin background given as such a picture leaves the
screens on their plain background with the skin's message, and the kiosk
goes on through its screens and the slide list."""

import os
import resource
import struct
import zlib

import e2e

X_DATA_LIMIT = 128 * 1024 * 1024
BG = "/var/.ap/bin/gif/window_bg.gif"
PROJECT = "/slides/" + "Pictures".encode().hex()


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def wide_png(width, height):
    """An RGB PNG of width x height, all black, written quickly."""
    z = zlib.compressobj(1)
    row = b"\0" * (width * 3 + 1)
    parts = [z.compress(row) for _ in range(height)] + [z.flush()]
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", b"".join(parts))
            + chunk(b"IEND", b""))


def make_files(box):
    with open(box.path(BG), "wb") as f:
        f.write(wide_png(32767, 2048))
    thumbs = box.path(PROJECT + "/slides/.thumb")
    os.makedirs(thumbs, exist_ok=True)
    small = wide_png(640, 480)
    for i in range(3):
        for where in (thumbs, os.path.dirname(thumbs)):
            with open(os.path.join(where, f"{i}.png"), "wb") as f:
                f.write(small)
    box.write(PROJECT + "/prj.prj", "".join(f"{i}.png\r\n" for i in range(3)))


def limit_x_memory():
    resource.setrlimit(resource.RLIMIT_DATA, (X_DATA_LIMIT, X_DATA_LIMIT))


def test(k, box):
    k.wait_screen("Main", timeout=30)
    k.wait_output(r"^Load " + BG + r" set window background error\.$")
    assert k.proc.poll() is None, "the kiosk ended"
    k.key("F6")
    k.wait_screen("view local")
    k.key("Down")
    k.wait_output(r"^-" + PROJECT + r"/slides/\.thumb/2\.png-$")
    k.key("F7")
    k.wait_screen("window1")
    k.key("Escape")
    k.wait_screen("view local")
    k.key("Escape")
    k.wait_screen("Main")
    assert k.proc.poll() is None, "the kiosk ended"


e2e.run(test, prepare=make_files, xserver_preexec=limit_x_memory)
