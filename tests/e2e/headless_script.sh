#!/usr/bin/env bash
# A headless scripted session: stored settings before and during the run, output lines, waits,
# expectations, the scene dump and a screenshot; a second run sees what the first one stored.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cat >"$work/first.txt" <<'SCRIPT'
# written before the game starts
set total_chips text 900
set music bool false
echo started
wait 1
expect tag:10001
expect-not tag:424242
get total_chips text
get music bool
set note text two words
get note text
get session_count double
dump
shot SHOT_PATH
SCRIPT
sed -i "s|SHOT_PATH|$work/lobby.png|" "$work/first.txt"

"$game" --headless --data-dir "$work/data" --script "$work/first.txt" >"$work/out1" 2>"$work/err1"
status=$?
[ "$status" -eq 0 ] || fail "first run exits $status: $(cat "$work/err1")"
[ ! -s "$work/err1" ] || fail "first run wrote errors: $(cat "$work/err1")"
for line in "started" "get total_chips = 900" "get music = false" "get note = two words" "get session_count = 1"; do
  grep -qxF "$line" "$work/out1" || fail "first run did not print '$line'"
done
grep -q '^Scene tag=' "$work/out1" || grep -q '^[A-Za-z]* tag=10001 ' "$work/out1" || fail "dump shows no scene"
grep -qE '^ +[A-Za-z:]+ tag=-?[0-9]+ z=-?[0-9]+ pos=\(-?[0-9]+\.[0-9],-?[0-9]+\.[0-9]\) size=\(' "$work/out1" ||
  fail "dump lines are not in the dump format"

# The screenshot is a decodable 1024x768 PNG.
python3 - "$work/lobby.png" <<'PY' || fail "screenshot is not a 1024x768 PNG"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n"
pos, idat, size = 8, b"", None
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        size = struct.unpack(">II", body[:8])
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
assert size == (1024, 768), size
raw = zlib.decompress(idat)
assert len(raw) >= 768 * (1 + 1024 * 3)
PY

# A second launch: the stored values are what the first one left, and the launch counter grew.
printf 'get total_chips text\nget note text\nget session_count double\n' >"$work/second.txt"
"$game" --headless --data-dir "$work/data" --script "$work/second.txt" >"$work/out2" 2>"$work/err2"
status=$?
[ "$status" -eq 0 ] || fail "second run exits $status: $(cat "$work/err2")"
for line in "get total_chips = 900" "get note = two words" "get session_count = 2"; do
  grep -qxF "$line" "$work/out2" || fail "second run did not print '$line'"
done

[ "$failures" -eq 0 ] || exit 1
echo "headless script: ok"
