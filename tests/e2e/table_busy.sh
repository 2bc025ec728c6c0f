#!/usr/bin/env bash
# A busy table and the pointer, as a player sees them: three seats of six-card hands, then three
# split pairs drawing to four cards a hand (every status box shown, none on another, the felt's print
# clear), the no-limit table's "NO MAX" with the largest balance in its well, a lobby button lit under
# the pointer and the daily challenges scrolled by the mouse wheel. With CARDORIA_SHOTS set the
# screenshots are kept there (table_busy_*.png, table_no_limit_max_balance.png, lobby_hover.png,
# daily_challenges_wheel.png).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
shots="${CARDORIA_SHOTS:-$work}"

cat >"$work/busy.txt" <<SCRIPT
set total_chips text 50000
set music bool false
wait 1
scene 4 1
wait 1
tap image:chips100_s.png
tap image:circle.png#0
tap image:circle.png#1
tap image:circle.png#2
shoe 2S 3S 2H 10C 3H 2D 3C 6D AS 2S 2H 3C 2H AH AD 3D AC 2C 2D 3H KS KH
tap image:dealbutton.png
wait 4
$(for seat in 0 1 2; do printf 'tap image:hitbutton.png\nwait 2\n%.0s' 1 2 3 4; [ $seat -eq 2 ] && echo "shot $shots/table_busy_six_cards.png"; printf 'tap image:standbutton.png\nwait 2\n'; done)
wait 3
shot $shots/table_busy_six_cards_settled.png
get total_chips text
tap image:newgamebutton.png
wait 3
tap image:circle.png#0
tap image:circle.png#1
tap image:circle.png#2
shoe 2S 3S 2D 10C 2H 3H 2C 6D AC AD AH 2S 2H AS 2D 2H AC 2C AD 2S AS AH 2C 2D 3C 3D KS KH
tap image:dealbutton.png
wait 4
$(for seat in 0 1 2; do printf 'tap image:splitbutton.png\nwait 3\ntap image:hitbutton.png\nwait 2\ntap image:hitbutton.png\nwait 2\ntap image:standbutton.png\nwait 2\ntap image:hitbutton.png\nwait 2\ntap image:hitbutton.png\nwait 2\n'; [ $seat -eq 2 ] && echo "shot $shots/table_busy_split_second_hand.png"; printf 'tap image:standbutton.png\nwait 2\n'; done)
wait 3
shot $shots/table_busy_split_settled.png
get total_chips text
SCRIPT
"$game" --headless --seed 5 --data-dir "$work/busy-data" --script "$work/busy.txt" >"$work/busy.out" 2>"$work/busy.err" ||
  fail "the busy table exits $?: $(cat "$work/busy.err")"
# Every hand wins against the dealer's bust: three stakes, then six split hands.
grep -qxF "get total_chips = 50300" "$work/busy.out" || fail "after six-card hands: $(grep '^get' "$work/busy.out")"
grep -qxF "get total_chips = 50900" "$work/busy.out" || fail "after the splits: $(grep '^get' "$work/busy.out")"

cat >"$work/limits.txt" <<SCRIPT
set total_chips text 18446744073709551614
wait 1
scene 4 3
wait 1
expect text:MIN  \$100\nNO MAX
expect text:18,446,744,073,709,551,614
shot $shots/table_no_limit_max_balance.png
scene 2
wait 1
expect text:18,446,744,073,709,551,614
hover 606 40
wait 0
shot $shots/lobby_hover.png
tap tag:10
wait 1
wheel 512 300 -3
wait 0.5
shot $shots/daily_challenges_wheel.png
SCRIPT
"$game" --headless --seed 5 --data-dir "$work/limits-data" --script "$work/limits.txt" >"$work/limits.out" 2>"$work/limits.err" ||
  fail "the no-limit table and the lobby exit $?: $(cat "$work/limits.err")"

[ "$failures" -eq 0 ]
