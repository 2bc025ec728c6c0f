#!/usr/bin/env bash
# The whole system end to end over TLS on loopback: the game with the desktop Java side answering by
# itself (desktop_peer auto) against cardoria-services. A launch applies the served configuration
# (the non-buyer deal with its picture, the lobby's interstitial from the Java side's source), the
# analytics post is answered with bonus coins that open the arrears popup, the more-apps icons are
# downloaded from the service's files, a friend invited from this device is paid once when the
# invitation is accepted, a purchase is confirmed in the desktop store, verified and credited, and
# the same receipt sent from another device is refused. No line of any run or of the service's log
# shows the shared token. With CARDORIA_SHOTS=DIR set, the
# screenshots (the Java side's interstitial card, ...) are kept in DIR; with CARDORIA_WINDOW=1 the
# game plays in a window on $DISPLAY (an Xvfb will do) instead of headless.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
root="$2"
shots="${CARDORIA_SHOTS:-$work}"
mkdir -p "$shots"
mode=(--headless)
# A window brings the system's libraries (D-Bus) whose own allocations outlive the game.
[ "${CARDORIA_WINDOW:-0}" = 1 ] && mode=() && export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
services="$(dirname "$game")/cardoria-services"
[ -x "$services" ] || { echo "FAIL: no cardoria-services next to $game"; exit 1; }
token="$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["security_token"])' "$root/config/cardoria.settings")"

cfg="$work/services"
mkdir -p "$cfg/files"
openssl genpkey -algorithm ed25519 -out "$work/store.key" 2>/dev/null &&
  openssl pkey -in "$work/store.key" -pubout -out "$cfg/store.pub" &&
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=127.0.0.1 \
    -addext subjectAltName=IP:127.0.0.1 -keyout "$cfg/tls.key" -out "$cfg/tls.crt" 2>/dev/null ||
  { echo "FAIL: openssl could not make the keys"; exit 1; }
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
base="https://127.0.0.1:$port"

# An icon of the service's own: a 64x64 square in one colour.
python3 - "$cfg/files/poker.png" <<'PY'
import struct, sys, zlib
w = h = 64
rows = b"".join(b"\x00" + bytes((40, 160, 220)) * w for _ in range(h))
chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                              + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
PY
cat >"$cfg/services.settings" <<JSON
{"listen": "127.0.0.1:$port", "tls_certificate": "tls.crt", "tls_key": "tls.key",
 "receipt_public_key": "store.pub", "database": "sqlite:ledger.sqlite", "app_id": "cardoria-desktop",
 "store_app_id": "cardoria-desktop", "bundle_id": "org.cardoria.blackjack", "security_token": "$token"}
JSON
cat >"$cfg/marketing.json" <<JSON
[{"server_banner_advertisement": "A", "server_inside_advertisement": "A", "server_deal_nonbuyer_flag": "1",
  "server_deal_nonbuyer_coins": "250000", "server_deal_nonbuyer_product": "2",
  "server_deal_nonbuyer_image": "$base/files/deal.png", "server_frequency_of_ads": "1"}]
JSON
echo '{"result": 1, "templates": [{"message": "Your hourly bonus is ready", "after_seconds": 2}]}' \
  >"$cfg/notif_templates.json"
cat >"$cfg/moreapps.json" <<JSON
[{"server_app_title": "Cardoria Poker", "server_app_image": "$base/files/poker.png", "server_app_link": "org.cardoria.poker"}]
JSON
echo '{"rules": [{"id": "welcome_back", "bonus_coins": 300, "when": {"app_state": "1"}}]}' >"$cfg/analytics_rules.json"
cp "$cfg/files/poker.png" "$cfg/files/bob.png"
# The served deal's picture, the size of the game's own deal background: purple inside a gold rim.
python3 - "$cfg/files/deal.png" <<'PY'
import struct, sys, zlib
w, h = 680, 480
def row(y):
    rim = y < 12 or y >= h - 12
    return b"\x00" + b"".join(bytes((212, 175, 55)) if rim or x < 12 or x >= w - 12 else bytes((70, 30, 110))
                              for x in range(w))
rows = b"".join(row(y) for y in range(h))
chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                              + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
PY
cat >"$work/friends.json" <<JSON
{"me": {"id": "100", "name": "Ann Player", "email": "ann@example.org"},
 "friends": [{"id": "201", "first_name": "Bob", "name": "Bob Lee", "picture": {"data": {"url": "$base/files/bob.png"}}},
             {"id": "202", "first_name": "Cy", "name": "Cy Mo"}],
 "accepted": ["201", "202"]}
JSON

"$services" --config-dir "$cfg" >"$work/services.out" 2>"$work/services.log" &
service=$!
trap 'kill "$service" 2>/dev/null; wait "$service" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do grep -q "listening on $base" "$work/services.out" && break; sleep 0.05; done
grep -q "listening on $base" "$work/services.out" || { echo "FAIL: the service did not start: $(cat "$work/services.log")"; exit 1; }

python3 - "$root/config/cardoria.settings" "$work/game.settings" "$base" "$cfg/tls.crt" "$work/store.key" \
  "$work/friends.json" <<'PY'
import json, sys
settings = json.load(open(sys.argv[1]))
base = sys.argv[3]
settings.update({"config_service_url": base, "analytics_service_url": base, "reachability_probe_url": base + "/probe",
                 "ca_file": sys.argv[4], "desktop_peer": "auto", "desktop_store_key": sys.argv[5],
                 "desktop_store_answer": "buy", "desktop_friends_file": sys.argv[6]})
json.dump(settings, open(sys.argv[2], "w"), indent=1)
PY

# Runs the game on device DATA with a script; stdout in $work/NAME.out, stderr in $work/NAME.err.
play() {
  local name="$1" data="$2"
  sed -i "s|SHOTDIR|$shots|g" "$work/$name.txt"
  "$game" "${mode[@]}" --seed 7 --data-dir "$work/$data" --settings "$work/game.settings" --time 1766570400 \
    --script "$work/$name.txt" >"$work/$name.out" 2>"$work/$name.err"
  local status=$?
  [ "$status" -eq 0 ] || fail "$name exits $status: $(tail -5 "$work/$name.err")"
}

# Launch one on device A: the served configuration, the hourly bonus and the Java side's
# interstitial, the analytics answer, more apps, and the invitations.
cat >"$work/launch.txt" <<'SCRIPT'
set total_chips text 1000
wait 1
get deal_product_id text
get deal_reward_chips text
tap tag:9
wait 5
expect text:Take a seat at the no-limit table:\nthe high rollers are waiting.
shot SHOTDIR/services_interstitial.png
wait 4
expect-not text:Take a seat at the no-limit table:\nthe high rollers are waiting.
pause
wait 1
resume
wait 2
expect tag:2335
get arear_coins int
tap image:thanksbutton.png
wait 2
get total_chips text
tap image:moreappsbutton.png
wait 2
expect text:Cardoria Poker
shot SHOTDIR/services_more_apps.png
tap tag:205
wait 1
tap image:fbbutton.png
wait 2
expect tag:10007
expect text:2/ 2 Friends Selected
tap image:invitebutton.png
wait 1
expect text:No friends to Invite!
get previous_RequestIds text
SCRIPT
play launch deviceA
grep -qxF 'bridge> {"calling_method_name":"checkForAddvertisement"}' "$work/launch.out" ||
  fail "the served lobby source A did not ask the Java side for an interstitial"
grep -qxF 'desktop peer: interstitial shown' "$work/launch.out" || fail "the Java side showed no interstitial"
[ "$(grep -E '^get deal_(product_id|reward_chips) = ' "$work/launch.out" | tr '\n' ' ')" = \
  "get deal_product_id = 2 get deal_reward_chips = 250000 " ] ||
  fail "the served non-buyer deal: $(grep '^get deal' "$work/launch.out" | tr '\n' ' ')"
grep -qxF 'get arear_coins = 300' "$work/launch.out" ||
  fail "the analytics bonus: $(grep -E '^get arear|analytics' "$work/launch.out")"
grep -q '"calling_method_name":"reciveAnalyticsRequestResponse","calling_method_params":{"bonus_coins":300}' \
  "$work/launch.out" || fail "the service's answer did not come back through the bridge"

grep -qxF "notify> Your hourly bonus is ready" "$work/launch.out" ||
  fail "the served notification template was not shown at its time"
grep -qxF "GET /files/bob.png 200" "$work/services.log" || fail "the friend's picture was not downloaded from the service"
grep -qxF "GET /files/poker.png 200" "$work/services.log" ||
  fail "the more-apps icon was not downloaded from the service: $(grep files "$work/services.log")"
grep -qxF 'get previous_RequestIds = 201,202,' "$work/launch.out" ||
  fail "the invitations: $(grep -E 'previous_RequestIds|sendInvitedToUsers' "$work/launch.out")"

# Launch two on device A: the launch fetches the friends, the two invited friends accepted; the
# collect screen pays 500 each. The lobby chooses its popup as it is built, before the answer to
# the fetch it sends then, so the list shows the next time the lobby is entered. Launch three pays
# nothing more.
cat >"$work/collect.txt" <<'SCRIPT'
wait 2
scene 2
wait 2
expect tag:10007
expect text:1000
tap tag:207
wait 1
get total_chips text
get unique_Id_fbFriends text
SCRIPT
cat >"$work/again.txt" <<'SCRIPT'
wait 2
scene 2
wait 2
expect-not tag:10007
get total_chips text
SCRIPT
before="$(sed -n 's/^get total_chips = //p' "$work/launch.out" | tail -1)"
play collect deviceA
play again deviceA
chips="$(sed -n 's/^get total_chips = //p' "$work/collect.out")"
[ -n "$before" ] && [ -n "$chips" ] && [ "$chips" -eq $((before + 1000)) ] ||
  fail "two accepted invitations paid $before -> $chips, not 1000"
[ "$(sed -n 's/^get total_chips = //p' "$work/again.out")" = "$chips" ] || fail "the invitations were paid twice"
grep -qxF 'get unique_Id_fbFriends = 201,202,' "$work/collect.out" ||
  fail "the paid requests: $(grep unique_Id "$work/collect.out")"

# A purchase on device P: the lobby's store, pack 104 (the fourth buy button: 500,000 coins for
# $19.99). The Java side's store shows its confirmation (answered "buy" by the settings after a
# second), signs the receipt, and the service verifies and credits it.
cat >"$work/buy.txt" <<'SCRIPT'
set total_chips text 5000
wait 1
tap image:buychipsbuttonLobby.png
wait 1
tap image:iapbuybutton.png#3
wait 0.3
expect text:Buy 500,000 coins\nfor $19.99?
shot SHOTDIR/services_store.png
wait 3
get total_chips text
get receipt text
get is_buyer bool
SCRIPT
play buy deviceP
grep -qx 'get total_chips = 505000' "$work/buy.out" || fail "the purchase: $(grep -E '^get |message>' "$work/buy.out")"
grep -qx 'get receipt = ' "$work/buy.out" || fail "the verified receipt is still pending"
grep -qx 'get is_buyer = true' "$work/buy.out" || fail "the buyer is not a buyer"
receipt="$(sed -n 's/.*"calling_method_name":"ReceiptVerificationCB".*"receipt":"\([^"]*\)".*/\1/p' "$work/buy.out" | head -1)"
[ -n "$receipt" ] || fail "the store sent no receipt"

# Device Q holds the same receipt as pending (copied off device P): its lobby sends it again, the
# service refuses the replay (3), the game says so and credits nothing.
cat >"$work/replay.txt" <<SCRIPT
set total_chips text 5000
set receipt text $receipt
set Product_id text 4_5_lakh
set last_buy_coins int 500000
set product_price float 19.99
set app_store_type text 1
wait 3
get total_chips text
get receipt text
SCRIPT
play replay deviceQ
grep -qx 'get total_chips = 5000' "$work/replay.out" || fail "the replay was credited: $(grep '^get ' "$work/replay.out")"
grep -qxF "get receipt = $receipt" "$work/replay.out" || fail "the refused receipt is no longer pending"
grep -qxF 'message> Sorry! | We are unable to process your request at this time.' "$work/replay.out" ||
  fail "the refusal: $(grep '^message>' "$work/replay.out")"
[ "$(grep -c '^POST /velmoro_service/transaction/verify_receipt 200$' "$work/services.log")" -eq 2 ] ||
  fail "verifications: $(grep verify "$work/services.log")"

# The served non-buyer deal at the table of device D: the store closed, the deal popup offers it
# with the picture the service serves.
cat >"$work/deal.txt" <<'SCRIPT'
set total_chips text 5000
wait 1
scene 4 1
wait 1.5
tap image:buychipsbutton.png
wait 1
tap image:IAPcrossbutton.png
wait 2
expect text:OFFER EXPIRES IN
shot SHOTDIR/services_deal.png
SCRIPT
play deal deviceD
grep -qxF "GET /files/deal.png 200" "$work/services.log" || fail "the deal's picture was not downloaded from the service"

# Nothing shows the shared token: not the game's lines, not the service's log.
for file in "$work"/*.out "$work"/*.err "$work/services.log"; do
  ! grep -qF "$token" "$file" || fail "$(basename "$file") shows the security token"
done
exit "$failures"
