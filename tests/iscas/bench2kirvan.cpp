// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Converts a netlist in the ISCAS .bench format into a Kirvan circuit
// program:
//   bench2kirvan <netlist.bench> <circuit.cpp>
//
// Each primary input becomes a Switch labelled with the net's name, each
// primary output a Probe labelled so (an output that is also an input is
// labelled <name>_out, since a vector file's column names one component),
// each gate the Kirvan gate of its kind (BUFF an And of one input), each DFF a
// Dff on the switch "clock" with the switch "reset" on its reset input.
// The schematic reads from left to right: the inputs, the flip-flops, the
// gates in columns by their depth (the longest chain of gates from an input
// or a flip-flop), the probes.
//
// The netlist is checked as it is read: a net driven twice or never, an
// unknown gate, a gate with the wrong number of inputs or a loop without a
// flip-flop is reported as "<file>:<line>: <message>", status 1.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Kind {
  const char *benchName; // upper case; also the enumerator in the generated tables
  const char *call;      // the Kirvan function
  int minimumInputs;
  int maximumInputs; // 0: any number
};

const Kind kinds[] = {
    {"AND", "And", 1, 0}, {"NAND", "Nand", 1, 0}, {"OR", "Or", 1, 0},
    {"NOR", "Nor", 1, 0}, {"XOR", "Xor", 1, 0},   {"XNOR", "Xnor", 1, 0},
    {"NOT", "Not", 1, 1}, {"BUFF", "And", 1, 1},  {"DFF", "Dff", 1, 1},
};

// Gate names are read in any case; BUF is another name of BUFF.
const Kind *kindNamed(std::string name) {
  for (char &c : name)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name == "BUF")
    name = "BUFF";
  for (const Kind &kind : kinds)
    if (name == kind.benchName)
      return &kind;
  return nullptr;
}

bool isFlipFlop(const Kind *kind) {
  return std::string(kind->call) == "Dff";
}

struct Gate {
  const Kind *kind;
  int out;
  std::vector<int> in;
  int line;
  std::string text; // the netlist's line, for a comment beside the call
};

struct Netlist {
  std::vector<std::string> names; // net i
  std::map<std::string, int> index;
  std::vector<int> inputs, outputs;
  std::vector<int> outputLines;
  std::vector<Gate> gates;
  std::vector<int> driverLine; // 0: not driven yet
  std::vector<int> firstUse;   // line of the first use, for an undriven net
};

[[noreturn]] void fail(const std::string &message) {
  std::cerr << message << "\n";
  std::exit(1);
}

std::string trimmed(const std::string &s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos)
    return "";
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

class Reader {
public:
  Reader(const std::string &fileName, Netlist &netlist) : fileName(fileName), n(netlist) {}

  void read(std::istream &in) {
    std::string line;
    while (std::getline(in, line)) {
      number++;
      readLine(trimmed(line.substr(0, line.find('#'))));
    }
    for (size_t net = 0; net < n.names.size(); net++)
      if (!n.driverLine[net])
        failAt(n.firstUse[net], "net " + n.names[net] + " is used but never driven");
    for (size_t k = 0; k < n.outputs.size(); k++)
      if (std::count(n.outputs.begin(), n.outputs.begin() + k, n.outputs[k]))
        failAt(n.outputLines[k], "OUTPUT(" + n.names[n.outputs[k]] + ") is declared twice");
    if (n.inputs.empty() || n.outputs.empty())
      fail(fileName + ": the netlist needs at least one INPUT and one OUTPUT");
  }

  [[noreturn]] void failAt(int line, const std::string &message) const {
    fail(fileName + ":" + std::to_string(line) + ": " + message);
  }

private:
  const std::string fileName;
  Netlist &n;
  int number = 0;

  int net(const std::string &name) {
    if (name.empty() || name.find_first_of(" \t(),=\"\\") != std::string::npos)
      failAt(number, "\"" + name + "\" is not a net name");
    const auto found = n.index.find(name);
    if (found != n.index.end())
      return found->second;
    n.index[name] = static_cast<int>(n.names.size());
    n.names.push_back(name);
    n.driverLine.push_back(0);
    n.firstUse.push_back(number);
    return static_cast<int>(n.names.size()) - 1;
  }

  void drive(int net) {
    if (n.driverLine[net])
      failAt(number, "net " + n.names[net] + " is driven twice (first on line " +
                         std::to_string(n.driverLine[net]) + ")");
    n.driverLine[net] = number;
  }

  // "NAME(args)" split into NAME and the arguments; false if not so shaped.
  bool call(const std::string &text, std::string &name, std::vector<std::string> &args) {
    const size_t open = text.find('(');
    if (open == std::string::npos || text.back() != ')')
      return false;
    name = trimmed(text.substr(0, open));
    args.clear();
    std::istringstream list(text.substr(open + 1, text.size() - open - 2));
    std::string arg;
    while (std::getline(list, arg, ','))
      args.push_back(trimmed(arg));
    return true;
  }

  void readLine(const std::string &line) {
    if (line.empty())
      return;
    std::string name;
    std::vector<std::string> args;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      if (!call(line, name, args) || (name != "INPUT" && name != "OUTPUT") || args.size() != 1)
        failAt(number, "expected INPUT(net), OUTPUT(net) or net = GATE(nets): " + line);
      const int x = net(args[0]);
      if (name == "INPUT") {
        drive(x);
        n.inputs.push_back(x);
      } else {
        n.outputs.push_back(x);
        n.outputLines.push_back(number);
      }
      return;
    }
    if (!call(trimmed(line.substr(equals + 1)), name, args))
      failAt(number, "expected net = GATE(nets): " + line);
    const Kind *kind = kindNamed(name);
    if (!kind)
      failAt(number, "unknown gate " + name);
    const int count = static_cast<int>(args.size());
    if (count < kind->minimumInputs || (kind->maximumInputs && count > kind->maximumInputs))
      failAt(number, name + " takes " +
                         (kind->maximumInputs == 1 ? std::string("one input")
                                                   : std::string("at least one input")) +
                         ", got " + std::to_string(count));
    Gate gate{kind, net(trimmed(line.substr(0, equals))), {}, number, line};
    drive(gate.out);
    for (const std::string &arg : args)
      gate.in.push_back(net(arg));
    n.gates.push_back(gate);
  }
};

// Depth of each gate, flip-flops 0, in topological order (Kahn's): a gate
// left over lies on a loop without a flip-flop, which is refused.
std::vector<int> gateDepths(const Netlist &n, const Reader &reader) {
  std::vector<int> driver(n.names.size(), -1);
  for (size_t g = 0; g < n.gates.size(); g++)
    if (!isFlipFlop(n.gates[g].kind))
      driver[n.gates[g].out] = static_cast<int>(g);
  std::vector<std::vector<int>> readers(n.gates.size());
  std::vector<int> waiting(n.gates.size(), 0), ready, depth(n.gates.size(), 0);
  for (size_t g = 0; g < n.gates.size(); g++) {
    if (isFlipFlop(n.gates[g].kind))
      continue;
    for (int in : n.gates[g].in)
      if (driver[in] >= 0) {
        readers[driver[in]].push_back(static_cast<int>(g));
        waiting[g]++;
      }
    if (!waiting[g])
      ready.push_back(static_cast<int>(g));
  }
  for (size_t k = 0; k < ready.size(); k++) {
    const int g = ready[k];
    depth[g]++;
    for (int r : readers[g]) {
      depth[r] = std::max(depth[r], depth[g]);
      if (--waiting[r] == 0)
        ready.push_back(r);
    }
  }
  for (size_t g = 0; g < n.gates.size(); g++)
    if (waiting[g])
      reader.failAt(n.gates[g].line, "net " + n.names[n.gates[g].out] +
                                         " lies on a loop of gates without a flip-flop");
  return depth;
}

// Keys for the switches in turn: the letters, the digits, the other printable
// characters, then the bytes above 127 (the window's font takes them as
// Latin-1), 223 in all; a circuit with more inputs binds the rest to keys
// again (Kirvan warns; vector files name switches by label, so a run with
// -v is not affected). A one-character net name is never a key: a vector
// file's column of that name would mean the key.
std::vector<char> switchKeys(const Netlist &n) {
  std::set<char> taken;
  for (const std::string &name : n.names)
    if (name.size() == 1)
      taken.insert(name[0]);
  std::vector<char> keys;
  const auto add = [&](int c) {
    const char key = static_cast<char>(c);
    if (!taken.count(key) && std::find(keys.begin(), keys.end(), key) == keys.end())
      keys.push_back(key);
  };
  for (const char *run : {"az", "AZ", "09", "!~", "  "})
    for (int c = run[0]; c <= run[1]; c++)
      add(c);
  for (int c = 128; c < 256; c++)
    add(c);
  return keys;
}

std::string charLiteral(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (c == '\'' || c == '\\')
    return std::string("'\\") + c + "'";
  if (u >= 32 && u < 127)
    return std::string("'") + c + "'";
  const char *hex = "0123456789abcdef";
  return std::string("'\\x") + hex[u >> 4] + hex[u & 15] + "'";
}

// Grid labels of the schematic: letters on both axes.
const int gridSize = 26;

std::string cell(int row, int column) {
  return {static_cast<char>('a' + row), static_cast<char>('a' + column)};
}

// The k-th of count components of one column, spread evenly over the rows
// of the schematic: the column's share of a cell is its count over rows.
std::string place(int k, int count, int column, int rows) {
  return cell(static_cast<int>(static_cast<long>(k) * rows / count), column);
}

std::string baseName(const std::string &path) {
  return path.substr(path.find_last_of('/') + 1);
}

// The part of the program that is the same for every netlist but for the
// flip-flops: the tables' types and the walk over them.
void writeFrame(std::ostream &out, bool sequential, size_t maximumFanIn) {
  out << "enum Kind { ";
  for (const Kind &kind : kinds)
    if (sequential || !isFlipFlop(&kind))
      out << (&kind == kinds ? "" : ", ") << kind.benchName;
  out << " };\n\n"
      << "// A gate: its kind, its place, the net it drives and the nets it reads.\n"
      << "struct GateRow {\n  Kind kind;\n  const char *place;\n  int out;\n  int inputs;\n"
      << "  int in[" << maximumFanIn << "];\n};\n\n"
      << "// A switch or a probe: its net, its place and its label; a switch's key.\n"
      << "struct Terminal {\n  int net;\n  const char *place;\n  const char *label;\n"
      << "  char key;\n};\n\n"
      << "// The nets in[0] to in[count - 1] as one signal, in[0] the highest bit.\n"
      << "Signal joined(const std::vector<Signal> &net, const int *in, int count) {\n"
      << "  return count == 1 ? net[in[0]] : (net[in[0]], joined(net, in + 1, count - 1));\n"
      << "}\n\n"
      << "void addGate(const GateRow &g, const std::vector<Signal> &net"
      << (sequential ? ", const Signal &clock, const Signal &reset" : "") << ") {\n"
      << "  const SD place(g.place);\n"
      << "  const Signal in = joined(net, g.in, g.inputs);\n"
      << "  const Signal &out = net[g.out];\n"
      << "  switch (g.kind) {\n";
  for (const Kind &kind : kinds) {
    if (isFlipFlop(&kind) && !sequential)
      continue;
    out << "  case " << kind.benchName << ":\n    ";
    if (isFlipFlop(&kind))
      out << "Dff(place, (Zero, in, clock, reset), out); // set, data, clock, reset\n";
    else
      out << kind.call << "(place, in, out);\n";
    out << "    break;\n";
  }
  out << "  }\n}\n\n";
}

// The netlist as tables, then simnet walking them.
void write(std::ostream &out, const Netlist &n, const std::vector<int> &depth,
           const std::string &source) {
  const bool sequential =
      std::any_of(n.gates.begin(), n.gates.end(), [](const Gate &g) { return isFlipFlop(g.kind); });
  for (const char *reserved : {"clock", "reset"})
    if (sequential && n.index.count(reserved))
      fail(source + ": a net is named " + reserved + ", the name of the flip-flops' switch");
  int maximumDepth = 1;
  size_t maximumFanIn = 1;
  for (size_t g = 0; g < n.gates.size(); g++) {
    maximumDepth = std::max(maximumDepth, depth[g]);
    maximumFanIn = std::max(maximumFanIn, n.gates[g].in.size());
  }
  // Columns: inputs, flip-flops (if any), the gates, the probes.
  const int firstGateColumn = sequential ? 2 : 1;
  const int gateColumns = std::min(maximumDepth, gridSize - firstGateColumn - 1);
  const int probeColumn = firstGateColumn + gateColumns;
  std::vector<int> columnOf(n.gates.size());
  std::vector<int> perColumn(gridSize, 0);
  for (size_t g = 0; g < n.gates.size(); g++) {
    columnOf[g] = isFlipFlop(n.gates[g].kind)
                      ? 1
                      : firstGateColumn + static_cast<int>(static_cast<long>(depth[g] - 1) *
                                                           gateColumns / maximumDepth);
    perColumn[columnOf[g]]++;
  }
  const int switches = static_cast<int>(n.inputs.size()) + (sequential ? 2 : 0);
  const int probes = static_cast<int>(n.outputs.size());
  const int rows =
      std::min(gridSize,
               std::max({switches, probes, *std::max_element(perColumn.begin(), perColumn.end())}));

  out << "// Generated by bench2kirvan from " << source << ": " << n.inputs.size() << " inputs, "
      << n.outputs.size() << " outputs, " << n.gates.size()
      << (sequential ? " gates and flip-flops" : " gates") << ", depth " << maximumDepth << ".\n"
      << "// The netlist is held in tables that simnet walks: each primary input is a\n"
      << "// switch and each primary output a probe, labelled with the net's name; each\n"
      << "// gate's row is followed by its line of the netlist.\n"
      << "#include <vector>\n\n#include \"kirvan.h\"\n\nnamespace {\n\n";
  writeFrame(out, sequential, maximumFanIn);

  out << "const char *const netNames[] = {\n";
  for (size_t k = 0; k < n.names.size(); k++)
    out << "    \"" << n.names[k] << "\", // " << k << "\n";
  out << "};\n\n";

  const std::vector<char> keys = switchKeys(n);
  int s = sequential ? 2 : 0; // the clock and the reset take the first places
  out << "const Terminal switches[] = {\n";
  for (int in : n.inputs) {
    out << "    {" << in << ", \"" << place(s, switches, 0, rows) << "\", \"" << n.names[in]
        << "\", " << charLiteral(keys[s % keys.size()]) << "},\n";
    s++;
  }
  out << "};\n\nconst GateRow gates[] = {\n";
  std::vector<int> placed(gridSize, 0);
  for (size_t g = 0; g < n.gates.size(); g++) {
    const Gate &gate = n.gates[g];
    const int column = columnOf[g];
    out << "    {" << gate.kind->benchName << ", \""
        << place(placed[column]++, perColumn[column], column, rows) << "\", " << gate.out << ", "
        << gate.in.size() << ", {";
    for (size_t k = 0; k < gate.in.size(); k++)
      out << (k ? ", " : "") << gate.in[k];
    out << "}}, // " << gate.text << "\n";
  }

  // An output that is also an input needs a label of its own: a column of a
  // vector file names one switch or one probe.
  const std::set<int> inputSet(n.inputs.begin(), n.inputs.end());
  out << "};\n\nconst Terminal probes[] = {\n";
  for (int k = 0; k < probes; k++) {
    const int o = n.outputs[k];
    const std::string label = n.names[o] + (inputSet.count(o) ? "_out" : "");
    if (inputSet.count(o) && n.index.count(label))
      fail(source + ": the probe of output " + n.names[o] + " would be labelled " + label +
           ", which a net is named");
    out << "    {" << o << ", \"" << place(k, probes, probeColumn, rows) << "\", \"" << label
        << "\", 0},\n";
  }
  out << "};\n\n} // namespace\n\nvoid simnet() {\n"
      << "  std::vector<Signal> net;\n"
      << "  net.reserve(sizeof netNames / sizeof *netNames);\n"
      << "  for (const char *name : netNames)\n"
      << "    net.emplace_back(1, name);\n";
  if (sequential)
    out << "  // The flip-flops' clock and reset; reset starts at 1, which holds them at 0.\n"
        << "  const Signal clock(1, \"clock\"), reset(1, \"reset\");\n"
        << "  Switch(SD(\"" << place(0, switches, 0, rows) << "\"), clock, " << charLiteral(keys[0])
        << ", Zero, \"clock\");\n"
        << "  Switch(SD(\"" << place(1, switches, 0, rows) << "\"), reset, " << charLiteral(keys[1])
        << ", One, \"reset\");\n";
  out << "  for (const Terminal &s : switches)\n"
      << "    Switch(SD(s.place), net[s.net], s.key, Zero, s.label);\n"
      << "  for (const GateRow &g : gates)\n"
      << "    addGate(g, net" << (sequential ? ", clock, reset" : "") << ");\n"
      << "  for (const Terminal &p : probes)\n"
      << "    Probe(SD(p.place), net[p.net], p.label);\n"
      << "}\n";
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 3)
    fail("usage: bench2kirvan <netlist.bench> <circuit.cpp>");
  std::ifstream in(argv[1]);
  if (!in)
    fail(std::string(argv[1]) + ": cannot be read");
  Netlist netlist;
  Reader reader(argv[1], netlist);
  reader.read(in);
  const std::vector<int> depth = gateDepths(netlist, reader);
  // Written whole to a new file and then renamed, so that a failed run
  // leaves no half circuit for the build to compile.
  const std::string temporary = std::string(argv[2]) + ".new";
  std::ofstream out(temporary);
  write(out, netlist, depth, baseName(argv[1]));
  out.close();
  if (!out || std::rename(temporary.c_str(), argv[2]) != 0)
    fail(std::string(argv[2]) + ": cannot be written");
  return 0;
}
