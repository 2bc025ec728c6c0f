#!/usr/bin/env bash
# The remote configuration over real HTTP on loopback: the game asks the configuration service named
# in its settings at launch, the answer steers the lobby's interstitial (the Java side is asked for
# one after the hourly bonus), and the notification templates reach the Java side. A second service
# answering with text that is not JSON leaves the start values: no interstitial.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cat >"$work/service.py" <<'PY'
import http.server, sys, threading

config, log_path = sys.argv[1], sys.argv[2]

class Service(http.server.BaseHTTPRequestHandler):
    def answer(self, body):
        data = body.encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        with open(log_path, "a") as log:
            log.write("GET " + self.path + "\n")
        self.answer(config)

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        self.rfile.read(length)
        with open(log_path, "a") as log:
            log.write("POST " + self.path + "\n")
        self.answer('{"result":1,"templates":[{"id":3,"text":"Your bonus is ready"}]}')

    def log_message(self, *args):
        pass

server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Service)
print(server.server_address[1], flush=True)
server.serve_forever()
PY

cat >"$work/script.txt" <<'SCRIPT'
wait 1
tap tag:9
wait 6
SCRIPT

root="$2"

# Runs the game against a service answering CONFIG; its output lands in $work/NAME.out and the
# requests the service saw in $work/NAME.requests.
run_against() {
  local name="$1" config="$2"
  : >"$work/$name.requests"
  python3 "$work/service.py" "$config" "$work/$name.requests" >"$work/$name.port" &
  local service=$!
  for _ in $(seq 50); do [ -s "$work/$name.port" ] && break; sleep 0.1; done
  local port
  port="$(cat "$work/$name.port")"
  sed "s|\"config_service_url\": *\"[^\"]*\"|\"config_service_url\": \"http://127.0.0.1:$port\"|" \
    "$root/config/cardoria.settings" >"$work/$name.settings"
  "$game" --headless --seed 5 --data-dir "$work/$name-data" --settings "$work/$name.settings" \
    --script "$work/script.txt" >"$work/$name.out" 2>"$work/$name.err" || fail "$name exits $?: $(cat "$work/$name.err")"
  kill "$service"
  wait "$service" 2>/dev/null
}

run_against served '[{"server_banner_advertisement":"A","server_frequency_of_ads":"1"}]'
grep -qx 'GET /appconfig/marketing.php?appid=cardoria-desktop' "$work/served.requests" ||
  fail "no configuration request: $(cat "$work/served.requests")"
grep -qx 'POST /appconfig/get_notif_templates.php?appid=cardoria-desktop' "$work/served.requests" ||
  fail "no notification-templates request: $(cat "$work/served.requests")"
[ "$(head -1 "$work/served.requests")" = 'GET /appconfig/marketing.php?appid=cardoria-desktop' ] ||
  fail "the configuration is not asked first"
grep -qxF 'bridge> {"calling_method_name":"checkForAddvertisement"}' "$work/served.out" ||
  fail "the served source A did not ask the Java side for an interstitial"
grep -qF 'bridge> {"calling_method_name":"serverNoificationMessage","calling_method_params":{"result":1,"templates":[{"id":3,"text":"Your bonus is ready"}]}}' \
  "$work/served.out" || fail "the notification templates did not reach the Java side"

run_against broken 'this is not JSON'
grep -q '^GET /appconfig/marketing.php' "$work/broken.requests" || fail "no configuration request to the broken service"
! grep -qF 'checkForAddvertisement' "$work/broken.out" || fail "an unreadable configuration still showed an interstitial"
grep -q 'ServerData: the configuration is not usable' "$work/broken.out" || fail "the unreadable configuration is not logged"

[ "$failures" -eq 0 ]
