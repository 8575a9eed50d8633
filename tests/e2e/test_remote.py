"""Connecting to a computer that wants a password, with real key presses:
arrow keys to the computer, F7, the password typed, Enter. Judged by the
remote tool's call log and the program's traces."""

import time

import e2e


def remote_calls(box):
    return [" ".join(c[1:]) for c in box.calls() if c[0] == "remolist"]


def test(k, box):
    k.wait_screen("Main")
    k.key("F5")
    k.wait_screen("remo")
    # The demo list, last line on top: Sales Notebook, Lab Workstation 3,
    # Finance Office, Design Studio, Boardroom PC.
    k.wait_output(r"^Boardroom PC\nBoardroom PC\n")
    k.key("Down", "Down", "Down")
    before = len(box.calls())
    k.key("F7")
    k.wait_screen("password")
    k.wait_output(r"^connect Design Studio$")
    assert remote_calls(box)[-1] == "-cp Design Studio", box.call_lines()

    k.type("secret")
    k.key("Return")
    end = time.time() + 10
    while time.time() < end and "-c Design Studio" not in remote_calls(box):
        time.sleep(0.05)
    k.wait_screen("remo")
    calls = [" ".join(c[1:]) for c in box.calls()[before:] if c[0] == "remolist"]
    assert calls == ["-cp Design Studio", "-p Design Studio secret", "-cp Design Studio",
                     "-c Design Studio"], calls
    assert k.screen_hidden("password")
    # The password went to the tool only: never to the program's output.
    assert "secret" not in k.output() and "secret" not in k.errors(), k.output()
    assert k.proc.poll() is None, "the kiosk ended"


e2e.run(test, "--demo")
