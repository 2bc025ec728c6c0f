#!/usr/bin/env bash
# The cardoria command line: --help, --version, bad options, no display, bad settings.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

out="$("$game" --help)" || fail "--help exits $?"
grep -q '^Usage: cardoria' <<<"$out" || fail "--help shows no usage line"
grep -q -- '--script FILE' <<<"$out" || fail "--help does not list --script"

out="$("$game" --version)" || fail "--version exits $?"
[[ "$out" =~ ^cardoria\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version prints '$out'"

"$game" --bogus >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "unknown option exits $status"
[ "$(cat "$work/err")" = "cardoria: unknown option --bogus (see cardoria --help)" ] || fail "unknown option says '$(cat "$work/err")'"

# Without a display and without --headless: one line, non-zero.
env -u DISPLAY -u WAYLAND_DISPLAY "$game" --data-dir "$work/data" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -ne 0 ] || fail "no display exits 0"
[ "$(cat "$work/err")" = "cardoria: no display available (use --headless)" ] || fail "no display says '$(cat "$work/err")'"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "no display prints more than one line"
[ ! -s "$work/out" ] || fail "no display writes to standard output"

# Build settings that cannot be read or are malformed stop the game before it starts.
"$game" --headless --data-dir "$work/data" --settings "$work/none.settings" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "missing settings exits $status"
grep -q "^cardoria: bad build settings: cannot read $work/none.settings" "$work/err" || fail "missing settings says '$(cat "$work/err")'"
echo '{"config_service_url": ' >"$work/bad.settings"
"$game" --headless --data-dir "$work/data" --settings "$work/bad.settings" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "malformed settings exits $status"
grep -q "^cardoria: bad build settings: $work/bad.settings: line" "$work/err" || fail "malformed settings says '$(cat "$work/err")'"

"$game" --headless --data-dir "$work/data" --script "$work/absent.txt" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "missing script exits $status"
[ "$(cat "$work/err")" = "cardoria: cannot read the script $work/absent.txt: No such file or directory" ] || fail "missing script says '$(cat "$work/err")'"

# A folder named as the script opens but cannot be read: an error, not an empty script.
mkdir -p "$work/folder"
"$game" --headless --data-dir "$work/data" --script "$work/folder" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "a folder as the script exits $status"
[ "$(cat "$work/err")" = "cardoria: cannot read the script $work/folder: Is a directory" ] || fail "a folder as the script says '$(cat "$work/err")'"

# Devices and huge files are refused before anything is read: /dev/zero used to fill the memory
# and /dev/urandom never ended. `timeout` turns a hang back into a failure.
truncate -s 5M "$work/huge.txt"
for script in /dev/zero /dev/urandom "$work/huge.txt"; do
  timeout 20 "$game" --headless --data-dir "$work/data" --script "$script" >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -eq 1 ] || fail "$script as the script exits $status"
  case "$script" in
    /dev/*) reason="not a regular file" ;;
    *) reason="larger than 4 MB" ;;
  esac
  [ "$(cat "$work/err")" = "cardoria: cannot read the script $script: $reason" ] || fail "$script as the script says '$(cat "$work/err")'"
done

"$game" --headless --data-dir "$work/data" --time 1e20 >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "--time 1e20 exits $status"
grep -q -- "^cardoria: --time needs UNIX seconds from 0 to 253402300799" "$work/err" || fail "--time 1e20 says '$(cat "$work/err")'"

# Headless without a script: start-up, the splash hands over, the game exits cleanly.
"$game" --headless --data-dir "$work/data" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "headless run without a script exits $status: $(cat "$work/err")"

[ "$failures" -eq 0 ] || exit 1
echo "command line: ok"
