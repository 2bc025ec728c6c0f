#!/usr/bin/env python3
"""Peak resident memory of a scripted session in a real window, under an Xvfb of its own.

    bench/memory_session.py BUILD_DIR [--headless]

The session: the lobby, the daily challenges, the low table with three seats staked and three deals
played (one with a split, one with a six-card hand), back to the lobby, the invite screen with 120
friends, and the coin store button. The cards are scripted with `shoe`, so every run is the same
session. /usr/bin/time gives the peak resident memory of the whole process (goal: under 100 MB in
a window; Android's bitmap-memory threshold is 200 MB). The store, the deal popup and their screens
join the script once they exist.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_start  # noqa: E402

STAND = "tap image:standbutton.png\nwait 1\n"


def friends(count):
    names = ["Anna", "Dan", "JOANNE", "Bob", "Carla", "Mehmet", "Sofia", "Liam", "Yuki", "Oskar", "Priya", "Tom"]
    result = [{"id": "10%03d" % i, "first_name": names[i % len(names)] + ("" if i < len(names) else " %d" % i)}
              for i in range(count)]
    return json.dumps({"calling_method_name": "receiveFacebookFriends", "calling_method_params": {"result": result}})


def script():
    return "".join([
        "set total_chips text 100000\n",
        "wait 1\n",
        "tap image:dailychallengebutton.png\nwait 1\nback\nwait 0.5\n",
        "scene 4 1\nwait 1.5\n",
        "tap image:chips100_s.png\n",
        "tap image:circle.png#0\ntap image:circle.png#1\ntap image:circle.png#2\nwait 0.5\n",
        # Three nineteens against the dealer's 17.
        "shoe 10S 10H 10D 7C 9S 9H 9D KC\n",
        "tap image:dealbutton.png\nwait 4\n",
        STAND * 3, "wait 5\n",
        # Seat 0 splits its eights; the dealer shows 7 again.
        "shoe 8S 10C 10D 7H 8H 9C 9S QD 3C 2D\n",
        "tap image:rebetbutton.png\nwait 5\n",
        "tap image:splitbutton.png\nwait 2\n",
        STAND * 4, "wait 5\n",
        # Seat 0 draws to six cards.
        "shoe 2S 10C 10D 7H 2H 9C 9S QD 2C 2D 3S 3H\n",
        "tap image:rebetbutton.png\nwait 5\n",
        "tap image:hitbutton.png\nwait 1\n" * 4,
        STAND * 3, "wait 5\n",
        "scene 2\nwait 1\n",
        "bridge %s\nwait 0.5\n" % friends(120),
        'bridge {"calling_method_name":"FacebookLoginSucessfully"}\nwait 2\n',
        "expect text:120/ 120 Friends Selected\n",
        "back\nwait 0.5\n",
        "tap image:buychipsbuttonLobby.png\nwait 1\n",
        "echo session done\n",
    ])


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    headless = "--headless" in sys.argv
    game = os.path.join(build, "cardoria")
    work = tempfile.mkdtemp(prefix="cardoria-memory-bench-")
    xvfb = None
    try:
        env = dict(os.environ)
        if not headless:
            display = window_start.free_display()
            xvfb = subprocess.Popen(["Xvfb", ":%d" % display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(0.5)
            env["DISPLAY"] = ":%d" % display
            env.pop("SDL_VIDEODRIVER", None)
        path = os.path.join(work, "session.txt")
        with open(path, "w") as out:
            out.write(script())
        argv = [game, "--data-dir", os.path.join(work, "data"), "--seed", "3", "--script", path]
        if headless:
            argv.insert(1, "--headless")
        result = subprocess.run(["/usr/bin/time", "-v"] + argv, env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, stdin=subprocess.DEVNULL, text=True)
        done = "session done" in result.stdout
        errors = [line for line in result.stderr.splitlines() if line.startswith("script:")]
        peak = re.search(r"Maximum resident set size \(kbytes\): (\d+)", result.stderr)
        print("memory session (%s): %s" % ("headless" if headless else "window",
                                          "complete" if done else "cut short: " + "; ".join(errors)))
        print("  peak memory %7.1f MiB" % (int(peak.group(1)) / 1024) if peak else "  peak memory ?")
        return 0 if done else 1
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
