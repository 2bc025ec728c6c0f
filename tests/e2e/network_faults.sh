#!/usr/bin/env bash
# The network misbehaving, from a local server: no answer, a stalled body, a reset connection, a
# truncated body, a 10 MB body, a redirect elsewhere (where nothing listens), a wrong certificate
# and garbage bytes, for the configuration, the notification templates and the more-apps list, and
# then the same for the more-apps pictures behind a good list. Every request ends as a failure the
# game handles: the run ends (nothing waits for good; the game's longest time-out is 30 s), the
# lobby plays on, the more-apps popup says why it is empty, no templates reach the Java side, and
# the player's coins stay what they were. The server is tests/e2e/fault_server.py (the purchases and
# the deal meet it in network_faults_commerce.sh).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
root="$2"

openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=127.0.0.1 \
  -addext subjectAltName=IP:127.0.0.1 -keyout "$work/tls.key" -out "$work/tls.crt" >/dev/null 2>&1 ||
  fail "openssl could not make a certificate"

cat >"$work/services.txt" <<'SCRIPT'
wait 2
expect image:playbutton.png
tap image:moreappsbutton.png
wait 3
get total_chips text
SCRIPT
# Behind a good list the rows stand with the placeholder picture.
sed 's|^wait 3$|wait 3\nexpect text:Cardoria Poker\nexpect text:Cardoria Slots|' "$work/services.txt" >"$work/pictures.txt"

servers=()
trap 'for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null; done; rm -rf "$work"' EXIT
# Every mode at once, each against a server and a data folder of its own: the hanging ones wait out
# the game's time-outs side by side.
modes=(silent stall reset truncated huge redirect certificate garbage)
runs=()
for scope in services pictures; do
  for mode in "${modes[@]}"; do
    name="$scope-$mode"
    python3 "$root/tests/e2e/fault_server.py" "$mode" "$scope" "$work/tls.crt" "$work/tls.key" "$work/tls.crt" \
      "$work/tls.key" "$work/$name.port" "$work/$name.hits" &
    servers+=($!)
    for _ in $(seq 100); do [ -s "$work/$name.port" ] && break; sleep 0.05; done
    scheme=http
    [ "$mode" = certificate ] && [ "$scope" = services ] && scheme=https
    python3 - "$root/config/cardoria.settings" "$work/$name.settings" "$scheme://127.0.0.1:$(cut -d' ' -f1 "$work/$name.port")" <<'PY'
import json, sys
settings = json.load(open(sys.argv[1]))
settings["config_service_url"] = sys.argv[3]
json.dump(settings, open(sys.argv[2], "w"))
PY
    timeout 300 "$game" --headless --seed 1 --data-dir "$work/$name.data" --settings "$work/$name.settings" \
      --script "$work/$scope.txt" >"$work/$name.out" 2>"$work/$name.err" &
    runs+=("$name:$!")
  done
done

for run in "${runs[@]}"; do
  name="${run%%:*}"
  status=0
  wait "${run##*:}" || status=$?
  [ "$status" -eq 0 ] || { fail "$name: the run exits $status: $(tail -3 "$work/$name.err")"; continue; }
  grep -qx 'get total_chips = 5000' "$work/$name.out" ||
    fail "$name: the balance is '$(grep '^get total_chips' "$work/$name.out")'"
  grep -q 'serverNoificationMessage' "$work/$name.out" && fail "$name: templates reached the Java side"
  case "$name" in
    services-*)
      grep -qE '^message> Sorry! \| (Check Your Internet Connection!!|Cannot contact the server\. Please try again later\.)$' \
        "$work/$name.out" || fail "$name: the more-apps popup says '$(grep '^message>' "$work/$name.out")'"
      ;;
    pictures-*)
      grep -q '^message> ' "$work/$name.out" && fail "$name: a good list said '$(grep '^message>' "$work/$name.out")'"
      ;;
  esac
done

[ "$failures" -eq 0 ] || exit 1
echo "network faults: ok"
