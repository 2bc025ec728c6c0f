#!/usr/bin/env python3
"""The fairness of the deal through the real table scene, on every core.

    bench/fairness.py BUILD [--seat-deals N] [--cores N] [--only NAME,...] [--json FILE]

Runs build/bench/fairness_run once per core for each of the runs below (each process with its own
--seed), adds up their sums and prints every figure beside its reference:

  game      the game's rules played fully by the basic-strategy chart, three seats
  casino    the same chart as a standard casino allows it (split Aces one card, no surrender after
            a split), three seats: against -0.410 % for eight packs, S17, DAS, no resplit, LS, 3:2
  even      the game player taking even money every time (a quarter of the size of game)
  game1     the game player on one seat (naturals and dealer busts with one seat)
  bias40    tuning level 40, a new non-buyer every 40 seat-deals: windows 1-20 and 21-40
  builtin   the built-in level 10000 (a configuration without the tuning key), a new non-buyer
            every 10,000 seat-deals: windows 1-5000 and 5001-10000

--seat-deals N is the size of the game and casino runs (default 20,000,000); game1 plays a
tenth of it, bias40 and builtin as many new players as fit a tenth of it (at least one per core).
"""
import argparse
import json
import math
import os
import subprocess
import sys
import tempfile
import time

PUBLISHED_CASINO = -0.410  # % of the stake: eight packs, S17, DAS, no resplit, late surrender, 3:2
NATURAL_RATE = 4.745  # % of seat-deals, eight packs off the top
DEALER_BUSTS = {2: 35.35, 6: 42.29, 10: 21.24, 1: 11.54}  # % by up card, before the peek


def run_processes(binary, args, cores, seat_deals, data_dir, first_seed=1000):
    per_core = max(1, seat_deals // cores)
    processes = []
    for core in range(cores):
        command = [binary, "--seed", str(first_seed + core), "--seat-deals", str(per_core), "--data-dir", data_dir] + args
        processes.append(subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True))
    results = []
    for process in processes:
        out, err = process.communicate()
        if err.strip():
            print("fairness: " + err.strip(), file=sys.stderr)
        if process.returncode != 0 or not out.strip():
            print("fairness: %s failed (%d); its deals are left out" % (" ".join(process.args), process.returncode),
                  file=sys.stderr)
            continue
        results.append(json.loads(out))
    if not results:
        sys.exit("fairness: every process of the run failed")
    return results


def merge(results):
    total = {}
    for result in results:
        for key, value in result.items():
            if key in ("seed", "seats"):
                continue
            if isinstance(value, list) and value and isinstance(value[0], dict):
                merged = total.setdefault(key, [dict(w, **{k: 0 for k in w if k != "end"}) for w in value])
                for window, into in zip(value, merged):
                    for k, v in window.items():
                        if k != "end":
                            into[k] += v
            elif isinstance(value, list):
                into = total.setdefault(key, [0] * len(value))
                for i, v in enumerate(value):
                    into[i] += v
            elif key == "seconds":
                total[key] = max(total.get(key, 0), value)
            else:
                total[key] = total.get(key, 0) + value
    total["processes"] = len(results)
    total["cpu_seconds"] = sum(r["seconds"] for r in results)
    return total


def mean_and_interval(total):
    n = total["seat_deals"]
    mean = total["sum"] / n
    deals = total["deals"]
    deal_mean = total["deal_sum"] / deals
    deal_variance = total["deal_sum_squares"] / deals - deal_mean ** 2
    # The seats of one deal share the dealer's cards: the interval counts whole deals.
    half = 1.96 * math.sqrt(deal_variance * deals) / n
    sd = math.sqrt(total["sum_squares"] / n - mean ** 2)
    return 100 * mean, 100 * half, sd


def report(name, total, lines):
    mean, half, sd = mean_and_interval(total)
    lines.append("%-8s %12d seat-deals  return %+.3f %% +- %.3f %% (95 %%)  sd of a hand %.3f bets" %
                 (name, total["seat_deals"], mean, half, sd))
    return mean, half


def natural_and_busts(name, total, lines):
    n = total["seat_deals"]
    rate = total["naturals"] / n
    half = 1.96 * math.sqrt(rate * (1 - rate) / n)
    lines.append("%-8s naturals %.3f %% +- %.3f %% per seat-deal (reference %.3f %%)" %
                 (name, 100 * rate, 100 * half, NATURAL_RATE))
    names = {1: "Ace", 10: "10"}
    for up in range(1, 11):
        i = up - 1
        seen, blackjacks, played, busts = (total["up_cards"][i], total["dealer_blackjacks"][i],
                                           total["played_out"][i], total["busts"][i])
        if seen == 0 or played == 0:
            continue
        bust = busts / played
        before_peek = bust * (1 - blackjacks / seen)
        half = 1.96 * math.sqrt(bust * (1 - bust) / played) * (1 - blackjacks / seen)
        reference = DEALER_BUSTS.get(up)
        lines.append("%-8s   dealer busts with %-3s up: %.2f %% +- %.2f %% before the peek%s" %
                     (name, names.get(up, str(up)), 100 * before_peek, 100 * half,
                      " (reference %.2f %%)" % reference if reference else ""))


def windows(name, total, lines, expected):
    for window, share in zip(total["windows"], expected):
        n = window["seat_deals"]
        if n == 0:
            continue
        biased = window["biased"] / n
        mean = window["sum"] / n
        sd = math.sqrt(max(0.0, window["sum_squares"] / n - mean ** 2))
        lines.append("%-8s   seat-deals to %5d: biased %.4f (expected %.4f) of %d; return %+.2f %% +- %.2f %%" %
                     (name, window["end"], biased, share, n, 100 * mean, 100 * 1.96 * sd / math.sqrt(n)))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("--seat-deals", type=int, default=20000000)
    parser.add_argument("--cores", type=int, default=os.cpu_count())
    parser.add_argument("--only", default="game,casino,even,game1,bias40,builtin")
    parser.add_argument("--json")
    parser.add_argument("--first-seed", type=int, default=1000, help="seeds first-seed .. first-seed + cores - 1")
    options = parser.parse_args()
    binary = os.path.join(options.build, "bench", "fairness_run")
    if not os.access(binary, os.X_OK):
        sys.exit("fairness: no %s (build the release build first)" % binary)
    # The stored settings of every process live in memory-backed files where there are some.
    data_dir = "/dev/shm" if os.path.isdir("/dev/shm") else tempfile.gettempdir()
    wanted = options.only.split(",")
    n = options.seat_deals
    runs = {
        "game": (["--player", "game", "--seats", "3"], n),
        "casino": (["--player", "casino", "--seats", "3"], n),
        "even": (["--player", "game", "--seats", "3", "--even-money"], max(n // 4, options.cores)),
        "game1": (["--player", "game", "--seats", "1"], max(n // 10, options.cores)),
        "bias40": (["--seats", "1", "--tuning", "40", "--repeat-every", "40", "--windows", "20,40"],
                   max(n // 10 // 40, options.cores) * 40),
        "builtin": (["--seats", "1", "--tuning", "built-in", "--repeat-every", "10000", "--windows",
                     "5000,10000"], max(n // 10 // 10000, options.cores) * 10000),
    }
    lines = ["fairness: %d processes (one per core, seeds %d..%d); machine shared" %
             (options.cores, options.first_seed, options.first_seed + options.cores - 1)]
    totals = {}
    for name in wanted:
        args, seat_deals = runs[name]
        started = time.time()
        total = merge(run_processes(binary, args, options.cores, seat_deals, data_dir, options.first_seed))
        total["wall_seconds"] = time.time() - started
        totals[name] = total
        if total["mismatches"]:
            lines.append("%-8s FAULT: %d deals whose balance change differs from what the deal reported" %
                         (name, total["mismatches"]))
        lines.append("%-8s %.0f s wall, %.0f CPU s, %.0f seat-deals per second per process" %
                     (name, total["wall_seconds"], total["cpu_seconds"],
                      total["seat_deals"] / max(total["cpu_seconds"], 1e-9)))
        if options.json:  # what is done so far, in case a later run is cut short
            with open(options.json, "w") as out:
                json.dump({"cores": options.cores, "runs": totals}, out, indent=1)
    if "game" in totals:
        report("game", totals["game"], lines)
        natural_and_busts("game", totals["game"], lines)
    if "casino" in totals:
        mean, half = report("casino", totals["casino"], lines)
        verdict = "agrees" if abs(mean - PUBLISHED_CASINO) <= half else "DISAGREES"
        lines.append("casino   against the published %.3f %%: %+.3f %% (%s within the interval)" %
                     (PUBLISHED_CASINO, mean - PUBLISHED_CASINO, verdict))
    if "game" in totals and "casino" in totals:
        game_mean, _, _ = mean_and_interval(totals["game"])
        casino_mean, _, _ = mean_and_interval(totals["casino"])
        lines.append("game     better than casino by %+.3f %% (split Aces hit, split hands surrender; "
                     "published worth of hitting split Aces 0.13-0.19 %%)" % (game_mean - casino_mean))
    if "even" in totals:
        report("even", totals["even"], lines)
        even = totals["even"]
        lines.append("even     even money taken %d times of %d offers" % (even["even_money_taken"], even["even_money_offers"]))
        if "game" in totals and totals["game"]["up_cards"] == even["up_cards"]:
            game = totals["game"]
            difference = (even["sum"] - game["sum"]) / even["seat_deals"]
            per_offer = (even["sum"] - game["sum"]) / max(even["even_money_offers"], 1)
            lines.append("even     against declining, the same deals: %+.4f %% of every stake, %+.4f bets per offer" %
                         (100 * difference, per_offer))
    if "game1" in totals:
        report("game1", totals["game1"], lines)
        natural_and_busts("game1", totals["game1"], lines)
    if "bias40" in totals:
        windows("bias40", totals["bias40"], lines, [1 / 9, 1 / 12])
    if "builtin" in totals:
        windows("builtin", totals["builtin"], lines, [1 / 9, 1 / 12])
    print("\n".join(lines))
    if options.json:
        with open(options.json, "w") as out:
            json.dump({"cores": options.cores, "runs": totals, "report": lines}, out, indent=1)


if __name__ == "__main__":
    main()
