#!/usr/bin/env bash
# Builds the engine and game tests with ThreadSanitizer into build-tsan/ and runs the tests whose
# code runs on more than one thread: the HTTP client and its workers, the stored settings with the
# thread that folds their journal back, the bridge's entry point, which the Java side calls from
# threads of its own, and the desktop Java side's answers (the analytics upload's among them). Exits non-zero when a test fails or a data race is reported.
# Arguments are handed to the test programs (for example --gtest_repeat=20).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build="${CARDORIA_TSAN_BUILD:-build-tsan}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCARDORIA_TSAN=ON -DCARDORIA_BENCH=OFF >/dev/null
cmake --build "$build" --target engine_tests game_tests platform_tests
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
"$build/tests/engine_tests" --gtest_filter='HttpClient*:UserDefault*:Shutdown*' "$@"
"$build/tests/game_tests" --gtest_filter='NDKHelper*' "$@"
"$build/tests/platform_tests" --gtest_filter='DesktopNativePeer*:DesktopPeerTest*' "$@"
