#!/usr/bin/env bash
# --time sets the wall clock the game reads: the challenge day starts at the launch time and a
# later launch rolls it on by whole days.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

printf 'wait 0.5\nget daily_challenge_time text\n' >"$work/read.txt"

"$game" --headless --time 1700000000 --data-dir "$work/data" --script "$work/read.txt" >"$work/out1" 2>"$work/err1"
status=$?
[ "$status" -eq 0 ] || fail "first launch exits $status: $(cat "$work/err1")"
grep -qxF 'get daily_challenge_time = 1700000000' "$work/out1" || fail "first launch: $(grep '^get' "$work/out1")"

# Three days and a bit later the day has rolled on by exactly three days.
"$game" --headless --time 1700259300 --data-dir "$work/data" --script "$work/read.txt" >"$work/out2" 2>"$work/err2"
status=$?
[ "$status" -eq 0 ] || fail "second launch exits $status: $(cat "$work/err2")"
grep -qxF 'get daily_challenge_time = 1700259200' "$work/out2" || fail "second launch: $(grep '^get' "$work/out2")"

[ "$failures" -eq 0 ] || exit 1
echo "clock: ok"
