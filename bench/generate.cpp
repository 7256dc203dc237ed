// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Benchmark workload generator: builds one seeded gate-level netlist and
// writes it twice, as a Kirvan circuit table and as structural Verilog with a
// testbench, so that both simulators run the same circuit for the same span.
//
//   generate <w1|w2|w3> <components> <cycles> <seed> <output stem>
//
// writes <stem>.cpp (the table the circuit program links with BenchNet.cpp),
// <stem>.v (netlist and testbench) and <stem>.meta (key=value facts for
// bench/run).
//
// Netlist model: nodes numbered in creation order, node i drives net i. A
// node is a two-input gate (And, Or, Xor), an inverter (in2 unused), or a
// D flip-flop cleared or set by the reset (in1 is its D input). Gates read
// only earlier nets, so the logic between flip-flops is acyclic.
//
// Timing: Kirvan's gates reach a new level 10 units after an input change and
// its flip-flops 17 after the clock edge; the Verilog primitives carry #10 and
// the flip-flops #17. Glitches differ between the two (Kirvan goes through
// XXX and delays by transport, Verilog filters by inertia), so the outputs are
// compared only at each rising clock edge, when the logic has settled.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

enum Kind : char {
  AND = 'A',
  OR = 'O',
  XOR = 'X',
  NOT = 'N',
  FLOP_CLEARED = 'R', // reset drives it to ZERO
  FLOP_SET = 'S'      // reset drives it to ONE
};

struct Node {
  char kind;
  int in1;
  int in2;
};

struct Netlist {
  std::vector<Node> nodes;
  std::vector<int> outputs; // nets compared at every rising clock edge

  int gate(char kind, int a, int b) {
    nodes.push_back({kind, a, b});
    return static_cast<int>(nodes.size()) - 1;
  }
  int inverter(int a) { return gate(NOT, a, 0); }
  int flop(bool setByReset) { return gate(setByReset ? FLOP_SET : FLOP_CLEARED, -1, 0); }
  void connectD(int flopNet, int d) { nodes[flopNet].in1 = d; }
};

bool isFlop(char kind) {
  return kind == FLOP_CLEARED || kind == FLOP_SET;
}

int countFlops(const Netlist &n) {
  int count = 0;
  for (const Node &node : n.nodes)
    count += isFlop(node.kind);
  return count;
}

// splitmix64: the same stream on every platform and standard library.
struct Random {
  uint64_t s;
  uint64_t next() {
    uint64_t z = (s += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
};

struct Sum {
  int sum;
  int carry;
};

Sum halfAdder(Netlist &n, int a, int b) {
  return {n.gate(XOR, a, b), n.gate(AND, a, b)};
}

Sum fullAdder(Netlist &n, int a, int b, int c) {
  const int half = n.gate(XOR, a, b);
  const int sum = n.gate(XOR, half, c);
  const int both = n.gate(AND, a, b);
  const int propagated = n.gate(AND, half, c);
  return {sum, n.gate(OR, both, propagated)};
}

// Adds the present ones of up to three bits (-1 marks an absent bit).
Sum addBits(Netlist &n, int a, int b, int c) {
  std::vector<int> present;
  for (int bit : {a, b, c})
    if (bit >= 0)
      present.push_back(bit);
  if (present.size() == 3)
    return fullAdder(n, present[0], present[1], present[2]);
  if (present.size() == 2)
    return halfAdder(n, present[0], present[1]);
  return {present.empty() ? -1 : present[0], -1};
}

std::vector<int> flops(Netlist &n, int width, Random &random) {
  std::vector<int> q;
  for (int i = 0; i < width; i++)
    q.push_back(n.flop(random.below(2)));
  return q;
}

// A binary counter: each flip-flop takes its bit of q + 1.
void makeCounter(Netlist &n, const std::vector<int> &q) {
  int carry = q[0];
  n.connectD(q[0], n.inverter(q[0]));
  for (size_t i = 1; i < q.size(); i++) {
    n.connectD(q[i], n.gate(XOR, q[i], carry));
    if (i + 1 < q.size())
      carry = n.gate(AND, q[i], carry);
  }
}

// W1: an N x N array multiplier, rows of ripple-carry adders over the partial
// products, its operands two free-running counters.
Netlist arrayMultiplier(int width, Random &random) {
  Netlist n;
  const std::vector<int> a = flops(n, width, random);
  const std::vector<int> b = flops(n, width, random);
  makeCounter(n, a);
  makeCounter(n, b);
  std::vector<int> product(2 * width, -1);
  for (int row = 0; row < width; row++) {
    int carry = -1;
    for (int col = 0; col < width; col++) {
      const int partial = n.gate(AND, a[col], b[row]);
      const Sum s = addBits(n, product[row + col], partial, carry);
      product[row + col] = s.sum;
      carry = s.carry;
    }
    product[row + width] = carry;
  }
  for (int bit : product)
    if (bit >= 0)
      n.outputs.push_back(bit);
  return n;
}

int multiplierComponents(int width) {
  Random probe{0};
  return static_cast<int>(arrayMultiplier(width, probe).nodes.size());
}

// The widest multiplier of at most the given number of components.
int multiplierWidth(int components) {
  int lo = 2, hi = 1024;
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (multiplierComponents(mid) <= components)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

// W2: independent units, each a 16-bit LFSR added into a 16-bit accumulator
// by a ripple-carry adder on every clock.
void accumulatorUnit(Netlist &n, Random &random) {
  const int width = 16;
  std::vector<int> lfsr = flops(n, width, random);
  n.nodes[lfsr[random.below(width)]].kind = FLOP_SET; // never the all-zero state
  const std::vector<int> accumulator = flops(n, width, random);
  // x^16 + x^14 + x^13 + x^11 + 1, a maximal-length polynomial
  const int feedback =
      n.gate(XOR, n.gate(XOR, lfsr[15], lfsr[13]), n.gate(XOR, lfsr[12], lfsr[10]));
  n.connectD(lfsr[0], feedback);
  for (int i = 1; i < width; i++)
    n.connectD(lfsr[i], lfsr[i - 1]);
  int carry = -1;
  for (int i = 0; i < width; i++) {
    if (i + 1 == width) { // the carry out of the top bit is dropped
      n.connectD(accumulator[i], n.gate(XOR, n.gate(XOR, accumulator[i], lfsr[i]), carry));
      break;
    }
    const Sum s = addBits(n, accumulator[i], lfsr[i], carry);
    n.connectD(accumulator[i], s.sum);
    carry = s.carry;
  }
  for (int bit : accumulator)
    n.outputs.push_back(bit);
}

Netlist adderUnits(int components, Random &random) {
  Netlist n;
  do
    accumulatorUnit(n, random);
  while (static_cast<int>(n.nodes.size()) < components);
  return n;
}

// Picks nets in [first, last) with probability proportional to a weight
// fixed per net. Pareto weights give the heavy-tailed fan-out of real logic:
// most nets drive one or two inputs, a few drive hundreds.
struct WeightedNets {
  std::vector<double> prefix{0.0}; // prefix[i] = total weight of nets below i

  void add(Random &random) {
    const double weight = 1.0 / std::pow(1.0 - random.unit(), 1.0 / 1.6);
    prefix.push_back(prefix.back() + weight);
  }
  int pick(int first, int last, Random &random) const {
    const double target = prefix[first] + random.unit() * (prefix[last] - prefix[first]);
    int lo = first, hi = last - 1;
    while (lo < hi) {
      const int mid = (lo + hi) / 2;
      if (prefix[mid + 1] <= target)
        lo = mid + 1;
      else
        hi = mid;
    }
    return lo;
  }
};

// W3: a random cloud of layered logic between flip-flops. A tenth of the
// components are flip-flops; their outputs feed the first layer, the last
// two layers feed their D inputs. Inputs come mostly from the layer before
// and otherwise from anywhere earlier.
Netlist gateCloud(int components, Random &random) {
  const int layers = 20;
  const int flopCount = std::max(8, components / 10);
  const int gateCount = components - flopCount;
  Netlist n;
  WeightedNets weights;
  const std::vector<int> state = flops(n, flopCount, random);
  for (int i = 0; i < flopCount; i++)
    weights.add(random);
  std::vector<int> layerStart{0, flopCount};
  for (int layer = 0; layer < layers; layer++) {
    const int previous = layerStart[layerStart.size() - 2];
    const int current = layerStart.back();
    const int size = gateCount / layers + (layer < gateCount % layers);
    for (int g = 0; g < size; g++) {
      auto input = [&] {
        return random.unit() < 0.7 ? weights.pick(previous, current, random)
                                   : weights.pick(0, current, random);
      };
      const int roll = random.below(100);
      const char kind = roll < 30 ? AND : roll < 60 ? OR : roll < 85 ? XOR : NOT;
      if (kind == NOT)
        n.inverter(input());
      else
        n.gate(kind, input(), input());
    }
    for (int g = 0; g < size; g++)
      weights.add(random);
    layerStart.push_back(current + size);
  }
  const int lastTwo = layerStart[layerStart.size() - 3];
  const int end = layerStart.back();
  for (int q : state) {
    n.connectD(q, lastTwo + random.below(end - lastTwo));
    n.outputs.push_back(q);
  }
  return n;
}

int logicDepth(const Netlist &n) {
  std::vector<int> depth(n.nodes.size(), 0);
  int deepest = 0;
  for (size_t i = 0; i < n.nodes.size(); i++) {
    const Node &node = n.nodes[i];
    if (isFlop(node.kind))
      continue;
    const int b = node.kind == NOT ? 0 : depth[node.in2];
    depth[i] = 1 + std::max(depth[node.in1], b);
    deepest = std::max(deepest, depth[i]);
  }
  return deepest;
}

// Kirvan clock and reset, and the same waveforms for the testbench. The
// clock's first rise, and every later one, comes a full settling time after
// the flip-flops last changed.
struct Timing {
  int duration, offset, period; // Kirvan Clock parameters
  int resetTime;                // Kirvan PowerOn time: reset is ONE from 10 to resetTime + 9
  long firstRise, cycle, high;  // clock waveform
  long span;                    // simulated time: the middle of the last cycle
};

Timing timingFor(int depth, int cycles) {
  Timing t;
  t.cycle = std::max(100, 16 * depth + 80);
  t.period = static_cast<int>(t.cycle) - 18;
  t.duration = t.period / 2;
  t.resetTime = 40;
  t.offset = static_cast<int>(t.cycle) + 40;
  t.firstRise = 10 + t.offset + 9;
  t.high = t.duration + 9;
  t.span = t.firstRise + (cycles - 1) * t.cycle + t.cycle / 2;
  return t;
}

const char digits64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void putNumber(std::string &text, int value) {
  for (int shift = 18; shift >= 0; shift -= 6)
    text += digits64[(value >> shift) & 63];
}

// A string literal in lines of at most 4096 characters.
void writeLiteral(std::ofstream &out, const char *name, const std::string &text) {
  out << "const char " << name << "[] =\n";
  for (size_t i = 0; i < text.size(); i += 4096)
    out << "    \"" << text.substr(i, 4096) << "\"\n";
  out << "    \"\";\n";
}

void writeKirvan(const std::string &path, const Netlist &n, const Timing &t) {
  std::string nodes, outputs;
  for (const Node &node : n.nodes) {
    nodes += node.kind;
    putNumber(nodes, node.in1);
    putNumber(nodes, node.in2);
  }
  for (int net : n.outputs)
    putNumber(outputs, net);
  std::ofstream out(path);
  out << "// Generated by bench/generate.cpp; BenchNet.cpp builds the netlist.\n"
         "#include \"BenchNet.h\"\n\nnamespace {\n\n";
  writeLiteral(out, "nodes", nodes);
  writeLiteral(out, "outputs", outputs);
  out << "\n} // namespace\n\nconst BenchCircuit benchCircuit = {" << n.nodes.size() << ", nodes, "
      << n.outputs.size() << ", outputs, " << t.duration << ", " << t.offset << ", " << t.period
      << ", " << t.resetTime << "};\n";
}

// The flip-flops are registers, loaded by always blocks of up to
// flopsPerBlock flip-flops each, which wake together on the clock edge: one
// waiting thread per block rather than per flip-flop. Icarus Verilog's
// compiler looks up every name a process uses among all the names of its
// scope, one after the other, so each block is a module of its own, f<k>,
// which declares its registers and the nets of their D inputs. The gates of
// the top module reach those by hierarchical names (f3.n100): they are the
// same nets, with no port between, so the run does the same work as with
// everything in one scope.
const int flopsPerBlock = 256;

// Which module declares each net: -1 for the top one, else the block of the
// flip-flop it is (or of the first flip-flop whose D input it is).
struct Placement {
  std::vector<int> home;
  std::vector<std::vector<int>> blocks; // the flip-flops of each block
};

Placement place(const Netlist &n) {
  Placement p;
  p.home.assign(n.nodes.size(), -1);
  for (size_t i = 0; i < n.nodes.size(); i++) {
    if (!isFlop(n.nodes[i].kind))
      continue;
    if (p.blocks.empty() || static_cast<int>(p.blocks.back().size()) == flopsPerBlock)
      p.blocks.emplace_back();
    p.blocks.back().push_back(static_cast<int>(i));
    p.home[i] = static_cast<int>(p.blocks.size()) - 1;
  }
  for (size_t b = 0; b < p.blocks.size(); b++)
    for (int q : p.blocks[b])
      if (p.home[n.nodes[q].in1] < 0)
        p.home[n.nodes[q].in1] = static_cast<int>(b);
  return p;
}

std::string net(int i) {
  return "n" + std::to_string(i);
}

// The name of net i in the module `from` (-1 for the top one).
std::string netFrom(const Placement &p, int i, int from) {
  const int home = p.home[i];
  if (home == from)
    return net(i);
  return (home < 0   ? "bench."
          : from < 0 ? "f"
                     : "bench.f") +
         (home < 0 ? "" : std::to_string(home) + ".") + net(i);
}

// Declares the given nets, 32 to a line.
void declare(std::ofstream &out, const char *type, const std::vector<int> &nets) {
  for (size_t k = 0; k < nets.size(); k++)
    out << (k % 32 == 0 ? std::string("  ") + type + " " : ", ") << net(nets[k])
        << (k % 32 == 31 || k + 1 == nets.size() ? ";\n" : "");
}

void writeFlopModule(std::ofstream &out, const Netlist &n, const Placement &p, int b) {
  const std::vector<int> &flops = p.blocks[b];
  std::vector<int> inputs;
  for (size_t i = 0; i < n.nodes.size(); i++)
    if (p.home[i] == b && !isFlop(n.nodes[i].kind))
      inputs.push_back(static_cast<int>(i));
  out << "module flops" << b << ";\n";
  declare(out, "reg", flops);
  declare(out, "wire", inputs);
  out << "  always @(posedge bench.rst) begin\n";
  for (int q : flops)
    out << "    " << net(q) << " <= #17 1'b" << (n.nodes[q].kind == FLOP_SET ? '1' : '0') << ";\n";
  out << "  end\n  always @(posedge bench.clk) begin\n";
  for (int q : flops)
    out << "    " << net(q) << " <= #17 " << netFrom(p, n.nodes[q].in1, b) << ";\n";
  out << "  end\nendmodule\n";
}

void writeGates(std::ofstream &out, const Netlist &n, const Placement &p) {
  for (size_t i = 0; i < n.nodes.size(); i++) {
    const Node &node = n.nodes[i];
    if (isFlop(node.kind))
      continue;
    const std::string o = netFrom(p, static_cast<int>(i), -1);
    const std::string a = netFrom(p, node.in1, -1);
    if (node.kind == NOT) {
      out << "  not #10 (" << o << ", " << a << ");\n";
    } else {
      const char *primitive = node.kind == AND ? "and" : node.kind == OR ? "or" : "xor";
      out << "  " << primitive << " #10 (" << o << ", " << a << ", " << netFrom(p, node.in2, -1)
          << ");\n";
    }
  }
}

// The compared nets are folded into the checksum by $bench_sample, a native
// routine (BenchVpi.cpp) called once per rising clock edge.
void writeSampler(std::ofstream &out, const Netlist &n, const Placement &p) {
  out << "  always @(posedge clk) $bench_sample(";
  for (size_t k = 0; k < n.outputs.size(); k++)
    out << (k == 0 ? "" : k % 16 == 0 ? ",\n      " : ", ") << netFrom(p, n.outputs[k], -1);
  out << ");\n";
}

void writeVerilog(const std::string &path, const Netlist &n, const Timing &t) {
  const Placement p = place(n);
  std::ofstream out(path);
  out << "// Generated by bench/generate.cpp: the netlist of the Kirvan table beside it.\n";
  for (size_t b = 0; b < p.blocks.size(); b++)
    writeFlopModule(out, n, p, static_cast<int>(b));
  out << "module bench;\n"
         "  reg clk, rst;\n";
  std::vector<int> topNets;
  for (size_t i = 0; i < n.nodes.size(); i++)
    if (p.home[i] < 0)
      topNets.push_back(static_cast<int>(i));
  declare(out, "wire", topNets);
  for (size_t b = 0; b < p.blocks.size(); b++)
    out << "  flops" << b << " f" << b << "();\n";
  writeGates(out, n, p);
  writeSampler(out, n, p);
  out << "  initial begin\n"
         "    clk = 1'b0;\n"
         "    #"
      << t.firstRise
      << ";\n"
         "    forever begin clk = 1'b1; #"
      << t.high << "; clk = 1'b0; #" << t.cycle - t.high
      << "; end\n"
         "  end\n"
         "  initial begin rst = 1'b0; #5 rst = 1'b1; #"
      << t.resetTime + 9 - 5
      << " rst = 1'b0; end\n"
         "  initial if ($test$plusargs(\"elab\")) $finish;\n"
         "  initial if ($test$plusargs(\"count\")) $bench_count_changes;\n"
         "  initial begin\n"
         "    #"
      << t.span
      << ";\n"
         "    $bench_report;\n"
         "    $finish;\n"
         "  end\n"
         "endmodule\n";
}

void writeMeta(const std::string &path, const Netlist &n, const Timing &t, int depth) {
  const int flopCount = countFlops(n);
  std::ofstream out(path);
  out << "components=" << n.nodes.size() << "\nflops=" << flopCount
      << "\ngates=" << n.nodes.size() - flopCount << "\noutputs=" << n.outputs.size()
      << "\ndepth=" << depth << "\ncycle=" << t.cycle << "\nspan=" << t.span << "\n";
}

int usage() {
  std::fprintf(stderr, "usage: generate <w1|w2|w3> <components> <cycles> <seed> <stem>\n");
  return 2;
}

// Every compared net is an argument of the testbench's sampling call, which
// the Verilog compiler takes far longer to build when it runs to hundreds of
// thousands: beyond this many, every k-th output is compared (on both sides).
const size_t maximumComparedNets = 16384;

void keepComparedNetsCompiled(Netlist &n) {
  if (n.outputs.size() <= maximumComparedNets)
    return;
  const size_t stride = (n.outputs.size() + maximumComparedNets - 1) / maximumComparedNets;
  std::vector<int> kept;
  for (size_t i = 0; i < n.outputs.size(); i += stride)
    kept.push_back(n.outputs[i]);
  n.outputs = kept;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 6)
    return usage();
  const std::string workload = argv[1];
  const int components = std::atoi(argv[2]);
  const int cycles = std::atoi(argv[3]);
  const std::string stem = argv[5];
  if (components < 100 || components > 4000000 || cycles < 1) {
    std::fprintf(stderr, "generate: components must be 100 to 4000000 and cycles at least 1\n");
    return 2;
  }
  Random random{std::strtoull(argv[4], nullptr, 10)};
  Netlist n;
  if (workload == "w1") {
    n = arrayMultiplier(multiplierWidth(components), random);
  } else if (workload == "w2") {
    n = adderUnits(components, random);
  } else if (workload == "w3") {
    n = gateCloud(components, random);
  } else {
    return usage();
  }
  keepComparedNetsCompiled(n);
  const int depth = logicDepth(n);
  const Timing t = timingFor(depth, cycles);
  writeKirvan(stem + ".cpp", n, t);
  writeVerilog(stem + ".v", n, t);
  writeMeta(stem + ".meta", n, t, depth);
  return 0;
}
