"""Benchmarks, run by hand. Every figure is a ratio from one interleaved run
(A B A B ..., RUNS rounds): the median of the per-round ratios, with their
quartiles and extremes as the spread.

Start-up is measured from outside (spawn until the window is mapped, then the
resident memory once it has settled) on one private X server with stand-in
tools that answer at once, against the fair floor (tests/bench/fair_floor.c):
a plain program that runs the very commands a start-up runs, in the same
order and through the same shell (taken from one traced start-up), decodes
the same skin pictures with gdk-pixbuf and maps one window. A bare GTK 2
window is printed beside it.

Slide steps are measured from outside on the real binary: key press until
the new slide is on the screen (tests/bench/slide_probe.c: XDamage on the
player's window, then pixels read back against a plain decode), step by step
in turn with a plain program's decode of the same file by gdk-pixbuf and
upload of the part the player shows, on photographs that ImageMagick draws:
baseline and progressive JPEG and PNG at 1024 x 768 (the player's window) and
1600 x 1200 to 4000 x 3000. With --callgrind, the same loads are also counted
in instructions (valgrind's callgrind; tests/bench/load_slide.cpp), which the
machine's load does not move.

Then the screens' own cost against the external work they must do
(tests/bench/bench_screens.cpp) and the resident memory during shows.
Needs strace and ImageMagick (and valgrind for --callgrind).
Usage: python3 scripts/bench.py [--startup | --slides] [--callgrind] [--build DIR] [--no-build]
                                [--pin CPUS] [RUNS]
(--startup: start-up only; --slides: slide steps only; --no-build: run the
binaries of DIR as they are; --pin: the measured programs, and for slide steps
the X server, run on those processors, as taskset -c takes them)"""

import ast
import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import e2e  # noqa: E402

BUILD = os.path.join(ROOT, "build")
REBUILD = True
PIN = None  # the processors the measured programs run on (taskset), or all

# Tools that print their canned answer from the shell itself.
FAST_TOOLS = {
    "/bin/hostname": "echo ombrix-room",
    "/sbin/ifconfig": "printf '%s      Link encap:Ethernet\\n          inet addr:192.168.100.1  "
                      "Bcast:192.168.100.255  Mask:255.255.255.0\\n' \"$1\"",
    "/sbin/route": "printf '0.0.0.0         192.168.100.254 0.0.0.0         UG    0      0        0 eth0\\n'",
    "/bin/df": "printf '/dev/hda3 512000 61440 450560 12%% /slides\\n'",
    "/var/.ap/bin/remolist": "exit 0",
    "/usr/bin/c_str": "printf '%s' \"$2\"",
    "/usr/bin/hex": "printf '%s\\n' \"$2\"",
}

PICTURE = re.compile(r"\.(gif|png|jpe?g|xpm)$")
PHOTO_SIZES = ["1024x768", "1600x1200", "2048x1536", "2560x1920"]


def fast_box():
    box = e2e.Box()
    for path, body in FAST_TOOLS.items():
        with open(box.path(path), "w") as f:
            f.write("#!/bin/sh\n" + body + "\n")
        os.chmod(box.path(path), 0o755)
    return box


def spread(ratios):
    q = statistics.quantiles(ratios, n=4) if len(ratios) > 1 else [ratios[0]] * 3
    return (f"ratio {statistics.median(ratios):.2f} (quartiles {q[0]:.2f}-{q[2]:.2f}, "
            f"range {min(ratios):.2f}-{max(ratios):.2f})")


def string_list(text):
    """The strings of strace's ["a", "b", ...] at the start of text."""
    out = []
    for m in re.finditer(r'\s*"((?:[^"\\]|\\.)*)"(,|\])', text):
        out.append(ast.literal_eval('b"' + m.group(1) + '"').decode("utf-8", "surrogateescape"))
        if m.group(2) == "]":
            break
    return out


def traced_startup(box, x, workdir):
    """The commands one start-up runs before the main loop (the argument
    vectors of the kiosk's own children, in order) and the pictures it opens
    inside the box, each once."""
    log = os.path.join(workdir, "trace")
    env = dict(os.environ, OMBRIX_SYSROOT=box.root, DISPLAY=x.display)
    proc = subprocess.Popen(["strace", "-f", "-qq", "-v", "-s", "65535", "-o", log,
                             "-e", "trace=execve,clone,clone3,vfork,openat",
                             os.path.join(BUILD, "ombrix")],
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # Start-up has ended when the trace stays still for a second (the main
    # loop waits); the first status tick comes 10 s later.
    size, still = -1, 0
    while still < 4:
        time.sleep(0.25)
        now = os.path.getsize(log) if os.path.exists(log) else 0
        still = still + 1 if now == size and now > 0 else 0
        size = now
    lines = open(log, encoding="utf-8", errors="surrogateescape").read().splitlines()
    kiosk = lines[0].split()[0]
    os.kill(int(kiosk), signal.SIGKILL)
    proc.wait(10)
    lines = open(log, encoding="utf-8", errors="surrogateescape").read().splitlines()
    children, commands, pictures = [], {}, []
    for line in lines:
        pid, call = line.split(" ", 1)
        call = call.strip()
        if pid == kiosk and re.match(r"(<\.\.\. )?(clone3?|vfork)\b", call):
            m = re.search(r"= (\d+)$", call)
            if m:
                children.append(m.group(1))
        elif call.startswith("execve(") and pid != kiosk and pid not in commands:
            argv = string_list(call[call.index(", [") + 3:])
            if argv:
                commands[pid] = argv
        elif pid == kiosk and call.startswith("openat("):
            m = re.match(r'openat\([^,]*, "((?:[^"\\]|\\.)*)"', call)
            if m and re.search(r"= \d+$", call):
                path = os.path.normpath(m.group(1))
                if path.startswith(box.root + "/") and PICTURE.search(path) and path not in pictures:
                    pictures.append(path)
    return [commands[c] for c in children if c in commands], pictures


def measure(x, title, argv, env):
    pin = ["taskset", "-c", PIN] if PIN else []
    for _ in range(3):  # the shared X server may refuse a connection now and then
        out = subprocess.run([*pin, os.path.join(BUILD, "bench_wait_map"), title, *argv],
                             env=dict(env, DISPLAY=x.display), capture_output=True, text=True)
        if out.returncode == 0:
            t, kb = out.stdout.split()
            return float(t), int(kb)
        print(out.stderr.strip(), file=sys.stderr)
    raise RuntimeError(f"cannot measure {argv[0]}")


def build(*targets):
    if REBUILD:
        # The benchmark targets exist only in a build configured with them.
        subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-DOMBRIX_BENCHMARKS=ON"], check=True,
                       stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", BUILD, "--target", *targets], check=True,
                       stdout=subprocess.DEVNULL)


def startup(runs):
    build("ombrix", "bench_bare", "bench_wait_map", "bench_fair_floor")
    box, x = fast_box(), e2e.XServer()
    env = dict(os.environ, OMBRIX_SYSROOT=box.root)
    work = tempfile.mkdtemp(prefix="ombrix-bench-")
    kiosk, floor, bare = [], [], []
    try:
        commands, pictures = traced_startup(box, x, work)
        listing = os.path.join(work, "commands")
        with open(listing, "w", encoding="utf-8", errors="surrogateescape") as f:
            for argv in commands:
                f.write("\t".join(argv) + "\n")
        print(f"fair floor: {len(commands)} commands "
              f"({sum(1 for c in commands if c[0] == '/bin/sh')} through /bin/sh), "
              f"{len(pictures)} skin pictures, as one start-up ran them")
        floor_argv = [os.path.join(BUILD, "bench_fair_floor"), listing, *pictures]
        for _ in range(runs):
            kiosk.append(measure(x, "Main", [os.path.join(BUILD, "ombrix")], env))
            floor.append(measure(x, "Floor", floor_argv, env))
            bare.append(measure(x, "Bare", [os.path.join(BUILD, "bench_bare")], env))
    finally:
        x.stop()
        box.cleanup()
        subprocess.run(["rm", "-rf", work])
    med = lambda v, i: statistics.median(r[i] for r in v)  # noqa: E731
    print(f"start-up to the main screen mapped: kiosk {med(kiosk, 0):.1f} ms, fair floor "
          f"{med(floor, 0):.1f} ms, {spread([k[0] / f[0] for k, f in zip(kiosk, floor)])}, "
          f"goal <= 1.00 (bare GTK 2 window {med(bare, 0):.1f} ms)")
    print(f"resident memory at the main screen: kiosk {med(kiosk, 1) / 1024:.1f} MB, fair floor "
          f"{med(floor, 1) / 1024:.1f} MB, {spread([k[1] / f[1] for k, f in zip(kiosk, floor)])}, "
          f"goal <= 1.05 (bare GTK 2 window {med(bare, 1) / 1024:.1f} MB)")


def draw_photo(base, size, seed):
    """One photograph-like picture (fractal plasma, seeded) in the three slide
    formats: BASE.baseline.jpg, BASE.progressive.jpg and BASE.png."""
    subprocess.run(["convert", "-size", size, "-seed", str(seed), "plasma:fractal",
                    "-blur", "0x2", base + ".ppm"], check=True)
    subprocess.run(["convert", base + ".ppm", "-quality", "90", base + ".baseline.jpg"],
                   check=True)
    subprocess.run(["convert", base + ".ppm", "-quality", "90", "-interlace", "JPEG",
                    base + ".progressive.jpg"], check=True)
    subprocess.run(["convert", base + ".ppm", base + ".png"], check=True)
    os.remove(base + ".ppm")


def draw_photos(folder):
    """The pictures at the sizes of PHOTO_SIZES: photo_{size}{suffix}."""
    for i, size in enumerate(PHOTO_SIZES):
        draw_photo(os.path.join(folder, f"photo_{size}"), size, i + 1)


SLIDE_SIZES = ["1024x768", "1600x1200", "2560x1920", "4000x3000"]
SLIDE_FORMATS = [("baseline JPEG", ".baseline.jpg"), ("progressive JPEG", ".progressive.jpg"),
                 ("PNG", ".png")]


def draw_slides(folder):
    """Two pictures of each size in each slide format:
    slide_{size}_{a,b}{suffix}."""
    for i, size in enumerate(SLIDE_SIZES):
        for j in "ab":
            draw_photo(os.path.join(folder, f"slide_{size}_{j}"), size, 2 * i + (j == "b") + 1)


def slide_steps(runs):
    """Key press to slide drawn, measured from outside on the real binary
    (tests/bench/slide_probe.c: XDamage on the player's window, then sample
    pixels against a plain decode), against a plain program's decode of the
    same file by gdk-pixbuf and upload of the part the player shows, step by
    step in turn. With --pin, the X server, the kiosk and the probe share
    those processors."""
    build("ombrix", "bench_slide_probe")
    pictures = tempfile.mkdtemp(prefix="ombrix-slides-")
    box, x = e2e.Box(), e2e.XServer()
    cpus = None
    if PIN:
        cpus = {int(c) for part in PIN.split(",") for c in
                (range(int(part.split("-")[0]), int(part.split("-")[-1]) + 1))}
        os.sched_setaffinity(x.proc.pid, cpus)
    kiosk = None
    try:
        draw_slides(pictures)
        project = "/slides/" + "Bench".encode().hex()
        order = [f"slide_{size}_{j}{suffix}" for _, suffix in SLIDE_FORMATS
                 for size in SLIDE_SIZES for j in "ab"]
        for name in order:
            with open(os.path.join(pictures, name), "rb") as f:
                data = f.read()
            os.makedirs(box.path(project + "/slides"), exist_ok=True)
            with open(box.path(project + "/slides/" + name), "wb") as f:
                f.write(data)
        box.write(project + "/prj.prj", "".join(n + "\r\n" for n in order))
        preexec = (lambda: os.sched_setaffinity(0, cpus)) if cpus else None
        kiosk = e2e.Kiosk(os.path.join(BUILD, "ombrix"), box, x, preexec=preexec)
        kiosk.wait_screen("Main")
        kiosk.key("F6")
        kiosk.wait_screen("view local")
        kiosk.key("Down")
        kiosk.wait_output(r"^File: ")
        kiosk.key("F7")
        kiosk.wait_screen("window1")
        pin = ["taskset", "-c", PIN] if PIN else []
        probe = os.path.join(BUILD, "bench_slide_probe")
        env = dict(os.environ, DISPLAY=x.display)
        for k, (fmt, suffix) in enumerate(SLIDE_FORMATS):
            for s, size in enumerate(SLIDE_SIZES):
                a = box.path(project + "/slides/" + order[2 * (k * len(SLIDE_SIZES) + s)])
                b = a.replace("_a.", "_b.")
                kiosk.wait_output(r"^-" + re.escape(project + "/slides/" + os.path.basename(a)))
                time.sleep(0.3)
                out = subprocess.run([*pin, probe, str(runs), a, b], env=env, capture_output=True,
                                     text=True)
                if out.returncode != 0:
                    raise RuntimeError(out.stderr.strip())
                pairs = [tuple(map(float, line.split())) for line in out.stdout.splitlines()]
                ratios = [t / p for t, p in pairs]
                w, h = size.split("x")
                goal = 1.05 if size == SLIDE_SIZES[0] else 1.00
                print(f"slide step, {w} x {h} {fmt}: kiosk "
                      f"{statistics.median(t for t, _ in pairs):.1f} ms, plain decode and upload "
                      f"{statistics.median(p for _, p in pairs):.1f} ms, {spread(ratios)}, "
                      f"goal <= {goal:.2f}")
                sys.stdout.flush()
                kiosk.key("space", "space")  # on to the next pair
    finally:
        if kiosk:
            kiosk.stop()
        x.stop()
        box.cleanup()
        subprocess.run(["rm", "-rf", pictures])


def callgrind_loads():
    """Instructions of one slide load (tests/bench/load_slide.cpp under
    valgrind's callgrind, three loads each) against a plain program's decode of
    the same file by gdk-pixbuf and upload of the part the player shows: the
    client's side of a slide step, without the timing noise of a shared
    machine."""
    build("bench_load_slide")
    pictures = tempfile.mkdtemp(prefix="ombrix-slides-")
    x = e2e.XServer()
    try:
        draw_slides(pictures)
        env = dict(os.environ, DISPLAY=x.display)
        for fmt, suffix in SLIDE_FORMATS:
            for size in SLIDE_SIZES:
                path = os.path.join(pictures, f"slide_{size}_a{suffix}")
                counts = []
                for mode in ("kiosk", "plain"):
                    out = subprocess.run(
                        ["valgrind", "--tool=callgrind", "--collect-atstart=no",
                         "--toggle-collect=load_once", "--callgrind-out-file=/dev/null",
                         os.path.join(BUILD, "bench_load_slide"), mode, path, "3"],
                        env=env, capture_output=True, text=True, check=True)
                    counts.append(int(re.search(r"Collected : (\d+)", out.stderr).group(1)) / 3)
                w, h = size.split("x")
                print(f"slide load, {w} x {h} {fmt}: kiosk {counts[0] / 1e6:.1f} M instructions, "
                      f"plain decode and upload {counts[1] / 1e6:.1f} M, "
                      f"ratio {counts[0] / counts[1]:.3f}")
                sys.stdout.flush()
    finally:
        x.stop()
        subprocess.run(["rm", "-rf", pictures])


def screens(runs):
    build("bench_screens")
    binary = os.path.join(BUILD, "tests", "bench_screens")
    names = subprocess.run([binary, "--gtest_list_tests"], capture_output=True, text=True,
                           check=True).stdout.split()
    photos = tempfile.mkdtemp(prefix="ombrix-photos-")
    x = e2e.XServer()
    try:
        draw_photos(photos)
        env = dict(os.environ, DISPLAY=x.display, OMBRIX_BENCH_ROUNDS=str(runs),
                   OMBRIX_BENCH_PHOTOS=photos)
        # Start-up state is process-wide: one process per benchmark.
        for name in names[1:]:
            out = subprocess.run([binary, f"--gtest_filter=Bench.{name}"], env=env,
                                 capture_output=True, text=True)
            for line in (out.stderr + out.stdout).splitlines():
                if "ratio" in line or "memory" in line:
                    print(line.strip())
    finally:
        x.stop()
        subprocess.run(["rm", "-rf", photos])


if __name__ == "__main__":
    args = sys.argv[1:]
    only_startup = "--startup" in args
    REBUILD = "--no-build" not in args
    args = [a for a in args if a not in ("--startup", "--no-build")]
    if "--pin" in args:
        i = args.index("--pin")
        PIN = args[i + 1]
        del args[i:i + 2]
    if "--build" in args:
        i = args.index("--build")
        BUILD = os.path.abspath(args[i + 1])
        del args[i:i + 2]
    only_slides = "--slides" in args
    with_callgrind = "--callgrind" in args
    args = [a for a in args if a not in ("--slides", "--callgrind")]
    rounds = int(args[0]) if args else 15
    if not only_slides:
        startup(rounds)
    if not only_startup:
        slide_steps(rounds)
    if with_callgrind:
        callgrind_loads()
    if not only_startup and not only_slides:
        screens(rounds)
