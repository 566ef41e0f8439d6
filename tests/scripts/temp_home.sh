# Sourced by the install tests: ROOT the checkout, T a temporary folder removed on exit, HOME a
# fresh home inside it with no data folder or program folder named from outside, and fail.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export HOME=$T/home
unset XDG_DATA_HOME KELMORA_PROGRAM_DIR
mkdir -p "$HOME"
