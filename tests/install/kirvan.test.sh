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
# A compiler that notes every build it makes.
cat >"$work/counting-g++" <<SCRIPT
#!/usr/bin/env bash
[ "\$1" = --version ] || echo build >>"$work/builds"
exec g++ \${KIRVAN_USER_FLAGS:-} "\$@"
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
echo "kirvan command: all checks passed"
