"""The status refresh with an ifconfig slower than the refresh interval:
the next refresh comes ten seconds after the last one ended, not at once,
and a click on the main screen made while a refresh runs acts as soon as
that refresh ends."""

import os
import time

import e2e

DELAY = 10.5  # seconds, longer than the ten-second interval
REMO = (209, 419)  # button_remo


def slow_ifconfig(box):
    """ifconfig taking DELAY seconds once /tmp/slow exists; it notes when
    each slow call started and ended."""
    tool = box.path("/sbin/ifconfig")
    os.rename(tool, tool + ".real")
    with open(tool, "w") as f:
        f.write(f"""#!/bin/sh
r="$OMBRIX_SYSROOT/tmp"
[ -e "$r/slow" ] || exec "$0.real" "$@"
date +%s.%N >>"$r/ifconfig-start"
sleep {DELAY}
"$0.real" "$@"
status=$?
date +%s.%N >>"$r/ifconfig-end"
exit $status
""")
    os.chmod(tool, 0o755)


def times(box, name):
    try:
        return [float(t) for t in box.read("/tmp/" + name).split()]
    except FileNotFoundError:
        return []


def nth(box, name, n, timeout):
    e2e.wait_for(lambda: len(times(box, name)) >= n, f"{name} {n}", timeout)
    return times(box, name)[n - 1]


def test(k, box):
    k.wait_screen("Main")
    box.write("/tmp/slow", "")
    nth(box, "ifconfig-start", 1, 12)
    end1 = nth(box, "ifconfig-end", 1, DELAY + 5)
    start2 = nth(box, "ifconfig-start", 2, 15)
    assert start2 - end1 >= 9.5, f"the next refresh began {start2 - end1:.1f} s after the last ended"

    # A click while the second refresh runs: it waits for that refresh only.
    time.sleep(0.5)
    k.click(*REMO)
    end2 = nth(box, "ifconfig-end", 2, DELAY + 5)
    k.wait_screen("remo", timeout=5)
    shown = time.time()
    assert shown - end2 < 2.5, f"the remote list came {shown - end2:.1f} s after the refresh"
    # No further slow refresh ran before the click took effect.
    assert len(times(box, "ifconfig-start")) == 2, times(box, "ifconfig-start")
    assert k.proc.poll() is None, "the kiosk ended"


e2e.run(test, "--no-eth1", prepare=slow_ifconfig)
