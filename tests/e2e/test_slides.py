"""The real binary opens a slide project on the local view and steps a show
with real key presses: Down selects the project, F7 plays, space, Page Up and
End step, and space past the last slide returns to the local view."""

import os
import re
import struct
import zlib

import e2e

PROJECT = "/slides/" + "Quarterly".encode().hex()
SLIDES = ["a.png", "b.png", "c.png"]


def png(width, height, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def make_store(box):
    box.write(PROJECT + "/prj.prj", "".join(s + "\r\n" for s in SLIDES))
    os.makedirs(box.path(PROJECT + "/slides"), exist_ok=True)
    for i, name in enumerate(SLIDES):
        with open(box.path(PROJECT + "/slides/" + name), "wb") as f:
            f.write(png(640, 480, (60 * i, 90, 200 - 60 * i)))


def loaded(k):
    return re.findall(r"load image " + re.escape(PROJECT) + r"/slides/(\S+)$", k.output(), re.M)


def wait_loaded(k, expected):
    k.wait_output(r"(?s)" + r".*".join(r"load image " + re.escape(PROJECT + "/slides/" + s) + r"$"
                                       for s in expected))
    assert loaded(k) == expected, loaded(k)


def test(k, box):
    # The local view reads the store when it is entered.
    make_store(box)
    k.wait_screen("Main")
    k.key("F6")
    k.wait_screen("view local")
    # The tree has the focus; the row below the root is the project.
    k.key("Down")
    k.wait_output(r"^select " + re.escape(PROJECT) + r"$")
    k.wait_output(r"^File: c\.png$")

    k.key("F7")
    k.wait_screen("window1")
    wait_loaded(k, ["a.png"])
    k.key("space")
    wait_loaded(k, ["a.png", "b.png"])
    k.key("Prior")
    wait_loaded(k, ["a.png", "b.png", "a.png"])
    k.key("End")
    wait_loaded(k, ["a.png", "b.png", "a.png", "c.png"])
    # Past the last slide, without repeat, the show ends on the local view.
    k.key("space")
    k.wait_screen("view local")
    assert k.screen_hidden("window1")
    assert "load pixmap failed" not in k.output(), k.output()
    k.key("Escape")
    k.wait_screen("Main")
    assert k.proc.poll() is None, "the kiosk ended"


e2e.run(test)
