"""The administrator opens the network configuration of the real binary,
changes the address, saves and confirms: the interface file and the name
server are written, the information dialog announces the restart and the
box's reboot tool is called."""

import os

import e2e

PASSWORD = "Gate-7731"


def test(k, box):
    # Both are read when they are needed, so they may change after start-up.
    box.write("/etc/sysconfig/admin_pw", PASSWORD + "\n")
    box.write("/etc/sim/on-reboot", '#!/bin/sh\ntouch "$OMBRIX_SYSROOT/rebooted"\n')
    os.chmod(box.path("/etc/sim/on-reboot"), 0o755)
    k.wait_screen("Main")
    k.click(609, 419)  # button_config
    k.wait_screen("password")
    k.type(PASSWORD)
    k.key("Return")
    k.wait_screen("config")
    assert k.screen_hidden("password")

    k.click(300, 279)  # entry_ip
    k.key("ctrl+a")
    k.type("192.168.1.10")
    k.click(611, 486)  # button_config_ok
    k.wait_screen("check message window")
    # Nothing is written before the answer.
    assert not [c for c in box.calls() if c[0] in ("readonly", "mount", "setconf")], box.call_lines()
    k.click(310, 417)  # button_check_ok
    k.wait_screen("window_info_message")

    assert box.read("/etc/sysconfig/ifcfg/eth0") == (
        'DEVICE="eth0"\nIPADDR="192.168.1.10"\nNETMASK="255.255.255.0"\n'
        'BOOTPROTO="none"\nGATEWAY="192.168.100.254"\n'), box.read("/etc/sysconfig/ifcfg/eth0")
    assert box.read("/etc/resolv.conf") == "nameserver 192.168.100.254\n"
    assert "reboot" not in [c[0] for c in box.calls()], "rebooted before the dialog was dismissed"

    k.click(398, 417)  # button_dlg_ok of the information dialog
    e2e.wait_for(lambda: "reboot" in [c[0] for c in box.calls()], "the reboot tool")
    assert os.path.exists(box.path("/rebooted")), "the reboot stand-in did not run its hook"
    tools = [c[0] for c in box.calls() if c[0] in ("readonly", "mount", "setconf", "reboot")]
    assert tools[-1] == "reboot" and tools.count("setconf") == 3, box.call_lines()
    assert k.proc.poll() is None, "the kiosk ended"
    # The administrator password never reaches the console.
    assert PASSWORD not in k.output() + k.errors()


e2e.run(test)
