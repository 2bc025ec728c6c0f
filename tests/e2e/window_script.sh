#!/usr/bin/env bash
# The scripted session of headless_script.sh once more in a real window, on an X server of its own
# (Xvfb, started here on a display it picks itself): stored settings, output lines, expectations,
# the scene dump and a screenshot, which must show a picture and not one flat colour. The window's
# automatic renderer and the forced accelerated one must draw the same lobby.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

command -v Xvfb >/dev/null || { echo "FAIL: Xvfb is not installed (scripts/deps.sh installs it)"; exit 1; }
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" >"$work/xvfb.log" 2>&1 </dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
display=":$(head -n1 "$work/display")"

cat >"$work/session.txt" <<'SCRIPT'
set total_chips text 900
set music bool false
echo started
wait 1
expect tag:10001
expect-not tag:424242
get total_chips text
get music bool
get session_count double
dump
shot SHOT_PATH
SCRIPT

run_window() {  # NAME [VAR=VALUE...]: one windowed session, its screenshot in $work/NAME.png
  local name="$1"
  shift
  sed "s|SHOT_PATH|$work/$name.png|" "$work/session.txt" >"$work/$name.txt"
  # The display libraries (D-Bus through SDL, Mesa's GL) keep allocations to the end of the process;
  # the game's own leaks are checked by the headless runs.
  env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY="$display" SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$@" \
    "$game" --data-dir "$work/$name-data" --script "$work/$name.txt" >"$work/$name.out" 2>"$work/$name.err" </dev/null
  local status=$?
  [ "$status" -eq 0 ] || fail "$name window run exits $status: $(cat "$work/$name.err")"
  [ ! -s "$work/$name.err" ] || fail "$name window run wrote errors: $(cat "$work/$name.err")"
  for line in "started" "get total_chips = 900" "get music = false" "get session_count = 1"; do
    grep -qxF "$line" "$work/$name.out" || fail "$name window run did not print '$line'"
  done
  grep -q '^[A-Za-z]* tag=10001 ' "$work/$name.out" || grep -q '^Scene tag=' "$work/$name.out" ||
    fail "$name window run: the dump shows no scene"
}

run_window automatic
run_window accelerated CARDORIA_RENDERER=accelerated
# With no graphics device here the automatic choice is SDL's software renderer.
if [ ! -e /dev/dri ] && [ ! -e /dev/nvidia0 ]; then
  grep -qx 'window renderer: software' "$work/automatic.out" ||
    fail "automatic choice without a graphics device: $(grep 'window renderer' "$work/automatic.out")"
fi
grep 'window renderer' "$work/accelerated.out"

# The screenshots: 1024x768 pictures of many colours, and the two renderers' lobbies alike.
python3 - "$work/automatic.png" "$work/accelerated.png" <<'PY' || fail "window screenshots are flat or differ"
import struct, sys, zlib

def decode(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path + " is not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    assert depth == 8 and colour in (2, 6), (depth, colour)
    step = 4 if colour == 6 else 3
    raw, stride = zlib.decompress(idat), width * step
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up, corner = previous[i], previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, step, rows

shots = [decode(path) for path in sys.argv[1:]]
for (width, height, step, rows), path in zip(shots, sys.argv[1:]):
    assert (width, height) == (1024, 768), (path, width, height)
    colours = {row[i:i + 3] for row in rows[::8] for i in range(0, len(row), step * 8)}
    assert len(colours) > 200, f"{path} shows only {len(colours)} colours"
(_, _, step_a, a), (_, _, step_b, b) = shots
far = 0
for row_a, row_b in zip(a[::4], b[::4]):
    for x in range(0, 1024, 4):
        if max(abs(row_a[x * step_a + c] - row_b[x * step_b + c]) for c in range(3)) > 48:
            far += 1
assert far < 0.02 * 256 * 192, f"{far} sampled pixels differ between the renderers"
PY

[ "$failures" -eq 0 ] || exit 1
echo "window script: ok"
