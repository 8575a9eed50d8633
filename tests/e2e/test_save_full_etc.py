"""Saving the network configuration of the real binary on a box whose /etc
is a small tmpfs: full, then read-only, then writable again. A save that
cannot write says so, changes no file and does not restart the box; OK leads
back to the configuration screen with the entries as typed, and once /etc is
writable the same entries save and the box restarts.

The tmpfs is mounted in a mount namespace of this test's own (as root, or in
a user namespace as another user); where neither can be made the test is
skipped (exit code 77)."""

import ctypes
import errno
import os
import shutil
import sys
import tempfile

import e2e

PASSWORD = "ombrix"
ADDRESS = "192.168.7.7"

CLONE_NEWNS, CLONE_NEWUSER = 0x00020000, 0x10000000
MS_RDONLY, MS_REMOUNT, MS_REC, MS_PRIVATE = 1, 32, 16384, 1 << 18
libc = ctypes.CDLL(None, use_errno=True)


def mount(source, target, fstype, flags, data):
    enc = lambda s: s.encode() if s is not None else None
    if libc.mount(enc(source), enc(target), enc(fstype), flags, enc(data)) != 0:
        e = ctypes.get_errno()
        raise OSError(e, f"mount {target}: {os.strerror(e)}")


def private_mounts():
    """Mounts from here on are this process's and its children's only."""
    uid, gid = os.geteuid(), os.getegid()
    if uid != 0 or libc.unshare(CLONE_NEWNS) != 0:
        if libc.unshare(CLONE_NEWNS | CLONE_NEWUSER) != 0:
            return False
        for name, text in (("setgroups", "deny"), ("uid_map", f"0 {uid} 1"),
                           ("gid_map", f"0 {gid} 1")):
            with open(f"/proc/self/{name}", "w") as f:
                f.write(text)
    try:
        mount(None, "/", None, MS_REC | MS_PRIVATE, None)
    except OSError:
        return False
    return True


def etc_on_tmpfs(box):
    """The box's /etc, as laid out, on a tmpfs of 512 KiB."""
    etc = box.path("/etc")
    keep = tempfile.mkdtemp(prefix="ombrix-etc-")
    shutil.copytree(etc, keep, symlinks=True, dirs_exist_ok=True)
    mount("tmpfs", etc, "tmpfs", 0, "size=512k,mode=0755")
    shutil.copytree(keep, etc, symlinks=True, dirs_exist_ok=True)
    shutil.rmtree(keep)


def fill(box):
    fd = os.open(box.path("/etc/.fill"), os.O_WRONLY | os.O_CREAT, 0o644)
    try:
        while True:
            os.write(fd, b"\0" * 4096)
    except OSError as e:
        assert e.errno == errno.ENOSPC, e
    finally:
        os.close(fd)


def snapshot(box):
    """Every file and link under /etc with its content or target."""
    out = {}
    for top, dirs, files in os.walk(box.path("/etc")):
        for name in dirs + files:
            p = os.path.join(top, name)
            if os.path.islink(p):
                out[p] = "-> " + os.readlink(p)
            elif os.path.isfile(p):
                with open(p, "rb") as f:
                    out[p] = f.read()
    return out


def open_config(k):
    k.click(609, 419)  # button_config
    k.wait_screen("password")
    k.type(PASSWORD)
    k.key("Return")
    k.wait_screen("config")


def save(k):
    k.click(611, 486)  # button_config_ok
    k.wait_screen("check message window")
    k.click(310, 417)  # button_check_ok


def failed_save(k, box, what):
    before = snapshot(box)
    calls = len(box.calls())
    save(k)
    k.wait_screen("error message window")
    after = snapshot(box)
    assert after == before, f"{what}: {set(after.items()) ^ set(before.items())}"
    done = [" ".join(c) for c in box.calls()[calls:]
            if c[0] in ("readonly", "mount", "setconf", "reboot")]
    assert done == ["readonly stop", "readonly start"], f"{what}: {done}"
    assert k.proc.poll() is None, f"{what}: the kiosk ended"
    k.click(398, 417)  # button_dlg_ok of the error dialog
    k.wait_screen("config")
    assert k.screen_hidden("error message window"), what


def test(k, box):
    k.wait_screen("Main")
    open_config(k)
    k.click(300, 279)  # entry_ip
    k.key("ctrl+a")
    k.type(ADDRESS)

    fill(box)
    failed_save(k, box, "full")
    assert k.output().count("Can't open config file\n") == 1, k.output()

    os.remove(box.path("/etc/.fill"))
    mount(None, box.path("/etc"), None, MS_REMOUNT | MS_RDONLY, None)
    failed_save(k, box, "read-only")

    # Writable again: the entries as typed are saved and the box restarts.
    mount(None, box.path("/etc"), None, MS_REMOUNT, None)
    save(k)
    k.wait_screen("window_info_message")
    ifcfg = box.read("/etc/sysconfig/ifcfg/eth0")
    assert f'IPADDR="{ADDRESS}"' in ifcfg, ifcfg
    k.click(398, 417)  # button_dlg_ok of the information dialog
    e2e.wait_for(lambda: "reboot" in [c[0] for c in box.calls()], "the reboot tool")


if not private_mounts():
    print("skipped: no mount namespace can be made here", file=sys.stderr)
    sys.exit(77)
e2e.run(test, prepare=etc_on_tmpfs)
