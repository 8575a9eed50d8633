"""The configuration save under faults: strace kills the save at each of its
system calls in turn, and fails its writes, syncs, renames, status queries,
link reads, mode and owner changes, opens and closes one at a time. After
each fault every file holds its old or its new content whole, links stay
links, modes and owners stay; the next save leaves no temporary file behind.

    test_save_faults.py SAVE_DRIVER MAKE_BOX"""

import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile

DRIVER, MAKE_BOX = sys.argv[1], sys.argv[2]
AS_ROOT = os.geteuid() == 0

# The two files a save writes: the interface file is a plain file, the name
# server file a relative link into /var/run, as on many boxes. Mode and, as
# root, an owner that is not ours for each.
IFCFG = "/etc/sysconfig/ifcfg/eth0"
RESOLV_LINK = "/etc/resolv.conf"
RESOLV_FILE = "/var/run/resolv.conf"
LINK_TEXT = "../var/run/resolv.conf"
FILES = {IFCFG: (0o640, 1234, 5678), RESOLV_FILE: (0o604, 4321, 8765)}
OLD, NEW, NEXT = "10.0.0.1", "10.0.0.2", "10.0.0.3"
LEFTOVER = re.compile(r"^\.(eth0|resolv\.conf)\.")

# The calls a save's own code makes; error injection takes each in turn.
ERROR_CALLS = ["write", "fsync", "rename", "newfstatat", "readlink", "fchmod", "fchown",
               "openat", "close", "access", "getdents64", "unlink"]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def driver_env(root):
    # In a sanitizer build the leak check at exit makes system calls of its
    # own, which the injected faults must not meet.
    options = os.environ.get("ASAN_OPTIONS", "")
    return dict(os.environ, OMBRIX_SYSROOT=root,
                ASAN_OPTIONS=(options + ":" if options else "") + "detect_leaks=0")


def run_driver(root, address, strace=None):
    env = driver_env(root)
    cmd = [DRIVER, address]
    if strace:
        cmd = ["strace", "-qq", "-o", "/dev/null"] + strace + cmd
    return subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          timeout=60)


def lay_out(root):
    subprocess.run(["bash", MAKE_BOX, root], check=True)
    os.makedirs(root + "/var/run", exist_ok=True)
    os.unlink(root + RESOLV_LINK)
    open(root + RESOLV_FILE, "w").close()
    os.symlink(LINK_TEXT, root + RESOLV_LINK)


def contents(address):
    """The two files as a save of `address` writes them, from a scratch box."""
    root = tempfile.mkdtemp(prefix="ombrix-fault-ref-")
    try:
        lay_out(root)
        r = run_driver(root, address)
        assert r.returncode == 0, r.stderr
        return {p: open(root + p).read() for p in FILES}
    finally:
        shutil.rmtree(root)


def restore(root, old):
    """The box before a trial: old contents, modes and owners, the link."""
    if os.path.lexists(root + RESOLV_LINK):
        os.unlink(root + RESOLV_LINK)
    os.symlink(LINK_TEXT, root + RESOLV_LINK)
    for p, (mode, uid, gid) in FILES.items():
        with open(root + p, "w") as f:
            f.write(old[p])
        os.chmod(root + p, mode)
        if AS_ROOT:
            os.chown(root + p, uid, gid)


def leftovers(root):
    found = []
    for d in (os.path.dirname(root + p) for p in list(FILES) + [RESOLV_LINK]):
        found += [os.path.join(d, n) for n in os.listdir(d) if LEFTOVER.match(n)]
    return sorted(set(found))


def check_state(root, allowed, trial):
    """Every file whole (one of the allowed contents), link, mode, owner kept."""
    check(os.path.islink(root + RESOLV_LINK) and os.readlink(root + RESOLV_LINK) == LINK_TEXT,
          f"{trial}: /etc/resolv.conf is no longer the link")
    for p, (mode, uid, gid) in FILES.items():
        st = os.lstat(root + p)
        check(stat.S_ISREG(st.st_mode), f"{trial}: {p} is no regular file")
        text = open(root + p).read()
        check(text in [a[p] for a in allowed], f"{trial}: {p} holds {text!r}")
        check(stat.S_IMODE(st.st_mode) == mode, f"{trial}: {p} mode {oct(st.st_mode)}")
        if AS_ROOT:
            check((st.st_uid, st.st_gid) == (uid, gid),
                  f"{trial}: {p} owner {st.st_uid}:{st.st_gid}")


def save_calls(root, old):
    """(call, n) for every system call of a save: from the first command the
    save runs (the writable-root bracket) to the end."""
    restore(root, old)
    log = os.path.join(root, "trace")
    env = driver_env(root)
    subprocess.run(["strace", "-qq", "-o", log, DRIVER, NEW], env=env, check=True,
                   stdout=subprocess.DEVNULL)
    seen, calls, in_save = {}, [], False
    for line in open(log):
        m = re.match(r"^([a-z0-9_]+)\(", line)
        if not m:
            continue
        name = m.group(1)
        seen[name] = seen.get(name, 0) + 1
        in_save = in_save or name in ("clone3", "clone", "vfork")
        if in_save:
            calls.append((name, seen[name]))
    os.unlink(log)
    return calls


def trial(root, old, new, nxt, strace, name):
    restore(root, old)
    r = run_driver(root, NEW, strace)
    if strace[-1].startswith("inject=") and "error=" in strace[-1]:
        check(r.returncode == 0, f"{name}: the save ended with {r.returncode}: {r.stderr[-300:]}")
    check_state(root, [old, new], name)
    left = leftovers(root)
    # The next save, without faults: the new content, nothing left behind.
    r = run_driver(root, NEXT)
    check(r.returncode == 0, f"{name}: the next save ended with {r.returncode}")
    check_state(root, [nxt], name + ", next save")
    check(not leftovers(root), f"{name}, next save: {len(leftovers(root))} temporary files left behind")
    return bool(left)


def main():
    if not shutil.which("strace"):
        print("strace missing (scripts/install-deps installs it)", file=sys.stderr)
        return 1
    old, new, nxt = contents(OLD), contents(NEW), contents(NEXT)
    root = tempfile.mkdtemp(prefix="ombrix-fault-")
    try:
        lay_out(root)
        calls = save_calls(root, old)
        check(len(calls) > 20, f"only {len(calls)} system calls traced in the save")
        kills = with_leftover = 0
        for name, n in calls:
            if trial(root, old, new, nxt, [f"-e", f"inject={name}:signal=KILL:when={n}"],
                     f"kill at {name} #{n}"):
                with_leftover += 1
            kills += 1
        errors = 0
        for name, n in calls:
            if name in ERROR_CALLS:
                trial(root, old, new, nxt, ["-e", f"inject={name}:error=EIO:when={n}"],
                      f"EIO at {name} #{n}")
                errors += 1
        # A kill between creating a temporary file and its rename leaves one
        # behind; the trials must have met that case.
        check(with_leftover > 0, "no kill left a temporary file: the trials miss the save")
        print(f"save faults: {kills} kills ({with_leftover} left a temporary file), "
              f"{errors} injected errors, {len(failures)} failures")
    finally:
        shutil.rmtree(root)
    for f in failures[:40]:
        print("FAIL:", f[:300])
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
