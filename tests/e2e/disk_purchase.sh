#!/usr/bin/env bash
# The disk filling up while a purchase is verified and credited, on a 2 MB tmpfs of its own (in a
# private mount namespace, which needs root; otherwise the script says it is skipped, exit 77). The
# store has taken the receipt when the disk fills; the verification answers 1 only then.
#  1. The disk stays full to the exit: "Progress cannot be saved" once, the coins credited in
#     memory, and on disk the receipt still pending and the balance of before, in a sound store. With
#     room again, the next launch's lobby sends the receipt again (retry flag 2) and credits it; the
#     launch after that credits nothing more.
#  2. Room again before the exit: the credit and the cleared receipt reach the disk together, and
#     the next launch sends nothing and holds the coins once.
if [ -z "${CARDORIA_PRIVATE_MOUNTS:-}" ]; then
  if [ "$(id -u)" -ne 0 ] || ! unshare -m true 2>/dev/null; then
    echo "disk purchase: skipped, a tmpfs of its own needs root and a private mount namespace"
    exit 77
  fi
  CARDORIA_PRIVATE_MOUNTS=1 exec unshare -m bash "$0" "$@"
fi
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
root="$2"
command -v sqlite3 >/dev/null || { echo "FAIL: sqlite3 is needed"; exit 1; }
mount --make-rprivate / || { echo "FAIL: cannot make the mounts private"; exit 1; }
disk="$work/disk"
mkdir -p "$disk"
mount -t tmpfs -o size=2M tmpfs "$disk" || { echo "disk purchase: skipped, cannot mount a tmpfs"; exit 77; }
source "$(dirname "${BASH_SOURCE[0]}")/support/verification.sh"
trap 'kill "$service" 2>/dev/null; wait "$service" 2>/dev/null; umount "$disk" 2>/dev/null; rm -rf "$work"' EXIT
settings "$work/game.settings"

stored() {  # stored KEY: the value in a copy of the store as it is now, after its integrity check
  rm -rf "$work/copy" && mkdir -p "$work/copy"
  cp "$disk/data/settings.sqlite" "$work/copy/"
  [ -f "$disk/data/settings.sqlite-wal" ] && cp "$disk/data/settings.sqlite-wal" "$work/copy/"
  local check
  check="$(sqlite3 "$work/copy/settings.sqlite" 'PRAGMA integrity_check' 2>&1)"
  [ "$check" = ok ] || fail "the store is not sound: $check"
  sqlite3 "$work/copy/settings.sqlite" "SELECT value FROM settings WHERE key='$1'" 2>&1
}
fill() {  # the disk full to the last byte
  dd if=/dev/zero of="$disk/filler" bs=4096 2>/dev/null
}
run() {  # run NAME: the game on the tmpfs with $work/NAME.txt; its output in $work/NAME.out
  timeout 240 "$game" --headless --seed 5 --data-dir "$disk/data" --settings "$work/game.settings" \
    --script "$work/$1.txt" >"$work/$1.out" 2>"$work/$1.err"
}
# buy_filling NAME: the purchase, with the disk filled once the store has taken the receipt (the
# answer is held until then), in the background; $buyer is its process.
buy_filling() {
  buy "$1" >"$work/$1.txt"
  : >"$work/posts"
  rm -f "$work/release"
  touch "$work/hold"
  run "$1" &
  buyer=$!
  wait_post || fail "$1: no verification post: $(tail -3 "$work/$1.err")"
  sleep 0.5  # the frame that sent the post has ended, and with it the receipt's commit
  fill
  touch "$work/release"
}
messages() { grep -c '^message> ' "$1"; }
printf 'wait 3\nget total_chips text\nget receipt text\ntap image:okbutton.png\nwait 1\n' >"$work/resend.txt"
printf 'wait 3\nget total_chips text\nget receipt text\n' >"$work/look.txt"

# 1. Full to the exit, then room again at the next launch.
buy_filling full
wait "$buyer" || fail "the purchase on a full disk exits $?: $(tail -3 "$work/full.err")"
[ "$(messages "$work/full.out")" -eq 1 ] || fail "a full disk shows: $(grep '^message> ' "$work/full.out")"
grep -q '^message> Progress cannot be saved | The game could not save your progress (the disk is full)' \
  "$work/full.out" || fail "a full disk says '$(grep '^message> ' "$work/full.out")'"
grep -qx 'get total_chips = 505000' "$work/full.out" || fail "in memory: $(grep '^get ' "$work/full.out")"
grep -qx 'get receipt = ' "$work/full.out" || fail "in memory the receipt is still pending"
[ "$(stored receipt)" = GPA.full ] || fail "on the full disk the receipt is '$(stored receipt)', not pending"
[ "$(stored total_chips)" = 5000 ] || fail "on the full disk the balance is '$(stored total_chips)'"
rm -f "$disk/filler" "$work/hold"
: >"$work/posts"
run resend || fail "the launch with room again exits $?: $(tail -3 "$work/resend.err")"
grep -q '"receipt":"GPA.full"' "$work/posts" && grep -q '"retry_flag":2' "$work/posts" ||
  fail "the pending receipt was not sent again: $(cat "$work/posts")"
grep -qx 'get total_chips = 505000' "$work/resend.out" || fail "the re-sent receipt: $(grep '^get ' "$work/resend.out")"
[ "$(messages "$work/resend.out")" -eq 0 ] || fail "with room again: $(grep '^message> ' "$work/resend.out")"
[ "$(stored total_chips)" = 505000 ] && [ -z "$(stored receipt)" ] ||
  fail "after the re-send the store holds $(stored total_chips) and the receipt '$(stored receipt)'"
: >"$work/posts"
run look || fail "the launch after the re-send exits $?"
grep -q verify_receipt "$work/posts" && fail "a credited receipt was sent again: $(cat "$work/posts")"
grep -qx 'get total_chips = 505000' "$work/look.out" || fail "credited more than once: $(grep '^get ' "$work/look.out")"

# 2. Full while the credit is stored, room again before the exit: the run waits at its end (a
# screenshot into a pipe) until the filler is gone.
rm -rf "$disk/data"
mkfifo "$work/room-hold.png"
buy room >"$work/room-base.txt"
buy() { cat "$work/room-base.txt"; printf 'echo room held\nshot %s\n' "$work/room-hold.png"; }
buy_filling room
for _ in $(seq 1200); do grep -qx 'room held' "$work/room.out" && break; sleep 0.05; done
grep -q '^message> Progress cannot be saved' "$work/room.out" || fail "no message while the disk was full"
rm -f "$disk/filler" "$work/hold"
timeout 60 cat "$work/room-hold.png" >/dev/null || fail "the game did not wait at its hold"
wait "$buyer" || fail "the purchase that gets room again exits $?: $(tail -3 "$work/room.err")"
[ "$(messages "$work/room.out")" -eq 1 ] || fail "room again shows: $(grep '^message> ' "$work/room.out")"
grep -qx 'get total_chips = 505000' "$work/room.out" || fail "in memory: $(grep '^get ' "$work/room.out")"
[ "$(stored total_chips)" = 505000 ] && [ -z "$(stored receipt)" ] ||
  fail "after room again the store holds $(stored total_chips) and the receipt '$(stored receipt)'"
: >"$work/posts"
run look || fail "the launch after room again exits $?"
grep -q verify_receipt "$work/posts" && fail "a credited receipt was sent again: $(cat "$work/posts")"
grep -qx 'get total_chips = 505000' "$work/look.out" || fail "credited more than once: $(grep '^get ' "$work/look.out")"

[ "$failures" -eq 0 ] || exit 1
echo "disk purchase: ok"
