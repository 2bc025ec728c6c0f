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
source "$(dirname "${BASH_SOURCE[0]}")/support/disk_store.sh"
trap 'kill "$service" 2>/dev/null; wait "$service" 2>/dev/null; umount "$disk" 2>/dev/null; rm -rf "$work"' EXIT
settings "$work/game.settings"

fill() {  # the disk full to the last byte
  dd if=/dev/zero of="$disk/filler" bs=4096 2>/dev/null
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
printf 'wait 3\nget total_chips text\nget receipt text\ntap image:okbutton.png\nwait 1\n' >"$work/resend.txt"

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
credited_once "the re-send"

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
credited_once "room again"

[ "$failures" -eq 0 ] || exit 1
echo "disk purchase: ok"
