#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# The dump's file: written beside its target and put in place only when it is
# complete, never over the vector file, the program or a folder, and a write
# error (a full device, the file size limit) reported with status 1 while any
# earlier dump stays as it was. Standard output and standard error that cannot
# be written make the status 1 as well. The picture of -s is held to the same
# rules.
. "$(dirname "$0")/lib.sh"

# -w naming the -v file or the program: refused before anything runs.
cp "$vectors" "$tmp/v.vectors"
before=$(md5sum <"$tmp/v.vectors")
"$alu" -X -v "$tmp/v.vectors" -w "$tmp/v.vectors" >/dev/null 2>"$tmp/err"
expect_equal "status, -w the -v file" "$?" 1
expect_equal "message, -w the -v file" "$(cat "$tmp/err")" \
  "-w $tmp/v.vectors: is the vector file of -v; it is not overwritten"
expect_equal "the vector file unchanged" "$(md5sum <"$tmp/v.vectors")" "$before"
ln -s v.vectors "$tmp/link.vcd"
"$alu" -X -v "$tmp/v.vectors" -w "$tmp/link.vcd" >/dev/null 2>&1
expect_equal "status, -w a link to the -v file" "$?" 1
expect_equal "the vector file unchanged through a link" "$(md5sum <"$tmp/v.vectors")" "$before"
cp "$alu" "$tmp/prog"
program=$(md5sum <"$tmp/prog")
"$tmp/prog" -X -w "$tmp/prog" >/dev/null 2>"$tmp/err"
expect_equal "status, -w the program" "$?" 1
expect_equal "message, -w the program" "$(cat "$tmp/err")" \
  "-w $tmp/prog: is this program; it is not overwritten"
expect_equal "the program unchanged" "$(md5sum <"$tmp/prog")" "$program"

# A good dump, then a run that fails its vector check: the dump stays.
"$alu" -X -v "$vectors" -w "$tmp/run.vcd" >/dev/null 2>&1
expect_equal "status of the good run" "$?" 0
good=$(md5sum <"$tmp/run.vcd")
printf 'a q\n0 0\n' >"$tmp/bad.vectors"
"$alu" -X -v "$tmp/bad.vectors" -w "$tmp/run.vcd" >/dev/null 2>&1
expect_equal "status of the run with a bad vector file" "$?" 1
expect_equal "the earlier dump kept after a bad vector file" "$(md5sum <"$tmp/run.vcd")" "$good"

# The file size limit reached mid-run: reported, status 1, earlier dump kept.
(
  set -o pipefail
  ulimit -f 16 # blocks of 1024 bytes
  exec "$build/tests/e2e_ssi_clock" -X -T 1000000 -w "$tmp/run.vcd" 2>&1 >/dev/null |
    grep -v '^Time = ' >"$tmp/err" # the probe lines would pass the limit too
)
expect_equal "status past the file size limit" "$?" 1
expect_equal "message past the file size limit" "$(grep -c "^-w $tmp/run.vcd: File too large$" "$tmp/err")" 1
expect_equal "the earlier dump kept past the file size limit" "$(md5sum <"$tmp/run.vcd")" "$good"
expect_equal "no temporary file left" "$(leftovers)" 0

# A full device: written directly, the error reported once, status 1.
"$alu" -X -v "$vectors" -w /dev/full >"$tmp/out" 2>"$tmp/err"
expect_equal "status with a full device" "$?" 1
expect_equal "message with a full device" "$(grep -c '^-w /dev/full: No space left on device$' "$tmp/err")" 1
expect_equal "summary with a full device" "$(tail -n 1 "$tmp/out")" \
  "32 passed, 0 failed; the dump is incomplete"

# A dump through a link lands in the linked file; the link stays a link.
: >"$tmp/real.vcd"
ln -s real.vcd "$tmp/to-real.vcd"
"$alu" -X -T 200 -w "$tmp/to-real.vcd" >/dev/null 2>&1
expect_equal "status through a link" "$?" 0
[ -L "$tmp/to-real.vcd" ] || fail "the link was replaced"
grep -qx '\$enddefinitions \$end' "$tmp/real.vcd" || fail "the linked file holds no dump"

# The picture of -s: refused before the build where the dump would be, and
# where it is the dump's own file; a picture that cannot be written whole
# leaves the earlier one as it was.
cp "$alu" "$tmp/prog"
while IFS='|' read -r target others message; do
  # shellcheck disable=SC2086 # the other options are words
  "$tmp/prog" -X -T 10 -s "$target" $others >"$tmp/out" 2>"$tmp/err"
  expect_equal "status, -s $target $others" "$?" 1
  expect_equal "message, -s $target $others" "$(cat "$tmp/err")" "$message"
done <<EOF
$tmp/v.vectors|-v $tmp/v.vectors|-s $tmp/v.vectors: is the vector file of -v; it is not overwritten
$tmp/prog||-s $tmp/prog: is this program; it is not overwritten
$tmp||-s $tmp: Is a directory
$tmp/no/such/folder.svg||-s $tmp/no/such/folder.svg: No such file or directory
$tmp/both|-w $tmp/./both|-w $tmp/./both: is also the file of -s; name two files
EOF
# Names that can hold no file: refused before the build, saying why.
: >"$tmp/file.vcd"
while IFS='|' read -r option target message; do
  "$alu" -X -T 10 "$option" "$target" >"$tmp/out" 2>"$tmp/err"
  expect_equal "status, $option '$target'" "$?" 1
  expect_equal "message, $option '$target'" "$(cat "$tmp/err")" "$message"
done <<EOF
-w||-w '': the file name is empty
-s||-s '': the file name is empty
-w|$tmp/file.vcd/|-w $tmp/file.vcd/: Not a directory
-s|$tmp/file.vcd/x.svg|-s $tmp/file.vcd/x.svg: Not a directory
EOF
"$alu" -X -T 10 -s /dev/full >/dev/null 2>"$tmp/err"
expect_equal "status, -s on a full device" "$?" 1
expect_equal "message, -s on a full device" "$(tail -n 1 "$tmp/err")" \
  "-s /dev/full: cannot write the schematic: No space left on device"
expect_equal "the vector file unchanged by -s" "$(md5sum <"$tmp/v.vectors")" "$before"
expect_equal "the program unchanged by -s" "$(md5sum <"$tmp/prog")" "$program"
echo "an earlier picture" >"$tmp/pic.svg"
(
  ulimit -f 4 # blocks of 1024 bytes; the picture takes about 12
  exec "$alu" -X -T 10 -s "$tmp/pic.svg" >/dev/null 2>"$tmp/err"
)
expect_equal "status, a picture past the file size limit" "$?" 1
expect_equal "message, a picture past the file size limit" "$(tail -n 1 "$tmp/err")" \
  "-s $tmp/pic.svg: cannot write the schematic: File too large"
expect_equal "the earlier picture kept" "$(cat "$tmp/pic.svg")" "an earlier picture"
expect_equal "no temporary picture left" "$(leftovers)" 0

# Standard output or standard error that cannot be written.
"$alu" -X -T 200 >/dev/full 2>"$tmp/err"
expect_equal "status, standard output full" "$?" 1
expect_equal "message, standard output full" "$(grep -c '^standard output: No space left on device$' "$tmp/err")" 1
"$alu" -X -T 200 >/dev/null 2>/dev/full
expect_equal "status, standard error full" "$?" 1
finish
