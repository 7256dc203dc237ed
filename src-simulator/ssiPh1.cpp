// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Small-scale components: the functions a circuit calls to place gates,
// probes, spacers, switches, pulsers, power-on, clocks, stops and modules.
//
// Each function checks the widths it depends on and registers one component,
// or one per bit, with the callbacks and icon of its kind's row (Kinds.cpp). Vector forms register
// from the highest output bit down, so their component indices run from that bit to bit 0. Gates
// and probes end the process on a width error; the stimulus and run-control components count it as
// a fatal diagnostic and register nothing.
#include "ssiPh1.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iostream>
#include <string>

#include "Diagnostics.h"
#include "addStCmp.h"

namespace kirvan {

namespace {

// "ERROR -- <what> at <position><gap>length error: " then " <name>.length = <n>"
// for every length.
std::string lengthMessage(const char *what, const SD &sd, const char *gap,
                          std::initializer_list<Length> lengths) {
  // The gap goes between the position and the words "length error", so a caller can widen the
  // usual single space; addSlicedGates passes two for its zero-length message.
  return text(
      {"ERROR -- ", what, " at ", sd.graphicPosition, gap, "length error: ", lengthList(lengths)});
}

// The location line's part: the component kind, then the rule it broke.
Finding lengthFinding(const SD &sd, const std::string &rule) {
  // callPlace is asked here, while the finding is built. Each public function below creates its
  // CircuitCall before its first check, so that object is alive whenever this runs.
  return {callPlace(), "length error", sd.graphicPosition, rule};
}

// Callers have no return after this call and rely on it not coming back: addSlicedGates, for one,
// goes on to divide by out.length. A change that let it return would need a return at every call.
[[noreturn]] void stopOnLengthError(const char *what, const SD &sd,
                                    std::initializer_list<Length> lengths, const std::string &rule,
                                    const char *gap = " ") {
  fatalError(lengthMessage(what, sd, gap, lengths), lengthFinding(sd, rule));
}

// Unlike stopOnLengthError this comes back, so the caller must leave by itself before it registers
// anything or reads serialNumber[0] of a signal that may be empty.
void countLengthError(const char *what, const SD &sd, std::initializer_list<Length> lengths,
                      const std::string &rule) {
  countedError(lengthMessage(what, sd, " ", lengths), lengthFinding(sd, rule));
}

// A zero-length signal stands for a pin group the component does not have: the control inputs of
// plain gates, and both the control inputs and the outputs of Stop.
Signal noSignals() {
  return Signal(0, "UnNamed");
}

// A handle declared without a name is registered as "Annon"; labels follow that.
const char *nameOf(const Signal &s) {
  // The pointer is either the signal's own tag or a literal, so it must be used while the signal
  // still exists.
  return s.nameTag ? s.nameTag : "Annon";
}

// Gates that drive one output bit from any number of inputs.
void addOneOutputGate(const ComponentKind &kind, const SD &sd, const Signal &in,
                      const Signal &out) {
  // Only out is checked, since the gate takes all of in whatever its width. The same kind.name
  // serves as the message text and as the decal.
  if (out.length != 1)
    stopOnLengthError(kind.name, sd, {{"in", in.length}, {"out", out.length}},
                      text({kind.name, ": out must be 1 bit (got ", bitCount(out.length), ")"}));
  addComponentOfKind(kind, kind.name, sd, in, noSignals(), out);
}

// Gates with true inputs (control) and complemented inputs (data).
void addComplementingGate(const ComponentKind &kind, const SD &sd, const Signal &inTrue,
                          const Signal &inComplement, const Signal &out) {
  if (out.length != 1)
    stopOnLengthError(
        kind.name, sd,
        {{"inTrue", inTrue.length}, {"inComplement", inComplement.length}, {"out", out.length}},
        text({kind.name, ": out must be 1 bit (got ", bitCount(out.length), ")"}));
  // The two groups change places here: addComponentOfKind takes data before control, so
  // inComplement goes first although the callers name inTrue first. Swapping them back would
  // invert the wrong inputs.
  addComponentOfKind(kind, kind.name, sd, inComplement, inTrue, out);
}

// And and Or over one input list: one gate per output bit, each over its slice.
void addSlicedGates(const ComponentKind &kind, const SD &sd, const Signal &in, const Signal &out) {
  // One output bit takes the whole input as a single gate. This is also where the recursion below
  // ends, because every recursive call passes one bit of out.
  if (out.length == 1) {
    addComponentOfKind(kind, kind.name, sd, in, noSignals(), out);
    return;
  }
  const std::string vectorKind =
      text({kind.name, " (vector) with inputs not divisible over outputs"});
  const std::string emptyKind = text({kind.name, " with out.length == 0"});
  // This test has to come before the remainder below, which would otherwise divide by zero.
  if (out.length < 1)
    stopOnLengthError(emptyKind.c_str(), sd, {{"in", in.length}, {"out", out.length}},
                      text({kind.name, ": out must have at least 1 bit (got 0)"}), "  ");
  // An input shorter than the output leaves slices without bits.
  if (in.length % out.length != 0 || in.length < out.length)
    stopOnLengthError(vectorKind.c_str(), sd, {{"in", in.length}, {"out", out.length}},
                      text({kind.name, ": in must be a whole multiple of out, one slice per ",
                            "out bit (out ", bitCount(out.length), ", so in ", out.length, ", ",
                            2 * out.length, ", ...; got ", in.length, ")"}));
  // After the checks n is at least 1. An empty input would pass the remainder test, as 0 % 4 is 0,
  // and is caught only by the comparison of the two lengths.
  const int n = in.length / out.length;
  // Slices are contiguous and sub takes inclusive bounds: with in 8 bits and out 2, n is 4, so
  // out[1] gets in bits 4 to 7 and then out[0] gets bits 0 to 3.
  for (int i = out.length - 1; i >= 0; i--)
    addSlicedGates(kind, sd, in.sub(i * n, (i + 1) * n - 1), out[i]);
}

// And and Or over two operands: one two-input gate per output bit. A one-bit
// operand is combined with every bit of the other.
void addPairedGates(const ComponentKind &kind, const SD &sd, const Signal &in1, const Signal &in2,
                    const Signal &out) {
  // With in1 1 bit and in2 8 bits, in1Spread holds and pairedLength is 8, so out must be 8 bits.
  // Two one-bit operands count as the same length and neither is spread. Lengths such as 2 and 8
  // set none of the three flags and fail whatever out is.
  const bool sameLength = in1.length == in2.length;
  const bool in1Spread = !sameLength && in1.length == 1;
  const bool in2Spread = !sameLength && in2.length == 1;
  const int pairedLength = in1Spread ? in2.length : in1.length;
  if (!(sameLength || in1Spread || in2Spread) || pairedLength != out.length) {
    const std::string what = text({kind.name, " (vector) component"});
    stopOnLengthError(
        what.c_str(), sd, {{"in1", in1.length}, {"in2", in2.length}, {"out", out.length}},
        text({kind.name,
              ": in1 and in2 must be equally long, or one of them 1 bit, and out as "
              "long as the longer (",
              gotLengths({{"in1", in1.length}, {"in2", in2.length}, {"out", out.length}}), ")"}));
  }
  for (int i = out.length - 1; i >= 0; i--) {
    // A spread operand is taken whole for every gate, because indexing it with i would run past
    // its only bit.
    const Signal a = in1Spread ? in1 : in1[i];
    const Signal b = in2Spread ? in2 : in2[i];
    // The parentheses make (a, b) one argument, joined by the comma operator of Signal; without
    // them a and b would be two separate arguments.
    addComponentOfKind(kind, kind.name, sd, (a, b), noSignals(), out[i]);
  }
}

void addProbe(const ComponentKind &kind, const SD &sd, const Signal &in, const std::string &label) {
  ComponentRegistration probe = registrationOf(kind);
  // An empty label falls back to the signal's own name. The registration holds bare pointers to
  // this text and to in, and both outlive the addComponent call below.
  probe.decal = label.empty() ? nameOf(in) : label.c_str();
  probe.dataIn = &in;
  addComponent(probe, sd);
}

// A byte probe shows exactly eight bits.
void checkByteProbe(const char *kind, const SD &sd, const Signal &in) {
  // The test and the message both use this constant, so they cannot disagree.
  const int bits = 8;
  if (in.length != bits)
    stopOnLengthError(kind, sd, {{"in", in.length}},
                      text({kind, ": in must be ", bitCount(bits), " (got in ", in.length, ")"}));
}

// Switches, pulsers, power-on and clocks: no inputs, self-activating, a pattern pane.
void addStimulus(const ComponentKind &kind, const char *decal, const SD &sd, const Signal &out,
                 std::initializer_list<int> parameters) {
  // The parameters are identified by position alone. All four callers put the serial number of
  // init bit 0 last, after any times, so it is at index 0 for a switch, 1 for a pulser or power-on
  // and 3 for a clock.
  ComponentRegistration stimulus = registrationOf(kind);
  stimulus.selfActivating = true;
  // The text can be a local of the caller, as in Switch and Pulser, and is gone soon after this
  // function returns.
  stimulus.decal = decal;
  stimulus.out = &out;
  stimulus.numberOfIntegerParameters = static_cast<int>(parameters.size());
  // This points into the braced list written at the call, which lives only until that call ends.
  // The registration must therefore be used up here and not kept.
  stimulus.integerParameters = parameters.begin();
  addComponent(stimulus, sd);
}

// Pulser, power-on and clock drive bit 0 of out from the level of init bit 0.
bool drivesFromInit(const char *kind, const SD &sd, const Signal &out, const Signal &init) {
  // The callers read serialNumber[0] of init, and Pulser that of out as well, so both need a bit
  // 0. On false the error is already counted and the caller just returns.
  if (out.length >= 1 && init.length >= 1)
    return true;
  countLengthError(kind, sd, {{"out", out.length}, {"init", init.length}},
                   text({kind, ": out and init must have at least 1 bit each (",
                         gotLengths({{"out", out.length}, {"init", init.length}}), ")"}));
  return false;
}

// ProbeH counts sub-positions down from 'z' through the printable characters;
// a point would split the position and so is never used.
const char firstProbeHColumn = 'z';
const char lastProbeHColumn = ' ';
// In ASCII 'z' is 122 and the space 32. That range holds 91 characters, and leaving out the point
// gives 90, which is exactly the difference of the two codes.
const int probeHColumns = firstProbeHColumn - lastProbeHColumn; // all but the point

// Steps one code down and jumps over the point: from '/' (47) the next code would be 46, the
// point, so the result is '-' (45).
char nextProbeHColumn(char column) {
  return column - 1 == '.' ? column - 2 : column - 1;
}

void addModule(const SD &sd, const char *decal, const Signal &in, const Signal &out) {
  // The static reference means the row is looked up by name on the first call only; later calls
  // reuse it, so the row has to stay in place for the whole run. The same pattern serves every
  // kind below.
  static const ComponentKind &row = kindRow("Module");
  ComponentRegistration module = registrationOf(row);
  // Only this function and Tsb set the flag directly; the other registrations filled in here keep
  // the value registrationOf gives them.
  module.outputOverloadable = true;
  module.decal = decal;
  module.dataIn = &in;
  module.out = &out;
  addComponent(module, sd);
}

} // namespace

void Tsb(const SD &sd, const Signal &in, const Signal &control, const Signal &out,
         const SourcePlace &where) {
  // A named object, so it lasts to the end of the function and covers the checks as well as the
  // registration. A bare temporary would be gone before the first check.
  const CircuitCall call(where);
  if (in.length != 1 || control.length != 1 || out.length != 1)
    stopOnLengthError(
        "Tsb (Tri-state-buffer)", sd,
        {{"control", control.length}, {"in", in.length}, {"out", out.length}},
        text({"Tsb: in, control and out must be 1 bit each (",
              gotLengths({{"in", in.length}, {"control", control.length}, {"out", out.length}}),
              ")"}));
  static const ComponentKind &row = kindRow("Tsb");
  // The registration is filled in by hand rather than through addComponentOfKind because
  // outputOverloadable has to be set before addComponent runs.
  ComponentRegistration buffer = registrationOf(row);
  buffer.outputOverloadable = true;
  buffer.decal = "Tsb";
  buffer.dataIn = &in;
  buffer.controlIn = &control;
  buffer.out = &out;
  addComponent(buffer, sd);
}

// Nand, Nor, Xor and Xnor have no vector form: unlike And and Or, an out wider than one bit ends
// the process instead of giving one gate per bit.
void Nand(const SD &sd, const Signals &in, const Signal &out, const SourcePlace &where) {
  const CircuitCall call(where);
  static const ComponentKind &row = kindRow("Nand");
  addOneOutputGate(row, sd, in, out);
}

void Nor(const SD &sd, const Signals &in, const Signal &out, const SourcePlace &where) {
  const CircuitCall call(where);
  static const ComponentKind &row = kindRow("Nor");
  addOneOutputGate(row, sd, in, out);
}

void Xor(const SD &sd, const Signals &in, const Signal &out, const SourcePlace &where) {
  const CircuitCall call(where);
  static const ComponentKind &row = kindRow("Xor");
  addOneOutputGate(row, sd, in, out);
}

void Xnor(const SD &sd, const Signals &in, const Signal &out, const SourcePlace &where) {
  const CircuitCall call(where);
  static const ComponentKind &row = kindRow("Xnor");
  addOneOutputGate(row, sd, in, out);
}

void MultiLevelCompare(const SD &sd, const Signals &in, const Signal &out,
                       const SourcePlace &where) {
  const CircuitCall call(where);
  if (in.length < 2 || out.length != 1)
    stopOnLengthError("MultiLevelCompare", sd, {{"in", in.length}, {"out", out.length}},
                      text({"MultiLevelCompare: in must have at least 2 bits and out 1 (",
                            gotLengths({{"in", in.length}, {"out", out.length}}), ")"}));
  static const ComponentKind &row = kindRow("MultiLevelCompare");
  // The decal is a shortened text, not the kind's name, while the error message above uses the
  // full one.
  addComponentOfKind(row, "mLevCmp", sd, in, noSignals(), out);
}

// Iand, Inand, CiOr and CiNor take the same path and differ here only in the row they look up, so
// a change to the pin order in addComplementingGate affects all four.
void Iand(const SD &sd, const Signals &inTrue, const Signals &inComplement, const Signal &out,
          const SourcePlace &where) {
  const CircuitCall call(where);
  static const ComponentKind &row = kindRow("Iand");
  addComplementingGate(row, sd, inTrue, inComplement, out);
}

void Inand(const SD &sd, const Signals &inTrue, const Signals &inComplement, const Signal &out,
           const SourcePlace &where) {
  const CircuitCall call(where);
  static const ComponentKind &row = kindRow("Inand");
  addComplementingGate(row, sd, inTrue, inComplement, out);
}

void CiOr(const SD &sd, const Signals &inTrue, const Signals &inComplement, const Signal &out,
          const SourcePlace &where) {
  const CircuitCall call(where);
  static const ComponentKind &row = kindRow("CiOr");
  addComplementingGate(row, sd, inTrue, inComplement, out);
}

void CiNor(const SD &sd, const Signals &inTrue, const Signals &inComplement, const Signal &out,
           const SourcePlace &where) {
  const CircuitCall call(where);
  static const ComponentKind &row = kindRow("CiNor");
  addComplementingGate(row, sd, inTrue, inComplement, out);
}

// One list is cut into neighbouring bits: with in 8 bits and out 4, out[0] combines in bits 0 and
// 1. The overload with two operands instead combines bit 0 of in1 with bit 0 of in2.
void And(const SD &sd, const Signals &in, const Signal &out, const SourcePlace &where) {
  const CircuitCall call(where);
  static const ComponentKind &row = kindRow("And");
  addSlicedGates(row, sd, in, out);
}

void And(const SD &sd, const Signals &in1, const Signals &in2, const Signal &out,
         const SourcePlace &where) {
  const CircuitCall call(where);
  static const ComponentKind &row = kindRow("And");
  addPairedGates(row, sd, in1, in2, out);
}

// Follows the slicing rules of the one-list And; the overload below follows the pairing rules of
// the two-operand And.
void Or(const SD &sd, const Signals &in, const Signal &out, const SourcePlace &where) {
  const CircuitCall call(where);
  static const ComponentKind &row = kindRow("Or");
  addSlicedGates(row, sd, in, out);
}

void Or(const SD &sd, const Signals &in1, const Signals &in2, const Signal &out,
        const SourcePlace &where) {
  const CircuitCall call(where);
  static const ComponentKind &row = kindRow("Or");
  addPairedGates(row, sd, in1, in2, out);
}

void Not(const SD &sd, const Signals &in, const Signal &out, const SourcePlace &where) {
  const CircuitCall call(where);
  if (in.length == 1 && out.length == 1) {
    static const ComponentKind &row = kindRow("Not");
    addComponentOfKind(row, "Not", sd, in, noSignals(), out);
    return;
  }
  // The one-bit pair has already returned, so an out of 1 bit here means that in has another
  // width. The test also rejects two empty signals, which are equally long.
  if (out.length <= 1 || in.length != out.length)
    stopOnLengthError("Not (vector)", sd, {{"in", in.length}, {"out", out.length}},
                      text({"Not: in and out must be equally long, one inverter per bit (",
                            gotLengths({{"in", in.length}, {"out", out.length}}), ")"}));
  // Each recursive call has one bit on both sides and so ends in the branch above.
  for (int i = out.length - 1; i >= 0; i--)
    Not(sd, in[i], out[i]);
}

void Probe(const SD &sd, const Signals &in, const std::string &label, const int numberOfPartitions,
           const int *partitionSize, const SourcePlace &where) {
  const CircuitCall call(where);
  // A count of 0 or less means no partitions, and partitionSize is then never read. A positive
  // count without a list would dereference null in the loop.
  if (numberOfPartitions > 0 && !partitionSize) {
    fatalError(
        text({"ERROR--Partitioned Probe at ", sd.graphicPosition,
              " with no partitionSize list, in.length = ", in.length, " -- can't continue."}),
        {callPlace(), "missing argument", sd.graphicPosition,
         text({"Probe: numberOfPartitions ", numberOfPartitions,
               " needs a partitionSize list of as many sizes"})});
  }
  // partition indexes the size list and inPartition counts the probes since the last spacer. The
  // loop starts at the highest bit, so partitionSize[0] applies to the top bits.
  int partition = 0;
  int inPartition = 0;
  for (int bit = in.length - 1; bit >= 0; bit--) {
    if (numberOfPartitions > 0) {
      // Past the end of the list its last size repeats. With 8 bits and sizes 2 and 3 the probes
      // are bits 7 to 6, a spacer, 5 to 3, a spacer, then 2 to 0.
      const int size =
          partitionSize[partition < numberOfPartitions ? partition : numberOfPartitions - 1];
      // The spacer is placed only when another bit follows, so none comes after bit 0 even when
      // the last partition is full.
      if (inPartition == size) {
        Space(sd);
        partition++;
        inPartition = 0;
      }
    }
    const Signal probed = in[bit];
    static const ComponentKind &row = kindRow("Probe");
    // Every bit gets the same label unchanged; with an empty label each probe shows the name of
    // its own bit signal.
    addProbe(row, sd, probed, label);
    inPartition++;
  }
}

void ProbeH(const SD &sd, const Signals &in, const std::string &label, const SourcePlace &where) {
  const CircuitCall call(where);
  // Unlike the other probes, a width error here is counted and the call returns, so the process
  // goes on without these probes.
  if (in.length > probeHColumns) {
    countLengthError("ProbeH", sd, {{"in", in.length}},
                     text({"ProbeH: in may have at most ", bitCount(probeHColumns),
                           ", one column each (got ", in.length, ")"}));
    return;
  }
  SD column(sd, "1z");
  // The level is set back to the caller's, so the probes are registered at the level of sd
  // whatever the nested position was given.
  column.graphicLevel = sd.graphicLevel;
  // A reference to the last character of column's own position text, the 'z' of "1z". Writing
  // through it moves the position that the next Probe call receives.
  char &columnLabel = column.graphicPosition[strlen(column.graphicPosition) - 1];
  // Only a labelled vector is numbered, as "d[0]", "d[1]". A single bit keeps the plain label, and
  // an empty label is passed on empty so that addProbe can use the signal name.
  const bool numbered = !label.empty() && in.length > 1;
  // Runs upward, unlike the other vector forms: bit 0 takes column 'z' and bit 1 column 'y'. With
  // 90 bits, bit 89 lands on the space, the last column.
  for (int bit = 0; bit < in.length; bit++) {
    const std::string bitLabel = numbered ? text({label, "[", bit, "]"}) : label;
    Probe(column, in[bit], bitLabel);
    columnLabel = nextProbeHColumn(columnLabel);
  }
}

void ProbeByte(const SD &sd, const Signals &in, const std::string &label,
               const SourcePlace &where) {
  const CircuitCall call(where);
  // Ends the process unless in has exactly 8 bits, so no return is needed here.
  checkByteProbe("ProbeByte", sd, in);
  static const ComponentKind &row = kindRow("ProbeByte");
  addProbe(row, sd, in, label);
}

void ProbeByteH(const SD &sd, const Signals &in, const std::string &label,
                const SourcePlace &where) {
  const CircuitCall call(where);
  checkByteProbe("ProbeByteH", sd, in);
  static const ComponentKind &row = kindRow("ProbeByteH");
  addProbe(row, sd, in, label);
}

void Space(const SD &sd, const SourcePlace &where) {
  const CircuitCall call(where);
  static const ComponentKind &row = kindRow("Space");
  // A spacer has no pins and no decal of its own; Probe places one between partitions.
  const ComponentRegistration space = registrationOf(row);
  addComponent(space, sd);
}

namespace {

// Each bit's pane names its own key and bit: "a:d[3]", "b:d[2]", ...; a
// one-bit switch shows its key and its name or label.
std::string switchDecal(char key, const Signal &out, int bit, const std::string &label) {
  const std::string keyText(1, key);
  // The one-bit signal may be a temporary, so its name is copied into the result within the same
  // expression and no pointer to it is kept.
  if (label.empty())
    return text({keyText, ":", nameOf(out[bit])});
  if (out.length == 1)
    return text({keyText, ":", label});
  return text({keyText, ":", label, "[", std::to_string(bit), "]"});
}

} // namespace

void Switch(const SD &sd, const Signal &out, const char &keyChar, const Signal &init,
            const std::string &label, const SourcePlace &where) {
  const CircuitCall call(where);
  // Only init is checked, because its serialNumber[0] is read for every bit. An empty out passes,
  // and the loop then registers nothing.
  if (init.length < 1) {
    countLengthError("Switch", sd, {{"out", out.length}, {"init", init.length}},
                     "Switch: init must have at least 1 bit, its bit 0 the level before the first "
                     "key press (got 0)");
    return;
  }
  for (int bit = out.length - 1; bit >= 0; bit--) {
    // Keys follow the order of registration: with keyChar 'a' and out 4 bits, bit 3 gets 'a' and
    // bit 0 gets 'd'.
    const char key = static_cast<char>(keyChar + (out.length - 1 - bit));
    // Ties the key to the signal number of this one bit, so every bit of a vector switch has its
    // own entry.
    phaseOne->switchList.add(out.serialNumber[bit], key);
    const std::string decal = switchDecal(key, out, bit, label);
    static const ComponentKind &row = kindRow("Switch");
    // All bits share bit 0 of init as their starting level; further bits of init are ignored. The
    // serial number of the signal is passed, not a level read now.
    addStimulus(row, decal.c_str(), sd, out[bit], {init.serialNumber[0]});
  }
}

void Pulser(const SD &sd, const Signal &out, const char &keyChar, const int &duration,
            const Signal &init, const SourcePlace &where) {
  const CircuitCall call(where);
  if (!drivesFromInit("Pulser", sd, out, init))
    return;
  // addStimulus takes a C string, so the single key needs its terminator.
  const char decal[] = {keyChar, '\0'};
  // Must follow the width check, since it reads bit 0 of out. Only that bit gets a key, although
  // the whole of out is registered.
  phaseOne->switchList.add(out.serialNumber[0], keyChar);
  static const ComponentKind &row = kindRow("Pulser");
  addStimulus(row, decal, sd, out, {duration, init.serialNumber[0]});
}

void PowerOn(const SD &sd, const Signal &out, const int &time, const Signal &init,
             const SourcePlace &where) {
  const CircuitCall call(where);
  if (!drivesFromInit("PowerOn", sd, out, init))
    return;
  static const ComponentKind &row = kindRow("PowerOn");
  // No key is involved, so unlike Switch and Pulser nothing is added to switchList; the same holds
  // for Clock.
  addStimulus(row, "PowerOn", sd, out, {time, init.serialNumber[0]});
}

void Clock(const SD &sd, const Signal &out, const int &duration, const int &offset,
           const int &period, const Signal &init, const SourcePlace &where) {
  const CircuitCall call(where);
  if (!drivesFromInit("Clock", sd, out, init))
    return;
  static const ComponentKind &row = kindRow("Clock");
  // The order here is duration, offset, period, while nothing but position tells the three times
  // apart; reordering them would compile without complaint.
  addStimulus(row, "Clock", sd, out, {duration, offset, period, init.serialNumber[0]});
}

void Stop(const SD &sd, const Signal &in, const SourcePlace &where) {
  const CircuitCall call(where);
  // Wider inputs are accepted and passed on whole; only an empty one is refused.
  if (in.length < 1) {
    countLengthError("Stop", sd, {{"in", in.length}}, "Stop: in must have at least 1 bit (got 0)");
    return;
  }
  static const ComponentKind &row = kindRow("Stop");
  addComponentOfKind(row, "Stop", sd, in, noSignals(), noSignals());
}

// Neither form of Module checks a width, so in and out are registered with whatever lengths they
// have.
void Module(const SD &sd, const Signals &in, const Signal &out, const SourcePlace &where) {
  const CircuitCall call(where);
  addModule(sd, "Module", in, out);
}

void Module(const SD &sd, const char *tag, const Signals &in, const Signal &out,
            const SourcePlace &where) {
  const CircuitCall call(where);
  // A null tag gives the same decal as the form without a tag, while an empty string is passed on
  // as it is.
  addModule(sd, tag ? tag : "Module", in, out);
}

} // namespace kirvan
