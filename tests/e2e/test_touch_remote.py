"""A box used by touch alone: an address touched in on the search screen's
number pad and searched; a computer's password touched in wrong, erased and
touched in again; the panel gone after Back and Home. Real clicks only."""

import e2e
import touch


def remote_calls(box, since=0):
    return [" ".join(c[1:]) for c in box.calls()[since:] if c[0] == "remolist"]


def test(k, box):
    k.wait_screen("Main")
    k.click(209, 419)  # button_remo
    k.wait_screen("remo")
    k.wait_output(r"^Boardroom PC\nBoardroom PC\n")

    k.click(138, 499)  # button_search
    k.wait_screen("search window")
    touch.numbers(k, "192.168.100.5")
    touch.number_key(k, "erase")
    touch.numbers(k, "50")
    before = len(box.calls())
    touch.number_key(k, "ok")
    # The address was searched, added and now wants a password.
    k.wait_screen("password")
    assert remote_calls(box, before) == ["-a 192.168.100.50 192.168.100.50"], box.call_lines()
    assert any(c[0] == "ping" and "192.168.100.50" in c for c in box.calls()[before:]), \
        box.call_lines()
    touch.panel(k, "keyboard")
    assert touch.panel_gone(k, "number pad")

    k.click(154, 148)  # Back: the search screen again, its entry focused
    k.wait_screen("search window")
    touch.panel(k, "number pad")
    assert touch.panel_gone(k, "keyboard")
    k.click(228, 136)  # Home
    k.wait_screen("Main")
    assert touch.panel_gone(k, "number pad") and touch.panel_gone(k, "keyboard")

    k.click(209, 419)  # the remote list; Design Studio is the fourth row
    k.wait_screen("remo")
    k.click(400, 340)
    before = len(box.calls())
    k.click(138, 216)  # button_connect
    k.wait_screen("password")
    k.wait_output(r"^connect Design Studio$")
    touch.letters(k, "secrex")
    touch.letter_key(k, "ok")
    e2e.wait_for(lambda: remote_calls(box, before)[-1:] == ["-cp Design Studio"]
                 and len(remote_calls(box, before)) == 3, "the second password check")
    # A wrong password: the screen stays, with what was typed.
    assert remote_calls(box, before) == ["-cp Design Studio", "-p Design Studio secrex",
                                         "-cp Design Studio"], remote_calls(box, before)
    assert not k.screen_hidden("password")
    touch.letter_key(k, "erase")
    touch.letters(k, "t")
    touch.letter_key(k, "ok")
    k.wait_screen("remo")
    assert remote_calls(box, before)[3:] == ["-p Design Studio secret", "-cp Design Studio",
                                             "-c Design Studio"], remote_calls(box, before)
    assert touch.panel_gone(k, "keyboard")
    for typed in ("secret", "secrex"):
        assert typed not in k.output() + k.errors(), k.output()

    k.click(154, 148)  # Back to the main screen
    k.wait_screen("Main")
    assert touch.panel_gone(k, "keyboard") and touch.panel_gone(k, "number pad")
    assert k.proc.poll() is None, "the kiosk ended"


e2e.run(test, "--demo", "--touch")
