#!/usr/bin/env bash
# Writes the game's screens as PNG files into OUTDIR, for a look by eye:
#   - the table pieces and shared popups drawn offscreen by the gallery tests (pieces_*.png: a hand of
#     five cards, the hole card before and after it turns, chip stacks of 1535 and a million, the action
#     buttons pressed and not; the milestone, arrears, statistics and loader popups);
#   - the menus walked in a headless game with a fresh data folder (lobby, hourly bonus, daily
#     challenges, settings, instructions, statistics, table selection, a table with stakes, the rater,
#     its mail popup and the more-apps list), from tests/e2e/menu_screens.sh;
#   - a whole game at the low table (betting, three seats, settlement, a split, insurance), from
#     tests/e2e/table_game.sh;
#   - the coin store in its four styles, the compact out-of-credits and buy-more-credits popups (and
#     one turned into the full store by see-more), the deal popup of a non-buyer and of a buyer, the
#     purchase loader and its success popup, drawn offscreen by the commerce gallery (store_*.png,
#     deal_popup*.png, purchase_*.png), and a purchase in the lobby against HTTPS services on
#     loopback (purchase_*_store.png, _loader, _success), from tests/e2e/purchase.sh;
#   - the hand history after a deal cut off by a kill and the coach's note after a hit off the chart
#     (history_list.png, coach_note.png), from tests/e2e/hand_history.sh;
#   - the Facebook popup: the invite screen with a dozen friends and with 120 (scrolled), after
#     sending, with everybody invited, and the collect screen of accepted invitations, from
#     tests/e2e/invite_screens.sh;
#   - a busy table (three seats of six-card hands, three split pairs: table_busy_*.png), the no-limit
#     table with the largest balance, a lobby button lit under the pointer and the daily challenges
#     scrolled by the wheel, from tests/e2e/table_busy.sh;
#   - the X screen of a window under Xvfb, windowed and in full screen (F11), from
#     tests/e2e/window_fullscreen.sh.
# Usage: scripts/screens.sh OUTDIR
set -euo pipefail
[ $# -eq 1 ] || {
  echo "usage: $0 OUTDIR" >&2
  exit 2
}
out="$(mkdir -p "$1" && cd "$1" && pwd)"
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target cardoria game_tests
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

rm -rf build/gallery
build/tests/game_tests --gtest_filter='PiecesGallery*:PopupGallery*:CommerceGallery*' >/dev/null
cp build/gallery/*.png "$out/"

for script in menu_screens table_game invite_screens purchase table_busy window_fullscreen hand_history; do
  CARDORIA_SHOTS="$out" bash "tests/e2e/$script.sh" "$PWD/build/cardoria" "$PWD"
done
echo "screens written to $out"
