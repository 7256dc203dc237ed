#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# The installed kirvan command: it builds a circuit once per content and runs
# it with the options given, shows compiler errors as the compiler printed
# them, and keeps a program with "kirvan build".
#   kirvan.test.sh <source dir> <build dir>
set -eu
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
here=$(cd "$(dirname "$0")" && pwd)
kirvan=$work/prefix/bin/kirvan
export XDG_CACHE_HOME=$work/cache
# A compiler that notes every build it makes and its flags, and on request
# edits a file while it builds (KIRVAN_TEST_EDIT), or starts a long build
# that notes its pid (KIRVAN_TEST_HANG).
cat >"$work/counting-g++" <<SCRIPT
#!/usr/bin/env bash
case " \$* " in *" -c "*)
  echo build >>"$work/builds"
  echo "\$*" >"$work/flags"
  [ -z "\${KIRVAN_TEST_EDIT:-}" ] || sed -i 's/Probe(SD("1c"), y/Probe(SD("1c"), a/' "\$KIRVAN_TEST_EDIT"
  if [ -n "\${KIRVAN_TEST_HANG:-}" ]; then
    sleep 60 &
    echo \$! >"\$KIRVAN_TEST_HANG"
    wait
  fi
  ;;
esac
exec g++ "\$@"
SCRIPT
chmod +x "$work/counting-g++"
export CXX=$work/counting-g++
export LC_ALL=C # the compiler's quotes as plain apostrophes
mkdir "$work/class" && cd "$work/class"
cp "$here/circuit.cpp" inverter.cpp

fail() {
  echo "$*"
  exit 1
}
builds() { [ -f "$work/builds" ] && wc -l <"$work/builds" || echo 0; }

expected=$(cat "$here/circuit.trace") # what circuit.cpp prints with -X
got=$("$kirvan" inverter.cpp -X 2>&1 >/dev/null) || fail "first run failed: $got"
[ "$got" = "$expected" ] || fail "unexpected trace: $got"
got=$("$kirvan" inverter.cpp -X -T 10 2>&1 >/dev/null) || fail "second run failed: $got"
[ "$got" = "$(head -n 5 <<<"$expected")" ] || fail "options not passed on: $got"
[ "$(builds)" = 1 ] || fail "an unchanged circuit was built $(builds) times"

# A changed circuit is built again; one with an error gets the compiler's
# own message, naming the file as the user did, and status 1.
echo '// changed' >>inverter.cpp
"$kirvan" inverter.cpp -X >/dev/null 2>&1 || fail "changed circuit did not run"
[ "$(builds)" = 2 ] || fail "a changed circuit was not built again"
sed 's/Not(SD("1b"), a, y);/Nto(SD("1b"), a, y);/' inverter.cpp >broken.cpp
set +e
out=$("$kirvan" broken.cpp -X 2>&1)
status=$?
set -e
[ $status = 1 ] || fail "a compiler error gave status $status"
line=$(grep -n "Nto(" broken.cpp | cut -d: -f1)
grep -q "^broken.cpp:$line:3: error: 'Nto' was not declared in this scope" <<<"$out" ||
  fail "no compiler message naming broken.cpp:$line: $out"

# kirvan build keeps the program, under the source's name or the one given.
"$kirvan" build inverter.cpp -o my-inverter
got=$(./my-inverter -X 2>&1 >/dev/null)
[ "$got" = "$expected" ] || fail "kept program traced: $got"
[ "$(stat -c %a my-inverter)" = "$(printf '%o' $((0777 & ~$(umask))))" ] ||
  fail "the kept program's mode is $(stat -c %a my-inverter), not that of a new program"
"$kirvan" build inverter.cpp
[ -x inverter ] || fail "kirvan build without -o kept no program named inverter"
[ "$(builds)" = 3 ] || fail "building what was run already compiled again ($(builds) builds)"
# Circuits are built at -O0 (the library does the simulating, and higher
# levels make a large circuit's compile time grow far faster than it), or
# as KIRVAN_CXXFLAGS says.
[[ " $(cat "$work/flags") " == *" -O0 "* ]] || fail "not built at -O0: $(cat "$work/flags")"
KIRVAN_CXXFLAGS=-O1 "$kirvan" build inverter.cpp -o o1-inverter
[[ " $(cat "$work/flags") " == *" -O1 "* && " $(cat "$work/flags") " != *" -O0 "* ]] ||
  fail "KIRVAN_CXXFLAGS=-O1 built with: $(cat "$work/flags")"

# run_kirvan <args...>: sets status, out (standard error) and trace (the
# probe lines).
run_kirvan() {
  set +e
  out=$("$kirvan" "$@" 2>&1 >/dev/null)
  status=$?
  set -e
  trace=$(grep -v "^$(basename "$kirvan"): " <<<"$out" || true)
}
cached_programs() { find "$XDG_CACHE_HOME" -type f ! -name '*.sha256' ! -name '.*'; }

# The compiler builds what was hashed, even when the file changes meanwhile:
# the old content's key never points at the new content's program.
cp inverter.cpp racy.cpp
KIRVAN_TEST_EDIT=$PWD/racy.cpp run_kirvan racy.cpp -X
[ "$trace" = "$expected" ] || fail "edited during its build, the circuit ran: $trace"
run_kirvan racy.cpp -X
[[ $trace == *"Probe for a at 1c"* && $trace != *"Probe for y"* ]] || fail "the edited circuit ran: $trace"
cp inverter.cpp racy.cpp
run_kirvan racy.cpp -X
[ "$trace" = "$expected" ] || fail "the first content ran as: $trace"

# A damaged cached program is built again.
for damage in truncated empty; do
  before=$(builds)
  for program in $(cached_programs); do
    case $damage in
    truncated) head -c 4096 "$program" >"$program.part" && cat "$program.part" >"$program" ;;
    empty) : >"$program" ;;
    esac
    rm -f "$program.part"
  done
  run_kirvan inverter.cpp -X
  [ "$status" = 0 ] && [ "$trace" = "$expected" ] || fail "$damage cached program: $status: $out"
  [ "$(builds)" = $((before + 1)) ] || fail "$damage cached program not built again"
done

# kirvan build never writes its program over an input, and says so.
cp inverter.cpp plain
printf '#include "part.h"\n' >with-header.cpp && cat inverter.cpp >>with-header.cpp
echo '// a header' >part.h
while IFS='|' read -r args input; do
  cp "$input" "$work/before"
  # shellcheck disable=SC2086 # the arguments are words
  run_kirvan build $args
  [ "$status" = 2 ] && [ "$out" = "kirvan: the program would replace its input $input; name another with -o" ] ||
    fail "kirvan build $args: $status: $out"
  cmp -s "$input" "$work/before" || fail "kirvan build $args changed $input"
done <<'CASES'
inverter.cpp -o inverter.cpp|inverter.cpp
inverter.cpp -o ./inverter.cpp|inverter.cpp
plain|plain
with-header.cpp -o part.h|./part.h
CASES
"$kirvan" build plain -o plain-inverter
[ "$(./plain-inverter -X 2>&1 >/dev/null)" = "$expected" ] || fail "an extensionless source ran wrong"

# A circuit that defines main would run nothing: it is refused.
{ cat inverter.cpp && echo 'int main() { return 0; }'; } >own-main.cpp
for command in "" build; do
  # shellcheck disable=SC2086 # no word when empty
  run_kirvan $command own-main.cpp
  [ "$status" = 1 ] && [ "$out" = "kirvan: own-main.cpp defines main(); Kirvan supplies main, and the circuit goes in simnet()" ] ||
    fail "kirvan $command with main(): $status: $out"
done

# Odd names: a leading dash, a newline.
for name in -dash.cpp $'new\nline.cpp'; do
  cp -- inverter.cpp "$name"
  run_kirvan "$name" -X
  [ "$status" = 0 ] && [ "$trace" = "$expected" ] || fail "circuit named $name: $status: $out"
  sed 's/Not(SD("1b"), a, y);/Nto(SD("1b"), a, y);/' inverter.cpp >"broken-$name"
  run_kirvan "broken-$name" -X
  [ "$status" = 1 ] && grep -qF "broken-$name:$line:3: error: 'Nto'" <<<"$out" ||
    fail "broken circuit named $name: $status: $out"
done
"$kirvan" build -dash.cpp
[ "$(./-dash -X 2>&1 >/dev/null)" = "$expected" ] || fail "kirvan build -dash.cpp kept no -dash"

# Without a usable cache the circuit is built in a temporary one, which goes
# away; no temporary folder is left behind.
export TMPDIR=$work/tmp
mkdir "$TMPDIR"
: >"$work/not-a-folder"
while IFS='|' read -r environment message; do
  # shellcheck disable=SC2086 # the assignments are words
  out=$(env $environment "$kirvan" inverter.cpp -X 2>&1 >/dev/null) || fail "$environment: failed: $out"
  [ "$out" = "kirvan: $message; building in a temporary cache
$expected" ] || fail "$environment: $out"
  [ -z "$(ls -A "$TMPDIR")" ] || fail "$environment: left $(ls -A "$TMPDIR")"
done <<CASES
-u HOME -u XDG_CACHE_HOME|neither XDG_CACHE_HOME nor HOME is set
HOME= XDG_CACHE_HOME=|neither XDG_CACHE_HOME nor HOME is set
XDG_CACHE_HOME=$work/not-a-folder|cannot write in the cache $work/not-a-folder/kirvan
CASES
# A cache the user may not write (as root, the check runs as nobody).
mkdir -p "$work/read-only/kirvan"
chmod 555 "$work/read-only/kirvan"
as_user=()
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod 755 "$work"
  chmod 1777 "$TMPDIR" "$work/class"
  chmod 666 "$work/builds" "$work/flags"
fi
out=$(XDG_CACHE_HOME=$work/read-only "${as_user[@]}" "$kirvan" inverter.cpp -X 2>&1 >/dev/null) ||
  fail "read-only cache: failed: $out"
[ "$out" = "kirvan: cannot write in the cache $work/read-only/kirvan; building in a temporary cache
$expected" ] || fail "read-only cache: $out"
[ -z "$(ls -A "$TMPDIR")" ] || fail "read-only cache: left $(ls -A "$TMPDIR")"

# A build ended by a signal ends at once, compiler and all, and leaves no
# partial program or private copy behind.
echo '// once more' >>inverter.cpp
KIRVAN_TEST_HANG=$work/hang "$kirvan" inverter.cpp -X >/dev/null 2>&1 &
pid=$!
for _ in $(seq 100); do [ -s "$work/hang" ] && break; sleep 0.1; done
kill -s TERM "$pid"
set +e
wait "$pid"
status=$?
set -e
[ "$status" = 143 ] || fail "an interrupted build ended with $status"
# (Ended, it may stay a zombie where nothing reaps orphans.)
state=$(cut -d' ' -f3 "/proc/$(cat "$work/hang")/stat" 2>/dev/null || true)
[ -z "$state" ] || [ "$state" = Z ] || fail "the interrupted compiler still runs"
[ -z "$(find "$XDG_CACHE_HOME" -name '.build.*')" ] || fail "an interrupted build left a partial program"
[ -z "$(ls -A "$TMPDIR")" ] || fail "an interrupted build left $(ls -A "$TMPDIR")"

# Status 1 is the compiler refusing the circuit; any other failure says what.
cat >"$work/crashing-g++" <<'SCRIPT'
#!/usr/bin/env bash
[ "$1" = --version ] && exec g++ --version
exit 4
SCRIPT
chmod +x "$work/crashing-g++"
while IFS='|' read -r compiler message; do
  CXX=$compiler run_kirvan inverter.cpp -X
  [ "$status" = 2 ] && [ "$out" = "kirvan: $message" ] || fail "CXX=$compiler: $status: $out"
done <<CASES
$work/no-such-g++|no compiler $work/no-such-g++ (set CXX, or install g++)
$work/crashing-g++|the compiler $work/crashing-g++ failed with status 4
CASES
echo "kirvan command: all checks passed"
