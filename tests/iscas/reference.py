#!/usr/bin/env python3
# Copyright the Kirvan developers. MIT licence: see LICENSE.
"""The reference for the ISCAS tests: evaluates a .bench netlist in plain
Boolean logic and writes a Kirvan vector file (-v) whose probe columns hold
the outputs it computed.

    reference.py NETLIST [--vectors N] [--seed S] > FILE.vectors

Its own reader of the netlist, on purpose: it shares no code with the
converter that makes the circuit program, so a fault of either shows as a
disagreement.

A combinational netlist gets all zeros, all ones and N seeded random input
vectors; one of at most 8 inputs gets its full truth table instead. A
netlist with flip-flops gets a reset and N clock cycles of seeded random
inputs, with a second reset half-way; the flip-flops are those of the
converted circuit: all cleared by the switch "reset" (1 holds them at 0),
all loading on the rise of the switch "clock". Each cycle is two rows: the
new inputs with the clock at 0 (outputs of the old state), then the clock at
1 (outputs of the new state)."""

import argparse
import random
import re
import sys

GATES = {
    "AND": lambda v: all(v),
    "NAND": lambda v: not all(v),
    "OR": lambda v: any(v),
    "NOR": lambda v: not any(v),
    "XOR": lambda v: sum(v) % 2 == 1,
    "XNOR": lambda v: sum(v) % 2 == 0,
    "NOT": lambda v: not v[0],
    "BUFF": lambda v: v[0],
    "BUF": lambda v: v[0],
}
# The first column of a vector file cannot be one of these words.
DIRECTIVES = {"settle", "points", "test"}

LINE = re.compile(r"^\s*(?:(INPUT|OUTPUT)\s*\(\s*(\S+?)\s*\)|(\S+)\s*=\s*(\w+)\s*\((.*)\))\s*$")


class Netlist:
    def __init__(self, path):
        self.inputs, self.outputs = [], []
        self.gates = {}  # net -> (kind, [input nets])
        self.flip_flops = {}  # output net -> data net
        with open(path) as f:
            for number, text in enumerate(f, 1):
                text = text.split("#", 1)[0]
                if not text.strip():
                    continue
                m = LINE.match(text)
                if not m:
                    sys.exit(f"{path}:{number}: not understood: {text.strip()}")
                if m.group(1) == "INPUT":
                    self.inputs.append(m.group(2))
                elif m.group(1) == "OUTPUT":
                    self.outputs.append(m.group(2))
                else:
                    net, kind = m.group(3), m.group(4).upper()
                    args = [a.strip() for a in m.group(5).split(",")]
                    if kind == "DFF":
                        self.flip_flops[net] = args[0]
                    elif kind in GATES:
                        self.gates[net] = (kind, args)
                    else:
                        sys.exit(f"{path}:{number}: unknown gate {kind}")
        known = set(self.inputs) | set(self.gates) | set(self.flip_flops)
        used = [a for _, args in self.gates.values() for a in args]
        for net in used + list(self.flip_flops.values()) + self.outputs:
            if net not in known:
                sys.exit(f"{path}: net {net} is never driven")
        self.order = self._topological_order()

    def _topological_order(self):
        """The gates so that each comes after the gates that drive it."""
        order, state = [], {}  # state: 1 on the way, 2 done
        for root in self.gates:
            if state.get(root) == 2:
                continue
            state[root] = 1
            stack = [(root, iter(self.gates[root][1]))]
            while stack:
                net, pending = stack[-1]
                for arg in pending:
                    if arg in self.gates and state.get(arg) != 2:
                        if state.get(arg) == 1:
                            sys.exit(f"loop of gates through {arg}")
                        state[arg] = 1
                        stack.append((arg, iter(self.gates[arg][1])))
                        break
                else:
                    state[net] = 2
                    order.append(net)
                    stack.pop()
        return order

    def evaluate(self, inputs, state):
        """Every net's level for the input and flip-flop levels given."""
        levels = dict(inputs)
        levels.update(state)
        for net in self.order:
            kind, args = self.gates[net]
            levels[net] = GATES[kind]([levels[a] for a in args])
        return levels

    def output_label(self, net):
        """The probe's label: as the converter names it."""
        return net + "_out" if net in self.inputs else net


def bit(level):
    return "1" if level else "0"


def combinational_rows(netlist, count, rng):
    width = len(netlist.inputs)
    if width <= 8:
        patterns = [[v >> (width - 1 - k) & 1 == 1 for k in range(width)]
                    for v in range(2**width)]
    else:
        patterns = [[False] * width, [True] * width]
        patterns += [[rng.random() < 0.5 for _ in range(width)] for _ in range(count)]
    for pattern in patterns:
        levels = netlist.evaluate(zip(netlist.inputs, pattern), {})
        yield [bit(p) for p in pattern] + [bit(levels[o]) for o in netlist.outputs]


def sequential_rows(netlist, cycles, rng):
    width = len(netlist.inputs)
    cleared = {q: False for q in netlist.flip_flops}
    state = dict(cleared)

    def row(reset, clock, pattern):
        levels = netlist.evaluate(zip(netlist.inputs, pattern), state)
        return ([bit(reset), bit(clock)] + [bit(p) for p in pattern]
                + [bit(levels[o]) for o in netlist.outputs])

    pattern = [rng.random() < 0.5 for _ in range(width)]
    yield row(True, False, pattern)
    for cycle in range(cycles):
        if cycle == cycles // 2:
            state = dict(cleared)
            yield row(True, False, pattern)
        yield row(False, False, pattern)
        levels = netlist.evaluate(zip(netlist.inputs, pattern), state)
        state = {q: levels[d] for q, d in netlist.flip_flops.items()}
        yield row(False, True, pattern)
        pattern = [rng.random() < 0.5 for _ in range(width)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("netlist")
    parser.add_argument("--vectors", type=int, default=256, help="random vectors or clock cycles")
    parser.add_argument("--seed", type=int, default=1985)
    args = parser.parse_args()
    netlist = Netlist(args.netlist)
    rng = random.Random(args.seed)
    columns = list(netlist.inputs)
    if netlist.flip_flops:
        columns = ["reset", "clock"] + columns
        rows = sequential_rows(netlist, args.vectors, rng)
    else:
        rows = combinational_rows(netlist, args.vectors, rng)
    columns += [netlist.output_label(o) for o in netlist.outputs]
    # A header beginning with a directive's word would be read as the directive.
    first = next(k for k, name in enumerate(columns) if name not in DIRECTIVES)
    order = list(range(first, len(columns))) + list(range(first))
    out = sys.stdout
    name = args.netlist.rsplit("/", 1)[-1]
    out.write(f"# {name}: the outputs computed by reference.py, seed {args.seed}\n")
    out.write(" ".join(columns[k] for k in order) + "\n")
    for levels in rows:
        out.write(" ".join(levels[k] for k in order) + "\n")


if __name__ == "__main__":
    main()
