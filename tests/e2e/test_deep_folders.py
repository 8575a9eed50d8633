"""Folders nested so deep that their paths reach the store's limit of 1023
characters, entered with a real F6: the local view appears at once, every
folder whose path fits is shown and decoded once, a folder that does not fit
is left out with a message on standard error, and hex is not run again and
again. Then Delete removes the deepest folder that is shown, and nothing
else."""

import os
import re
import time

import e2e

LENGTHS = range(1020, 1026)
LIMIT = 1023


def deep_path(length, fill):
    """A box path under /slides of exactly `length` characters."""
    path, rest = "/slides", length - len("/slides")
    while rest > 0:
        n = min(253, rest - 1)
        if rest - 1 - n == 1:
            n -= 1  # leave room for a last part of one character
        path += "/" + fill * n
        rest -= n + 1
    assert len(path) == length
    return path


def hex_calls(box):
    return sum(1 for c in box.calls() if c[0] == "hex")


def test(k, box):
    folders = []
    for i, length in enumerate(LENGTHS):
        folder = deep_path(length, "ghijkl"[i])
        os.makedirs(box.path(folder + "/c"))
        folders.append(folder)
    # Every directory whose path fits: the parts of each chain, its folder c.
    fitting = set()
    for folder in folders:
        for m in re.finditer("/", folder + "/c/"):
            if 8 < m.start() <= LIMIT:
                fitting.add((folder + "/c")[:m.start()])

    k.wait_screen("Main")
    before = hex_calls(box)
    k.key("F6")
    # The tree is read before the screen maps.
    k.wait_screen("view local")
    decoded = hex_calls(box) - before
    assert decoded == len(fitting), (decoded, len(fitting))
    time.sleep(1)
    assert hex_calls(box) - before == len(fitting), "hex still runs"
    assert k.screen_hidden("Main")

    errors = k.errors()
    for folder in folders:
        skipped = folder + "/c" if len(folder) <= LIMIT else folder
        expected = len(skipped) > LIMIT
        assert (f"path too long: {skipped}\n" in errors) == expected, (len(folder), errors)
    assert "Pango" not in errors, errors

    # The tree has the focus: Down selects the next row and opens it, so the
    # presses walk down the first chain in listing order to its deepest
    # shown folder, which Delete then removes.
    selected = "/slides"
    while True:
        count = len(re.findall(r"^select ", k.output(), re.M))
        k.key("Down")
        k.wait_output(r"(?s)" + r"^select .*" * (count + 1))
        last = re.findall(r"^select (.*)$", k.output(), re.M)[-1]
        if not last.startswith(selected + "/"):
            break  # the next chain: the deepest of this one came before
        selected = last
    k.key("Up")
    k.wait_output(r"^select " + re.escape(selected) + r"\n(?:.*\n)*select " + re.escape(selected)
                  + r"$")
    k.key("BackSpace")
    k.wait_screen("check message window")
    k.click(310, 417)  # button_check_ok
    k.wait_screen("view local")
    assert not os.path.exists(box.path(selected)), selected
    assert os.path.isdir(box.path(os.path.dirname(selected)))
    for folder in folders:
        if not folder.startswith(selected + "/") and folder != selected:
            assert os.path.isdir(box.path(folder)), folder
    assert k.proc.poll() is None, "the kiosk ended"


e2e.run(test)
