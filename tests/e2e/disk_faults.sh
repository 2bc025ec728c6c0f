#!/usr/bin/env bash
# The disk filling up in the middle of a deal, on a small tmpfs of its own (mounted in a private
# mount namespace, which needs root; otherwise the script says it is skipped, exit 77). The
# store-safety behaviour holds there: the player is told once ("Progress cannot be saved"), plays on
# with the balance in memory, the store is never left corrupt, and once there is room again the game
# writes again, so the store ends with the last balance it logged as written.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
command -v sqlite3 >/dev/null || { echo "disk faults: sqlite3 is needed"; exit 1; }
if [ "$(id -u)" -ne 0 ] || ! unshare -m true 2>/dev/null; then
  echo "disk faults: skipped, a tmpfs of its own needs root and a private mount namespace"
  exit 77
fi

# Deals at the low table on the first circle, each staking 100 and paying 200 (10 and 9 against 7
# and 6, the dealer drawing a 5).
deals() {  # deals N
  echo "wait 1"
  echo "tap image:playbutton.png"
  echo "wait 1"
  echo "tap tag:1"
  echo "wait 1"
  for _ in $(seq "$1"); do
    printf 'tap image:chips100_s.png\ntap image:circle.png#0\nshoe 10S 7H 9D 6C 5S\ntap image:dealbutton.png\nwait 3\n'
    printf 'tap image:standbutton.png\nwait 4\ntap image:newgamebutton.png\nwait 1.5\n'
  done
  echo "get total_chips text"
}
deals 6 >"$work/six.txt"
{ deals 3; echo "wait 20"; deals 3 | tail -n +6; } >"$work/pause.txt"
printf 'set total_chips text 100000000\nwait 0\n' >"$work/seed.txt"
printf 'wait 1\nget total_chips text\n' >"$work/look.txt"

cat >"$work/inside.sh" <<'INSIDE'
# Runs in the private mount namespace: $1 the game, $2 the work folder.
game="$1" work="$2"
mount --make-rprivate /
disk="$work/disk"
mkdir -p "$disk"
mount -t tmpfs -o size=2M tmpfs "$disk" || exit 3
check_store() {  # check_store NAME: the integrity of a copy of the store as the run left it
  rm -rf "$work/copy" && mkdir -p "$work/copy"
  cp "$disk/data/settings.sqlite" "$work/copy/"
  [ -f "$disk/data/settings.sqlite-wal" ] && cp "$disk/data/settings.sqlite-wal" "$work/copy/"
  echo "$1 integrity $(sqlite3 "$work/copy/settings.sqlite" 'PRAGMA integrity_check' 2>&1)"
  echo "$1 stored $(sqlite3 "$work/copy/settings.sqlite" "SELECT value FROM settings WHERE key='total_chips'" 2>&1)"
}
fill() {  # leaves about 64 KB free on the disk
  dd if=/dev/zero of="$disk/filler" bs=4096 2>/dev/null
  truncate -s "-65536" "$disk/filler"
}

# 1. Full in the middle of a deal, and it stays full.
"$game" --headless --data-dir "$disk/data" --script "$work/seed.txt" >"$work/seed.out" 2>&1
fill
"$game" --headless --seed 1 --data-dir "$disk/data" --script "$work/six.txt" >"$work/full.out" 2>"$work/full.err"
echo "full status $?"
check_store full
rm -f "$disk/filler"
"$game" --headless --data-dir "$disk/data" --script "$work/look.txt" >"$work/after.out" 2>&1
echo "after status $?"
ls "$disk/data" | grep -q corrupt && echo "after moved-aside"

# 2. Full in the middle of a deal, then room again while the game plays on.
fill
"$game" --headless --seed 2 --data-dir "$disk/data" --script "$work/pause.txt" >"$work/room.out" 2>"$work/room.err" &
pid=$!
for _ in $(seq 600); do grep -q '^message> Progress cannot be saved' "$work/room.out" && break; sleep 0.05; done
rm -f "$disk/filler"
wait "$pid"
echo "room status $?"
check_store room
INSIDE

unshare -m bash "$work/inside.sh" "$game" "$work" >"$work/inside.log" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "the tmpfs runs did not finish ($status): $(tail -5 "$work/inside.log")"
value() { sed -n "s/^$1 //p" "$work/inside.log"; }
logged() { sed -n 's/^ setTotalCoinsOnGame \([0-9]*\) $/\1/p' "$1" | tail -1; }

# 1. One message, the game plays on from memory, the store stays sound and holds what it last took.
[ "$(value 'full status')" = 0 ] || fail "the run on a full disk exits $(value 'full status'): $(tail -3 "$work/full.err")"
[ "$(grep -c '^message> ' "$work/full.out")" -eq 1 ] || fail "a full disk shows: $(grep '^message> ' "$work/full.out")"
grep -q '^message> Progress cannot be saved | The game could not save your progress (the disk is full)' "$work/full.out" ||
  fail "a full disk says '$(grep '^message> ' "$work/full.out")'"
grep -qx 'get total_chips = 100000600' "$work/full.out" ||
  fail "on a full disk the game plays with '$(grep '^get total_chips' "$work/full.out")'"
[ "$(value 'full integrity')" = ok ] || fail "the store on a full disk: $(value 'full integrity')"
full_logged="$(logged "$work/full.out")"
[ "$(value 'full stored')" = "${full_logged:-100000000}" ] ||
  fail "the full disk's store holds $(value 'full stored'), the last balance logged as written was ${full_logged:-none}"
grep -q '^message> ' "$work/after.out" && fail "the launch after the full disk says '$(grep '^message> ' "$work/after.out")'"
grep -qx "get total_chips = ${full_logged:-100000000}" "$work/after.out" ||
  fail "the launch after the full disk plays with '$(grep '^get total_chips' "$work/after.out")'"
grep -q 'after moved-aside' "$work/inside.log" && fail "the store of the full disk was moved aside"

# 2. Writes again once there is room: the store ends with the last balance logged, the one played.
[ "$(value 'room status')" = 0 ] || fail "the run that gets room again exits $(value 'room status')"
[ "$(grep -c '^message> ' "$work/room.out")" -eq 1 ] || fail "room again shows: $(grep '^message> ' "$work/room.out")"
[ "$(value 'room integrity')" = ok ] || fail "the store after room again: $(value 'room integrity')"
played="$(sed -n 's/^get total_chips = //p' "$work/room.out" | tail -1)"
[ "$played" = "$(logged "$work/room.out")" ] && [ "$(value 'room stored')" = "$played" ] ||
  fail "after room again the game played $played, logged $(logged "$work/room.out") and stored $(value 'room stored')"

[ "$failures" -eq 0 ] || exit 1
echo "disk faults: ok"
