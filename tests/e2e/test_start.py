"""How the real binary starts: with no display it says so in one line and
fails; a relative OMBRIX_SYSROOT still names the box after the program has
changed its working directory; the start script starts the kiosk again
when it ends, with a growing pause when it cannot start."""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import e2e

SCRIPT = os.path.join(e2e.SOURCE_DIR, "dist", "ombrix-kiosk")
PROJECT = "/slides/" + "Quarterly".encode().hex()


def children(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            return [int(p) for p in f.read().split()]
    except FileNotFoundError:
        return []


def no_display(binary):
    box = e2e.Box()
    try:
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        env["OMBRIX_SYSROOT"] = box.root
        p = subprocess.run([binary], env=env, capture_output=True, text=True, timeout=60,
                           stdin=subprocess.DEVNULL)
        assert p.returncode != 0, "ended with status 0 without a display"
        assert p.stdout == "", p.stdout
        # GLib sets a warning off with an empty line.
        lines = [line for line in p.stderr.splitlines() if line.strip()]
        assert len(lines) == 1 and "cannot open display" in lines[0], p.stderr
    finally:
        box.cleanup()


def relative_sysroot(binary):
    box, x = e2e.Box(), e2e.XServer()
    box.write(PROJECT + "/prj.prj", "a.png\r\n")
    os.makedirs(box.path(PROJECT + "/slides"))
    here = os.getcwd()
    os.chdir(os.path.dirname(box.root))
    try:
        k = e2e.Kiosk(binary, box, x, env={"OMBRIX_SYSROOT": os.path.basename(box.root)})
    finally:
        os.chdir(here)
    try:
        k.wait_screen("Main")
        # The local view reads the store after start-up has entered its
        # working directory; the store's tools find the box there too.
        k.key("F6")
        k.wait_screen("view local")
        k.key("Down")
        k.wait_output(r"^select " + re.escape(PROJECT) + r"$")
        assert "cannot open directory" not in k.errors(), k.errors()
        assert ["hex", "dec", PROJECT.split("/")[-1]] in box.calls(), box.call_lines()
    finally:
        k.stop()
        x.stop()
    box.cleanup()


def start_script(binary):
    # The script starts the program that lies beside it, as when installed.
    bindir = tempfile.mkdtemp(prefix="ombrix-bin-")
    shutil.copy(SCRIPT, bindir)
    os.symlink(os.path.abspath(binary), os.path.join(bindir, "ombrix"))
    script = os.path.join(bindir, "ombrix-kiosk")
    box, x = e2e.Box(), e2e.XServer()
    k = e2e.Kiosk(script, box, x)
    try:
        k.wait_screen("Main")
        first = children(k.proc.pid)
        assert len(first) == 1, first
        os.kill(first[0], signal.SIGTERM)
        e2e.wait_for(lambda: children(k.proc.pid) not in ([], first), "a new kiosk")
        k.wait_screen("Main")
        assert "ombrix ended with status" in k.errors(), k.errors()
        # Ended by its supervisor, the kiosk does not stay behind.
        second = children(k.proc.pid)
        k.proc.terminate()
        k.proc.wait(10)
        e2e.wait_for(lambda: not os.path.exists(f"/proc/{second[0]}"), "the kiosk to end")
    finally:
        k.stop()
        x.stop()

    # A kiosk that cannot start is started again after 1, 2, 4 ... seconds.
    env = dict(os.environ, OMBRIX_SYSROOT=box.root, DISPLAY=":65000")
    p = subprocess.Popen([script], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True)
    time.sleep(4.5)
    p.terminate()
    err = p.communicate(timeout=10)[1]
    pauses = re.findall(r"^ombrix-kiosk: ombrix ended with status 1; starting again in (\d+) s$",
                        err, re.M)
    assert pauses == ["1", "2", "4"], err
    assert p.returncode == 0, p.returncode
    box.cleanup()
    shutil.rmtree(bindir)


def main():
    binary = os.path.abspath(sys.argv[1] if len(sys.argv) > 1
                             else os.path.join(e2e.SOURCE_DIR, "build", "ombrix"))
    ok = True
    for check in (no_display, relative_sysroot, start_script):
        try:
            check(binary)
        except AssertionError as e:
            print(f"FAILED: {check.__name__}: {e}", file=sys.stderr)
            ok = False
    sys.exit(0 if ok else 1)


main()
