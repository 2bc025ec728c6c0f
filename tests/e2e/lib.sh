# The shared start of the end-to-end scripts, which source it first:
#   source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# It takes the script's arguments (the cardoria binary first) and sets
#   game      the cardoria binary,
#   work      a temporary folder, removed when the script exits,
#   failures  the count of failed checks, raised by: fail MESSAGE (which prints the message).
set -u
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# cardoria-services for a script, on a free loopback port over TLS with keys made for the run:
#   services_folder ROOT [SETTINGS-JSON-MEMBERS]  writes its folder $work/services (the shipped
#       settings' token, a ledger in PostgreSQL when CARDORIA_TEST_POSTGRES_URL names one, else
#       SQLite; a configuration of defaults, no analytics rules, no files) and the game's settings
#       $work/game.settings pointed at it, the desktop Java side answering by itself and its store
#       buying; extra members (e.g. '"verification_delay_ms": 800') join services.settings. Edit
#       the folder's files before services_start to serve other content.
#   services_start  starts it (stopped when the script exits), waits until it listens; its request
#       log is $work/services.log.
# Both set services_base (https://127.0.0.1:PORT), services_token; services_pid once started.
services_folder() {
  local root="$1" extra="${2:-}"
  local cfg="$work/services" database="sqlite:ledger.sqlite"
  mkdir -p "$cfg/files"
  openssl genpkey -algorithm ed25519 -out "$work/store.key" 2>/dev/null &&
    openssl pkey -in "$work/store.key" -pubout -out "$cfg/store.pub" &&
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=127.0.0.1 \
      -addext subjectAltName=IP:127.0.0.1 -keyout "$cfg/tls.key" -out "$cfg/tls.crt" 2>/dev/null ||
    { echo "FAIL: openssl could not make the keys"; exit 1; }
  [ -n "${CARDORIA_TEST_POSTGRES_URL:-}" ] && database="$CARDORIA_TEST_POSTGRES_URL"
  services_token="$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["security_token"])' \
    "$root/config/cardoria.settings")"
  local port
  port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
  services_base="https://127.0.0.1:$port"
  python3 - "$cfg/services.settings" "$port" "$database" "$services_token" "$extra" <<'PY'
import json, sys
path, port, database, token, extra = sys.argv[1:6]
settings = {"listen": "127.0.0.1:" + port, "tls_certificate": "tls.crt", "tls_key": "tls.key",
            "receipt_public_key": "store.pub", "database": database, "app_id": "cardoria-desktop",
            "store_app_id": "cardoria-desktop", "bundle_id": "org.cardoria.blackjack", "security_token": token}
settings.update(json.loads("{" + extra + "}"))
json.dump(settings, open(path, "w"))
PY
  echo '[{}]' >"$cfg/marketing.json"
  echo '{"result": 0}' >"$cfg/notif_templates.json"
  echo '[]' >"$cfg/moreapps.json"
  echo '{"rules": []}' >"$cfg/analytics_rules.json"
  python3 - "$root/config/cardoria.settings" "$work/game.settings" "$services_base" "$cfg/tls.crt" \
    "$work/store.key" <<'PY'
import json, sys
settings = json.load(open(sys.argv[1]))
base = sys.argv[3]
settings.update({"config_service_url": base, "analytics_service_url": base, "reachability_probe_url": base + "/probe",
                 "ca_file": sys.argv[4], "desktop_peer": "auto", "desktop_store_key": sys.argv[5],
                 "desktop_store_answer": "buy"})
json.dump(settings, open(sys.argv[2], "w"), indent=1)
PY
}
services_start() {
  local services
  services="$(dirname "$game")/cardoria-services"
  [ -x "$services" ] || { echo "FAIL: no cardoria-services next to $game"; exit 1; }
  "$services" --config-dir "$work/services" >"$work/services.out" 2>"$work/services.log" &
  services_pid=$!
  trap 'kill "$services_pid" 2>/dev/null; wait "$services_pid" 2>/dev/null; rm -rf "$work"' EXIT
  for _ in $(seq 200); do grep -q "listening on $services_base" "$work/services.out" && return 0; sleep 0.05; done
  echo "FAIL: cardoria-services did not start: $(cat "$work/services.log")"
  exit 1
}
