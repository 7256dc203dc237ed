// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Registration of the small-scale components: what each constructor puts in
// the tables, in which order, and its width errors.
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "Ph2.h"
#include "Schmtc.h"
#include "Sim.h"
#include "TestNetlist.h"
#include "iconData.h"
#include "ssiPh1.h"
#include "ssiRT.h"

using namespace kirvan;

// Builds small netlists through buildTestNetlist and then reads the component tables of phaseTwo
// back, comparing pins, callbacks, decals and key entries with expected values. Components are
// addressed by registration index, so the order of constructor calls inside a build lambda decides
// which index each later check uses. Pins are compared as signal serial numbers, fetched by the
// small helpers and by bits. Width errors come in two kinds: those after which the build returns,
// checked through lastFatalDiagnosticCount and the captured text, and those that end the process,
// checked in death tests. The fixture tears the netlist down after each test.
extern int lastFatalDiagnosticCount; // the count of the last netlist built

namespace {

std::vector<int> pins(int n, const int *serials) {
  // A count of zero gives an empty vector without touching the pointer, so a component with no
  // pins of a kind can be compared with an empty list.
  return n > 0 ? std::vector<int>(serials, serials + n) : std::vector<int>();
}
std::vector<int> dataOf(int c) {
  return pins(phaseTwo->numberOfDataInputs[c], phaseTwo->dataInputs[c]);
}
std::vector<int> controlOf(int c) {
  return pins(phaseTwo->numberOfControlInputs[c], phaseTwo->controlInputs[c]);
}
std::vector<int> outputsOf(int c) {
  return pins(phaseTwo->numberOfOutputs[c], phaseTwo->outputs[c]);
}
std::vector<int> parametersOf(int c) {
  // Integer parameters hold plain numbers and signal serial numbers alike, so an expected list may
  // mix the two: for Clock it is three numbers followed by the serial of the first init bit.
  return pins(phaseTwo->numberOfIntegerParameters[c], phaseTwo->integerParameters[c]);
}
// Serial numbers of bits of s, in the order given.
std::vector<int> bits(const Signal &s, std::initializer_list<int> indices) {
  std::vector<int> serials;
  // The order of the indices is kept, because pin order is part of what the tests check: {7, 6}
  // and {6, 7} are different expectations.
  for (int i : indices)
    serials.push_back(s.serialNumber[i]);
  return serials;
}

class SsiPh1Test : public testing::Test {
protected:
  // Runs after each test body, also when a failed ASSERT has left the body early, so tests need no
  // cleanup of their own.
  void TearDown() override { tearDownTestNetlist(); }
};

// Every field a constructor sets, for one component of each kind.
struct Registration {
  const char *kind;
  // Must register exactly one component, since the test looks only at index 0 and first asserts a
  // count of one. It gets a 2-bit in and a 1-bit out and may ignore either.
  std::function<void(const Signal &in, const Signal &out)> place;
  // A nullptr here or in the two handler fields below is itself an expectation: the table entry
  // must then be null, not merely unchecked.
  void (*evaluate)(int);
  // Compared by address, so a row has to name the very array that the constructor stores, not one
  // with equal contents.
  const int *icon;
  void (*drawDynamic)(int);
  void (*xEvent)(int);
  int outputOverloadable;
  int selfActivating;
  // The decal expected when the designation carries none of its own. The ProbeByte row passes an
  // empty label and so expects the signal's name, "in"; the Switch row expects its key and the
  // signal name, "k:out".
  const char *decal;
  int dataInputs, controlInputs, outputs; // counts, with a 2-bit in and a 1-bit out
};

// Shared by most tests, which is why positions read "2c" and error texts say "at 2c". Changing it
// means changing those expected strings too.
const SD here("2c");

// Rows with one data and one control input split the 2-bit signal: in[0] and in[1] go in as
// separate operands. Gates that take the whole signal expect two data inputs and no control input.
// A new component kind needs a row here to have its callbacks, flags and pin counts checked.
const Registration registrations[] = {
    {"Tsb", [](const Signal &in, const Signal &out) { Tsb(here, in[0], in[1], out); }, tsb, tsbIcon,
     nullptr, nullptr, 1, 0, "Tsb", 1, 1, 1},
    {"Nand", [](const Signal &in, const Signal &out) { Nand(here, in, out); }, nand, nandIcon,
     nullptr, nullptr, 0, 0, "Nand", 2, 0, 1},
    {"Nor", [](const Signal &in, const Signal &out) { Nor(here, in, out); }, nor, norIcon, nullptr,
     nullptr, 0, 0, "Nor", 2, 0, 1},
    {"Xor", [](const Signal &in, const Signal &out) { Xor(here, in, out); }, xorGate, xorIcon,
     nullptr, nullptr, 0, 0, "Xor", 2, 0, 1},
    {"Xnor", [](const Signal &in, const Signal &out) { Xnor(here, in, out); }, xnor, xnorIcon,
     nullptr, nullptr, 0, 0, "Xnor", 2, 0, 1},
    {"MultiLevelCompare",
     [](const Signal &in, const Signal &out) { MultiLevelCompare(here, in, out); },
     multiLevelCompare, rectIcon, nullptr, nullptr, 0, 0, "mLevCmp", 2, 0, 1},
    {"Iand", [](const Signal &in, const Signal &out) { Iand(here, in[0], in[1], out); }, iand,
     iAndIcon, nullptr, nullptr, 0, 0, "Iand", 1, 1, 1},
    {"Inand", [](const Signal &in, const Signal &out) { Inand(here, in[0], in[1], out); }, inand,
     iNandIcon, nullptr, nullptr, 0, 0, "Inand", 1, 1, 1},
    {"CiOr", [](const Signal &in, const Signal &out) { CiOr(here, in[0], in[1], out); }, cior,
     CiOrIcon, nullptr, nullptr, 0, 0, "CiOr", 1, 1, 1},
    {"CiNor", [](const Signal &in, const Signal &out) { CiNor(here, in[0], in[1], out); }, cinor,
     CiNorIcon, nullptr, nullptr, 0, 0, "CiNor", 1, 1, 1},
    {"And", [](const Signal &in, const Signal &out) { And(here, in, out); }, andGate, andIcon,
     nullptr, nullptr, 0, 0, "And", 2, 0, 1},
    {"Or", [](const Signal &in, const Signal &out) { Or(here, in, out); }, orGate, orIcon, nullptr,
     nullptr, 0, 0, "Or", 2, 0, 1},
    {"Not", [](const Signal &in, const Signal &out) { Not(here, in[0], out); }, notGate, notIcon,
     nullptr, nullptr, 0, 0, "Not", 1, 0, 1},
    {"Probe", [](const Signal &in, const Signal &) { Probe(here, in[0], "p", 0, nullptr); },
     nullptr, circleIcon, probe, nullptr, 0, 0, "p", 1, 0, 0},
    {"ProbeByte", [](const Signal &in, const Signal &) { ProbeByte(here, in, ""); }, nullptr,
     circleIcon, probebyte, nullptr, 0, 0, "in", 2, 0, 0},
    {"ProbeByteH", [](const Signal &in, const Signal &) { ProbeByteH(here, in, "byte"); }, nullptr,
     circleIcon, probebyteh, nullptr, 0, 0, "byte", 2, 0, 0},
    {"Space", [](const Signal &, const Signal &) { Space(here); }, nullptr, spaceIcon, nullptr,
     nullptr, 0, 0, "", 0, 0, 0},
    {"Switch", [](const Signal &, const Signal &out) { Switch(here, out, 'k', Zero, ""); }, nullptr,
     rectIcon, switchPane, toggleSwitch, 0, 1, "k:out", 0, 0, 1},
    {"Pulser", [](const Signal &, const Signal &out) { Pulser(here, out, 'p', 30, Zero); }, nullptr,
     rectIcon, switchPane, togglePulser, 0, 1, "p", 0, 0, 1},
    {"PowerOn", [](const Signal &, const Signal &out) { PowerOn(here, out, 30, Zero); }, powerOn,
     rectIcon, switchPane, nullptr, 0, 1, "PowerOn", 0, 0, 1},
    {"Clock", [](const Signal &, const Signal &out) { Clock(here, out, 20, 0, 50, Zero); }, clock,
     rectIcon, switchPane, nullptr, 0, 1, "Clock", 0, 0, 1},
    {"Stop", [](const Signal &in, const Signal &) { Stop(here, in); }, stop, rectIcon, nullptr,
     nullptr, 0, 0, "Stop", 2, 0, 0},
    {"Module", [](const Signal &in, const Signal &out) { Module(here, in, out); }, nullptr,
     rectIcon, nullptr, nullptr, 1, 0, "Module", 2, 0, 1},
    {"Module with tag", [](const Signal &in, const Signal &out) { Module(here, "Adder", in, out); },
     nullptr, rectIcon, nullptr, nullptr, 1, 0, "Adder", 2, 0, 1},
};

TEST_F(SsiPh1Test, EachKindRegistersItsFields) {
  for (const Registration &r : registrations) {
    // Each row gets its own build, so the component under test is at index 0 every time.
    buildTestNetlist([&] {
      Signal in(2, "in");
      Signal out(1, "out");
      r.place(in, out);
    });
    // An ASSERT, because the checks below index component 0 and would mean nothing without it. A
    // failure here ends the whole test, so the later rows are not tried.
    ASSERT_EQ(phaseTwo->numberOfComponents, 1) << r.kind;
    EXPECT_EQ(phaseTwo->logicEvaluate[0], r.evaluate) << r.kind;
    EXPECT_EQ(phaseTwo->iconArrays[0], r.icon) << r.kind;
    EXPECT_EQ(phaseTwo->drawDynamic[0], r.drawDynamic) << r.kind;
    EXPECT_EQ(phaseTwo->xEventTriggered[0], r.xEvent) << r.kind;
    // This entry and the secondary evaluator are the same for every row, so they are fixed here
    // instead of taking a column in the table.
    EXPECT_EQ(phaseTwo->heapQueueEventTriggered[0], nullptr) << r.kind;
    EXPECT_EQ(phaseTwo->secondaryEvaluate[0].s, nullptr) << r.kind;
    EXPECT_EQ(phaseTwo->outputOverloadable[0], r.outputOverloadable) << r.kind;
    EXPECT_EQ(phaseTwo->selfActivating[0], r.selfActivating) << r.kind;
    EXPECT_STREQ(phaseTwo->decal[0], r.decal) << r.kind;
    // Position and level both follow from the shared designation: a plain "2c" gives level 1,
    // while the nested one in the ProbeH test gives level 2.
    EXPECT_STREQ(phaseTwo->rcpos[0], "2c") << r.kind;
    EXPECT_EQ(phaseTwo->graphicLevel[0], 1) << r.kind;
    EXPECT_EQ(phaseTwo->numberOfDataInputs[0], r.dataInputs) << r.kind;
    EXPECT_EQ(phaseTwo->numberOfControlInputs[0], r.controlInputs) << r.kind;
    EXPECT_EQ(phaseTwo->numberOfOutputs[0], r.outputs) << r.kind;
    EXPECT_EQ(phaseTwo->numberOfByteParameters[0], 0) << r.kind;
    EXPECT_EQ(phaseTwo->numberOfInternal32BitVariables[0] +
                  phaseTwo->numberOfInternal16BitVariables[0] +
                  phaseTwo->numberOfInternal8BitVariables[0],
              0)
        << r.kind;
  }
}

TEST_F(SsiPh1Test, PinsAndParametersInSignalOrder) {
  // Held by pointers outside the lambda so that the signals outlive the build; the expectations
  // below need their serial numbers after the lambda has returned.
  std::unique_ptr<Signal> a, b, q;
  buildTestNetlist([&] {
    a = std::make_unique<Signal>(3, "a");
    b = std::make_unique<Signal>(2, "b");
    q = std::make_unique<Signal>(2, "q");
    Tsb(here, (*a)[0], (*b)[1], (*q)[0]);      // 0
    // The operands cross over in the tables: the first, b, becomes the control pins and the
    // second, a, the data pins. Tsb above does the opposite, with its first operand as data and
    // its second as control.
    Iand(here, *b, *a, (*q)[1]);               // 1: data inComplement, control inTrue
    Module(here, "M", (*a, *b), (*q, *b));     // 2
    Stop(here, *a);                            // 3
    Clock(here, *q, 20, 5, 50, (*b, One));     // 4: init bit 0 is One
    PowerOn(here, *q, 30, *b);                 // 5
    Pulser(here, *q, 'p', 12, One);            // 6
    // A 2-bit output makes two components, so this one call fills indices 7 and 8, with the higher
    // bit q[1] first.
    Switch(here, *q, 's', (*a).sub(1, 2), ""); // 7, 8: init bit 0 is a[2]
  });
  EXPECT_EQ(dataOf(0), bits(*a, {0}));
  EXPECT_EQ(controlOf(0), bits(*b, {1}));
  EXPECT_EQ(outputsOf(0), bits(*q, {0}));
  EXPECT_EQ(dataOf(1), bits(*a, {0, 1, 2}));
  EXPECT_EQ(controlOf(1), bits(*b, {0, 1}));
  // In a comma list the right-hand signal takes the lowest indices, so (a, b) yields b[0], b[1]
  // and then a[0], a[1], a[2].
  EXPECT_EQ(dataOf(2), (std::vector<int>{b->serialNumber[0], b->serialNumber[1], a->serialNumber[0],
                                         a->serialNumber[1], a->serialNumber[2]}));
  EXPECT_EQ(outputsOf(2), (std::vector<int>{b->serialNumber[0], b->serialNumber[1],
                                            q->serialNumber[0], q->serialNumber[1]}));
  EXPECT_EQ(dataOf(3), bits(*a, {0, 1, 2}));
  EXPECT_EQ(outputsOf(4), bits(*q, {0, 1}));
  // The three numbers come in argument order, then the serial of init bit 0. That bit is One, the
  // right-hand member of (b, One), and its serial number is 1.
  EXPECT_EQ(parametersOf(4), (std::vector<int>{20, 5, 50, 1}));
  EXPECT_EQ(parametersOf(5), (std::vector<int>{30, b->serialNumber[0]}));
  EXPECT_EQ(outputsOf(6), bits(*q, {0, 1}));
  EXPECT_EQ(parametersOf(6), (std::vector<int>{12, 1}));
  EXPECT_EQ(outputsOf(7), bits(*q, {1}));
  EXPECT_EQ(outputsOf(8), bits(*q, {0}));
  // The init signal has a single bit for two switches, and both components carry that same bit,
  // a[2], as their parameter.
  EXPECT_EQ(parametersOf(7), bits(*a, {2}));
  EXPECT_EQ(parametersOf(8), bits(*a, {2}));
}

TEST_F(SsiPh1Test, SlicedAndRegistersFromTheHighestOutputBit) {
  std::unique_ptr<Signal> in, out;
  buildTestNetlist([&] {
    in = std::make_unique<Signal>(8, "in");
    out = std::make_unique<Signal>(2, "out");
    // Eight inputs over two outputs give four inputs per gate. Gate 0 drives out[1] from in[7] to
    // in[4] and gate 1 drives out[0] from in[3] to in[0], with the pins inside each slice also
    // listed from the top down.
    And(here, *in, *out);
  });
  ASSERT_EQ(phaseTwo->numberOfComponents, 2);
  EXPECT_EQ(outputsOf(0), bits(*out, {1}));
  EXPECT_EQ(dataOf(0), bits(*in, {7, 6, 5, 4}));
  EXPECT_EQ(outputsOf(1), bits(*out, {0}));
  EXPECT_EQ(dataOf(1), bits(*in, {3, 2, 1, 0}));
}

TEST_F(SsiPh1Test, TwoOperandGatesPairBitsOrSpreadAOneBitOperand) {
  std::unique_ptr<Signal> a, b, w, out;
  buildTestNetlist([&] {
    a = std::make_unique<Signal>(1, "a");
    b = std::make_unique<Signal>(4, "b");
    w = std::make_unique<Signal>(4, "w");
    out = std::make_unique<Signal>(4, "out");
    // Each of these calls registers four gates, one per output bit, so the second starts at index
    // 4 and the third at index 8.
    And(here, *a, *b, *out); // 0..3
    Or(here, *w, *a, *out);  // 4..7
    Or(here, *w, *b, *out);  // 8..11
  });
  ASSERT_EQ(phaseTwo->numberOfComponents, 12);
  for (int k = 0; k < 4; k++) {
    // Gates are registered from the highest bit down: k = 0 stands for bit 3 and k = 3 for bit 0.
    const int i = 3 - k;
    EXPECT_EQ(outputsOf(k), bits(*out, {i})) << k;
    // The second operand's bit comes first among the data inputs. Here that is b[i], followed by
    // a[0], the single bit that is repeated for all four gates.
    EXPECT_EQ(dataOf(k), (std::vector<int>{b->serialNumber[i], a->serialNumber[0]})) << k;
    EXPECT_EQ(phaseTwo->logicEvaluate[k], andGate);
    EXPECT_EQ(dataOf(4 + k), (std::vector<int>{a->serialNumber[0], w->serialNumber[i]})) << k;
    EXPECT_EQ(phaseTwo->logicEvaluate[4 + k], orGate);
    EXPECT_EQ(dataOf(8 + k), (std::vector<int>{b->serialNumber[i], w->serialNumber[i]})) << k;
  }
}

TEST_F(SsiPh1Test, VectorNotRegistersOneInverterPerBit) {
  std::unique_ptr<Signal> in, out;
  buildTestNetlist([&] {
    in = std::make_unique<Signal>(3, "in");
    out = std::make_unique<Signal>(3, "out");
    Not(here, *in, *out);
  });
  ASSERT_EQ(phaseTwo->numberOfComponents, 3);
  for (int k = 0; k < 3; k++) {
    // Input and output run down together, so component 0 inverts in[2] onto out[2] and component 2
    // inverts in[0] onto out[0].
    EXPECT_EQ(dataOf(k), bits(*in, {2 - k}));
    EXPECT_EQ(outputsOf(k), bits(*out, {2 - k}));
  }
}

TEST_F(SsiPh1Test, MultiBitSwitchBindsConsecutiveKeysFromTheHighestBit) {
  std::unique_ptr<Signal> d;
  buildTestNetlist([&] {
    d = std::make_unique<Signal>(4, "d");
    // The given key belongs to the highest bit and the following characters to the bits below it,
    // so 'a' on four bits uses up 'a' to 'd'. With an empty label the decal falls back on the
    // signal's name.
    Switch(here, *d, 'a', Zero, "");
  });
  ASSERT_EQ(phaseTwo->numberOfComponents, 4);
  ASSERT_EQ(phaseTwo->numberOfSwitches, 4);
  const char *const decals[] = {"a:d[3]", "b:d[2]", "c:d[1]", "d:d[0]"};
  for (int k = 0; k < 4; k++) {
    EXPECT_STREQ(phaseTwo->decal[k], decals[k]);
    EXPECT_EQ(outputsOf(k), bits(*d, {3 - k}));
    // A key entry holds the key character, the component index and the serial number of the output
    // bit. For k = 2 that is 'c', 2 and the serial of d[1].
    EXPECT_EQ(phaseTwo->activationsFromWindow[k][0], 'a' + k);
    EXPECT_EQ(phaseTwo->activationsFromWindow[k][1], k);
    EXPECT_EQ(phaseTwo->activationsFromWindow[k][2], d->serialNumber[3 - k]);
  }
}

TEST_F(SsiPh1Test, SwitchAndPulserDecalsAndKeyEntries) {
  buildTestNetlist([] {
    Signal c(1, "c");
    Signal p(2, "p");
    Switch(SD("1a"), c, 'c', Zero, "");      // 0
    // Uses the same key and the same signal as the switch before it. Both keep their own key
    // entry, so one key may stand for several components.
    Switch(SD("2a"), c, 'c', Zero, "carry"); // 1
    Switch(SD("3a"), c, 'x', Zero, "");      // 2
    Pulser(SD("4a"), p, '7', 5, Zero);       // 3
    Switch(SD("5a"), p, '1', Zero, "n");     // 4, 5
  });
  // The decal is the key, a colon and then the label, or the signal name when the label is empty.
  // A bit index is added only for a multi-bit output, as in "1:n[1]" below, and a Pulser shows its
  // key alone.
  EXPECT_STREQ(phaseTwo->decal[0], "c:c");
  EXPECT_STREQ(phaseTwo->decal[1], "c:carry");
  EXPECT_STREQ(phaseTwo->decal[3], "7");
  EXPECT_STREQ(phaseTwo->decal[4], "1:n[1]");
  EXPECT_STREQ(phaseTwo->decal[5], "2:n[0]");
  ASSERT_EQ(phaseTwo->numberOfSwitches, 6);
  // The third column holds literal serial numbers: c gets 2, p[0] gets 3 and p[1] gets 4. The
  // Pulser drives both bits of p but enters only p[0], whereas the 2-bit Switch has one entry per
  // bit, p[1] before p[0]. Declaring another signal ahead of these would shift the numbers.
  const int expected[6][3] = {{'c', 0, 2}, {'c', 1, 2}, {'x', 2, 2},
                              {'7', 3, 3}, {'1', 4, 4}, {'2', 5, 3}};
  for (int j = 0; j < 6; j++)
    for (int f = 0; f < 3; f++)
      EXPECT_EQ(phaseTwo->activationsFromWindow[j][f], expected[j][f]) << j << " " << f;
}

TEST_F(SsiPh1Test, DesignationDecalReplacesTheDefault) {
  buildTestNetlist([] {
    Signal c(1, "c");
    Signal d(1, "d");
    // The text in the designation wins over all three kinds of default: the gate's kind name here,
    // the key with its label for the Switch and the label argument for the Probe.
    And(SD("1a", "mine"), c, d);
    Switch(SD("2a", "key"), c, 'c', Zero, "carry");
    Probe(SD("3a", "look"), c, "label", 0, nullptr);
  });
  EXPECT_STREQ(phaseTwo->decal[0], "mine");
  EXPECT_STREQ(phaseTwo->decal[1], "key");
  EXPECT_STREQ(phaseTwo->decal[2], "look");
}

// The decal of each component, in registration order.
std::vector<std::string> decals() {
  std::vector<std::string> all;
  for (int c = 0; c < phaseTwo->numberOfComponents; c++)
    all.push_back(phaseTwo->decal[c]);
  return all;
}

TEST_F(SsiPh1Test, PartitionedProbesPlaceSpacersBetweenPartitions) {
  struct Case {
    int bits;
    // Partition sizes count from the highest bit, and bits left over form a last group. With 6
    // bits and sizes {4, 1}, bits 5 to 2 come first, then a spacer, bit 1, another spacer and bit
    // 0. A spacer shows up as an empty decal.
    std::vector<int> sizes;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {3, {}, {"d[2]", "d[1]", "d[0]"}},
      {6, {4, 1}, {"d[5]", "d[4]", "d[3]", "d[2]", "", "d[1]", "", "d[0]"}},
      {8, {4}, {"d[7]", "d[6]", "d[5]", "d[4]", "", "d[3]", "d[2]", "d[1]", "d[0]"}},
      {4, {1, 2}, {"d[3]", "", "d[2]", "d[1]", "", "d[0]"}},
  };
  for (const Case &c : cases) {
    buildTestNetlist([&] {
      Signal d(c.bits, "d");
      // An empty size list passes a count of zero, which asks for no partitioning, so the pointer
      // passed with it does not matter.
      Probe(here, d, "", static_cast<int>(c.sizes.size()), c.sizes.data());
    });
    EXPECT_EQ(decals(), c.order) << c.bits << " bits";
    for (int k = 0; k < phaseTwo->numberOfComponents; k++)
      EXPECT_EQ(phaseTwo->iconArrays[k], phaseTwo->decal[k][0] ? circleIcon : spaceIcon);
  }
}

TEST_F(SsiPh1Test, ProbeHPlacesBitsRightToLeftInOneRow) {
  // A designation nested in another: the outer position and the inner module name prefix each
  // probe's position, giving "2b.ac.1z", and raise the graphic level to 2.
  const SD module(SD("2b"), "ac");
  buildTestNetlist([&] {
    Signal d(3, "d");
    Signal e(1, "e");
    ProbeH(module, d, "d");
    // Starts again at 'z' although the call before already used that position, because each call
    // counts from its own bit 0. Being one bit wide, the signal also gets the plain label "d"
    // without an index.
    ProbeH(module, e, "d");
    ProbeH(here, d, "");
  });
  EXPECT_EQ(decals(),
            (std::vector<std::string>{"d[0]", "d[1]", "d[2]", "d", "d[0]", "d[1]", "d[2]"}));
  const char *positions[] = {"2b.ac.1z", "2b.ac.1y", "2b.ac.1x", "2b.ac.1z",
                             "2c.1z",    "2c.1y",    "2c.1x"};
  for (int k = 0; k < 7; k++) {
    EXPECT_STREQ(phaseTwo->rcpos[k], positions[k]) << k;
    // The first four components come from the two calls with the nested designation, three bits
    // and one bit; the other three were placed at the top level.
    EXPECT_EQ(phaseTwo->graphicLevel[k], k < 4 ? 2 : 1) << k;
  }
}

TEST_F(SsiPh1Test, ProbeHSkipsThePointAndStopsAtTheLastPrintableCharacter) {
  buildTestNetlist([] {
    Signal wide(90, "w");
    ProbeH(here, wide, "");
  });
  ASSERT_EQ(phaseTwo->numberOfComponents, 90);
  // Columns run down the ASCII codes from 'z', 122: bit 75 gets 122 - 75 = 47, a slash. Code 46 is
  // the point that separates the parts of a position, so it is skipped and bit 76 gets 45, a minus
  // sign.
  EXPECT_STREQ(phaseTwo->rcpos[75], "2c.1/");
  EXPECT_STREQ(phaseTwo->rcpos[76], "2c.1-");
  // After the skipped point, bit 89 gets 122 - 90 = 32, the space, which is the lowest printable
  // code. A 91st bit would need 31, so 90 is the widest signal that fits.
  EXPECT_STREQ(phaseTwo->rcpos[89], "2c.1 ");
  std::string errors;
  buildTestNetlist(
      [] {
        Signal wider(91, "w");
        ProbeH(here, wider, "");
      },
      &errors);
  EXPECT_EQ(phaseTwo->numberOfComponents, 0);
  EXPECT_EQ(lastFatalDiagnosticCount, 1);
  // Searches within the text instead of comparing all of it, so other build messages around the
  // error do no harm.
  EXPECT_NE(errors.find("ERROR -- ProbeH at 2c length error:  in.length = 91\n"), std::string::npos)
      << errors;
}

// Survivable errors: one line, one fatal diagnostic, nothing registered.
TEST_F(SsiPh1Test, EmptyStimulusSignalsAreCountedAndRegisterNothing) {
  struct Case {
    // Gets a signal of no bits and one of a single bit. Each case makes exactly one argument
    // empty, and the lengths in its message show which.
    std::function<void(const Signal &none, const Signal &bit)> place;
    const char *message;
  };
  const Case cases[] = {
      {[](const Signal &none, const Signal &) { Pulser(here, none, 'p', 5, Zero); },
       "ERROR -- Pulser at 2c length error:  out.length = 0 init.length = 1\n"},
      {[](const Signal &none, const Signal &bit) { Pulser(here, bit, 'p', 5, none); },
       "ERROR -- Pulser at 2c length error:  out.length = 1 init.length = 0\n"},
      {[](const Signal &none, const Signal &) { PowerOn(here, none, 5, Zero); },
       "ERROR -- PowerOn at 2c length error:  out.length = 0 init.length = 1\n"},
      {[](const Signal &none, const Signal &bit) { Clock(here, bit, 5, 0, 10, none); },
       "ERROR -- Clock at 2c length error:  out.length = 1 init.length = 0\n"},
      {[](const Signal &none, const Signal &bit) { Switch(here, bit, 's', none, ""); },
       "ERROR -- Switch at 2c length error:  out.length = 1 init.length = 0\n"},
      {[](const Signal &none, const Signal &) { Stop(here, none); },
       "ERROR -- Stop at 2c length error:  in.length = 0\n"},
  };
  for (const Case &c : cases) {
    std::string errors;
    buildTestNetlist(
        [&] {
          const Signal none(0, "UnNamed");
          Signal bit(1, "bit");
          c.place(none, bit);
        },
        &errors);
    EXPECT_EQ(phaseTwo->numberOfComponents, 0) << c.message;
    // Checked apart from the components because Switch and Pulser also add key entries, and an
    // entry left behind would point to a component that was not registered.
    EXPECT_EQ(phaseTwo->numberOfSwitches, 0) << c.message;
    EXPECT_EQ(lastFatalDiagnosticCount, 1) << c.message;
    // Keeps the first line with its newline. If there were no newline, npos + 1 would wrap to 0
    // and leave an empty string, which still fails the comparison.
    EXPECT_EQ(errors.substr(0, errors.find('\n') + 1), c.message);
  }
}

TEST_F(SsiPh1Test, SwitchOnAnEmptySignalWithALabelRegistersNothing) {
  std::string errors;
  buildTestNetlist(
      [] {
        const Signal none(0, "UnNamed");
        // Differs from the empty init signal in the test above: with no output bits there is no
        // switch to register, and that counts as no error at all.
        Switch(here, none, 's', Zero, "label");
      },
      &errors);
  EXPECT_EQ(phaseTwo->numberOfComponents, 0);
  EXPECT_EQ(lastFatalDiagnosticCount, 0);
}

// The whole of standard error, but for the location lines, must be `message`.
testing::Matcher<const std::string &> exactly(const std::string &message) {
  return equalsButForLocationLines(message);
}

struct FatalCase {
  // The arguments are 1, 2, 3 and 0 bits wide, in that order, so a case can be read against the
  // lengths in its message.
  std::function<void(const Signal &one, const Signal &two, const Signal &three, const Signal &none)>
      place;
  const char *message;
};

// The messages are compared in full, so spacing counts, including the two spaces after "2c" in the
// And and Or texts for an empty output.
const FatalCase fatalCases[] = {
    {[](const Signal &one, const Signal &two, const Signal &, const Signal &) {
       Tsb(here, one, one, two);
     },
     "ERROR -- Tsb (Tri-state-buffer) at 2c length error:  control.length = 1 in.length = 1 "
     "out.length = 2\n"},
    {[](const Signal &, const Signal &two, const Signal &three, const Signal &) {
       And(here, three, two);
     },
     "ERROR -- And (vector) with inputs not divisible over outputs at 2c length error:  "
     "in.length = 3 out.length = 2\n"},
    {[](const Signal &, const Signal &, const Signal &three, const Signal &none) {
       And(here, three, none);
     },
     "ERROR -- And with out.length == 0 at 2c  length error:  in.length = 3 out.length = 0\n"},
    {[](const Signal &, const Signal &two, const Signal &three, const Signal &) {
       // A 2-bit operand neither matches the three outputs nor is a single bit that could be
       // spread over them. The next case shows that a 1-bit first operand does not excuse a second
       // one of the wrong width.
       And(here, two, three, three);
     },
     "ERROR -- And (vector) component at 2c length error:  in1.length = 2 in2.length = 3 "
     "out.length = 3\n"},
    {[](const Signal &one, const Signal &two, const Signal &three, const Signal &) {
       And(here, one, three, two);
     },
     "ERROR -- And (vector) component at 2c length error:  in1.length = 1 in2.length = 3 "
     "out.length = 2\n"},
    {[](const Signal &, const Signal &two, const Signal &three, const Signal &) {
       Or(here, three, two);
     },
     "ERROR -- Or (vector) with inputs not divisible over outputs at 2c length error:  "
     "in.length = 3 out.length = 2\n"},
    {[](const Signal &, const Signal &two, const Signal &, const Signal &none) {
       Or(here, two, none);
     },
     "ERROR -- Or with out.length == 0 at 2c  length error:  in.length = 2 out.length = 0\n"},
    {[](const Signal &, const Signal &two, const Signal &three, const Signal &) {
       Or(here, three, two, two);
     },
     "ERROR -- Or (vector) component at 2c length error:  in1.length = 3 in2.length = 2 "
     "out.length = 2\n"},
    {[](const Signal &one, const Signal &, const Signal &three, const Signal &) {
       Not(here, three, one);
     },
     "ERROR -- Not (vector) at 2c length error:  in.length = 3 out.length = 1\n"},
    {[](const Signal &one, const Signal &two, const Signal &, const Signal &) {
       // Not pairs its bits strictly: a single input bit is not spread over two outputs, unlike a
       // 1-bit operand of the two-operand And and Or.
       Not(here, one, two);
     },
     "ERROR -- Not (vector) at 2c length error:  in.length = 1 out.length = 2\n"},
    {[](const Signal &, const Signal &two, const Signal &, const Signal &) {
       Nand(here, two, two);
     },
     "ERROR -- Nand at 2c length error:  in.length = 2 out.length = 2\n"},
    {[](const Signal &, const Signal &two, const Signal &, const Signal &none) {
       Nor(here, two, none);
     },
     "ERROR -- Nor at 2c length error:  in.length = 2 out.length = 0\n"},
    {[](const Signal &, const Signal &two, const Signal &three, const Signal &) {
       Xor(here, three, two);
     },
     "ERROR -- Xor at 2c length error:  in.length = 3 out.length = 2\n"},
    {[](const Signal &, const Signal &two, const Signal &three, const Signal &) {
       Xnor(here, two, three);
     },
     "ERROR -- Xnor at 2c length error:  in.length = 2 out.length = 3\n"},
    {[](const Signal &one, const Signal &, const Signal &, const Signal &) {
       // Fails on the input alone, since one output bit is accepted with a 2-bit input in the
       // registration table. The next case fails on the output instead.
       MultiLevelCompare(here, one, one);
     },
     "ERROR -- MultiLevelCompare at 2c length error:  in.length = 1 out.length = 1\n"},
    {[](const Signal &, const Signal &two, const Signal &, const Signal &) {
       MultiLevelCompare(here, two, two);
     },
     "ERROR -- MultiLevelCompare at 2c length error:  in.length = 2 out.length = 2\n"},
    {[](const Signal &one, const Signal &two, const Signal &, const Signal &) {
       Iand(here, one, two, two);
     },
     "ERROR -- Iand at 2c length error:  inTrue.length = 1 inComplement.length = 2 "
     "out.length = 2\n"},
    {[](const Signal &one, const Signal &, const Signal &three, const Signal &none) {
       Inand(here, three, one, none);
     },
     "ERROR -- Inand at 2c length error:  inTrue.length = 3 inComplement.length = 1 "
     "out.length = 0\n"},
    {[](const Signal &one, const Signal &two, const Signal &, const Signal &) {
       CiOr(here, one, one, two);
     },
     "ERROR -- CiOr at 2c length error:  inTrue.length = 1 inComplement.length = 1 "
     "out.length = 2\n"},
    {[](const Signal &one, const Signal &two, const Signal &, const Signal &) {
       CiNor(here, two, one, two);
     },
     "ERROR -- CiNor at 2c length error:  inTrue.length = 2 inComplement.length = 1 "
     "out.length = 2\n"},
    {[](const Signal &, const Signal &, const Signal &three, const Signal &) {
       // Two partitions are announced but no list of sizes is given. A null list is accepted only
       // together with a count of zero, as the Probe calls in the tests above use it.
       Probe(here, three, "", 2, nullptr);
     },
     "ERROR--Partitioned Probe at 2c with no partitionSize list, in.length = 3 -- can't "
     "continue.\n"},
};

TEST_F(SsiPh1Test, WidthErrorsOfGatesAndProbesEndTheBuild) {
  for (const FatalCase &c : fatalCases) {
    // The build runs in a child process that must exit with code 1, so the tables of the test
    // process stay as they were and only the exit code and standard error can be checked.
    EXPECT_EXIT(buildTestNetlist([&] {
                  Signal one(1, "one"), two(2, "two"), three(3, "three");
                  const Signal none(0, "UnNamed");
                  c.place(one, two, three, none);
                }),
                testing::ExitedWithCode(1), exactly(c.message));
  }
}

TEST_F(SsiPh1Test, ShortInputsCannotBeSlicedOverTheOutputs) {
  EXPECT_EXIT(buildTestNetlist([] {
                const Signal none(0, "UnNamed");
                Signal out(2, "out");
                // Zero inputs would pass a bare remainder test, as 0 % 2 is 0, and leave two gates
                // without inputs. The case pins down that this is reported as not divisible all
                // the same.
                And(here, none, out);
              }),
              testing::ExitedWithCode(1),
              exactly("ERROR -- And (vector) with inputs not divisible over outputs at 2c length "
                      "error:  in.length = 0 out.length = 2\n"));
}

} // namespace
