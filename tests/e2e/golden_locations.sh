#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# Checks that the golden files differ from those of an earlier revision only
# by added location lines ("<file>:<line>: error: ..." or "warning:"), as
# when build-time diagnostics gained them. Cases new since then are skipped.
#   tests/e2e/golden_locations.sh <revision>
set -eu
cd "$(dirname "$0")/../.."
rev=$1
location='^[^ :]+:[0-9]+: (error|warning): '
fail=0
for golden in tests/e2e/cases/*.stdout tests/e2e/cases/*.stderr tests/e2e/cases/*.status; do
  git cat-file -e "$rev:$golden" 2>/dev/null || continue
  if ! diff <(git show "$rev:$golden" | grep -Ev "$location") <(grep -Ev "$location" "$golden") >/dev/null; then
    echo "$golden: differs from $rev by more than location lines"
    fail=1
  fi
done
[ $fail = 0 ] && echo "every golden file of $rev still matches apart from the added location lines"
exit $fail
