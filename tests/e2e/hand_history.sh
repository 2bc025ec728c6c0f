#!/usr/bin/env bash
# The hand history across a kill: a game played from the keyboard finishes one deal and is killed
# (SIGKILL) in the middle of the next, after its split. The next launch lists the finished deal
# and the cut-off one, the balance is what was committed (the second deal's stakes taken), and the
# list opens from the table's side menu. Then the coach, switched on in the settings, speaks up
# after a hit on 12 against a 4. With CARDORIA_SHOTS=DIR set, the history list and the coach's
# note are kept in DIR as history_list.png and coach_note.png, the side menu as table_side_menu.png.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
shots="${CARDORIA_SHOTS:-$work}"
mkdir -p "$shots"

cat >"$work/killed.txt" <<'SCRIPT'
set total_chips text 5000
wait 1
scene 4 1
wait 1
tap image:chips100_s.png
tap image:circle.png#1
# 10-9 against 6-10; the dealer draws a 2 to 18.
shoe 10S 6H 9D 10C 2S
key Space
wait 3
key S
wait 5
# The rebet deals eights against a 7; the split takes its stake, then the game is killed.
shoe 8S 7H 8D 10C 3H 2C
key Space
wait 4
key P
wait 3
get total_chips text
echo MIDDLE OF THE DEAL
wait 1000000
SCRIPT

"$game" --headless --seed 5 --data-dir "$work/data" --script "$work/killed.txt" >"$work/killed.out" 2>"$work/killed.err" &
pid=$!
for _ in $(seq 600); do
  grep -q '^MIDDLE OF THE DEAL$' "$work/killed.out" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
grep -q '^MIDDLE OF THE DEAL$' "$work/killed.out" || fail "the game never reached the middle of the deal: $(cat "$work/killed.err")"
# The frame that printed the line has ended and committed; a moment more and the kill comes.
sleep 0.3
kill -KILL "$pid"
{ wait "$pid"; } 2>/dev/null
status=$?
[ "$status" -eq 137 ] || fail "the game was not killed in the middle of the deal (exit $status)"
grep -qxF "get total_chips = 4900" "$work/killed.out" ||
  fail "before the kill the split was not staked: $(grep '^get' "$work/killed.out")"

cat >"$work/after.txt" <<SCRIPT
get total_chips text
wait 1
scene 4 1
wait 1
tap image:menubutton.png
wait 0.5
shot $shots/table_side_menu.png
tap image:sidehistorybutton.png
wait 0.5
expect text:HAND HISTORY
shot $shots/history_list.png
get deal_history_0 text
get deal_history_1 text
get deal_history_open text
back
wait 0.5
expect-not text:HAND HISTORY
SCRIPT
"$game" --headless --seed 5 --data-dir "$work/data" --script "$work/after.txt" >"$work/after.out" 2>"$work/after.err" ||
  fail "the launch after the kill exits $?: $(cat "$work/after.err")"
grep -qxF "get total_chips = 4900" "$work/after.out" ||
  fail "the balance after the kill is not the one committed: $(grep '^get total' "$work/after.out")"
first="$(grep '^get deal_history_0 = ' "$work/after.out")"
second="$(grep '^get deal_history_1 = ' "$work/after.out")"
for part in '"e":1' '"c":"10S 9D"' '"a":"S"' '"r":6' '"p":"200"' '"d":"6H 10C 2S"' '"b":"5100"'; do
  [[ "$first" == *"$part"* ]] || fail "the finished deal lacks $part: $first"
done
# End 6: cut off. The split is there with its stakes; the balance is the one committed.
for part in '"e":6' '"a":"P"' '"c":"8S 2C"' '"c":"8D 3H"' '"b":"4900"'; do
  [[ "$second" == *"$part"* ]] || fail "the cut-off deal lacks $part: $second"
done
grep -qxF "get deal_history_open = " "$work/after.out" || fail "the cut-off deal is still open: $(grep '^get deal_history_open' "$work/after.out")"

# The coach, switched on in the settings: a hit on 12 against a 4 is off the chart.
cat >"$work/coach.txt" <<SCRIPT
set total_chips text 5000
wait 1
scene 4 1
wait 1
tap image:menubutton.png
wait 0.5
tap image:sidesettingbutton.png
wait 0.5
tap image:offbutton.png
wait 0.3
get coach_on bool
tap image:closebutton.png
wait 0.5
tap image:chips100_s.png
tap image:circle.png#1
shoe 10S 4H 2D 10C 5S
key Space
wait 3
key H
wait 0.5
dump
shot $shots/coach_note.png
SCRIPT
"$game" --headless --seed 5 --data-dir "$work/coach" --script "$work/coach.txt" >"$work/coach.out" 2>"$work/coach.err" ||
  fail "the coach session exits $?: $(cat "$work/coach.err")"
grep -q "text=\"Coach: STAND was the better play" "$work/coach.out" || fail "no coach note after the hit: $(grep -c Coach "$work/coach.out")"
grep -qxF "get coach_on = true" "$work/coach.out" || fail "the coach switch did not turn on: $(grep '^get' "$work/coach.out")"

[ "$failures" -eq 0 ]
