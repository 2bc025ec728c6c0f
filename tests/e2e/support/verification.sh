# A receipt-verification service over HTTPS on loopback for the disk-fault scripts, sourced after
# lib.sh (it uses $work and $root, the source tree). It answers every receipt {"result":1} (the second
# endpoint "1"), and the configuration calls "[{}]" and the probe "ok". It writes one line per
# verification post to $work/posts ("POST PATH BODY"). While $work/hold exists, a verification answer
# waits for $work/release (at most 30 s), so that a script can change the disk between the
# receipt's arrival and its credit.
# It sets
#   base       the service's https address,
#   settings   FILE: writes the shipped build settings pointed at the service (ca_file: its authority),
#   buy        NAME: prints a script that buys pack 104 (500,000 coins) in the lobby's store and
#              hands the store's receipt "GPA.NAME" to the game, then reads the balance and the receipt,
#   wait_post  waits (at most 60 s) for a verification post; false when none came.
command -v openssl >/dev/null || { echo "disk faults: skipped, openssl is needed"; exit 77; }
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=Cardoria disk test authority" \
  -keyout "$work/ca.key" -out "$work/ca.pem" >/dev/null 2>&1 &&
  openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout "$work/server.key" \
    -out "$work/server.csr" >/dev/null 2>&1 &&
  printf 'subjectAltName=IP:127.0.0.1\n' >"$work/san.ext" &&
  openssl x509 -req -in "$work/server.csr" -CA "$work/ca.pem" -CAkey "$work/ca.key" -CAcreateserial -days 1 \
    -extfile "$work/san.ext" -out "$work/server.pem" >/dev/null 2>&1 ||
  { echo "FAIL: cannot make the test certificates"; exit 1; }

cat >"$work/service.py" <<'PY'
import http.server, os, ssl, sys, time

cert, key, work = sys.argv[1:4]

class Service(http.server.BaseHTTPRequestHandler):
    def answer(self, status, body):
        data = body.encode()
        self.send_response(status)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        self.answer(200, "[{}]" if self.path.startswith("/appconfig/") else "ok")

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length") or 0)).decode()
        if "verify_receipt" not in self.path:
            self.answer(200, '{"result":1}')
            return
        with open(os.path.join(work, "posts"), "a") as log:
            log.write("POST %s %s\n" % (self.path, body))
        if os.path.exists(os.path.join(work, "hold")):
            for _ in range(300):
                if os.path.exists(os.path.join(work, "release")):
                    break
                time.sleep(0.1)
        self.answer(200, '{"result":1}' if self.path.endswith("/verify_receipt") else "1")

    def log_message(self, *args):
        pass

server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Service)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
PY

: >"$work/posts"
python3 "$work/service.py" "$work/server.pem" "$work/server.key" "$work" >"$work/port" 2>"$work/service.err" &
service=$!
trap 'kill "$service" 2>/dev/null; wait "$service" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
[ -s "$work/port" ] || { echo "FAIL: the verification service did not start: $(cat "$work/service.err")"; exit 1; }
base="https://127.0.0.1:$(cat "$work/port")"

settings() {
  python3 - "$root/config/cardoria.settings" "$1" "$base" "$work/ca.pem" <<'PY'
import json, sys
source, target, base, ca = sys.argv[1:5]
settings = json.load(open(source))
settings.update({"config_service_url": base, "analytics_service_url": base,
                 "reachability_probe_url": base + "/probe", "ca_file": ca})
json.dump(settings, open(target, "w"))
PY
}

buy() {
  cat <<SCRIPT
set total_chips text 5000
set app_store_type text 1
set transaction_id text T-$1
set signature text SIG-$1
set uniqueId text device-disk
wait 1
tap image:buychipsbuttonLobby.png
wait 1
tap image:iapbuybutton.png#3
wait 2
bridge {"calling_method_name":"ReceiptVerificationCB","calling_method_params":{"receipt":"GPA.$1"}}
wait 3
get total_chips text
get receipt text
tap image:okbutton.png
wait 1
SCRIPT
}

wait_post() {
  for _ in $(seq 600); do
    grep -q verify_receipt "$work/posts" && return 0
    sleep 0.1
  done
  return 1
}
