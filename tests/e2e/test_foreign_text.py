"""Names that are not UTF-8 (Latin-1 bytes) from the box: the host name, a
computer of the remote list, a folder and a slide of the store. The real
binary shows every screen that holds them without a single text warning on
standard error, and passes the raw bytes on to the tools."""

import os
import re

import e2e

LATIN1 = b"Caf\xe9"
PROJECT = "/slides/" + LATIN1.hex()  # hex decodes it to the Latin-1 bytes


def write_bytes(box, box_path, data):
    os.makedirs(os.path.dirname(box.path(box_path)), exist_ok=True)
    with open(box.path(box_path), "wb") as f:
        f.write(data)


def text_warnings(k):
    return [line for line in k.errors().splitlines()
            if re.search(r"Pango|UTF-8|utf8|Gtk-WARNING|Gtk-CRITICAL|GLib-CRITICAL", line)]


def test(k, box):
    k.wait_screen("Main")
    k.key("F5")
    k.wait_screen("remo")
    k.wait_output(r"^\ufffd?Caf")  # the computer's item
    k.key("F6")
    k.wait_screen("view local")
    # The tree has the focus; below the root is the project.
    k.key("Down")
    k.wait_output(r"^select " + re.escape(PROJECT) + r"$")
    k.wait_output(r"^File: b")
    k.key("Escape")
    k.wait_screen("Main")
    warnings = text_warnings(k)
    assert not warnings, "\n".join(warnings)

    # The computer's name reaches the tool as its own bytes.
    k.key("F5")
    k.wait_screen("remo")
    k.key("F7")  # Connect the selected computer
    k.wait_screen("remo")
    with open(box.path("/var/log/calls"), "rb") as f:
        log = f.read()
    assert b"remolist\t-c\t" + LATIN1 + b"\n" in log, log
    warnings = text_warnings(k)
    assert not warnings, "\n".join(warnings)
    assert k.proc.poll() is None, "the kiosk ended"


def prepare(box):
    write_bytes(box, "/etc/sim/hostname", LATIN1 + b"-box\n")
    write_bytes(box, "/var/lib/remolist/state", b"list\t" + LATIN1 + b"\t10.0.0.7\n")
    write_bytes(box, PROJECT + "/prj.prj", b"b\xe9.png\r\n")
    os.makedirs(box.path(PROJECT + "/slides"), exist_ok=True)


e2e.run(test, prepare=prepare)
