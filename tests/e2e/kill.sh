#!/usr/bin/env bash
# Kill -9 without losing a coin: the game plays scripted deals on one data folder and is killed at
# random moments (starting up, betting, dealing, settling, exiting), then started again on the same
# folder. After every kill the store opens (nothing is moved aside, no "Progress cannot be saved"),
# SQLite's integrity check passes, and the stored balance equals the last balance the game logged as
# written (" setTotalCoinsOnGame N ", logged once the store has committed it).
#
# Usage (ctest gives the first two): kill.sh GAME SOURCE_ROOT [KILLS]. CI runs a short round (12
# kills); `tests/e2e/kill.sh build-test/cardoria . 1000` is the long run. A summary line at the end
# gives the kills, how many landed in the middle of a deal, and the checks.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
kills="${3:-12}"
data="$work/data"
store="$data/settings.sqlite"
command -v sqlite3 >/dev/null || { echo "kill: sqlite3 is needed"; exit 1; }

# One deal at the low table on the first circle: 10 and 9 against 7 and 6; the dealer draws a 5 and
# stands on 18, so every deal stakes 100 and pays 200.
deal() {
  cat <<'DEAL'
tap image:chips100_s.png
tap image:circle.png#0
shoe 10S 7H 9D 6C 5S
tap image:dealbutton.png
wait 3
tap image:standbutton.png
wait 4
tap image:newgamebutton.png
wait 1.5
DEAL
}
{
  echo "wait 1"
  echo "tap image:playbutton.png"
  echo "wait 1"
  echo "tap tag:1"
  echo "wait 1"
  for _ in $(seq 8); do deal; done
} >"$work/play.txt"
printf 'set total_chips text 100000000\nwait 0\n' >"$work/seed.txt"
"$game" --headless --data-dir "$data" --script "$work/seed.txt" >"$work/seed.out" 2>&1 ||
  fail "seeding the store failed: $(tail -3 "$work/seed.out")"
last_logged="$(sed -n 's/^ setTotalCoinsOnGame \([0-9]*\) $/\1/p' "$work/seed.out" | tail -1)"
[ -n "$last_logged" ] || last_logged=100000000

# The checks read a copy of the store and its journal, as the next launch would find them, so they
# never change what the game opens next.
look() {  # look SQL: runs SQL on a copy of the store as the kill left it
  rm -rf "$work/look" && mkdir -p "$work/look"
  cp "$store" "$work/look/settings.sqlite"
  [ -f "$store-wal" ] && cp "$store-wal" "$work/look/settings.sqlite-wal"
  sqlite3 "$work/look/settings.sqlite" "$1" 2>&1
}

mid_deal=0
playing=0
checked=0
for kill in $(seq "$kills"); do
  out="$work/run.out"
  "$game" --headless --seed "$kill" --data-dir "$data" --script "$work/play.txt" >"$out" 2>"$work/run.err" &
  pid=$!
  # Anywhere from the start-up to the last deals of the script.
  sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", 0.3 + (r % 3200) / 1000 }')"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  lines="$(grep -c '^ setTotalCoinsOnGame ' "$out")"
  logged="$(sed -n 's/^ setTotalCoinsOnGame \([0-9]*\) $/\1/p' "$out" | tail -1)"
  [ -n "$logged" ] && last_logged="$logged"
  # Every deal logs its stake, then its winnings: an odd count means the kill came between them.
  [ $((lines % 2)) -eq 1 ] && mid_deal=$((mid_deal + 1))
  [ "$lines" -gt 0 ] && playing=$((playing + 1))
  if grep -q '^message> ' "$out"; then fail "kill $kill: the game said '$(grep '^message> ' "$out" | head -1)'"; fi
  if ls "$data"/settings.sqlite.corrupt-* >/dev/null 2>&1; then fail "kill $kill: the store was moved aside"; break; fi
  integrity="$(look "PRAGMA integrity_check")"
  [ "$integrity" = ok ] || fail "kill $kill: the integrity check says '$integrity'"
  stored="$(look "SELECT value FROM settings WHERE key = 'total_chips'")"
  [ "$stored" = "$last_logged" ] || fail "kill $kill: the store holds $stored, the last balance logged as written was $last_logged"
  checked=$((checked + 1))
done

# After the last kill the game still opens the store and plays from the balance it holds.
printf 'wait 1\nget total_chips text\n' >"$work/after.txt"
"$game" --headless --data-dir "$data" --script "$work/after.txt" >"$work/after.out" 2>&1 ||
  fail "the game after the kills exits with an error: $(tail -3 "$work/after.out")"
grep -qx "get total_chips = $last_logged" "$work/after.out" ||
  fail "after the kills the game plays with '$(grep '^get total_chips' "$work/after.out")', not $last_logged"

echo "kill: $kills kills ($playing after deals began, $mid_deal in the middle of a deal), $checked checked, $failures failed checks"
[ "$failures" -eq 0 ] || exit 1
echo "kill: ok"
