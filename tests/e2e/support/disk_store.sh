# What the disk-fault scripts of purchases share, sourced after lib.sh and support/verification.sh:
# $disk is the mounted file system holding the data folder ($disk/data), $game the game.
#   stored KEY      the value in a copy of the store as it is now, after its integrity check (a failed
#                   check is a failure of the script);
#   run NAME        the game on the data folder with $work/NAME.txt; its output in $work/NAME.out and
#                   $work/NAME.err; its exit status;
#   messages OUT    how many message boxes the output shows;
#   credited_once   one more launch after the receipt was credited: it sends no verification and holds
#                   the 505,000 coins once.

stored() {
  rm -rf "$work/copy" && mkdir -p "$work/copy"
  cp "$disk/data/settings.sqlite" "$work/copy/"
  [ -f "$disk/data/settings.sqlite-wal" ] && cp "$disk/data/settings.sqlite-wal" "$work/copy/"
  local check
  check="$(sqlite3 "$work/copy/settings.sqlite" 'PRAGMA integrity_check' 2>&1)"
  [ "$check" = ok ] || fail "the store is not sound: $check"
  sqlite3 "$work/copy/settings.sqlite" "SELECT value FROM settings WHERE key='$1'" 2>&1
}

run() {
  timeout 240 "$game" --headless --seed 5 --data-dir "$disk/data" --settings "$work/game.settings" \
    --script "$work/$1.txt" >"$work/$1.out" 2>"$work/$1.err"
}

messages() { grep -c '^message> ' "$1"; }

credited_once() {  # credited_once WHEN: WHEN names the launch before, for the failure's words
  printf 'wait 3\nget total_chips text\nget receipt text\n' >"$work/look.txt"
  : >"$work/posts"
  run look || fail "the launch after $1 exits $?"
  grep -q verify_receipt "$work/posts" && fail "a credited receipt was sent again: $(cat "$work/posts")"
  grep -qx 'get total_chips = 505000' "$work/look.out" || fail "credited more than once: $(grep '^get ' "$work/look.out")"
}
