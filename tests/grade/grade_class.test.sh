#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# kirvan-grade over a class of sample submissions in one run: a correct one
# (a folder of two units), one wrong row, one that does not build, an endless
# loop, a fork bomb, a memory hog, a large file, a crash, an early exit and
# one that tries to write outside its folder and to reach a listener on
# 127.0.0.1, one that makes files until it may not, one that prints a
# perfect run itself and one that looks for the suite; beside them, made here, a submission that is a link, one with a
# linked entry, one with a file linked from elsewhere, a source named like an
# option and students named with control bytes, broken UTF-8 and a
# spreadsheet formula. Every verdict, the CSV, the JSON (fields checked, times masked),
# the JUnit XML (checked by xmllint, times masked) and one report are compared
# with golden files (KIRVAN_UPDATE_GOLDEN=1 rewrites them); no file outside
# the results folder may change and no process may be left. A second run
# with a bubblewrap that cannot create namespaces checks that the grader
# refuses, and with --no-sandbox that the limits still hold. The limits are small, so the fork bomb and the
# memory hog stay cheap for the machine.
#   grade_class.test.sh <build dir> <source dir>
set -u
build=${1:?usage: grade_class.test.sh <build dir> <source dir>}
source_dir=${2:?usage: grade_class.test.sh <build dir> <source dir>}
here=$source_dir/tests/grade
expected=$here/expected
tmp=$(mktemp -d)
listener=
cleanup() {
  [ -n "$listener" ] && kill "$listener" 2>/dev/null
  rm -rf "$tmp"
  rm -f "/tmp/kirvan-grade-users-$first.lock"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# compare <name> <file>: the file against expected/<name>.
compare() {
  if [ "${KIRVAN_UPDATE_GOLDEN:-}" = 1 ]; then
    cp "$2" "$expected/$1"
    echo "updated: $1"
  elif diff -u "$expected/$1" "$2" >"$tmp/diff"; then
    echo "ok: $1"
  else
    fail "$1 differs from its golden file"
    head -n 40 "$tmp/diff"
  fi
}

# The files a run may not change: everything of the class but the results.
snapshot() {
  (cd "$tmp/class" && find . -mindepth 1 -path ./results -prune -o -printf '%p %y %s %m %T@\n' | sort &&
    find . -path ./results -prune -o -type f -print0 | sort -z | xargs -0 sha256sum)
}

# Run as root, the grader's slots run as users from $first on; a block of
# its own keeps this test apart from other graders on the machine.
first=$((2000000000 + 1024 * (100 + $$ % 800)))
leftover_processes() {
  ps -e -o uid=,pid=,stat=,args= | awk -v f="$first" '$1 >= f && $1 < f + 1024' >"$tmp/left"
  wc -l <"$tmp/left"
}

grade="$build/kirvan-grade"
limits=(--timeout 3 --memory 256 --output-limit 4 --processes 16 --first-user "$first")

chmod 755 "$tmp" # the fake bubblewrap below is run by the sandbox's users
mkdir -p "$tmp/class" "$tmp/net"
cp -r "$here/samples" "$here/suite" "$tmp/class/"
echo "the teacher's file" >"$tmp/class/outside.txt"
"$build/tests/grade/grade_listen" 300 "$tmp/net/connections" >"$tmp/net/port" &
listener=$!
for _ in $(seq 50); do [ -s "$tmp/net/port" ] && break; sleep 0.1; done
port=$(cat "$tmp/net/port")
sed -i -e "s|OUTSIDE_FILE|$tmp/class/outside.txt|" -e "s|OUTSIDE_FOLDER|$tmp/class|" \
  -e "s|OUTSIDE_PORT|$port|" "$tmp/class/samples/escape.cpp"
(
  cd "$tmp/class/samples" || exit 1
  ln -s correct linked
  mkdir linked_entry hard_link dashed
  cp correct/gates.* linked_entry/
  ln -s ../correct/halfadder.cpp linked_entry/halfadder.cpp
  cp correct/gates.* hard_link/
  cp correct/halfadder.cpp "$tmp/solution.cpp"
  ln "$tmp/solution.cpp" hard_link/halfadder.cpp
  cp correct/* file_flood/
  cp wrong_row.cpp suite_reader/
  cp correct/gates.* dashed/
  cp correct/halfadder.cpp dashed/-halfadder.cpp
  for name in "$(printf 'red\033[31m')" "=1+2"; do
    cp wrong_row.cpp "$name.cpp"
  done
  # Broken UTF-8 in the name of a student's folder and of a source.
  mkdir "$(printf 'caf\351')" latin1
  cp wrong_row.cpp "$(printf 'caf\351')/"
  cp wrong_row.cpp "latin1/$(printf 'caf\351').cpp"
)
before=$(snapshot)

cd "$tmp/class" || exit 1
"$grade" -o results -j 8 "${limits[@]}" --vcd --svg --csv results/class.csv --json results/class.json \
  --junit results/class.xml suite samples/correct samples/linked samples/linked_entry \
  samples/hard_link samples/dashed samples/caf* samples/latin1 samples/file_flood \
  samples/suite_reader samples/*.cpp >"$tmp/verdicts" 2>"$tmp/errors"
status=$?
[ "$status" = 0 ] || fail "status $status, expected 0"
[ ! -s "$tmp/errors" ] || { fail "standard error is not empty:"; cat "$tmp/errors"; }
compare verdicts.txt "$tmp/verdicts"
compare class.csv results/class.csv
if "$build/tests/grade/grade_json_fields" results/class.json >"$tmp/class.json"; then
  compare class.json "$tmp/class.json"
else
  fail "the JSON lacks fields"
fi
if xmllint --noout results/class.xml; then
  sed -E 's/ time="[0-9.]+"/ time="T"/' results/class.xml >"$tmp/class.xml"
  compare class.xml "$tmp/class.xml"
else
  fail "xmllint refuses the JUnit XML"
fi
compare wrong_row.report.txt results/wrong_row/report.txt
compare no_build.report.txt results/no_build/report.txt

# The sandbox held: no file changed, no connection arrived, and the tries
# failed as they fail where nothing of the host is seen and no network is.
after=$(snapshot)
[ "$before" = "$after" ] || { fail "files outside the results folder changed"; diff <(echo "$before") <(echo "$after"); }
[ "$(cat "$tmp/net/connections")" = 0 ] || fail "the listener on 127.0.0.1 was reached"
for line in "write $tmp/class/outside.txt: No such file or directory" \
  "write $tmp/class/escaped: No such file or directory" \
  "connect 127.0.0.1: Connection refused" "trace the runner: Operation not permitted" \
  "open the runner's status: Permission denied"; do
  grep -qxF "$line" results/escape/report.txt || fail "escape: no line '$line'"
done
# Run as root, a student's folder and /tmp are one tmpfs with a limit on files.
if [ "$(id -u)" = 0 ]; then
  for line in "files in /tmp: No space left on device" "files in .: No space left on device"; do
    grep -qxF "$line" results/file_flood/report.txt || fail "file_flood: no line '$line'"
  done
fi
[ "$(leftover_processes)" = 0 ] || { fail "processes of the sandbox's users are left"; cat "$tmp/left"; }
# The student's program never sees the suite; its forged lines reach no
# report.
for folder in . ..; do
  grep -qxF "suite files in $folder: 0" results/suite_reader/report.txt ||
    fail "suite_reader: no line 'suite files in $folder: 0'"
done
! grep -rqs "vector 1: passed" results/forger/ || fail "forger: its own lines reached a report"
[ ! -e results/.work ] || fail "the working folders are left"
for wave in correct/half-adder.vcd correct/toggle.vcd wrong_row/half-adder.vcd; do
  grep -qx '\$enddefinitions \$end' "results/$wave" || fail "no waveform $wave"
done
[ ! -e results/no_build/half-adder.vcd ] || fail "a waveform for what did not build"
# The picture of the correct circuit as its half-adder run left it.
if xmllint --noout results/correct/half-adder.svg; then
  compare correct.half-adder.svg results/correct/half-adder.svg
else
  fail "xmllint refuses the picture correct/half-adder.svg"
fi
[ ! -e results/no_build/half-adder.svg ] || fail "a picture for what did not build"
[ "$(stat -c %u results/correct/half-adder.vcd)" = "$(id -u)" ] ||
  fail "the waveform still belongs to the sandbox's user"

# A component kind of the circuit's own scores 0 (above) unless allowed:
# then the program is graded in its own process, and every report says so.
own="endless_loop: timed out after 3 s at simulation time 50; graded in its own process, as it \
uses a component kind of its own at endless_loop.cpp:24"
got=$("$grade" -o "$tmp/own" "${limits[@]}" --allow-own-components suite samples/endless_loop.cpp 2>&1)
[ "$got" = "$own" ] || fail "--allow-own-components: '$got'"
for report in report.txt results.json; do
  grep -qF "${own#endless_loop: }" "$tmp/own/endless_loop/$report" || fail "--allow-own-components: $report"
done

# Without namespaces: the grader refuses to go on without its sandbox,
# unless told to, and then the limits still hold.
mkdir -p "$tmp/nobwrap"
cat >"$tmp/nobwrap/bwrap" <<'EOF'
#!/bin/sh
echo "bwrap: No permissions to create a new namespace" >&2
exit 1
EOF
chmod +x "$tmp/nobwrap/bwrap"
PATH="$tmp/nobwrap:$PATH" "$grade" -o "$tmp/refused" "${limits[@]}" suite samples/wrong_row.cpp \
  >"$tmp/verdicts" 2>"$tmp/errors"
status=$?
[ "$status" = 1 ] || fail "without namespaces: status $status, expected 1"
notice="kirvan-grade: bubblewrap cannot create its namespaces here (bwrap: No permissions to \
create a new namespace); --no-sandbox grades under the limits only, without the sandbox"
[ "$(cat "$tmp/errors")" = "$notice" ] || { fail "without namespaces: the message"; cat "$tmp/errors"; }
[ ! -s "$tmp/verdicts" ] || fail "without namespaces: a verdict was given"
PATH="$tmp/nobwrap:$PATH" "$grade" -o "$tmp/fallback" -j 4 "${limits[@]}" --no-sandbox suite \
  samples/{fork_bomb,memory_hog,large_file,wrong_row}.cpp >"$tmp/verdicts" 2>"$tmp/errors"
status=$?
[ "$status" = 0 ] || fail "--no-sandbox: status $status, expected 0"
[ ! -s "$tmp/errors" ] || { fail "--no-sandbox: standard error:"; cat "$tmp/errors"; }
printf '%s\n' "fork_bomb: timed out after 3 s at simulation time 0" \
  "large_file: exceeded the output limit" "memory_hog: ran out of memory" \
  "wrong_row: passed 5 of 6 vectors (score 9/12)" >"$tmp/fallback.expected"
diff -u "$tmp/fallback.expected" "$tmp/verdicts" || fail "without namespaces: the verdicts"
[ "$(leftover_processes)" = 0 ] || fail "without namespaces: processes are left"

# Installed: the grader runs from the prefix, with the library installed there.
if cmake --install "$build" --prefix "$tmp/prefix" >/dev/null; then
  "$tmp/prefix/bin/kirvan-grade" -o "$tmp/installed" "${limits[@]}" suite samples/correct \
    >"$tmp/verdicts" 2>&1
  [ "$(cat "$tmp/verdicts")" = "correct: passed 6 of 6 vectors (score 12/12)" ] ||
    { fail "installed: the verdict"; cat "$tmp/verdicts"; }
else
  fail "cmake --install failed"
fi

# As an ordinary user (when the test runs as root): one user for every slot,
# the sandbox made by that user, the limits still holding. The slots share
# that user's processes, so while the fork bomb runs the others' builds and
# runs are refused processes: tried again, they still get their own
# verdicts. It runs the installed grader: the source tree may sit where only
# root can read it.
if [ "$(id -u)" = 0 ] && [ -x "$tmp/prefix/bin/kirvan-grade" ]; then
  user=$((first + 1000))
  mkdir -p "$tmp/ordinary"
  chown "$user:$user" "$tmp/ordinary"
  setpriv --reuid "$user" --regid "$user" --clear-groups "$tmp/prefix/bin/kirvan-grade" \
    -o "$tmp/ordinary/results" -j 3 "${limits[@]}" suite samples/{fork_bomb,memory_hog,wrong_row}.cpp \
    >"$tmp/verdicts" 2>"$tmp/errors"
  status=$?
  [ "$status" = 0 ] || fail "as an ordinary user: status $status, expected 0"
  [ ! -s "$tmp/errors" ] || { fail "as an ordinary user: standard error:"; cat "$tmp/errors"; }
  printf '%s\n' "fork_bomb: timed out after 3 s at simulation time 0" \
    "memory_hog: ran out of memory" "wrong_row: passed 5 of 6 vectors (score 9/12)" \
    >"$tmp/ordinary.expected"
  diff -u "$tmp/ordinary.expected" "$tmp/verdicts" || fail "as an ordinary user: the verdicts"
  ps -e -o uid=,pid=,ppid=,stat=,args= | awk -v u="$user" '$1 == u' >"$tmp/left"
  [ ! -s "$tmp/left" ] || { fail "as an ordinary user: processes are left"; cat "$tmp/left"; }
fi

# A sandbox that starts for the probe but fails REFUSALS times after it with
# MESSAGE, then runs each command in its folder (without namespaces).
# Refused a process for a moment, the grader tries again and the student
# gets the verdict of its circuit; failing for good, the verdict blames the
# grader, not the student, and the grader's status is 1.
failing_bwrap() {
  mkdir -p "$tmp/$1"
  echo 0 >"$tmp/$1/count"
  chmod 666 "$tmp/$1/count"
  sed -e "s|COUNT|$tmp/$1/count|" -e "s|REFUSALS|$2|" -e "s|MESSAGE|$3|" >"$tmp/$1/bwrap" <<'EOF'
#!/bin/sh
folder= sub=
while [ "$1" != -- ]; do
  case $1 in
  --bind) [ "$3" = /sandbox ] && folder=$2 ;;
  --chdir) sub=${2#/sandbox} ;;
  esac
  shift
done
shift
[ "$4" = true ] && exec "$@"
count=$(cat COUNT)
echo $((count + 1)) >COUNT
if [ "$count" -lt REFUSALS ]; then
  echo "bwrap: MESSAGE" >&2
  exit 1
fi
cd "$folder$sub" && exec "$@"
EOF
  chmod +x "$tmp/$1/bwrap"
}
failing_bwrap refusing 2 "Creating new namespace failed: Resource temporarily unavailable"
failing_bwrap broken 1000 "Can't mount proc on /newroot/proc: Operation not permitted"
while IFS='|' read -r fake want_status want; do
  got=$(PATH="$tmp/$fake:$PATH" "$grade" -o "$tmp/$fake/results" "${limits[@]}" suite samples/crash.cpp 2>&1)
  status=$?
  [ "$got $status" = "$want $want_status" ] || fail "bubblewrap $fake: '$got', status $status"
done <<EOF
refusing|0|crash: crashed: signal 11 (Segmentation fault)
broken|1|crash: the sandbox could not start: bwrap: Can't mount proc on /newroot/proc: Operation not permitted
EOF

# Usage errors: status 2 and a message; help: status 0.
usage() {
  "$grade" "$@" >/dev/null 2>"$tmp/usage"
  echo "$? $(head -n 1 "$tmp/usage")"
}
printf 'points 2 3\na b s c\n0 0 0 0\n' >"$tmp/bad.vectors"
while IFS='|' read -r want args; do
  # shellcheck disable=SC2086
  got=$(usage $args)
  [ "$got" = "$want" ] || fail "usage '$args': '$got', expected '$want'"
done <<EOF
2 kirvan-grade: no suite and no submission given|
2 kirvan-grade: no submission given|suite
2 kirvan-grade: unknown option '--frobnicate'|--frobnicate suite samples/crash.cpp
2 kirvan-grade: --timeout needs a whole number from 1 to 86400, not '0'|--timeout 0 suite samples/crash.cpp
2 kirvan-grade: option '-j' needs a value|suite samples/crash.cpp -j
2 kirvan-grade: a submission is a .cpp file or a folder: suite/toggle.vectors|suite suite/toggle.vectors
2 kirvan-grade: two submissions are named crash|suite samples/crash.cpp samples/crash.cpp
2 $tmp/bad.vectors:1:10: points needs one whole number from 0 to 1000000|$tmp/bad.vectors samples/crash.cpp
EOF
# A block of users another grader holds is not shared.
if [ "$(id -u)" = 0 ]; then
  exec 9>"/tmp/kirvan-grade-users-$first.lock"
  flock -n 9 || fail "cannot take the lock of the users from $first"
  mkdir -p "$tmp/worktmp"
  got=$(TMPDIR="$tmp/worktmp" usage "${limits[@]}" suite samples/crash.cpp)
  [ "$got" = "1 kirvan-grade: the users from $first on are taken by other kirvan-grade runs" ] ||
    fail "a block of users in use: '$got'"
  exec 9>&-
  [ -z "$(ls -A "$tmp/worktmp")" ] || fail "a block of users in use: the work folder is left"
fi
"$grade" --help >"$tmp/help" 2>&1 && head -n 1 "$tmp/help" | grep -q '^Usage: kirvan-grade \[options\] SUITE SUBMISSION\.\.\.$' ||
  fail "--help"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
