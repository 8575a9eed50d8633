"""End-to-end driving of the real ombrix binary: a private X server, a
simulated box, real X input through xdotool, and the program's traces."""

import gettext
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MAKE_BOX = os.path.join(SOURCE_DIR, "sim", "make-box")


class Box:
    """A simulated box laid out by sim/make-box in a temporary directory."""

    def __init__(self, *options, root=None):
        """Lays out a new box, or takes the one already laid out at root."""
        self.root = root or tempfile.mkdtemp(prefix="ombrix-e2e-")
        if not root:
            subprocess.run(["bash", MAKE_BOX, self.root, *options], check=True)

    def path(self, box_path):
        return self.root + box_path

    def read(self, box_path):
        with open(self.path(box_path), "rb") as f:
            return f.read().decode("utf-8", "replace")

    def write(self, box_path, content):
        os.makedirs(os.path.dirname(self.path(box_path)), exist_ok=True)
        with open(self.path(box_path), "w") as f:
            f.write(content)

    def calls(self):
        """The call log: one list of fields (tool, arguments...) per call."""
        out = []
        try:
            text = self.read("/var/log/calls")
        except FileNotFoundError:
            return out
        for line in text.splitlines():
            fields, cur, i = [], "", 0
            while i < len(line):
                c = line[i]
                if c == "\t":
                    fields.append(cur)
                    cur = ""
                elif c == "\\" and i + 1 < len(line):
                    i += 1
                    cur += {"t": "\t", "n": "\n"}.get(line[i], line[i])
                else:
                    cur += c
                i += 1
            fields.append(cur)
            out.append(fields)
        return out

    def call_lines(self):
        return [" ".join(c) for c in self.calls()]

    def cleanup(self):
        if not os.environ.get("OMBRIX_KEEP_BOX"):
            shutil.rmtree(self.root, ignore_errors=True)


class XServer:
    """A private Xvfb of 800 x 600, like the box's display."""

    def __init__(self, size="800x600x24", preexec=None):
        r, w = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", size, "-nolisten", "tcp", "-noreset"],
            pass_fds=[w], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=preexec)
        os.close(w)
        number = b""
        with os.fdopen(r, "rb") as f:
            while not number.endswith(b"\n"):
                chunk = f.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.display = ":" + number.decode().strip()

    def stop(self):
        self.proc.terminate()
        self.proc.wait(10)


def process_memory(pid, field):
    """A memory figure of /proc/PID/status (VmRSS, VmHWM, ...), in bytes."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) * 1024
    raise AssertionError(f"no {field}")


def wait_for(cond, what, timeout=10):
    """Polls cond every 50 ms until it holds; fails after timeout seconds."""
    end = time.time() + timeout
    while time.time() < end:
        if cond():
            return
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


def locale_for(lang):
    """The installed UTF-8 locale of a language of po/ ("de" -> de_DE.UTF-8,
    "zh_TW" -> zh_TW.UTF-8), or None."""
    installed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    by_name = {l.lower(): l for l in installed}
    ll = lang.split("_")[0]
    for name in (lang, f"{ll}_{ll.upper()}"):
        if name.lower() + ".utf8" in by_name:
            return name + ".UTF-8"
    for l in installed:
        if l.lower().startswith(ll.lower() + "_") and l.lower().endswith(".utf8"):
            return l.rsplit(".", 1)[0] + ".UTF-8"
    return None


class Kiosk:
    """The real program on a box and an X server, with its output collected.
    It runs in the C locale, so the window titles and texts are the untranslated
    ones, unless `lang` names a translation of po/ ("de", "zh_TW"): it then runs
    with LANG set to that language's locale, and wait_screen and screen_hidden
    look for the translated title."""

    def __init__(self, binary, box, xserver, env=None, lang=None, preexec=None):
        self.box, self.x = box, xserver
        self.env = dict(os.environ, OMBRIX_SYSROOT=box.root, DISPLAY=xserver.display)
        for v in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
            self.env.pop(v, None)
        self.translate = lambda text: text
        if lang:
            locale = locale_for(lang)
            if not locale:
                raise RuntimeError(f"no locale for {lang} is installed: run scripts/install-deps")
            self.env["LANG"] = locale
            catalogue = gettext.translation(
                "ombrix", localedir=box.path("/usr/local/share/locale"), languages=[lang])
            self.translate = catalogue.gettext
        else:
            self.env["LC_ALL"] = "C"
        self.env.update(env or {})
        self.xdo("mousemove", "400", "300")
        self.proc = subprocess.Popen([binary], env=self.env, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                                     preexec_fn=preexec)
        self._out, self._err = [], []
        self._lock = threading.Lock()
        for stream, sink in ((self.proc.stdout, self._out), (self.proc.stderr, self._err)):
            threading.Thread(target=self._collect, args=(stream, sink), daemon=True).start()

    def _collect(self, stream, sink):
        for line in iter(stream.readline, b""):
            with self._lock:
                sink.append(line.decode("utf-8", "replace"))

    def output(self):
        with self._lock:
            return "".join(self._out)

    def errors(self):
        with self._lock:
            return "".join(self._err)

    def wait_output(self, pattern, timeout=10):
        """Waits until the standard output matches the regular expression."""
        end = time.time() + timeout
        while time.time() < end:
            if re.search(pattern, self.output(), re.M):
                return
            if self.proc.poll() is not None:
                break
            time.sleep(0.05)
        raise AssertionError(f"no output matching {pattern!r}; output was:\n{self.output()}")

    def xdo(self, *args, check=True):
        return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=self.x.display),
                              check=check, capture_output=True, text=True, timeout=30).stdout

    def wait_screen(self, title, timeout=10):
        """Waits until the window titled exactly `title` (as the program's
        catalogue gives it) is mapped."""
        title = self.translate(title)
        end = time.time() + timeout
        while time.time() < end:
            out = self.xdo("search", "--onlyvisible", "--name", f"^{re.escape(title)}$", check=False)
            if out.strip():
                return out.split()[0]
            if self.proc.poll() is not None:
                break
            time.sleep(0.05)
        raise AssertionError(f"screen {title!r} never mapped; output was:\n{self.output()}")

    def screen_hidden(self, title):
        title = self.translate(title)
        return not self.xdo("search", "--onlyvisible", "--name", f"^{re.escape(title)}$",
                            check=False).strip()

    def key(self, *names):
        for n in names:
            self.xdo("key", "--delay", "40", n)
            time.sleep(0.05)

    def type(self, text):
        self.xdo("type", "--delay", "30", text)

    def click(self, x, y, button=1):
        self.xdo("mousemove", str(x), str(y), "click", str(button))
        time.sleep(0.05)

    def screenshot(self, path):
        subprocess.run(["import", "-display", self.x.display, "-window", "root", path], check=True)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


PANEL_TITLES = ("keyboard", "number pad")


def panel_windows(kiosk):
    """The X windows of the on-screen keyboard's panels, mapped or not."""
    found = []
    for pad in PANEL_TITLES:
        title = kiosk.translate(pad)
        found += kiosk.xdo("search", "--name", f"^{re.escape(title)}$", check=False).split()
    return found


def binary_path():
    return sys.argv[1] if len(sys.argv) > 1 else os.path.join(SOURCE_DIR, "build", "ombrix")


def run(test, *box_options, prepare=None, preexec=None, xserver_preexec=None):
    """Runs test(kiosk, box) against a fresh box and X server; exits 0 or 1.
    prepare(box), when given, fills the box before the kiosk starts; preexec
    runs in the kiosk's process before it runs the program, xserver_preexec
    in the X server's."""
    binary = binary_path()
    box, x = Box(*box_options), XServer(preexec=xserver_preexec)
    if prepare:
        prepare(box)
    kiosk = Kiosk(binary, box, x, preexec=preexec)
    ok = False
    try:
        test(kiosk, box)
        # Without the box's keyboard setting no panel window is ever made.
        if not os.path.exists(box.path("/etc/sysconfig/ONSCREEN_KEYBOARD")):
            assert not panel_windows(kiosk), "a keyboard panel exists on a box without the setting"
        ok = True
    except AssertionError as e:
        print("FAILED:", e, file=sys.stderr)
    finally:
        kiosk.stop()
        x.stop()
        if ok:
            box.cleanup()
        else:
            print("box kept at", box.root, file=sys.stderr)
            print("stderr:", kiosk.errors(), file=sys.stderr)
    sys.exit(0 if ok else 1)
