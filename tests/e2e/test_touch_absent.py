"""The keyboard setting decides everything: the same walk by clicks over the
screens with entries (touching each entry) on a box without the setting and
on one with it. Without it no panel window ever exists; with it both do. The
traces, diagnostics and tool calls are the same either way."""

import sys

import e2e


def walk(k):
    k.wait_screen("Main")
    k.click(609, 419)  # button_config
    k.wait_screen("password")
    k.click(407, 356)  # entry_password
    k.click(154, 148)  # Back
    k.wait_screen("Main")
    k.click(209, 419)  # button_remo
    k.wait_screen("remo")
    k.click(138, 499)  # button_search
    k.wait_screen("search window")
    k.click(400, 353)  # entry_search
    k.click(228, 136)  # Home
    k.wait_screen("Main")
    # A last round trip, so that everything before it has been handled.
    k.click(209, 419)
    k.wait_screen("remo")


def run_walk(*options):
    box, x = e2e.Box("--demo", *options), e2e.XServer()
    k = e2e.Kiosk(e2e.binary_path(), box, x)
    try:
        walk(k)
        return k.output(), k.errors(), box.call_lines(), e2e.panel_windows(k)
    finally:
        k.stop()
        x.stop()
        box.cleanup()


def main():
    try:
        off = run_walk()
        on = run_walk("--touch")
        assert not off[3], f"panel windows without the setting: {off[3]}"
        assert len(on[3]) == 2, f"the two panels with the setting: {on[3]}"
        for what, a, b in zip(("traces", "diagnostics", "calls"), off, on):
            assert a == b, f"the {what} differ:\n{a}\n--- with the setting:\n{b}"
    except AssertionError as e:
        print("FAILED:", e, file=sys.stderr)
        sys.exit(1)


main()
