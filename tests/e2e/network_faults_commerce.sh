#!/usr/bin/env bash
# The network misbehaving on purchases and the deal, from the local server of network_faults.sh
# (tests/e2e/fault_server.py) in each of its eight ways (no answer, a stalled body, a reset, a
# truncated body, a 10 MB body, a redirect elsewhere, a wrong certificate, garbage bytes):
#   verify1-MODE  the first verification endpoint misbehaves after a pack was bought in the store;
#   verify2-MODE  the first endpoint answers 404 and the second one misbehaves;
#   deal-MODE     the deal background named by a good configuration misbehaves, on a data folder
#                 that holds a background downloaded before.
# A failed verification takes the loader away without a message, credits nothing and keeps the
# receipt pending for a later re-send; a failed background leaves the stored one in use, and the
# popup shows with it. Two runs show which limit ends a verification that never answers:
#   limit     the store's answer comes 99.9 s after the tap: the loader's 100 s limit ends the
#             purchase while the post is still out, and the client's 30 s time-out ends the post later;
#   resend    the lobby sends a pending receipt again (that loader has no limit of its own): the
#             client's time-out ends it;
#   late      as limit, but the service answers "verified" 22 s after the post, once the loader is
#             gone: the purchase still completes, credited once, the receipt cleared.
# Every run starts at once, each against a server and a data folder of its own. With CARDORIA_SHOTS=DIR
# set, each run's loader while it verifies and each deal popup are kept in DIR
# (network_faults_NAME.png).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
root="$2"
shots="${CARDORIA_SHOTS:-$work}"
mkdir -p "$shots"
command -v sqlite3 >/dev/null || { echo "network faults on purchases: sqlite3 is needed"; exit 1; }

for name in trusted wrong; do
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=127.0.0.1 \
    -addext subjectAltName=IP:127.0.0.1 -keyout "$work/$name.key" -out "$work/$name.crt" >/dev/null 2>&1 ||
    fail "openssl could not make a certificate"
done

servers=()
trap 'for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null; done; rm -rf "$work"' EXIT
# serve NAME MODE SCOPE: a server of its own for the run NAME; its ports in $work/NAME.port.
serve() {
  python3 "$root/tests/e2e/fault_server.py" "$2" "$3" "$work/trusted.crt" "$work/trusted.key" "$work/wrong.crt" \
    "$work/wrong.key" "$work/$1.port" "$work/$1.hits" &
  servers+=($!)
  for _ in $(seq 100); do [ -s "$work/$1.port" ] && break; sleep 0.05; done
  [ -s "$work/$1.port" ] || fail "$1: the server did not start"
}
# settings NAME ANALYTICS CONFIG PROBE: the shipped settings with these service addresses.
settings() {
  python3 - "$root/config/cardoria.settings" "$work/$1.settings" "$2" "$3" "$4" "$work/trusted.crt" <<'PY'
import json, sys
source, target, analytics, config, probe, ca = sys.argv[1:7]
settings = json.load(open(source))
settings.update({"analytics_service_url": analytics, "config_service_url": config,
                 "reachability_probe_url": probe, "ca_file": ca})
json.dump(settings, open(target, "w"))
PY
}
ports() { read -r main second <"$work/$1.port"; }
# play NAME SCRIPT: the game on the data folder NAME.data, in the background.
runs=()
play() {
  sed "s|^shot SHOT$|shot $shots/network_faults_$1.png|" "$work/script-$2.txt" >"$work/$1.txt"
  timeout 300 "$game" --headless --seed 1 --data-dir "$work/$1.data" --settings "$work/$1.settings" \
    --script "$work/$1.txt" >"$work/$1.out" 2>"$work/$1.err" &
  runs+=("$1:$!")
}

# The store of the Java side played by the script: its stored keys, the pack bought (the fourth of
# the lobby's store, 500,000 coins), and its receipt after "doTransaction". DELIVER waits from the
# tap to the receipt.
purchase() {
  cat <<SCRIPT
set total_chips text 5000
set app_store_type text 1
set transaction_id text T-9
set signature text SIG-9
set uniqueId text device-faults
wait 1
tap image:buychipsbuttonLobby.png
wait 1
tap image:iapbuybutton.png#3
wait $1
expect tag:10004
bridge {"calling_method_name":"ReceiptVerificationCB","calling_method_params":{"receipt":"GPA.FAULT"}}
wait 0
expect text:Please wait while verifying Product...
shot SHOT
wait 2
expect-not tag:10004
wait 100
expect-not tag:10004
get total_chips text
get receipt text
get is_buyer bool
SCRIPT
}
purchase 1 >"$work/script-purchase.txt"
purchase 99.9 >"$work/script-limit.txt"
cat >"$work/script-resend.txt" <<'SCRIPT'
set total_chips text 5000
set receipt text GPA.PENDING
set Product_id text 4_5_lakh
set last_buy_coins int 500000
set product_price float 19.99
set app_store_type text 1
wait 3
expect-not tag:10004
wait 100
get total_chips text
get receipt text
SCRIPT
# The store closed at the table opens the deal's window, and the table offers its popup.
cat >"$work/script-deal.txt" <<'SCRIPT'
set total_chips text 5000
wait 1
scene 4 1
wait 1.5
tap image:buychipsbutton.png
wait 1
tap image:IAPcrossbutton.png
wait 2
expect text:OFFER EXPIRES IN
expect-not image:deal_default_bg_nonBuyer.png
shot SHOT
get total_chips text
SCRIPT
stored_background() { sqlite3 "$work/$1.data/settings.sqlite" "SELECT hex(value) FROM settings WHERE key = 'deal_background'"; }

# A first launch stores a good background; every deal run starts on a copy of that data folder.
serve deal-seed good deal
ports deal-seed
settings deal-seed "http://127.0.0.1:9" "http://127.0.0.1:$main" "http://127.0.0.1:$main/probe"
printf 'wait 2\n' >"$work/script-seed.txt"
play deal-seed seed
wait "${runs[0]##*:}" || fail "deal-seed exits $?: $(tail -3 "$work/deal-seed.err")"
runs=()
seeded="$(stored_background deal-seed)"
[ -n "$seeded" ] || fail "the first launch stored no deal background: $(grep -i deal "$work/deal-seed.out" | tail -3)"

modes=(silent stall reset truncated huge redirect certificate garbage)
for mode in "${modes[@]}"; do
  serve "verify1-$mode" "$mode" verify
  ports "verify1-$mode"
  settings "verify1-$mode" "https://127.0.0.1:$main" "https://127.0.0.1:$second" "https://127.0.0.1:$second/probe"
  play "verify1-$mode" purchase

  serve "verify2-$mode" "$mode" verify
  ports "verify2-$mode"
  settings "verify2-$mode" "https://127.0.0.1:$second" "https://127.0.0.1:$main" "https://127.0.0.1:$second/probe"
  play "verify2-$mode" purchase

  serve "deal-$mode" "$mode" deal
  ports "deal-$mode"
  settings "deal-$mode" "http://127.0.0.1:9" "http://127.0.0.1:$main" "http://127.0.0.1:$main/probe"
  cp -r "$work/deal-seed.data" "$work/deal-$mode.data"
  play "deal-$mode" deal
done
for name in limit resend late; do
  serve "$name" "$([ "$name" = late ] && echo late || echo silent)" verify
  ports "$name"
  settings "$name" "https://127.0.0.1:$main" "https://127.0.0.1:$second" "https://127.0.0.1:$second/probe"
  play "$name" "$([ "$name" = late ] && echo limit || echo "$name")"
done

for run in "${runs[@]}"; do
  name="${run%%:*}"
  out="$work/$name.out"
  status=0
  wait "${run##*:}" || status=$?
  [ "$status" -eq 0 ] || { fail "$name: the run exits $status: $(tail -3 "$work/$name.err")"; continue; }
  if [ "$name" = late ]; then
    chips="$(sed -n 's/^bridge> {"calling_method_name":"doTransaction","calling_method_params":{"chips_to_credit":\([0-9]*\),.*/\1/p' "$out")"
    [ -n "$chips" ] && grep -qx "get total_chips = $((5000 + chips))" "$out" ||
      fail "late: '$chips' coins bought, the balance is '$(grep '^get total_chips' "$out")'"
    grep -qx 'get receipt = ' "$out" || fail "late: the verified receipt is still pending"
    grep -qx 'get is_buyer = true' "$out" || fail "late: the player is no buyer"
    [ "$(grep -c 'sendDataToAppLovin' "$out")" -eq 1 ] || fail "late: the purchase was not reported once"
    limit_line="$(grep -n 'the purchase has not ended within 100 s' "$out" | cut -d: -f1)"
    answer_line="$(grep -n 'In app puchase Reponse' "$out" | cut -d: -f1)"
    [ -n "$limit_line" ] && [ -n "$answer_line" ] && [ "$limit_line" -lt "$answer_line" ] ||
      fail "late: the answer did not come after the loader's limit"
    continue
  fi
  grep -qx 'get total_chips = 5000' "$out" || fail "$name: the balance is '$(grep '^get total_chips' "$out")'"
  grep -q '^message> ' "$out" && fail "$name: a message was shown: $(grep '^message>' "$out")"
  grep -q 'sendDataToAppLovin' "$out" && fail "$name: a purchase was reported"
  mode="${name#*-}"
  case "$name" in
    verify*|limit|resend)
      grep -q 'IAPHandler: the verification failed (' "$out" || fail "$name: the verification did not fail"
      ;;
  esac
  case "$name" in
    verify*|limit)
      grep -q '^bridge> {"calling_method_name":"doTransaction"' "$out" || fail "$name: the store was not asked"
      grep -qx 'get receipt = GPA.FAULT' "$out" || fail "$name: the receipt is '$(grep '^get receipt' "$out")'"
      grep -qx 'get is_buyer = false' "$out" || fail "$name: the player became a buyer"
      ;;
  esac
  case "$name" in
    verify1-certificate|verify2-certificate) ;;
    verify1-*) grep -q '^main POST /velmoro_service/transaction/verify_receipt$' "$work/$name.hits" ||
      fail "$name: the first endpoint was not asked: $(cat "$work/$name.hits")" ;;
    verify2-*) grep -q '^main POST /inappservice/index.php/transaction/verify_receipt_android$' "$work/$name.hits" ||
      fail "$name: the second endpoint was not asked: $(cat "$work/$name.hits")" ;;
  esac
  case "$name" in
    verify2-*) grep -q '^second POST /velmoro_service/transaction/verify_receipt$' "$work/$name.hits" ||
      fail "$name: the first endpoint did not answer 404 first" ;;
  esac
  case "$name" in
    verify*-silent|verify*-stall|limit|resend)
      grep -q 'IAPHandler: the verification failed (.*[Tt]imed out' "$out" ||
        fail "$name: not the client's time-out: $(grep 'verification failed' "$out")"
      ;;
  esac
  # Which limit ended the purchase: the loader's own only when the store answered late.
  limit_line="$(grep -n 'the purchase has not ended within 100 s' "$out" | cut -d: -f1)"
  case "$name" in
    limit)
      failed_line="$(grep -n 'IAPHandler: the verification failed (' "$out" | cut -d: -f1)"
      [ -n "$limit_line" ] && [ -n "$failed_line" ] && [ "$limit_line" -lt "$failed_line" ] ||
        fail "limit: the loader's limit did not end the purchase before the post failed"
      ;;
    *) [ -z "$limit_line" ] || fail "$name: the loader's limit ended the purchase, not the failed request" ;;
  esac
  case "$name" in
    resend)
      grep -q 'url for in app .*/velmoro_service/transaction/verify_receipt$' "$out" || fail "resend: nothing was sent"
      grep -qx 'get receipt = GPA.PENDING' "$out" || fail "resend: the receipt is '$(grep '^get receipt' "$out")'"
      ;;
    deal-*)
      [ "$mode" = certificate ] || grep -q '^main GET /pictures/' "$work/$name.hits" ||
        fail "$name: the background was not asked for"
      [ "$(stored_background "$name")" = "$seeded" ] || fail "$name: the stored background changed"
      ;;
  esac
done

[ "$failures" -eq 0 ] || exit 1
echo "network faults on purchases and the deal: ok"
