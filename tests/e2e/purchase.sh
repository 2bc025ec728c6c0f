#!/usr/bin/env bash
# A coin purchase against verification services over HTTPS on loopback, with a certificate authority
# made for this run (its key never leaves the temporary folder) named by the optional ca_file
# setting. The script plays the store of the Java side: it writes the stored keys a store writes and,
# after the game's "doTransaction", delivers the receipt over the bridge.
#  1. JSON body to the first endpoint, answered {"result":1}: the pack's coins are credited, the
#     receipt cleared, the player a buyer; the token shows in no output line.
#  2. Store type 2: the form body; the first endpoint answers 404, the second "1abc": credited.
#  3. The first endpoint redirects: a failed request, the receipt stays pending; the next launch's
#     lobby sends it again with retry flag 2 and it is credited then.
#  4. Without the ca_file the test authority is not trusted: nothing is credited, the receipt stays.
# With CARDORIA_SHOTS=DIR set, each run's store, loader and outcome are kept in DIR (purchase_NAME_*.png).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
shots="${CARDORIA_SHOTS:-$work}"
mkdir -p "$shots"
root="$2"
command -v openssl >/dev/null || { echo "SKIP: no openssl"; exit 0; }

openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=Cardoria test authority" \
  -keyout "$work/ca.key" -out "$work/ca.pem" >/dev/null 2>&1 || fail "cannot make the test authority"
openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout "$work/server.key" -out "$work/server.csr" \
  >/dev/null 2>&1 || fail "cannot make the server key"
printf 'subjectAltName=IP:127.0.0.1\n' >"$work/san.ext"
openssl x509 -req -in "$work/server.csr" -CA "$work/ca.pem" -CAkey "$work/ca.key" -CAcreateserial -days 1 \
  -extfile "$work/san.ext" -out "$work/server.pem" >/dev/null 2>&1 || fail "cannot sign the server certificate"

cat >"$work/service.py" <<'PY'
import http.server, ssl, sys

cert, key, mode_path, log_path = sys.argv[1:5]

class Service(http.server.BaseHTTPRequestHandler):
    def answer(self, status, body, headers=()):
        data = body.encode()
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        self.answer(200, "[{}]" if self.path.startswith("/appconfig/") else "ok")

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length") or 0)).decode()
        mode = open(mode_path).read().strip()
        with open(log_path, "a") as log:
            log.write("POST %s %s\n" % (self.path, body))
        if self.path == "/velmoro_service/transaction/verify_receipt":
            if mode == "json":
                self.answer(200, '{"result":1}')
            elif mode == "second":
                self.answer(404, "not here")
            elif mode == "redirect":
                self.answer(302, "", [("Location", "/velmoro_service/transaction/elsewhere")])
            else:
                self.answer(500, "")
        elif self.path == "/inappservice/index.php/transaction/verify_receipt_android":
            self.answer(200, "1abc")
        else:
            self.answer(200, '{"result":1}')

    def log_message(self, *args):
        pass

server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Service)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
PY

echo json >"$work/mode"
: >"$work/posts"
python3 "$work/service.py" "$work/server.pem" "$work/server.key" "$work/mode" "$work/posts" >"$work/port" 2>"$work/service.err" &
service=$!
trap 'kill "$service" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port="$(cat "$work/port")"
[ -n "$port" ] || { fail "the service did not start: $(cat "$work/service.err")"; exit 1; }
base="https://127.0.0.1:$port"
settings() {  # settings FILE [CA]: the shipped settings on the test services
  python3 - "$root/config/cardoria.settings" "$1" "$base" "${2:-}" <<'PY'
import json, sys
source, target, base, ca = sys.argv[1:5]
settings = json.load(open(source))
settings["config_service_url"] = base
settings["analytics_service_url"] = base
settings["reachability_probe_url"] = base + "/probe"
settings["security_token"] = "E2E-SECRET-TOK"
if ca:
    settings["ca_file"] = ca
json.dump(settings, open(target, "w"))
PY
}
settings "$work/trusted.settings" "$work/ca.pem"
settings "$work/untrusted.settings"

# buy TYPE NAME: the lobby's store, pack 104 (the fourth buy button; the served configuration names no
# store page, so the regular store: 500,000 coins), the store's keys and its receipt.
buy() {
  cat <<SCRIPT
set total_chips text 5000
set app_store_type text $1
set transaction_id text T-77
set signature text SIG-77
set user_id text U-77
set uniqueId text device-e2e
wait 1
tap image:buychipsbuttonLobby.png
wait 1
shot $shots/purchase_$2_store.png
tap image:iapbuybutton.png#3
wait 2
shot $shots/purchase_$2_loader.png
bridge {"calling_method_name":"ReceiptVerificationCB","calling_method_params":{"receipt":"GPA.E2E-$1"}}
wait 2
shot $shots/purchase_$2_success.png
get total_chips text
get receipt text
get is_buyer bool
SCRIPT
}
play() {  # play NAME SETTINGS: the script $work/NAME.txt with a fresh data folder NAME
  "$game" --headless --seed 3 --data-dir "$work/$1-data" --settings "$2" --script "$work/$1.txt" \
    >"$work/$1.out" 2>"$work/$1.err" || fail "$1 exits $?: $(tail -3 "$work/$1.err")"
  ! grep -q 'E2E-SECRET-TOK' "$work/$1.out" "$work/$1.err" || fail "$1 shows the security token"
}

buy 1 json >"$work/json.txt"
play json "$work/trusted.settings"
grep -q '^bridge> {"calling_method_name":"doTransaction","calling_method_params":{.*"prod_Id":"4_5_lakh"' "$work/json.out" ||
  fail "no doTransaction for pack 104: $(grep '^bridge>' "$work/json.out" | head -3)"
grep -qx 'get total_chips = 505000' "$work/json.out" || fail "JSON purchase: $(grep '^get ' "$work/json.out")"
grep -qx 'get receipt = ' "$work/json.out" || fail "the verified receipt is still pending"
grep -qx 'get is_buyer = true' "$work/json.out" || fail "the player is no buyer after the purchase"
grep -q '"receipt":"GPA.E2E-1"' "$work/posts" || fail "the JSON body lacks the receipt: $(cat "$work/posts")"
grep -q '"transaction_id":"T-77"' "$work/posts" || fail "the JSON body lacks the transaction"
grep -q '"security_token":"E2E-SECRET-TOK"' "$work/posts" || fail "the service did not get the token"
grep -q '^bridge> {"calling_method_name":"sendDataToAppLovin"' "$work/json.out" || fail "no AppLovin report"

echo second >"$work/mode"
: >"$work/posts"
buy 2 form >"$work/form.txt"
play form "$work/trusted.settings"
grep -qx 'get total_chips = 505000' "$work/form.out" || fail "second endpoint: $(grep '^get ' "$work/form.out")"
grep 'verify_receipt' "$work/posts" >"$work/verify-posts"
[ "$(wc -l <"$work/verify-posts")" -eq 2 ] || fail "expected two verification posts: $(cat "$work/posts")"
first="$(sed -n 1p "$work/verify-posts" | cut -d' ' -f3-)"
second="$(sed -n 2p "$work/verify-posts" | cut -d' ' -f3-)"
[ "$first" = "$second" ] || fail "the second endpoint got another body"
case "$first" in
  device_uid=device-e2e\&unique_id=device-e2e\&product_id=4_5_lakh\&chips_to_credit=500000\&product_price=19.9*\&security_token=E2E-SECRET-TOK\&*\&receipt=GPA.E2E-2\&retry_flag=1\&app_store_type=2\&user_id=U-77) ;;
  *) fail "the form body is '$first'" ;;
esac

echo redirect >"$work/mode"
: >"$work/posts"
buy 1 redirect >"$work/redirect.txt"
play redirect "$work/trusted.settings"
grep -qx 'get total_chips = 5000' "$work/redirect.out" || fail "a redirect credited: $(grep '^get ' "$work/redirect.out")"
grep -qx 'get receipt = GPA.E2E-1' "$work/redirect.out" || fail "the redirected receipt is not pending"
grep -q 'redirect refused' "$work/redirect.out" || fail "the refused redirect is not logged"
! grep -q 'elsewhere' "$work/posts" || fail "the redirect was followed"
echo json >"$work/mode"
: >"$work/posts"
printf 'wait 3\nget total_chips text\nget receipt text\ntap image:okbutton.png\nwait 1\n' >"$work/resend.txt"
cp -r "$work/redirect-data" "$work/resend-data"
play resend "$work/trusted.settings"
grep -q '"retry_flag":2' "$work/posts" || fail "the lobby's re-send is not retry flag 2: $(cat "$work/posts")"
grep -qx 'get total_chips = 505000' "$work/resend.out" || fail "the re-sent receipt: $(grep '^get ' "$work/resend.out")"
grep -qx 'get receipt = ' "$work/resend.out" || fail "the re-sent receipt is still pending"

: >"$work/posts"
buy 1 untrusted >"$work/untrusted.txt"
play untrusted "$work/untrusted.settings"
grep -qx 'get total_chips = 5000' "$work/untrusted.out" || fail "an untrusted service credited"
grep -qx 'get receipt = GPA.E2E-1' "$work/untrusted.out" || fail "the receipt of an untrusted service is not pending"
! grep -q 'verify_receipt' "$work/posts" || fail "the untrusted service got a body"

[ "$failures" -eq 0 ]
