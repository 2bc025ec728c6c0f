#!/usr/bin/env python3
"""The frame time in a real window while the game's requests hang, under an Xvfb of its own.

    bench/network_frames.py BUILD_DIR [SECONDS]

The game plays in a window (real time, the frame loop held at 60 frames a second) against
tests/e2e/fault_server.py in its "all" scope over https on loopback: the launch's configuration is
answered and names a deal background on the same server; from then on nothing is answered (the
server holds every connection open without a byte). The script of the session:
  - the launch: the notification templates and the deal background hang;
  - the lobby's more-apps popup: its list hangs;
  - a receipt delivered over the bridge, as the store does after a sale: its verification hangs;
  - the game paused and resumed: the configuration it asks for again hangs;
  - then SECONDS (default 20) in the lobby under the spinning purchase loader.
The HTTP client carries three transfers at once (its workers); the others wait in its queue, so at
any time three of these requests are in flight and the rest are queued.

The game writes each frame's interval, its own work (events, the frame, presenting; the rest of
the interval it sleeps to hold 60 frames a second) and the number of requests then unanswered
(CARDORIA_FRAME_TIMES). The figures are over the frames during which at least four requests were
unanswered: the worst interval, the 99th percentile and the median, against the goal of 20 ms, and
the same of the frame's own work. The first frames of the run (start-up, the splash, the lobby being
built) come before that and are left out, as is the exit. Beside it, as the floor of the same frame
loop, SECONDS in the lobby at rest (nothing served, nothing unanswered, after 2 s of start-up). The
machine may be shared: the worst frame shows the scheduler as well.
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GOAL_MS = 20.0
HANGING = 4


def free_display():
    for number in range(90, 200):
        if not os.path.exists(f"/tmp/.X{number}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{number}"):
            return number
    raise SystemExit("no free X display")


def certificate(work):
    key, crt = os.path.join(work, "tls.key"), os.path.join(work, "tls.crt")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                    "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key,
                    "-out", crt], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return crt, key


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def session(game, work, name, settings_file, script, env, counts, skip_seconds=0.0):
    """Runs one window session; returns its output and the frames `counts` keeps, as
    (interval ms, work ms, unanswered)."""
    frames_file = os.path.join(work, name + ".frames")
    argv = [game, "--data-dir", os.path.join(work, name + "-data"), "--script", script]
    if settings_file:
        argv += ["--settings", settings_file]
    run = subprocess.run(argv, env=dict(env, CARDORIA_FRAME_TIMES=frames_file), stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, text=True)
    if run.returncode != 0:
        raise SystemExit(f"the {name} session exits {run.returncode}:\n" + "\n".join(run.stdout.splitlines()[-10:]))
    frames, elapsed = [], 0.0
    for line in open(frames_file):
        if line.startswith("#"):
            continue
        interval, work_ms, unanswered = line.split()
        elapsed += float(interval) / 1000.0
        frame = (float(interval), float(work_ms), int(unanswered))
        if elapsed > skip_seconds and counts(frame):
            frames.append(frame)
    if not frames:
        raise SystemExit(f"no frame of the {name} session counts")
    return run, frames


def report(title, frames):
    for column, what in ((0, "frame interval"), (1, "frame's own work")):
        values = [frame[column] for frame in frames]
        print(f"{title}, {what}: worst {max(values):.2f} ms, 99th percentile {percentile(values, 0.99):.2f} ms, "
              f"median {statistics.median(values):.2f} ms" + (f" (goal: under {GOAL_MS:.0f} ms)" if column == 0 else ""))


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20.0
    game = os.path.join(build, "cardoria")
    work = tempfile.mkdtemp(prefix="cardoria-network-frames-")
    display = free_display()
    xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    server = None
    try:
        crt, key = certificate(work)
        port_file = os.path.join(work, "port")
        server = subprocess.Popen([sys.executable, os.path.join(ROOT, "tests", "e2e", "fault_server.py"), "silent", "all",
                                   crt, key, crt, key, port_file, os.path.join(work, "hits")])
        for _ in range(100):
            if os.path.exists(port_file):
                break
            time.sleep(0.05)
        port = open(port_file).read().split()[0]
        base = f"https://127.0.0.1:{port}"

        settings = json.load(open(os.path.join(ROOT, "config", "cardoria.settings")))
        settings.update({"config_service_url": base, "analytics_service_url": base,
                         "reachability_probe_url": base + "/probe", "ca_file": crt})
        settings_file = os.path.join(work, "bench.settings")
        json.dump(settings, open(settings_file, "w"))
        script = os.path.join(work, "session.txt")
        with open(script, "w") as out:
            out.write("set app_store_type text 1\n"
                      "wait 2\n"
                      "tap image:moreappsbutton.png\n"
                      "wait 1\n"
                      'bridge {"calling_method_name":"ReceiptVerificationCB","calling_method_params":'
                      '{"receipt":"GPA.BENCH"}}\n'
                      "wait 0.5\n"
                      "pause\n"
                      "wait 0.5\n"
                      "resume\n"
                      "echo hanging\n"
                      f"wait {seconds}\n"
                      "get total_chips text\n")
        env = dict(os.environ, DISPLAY=f":{display}", SDL_AUDIODRIVER="dummy")
        env.pop("SDL_VIDEODRIVER", None)
        env.pop("WAYLAND_DISPLAY", None)
        time.sleep(0.5)
        run, hanging = session(game, work, "hanging", settings_file, script, env,
                               lambda frame: frame[2] >= HANGING)
        # What reached the server (the transfers in flight) and what the game sent (queued ones too).
        hits = open(os.path.join(work, "hits")).read()
        for path in ("get_notif_templates", "moreapps", "/pictures/deal.png"):
            if path not in hits:
                raise SystemExit(f"the session never asked for {path}:\n{hits}")
        if "url for in app " not in run.stdout:
            raise SystemExit("the session sent no verification")
        rest_script = os.path.join(work, "rest.txt")
        with open(rest_script, "w") as out:
            out.write(f"wait 2\necho rest\nwait {seconds}\n")
        _, rest = session(game, work, "rest", None, rest_script, env, lambda frame: frame[2] == 0, skip_seconds=2.0)

        print(f"frames while at least {HANGING} requests hung: {len(hanging)} ({sum(f[0] for f in hanging) / 1000.0:.1f} s)")
        report("while requests hang", hanging)
        report("the lobby at rest", rest)
        renderer = next((line for line in run.stdout.splitlines() if line.startswith("window renderer")), "")
        if renderer:
            print(renderer)
        worst = max(f[0] for f in hanging)
        print("goal met" if worst < GOAL_MS else "goal NOT met")
    finally:
        if server:
            server.kill()
            server.wait()
        xvfb.terminate()
        xvfb.wait()
        subprocess.run(["rm", "-rf", work])


if __name__ == "__main__":
    main()
