#!/usr/bin/python3
# Times a cold start of the game and measures its memory, each beside a bare SDL program in the same
# run (tools/startup/bare_sdl.cpp: one window or offscreen surface, one picture, one frame), and
# prints the medians and their ratios.
#
#   tools/measure-startup.py [--build DIR] [--runs N] [--headless-only]
#
# - headless: `blackjack --headless` with a fresh data directory, from launch to its log line "first
#   home screen of this run", against `bare_sdl --offscreen` to its first frame;
# - window (needs a display: run it under `xvfb-run -a`, or it starts itself under one): the same in
#   a window, against `bare_sdl` in a window with the game's renderer flags; then VmRSS at Home and
#   at the table (a hand dealt), read from /proc while the game waits, and VmHWM at the end, against
#   the bare window program's VmRSS after its frame.
# No promotion server is set. The build defaults to build-release/ when it exists, else build/.
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
MARK = b"first home screen of this run"
BARE_MARK = b"bare first frame"
LOADED_MARK = b"loading plist"
PICTURE = os.path.join(ROOT, "res", "texture", "bg_home.png")

# Home, then the table with a hand dealt; `state -` prints a line on stdout at each stop, and the
# waits after it leave time to read /proc before the game moves on.
SCRIPT = """waitloaded
wait 30
state -
wait 0.5s
key enter
wait 30
tap //startButton
wait 40
tap 714.7 86
wait 20
tap //dealButton
wait 1.6s
state -
wait 0.5s
quit
"""


def status_kb(pid, key):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith(key + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def env_without_promo():
    env = dict(os.environ)
    env.pop("BLACKJACK_PROMO_URL", None)
    return env


def time_to_mark(cmd, mark, env, early=None):
    """Seconds from launch to the first stderr line holding `mark`, the process's stdout, and the
    seconds to the first line holding `early` (None when not asked for or not seen)."""
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, stderr=subprocess.PIPE, stdout=subprocess.PIPE, env=env)
    elapsed = early_at = None
    for line in proc.stderr:
        if early and early_at is None and early in line:
            early_at = time.perf_counter() - start
        if mark in line:
            elapsed = time.perf_counter() - start
            break
    proc.stderr.read()
    out = proc.stdout.read()
    proc.wait()
    if elapsed is None:
        sys.exit("%s never showed its first frame (exit code %d)" % (cmd[0], proc.returncode))
    return elapsed, out, early_at


def bare(binary, offscreen, env):
    cmd = [binary] + (["--offscreen"] if offscreen else []) + [PICTURE]
    elapsed, out, _ = time_to_mark(cmd, BARE_MARK, env)
    words = out.split()
    rss = int(words[words.index(b"VmRSS") + 1]) if b"VmRSS" in words else None
    return elapsed, rss


def game_start(binary, headless, env):
    with tempfile.TemporaryDirectory() as data:
        script = os.path.join(data, "start.txt")
        with open(script, "w") as f:
            # Headless frames run as fast as they can, so `waitloaded` paces them; a window paces its
            # own frames (the loading screen's 20-frame wait is a third of a second at 60 Hz) and
            # `waitloaded` would skip drawing them.
            f.write("waitloaded\nwait 1\nquit\n" if headless else "wait 2s\nquit\n")
        cmd = [binary] + (["--headless"] if headless else []) + ["--data-dir", os.path.join(data, "d"),
                                                                 "--script", script]
        # The debug line of the frame that counts the last load: what follows is the 20-frame wait.
        debug_env = dict(env, BLACKJACK_DEBUG="1")
        elapsed, _, loaded = time_to_mark(cmd, MARK, debug_env, LOADED_MARK)
        return elapsed, loaded


def game_memory(binary, env):
    """VmRSS at Home and at the table, and VmHWM at the end, in kB, of one window run."""
    with tempfile.TemporaryDirectory() as data:
        script = os.path.join(data, "memory.txt")
        with open(script, "w") as f:
            f.write(SCRIPT)
        cmd = [binary, "--seed", "1", "--data-dir", os.path.join(data, "d"), "--script", script]
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
        readings, peak = [], None
        for line in proc.stdout:
            if line.startswith(b"{"):
                readings.append(status_kb(proc.pid, "VmRSS"))
                peak = status_kb(proc.pid, "VmHWM")
        proc.wait()
        if len(readings) != 2 or b"table" not in line:
            sys.exit("the memory script did not reach the table (exit code %d)" % proc.returncode)
        return readings[0], readings[1], peak


def median_ms(xs):
    return statistics.median(xs) * 1000


def main():
    ap = argparse.ArgumentParser()
    default_build = "build-release" if os.path.isdir(os.path.join(ROOT, "build-release")) else "build"
    ap.add_argument("--build", default=os.path.join(ROOT, default_build))
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--headless-only", action="store_true")
    args = ap.parse_args()
    game = os.path.join(args.build, "blackjack")
    bare_bin = os.path.join(args.build, "bare_sdl")
    for b in (game, bare_bin):
        if not os.path.exists(b):
            sys.exit("%s is missing: cmake --build %s --target blackjack bare_sdl" % (b, args.build))
    window = not args.headless_only
    if window and not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", sys.executable] + sys.argv)
    env = env_without_promo()

    # Interleaved, so a burst of load elsewhere on the machine hits both sides alike.
    hl_game, hl_bare, win_game, win_bare, bare_rss, win_loaded = [], [], [], [], [], []
    home_rss, table_rss, peaks = [], [], []
    for _ in range(args.runs):
        hl_bare.append(bare(bare_bin, True, env)[0])
        hl_game.append(game_start(game, True, env)[0])
        if window:
            t, rss = bare(bare_bin, False, env)
            win_bare.append(t)
            bare_rss.append(rss)
            t, loaded = game_start(game, False, env)
            win_game.append(t)
            if loaded is not None:
                win_loaded.append(loaded)
            h, t2, p = game_memory(game, env)
            home_rss.append(h)
            table_rss.append(t2)
            peaks.append(p)

    print("%d runs each, nproc %d, build %s" % (args.runs, os.cpu_count(), os.path.relpath(args.build, ROOT)))
    print("%-44s %10s %10s %10s" % ("figure", "median", "min", "max"))

    def row(name, xs, unit, scale=1.0):
        print("%-44s %9.1f%s %9.1f%s %9.1f%s" % (name, statistics.median(xs) * scale, unit, min(xs) * scale, unit,
                                                 max(xs) * scale, unit))

    row("headless: game to first Home", hl_game, "ms", 1000)
    row("headless: bare offscreen first frame", hl_bare, "ms", 1000)
    if window:
        row("window: game to first Home", win_game, "ms", 1000)
        if win_loaded:
            row("window: game to its last load counted", win_loaded, "ms", 1000)
        row("window: bare SDL window first frame", win_bare, "ms", 1000)
        mb = 1 / 1024
        row("window: game VmRSS at Home", home_rss, "MB", mb)
        row("window: game VmRSS at the table", table_rss, "MB", mb)
        row("window: game VmHWM", peaks, "MB", mb)
        row("window: bare SDL window VmRSS", bare_rss, "MB", mb)
    print()
    print("headless first Home / bare offscreen frame: %.2fx (goal at most 6x)" %
          (median_ms(hl_game) / median_ms(hl_bare)))
    if window:
        print("window first Home / bare window frame:      %.2fx (goal at most 3.5x)" %
              (median_ms(win_game) / median_ms(win_bare)))
        if win_loaded:
            waited = median_ms(win_game) - median_ms(win_loaded)
            print("  of which the loading screen's 20-frame wait after the last load: %.1f ms; without it %.2fx" %
                  (waited, (median_ms(win_game) - waited) / median_ms(win_bare)))
        print("window VmRSS at the table / bare window:   %.2fx (goal at most 1.25x)" %
              (statistics.median(table_rss) / statistics.median(bare_rss)))
        print("window VmRSS at Home / bare window:        %.2fx" %
              (statistics.median(home_rss) / statistics.median(bare_rss)))


if __name__ == "__main__":
    main()
