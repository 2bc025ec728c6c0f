#!/usr/bin/env python3
"""Time to the first frame in a real window, the game against a plain SDL program, under Xvfb.

    bench/window_start.py BUILD_DIR [RUNS]

Each run launches the game with a script that lets one frame pass and then prints a line, and,
right after it, bench/reference/plain_window (open a window with SDL's default renderer, decode one
full-screen PNG, present it, print a line), and the same plain program on SDL's software renderer. The time is from launch to that line on standard
output, so it includes the process start, SDL and the display connection, the renderer, the start-up
of the game and its first presented frame (the splash); it leaves out the exit. The runs are paired
and the ratio is the median of the per-pair ratios. No sound card is used (SDL_AUDIODRIVER is left as
it is, so the game tries the real devices as a player's machine would).

Also: peak memory (max RSS) and CPU use of a window session of SESSION seconds (default 60, from the
environment variable CARDORIA_BENCH_SESSION) sitting in the lobby, with /usr/bin/time.
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def free_display():
    for number in range(90, 200):
        if not os.path.exists(f"/tmp/.X{number}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{number}"):
            return number
    raise SystemExit("no free X display")


def first_line_time(argv, env, marker):
    start = time.perf_counter()
    child = subprocess.Popen(argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    seen = None
    for line in child.stdout:
        if marker in line.decode(errors="replace"):
            seen = time.perf_counter() - start
            break
    child.stdout.close()
    child.wait()
    if seen is None:
        raise SystemExit(f"{argv[0]} never printed '{marker}'")
    return seen * 1000.0


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    session = float(os.environ.get("CARDORIA_BENCH_SESSION", "60"))
    game = os.path.join(build, "cardoria")
    plain = os.path.join(build, "bench", "plain_window")
    background = os.path.join(build, "assets", "largeBG", "lobbybg.png")

    display = free_display()
    xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    work = tempfile.mkdtemp(prefix="cardoria-window-bench-")
    try:
        time.sleep(0.5)
        env = dict(os.environ, DISPLAY=f":{display}")
        env.pop("SDL_VIDEODRIVER", None)
        script = os.path.join(work, "first.txt")
        with open(script, "w") as out:
            out.write("wait 0\necho first frame\n")
        game_argv = [game, "--data-dir", os.path.join(work, "data"), "--script", script]
        plain_argv = [plain, background]
        first_line_time(game_argv, env, "first frame")  # warms the page cache
        first_line_time(plain_argv, env, "first frame")
        games, plains, softs, ratios, soft_ratios = [], [], [], [], []
        for _ in range(runs):
            g = first_line_time(game_argv, env, "first frame")
            p = first_line_time(plain_argv, env, "first frame")
            s = first_line_time(plain_argv + ["software"], env, "first frame")
            games.append(g)
            plains.append(p)
            softs.append(s)
            ratios.append(g / p)
            soft_ratios.append(g / s)
        print(f"first window frame, {runs} paired runs (median, min-max):")
        print(f"  game                 {statistics.median(games):7.1f} ms  ({min(games):.1f}-{max(games):.1f})")
        print(f"  plain SDL            {statistics.median(plains):7.1f} ms  ({min(plains):.1f}-{max(plains):.1f})")
        print(f"  plain SDL, software  {statistics.median(softs):7.1f} ms  ({min(softs):.1f}-{max(softs):.1f})")
        print(f"  ratio to plain           {statistics.median(ratios):7.2f} x")
        print(f"  ratio to plain software  {statistics.median(soft_ratios):7.2f} x")

        if session > 0 and shutil.which("/usr/bin/time"):
            with open(script, "w") as out:
                out.write(f"wait {session}\n")
            result = subprocess.run(["/usr/bin/time", "-v"] + game_argv, env=env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
            report = result.stderr.decode(errors="replace")
            peak = re.search(r"Maximum resident set size \(kbytes\): (\d+)", report)
            cpu = re.search(r"Percent of CPU this job got: (\d+)%", report)
            print(f"window session of {session:g} s in the lobby:")
            print(f"  peak memory {int(peak.group(1)) / 1024:7.1f} MiB" if peak else "  peak memory ?")
            print(f"  CPU         {cpu.group(1):>7} %" if cpu else "  CPU ?")
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
