#!/usr/bin/env bash
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# Round trips through the netlist file: a program's run and kirvan-run on the
# netlist the program wrote with -n must agree byte for byte (standard output,
# standard error, exit status, the dump of -w and the picture of -s), and
# writing the netlist must not change the program's own run.
#   roundtrip.test.sh e2e <build> <source>    every case of tests/e2e/cases
#   roundtrip.test.sh iscas <build> <source>  every ISCAS program, on its vectors
#   roundtrip.test.sh random <build> <source> random circuits, with keys pressed
# Programs run by their base name (from PATH), so that messages naming the
# program read the same in both runs.
set -u
set=${1:?usage: roundtrip.test.sh e2e|iscas <build> <source>}
build=$(cd "${2:?}" && pwd)
source=$(cd "${3:?}" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$source/tests/checks.sh"
run=$build/kirvan-run

# Circuits with component kinds of their own: -n refuses them.
own_kinds=" found_small found_fatal names_own ssi_pulses msi_counter_transition "

# run <dir> <out prefix> <command...>: the command's three outputs.
run() {
  local dir=$1 out=$2
  shift 2
  (cd "$dir" && eval "exec $*" >"$out.stdout" 2>"$out.stderr" </dev/null)
  echo $? >"$out.status"
}

same() { # same <a> <b>: the three outputs agree
  cmp -s "$1.stdout" "$2.stdout" && cmp -s "$1.stderr" "$2.stderr" && cmp -s "$1.status" "$2.status"
}

same_file() { # both missing, or both there with the same bytes
  if [ -e "$1" ] || [ -e "$2" ]; then cmp -s "$1" "$2"; fi
}

show() { # the first differences between two runs
  for s in stdout stderr status; do diff "$1.$s" "$2.$s" | head -n 8; done
}

# roundtrip <name> <circuit> <dir> <program dir> <program> <args>
roundtrip() {
  local name=$1 circuit=$2 dir=$3 bin=$4 program=$5 args=$6
  local net=$tmp/net.json
  rm -f "$net" "$tmp"/*.vcd
  PATH=$bin:$PATH run "$dir" "$tmp/program" "$program $args"
  PATH=$bin:$PATH run "$dir" "$tmp/writing" "$program $args -n $net"
  if [ ! -f "$net" ]; then
    if same "$tmp/program" "$tmp/writing"; then
      case "$own_kinds" in *" $circuit "*) ;; *)
        if [ "$(cat "$tmp/program.status")" = 0 ] && [[ " $args " != *" -h "* ]]; then
          fail "$name: the program ran but wrote no netlist"
          return
        fi ;;
      esac
      echo "ok: $name: no netlist, the run as without -n"
    elif [[ "$own_kinds" == *" $circuit "* ]] && [ "$(cat "$tmp/writing.status")" = 1 ] &&
      tail -n 1 "$tmp/writing.stderr" | grep -q ': error: own component kind at '; then
      echo "ok: $name: refused, a kind of its own"
    else
      fail "$name: no netlist, and the run differs from the run without -n"
      show "$tmp/program" "$tmp/writing"
    fi
    return
  fi
  cp "$net" "$tmp/written/$name.json"
  if ! same "$tmp/program" "$tmp/writing"; then
    fail "$name: writing the netlist changed the program's run"
    show "$tmp/program" "$tmp/writing"
  fi
  run "$dir" "$tmp/netlist" "$run $net $args"
  if same "$tmp/program" "$tmp/netlist"; then
    echo "ok: $name: kirvan-run agrees"
  else
    fail "$name: kirvan-run differs from the program"
    show "$tmp/program" "$tmp/netlist"
  fi
  # The dump and the picture, where the case writes neither of its own.
  if [[ " $args " != *" -w "* ]] && [[ " $args " != *" -s "* ]] && [[ " $args " != *" -h "* ]]; then
    rm -f "$tmp"/*.vcd "$tmp"/*.svg
    PATH=$bin:$PATH run "$dir" "$tmp/program-dump" \
      "$program $args -w $tmp/program.vcd -s $tmp/program.svg"
    run "$dir" "$tmp/netlist-dump" "$run $net $args -w $tmp/netlist.vcd -s $tmp/netlist.svg"
    if same_file "$tmp/program.vcd" "$tmp/netlist.vcd" &&
      same_file "$tmp/program.svg" "$tmp/netlist.svg" && same "$tmp/program-dump" "$tmp/netlist-dump"; then
      echo "ok: $name: the dumps and pictures agree"
    else
      fail "$name: the dumps or pictures differ"
      diff "$tmp/program.vcd" "$tmp/netlist.vcd" | head -n 8
      cmp "$tmp/program.svg" "$tmp/netlist.svg"
    fi
  fi
  # The netlist of kirvan-run is the netlist it ran.
  run "$dir" "$tmp/again" "$run $net $args -n $tmp/again.json"
  if ! cmp -s "$net" "$tmp/again.json"; then
    fail "$name: kirvan-run's own netlist differs from the one it ran"
  fi
}

mkdir "$tmp/written"
case $set in
e2e)
  for case_file in "$source"/tests/e2e/cases/*.cmd; do
    read -r circuit args <"$case_file"
    if [ "$circuit" = 1-bit-ALU ]; then bin=$build program=1-bit-ALU; else bin=$build/tests program=e2e_$circuit; fi
    roundtrip "$(basename "$case_file" .cmd)" "$circuit" "$(dirname "$case_file")" "$bin" "$program" "$args"
  done
  ;;
iscas)
  for bench in "$source"/tests/iscas/netlists/*.bench; do
    name=$(basename "$bench" .bench)
    python3 "$source/tests/iscas/reference.py" "$bench" >"$tmp/$name.vectors"
    roundtrip "iscas $name" "$name" "$tmp" "$build/tests/iscas" "iscas_$name" "-X -v $name.vectors"
  done
  ;;
random)
  for seed in $(seq 1 40); do
    roundtrip "random $seed" random "$tmp" "$build/tests" netlist_random \
      "-X -T 400 -u 0 $seed -k 30:a,60:b,90:p,120:c,150:a,200:p"
  done
  ;;
esac
# Every netlist written follows the published schema.
(cd "$tmp/written" && python3 "$source/tests/netlist/schema_check.py" \
  "$source/docs/netlist.schema.json" *.json) || failures=$((failures + 1))
[ "$failures" -eq 0 ]
