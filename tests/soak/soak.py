"""Soak of the real program: one kiosk plays a project of large photographs
with autoplay and repeat while a second kiosk, on the same X server, walks
the screens (main screen with its status refresh, remote list, local view
tree and slide lists) with real key presses. Every 30 s the resident memory
and the open descriptors of both kiosks and of the X server are sampled
(the least of five readings over a second).
Fails when one of them dies, when a sample after the warm-up holds more
descriptors than the first one after it, or more than 2 MiB more memory, or
when the show or the walk stops moving.

    soak.py OMBRIX_BINARY MINUTES"""

import os
import re
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "e2e"))
import e2e  # noqa: E402

SAMPLE_SECONDS = 30
GROWTH_MAX = 2 * 1024 * 1024
PROJECT = "/slides/" + "Large photographs".encode().hex()


def photographs(box):
    """Photographs larger than the player's window: baseline JPEGs (the
    region decode), a progressive JPEG and a PNG (whole decodes)."""
    slides = []
    os.makedirs(box.path(PROJECT + "/slides/.thumb"), exist_ok=True)
    colours = ["#204080-#e0a040", "#603020-#40c0e0", "#106030-#f0e0c0", "#402060-#c0f040",
               "#805010-#2040a0", "#103050-#f08080", "#506070-#e0e020", "#202020-#a0c0ff"]
    for i, colours_i in enumerate(colours):
        kind = ["jpg"] * 6 + ["progressive.jpg", "png"]
        name = f"photo{i + 1}.{kind[i]}"
        size = "3000x2000" if kind[i] == "png" else "4000x3000"
        options = ["-interlace", "Plane"] if kind[i] == "progressive.jpg" else []
        path = box.path(PROJECT + "/slides/" + name)
        subprocess.run(["convert", "-size", size, f"gradient:{colours_i}", "-seed", str(i),
                        "-attenuate", "0.4", "+noise", "Gaussian", "-swirl", str(40 * i),
                        "-quality", "88", *options, path], check=True)
        subprocess.run(["convert", path, "-thumbnail", "96x72", box.path(PROJECT + "/slides/.thumb/" + name)],
                       check=True)
        slides.append(name)
    box.write(PROJECT + "/prj.prj", "".join(s + "\r\n" for s in slides))
    return slides


def reading(pid):
    """(resident bytes, open descriptors) of a process now, or None when gone."""
    try:
        with open(f"/proc/{pid}/status") as f:
            rss = next(int(line.split()[1]) * 1024 for line in f if line.startswith("VmRSS:"))
        return rss, len(os.listdir(f"/proc/{pid}/fd"))
    except (FileNotFoundError, ProcessLookupError, StopIteration):
        return None


def sample(pid):
    """The least of five readings over a second: a picture being decoded or
    a file open for a moment is no growth; what stays is."""
    readings = []
    for _ in range(5):
        r = reading(pid)
        if r is None:
            return None
        readings.append(r)
        time.sleep(0.2)
    return min(r[0] for r in readings), min(r[1] for r in readings)


class Walker:
    """Drives the second kiosk round its screens until stopped. Each key goes
    to that kiosk's visible window, focused first, so that the player of
    the first kiosk never gets one."""

    def __init__(self, kiosk):
        self.k, self.rounds, self.error = kiosk, 0, None
        self.stopping = threading.Event()
        self.thread = threading.Thread(target=self._run, daemon=True)

    def window(self, title):
        end = time.time() + 20
        while time.time() < end:
            out = self.k.xdo("search", "--onlyvisible", "--pid", str(self.k.proc.pid), "--name",
                             f"^{re.escape(title)}$", check=False).split()
            if out:
                return out[0]
            time.sleep(0.1)
        raise AssertionError(f"the walking kiosk never showed {title!r}")

    def keys(self, title, *names):
        for n in names:
            self.k.xdo("windowfocus", "--sync", self.window(title))
            self.k.xdo("key", n)
            time.sleep(0.3)

    def pause(self, seconds):
        if self.stopping.wait(seconds):
            raise StopIteration

    def _run(self):
        try:
            while True:
                self.window("Main")
                self.pause(11)  # one status refresh
                self.keys("Main", "F5")
                self.window("remo")
                self.keys("remo", "Down", "Down", "Up")
                self.pause(1)
                self.keys("remo", "Escape")
                self.keys("Main", "F6")
                self.window("view local")
                # Folders and projects of the tree: each selection reads a
                # project's list of slides and its thumbnails.
                self.keys("view local", *["Down"] * 6, *["Up"] * 6)
                self.pause(1)
                self.keys("view local", "Escape")
                self.rounds += 1
        except StopIteration:
            pass
        except Exception as e:  # reported by the main thread
            self.error = e

    def start(self):
        self.thread.start()

    def stop(self):
        self.stopping.set()
        self.thread.join(30)


def start_show(k, slides):
    k.wait_screen("Main")
    k.key("F6")
    k.wait_screen("view local")
    k.key("Down")
    k.wait_output(r"^select " + re.escape(PROJECT) + r"$")
    # Autoplay, then repeat (sensitive once autoplay is on); 3 s a slide.
    k.click(142, 291)
    k.click(142, 395)
    k.key("F7")
    k.wait_screen("window1")
    k.wait_output(r"load image " + re.escape(PROJECT + "/slides/" + slides[1]) + r"$", timeout=30)


def main():
    binary, minutes = sys.argv[1], float(sys.argv[2])
    duration = minutes * 60
    warm_up = min(60, max(SAMPLE_SECONDS, duration / 2))
    x = e2e.XServer()
    player_box, walker_box = e2e.Box(), e2e.Box("--demo")
    player = walker = None
    failures = []
    try:
        slides = photographs(player_box)
        player = e2e.Kiosk(binary, player_box, x)
        start_show(player, slides)
        walker = e2e.Kiosk(binary, walker_box, x)
        walker.wait_screen("Main")
        walk = Walker(walker)
        walk.start()

        procs = {"player": player.proc.pid, "walker": walker.proc.pid, "X server": x.proc.pid}
        baseline, start = None, time.time()
        loads = rounds = rounds_time = 0
        print(f"soak: {minutes:g} min, samples every {SAMPLE_SECONDS} s, warm-up {warm_up:g} s")
        print(f"{'time':>6}  " + "  ".join(f"{n + ' RSS':>16} {'fds':>4}" for n in procs)
              + "  slides shown  walks")
        t = 0
        while t < duration:
            t = min(duration, t + SAMPLE_SECONDS)
            time.sleep(max(0, start + t - time.time()))
            now = {n: sample(pid) for n, pid in procs.items()}
            shown = len(re.findall(r"^load image ", player.output(), re.M))
            print(f"{t:>5.0f}s  " + "  ".join(
                f"{now[n][0] / 1048576:>12.1f} MiB {now[n][1]:>4}" if now[n] else f"{'dead':>16} {'-':>4}"
                for n in procs) + f"  {shown:>12}  {walk.rounds:>5}", flush=True)
            for n in procs:
                if now[n] is None:
                    failures.append(f"{t:.0f}s: the {n} died")
            if walk.error:
                failures.append(f"{t:.0f}s: the walk stopped: {walk.error}")
            if shown <= loads:
                failures.append(f"{t:.0f}s: no slide shown in the last {SAMPLE_SECONDS} s")
            loads = shown
            if failures:
                break
            # A round of the walk takes about 25 s.
            if walk.rounds > rounds:
                rounds, rounds_time = walk.rounds, t
            elif t - rounds_time >= 90:
                failures.append(f"{t:.0f}s: the walk made no round in 90 s")
            if baseline is None and t >= warm_up:
                baseline = now
            elif baseline is not None:
                for n in procs:
                    grown = now[n][0] - baseline[n][0]
                    if grown > GROWTH_MAX:
                        failures.append(f"{t:.0f}s: the {n} grew by {grown / 1048576:.1f} MiB")
                    if now[n][1] > baseline[n][1]:
                        failures.append(f"{t:.0f}s: the {n} holds {now[n][1] - baseline[n][1]} "
                                        "more descriptors")
        if baseline is not None and not failures:
            print("soak: after warm-up " + ", ".join(
                f"{n} {(now[n][0] - baseline[n][0]) / 1048576:+.1f} MiB {now[n][1] - baseline[n][1]:+d} fds"
                for n in procs) + f"; {loads} slides shown, {walk.rounds} walks")
        walk.stop()
        if "load pixmap failed" in player.output():
            failures.append("the player could not show a photograph")
        for k, name in ((player, "player"), (walker, "walker")):
            for line in k.errors().splitlines():
                if "CRITICAL" in line or "assertion" in line:
                    failures.append(f"the {name} reported: {line}")
                    break
    except AssertionError as e:
        failures.append(str(e))
    finally:
        for k in (walker, player):
            if k:
                k.stop()
        x.stop()
        player_box.cleanup()
        walker_box.cleanup()
    for f in failures:
        print("FAIL:", f)
    print("soak: " + ("FAILED" if failures else "held"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
