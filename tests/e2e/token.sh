#!/usr/bin/env bash
# The shared security token never shows on standard output or standard error: not in the error about
# a malformed settings file, and not when a text holds the token nested inside itself.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

token="OFFLINE-TOKEN1"
check() {  # check NAME: neither output of the run NAME holds the token
  if grep -qF "$token" "$work/$1.out" "$work/$1.err"; then
    fail "$1 shows the token: $(grep -hF "$token" "$work/$1.out" "$work/$1.err" | head -3)"
  fi
}

# Malformed settings: the parser stops right after the token, the error says only where.
printf '{\n  "security_token": "%s"\n  "app_name": "Cardoria"\n}\n' "$token" >"$work/bad.settings"
"$game" --headless --data-dir "$work/data" --settings "$work/bad.settings" >"$work/malformed.out" 2>"$work/malformed.err"
status=$?
[ "$status" -eq 1 ] || fail "malformed settings exits $status"
grep -q "bad build settings: $work/bad.settings: line 3" "$work/malformed.err" || fail "malformed settings says '$(cat "$work/malformed.err")'"
check malformed
printf '{"security_token": "%s\n"}\n' "$token" >"$work/cut.settings"
"$game" --headless --data-dir "$work/data" --settings "$work/cut.settings" >"$work/cut.out" 2>"$work/cut.err"
check cut

# Well-formed settings with the token, and texts that rebuild it once its inner copy is taken out.
nested="OFFLINE-OFFLINE-TOKEN1TOKEN1"
cat >"$work/nested.txt" <<SCRIPT
set userEmail text $nested
echo $nested
echo <OFFLINE-OFFLINE-OFFLINE-TOKEN1TOKEN1TOKEN1>
wait 1
get userEmail text
bridge {"type":"$nested"}
tap text:$nested
SCRIPT
"$game" --headless --seed 1 --data-dir "$work/data" --script "$work/nested.txt" >"$work/nested.out" 2>"$work/nested.err"
status=$?
[ "$status" -eq 2 ] || fail "nested run exits $status (the last tap finds nothing)"
grep -qx 'get userEmail = ' "$work/nested.out" || fail "get shows '$(grep '^get userEmail' "$work/nested.out")'"
grep -qx '<>' "$work/nested.out" || fail "echo of a thrice nested token is not '<>'"
check nested

[ "$failures" -eq 0 ] || exit 1
echo "token: ok"
