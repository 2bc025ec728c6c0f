#!/usr/bin/env bash
# A store the game cannot use is never silent: one message box (a message> line in a script run),
# and the game plays on. A healthy store shows nothing.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

printf 'wait 1\nget total_chips text\n' >"$work/play.txt"
run() {  # run NAME DATA: plays the script with the data folder DATA
  "$game" --headless --seed 1 --data-dir "$2" --script "$work/play.txt" >"$work/$1.out" 2>"$work/$1.err"
  echo $?
}

# The store is a folder: the folder stays, the game plays from memory and says so once.
mkdir -p "$work/folder/settings.sqlite"
status=$(run folder "$work/folder")
[ "$status" -eq 0 ] || fail "a folder as the store exits $status: $(cat "$work/folder.err")"
[ "$(grep -c '^message> ' "$work/folder.out")" -eq 1 ] || fail "a folder as the store shows $(grep -c '^message> ' "$work/folder.out") messages"
grep -qx 'message> Progress cannot be saved | The game cannot open its saved progress (the save is a folder, not a file). It is left as it is; this game starts afresh and will not be saved.' "$work/folder.out" ||
  fail "a folder as the store says '$(grep '^message> ' "$work/folder.out")'"
grep -qx 'get total_chips = 5000' "$work/folder.out" || fail "a folder as the store plays with '$(grep '^get ' "$work/folder.out")'"
[ -d "$work/folder/settings.sqlite" ] || fail "the folder in the store's place is gone"

# Garbage: moved aside (kept), told once; the next launch is quiet and keeps what was played.
mkdir -p "$work/garbage"
echo 'not a database at all' >"$work/garbage/settings.sqlite"
status=$(run garbage "$work/garbage")
[ "$status" -eq 0 ] || fail "a garbage store exits $status"
[ "$(grep -c '^message> Saved progress damaged | ' "$work/garbage.out")" -eq 1 ] || fail "a garbage store says '$(grep '^message> ' "$work/garbage.out")'"
ls "$work/garbage"/settings.sqlite.corrupt-* >/dev/null 2>&1 || fail "the damaged store was not kept"
status=$(run again "$work/garbage")
grep -q '^message> ' "$work/again.out" && fail "the launch after the repair shows '$(grep '^message> ' "$work/again.out")'"
grep -qx 'get total_chips = 5000' "$work/again.out" || fail "the launch after the repair plays with '$(grep '^get ' "$work/again.out")'"

# A read-only store: played with its balance, told once that nothing is saved. As root a read-only
# bind mount in a private mount namespace makes it (file modes do not stop root); otherwise file modes.
mkdir -p "$work/readonly"
printf 'set total_chips text 777777\n' >"$work/seed.txt"
"$game" --headless --data-dir "$work/readonly" --script "$work/seed.txt" >/dev/null 2>&1
store="$work/readonly/settings.sqlite"
made=1
if [ "$(id -u)" -eq 0 ]; then
  probe="$(unshare -m sh -c 'mount --make-rprivate / && mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" "$1" &&
    echo ok' sh "$store" 2>/dev/null)"
  if [ "$probe" = ok ]; then
    unshare -m sh -c 'mount --make-rprivate / && mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" "$1" &&
      "$2" --headless --seed 1 --data-dir "$3" --script "$4"' sh "$store" "$game" "$work/readonly" "$work/play.txt" \
      >"$work/readonly.out" 2>"$work/readonly.err"
  else
    made=0
  fi
else
  chmod 0444 "$store"
  run readonly "$work/readonly" >/dev/null
fi
if [ "$made" -eq 1 ]; then
  grep -qx 'get total_chips = 777777' "$work/readonly.out" || fail "a read-only store plays with '$(grep '^get ' "$work/readonly.out")' $(cat "$work/readonly.err")"
  [ "$(grep -c '^message> Progress cannot be saved | Your coins and progress were loaded' "$work/readonly.out")" -eq 1 ] ||
    fail "a read-only store says '$(grep '^message> ' "$work/readonly.out")'"
  ls "$work/readonly"/settings.sqlite.corrupt-* >/dev/null 2>&1 && fail "a read-only store was moved aside"
else
  echo "read-only store: skipped, no private mount namespace here"
fi

[ "$failures" -eq 0 ] || exit 1
echo "store: ok"
