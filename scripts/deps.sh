#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, when any is missing; packages named as
# arguments (the fuzzing tools, say) are installed along with them. The argument "profilers" stands
# for the optional profiling tools (valgrind's callgrind, linux-perf): nothing else installs them.
set -euo pipefail
extra=()
for argument in "$@"; do
  if [ "$argument" = profilers ]; then extra+=(valgrind linux-perf); else extra+=("$argument"); fi
done
packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libjansson-dev libcurl4-openssl-dev libsqlite3-dev libtinyxml2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libpango1.0-dev libmp3lame-dev fonts-dejavu-core libpng-dev
  libssl-dev libcpp-httplib-dev libpq-dev postgresql postgresql-client xvfb openjdk-17-jdk-headless clang-format python3
  sqlite3 e2fsprogs openssl
  "${extra[@]}"
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
