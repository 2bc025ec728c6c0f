#!/usr/bin/env bash
# A player's way through the menus: splash, lobby with its hourly bonus, table selection, the table of
# the kind picked, and back to the lobby; then two quick back presses leave the game.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cat >"$work/session.txt" <<'SCRIPT'
set total_chips text 1200
wait 1
expect tag:10001
tap tag:9
wait 5
get total_chips text
tap image:playbutton.png
wait 1
expect tag:10002
get current_scene_code int
tap tag:1
wait 1
expect tag:10003
scene 2
wait 1
expect tag:10001
back
wait 0.3
back
wait 1
SCRIPT

"$game" --headless --data-dir "$work/data" --script "$work/session.txt" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "session exits $status: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "session wrote errors: $(cat "$work/err")"
for line in "get total_chips = 1700" "get current_scene_code = 10002" \
  'bridge> {"calling_method_name":"onStopNotification"}'; do
  grep -qxF "$line" "$work/out" || fail "session did not print '$line'"
done

[ "$failures" -eq 0 ] || exit 1
echo "lobby to table: ok"
