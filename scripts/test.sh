#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/check-layers.sh
scripts/check-format.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCARDORIA_SANITIZE=ON -DCARDORIA_WERROR=ON >/dev/null
# New compile jobs wait while the machine is busier than its cores (several builds at once).
cmake --build build-test -- -l "$(nproc)"
source scripts/postgres-for-tests.sh
cd build-test
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --output-on-failure -j "$(nproc)"
# A short run of every fuzz target, four at a time (the long runs are in docs/reliability.md). On a
# busy machine one input can take seconds, so only a minute counts as a hang here.
cd ..
CARDORIA_FUZZ_JOBS="${CARDORIA_FUZZ_JOBS:-4}" CARDORIA_FUZZ_TIMEOUT="${CARDORIA_FUZZ_TIMEOUT:-60}" \
  scripts/fuzz.sh "${CARDORIA_FUZZ_SECONDS:-5}"
