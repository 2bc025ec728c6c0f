# The shared start of the end-to-end scripts, which source it first:
#   source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# It takes the script's arguments (the cardoria binary first) and sets
#   game      the cardoria binary,
#   work      a temporary folder, removed when the script exits,
#   failures  the count of failed checks, raised by: fail MESSAGE (which prints the message).
set -u
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
