#!/usr/bin/env bash
# Every menu screen as a player meets it, with a screenshot of each: the lobby and its hourly bonus,
# the daily challenges, settings, instructions and statistics, the table selection, a table left by the
# back key with stakes on its circles (after its settings were opened from the side menu), and,
# against a configuration served on loopback, the rater with its mail popup and the more-apps list.
# With CARDORIA_SHOTS=DIR set, the screenshots are kept in DIR.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
shots="${CARDORIA_SHOTS:-$work}"
mkdir -p "$shots"

# A file is a PNG of the game's 1024x768 design size.
is_screen() {
  [ -f "$1" ] && python3 - "$1" <<'PY'
import struct, sys
with open(sys.argv[1], "rb") as f:
    head = f.read(24)
sys.exit(0 if head[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", head[16:24]) == (1024, 768) else 1)
PY
}

# Part one: no server answers (the shipped settings point at a closed port).
sed "s|SHOTDIR|$shots|" >"$work/menus.txt" <<'SCRIPT'
set total_chips text 1400
set daily_Chanllenge_Points text #1,#3,#6,#8,#11,#12,
set daily_challenge_time text 1766570000
set Winning_Score_MilestoneOne int 4
set total_Bet_Placed int 30000
wait 1
shot SHOTDIR/lobby.png
tap tag:9
wait 1
shot SHOTDIR/lobby_bonus.png
wait 4
get total_chips text
tap image:dailychallengebutton.png
wait 0.5
expect text:Collect hourly bonus 3 times
shot SHOTDIR/daily_challenges.png
back
wait 0.5
expect-not text:Collect hourly bonus 3 times
tap image:settingsbutton.png
wait 0.5
shot SHOTDIR/settings.png
back
wait 0.5
tap image:instructionbutton.png
wait 0.5
shot SHOTDIR/instructions.png
back
wait 0.5
tap image:statbutton.png
wait 0.5
expect text:Games Played
shot SHOTDIR/lobby_statistics.png
back
wait 0.5
expect-not text:Games Played
tap image:playbutton.png
wait 1
# A balance of 1900 suggests the medium table: its button shows its pressed image.
expect image:decks2_tap.png
shot SHOTDIR/table_selection.png
tap tag:1
wait 1.5
tap image:chips100_s.png
tap image:circle.png#0
tap image:circle.png#2
tap image:menubutton.png
wait 0.5
tap image:sidesettingbutton.png
wait 0.5
back
wait 0.5
expect-not image:sidehomebutton.png
# The side menu closed with the settings: the next touch stakes instead of being swallowed.
tap image:circle.png#1
get total_chips text
shot SHOTDIR/table_stakes.png
back
wait 1
expect image:decks2_tap.png
get total_chips text
back
wait 1
expect image:playbutton.png
SCRIPT

"$game" --headless --data-dir "$work/data" --time 1766570400 --script "$work/menus.txt" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "the menus run exits $status: $(cat "$work/err")"
# 1400 + the bonus of 500; three stakes of 100 on the table; the back key gives them back.
[ "$(grep '^get total_chips = ' "$work/out" | tr '\n' ' ')" = \
  "get total_chips = 1900 get total_chips = 1600 get total_chips = 1900 " ] ||
  fail "balances along the way: $(grep '^get total_chips' "$work/out" | tr '\n' ' ')"
for shot in lobby lobby_bonus daily_challenges settings instructions lobby_statistics table_selection table_stakes; do
  is_screen "$shots/$shot.png" || fail "$shot.png is not a 1024x768 screenshot"
done

# Part two: a configuration service on loopback offers the rater after no games and lists three apps.
srv="$work/srv"
mkdir -p "$srv/appconfig"
echo '[{"server_show_special_popup_2":"true","server_after_xgames_show_specialpopup":"0"}]' \
  >"$srv/appconfig/marketing.php"
cat >"$srv/appconfig/moreapps.php" <<'JSON'
[{"server_app_title":"Cardoria Poker","server_app_image":"default","server_app_link":"org.cardoria.poker"},
 {"server_app_title":"Cardoria Solitaire","server_app_image":"default","server_app_link":"org.cardoria.solitaire&referrer=x"},
 {"server_app_title":"Cardoria Roulette","server_app_image":"default","server_app_link":"org.cardoria.roulette"}]
JSON
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$srv" >"$work/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
port=""
for _ in $(seq 50); do
  port="$(sed -n 's|.*port \([0-9]*\).*|\1|p' "$work/server.log" | head -1)"
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || fail "the loopback server did not start: $(cat "$work/server.log")"
python3 - "$2/config/cardoria.settings" "$work/served.settings" "http://127.0.0.1:$port" <<'PY'
import json, sys
settings = json.load(open(sys.argv[1]))
settings["config_service_url"] = sys.argv[3]
json.dump(settings, open(sys.argv[2], "w"))
PY

sed "s|SHOTDIR|$shots|" >"$work/served.txt" <<'SCRIPT'
set total_games_played int 3
wait 1.5
expect image:android_appRater/android_apprater_bg.png
shot SHOTDIR/rater.png
tap image:rating_popup/star_bg.png#1
wait 0.2
shot SHOTDIR/rater_stars.png
tap image:android_appRater/android_submitbutton.png
wait 0.3
shot SHOTDIR/rater_mail.png
tap tag:17
wait 0.5
expect-not image:android_appRater/android_apprater_bg.png
get android_close_rating int
tap image:moreappsbutton.png
wait 2
expect text:Cardoria Solitaire
shot SHOTDIR/more_apps.png
tap image:moreapps/downloadbutton.png#1
wait 0.5
expect-not text:Cardoria Solitaire
SCRIPT

"$game" --headless --data-dir "$work/data2" --settings "$work/served.settings" --time 1766570400 \
  --script "$work/served.txt" >"$work/out2" 2>"$work/err2"
status=$?
[ "$status" -eq 0 ] || fail "the served run exits $status: $(cat "$work/err2")"
# The app's link is one encoded value of the store page's query.
grep -q '^open> .*org\.cardoria\.solitaire%26referrer%3Dx$' "$work/out2" ||
  fail "the download opened: $(grep '^open>' "$work/out2")"
! grep -q '"calling_method_name":"rateApp"' "$work/out2" || fail "two stars sent rateApp"
grep -qxF "get android_close_rating = 5" "$work/out2" ||
  fail "the rater's mail way did not close it for good: $(grep android_close_rating "$work/out2")"
for shot in rater rater_stars rater_mail more_apps; do
  is_screen "$shots/$shot.png" || fail "$shot.png is not a 1024x768 screenshot"
done

[ "$failures" -eq 0 ] || exit 1
echo "menu screens: ok"
