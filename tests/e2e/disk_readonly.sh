#!/usr/bin/env bash
# The data folder turning read-only while the game plays: an ext4 file system of its own (a loop
# device over an image file, mounted errors=remount-ro in a private mount namespace) is made to
# report an error (/sys/fs/ext4/DEVICE/trigger_fs_error), and the kernel turns it read-only under the
# running game, as it does for a failing card. Needs root, loop devices and ext4; otherwise the
# script says it is skipped (exit 77). Whatever the game wrote before is synced to the disk first,
# and the game waits at that moment (a screenshot into a pipe, or the verification answer held).
#  1. In the middle of a deal (after the stake, before the winnings): "Progress cannot be saved"
#     once, the deals play on with the balance in memory, and after a file system check the store is
#     sound and holds the last balance logged as written; the next launch plays with it and writes.
#  2. In the middle of a purchase (the receipt stored, the verification not yet answered): the same
#     message once, the coins in memory, the receipt still pending on disk; the next launch sends it
#     again and credits it, and the launch after that credits nothing more.
if [ -z "${CARDORIA_PRIVATE_MOUNTS:-}" ]; then
  if [ "$(id -u)" -ne 0 ] || ! unshare -m true 2>/dev/null; then
    echo "disk read-only: skipped, a file system of its own needs root and a private mount namespace"
    exit 77
  fi
  CARDORIA_PRIVATE_MOUNTS=1 exec unshare -m bash "$0" "$@"
fi
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
root="$2"
for tool in sqlite3 mkfs.ext4 e2fsck losetup findmnt; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is needed"; exit 1; }
done
mount --make-rprivate / || { echo "FAIL: cannot make the mounts private"; exit 1; }
disk="$work/disk"
image="$work/disk.img"
mkdir -p "$disk"
truncate -s 32M "$image" && mkfs.ext4 -q -F "$image" || { echo "FAIL: cannot make the ext4 image"; exit 1; }
trigger=""
mount_disk() {  # mounts the image at $disk; sets $trigger, the switch that reports an error
  mount -o loop,errors=remount-ro "$image" "$disk" || return 1
  trigger="/sys/fs/ext4/$(basename "$(findmnt -no SOURCE "$disk")")/trigger_fs_error"
  [ -w "$trigger" ]
}
if ! mount_disk; then
  umount "$disk" 2>/dev/null
  echo "disk read-only: skipped, no loop device with ext4 and its error switch here"
  exit 77
fi
source "$(dirname "${BASH_SOURCE[0]}")/support/verification.sh"
source "$(dirname "${BASH_SOURCE[0]}")/support/disk_store.sh"
trap 'kill "$service" 2>/dev/null; wait "$service" 2>/dev/null; umount "$disk" 2>/dev/null; rm -rf "$work"' EXIT
settings "$work/game.settings"

turn_read_only() {
  sync -f "$disk"
  echo 1 >"$trigger"
  touch "$disk/probe" 2>/dev/null && fail "the file system is still writable after its error"
}
check_and_mount() {  # the file system checked (its journal replayed) and mounted again, writable
  umount "$disk" || { fail "cannot unmount the data folder"; return 1; }
  e2fsck -fy "$image" >"$work/fsck.log" 2>&1
  [ $? -le 1 ] || fail "the file system check failed: $(tail -3 "$work/fsck.log")"
  mount_disk || fail "cannot mount the checked file system"
}
logged() { sed -n 's/^ setTotalCoinsOnGame \([0-9]*\) $/\1/p' "$1" | tail -1; }
# said_read_only OUT: the one message. The folder still looks writable to access() (ext4 keeps its
# error state apart from a read-only mount) and the write fails as an I/O error, so the reason given
# is the device's error; a read-only folder at launch is named as such (tests/e2e/store.sh).
said_read_only() {
  [ "$(messages "$1")" -eq 1 ] || fail "$(basename "$1"): the messages were: $(grep '^message> ' "$1")"
  grep -Eq '^message> Progress cannot be saved \| The game could not save your progress \((the save folder is read-only|the device reported an error)\)\. It keeps trying as you play\.$' \
    "$1" || fail "$(basename "$1") says '$(grep '^message> ' "$1")'"
}

# A deal at the low table on the first circle staking 100 and paying 200 (10 and 9 against 7 and 6,
# the dealer drawing a 5); with "hold", it waits after the stake until the pipe $work/deal-hold.png is read.
deal() {
  printf 'tap image:chips100_s.png\ntap image:circle.png#0\nshoe 10S 7H 9D 6C 5S\ntap image:dealbutton.png\nwait 3\n'
  [ "${1:-}" = hold ] && printf 'echo deal held\nshot %s\n' "$work/deal-hold.png"
  printf 'tap image:standbutton.png\nwait 4\ntap image:newgamebutton.png\nwait 1.5\n'
}
to_table() { printf 'wait 1\ntap image:playbutton.png\nwait 1\ntap tag:1\nwait 1\n'; }

# 1. Read-only in the middle of a deal.
printf 'set total_chips text 100000000\nwait 0\n' >"$work/seed.txt"
{ to_table; deal; deal; deal hold; deal; deal; echo "get total_chips text"; } >"$work/deals.txt"
{ to_table; deal; echo "get total_chips text"; } >"$work/again.txt"
mkfifo "$work/deal-hold.png"
run seed || fail "the first launch exits $?"
run deals &
player=$!
for _ in $(seq 1200); do grep -qx 'deal held' "$work/deals.out" && break; sleep 0.05; done
grep -qx 'deal held' "$work/deals.out" || fail "the deals never reached their hold: $(tail -3 "$work/deals.err")"
before="$(logged "$work/deals.out")"
turn_read_only
timeout 60 cat "$work/deal-hold.png" >/dev/null || fail "the game did not wait at its hold"
wait "$player" || fail "the deals on a read-only folder exit $?: $(tail -3 "$work/deals.err")"
said_read_only "$work/deals.out"
grep -qx 'get total_chips = 100000500' "$work/deals.out" ||
  fail "on a read-only folder the game plays with '$(grep '^get total_chips' "$work/deals.out")'"
[ "$before" = 100000100 ] || fail "the balance logged at the stake of the third deal was ${before:-none}"
[ "$(logged "$work/deals.out")" = "$before" ] || fail "balances logged as written after the folder turned read-only"
check_and_mount
[ "$(stored total_chips)" = "$before" ] ||
  fail "the store holds $(stored total_chips), the last balance logged as written was $before"
run again || fail "the launch after the check exits $?: $(tail -3 "$work/again.err")"
[ "$(messages "$work/again.out")" -eq 0 ] || fail "the launch after the check says: $(grep '^message> ' "$work/again.out")"
grep -qx 'get total_chips = 100000200' "$work/again.out" ||
  fail "the launch after the check plays with '$(grep '^get total_chips' "$work/again.out")'"
[ "$(stored total_chips)" = 100000200 ] || fail "the launch after the check stored $(stored total_chips)"

# 2. Read-only in the middle of a purchase.
rm -rf "$disk/data"
buy ro >"$work/ro.txt"
printf 'wait 3\nget total_chips text\nget receipt text\ntap image:okbutton.png\nwait 1\n' >"$work/resend.txt"
: >"$work/posts"
rm -f "$work/release"
touch "$work/hold"
run ro &
buyer=$!
wait_post || fail "no verification post: $(tail -3 "$work/ro.err")"
sleep 0.5  # the frame that sent the post has ended, and with it the receipt's commit
turn_read_only
touch "$work/release"
wait "$buyer" || fail "the purchase on a read-only folder exits $?: $(tail -3 "$work/ro.err")"
said_read_only "$work/ro.out"
grep -qx 'get total_chips = 505000' "$work/ro.out" || fail "in memory: $(grep '^get ' "$work/ro.out")"
grep -qx 'get receipt = ' "$work/ro.out" || fail "in memory the receipt is still pending"
check_and_mount
[ "$(stored receipt)" = GPA.ro ] || fail "on disk the receipt is '$(stored receipt)', not pending"
[ "$(stored total_chips)" = 5000 ] || fail "on disk the balance is '$(stored total_chips)'"
rm -f "$work/hold"
: >"$work/posts"
run resend || fail "the launch after the check exits $?: $(tail -3 "$work/resend.err")"
grep -q '"receipt":"GPA.ro"' "$work/posts" && grep -q '"retry_flag":2' "$work/posts" ||
  fail "the pending receipt was not sent again: $(cat "$work/posts")"
grep -qx 'get total_chips = 505000' "$work/resend.out" || fail "the re-sent receipt: $(grep '^get ' "$work/resend.out")"
[ "$(stored total_chips)" = 505000 ] && [ -z "$(stored receipt)" ] ||
  fail "after the re-send the store holds $(stored total_chips) and the receipt '$(stored receipt)'"
credited_once "the re-send"

[ "$failures" -eq 0 ] || exit 1
echo "disk read-only: ok"
