"""Double clicks with real X input on the remote list while the remote tool
takes two seconds: the second click arrives while the program waits for the
tool, and is dropped instead of acting once the tool has ended. A single
click and the F7 key afterwards still act once each."""

import os
import time

import e2e

DELETE = (138, 358)   # button_del
CONNECT = (138, 216)  # button_connect


def slow_remote_tool(box):
    """The box's remote tool, taking two seconds to delete and to connect."""
    tool = box.path("/var/.ap/bin/remolist")
    os.rename(tool, tool + ".real")
    with open(tool, "w") as f:
        f.write('#!/bin/sh\ncase "$1" in -c|-d) sleep 2 ;; esac\nexec "$0.real" "$@"\n')
    os.chmod(tool, 0o755)


def remote_calls(box, option):
    return [c[2] for c in box.calls() if c[:2] == ["remolist", option]]


def double_click(k, x, y):
    k.xdo("mousemove", str(x), str(y), "click", "--repeat", "2", "--delay", "120", "1")


def settle(k, box, option, count):
    """Waits for `count` calls of the option, then as long again as a queued
    click would take to act (the tool's two seconds and a margin)."""
    e2e.wait_for(lambda: len(remote_calls(box, option)) >= count, f"remolist {option}")
    time.sleep(3.5)


def test(k, box):
    k.wait_screen("Main")
    k.key("F5")
    k.wait_screen("remo")
    k.wait_output(r"^Boardroom PC\nBoardroom PC\n")

    # The list, last line on top: Sales Notebook, Lab Workstation 3, ...
    double_click(k, *DELETE)
    settle(k, box, "-d", 1)
    assert remote_calls(box, "-d") == ["Sales Notebook"], box.call_lines()
    assert k.output().count("del ") == 1, k.output()

    # The top row is now Lab Workstation 3, which connects without a password.
    double_click(k, *CONNECT)
    settle(k, box, "-c", 1)
    assert remote_calls(box, "-c") == ["Lab Workstation 3"], box.call_lines()
    assert k.output().count("connect Lab Workstation 3\n") == 1, k.output()

    # One click, then the key: each acts once.
    k.click(*CONNECT)
    settle(k, box, "-c", 2)
    k.key("F7")
    settle(k, box, "-c", 3)
    assert remote_calls(box, "-c") == ["Lab Workstation 3"] * 3, box.call_lines()
    assert remote_calls(box, "-d") == ["Sales Notebook"], box.call_lines()
    assert k.proc.poll() is None, "the kiosk ended"


e2e.run(test, "--demo", prepare=slow_remote_tool)
