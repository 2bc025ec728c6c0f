#!/usr/bin/env bash
# Fails when a C++ source of the repository is not formatted as .clang-format says, naming each
# file; `clang-format -i FILE` formats one (the generated build folders are not looked at).
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
else
    mapfile -d '' files < <(find engine Classes platform tests bench fuzz tools \( -name '*.cpp' -o -name '*.h' \) -print0)
fi
[ ${#files[@]} -gt 0 ] || exit 0
if ! clang-format --dry-run -Werror "${files[@]}" 2>/tmp/cardoria-format.$$; then
    grep -E "^[^ ].*: error:" /tmp/cardoria-format.$$ | cut -d: -f1 | sort -u | sed 's/^/not formatted: /' >&2
    rm -f /tmp/cardoria-format.$$
    exit 1
fi
rm -f /tmp/cardoria-format.$$
