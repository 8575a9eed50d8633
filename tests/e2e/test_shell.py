"""The real binary starts on a simulated box, maps the main screen, and the
keys F5, F6 and Escape move between the screens."""

import e2e


def test(k, box):
    k.wait_screen("Main")
    # The first status refresh ran before the main loop: host name and df.
    tools = [c[0] for c in box.calls()]
    assert tools[0] == "remolist" and len(box.calls()[0]) == 1, box.call_lines()
    assert "hostname" in tools and "df" in tools, tools

    k.key("F5")
    k.wait_screen("remo")
    assert k.screen_hidden("Main")
    k.key("Escape")
    k.wait_screen("Main")
    k.key("F6")
    k.wait_screen("view local")
    k.key("ctrl+F5")
    k.key("Escape")
    k.wait_screen("Main")
    assert k.screen_hidden("view local") and k.screen_hidden("remo")
    assert k.proc.poll() is None, "the kiosk ended"
    # No skin picture failed to load on a complete box.
    assert "set window background error" not in k.output(), k.output()


e2e.run(test)
