#!/usr/bin/env bash
# F11 in a real window on a bare X server (Xvfb, no window manager): full screen covers the whole
# screen with the whole lobby, letterboxed (bars above and below on a 5:4 screen), and F11 again puts
# the window back where it was. What the screen shows is read from the X server's own frame buffer
# (Xvfb -fbdir), not from the game, so a picture cut off by a window that kept its size is seen.
# The window's close button then ends the game through its exit: a stake left on a circle comes back
# once. With CARDORIA_SHOTS set, the X screen windowed and in full screen is kept there as PNG files.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

command -v Xvfb >/dev/null || { echo "FAIL: Xvfb is not installed (scripts/deps.sh installs it)"; exit 1; }
mkdir -p "$work/fb"
Xvfb -displayfd 3 -nolisten tcp -br -fbdir "$work/fb" -screen 0 1280x1024x24 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 </dev/null &
xvfb=$!
trap 'kill "$game_pid" 2>/dev/null; kill "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
game_pid=
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
display=":$(head -n1 "$work/display")"

# Each "echo STATE" is followed by a real-time wait in which the screen is read.
cat >"$work/session.txt" <<SCRIPT
set total_chips text 5000
set music bool false
wait 1.5
shot $work/lobby.png
echo windowed
wait 3
key F11
wait 1
echo fullscreen
wait 3
key F11
wait 1
echo back
wait 3
scene 4 1
wait 1
tap image:chips100_s.png
tap image:circle.png#0
get total_chips text
close
SCRIPT

env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY="$display" SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
  "$game" --data-dir "$work/data" --script "$work/session.txt" >"$work/game.out" 2>"$work/game.err" </dev/null &
game_pid=$!

# Copies the X screen once the game has printed STATE (and a moment has passed for the frame).
grab() {
  local state="$1"
  for _ in $(seq 300); do
    grep -qx "$state" "$work/game.out" 2>/dev/null && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -qx "$state" "$work/game.out" || { fail "the game never printed '$state'"; return; }
  sleep 1.5
  cp "$work/fb/Xvfb_screen0" "$work/$state.xwd"
}
grab windowed
grab fullscreen
grab back
wait "$game_pid"
status=$?
game_pid=
[ "$status" -eq 0 ] || fail "the window run exits $status: $(cat "$work/game.err")"
grep -qxF "get total_chips = 4900" "$work/game.out" || fail "the stake was not taken: $(grep '^get' "$work/game.out")"

python3 - "$work" <<'PY' || fail "the screen does not show the lobby as it should (see above)"
import os, struct, sys, zlib

work = sys.argv[1]

def screen(name):
    """The X screen as rows of (r, g, b), from Xvfb's XWD frame buffer file."""
    data = open(f"{work}/{name}.xwd", "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header, width, height, bpp, stride, ncolours = fields[0], fields[4], fields[5], fields[11], fields[12], fields[19]
    assert bpp == 32, bpp
    start = header + 12 * ncolours
    rows = []
    for y in range(height):
        row = data[start + y * stride:start + y * stride + width * 4]
        rows.append([(row[x + 2], row[x + 1], row[x]) for x in range(0, width * 4, 4)])  # BGRX
    return width, height, rows

def png(path):
    data = open(path, "rb").read()
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up, corner = prev[i], prev[i - 4] if i >= 4 else 0
            if kind == 1: line[i] = (line[i] + left) & 255
            elif kind == 2: line[i] = (line[i] + up) & 255
            elif kind == 3: line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, 4)])
        prev = line
    return width, height, rows

def black(pixel):
    return max(pixel) < 8

def likeness(rows, x0, y0, scale, lobby):
    """Mean colour difference between the lobby screenshot and the screen area where it should be."""
    total, count = 0, 0
    for gy in range(8, 768, 24):
        for gx in range(8, 1024, 24):
            sx, sy = int(x0 + gx * scale), int(y0 + gy * scale)
            a, b = rows[sy][sx], lobby[gy][gx]
            total += sum(abs(p - q) for p, q in zip(a, b)) / 3
            count += 1
    return total / count

_, _, lobby = png(f"{work}/lobby.png")
ok = True
width, height, windowed = screen("windowed")
# The window stands centred on the screen, 1024 x 768 at (128, 128).
if likeness(windowed, 128, 128, 1.0, lobby) > 12:
    print("windowed: the lobby is not at the window's place"); ok = False

width, height, full = screen("fullscreen")
# 1280 x 1024 holds the 4:3 picture at 1280 x 960: black bars of 32 rows above and below.
bars = [full[y][x] for y in list(range(0, 30)) + list(range(994, 1024)) for x in range(0, width, 16)]
if not all(black(p) for p in bars):
    print("fullscreen: no black bars above and below the picture"); ok = False
difference = likeness(full, 0, 32, 1.25, lobby)
if difference > 14:
    print(f"fullscreen: the screen does not show the whole lobby letterboxed (difference {difference:.1f})"); ok = False
right_edge = [full[y][1270] for y in range(40, 990, 10)]
if sum(black(p) for p in right_edge) > len(right_edge) // 4:
    print("fullscreen: the right side of the screen is empty (the picture is cut off)"); ok = False

def save_png(path, width, height, rows):
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in rows)
    chunk = lambda kind, body: struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b""))

shots = os.environ.get("CARDORIA_SHOTS", "")
if shots:
    save_png(f"{shots}/window_fullscreen_screen.png", width, height, full)
    save_png(f"{shots}/window_windowed_screen.png", width, height, windowed)

width, height, back = screen("back")
if likeness(back, 128, 128, 1.0, lobby) > 12:
    print("back from fullscreen: the window is not where it was with the lobby in it"); ok = False
if not all(black(back[y][x]) for y in range(0, 1024, 64) for x in range(0, 100, 20)):
    print("back from fullscreen: the window still covers the screen"); ok = False
sys.exit(0 if ok else 1)
PY

# The close button went through the game's exit: the stake on the undealt circle came back, once.
printf 'get total_chips text\n' >"$work/read.txt"
SDL_VIDEODRIVER=dummy "$game" --headless --data-dir "$work/data" --script "$work/read.txt" >"$work/read.out" 2>&1
grep -qxF "get total_chips = 5000" "$work/read.out" || fail "after the close: $(grep '^get' "$work/read.out")"

[ "$failures" -eq 0 ]
