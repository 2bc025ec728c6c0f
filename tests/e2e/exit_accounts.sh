#!/usr/bin/env bash
# The accounts a table closes when the game ends while it is open: stakes on circles that were never
# dealt come back, hands of a deal under way are counted as unfinished and their stakes are lost, and
# leaving by home right before the end refunds once, not twice.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Runs a script on a fresh player with 5000 coins, then prints the balance and the unfinished count
# a second launch reads.
session() {
  local name="$1"
  rm -rf "$work/data"
  {
    echo "set total_chips text 5000"
    echo "wait 1"
    echo "scene 4 1"
    echo "wait 1"
    cat
  } >"$work/$name.txt"
  "$game" --headless --seed 3 --data-dir "$work/data" --script "$work/$name.txt" >"$work/$name.out" 2>"$work/$name.err" ||
    fail "$name exits $?: $(cat "$work/$name.err")"
  printf 'get total_chips text\nget uncomplete_games int\n' >"$work/read.txt"
  "$game" --headless --data-dir "$work/data" --script "$work/read.txt" | grep '^get '
}

result="$(session undealt <<'SCRIPT'
tap image:chips100_s.png
tap image:circle.png#0
tap image:circle.png#2
get total_chips text
SCRIPT
)"
grep -qxF "get total_chips = 4800" "$work/undealt.out" || fail "the two stakes were not taken: $(grep '^get' "$work/undealt.out")"
[ "$result" = "$(printf 'get total_chips = 5000\nget uncomplete_games = 0')" ] ||
  fail "two undealt circles: $result"

result="$(session split <<'SCRIPT'
tap image:chips100_s.png
tap image:circle.png#1
shoe 8S 9H 8D 7C 2S 3H 2D
tap image:dealbutton.png
wait 2.5
tap image:splitbutton.png
wait 2.5
SCRIPT
)"
[ "$result" = "$(printf 'get total_chips = 4800\nget uncomplete_games = 2')" ] ||
  fail "an unfinished split: $result"

result="$(session home <<'SCRIPT'
tap image:chips100_s.png
tap image:circle.png#0
tap image:menubutton.png
wait 0.5
tap image:sidehomebutton.png
SCRIPT
)"
[ "$result" = "$(printf 'get total_chips = 5000\nget uncomplete_games = 0')" ] ||
  fail "home as the last command: $result"

[ "$failures" -eq 0 ]
