#!/usr/bin/env bash
# Kill -9 without losing a coin: the game plays scripted rounds on one data folder against
# cardoria-services and is killed at random moments, then started again on the same folder. The
# rounds take turns: deals at the low table (starting up, betting, dealing, settling, exiting), and
# purchases in the lobby's store (the desktop store sells, the game verifies the receipt with the
# service, which holds every verification answer back for a while so that many kills land while one
# is out). After every kill:
#  - the store opens (nothing is moved aside, no message box), SQLite's integrity check passes, and
#    the stored balance equals the last balance the game logged as written (" setTotalCoinsOnGame N ",
#    logged once the store has committed it);
#  - every receipt the game took is credited exactly once across the kills: either still pending
#    (sent again and credited by a later start) or cleared together with its credit, never both,
#    never twice: the credits logged, the money spent and the buyer status stored agree with it;
#  - at the service, a receipt credited is answered as before when its device sends it again, and
#    refused when another device replays it.
# After the last kill the game credits a receipt still pending, plays with the balance the store
# holds, and the service's ledger holds each receipt the game took once.
#
# Usage (ctest gives the first two): kill.sh GAME SOURCE_ROOT [KILLS]. CI runs a short round (12
# kills); `tests/e2e/kill.sh build-test/cardoria . 1000` is the long run. A summary line at the end
# gives the kills, how many landed in the middle of a deal and of a verification, and the checks.
# With CARDORIA_KILL_KEEP=DIR set, the script and output of every run with a failed check are kept
# in DIR (killN.txt, killN.out, killN.err).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
root="$2"
kills="${3:-12}"
data="$work/data"
store="$data/settings.sqlite"
command -v sqlite3 >/dev/null || { echo "kill: sqlite3 is needed"; exit 1; }
command -v openssl >/dev/null || { echo "kill: openssl is needed"; exit 1; }
# How long the service holds each verification answer back (milliseconds).
delay_ms=1500
services_folder "$root" "\"verification_delay_ms\": $delay_ms"
services_start
settings="$work/game.settings"
pack_coins=500000  # pack 104 of the regular store
pack_price=19.99

# One deal at the low table on the first circle: 10 and 9 against 7 and 6; the dealer draws a 5 and
# stands on 18, so every deal stakes 100 and pays 200.
deal() {
  cat <<'DEAL'
tap image:chips100_s.png
tap image:circle.png#0
shoe 10S 7H 9D 6C 5S
tap image:dealbutton.png
wait 3
tap image:standbutton.png
wait 4
tap image:newgamebutton.png
wait 1.5
DEAL
}
# One purchase in the lobby's store: pack 104 (the fourth buy button), confirmed by the desktop
# store after a second, verified and credited; the success popup and the store closed.
purchase() {
  cat <<'BUY'
tap image:buychipsbuttonLobby.png
wait 1
tap image:iapbuybutton.png#3
wait 2
tap image:okbutton.png
wait 0.5
tap image:IAPcrossbutton.png
wait 1
BUY
}
# A receipt left pending is sent again as the lobby is built and credited: its popup is closed first.
resent() {
  printf 'wait 2\ntap image:okbutton.png\nwait 0.5\n'
}
{
  echo "wait 1"
  echo "tap image:playbutton.png"
  echo "wait 1"
  echo "tap tag:1"
  echo "wait 1"
  for _ in $(seq 8); do deal; done
} >"$work/deals.txt"
{
  echo "wait 1"
  for _ in $(seq 2); do purchase; done
} >"$work/purchases.txt"
# Every run starts at the same moment of the same day, and the day's milestone prizes count as
# collected, so no milestone popup covers a round once a purchase or a deal completes a daily task.
at=(--time 1766570400)
printf 'set total_chips text 100000000\nwait 1\nset collect_coins_milestone int 100000\nwait 0\n' >"$work/seed.txt"
"$game" --headless "${at[@]}" --data-dir "$data" --settings "$settings" --script "$work/seed.txt" >"$work/seed.out" 2>&1 ||
  fail "seeding the store failed: $(tail -3 "$work/seed.out")"
last_logged="$(sed -n 's/^ setTotalCoinsOnGame \([0-9]*\) $/\1/p' "$work/seed.out" | tail -1)"
[ -n "$last_logged" ] || last_logged=100000000

# The checks read a copy of the store and its journal, as the next launch would find them, so they
# never change what the game opens next.
look() {  # look SQL: runs SQL on a copy of the store as the kill left it
  rm -rf "$work/look" && mkdir -p "$work/look"
  cp "$store" "$work/look/settings.sqlite"
  [ -f "$store-wal" ] && cp "$store-wal" "$work/look/settings.sqlite-wal"
  sqlite3 "$work/look/settings.sqlite" "$1" 2>&1
}

# The purchase accounts across kills, kept by accounts.py in $work/accounts.json: every receipt the
# game took (its "Iap puchase para" line, logged once the pending receipt is stored, or found pending
# in the store), the credits logged (balance lines that rose by a pack's coins), and the receipts
# whose service answers were checked.
cat >"$work/accounts.py" <<'PY'
import concurrent.futures, json, re, ssl, sys, urllib.request

state_path, run_out, last_logged, pending, spent, buyer, base, ca, token, pack = sys.argv[1:11]
pack = int(pack)
try:
    state = json.load(open(state_path))
except FileNotFoundError:
    state = {"taken": [], "bodies": {}, "credits": 0, "checked": [], "sold": [], "mid": 0, "answered": 0}
previous = int(last_logged)
handed = []
sent_at = answered_at = balance_at = -1
for number, line in enumerate(open(run_out, errors="replace")):
    line = line.rstrip("\n")
    if line.startswith("Iap puchase para "):
        body = json.loads(line[len("Iap puchase para "):].strip())
        receipt = body["receipt"]
        if receipt not in state["taken"]:
            state["taken"].append(receipt)
        state["bodies"][receipt] = body
    elif line.startswith("url for in app "):
        sent_at = number
    elif line.startswith("In app puchase Reponse "):
        answered_at = number
    elif line.startswith(" jsonString ") and '"ReceiptVerificationCB"' in line:
        found = re.search(r'"receipt":"([^"]*)"', line)
        if found:
            handed.append(found.group(1))
    m = re.match(r"^ setTotalCoinsOnGame (\d+) $", line)
    if m:
        balance = int(m.group(1))
        if balance - previous == pack:
            state["credits"] += 1
        previous = balance
        balance_at = number
state["sold"] += [r for r in handed if r not in state["sold"]]
if pending and pending not in state["taken"]:
    state["taken"].append(pending)  # stored, killed before its line
# The kill came while a verification was out: the request sent, its answer not yet applied.
mid = sent_at > balance_at
state["mid"] += mid
state["answered"] += mid and answered_at > sent_at
problems = []
taken = state["taken"]
if pending and taken[-1] != pending:
    problems.append("the pending receipt is not the last one taken")
if state["credits"] != len(taken) - (1 if pending else 0):
    problems.append("%d receipts taken, %s pending, %d credits logged" %
                    (len(taken), "one" if pending else "none", state["credits"]))
if round(float(spent or 0) / 19.99) != state["credits"]:
    problems.append("dollars spent %s after %d credits" % (spent, state["credits"]))
if (buyer == "1") != (state["credits"] > 0):
    problems.append("is_buyer %s after %d credits" % (buyer, state["credits"]))

# The service: a receipt credited is verified again for its device, refused for another.
context = ssl.create_default_context(cafile=ca)
def result(body):
    request = urllib.request.Request(base + "/velmoro_service/transaction/verify_receipt",
                                     json.dumps(body).encode(), {"Content-Type": "application/json"})
    with urllib.request.urlopen(request, context=context, timeout=30) as answer:
        return json.loads(answer.read()).get("result")
def ask(receipt, replaying):  # its own device again, or another device
    body = dict(state["bodies"][receipt], security_token=token, retry_flag=2)
    if replaying:
        body.update(device_uid="replaying-" + body["device_uid"], unique_id="replaying")
    return result(body)
# The transaction is recorded for the game's device already: the order of the two does not matter,
# so all go at once (the service holds each answer back).
due = [r for r in taken if r != pending and r not in state["checked"] and r in state["bodies"]]
with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
    again = list(pool.map(ask, due, [False] * len(due)))
    replay = list(pool.map(ask, due, [True] * len(due)))
for receipt, again, replay in zip(due, again, replay):
    if again != 1:
        problems.append("receipt %s sent again by its device is answered %s" % (receipt[:24], again))
    if replay != 3:
        problems.append("receipt %s replayed by another device is answered %s" % (receipt[:24], replay))
    state["checked"].append(receipt)
json.dump(state, open(state_path, "w"))
print("mid-verification" if mid else "")
for problem in problems:
    print("PROBLEM " + problem)
PY
accounts() {  # accounts RUN_OUT BALANCE_BEFORE: the accounts after a run; prints the kill's class and problems
  local pending spent buyer
  pending="$(look "SELECT value FROM settings WHERE key = 'receipt'")"
  spent="$(look "SELECT value FROM settings WHERE key = 'dollars_spent'")"
  buyer="$(look "SELECT value FROM settings WHERE key = 'is_buyer'")"
  python3 "$work/accounts.py" "$work/accounts.json" "$1" "$2" "$pending" "$spent" "$buyer" \
    "$services_base" "$work/services/tls.crt" "$services_token" "$pack_coins" 2>&1
}

mid_deal=0
playing=0
between_commit_and_line=0
checked=0
purchase_rounds=0
for kill in $(seq "$kills"); do
  out="$work/run.out"
  failed_before="$failures"
  pending="$(look "SELECT value FROM settings WHERE key = 'receipt'")"
  if [ $((kill % 2)) -eq 0 ]; then
    round=purchases
    purchase_rounds=$((purchase_rounds + 1))
    # Start-up, two purchases (each waits for the service's answer), the exit: a round takes about
    # half a second more than its two verifications.
    moment="$(awk -v r="$RANDOM" -v d="$delay_ms" 'BEGIN { printf "%.3f", 0.2 + (r % int(800 + 2 * d)) / 1000 }')"
  else
    round=deals
    moment="$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", 0.3 + (r % 3200) / 1000 }')"
  fi
  # Past 80 won games the table offers the buy-more-credits store after a won deal now and then,
  # over the next deal's buttons: a deal round starts from no won games (set before the game starts).
  { [ "$round" = deals ] && echo "set total_games_win int 0"; [ -n "$pending" ] && resent; cat "$work/$round.txt"; } \
    >"$work/round.txt"
  "$game" --headless "${at[@]}" --seed "$kill" --data-dir "$data" --settings "$settings" --script "$work/round.txt" \
    >"$out" 2>"$work/run.err" &
  pid=$!
  sleep "$moment"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  status=$?
  [ "$status" -eq 0 ] || [ "$status" -eq 137 ] ||
    fail "kill $kill: the $round round stopped by itself ($status): $(grep -m1 'script:' "$work/run.err")"
  before="$last_logged"
  lines="$(grep -c '^ setTotalCoinsOnGame ' "$out")"
  logged="$(sed -n 's/^ setTotalCoinsOnGame \([0-9]*\) $/\1/p' "$out" | tail -1)"
  [ -n "$logged" ] && last_logged="$logged"
  # Every deal logs its stake, then its winnings: an odd count of the balance lines that are not a
  # pack's credit means the kill came between them.
  deal_lines="$(sed -n 's/^ setTotalCoinsOnGame \([0-9]*\) $/\1/p' "$out" |
    awk -v b="$before" -v p="$pack_coins" '{ if ($1 - b != p) n++; b = $1 } END { print n + 0 }')"
  [ "$round" = deals ] && [ $((deal_lines % 2)) -eq 1 ] && mid_deal=$((mid_deal + 1))
  [ "$lines" -gt 0 ] && playing=$((playing + 1))
  if grep -q '^message> ' "$out"; then fail "kill $kill: the game said '$(grep '^message> ' "$out" | head -1)'"; fi
  if ls "$data"/settings.sqlite.corrupt-* >/dev/null 2>&1; then fail "kill $kill: the store was moved aside"; break; fi
  integrity="$(look "PRAGMA integrity_check")"
  [ "$integrity" = ok ] || fail "kill $kill: the integrity check says '$integrity'"
  stored="$(look "SELECT value FROM settings WHERE key = 'total_chips'")"
  if [ "$stored" != "$last_logged" ]; then
    # The line of a balance comes once its commit is done, so a kill between the commit and the
    # line (a few microseconds) leaves the store one commit ahead of the log. That balance was set
    # in the run: its " balanceReason N " line is written when it is set, before the commit. The
    # store may hold one of the balances set after the last line, and nothing else.
    unlogged="$(awk '/^ setTotalCoinsOnGame [0-9]+ $/ { n = 0; next }
                     /^ balanceReason [0-9]+ / { set[++n] = $2 }
                     END { for (i = 1; i <= n; i++) print set[i] }' "$out")"
    if [ -n "$stored" ] && grep -qx "$stored" <<<"$unlogged"; then
      between_commit_and_line=$((between_commit_and_line + 1))
      last_logged="$stored"
    else
      fail "kill $kill: the store holds $stored, the last balance logged as written was $last_logged"
    fi
  fi
  report="$(accounts "$out" "$before")"
  while IFS= read -r problem; do
    [ -n "$problem" ] && fail "kill $kill ($round): ${problem#PROBLEM }"
  done < <(grep '^PROBLEM \|Traceback\|Error' <<<"$report")
  checked=$((checked + 1))
  if [ -n "${CARDORIA_KILL_KEEP:-}" ] && [ "$failures" -gt "$failed_before" ]; then
    mkdir -p "$CARDORIA_KILL_KEEP" && cp "$work/round.txt" "$CARDORIA_KILL_KEEP/kill$kill.txt" &&
      cp "$out" "$CARDORIA_KILL_KEEP/kill$kill.out" && cp "$work/run.err" "$CARDORIA_KILL_KEEP/kill$kill.err"
  fi
done

# After the last kill the game sends a receipt still pending, credits it, and plays from the balance
# the store holds.
pending="$(look "SELECT value FROM settings WHERE key = 'receipt'")"
expected="$last_logged"
[ -n "$pending" ] && expected=$((last_logged + pack_coins))
before="$last_logged"
printf 'wait 3\nget total_chips text\nget receipt text\n' >"$work/after.txt"
"$game" --headless "${at[@]}" --data-dir "$data" --settings "$settings" --script "$work/after.txt" >"$work/after.out" 2>&1 ||
  fail "the game after the kills exits with an error: $(tail -3 "$work/after.out")"
grep -qx "get total_chips = $expected" "$work/after.out" ||
  fail "after the kills the game plays with '$(grep '^get total_chips' "$work/after.out")', not $expected"
grep -qx 'get receipt = ' "$work/after.out" || fail "after the kills a receipt is still pending"
report="$(accounts "$work/after.out" "$before")"
while IFS= read -r problem; do
  [ -n "$problem" ] && fail "after the kills: ${problem#PROBLEM }"
done < <(grep '^PROBLEM \|Traceback\|Error' <<<"$report")
summary="$(python3 -c '
import json, sys
s = json.load(open(sys.argv[1]))
lost = [r for r in s["sold"] if r not in s["taken"]]
print(len(s["taken"]), s["credits"], s["mid"], s["answered"], len(lost), len(s["checked"]))
' "$work/accounts.json")"
read -r taken credits mid_verification mid_answered lost service_checked <<<"$summary"
[ "$credits" -eq "$taken" ] || fail "after the kills $taken receipts were taken and $credits credited"
# Each receipt the game took is in the service's ledger once, for this device (a SQLite ledger).
if [ -f "$work/services/ledger.sqlite" ]; then
  rows="$(sqlite3 "$work/services/ledger.sqlite" "SELECT COUNT(*), COUNT(DISTINCT device) FROM ledger")"
  [ "$rows" = "$taken|1" ] || fail "the service's ledger holds '$rows' (transactions|devices), the game took $taken receipts"
fi

echo "kill: $kills kills ($playing after the balance moved, $mid_deal in the middle of a deal;" \
  "$purchase_rounds in purchase rounds, $mid_verification in the middle of a verification, $mid_answered of them" \
  "with the answer in but not yet stored), $taken receipts taken, $credits credits ($lost sold but killed before" \
  "the game took them), $service_checked checked at the service, $checked kills checked, $failures failed checks"
[ "$failures" -eq 0 ] || exit 1
echo "kill: ok"
