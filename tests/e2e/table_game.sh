#!/usr/bin/env bash
# A whole game at the low table from launch, in a script: betting on three seats, a three-seat deal,
# a split of eights into four-card hands and the insurance offer, with the balance after each deal.
# With CARDORIA_SHOTS=DIR set, the screenshots of each moment are kept in DIR.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
shots="${CARDORIA_SHOTS:-$work}"
mkdir -p "$shots"

sed "s|SHOTDIR|$shots|" >"$work/game.txt" <<'SCRIPT'
# A player with 5000 coins opens the low table and plays three deals.
wait 1
tap image:playbutton.png
wait 1
tap tag:1
wait 1
tap image:chips100_s.png
tap image:circle.png#0
tap image:circle.png#1
tap image:circle.png#2
tap image:chips50_s.png
tap image:circle.png#1
wait 0.6
shot SHOTDIR/table_betting.png
# Three seats: 10-7, 9-9, 8-3 against a Ten up.
shoe 10S 9H 8D 10C 7S 9C 3D 8H 5C
tap image:dealbutton.png
wait 3
shot SHOTDIR/table_three_seats.png
tap image:standbutton.png
wait 1
tap image:standbutton.png
wait 1
tap image:hitbutton.png
wait 1
tap image:standbutton.png
wait 3
shot SHOTDIR/table_settled.png
get total_chips text
# Split of eights on the centre seat; both hands take four cards.
tap image:newgamebutton.png
wait 2
tap image:chips100_s.png
tap image:circle.png#1
shoe 8S 9H 8D 8C 2S 3H 2D 2C 3S 4D 2H
tap image:dealbutton.png
wait 2.5
tap image:splitbutton.png
wait 2.5
tap image:hitbutton.png
wait 1
tap image:hitbutton.png
wait 1
tap image:standbutton.png
wait 1
tap image:hitbutton.png
wait 1
tap image:hitbutton.png
wait 1
tap image:standbutton.png
wait 3
shot SHOTDIR/table_split.png
get total_chips text
# Insurance offer: an Ace shows.
tap image:newgamebutton.png
wait 2
tap image:circle.png#0
shoe 10S AH 6D 9C
tap image:dealbutton.png
wait 2.5
shot SHOTDIR/table_insurance.png
tap image:insurebutton.png
wait 1
tap image:standbutton.png
wait 3
get total_chips text
SCRIPT

"$game" --headless --seed 3 --data-dir "$work/data" --script "$work/game.txt" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "the game exits $status: $(cat "$work/err")"
# 350 staked, the centre's 18 pushes; then the split's 15 loses and its 17 pushes; then the 16 loses
# with its insurance.
grep '^get total_chips' "$work/out" >"$work/balances"
printf 'get total_chips = 4800\nget total_chips = 4700\nget total_chips = 4550\n' | diff - "$work/balances" >/dev/null ||
  fail "balances: $(tr '\n' ' ' <"$work/balances")"
for shot in table_betting table_three_seats table_settled table_split table_insurance; do
  [ -s "$shots/$shot.png" ] || fail "no screenshot $shot.png"
done

[ "$failures" -eq 0 ] || exit 1
echo "table_game: ok"
