#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour checks on) and runs each
# one for SECONDS seconds (default 60), starting from the seeds in fuzz/corpus/<target>/.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (targets: json plist image settings script stored_value store_file
# http_response bridge_message configuration notification_templates analytics_answer more_apps
# friends_lists verification_answers deal_background services_request)
# New inputs go to build-fuzz/corpus/<target>/, crashes to build-fuzz/crashes/<target>/.
# CARDORIA_FUZZ_JOBS=N runs N targets at a time (default 1), each on one core; CARDORIA_FUZZ_TIMEOUT
# is the seconds one input may take before it counts as a hang (default 10).
# Exits 1 when any target found a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2
  exit 2
fi
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(json plist image settings script stored_value store_file http_response
  bridge_message configuration notification_templates analytics_answer more_apps friends_lists
  verification_answers deal_background services_request)
build="${CARDORIA_FUZZ_BUILD:-build-fuzz}"

scripts/deps.sh clang libclang-rt-14-dev

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DCARDORIA_SANITIZE=ON -DCARDORIA_FUZZ=ON -DCARDORIA_TESTS=OFF \
  -DCARDORIA_BENCH=OFF >/dev/null
jobs="${CARDORIA_BUILD_JOBS:-$(nproc)}"
targets_to_build=()
for t in "${targets[@]}"; do targets_to_build+=("fuzz_$t"); done
cmake --build "$build" -j "$jobs" --target "${targets_to_build[@]}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
parallel="${CARDORIA_FUZZ_JOBS:-1}"
# fuzz_one TARGET: runs one target; its status says whether it found a fault.
fuzz_one() {
  local t="$1" corpus="$build/corpus/$1" crashes="$build/crashes/$1"
  mkdir -p "$corpus" "$crashes"
  local args=(-max_total_time="$seconds" -rss_limit_mb=2048 -timeout="${CARDORIA_FUZZ_TIMEOUT:-10}" -print_final_stats=1
              -artifact_prefix="$crashes/")
  [ -f "fuzz/dict/$t.dict" ] && args+=(-dict="fuzz/dict/$t.dict")
  "$build/fuzz/fuzz_$t" "${args[@]}" "$corpus" "fuzz/corpus/$t" >"$build/fuzz_$t.log" 2>&1
}
report() {  # report TARGET STATUS
  echo "== fuzz_$1 for ${seconds}s"
  if [ "$2" -ne 0 ]; then
    failed+=("$1")
    tail -n 40 "$build/fuzz_$1.log"
  else
    grep -E "^stat::(number_of_executed_units|peak_rss_mb)" "$build/fuzz_$1.log" || true
  fi
}
failed=()
if [ "$parallel" -le 1 ]; then
  for t in "${targets[@]}"; do
    status=0
    fuzz_one "$t" || status=$?
    report "$t" "$status"
  done
else
  # Batches of N targets at once; each reports when its batch is done.
  for ((i = 0; i < ${#targets[@]}; i += parallel)); do
    batch=("${targets[@]:i:parallel}")
    pids=()
    for t in "${batch[@]}"; do
      fuzz_one "$t" &
      pids+=($!)
    done
    for j in "${!batch[@]}"; do
      status=0
      wait "${pids[$j]}" || status=$?
      report "${batch[$j]}" "$status"
    done
  done
fi
if [ ${#failed[@]} -gt 0 ]; then
  echo "faults found by: ${failed[*]} (inputs in $build/crashes/)" >&2
  exit 1
fi
echo "no faults found"
