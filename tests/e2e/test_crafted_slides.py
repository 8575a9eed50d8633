"""Crafted picture files as slides and thumbnails of a project, shown by the
real binary under an address-space limit of 400 MB: each hostile file is
refused ("load pixmap failed...", the project data error, back to the local
view), each large but honest one is shown, and the kiosk lives on with its
peak memory within the working budget."""

import os
import re
import resource
import shutil
import struct
import subprocess
import time
import zlib

import e2e

PROJECT = "/slides/" + "Crafted".encode().hex()
ADDRESS_LIMIT = 400 * 1024 * 1024
WORK_MAX = 64 * 1024 * 1024  # IMAGE_WORK_MAX
SHOWN_MAX = 1024 * 768 * 4   # the player's window
FREEZE_MAX = 5                # seconds from the key press to the slide or its error


def chunk(kind, data, length=None):
    length = len(data) if length is None else length
    return struct.pack(">I", length) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_header(width, height, colour=2):
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0))


def wide_png(width, height):
    """An RGBA PNG of width x height, mostly empty, written quickly."""
    z = zlib.compressobj(1)
    row = bytearray(width * 4 + 1)
    parts = []
    for y in range(height):
        i = 1 + (y % width) * 4
        row[i] = 200
        parts.append(z.compress(bytes(row)))
        row[i] = 0
    parts.append(z.flush())
    return png_header(width, height, 6) + chunk(b"IDAT", b"".join(parts)) + chunk(b"IEND", b"")


def small_png(width, height, rgb):
    rows = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))
    return png_header(width, height) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def le16(v):
    return struct.pack("<H", v)


def le32(v):
    return struct.pack("<I", v)


def gif_frames(width, height, floods):
    """A 4-colour GIF of width x height with a frame for each entry of
    floods: a clear code before each pixel (3-bit codes), then that many
    clear codes more and the end code."""
    bits, count, data = 0, 0, bytearray()

    def put(code):
        nonlocal bits, count
        bits |= code << count
        count += 3
        while count >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            count -= 8

    out = b"GIF89a" + le16(width) + le16(height) + bytes.fromhex("810000000000ffffff00ff000000ff")
    for flood in floods:
        data.clear()
        for i in range(width * height):
            put(4)
            put(i % 3)
        for _ in range(flood):
            put(4)
        put(5)
        if count:
            data.append(bits & 0xFF)
            bits, count = 0, 0
        blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
        out += b"," + le16(0) + le16(0) + le16(width) + le16(height) + b"\0\2" + blocks + b"\0"
    return out + b";"


def gif_long_frames(width, height, frames, clears):
    """A GIF animation of frames frames of width x height (a multiple of 4
    pixels), each coded with a clear code before every pixel and then
    clears clear codes more: long data for its pixels, within their bound."""
    def pack(codes):
        bits = sum(c << (3 * i) for i, c in enumerate(codes))
        return bits.to_bytes(3 * len(codes) // 8, "little")
    data = (pack([4, 0, 4, 1, 4, 2, 4, 0]) * (width * height // 4) + pack([4] * 8) * (clears // 8)
            + pack([5, 4, 4, 4, 4, 4, 4, 4]))
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
    frame = b"," + le16(0) + le16(0) + le16(width) + le16(height) + b"\0\2" + blocks + b"\0"
    return (b"GIF89a" + le16(width) + le16(height) + bytes.fromhex("810000000000ffffff00ff000000ff")
            + frame * frames + b";")


def repeat_last_scan(jpeg, times):
    """The JPEG with its last scan (header and data) repeated times more."""
    sos, eoi = jpeg.rindex(b"\xff\xda"), jpeg.rindex(b"\xff\xd9")
    return jpeg[:eoi] + jpeg[sos:eoi] * times + jpeg[eoi:]


# Files that must be refused, made here.
REFUSED = {
    "frame.gif": bytes.fromhex("47494638396120001500800000000000ffffff2c000000005f5554380002024401003b"),
    "screen.gif": b"GIF89a" + le16(8000) + le16(8000) + bytes.fromhex("800000000000ffffff2c0000000001000100")
                  + bytes.fromhex("0002024401003b"),
    "text.png": png_header(8, 8, 0) + chunk(b"tEXt", b"Comment\0x", 0x60000000),
    "huge.png": png_header(40000, 10),
    "cut.png": small_png(300, 200, (10, 20, 30))[:120],
    "icon.ico": bytes.fromhex("000001000100") + bytes.fromhex("0202000001002000") + le32(64) + le32(0x48000000)
                + b"\0" * 64,
    "bomb.xpm": b'/* XPM */\nstatic char *x[] = {\n"32767 32767 2 1",\n"a c #ff0000",\n"b c None",\n"ab"\n};\n',
    "header.bmp": b"BM" + le32(70) + le32(0) + le32(54) + le32(0x7FFFFFF0) + b"\0" * 60,
    "frame.jpg": bytes.fromhex("ffd8ffc00011086590659003012200021101031101ffd9"),
    "image.pnm": b"P6\n30000 30000\n255\n" + b"x" * 12,
    # A frame's data past what its pixels can need: clear codes only, as a
    # 210 MB file of 64 x 48 floods them; 15 kB show the same.
    "flood.gif": gif_frames(64, 48, [40000]),
    "flood-animation.gif": gif_frames(64, 48, [0, 40000]),
}
# Made with ImageMagick in make_files: progressive files whose last
# refinement scan repeats, which would hold a decoder for minutes at 20 000
# repeats; CMYK ones went to the toolkit's loader.
REPEATED = ("repeat.jpg", "repeat-cmyk.jpg")


def make_files(box):
    slides = box.path(PROJECT + "/slides")
    os.makedirs(slides + "/.thumb", exist_ok=True)
    files = dict(REFUSED)
    files["wide.png"] = wide_png(32767, 2048)
    files["good.png"] = small_png(640, 480, (60, 90, 200))
    # Two frames of 2400 x 2400 in 23 MB, within the budget as a slide: fed to
    # the toolkit's loader in blocks it took 6 s, read in one pass 0.1 s.
    files["frames.gif"] = gif_long_frames(2400, 2400, 2, 19_200_000)
    for name, data in files.items():
        for where in (slides, slides + "/.thumb"):
            with open(os.path.join(where, name), "wb") as f:
                f.write(data)
    # Progressive photographs: the large one's coefficients (6000 x 5000, three
    # full components) are past the budget when it is decoded whole, as its
    # thumbnail is; as a slide only the blocks the window shows are kept.
    for name, size in (("progressive.jpg", "2560x1920"), ("large.jpg", "6000x5000")):
        subprocess.run(["convert", "-size", size, "gradient:red-blue", "-sampling-factor", "1x1",
                        "-interlace", "Plane", os.path.join(slides, name)], check=True)
    shutil.copy(os.path.join(slides, "large.jpg"), os.path.join(slides, ".thumb", "large.jpg"))
    # CMYK (Adobe) progressive, decoded in one pass by the toolkit.
    subprocess.run(["convert", "-size", "1600x1200", "gradient:red-blue", "-colorspace", "CMYK",
                    "-interlace", "Plane", os.path.join(slides, "cmyk.jpg")], check=True)
    shutil.copy(os.path.join(slides, "cmyk.jpg"), os.path.join(slides, ".thumb", "cmyk.jpg"))
    for name, colours in zip(REPEATED, ("sRGB", "CMYK")):
        path = os.path.join(slides, name)
        subprocess.run(["convert", "-size", "640x480", "plasma:", "-colorspace", colours,
                        "-interlace", "Plane", path], check=True)
        with open(path, "rb") as f:
            data = repeat_last_scan(f.read(), 200)
        for where in (slides, slides + "/.thumb"):
            with open(os.path.join(where, name), "wb") as f:
                f.write(data)
    box.write(PROJECT + "/prj.prj", "good.png\r\n")


def sanitized(binary):
    with open(binary, "rb") as f:
        return b"__asan_init" in f.read()


def limit_address_space():
    resource.setrlimit(resource.RLIMIT_AS, (ADDRESS_LIMIT, ADDRESS_LIMIT))


def memory(k, field):
    return e2e.process_memory(k.proc.pid, field)


def count(k, pattern):
    return len(re.findall(pattern, k.output(), re.M))


def play(k, box, name, select=True):
    """Makes the project show `name` alone, selects it on a freshly reset
    local view (which lists its thumbnail) and plays it. Play reads the
    project file again, so a view that kept its state plays it as it is."""
    box.write(PROJECT + "/prj.prj", name + "\r\n")
    selected = count(k, r"^select " + re.escape(PROJECT) + r"$")
    loads = count(k, r"^load image " + re.escape(PROJECT + "/slides/" + name) + r"$")
    if select:
        k.key("Down")
        k.wait_output(r"(?s)" + (r"^select " + re.escape(PROJECT) + r"$.*") * (selected + 1))
        k.wait_output(r"^File: " + re.escape(name) + r"$")
    k.key("F7")
    k.wait_output(r"(?s)" + (r"^load image " + re.escape(PROJECT + "/slides/" + name) + r"$.*") * (loads + 1)
                  + r"^-" + re.escape(PROJECT + "/slides/" + name) + r"-$", timeout=30)


SANITIZED = sanitized(e2e.binary_path())


def test(k, box):
    k.wait_screen("Main")
    start = memory(k, "VmRSS")
    k.key("F6")
    k.wait_screen("view local")
    failures = 0
    for name in list(REFUSED) + list(REPEATED):
        began = time.monotonic()
        play(k, box, name)
        took = time.monotonic() - began
        assert SANITIZED or took < FREEZE_MAX, f"{name} took {took:.1f} s"
        failures += 1
        k.wait_output(r"(?s)" + r"^load pixmap failed\.\.\.$.*" * failures)
        k.wait_screen("error message window")
        k.click(398, 417)  # OK leads back to the local view
        k.wait_screen("view local")
        assert k.proc.poll() is None, f"the kiosk ended at {name}"
    for name in ("wide.png", "progressive.jpg", "large.jpg", "cmyk.jpg", "frames.gif", "good.png"):
        began = time.monotonic()
        play(k, box, name, select=name == "wide.png")  # after the error the view is reset
        took = time.monotonic() - began
        assert SANITIZED or took < FREEZE_MAX, f"{name} took {took:.1f} s"
        k.wait_screen("window1")
        k.key("Escape")
        k.wait_screen("view local")
        assert count(k, r"^load pixmap failed\.\.\.$") == failures, f"{name} was refused"
    assert k.proc.poll() is None, "the kiosk ended"
    # The thumbnails of the crafted files were refused too: the list showed
    # its fallback picture, and nothing asked for more than the budget.
    peak = memory(k, "VmHWM")
    if not SANITIZED:  # the sanitizer keeps freed memory in quarantine
        assert peak - start <= SHOWN_MAX + WORK_MAX + 16 * 1024 * 1024, (start, peak)
    assert "CRITICAL" not in k.errors() and "ERROR" not in k.errors(), k.errors()
    print(f"resident at the main screen {start >> 20} MB, peak {peak >> 20} MB")
    k.key("Escape")
    k.wait_screen("Main")


# The sanitizer's shadow memory takes terabytes of address space: there the
# same steps run without the limit.
e2e.run(test, prepare=make_files, preexec=None if SANITIZED else limit_address_space)
