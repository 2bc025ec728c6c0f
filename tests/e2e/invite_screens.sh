#!/usr/bin/env bash
# The lobby's Facebook popup as a player meets it, the Java side played by the script's bridge
# messages: the invite screen with a dozen friends (pictures served on loopback, one friend without
# a picture), a friend unselected, the invitations sent and confirmed; the screen with 120 friends,
# scrolled; the friend list missing and no network; and the collect screen of three accepted
# requests, delivered twice, paying 1500 once; last the desktop Java side answering by itself. With
# CARDORIA_SHOTS=DIR set, the screenshots are kept in DIR.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
shots="${CARDORIA_SHOTS:-$work}"
mkdir -p "$shots"

is_screen() {
  [ -f "$1" ] && python3 - "$1" <<'PY'
import struct, sys
with open(sys.argv[1], "rb") as f:
    head = f.read(24)
sys.exit(0 if head[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", head[16:24]) == (1024, 768) else 1)
PY
}

# Friends' pictures on loopback: plain coloured squares of 100x100, a different colour each.
srv="$work/srv"
mkdir -p "$srv"
python3 - "$srv" <<'PY'
import struct, sys, zlib
def png(path, rgb):
    w = h = 100
    rows = b"".join(b"\x00" + bytes(rgb) * w for _ in range(h))
    chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
colours = [(230, 90, 70), (70, 160, 230), (240, 200, 60), (120, 200, 110), (190, 110, 220), (240, 140, 40)]
for i, rgb in enumerate(colours):
    png(f"{sys.argv[1]}/p{i}.png", rgb)
PY
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$srv" >"$work/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
port=""
for _ in $(seq 50); do
  port="$(sed -n 's|.*port \([0-9]*\).*|\1|p' "$work/server.log" | head -1)"
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || fail "the loopback server did not start: $(cat "$work/server.log")"

# The "receiveFacebookFriends" message of N friends; the first twelve have names, every friend but
# the third a picture.
friends() {
  python3 - "$1" "$port" <<'PY'
import json, sys
count, port = int(sys.argv[1]), sys.argv[2]
names = ["Anna", "Dan", "JOANNE", "Bob", "Carla", "Mehmet", "Sofia", "Liam", "Yuki", "Oskar", "Priya", "Tom"]
result = []
for i in range(count):
    entry = {"id": "10%03d" % i, "first_name": names[i % len(names)] + ("" if i < len(names) else " %d" % i)}
    if i != 2:
        entry["picture"] = {"data": {"url": "http://127.0.0.1:%s/p%d.png" % (port, i % 6)}}
    result.append(entry)
print(json.dumps({"calling_method_name": "receiveFacebookFriends", "calling_method_params": {"result": result}}))
PY
}

# Run one: a dozen friends; the player logs in, unselects one, invites the rest.
{
  echo "wait 1"
  echo "bridge $(friends 12)"
  echo "wait 0.5"
  cat <<'SCRIPT'
bridge {"calling_method_name":"FacebookLoginSucessfully"}
wait 1
expect tag:10007
expect text:12/ 12 Friends Selected
shot SHOTDIR/invite_friends.png
tap text:Dan
wait 0.5
expect text:11/ 12 Friends Selected
shot SHOTDIR/invite_friends_one_unselected.png
tap image:invitebutton.png
wait 0.5
bridge {"calling_method_name":"fbInviteSendSucessfully","calling_method_params":{}}
wait 0.5
expect text:0/ 12 Friends Selected
expect text:Dan
shot SHOTDIR/invite_friends_sent.png
tap text:Dan
tap image:invitebutton.png
wait 0.5
bridge {"calling_method_name":"fbInviteSendSucessfully","calling_method_params":{}}
wait 0.5
expect text:No friends to Invite!
shot SHOTDIR/invite_friends_all_invited.png
back
wait 0.5
expect-not tag:10007
SCRIPT
} | sed "s|SHOTDIR|$shots|" >"$work/invite.txt"
"$game" --headless --data-dir "$work/data" --time 1766570400 --script "$work/invite.txt" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "the invite run exits $status: $(cat "$work/err")"
# Eleven friends in the first batch (Dan left out), then Dan alone.
python3 - "$work/out" <<'PY' || fail "the batches sent: $(grep sendInvitedToUsers "$work/out")"
import json, sys
batches = [json.loads(line[len("bridge> "):])["calling_method_params"]
           for line in open(sys.argv[1]) if line.startswith("bridge> ") and "sendInvitedToUsers" in line]
assert len(batches) == 2, batches
assert len(batches[0]) == 11 and "1" not in batches[0] and batches[0]["0"] == "10000", batches[0]
assert batches[1] == {"1": "10001"}, batches[1]
PY
for shot in invite_friends invite_friends_one_unselected invite_friends_sent invite_friends_all_invited; do
  is_screen "$shots/$shot.png" || fail "$shot.png is not a 1024x768 screenshot"
done

# Run two: 120 friends, the list dragged up; then sent as 50, 50 and 20.
{
  echo "wait 1"
  echo "bridge $(friends 120)"
  echo "wait 0.5"
  cat <<'SCRIPT'
bridge {"calling_method_name":"FacebookLoginSucessfully"}
wait 1
expect text:120/ 120 Friends Selected
shot SHOTDIR/invite_friends_120.png
drag text:Sofia 300 500
wait 1
shot SHOTDIR/invite_friends_120_scrolled.png
tap image:invitebutton.png
wait 0.2
bridge {"calling_method_name":"fbInviteSendSucessfully","calling_method_params":{}}
wait 0.2
bridge {"calling_method_name":"fbInviteSendSucessfully","calling_method_params":{}}
wait 0.2
bridge {"calling_method_name":"fbInviteSendSucessfully","calling_method_params":{}}
wait 0.2
expect text:No friends to Invite!
SCRIPT
} | sed "s|SHOTDIR|$shots|" >"$work/many.txt"
"$game" --headless --data-dir "$work/data2" --time 1766570400 --script "$work/many.txt" >"$work/out2" 2>"$work/err2"
status=$?
[ "$status" -eq 0 ] || fail "the 120 friends run exits $status: $(cat "$work/err2")"
python3 - "$work/out2" <<'PY' || fail "the batches of 120: $(grep -c sendInvitedToUsers "$work/out2")"
import json, sys
sizes = [len(json.loads(line[len("bridge> "):])["calling_method_params"])
         for line in open(sys.argv[1]) if line.startswith("bridge> ") and "sendInvitedToUsers" in line]
assert sizes == [50, 50, 20], sizes
PY
for shot in invite_friends_120 invite_friends_120_scrolled; do
  is_screen "$shots/$shot.png" || fail "$shot.png is not a 1024x768 screenshot"
done

# Run three: logged in but no list yet, and nothing answers the probe.
cat >"$work/offline.txt" <<'SCRIPT'
wait 1
bridge {"calling_method_name":"FacebookLoginSucessfully"}
wait 1
expect tag:10007
expect image:loading_base.png
back
wait 0.5
expect-not tag:10007
SCRIPT
"$game" --headless --data-dir "$work/data3" --time 1766570400 --script "$work/offline.txt" >"$work/out3" 2>"$work/err3"
status=$?
[ "$status" -eq 0 ] || fail "the offline run exits $status: $(cat "$work/err3")"
grep -qxF "message> No Internet | Check your Internet Connection" "$work/out3" ||
  fail "no message about the network: $(grep '^message>' "$work/out3")"

# Run four: three friends accepted requests sent from this device; the list comes twice.
sed "s|SHOTDIR|$shots|" >"$work/collect.txt" <<'SCRIPT'
set total_chips text 1000
set previous_RequestIds text 501,502,503,
bridge {"calling_method_name":"UserFacebookFriendsList","calling_method_params":{"data":[{"id":"501","name":"Anna Lindqvist"},{"id":"502","name":"Dan Okafor"},{"id":"503","name":"Joanne Weiss"},{"id":"50","name":"Never invited"}]}}
bridge {"calling_method_name":"UserFacebookFriendsList","calling_method_params":{"data":[{"id":"501","name":"Anna Lindqvist"},{"id":"502","name":"Dan Okafor"},{"id":"503","name":"Joanne Weiss"},{"id":"50","name":"Never invited"}]}}
wait 1.5
expect tag:10007
expect text:1500
shot SHOTDIR/invite_collect.png
tap tag:207
wait 0.5
expect-not tag:10007
get total_chips text
get unique_Id_fbFriends text
bridge {"calling_method_name":"UserFacebookFriendsList","calling_method_params":{"data":[{"id":"501","name":"Anna Lindqvist"},{"id":"502","name":"Dan Okafor"},{"id":"503","name":"Joanne Weiss"}]}}
wait 0.5
scene 2
wait 1
expect-not tag:10007
get total_chips text
SCRIPT
"$game" --headless --data-dir "$work/data4" --time 1766570400 --script "$work/collect.txt" >"$work/out4" 2>"$work/err4"
status=$?
[ "$status" -eq 0 ] || fail "the collect run exits $status: $(cat "$work/err4")"
[ "$(grep -E '^get (total_chips|unique_Id_fbFriends) = ' "$work/out4" | tr '\n' ' ')" = \
  "get total_chips = 2500 get unique_Id_fbFriends = 501,502,503, get total_chips = 2500 " ] ||
  fail "the reward: $(grep '^get ' "$work/out4" | tr '\n' ' ')"
is_screen "$shots/invite_collect.png" || fail "invite_collect.png is not a 1024x768 screenshot"

# Run five: sixteen friends accepted; their names fill several lines, read from the top.
python3 - "$work/many_collect.txt" "$shots" <<'PY'
import json, sys
names = ["Anna Lindqvist", "Dan Okafor", "Joanne Weiss", "Bob Marchetti", "Carla Nunes", "Mehmet Yilmaz",
         "Sofia Rossi", "Liam O'Brien", "Yuki Tanaka", "Oskar Berg", "Priya Raman", "Tom Becker",
         "Ines Duarte", "Kwame Mensah", "Lena Vogel", "Marek Novak"]
data = [{"id": str(700 + i), "name": n} for i, n in enumerate(names)]
with open(sys.argv[1], "w") as f:
    f.write("set previous_RequestIds text " + ",".join(d["id"] for d in data) + "\n")
    f.write("bridge " + json.dumps({"calling_method_name": "UserFacebookFriendsList",
                                    "calling_method_params": {"data": data}}) + "\n")
    f.write("wait 1.5\nexpect text:8000\nshot %s/invite_collect_many.png\n" % sys.argv[2])
PY
"$game" --headless --data-dir "$work/data5" --time 1766570400 --script "$work/many_collect.txt" >"$work/out5" 2>"$work/err5"
status=$?
[ "$status" -eq 0 ] || fail "the run of sixteen accepted exits $status: $(cat "$work/err5")"
is_screen "$shots/invite_collect_many.png" || fail "invite_collect_many.png is not a 1024x768 screenshot"

# Run six: the desktop Java side answering by itself from a friends file: the Facebook button logs
# in, the list arrives, the invitations go out and are confirmed; nothing speaks of the network.
python3 - "$2/config/cardoria.settings" "$work/auto.settings" "$work/friends.json" <<'PY'
import json, sys
settings = json.load(open(sys.argv[1]))
settings["desktop_peer"] = "auto"
settings["desktop_friends_file"] = sys.argv[3]
json.dump(settings, open(sys.argv[2], "w"))
friends = [{"id": "9%03d" % i, "first_name": n, "name": n} for i, n in enumerate(["Anna", "Dan", "JOANNE", "Bob", "Carla"])]
json.dump({"me": {"id": "me1"}, "friends": friends}, open(sys.argv[3], "w"))
PY
cat >"$work/auto.txt" <<'SCRIPT'
wait 1
tap image:fbbutton.png
wait 2
expect text:5/ 5 Friends Selected
tap image:invitebutton.png
wait 1
expect text:No friends to Invite!
SCRIPT
"$game" --headless --data-dir "$work/data6" --settings "$work/auto.settings" --time 1766570400 \
  --script "$work/auto.txt" >"$work/out6" 2>"$work/err6"
status=$?
[ "$status" -eq 0 ] || fail "the run against the desktop Java side exits $status: $(cat "$work/err6")"
! grep -q '^message>' "$work/out6" || fail "a message box in the desktop run: $(grep '^message>' "$work/out6")"
[ "$(grep -c '"calling_method_name":"sendInvitedToUsers"' "$work/out6")" -eq 1 ] ||
  fail "invitations sent: $(grep sendInvitedToUsers "$work/out6")"

[ "$failures" -eq 0 ] || exit 1
echo "invite screens: ok"
