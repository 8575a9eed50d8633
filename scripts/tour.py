"""The demo's tour: the real kiosk under a private Xvfb, driven with real key
presses and clicks through every screen, a screenshot of each.
Usage: tour.py BINARY BOX_DIR OUT_DIR [--lang LANG]
  --lang LANG   run the kiosk in a translation of po/ (de, zh_TW)"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import e2e  # noqa: E402


def centre(x, y, w, h):
    return x + w // 2, y + h // 2


def main():
    args = argparse.ArgumentParser(description="the demo's tour of every screen")
    args.add_argument("binary")
    args.add_argument("box_dir")
    args.add_argument("out")
    args.add_argument("--lang", help="a translation of po/: de, zh_TW")
    a = args.parse_args()
    binary, box_dir, out = a.binary, a.box_dir, a.out
    os.makedirs(out, exist_ok=True)
    box, x = e2e.Box(root=box_dir), e2e.XServer()
    try:
        k = e2e.Kiosk(binary, box, x, lang=a.lang)
    except Exception:
        x.stop()
        raise
    shots = []

    def shot(name, title):
        k.wait_screen(title)
        time.sleep(0.4)
        path = os.path.join(out, name + ".png")
        k.screenshot(path)
        shots.append(path)

    try:
        shot("01-main", "Main")

        k.click(*centre(120, 330, 178, 178))          # remote computers
        shot("02-remote-list", "remo")
        k.click(*centre(90, 256, 96, 63))             # add from the history
        k.wait_screen("remo add")
        k.click(300, 205)
        k.click(300, 250)
        shot("03-add-from-history", "remo add")
        k.key("Escape")

        k.click(*centre(90, 468, 96, 63))             # search by address
        k.wait_screen("search window")
        k.type("192.168.100.50")
        shot("04-search", "search window")
        k.key("Escape")

        k.wait_screen("remo")                         # a computer that asks for a password
        k.key("Down", "Down", "Down")
        k.key("F7")
        k.wait_screen("password")
        k.type("secret")
        shot("05-password", "password")
        k.key("Return")
        k.wait_screen("remo")                         # the list is read afresh, top selected
        k.key("Down", "Down")                         # a computer that cannot be reached
        k.key("F7")
        shot("06-connect-error", "error message window")
        k.key("Escape")

        k.key("F6")                                   # the slide store
        shot("07-local-view", "view local")
        k.key("Down")                                 # the first project
        time.sleep(0.8)
        shot("08-project", "view local")
        k.key("F7")                                   # play
        shot("09-slideshow", "window1")
        k.key("space")
        shot("10-next-slide", "window1")
        k.key("Escape")
        k.wait_screen("view local")
        k.key("Up")
        time.sleep(0.8)
        k.key("BackSpace")                            # delete asks first
        shot("11-delete-question", "check message window")
        k.key("Escape")

        k.wait_screen("view local")
        k.key("Escape")
        k.wait_screen("Main")
        k.click(*centre(520, 330, 178, 178))          # configuration, behind the password
        k.wait_screen("password")
        k.type("ombrix")
        shot("12-admin-password", "password")
        k.key("Return")
        title = "config" if "eth1" in box.read("/proc/net/dev") else "config_100"
        shot("13-config", title)
        wireless = title == "config"
        k.click(*centre(139 if wireless else 342, 210, 204, 23))     # use DHCP
        k.click(*centre(520 if wireless else 104, 448, 183, 76))     # save
        shot("14-save-question", "check message window")
        k.click(*centre(240, 388, 141, 58))           # OK
        shot("15-reboot", "window_info_message")
    finally:
        k.stop()
        x.stop()
        if k.errors().strip():
            print("the kiosk wrote on standard error:\n" + k.errors())
    print("screenshots in", os.path.abspath(out))
    for p in shots:
        print(" ", os.path.basename(p))


main()
