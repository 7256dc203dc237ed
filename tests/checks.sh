# Copyright the Kirvan developers. MIT licence: see LICENSE.
# Checks shared by the test scripts that source this file: `fail` counts a
# failed check in $failures; `expect <what> <got> <expected>` says ok, or
# fails with a diff of what was expected against what was got.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

expect() {
  if [ "$2" = "$3" ]; then
    echo "ok: $1"
  else
    fail "$1"
    diff <(echo "$3") <(echo "$2") | head -n 20
  fi
}
