"""Typing on the on-screen keyboard with real clicks: where each key of the
two panels sits, and how a text is touched in on them."""

import re

import e2e

KEY, GAP, MARGIN = 48, 2, 4

# Number pad: (column, row, columns wide) of each key.
NUMBERS = {"7": (0, 0, 1), "8": (1, 0, 1), "9": (2, 0, 1), "erase": (3, 0, 1),
           "4": (0, 1, 1), "5": (1, 1, 1), "6": (2, 1, 1), "close": (3, 1, 1),
           "1": (0, 2, 1), "2": (1, 2, 1), "3": (2, 2, 1), ".": (3, 2, 1),
           "0": (0, 3, 2), "ok": (2, 3, 2)}

# Full layout: rows of the letters page and of the symbols page; the
# control keys at their own places.
LOWER = ["1234567890", "qwertyuiop", "asdfghjkl-", " zxcvbnm.@"]
SYMBOLS = ["!@#$%^&*()", "`~-_=+[]{}", "\\|;:'\",.<>", " /?"]
LETTERS_CONTROL = {"shift": (0, 3, 1), "symbols": (0, 4, 1), "space": (1, 4, 4),
                   "erase": (5, 4, 2), "ok": (7, 4, 2), "close": (9, 4, 1)}


def panel(k, pad):
    """Waits until the panel ("keyboard" or "number pad") is mapped; its
    window's origin on the screen."""
    window = k.wait_screen(pad)
    geometry = k.xdo("getwindowgeometry", "--shell", window)
    pos = dict(re.findall(r"^(\w+)=(\d+)$", geometry, re.M))
    return int(pos["X"]), int(pos["Y"])


def panel_gone(k, pad):
    return k.screen_hidden(pad)


def press(k, origin, place):
    col, row, cols = place
    x = origin[0] + MARGIN + col * (KEY + GAP) + (cols * KEY + (cols - 1) * GAP) // 2
    y = origin[1] + MARGIN + row * (KEY + GAP) + KEY // 2
    k.click(x, y)


def numbers(k, text):
    origin = panel(k, "number pad")
    for c in text:
        press(k, origin, NUMBERS[c])


def number_key(k, name, times=1):
    origin = panel(k, "number pad")
    for _ in range(times):
        press(k, origin, NUMBERS[name])


def letters(k, text):
    """Touches the text in on the full layout: shift before a capital, the
    symbols page for a symbol that the letters page lacks."""
    origin = panel(k, "keyboard")
    page = "lower"
    for c in text:
        if c == " ":
            press(k, origin, LETTERS_CONTROL["space"])
            continue
        want, place = None, None
        for r, row in enumerate(LOWER):
            if c.lower() in row:
                want, place = ("upper" if c.isupper() else "lower"), (row.index(c.lower()), r, 1)
        if place is None:
            for r, row in enumerate(SYMBOLS):
                if c in row:
                    want, place = "symbols", (row.index(c), r, 1)
        assert place, f"no key for {c!r}"
        if (want == "symbols") != (page == "symbols"):
            press(k, origin, LETTERS_CONTROL["symbols"])
            page = "symbols" if want == "symbols" else "lower"
        if want == "upper":
            press(k, origin, LETTERS_CONTROL["shift"])  # one letter, then lower again
        press(k, origin, place)


def letter_key(k, name, times=1):
    origin = panel(k, "keyboard")
    for _ in range(times):
        press(k, origin, LETTERS_CONTROL[name])
