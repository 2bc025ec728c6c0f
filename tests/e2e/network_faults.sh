#!/usr/bin/env bash
# The network misbehaving, from a local server: no answer, a stalled body, a reset connection, a
# truncated body, a 10 MB body, a redirect elsewhere (where nothing listens), a wrong certificate
# and garbage bytes, for the configuration, the notification templates and the more-apps list, and
# then the same for the more-apps pictures behind a good list. Every request ends as a failure the
# game handles: the run ends (nothing waits for good; the game's longest time-out is 30 s), the
# lobby plays on, the more-apps popup says why it is empty, no templates reach the Java side, and
# the player's coins stay what they were.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
root="$2"

cat >"$work/server.py" <<'PY'
import os, socket, ssl, sys, threading, time

mode, scope, cert, key, port_file = sys.argv[1:6]
good_list = (b'[{"server_app_title":"Cardoria Poker","server_app_image":"PICTURE","server_app_link":"org.poker"},'
             b'{"server_app_title":"Cardoria Slots","server_app_image":"PICTURE","server_app_link":"org.slots"}]')

def misbehave(conn):
    if mode == "silent":
        time.sleep(60)
    elif mode == "stall":
        conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n[{\"server_")
        time.sleep(60)
    elif mode == "reset":
        conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
    elif mode == "truncated":
        conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n[{\"server_app_title\":\"Cut")
    elif mode == "huge":
        conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 10485760\r\n\r\n")
        chunk = b"[" * 65536
        for _ in range(160):
            conn.sendall(chunk)
    elif mode == "redirect":
        conn.sendall(b"HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:9/elsewhere\r\nContent-Length: 0\r\n\r\n")
    elif mode == "garbage":
        conn.sendall(os.urandom(4096))

def serve(raw, tls):
    conn = raw
    try:
        if tls is not None:
            conn = tls.wrap_socket(raw, server_side=True)
        conn.settimeout(70)
        head = b""
        while b"\r\n\r\n" not in head and len(head) < 65536:
            got = conn.recv(4096)
            if not got:
                return
            head += got
        path = head.split(b" ")[1] if b" " in head else b"/"
        if scope == "pictures" and b"/pictures/" not in path:
            picture = "http://127.0.0.1:%d/pictures/icon.png" % port
            if mode == "certificate":
                picture = "https://127.0.0.1:%d/pictures/icon.png" % picture_port
            body = good_list.replace(b"PICTURE", picture.encode()) if b"moreapps" in path else b"[]"
            conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: %d\r\n\r\n" % len(body) + body)
        else:
            misbehave(conn)
    except Exception:
        pass
    finally:
        try:
            conn.close()
        except Exception:
            pass

def listen():
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    return listener, listener.getsockname()[1]

def accept(listener, tls):
    while True:
        raw, _ = listener.accept()
        threading.Thread(target=serve, args=(raw, tls), daemon=True).start()

tls = None
if mode == "certificate":
    tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    tls.load_cert_chain(cert, key)
listener, port = listen()
# The pictures' wrong certificate sits behind a good list served in the clear.
pictures, picture_port = listen()
threading.Thread(target=accept, args=(pictures, tls), daemon=True).start()
with open(port_file + ".tmp", "w") as out:
    out.write(str(port))
os.rename(port_file + ".tmp", port_file)
accept(listener, tls if scope == "services" else None)
PY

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
    python3 "$work/server.py" "$mode" "$scope" "$work/tls.crt" "$work/tls.key" "$work/$name.port" &
    servers+=($!)
    for _ in $(seq 100); do [ -s "$work/$name.port" ] && break; sleep 0.05; done
    scheme=http
    [ "$mode" = certificate ] && [ "$scope" = services ] && scheme=https
    python3 - "$root/config/cardoria.settings" "$work/$name.settings" "$scheme://127.0.0.1:$(cat "$work/$name.port")" <<'PY'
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
