#!/usr/bin/env bash
# Commands that cannot be carried out: the error names the line, the process exits 2 after the
# game's exit sequence, and nothing after the bad command runs.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

run() {  # run NAME: plays $work/NAME.txt
  "$game" --headless --data-dir "$work/data" --script "$work/$1.txt" >"$work/$1.out" 2>"$work/$1.err"
  echo $?
}

# A script with a syntax error does not start: not even its first lines run.
printf 'set total_chips text 123\necho before\nfly to the moon\necho after\n' >"$work/syntax.txt"
status=$(run syntax)
[ "$status" -eq 2 ] || fail "syntax error exits $status"
[ "$(cat "$work/syntax.err")" = "script:3: error: unknown command 'fly'" ] || fail "syntax error says '$(cat "$work/syntax.err")'"
grep -qx 'before' "$work/syntax.out" && fail "a script with a syntax error ran its first lines"
printf 'get total_chips text\n' >"$work/check.txt"
run check >/dev/null
grep -qxF 'get total_chips = 123' "$work/check.out" && fail "a script with a syntax error wrote its settings"

# A wait longer than the frame count can hold is refused, not cut short.
printf 'echo before\nwait 1e300\n' >"$work/longwait.txt"
status=$(run longwait)
[ "$status" -eq 2 ] || fail "wait 1e300 exits $status"
[ "$(cat "$work/longwait.err")" = "script:2: error: wait takes at most 35791394 seconds, not '1e300'" ] ||
  fail "wait 1e300 says '$(cat "$work/longwait.err")'"

# A tap that finds nothing: the lines before it ran, the ones after it did not.
printf 'echo before\nwait 0.5\ntap tag:424242\necho after\n' >"$work/nomatch.txt"
status=$(run nomatch)
[ "$status" -eq 2 ] || fail "no-match tap exits $status"
[ "$(cat "$work/nomatch.err")" = "script:3: error: no visible node matches tag:424242" ] ||
  fail "no-match tap says '$(cat "$work/nomatch.err")'"
grep -qx 'before' "$work/nomatch.out" || fail "lines before the failed tap did not run"
grep -qx 'after' "$work/nomatch.out" && fail "lines after the failed tap ran"

printf 'wait 1\nexpect text:No such label anywhere\n' >"$work/expect.txt"
status=$(run expect)
[ "$status" -eq 2 ] || fail "failed expect exits $status"
[ "$(cat "$work/expect.err")" = "script:2: error: expected a visible node matching text:No such label anywhere" ] ||
  fail "failed expect says '$(cat "$work/expect.err")'"

printf 'wait 1\nshot %s/no/such/folder/x.png\n' "$work" >"$work/shot.txt"
status=$(run shot)
[ "$status" -eq 2 ] || fail "unwritable shot exits $status"
grep -q '^script:2: error: shot: cannot write ' "$work/shot.err" || fail "unwritable shot says '$(cat "$work/shot.err")'"

[ "$failures" -eq 0 ] || exit 1
echo "script errors: ok"
