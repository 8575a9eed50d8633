"""A box used by touch alone: the administrator password touched in on the
keyboard panel, a wrong one first; then the configuration's Save rule
following what the number pad types, and the save of an address typed on it.
Real clicks only, no key events."""

import os

import e2e
import touch


def test(k, box):
    box.write("/etc/sim/on-reboot", '#!/bin/sh\ntouch "$OMBRIX_SYSROOT/rebooted"\n')
    os.chmod(box.path("/etc/sim/on-reboot"), 0o755)
    k.wait_screen("Main")
    assert touch.panel_gone(k, "keyboard") and touch.panel_gone(k, "number pad")

    # The password screen gives its entry the focus: the panel comes with it.
    k.click(609, 419)  # button_config
    k.wait_screen("password")
    touch.letters(k, "Ombrix")
    touch.letter_key(k, "ok")
    k.wait_screen("error message window")
    assert touch.panel_gone(k, "keyboard")
    k.click(398, 417)  # OK of the error dialog: the main screen
    k.wait_screen("Main")

    k.click(609, 419)
    k.wait_screen("password")
    touch.letters(k, "ombrx")
    touch.letter_key(k, "erase", 2)
    touch.letters(k, "rix")
    touch.letter_key(k, "ok")
    k.wait_screen("config")
    assert touch.panel_gone(k, "keyboard") and touch.panel_gone(k, "number pad")
    assert "ombrix" not in k.output() + k.errors() and "Ombrix" not in k.output()

    # The Save rule: the button answers only while every entry holds text.
    k.click(384, 401)  # entry_dns, at its end: "192.168.100.254"
    touch.panel(k, "number pad")
    touch.number_key(k, "erase", 15)
    k.click(611, 486)  # button_config_ok: off, nothing happens
    touch.numbers(k, "10.0.0.53")
    assert k.screen_hidden("check message window"), "Save answered with an empty entry"
    k.click(611, 486)
    k.wait_screen("check message window")
    assert touch.panel_gone(k, "number pad")
    k.click(310, 417)  # button_check_ok
    k.wait_screen("window_info_message")
    assert box.read("/etc/resolv.conf") == "nameserver 10.0.0.53\n", box.read("/etc/resolv.conf")
    assert k.proc.poll() is None, "the kiosk ended"


e2e.run(test, "--touch")
