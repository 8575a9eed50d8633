"""Benchmarks, run by hand: the kiosk's start-up against a bare GTK 2
program, measured from outside (spawn until the window is mapped) in
alternating runs on one private X server, with stand-in tools that answer at
once; then the screens' own cost against the external work they must do
(tests/bench/bench_screens.cpp). Prints the medians and the ratios.
Photographs for the slide steps come from Debian's mate-backgrounds.
Usage: python3 scripts/bench.py [--startup] [RUNS]   (--startup: start-up only)"""

import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import e2e  # noqa: E402

BUILD = os.path.join(ROOT, "build")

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


def fast_box():
    box = e2e.Box()
    for path, body in FAST_TOOLS.items():
        with open(box.path(path), "w") as f:
            f.write("#!/bin/sh\n" + body + "\n")
        os.chmod(box.path(path), 0o755)
    return box


def measure(x, title, argv, env):
    out = subprocess.run([os.path.join(BUILD, "bench_wait_map"), title, *argv],
                         env=dict(env, DISPLAY=x.display), capture_output=True, text=True,
                         check=True).stdout.split()
    return float(out[0]), int(out[1])


def startup(runs):
    subprocess.run(["cmake", "--build", BUILD, "--target", "ombrix", "bench_bare", "bench_wait_map"],
                   check=True, stdout=subprocess.DEVNULL)
    box, x = fast_box(), e2e.XServer()
    env = dict(os.environ, OMBRIX_SYSROOT=box.root)
    kiosk, bare = [], []
    try:
        for _ in range(runs):
            kiosk.append(measure(x, "Main", [os.path.join(BUILD, "ombrix")], env))
            bare.append(measure(x, "Bare", [os.path.join(BUILD, "bench_bare")], env))
    finally:
        x.stop()
        box.cleanup()
    k_ms = statistics.median(t for t, _ in kiosk)
    b_ms = statistics.median(t for t, _ in bare)
    k_kb = statistics.median(m for _, m in kiosk)
    b_kb = statistics.median(m for _, m in bare)
    print(f"start-up to the main screen: kiosk {k_ms:.1f} ms, bare GTK 2 {b_ms:.1f} ms, "
          f"ratio {k_ms / b_ms:.2f} (target <= 1.5)")
    print(f"resident memory at the main screen: kiosk {k_kb} kB, bare {b_kb} kB, "
          f"ratio {k_kb / b_kb:.2f} (target <= 1.3)")


def screens():
    subprocess.run(["cmake", "--build", BUILD, "--target", "bench_screens"], check=True,
                   stdout=subprocess.DEVNULL)
    binary = os.path.join(BUILD, "tests", "bench_screens")
    names = subprocess.run([binary, "--gtest_list_tests"], capture_output=True, text=True,
                           check=True).stdout.split()
    x = e2e.XServer()
    try:
        # Start-up state is process-wide: one process per benchmark.
        for name in names[1:]:
            out = subprocess.run([binary, f"--gtest_filter=Bench.{name}"],
                                 env=dict(os.environ, DISPLAY=x.display),
                                 capture_output=True, text=True)
            for line in (out.stderr + out.stdout).splitlines():
                if "ratio" in line or "memory" in line or "mate-backgrounds" in line:
                    print(line.strip())
    finally:
        x.stop()


if __name__ == "__main__":
    args = sys.argv[1:]
    only_startup = "--startup" in args
    args = [a for a in args if a != "--startup"]
    startup(int(args[0]) if args else 15)
    if not only_startup:
        screens()
