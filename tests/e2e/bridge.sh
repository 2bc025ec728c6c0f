#!/usr/bin/env bash
# The bridge in a scripted session: messages delivered with `bridge` reach the game's handlers, bad
# text is logged and ignored without failing the script, and a refused grant leaves the balance.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cat >"$work/script.txt" <<'SCRIPT'
set total_chips text 900
wait 1
bridge {"calling_method_name":"assignrFromNative","calling_method_params":{"Rewards":500}}
wait 0
get total_chips text
bridge {"calling_method_name":"assignrFromNative","calling_method_params":{"Rewards":-6000}}
bridge {"calling_method_name":"assignrFromNative","calling_method_params":{"Rewards":5000000000}}
bridge {"calling_method_name": # not closed
wait 0
get total_chips text
pause
wait 1
resume
wait 0
SCRIPT

"$game" --headless --data-dir "$work/data" --script "$work/script.txt" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "run exits $status: $(cat "$work/err")"
grep -qxF "get total_chips = 1400" "$work/out" || fail "a grant of 500 did not reach the balance"
[ "$(grep -cxF "get total_chips = 1400" "$work/out")" -eq 2 ] || fail "a refused grant changed the balance"
grep -q "refused a grant of -6000" "$work/out" || fail "the negative grant is not logged"
grep -q "^error: on line 1: " "$work/err" || fail "unparsable bridge text is not reported: $(cat "$work/err")"
grep -qxF 'bridge> {"calling_method_name":"getAnalyticsEvents"}' "$work/out" ||
  fail "the profile did not ask the Java side for the device"
grep '^call> postAnalyticsData ' "$work/out" | grep -o '"app_state":"[01]"' >"$work/states"
[ "$(tr -d '\n' <"$work/states")" = '"app_state":"0""app_state":"1"' ] ||
  fail "pause and resume did not post app_state 0 then 1: $(cat "$work/states")"
token="$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["security_token"])' "$2/config/cardoria.settings")"
! grep -qF "$token" "$work/out" || fail "the shared token shows in the output"
[ "$failures" -eq 0 ]
