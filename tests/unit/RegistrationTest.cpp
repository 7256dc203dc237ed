// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Registration: components get consecutive indices and copies of everything
// they were given; switch entries carry the index of the next component; the
// collecting phase reports its counts, or stops on fatal diagnostics.
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "TestNetlist.h"
#include "addStCmp.h"

using namespace kirvan;

namespace {

// Each test collects into a netlist of its own.
class RegistrationTest : public OwnCollectionTest {
protected:
  // visibleFlag is a global that does not belong to the collected netlist, so it is set back here
  // for the next test even if a test leaves it at 0.
  void TearDown() override {
    OwnCollectionTest::TearDown();
    visibleFlag = 1;
  }
  // The nodes in list order.
  std::vector<ComponentNode *> components() const {
    std::vector<ComponentNode *> nodes;
    for (ComponentNode *n = phaseOne->componentList.start; n; n = n->ptr)
      nodes.push_back(n);
    return nodes;
  }
};

// The callbacks are never run by these tests; they exist so that each stored function pointer can
// be compared with the one handed in.
void evaluateA(int) {}
void evaluateB(int) {}
void drawA(int) {}
void keyA(int) {}
void queueA(int) {}
void blockA(int &, int, const int *, int, int *) {}
const int iconA[] = {1, 2, 3};

// A null array gives an empty vector whatever the count, so a comparison with expected values
// fails cleanly instead of reading through null. For a non-null array the count must not exceed
// its length.
std::vector<int> values(const int *array, int count) {
  return array ? std::vector<int>(array, array + count) : std::vector<int>();
}

// Serial numbers are handed out in order of construction: in takes 0 to 2, control 3, out 4 and 5.
// The expected pin arrays below are these numbers, so adding or reordering a Signal here changes
// them.
TEST_F(RegistrationTest, FullFormStoresCopiesOfEverything) {
  Signal in(3, "in");
  Signal control(1, "control");
  Signal out(2, "out");
  int parameters[] = {7, 11};
  unsigned char bytes[] = {5, 6, 9};
  SecondaryEvaluatePointer block;
  // The secondary evaluator is a union-like holder: this test fills and reads back member l, while
  // the short form is checked through member s.
  block.l = blockA;
  addStandardComponent(evaluateA, block, iconA, drawA, keyA, queueA, 1, 1, "kind",
                       SD(SD("2b"), "3c"), (in[2], in[0]), control, out, 2, parameters, 3, bytes, 4,
                       5, 6);
  // The caller's arrays are changed after registration; the node must still show 7 and 5, which
  // proves it holds copies and not the caller's pointers.
  parameters[0] = 0;
  bytes[0] = 0;
  ASSERT_EQ(components().size(), 1u);
  const ComponentNode &n = *phaseOne->componentList.start;
  EXPECT_EQ(n.ptr, nullptr);
  EXPECT_EQ(n.componentIndex, 0);
  EXPECT_EQ(n.logicEvaluate, evaluateA);
  EXPECT_EQ(n.secondaryEvaluate.l, blockA);
  EXPECT_EQ(n.iconArray, iconA);
  EXPECT_EQ(n.drawDynamic, drawA);
  EXPECT_EQ(n.xEventTriggered, keyA);
  EXPECT_EQ(n.heapQueueEventTriggered, queueA);
  EXPECT_EQ(n.outputOverloadable, 1);
  EXPECT_EQ(n.selfActivating, 1);
  // Each nested SD adds one level and one dot-separated part to the position, so SD(SD("2b"),
  // "3c") gives level 2 and "2b.3c".
  EXPECT_EQ(n.graphicLevel, 2);
  EXPECT_STREQ(n.graphicPosition, "2b.3c");
  EXPECT_STREQ(n.decal, "kind");
  EXPECT_EQ(n.numberOfDataInputs, 2);
  // In a comma-joined group the right operand comes first: (in[2], in[0]) stores serial number 0
  // at index 0 and 2 at index 1.
  EXPECT_EQ(values(n.dataInputs, 2), std::vector<int>({0, 2}));
  EXPECT_EQ(n.numberOfControlInputs, 1);
  EXPECT_EQ(values(n.controlInputs, 1), std::vector<int>({3}));
  EXPECT_EQ(n.numberOfOutputs, 2);
  EXPECT_EQ(values(n.outputs, 2), std::vector<int>({4, 5}));
  EXPECT_EQ(n.numberOfIntegerParameters, 2);
  EXPECT_EQ(values(n.integerParameters, 2), std::vector<int>({7, 11}));
  ASSERT_EQ(n.numberOfByteParameters, 3);
  EXPECT_EQ(std::vector<unsigned char>(n.byteParameters, n.byteParameters + 3),
            std::vector<unsigned char>({5, 6, 9}));
  EXPECT_EQ(n.numberOfInternal32BitVariables, 4);
  EXPECT_EQ(n.numberOfInternal16BitVariables, 5);
  EXPECT_EQ(n.numberOfInternal8BitVariables, 6);
}

TEST_F(RegistrationTest, ShortFormLeavesTheRestEmpty) {
  Signal in(2, "in");
  Signal out(1, "out");
  // A Signal of width 0 stands for no pins. It takes no serial number, so out still follows in
  // directly with 2.
  addStandardComponent(evaluateB, iconA, "gate", SD("1a"), in, Signal(0, "UnNamed"), out);
  const ComponentNode &n = *phaseOne->componentList.start;
  EXPECT_EQ(n.logicEvaluate, evaluateB);
  EXPECT_EQ(n.secondaryEvaluate.s, nullptr);
  EXPECT_EQ(n.iconArray, iconA);
  EXPECT_EQ(n.drawDynamic, nullptr);
  EXPECT_EQ(n.xEventTriggered, nullptr);
  EXPECT_EQ(n.heapQueueEventTriggered, nullptr);
  EXPECT_EQ(n.outputOverloadable, 0);
  EXPECT_EQ(n.selfActivating, 0);
  EXPECT_EQ(n.graphicLevel, 1);
  EXPECT_STREQ(n.graphicPosition, "1a");
  EXPECT_EQ(values(n.dataInputs, n.numberOfDataInputs), std::vector<int>({0, 1}));
  EXPECT_EQ(n.numberOfControlInputs, 0);
  // An absent group is a null pointer as well as a zero count, and the same holds for the
  // parameter arrays below.
  EXPECT_EQ(n.controlInputs, nullptr);
  EXPECT_EQ(values(n.outputs, n.numberOfOutputs), std::vector<int>({2}));
  EXPECT_EQ(n.numberOfIntegerParameters, 0);
  EXPECT_EQ(n.integerParameters, nullptr);
  EXPECT_EQ(n.numberOfByteParameters, 0);
  EXPECT_EQ(n.byteParameters, nullptr);
  EXPECT_EQ(n.numberOfInternal32BitVariables, 0);
  EXPECT_EQ(n.numberOfInternal16BitVariables, 0);
  EXPECT_EQ(n.numberOfInternal8BitVariables, 0);
}

// The named form stores what was set; a pin handle left null gives no pins,
// and the label is empty unless set.
TEST_F(RegistrationTest, NamedFormStoresWhatWasSetAndNothingElse) {
  Signal control(1, "control");
  Signal out(2, "out");
  const int width = 2;
  ComponentRegistration r;
  r.evaluate = evaluateA;
  r.icon = iconA;
  r.selfActivating = true;
  // Only the control and output handles are set; the data input handle keeps its default and must
  // lead to a count of 0 and a null array.
  r.controlIn = &control;
  r.out = &out;
  r.numberOfIntegerParameters = 1;
  // The count is 1, so the address of a single int serves as the array.
  r.integerParameters = &width;
  addComponent(r, SD("4d"));
  ASSERT_EQ(components().size(), 1u);
  const ComponentNode &n = *phaseOne->componentList.start;
  EXPECT_EQ(n.logicEvaluate, evaluateA);
  EXPECT_EQ(n.iconArray, iconA);
  EXPECT_EQ(n.drawDynamic, nullptr);
  EXPECT_EQ(n.xEventTriggered, nullptr);
  EXPECT_EQ(n.outputOverloadable, 0);
  EXPECT_EQ(n.selfActivating, 1);
  EXPECT_STREQ(n.graphicPosition, "4d");
  EXPECT_STREQ(n.decal, "");
  EXPECT_EQ(n.numberOfDataInputs, 0);
  EXPECT_EQ(n.dataInputs, nullptr);
  EXPECT_EQ(values(n.controlInputs, n.numberOfControlInputs), std::vector<int>({0}));
  EXPECT_EQ(values(n.outputs, n.numberOfOutputs), std::vector<int>({1, 2}));
  EXPECT_EQ(values(n.integerParameters, n.numberOfIntegerParameters), std::vector<int>({2}));
  EXPECT_EQ(n.byteParameters, nullptr);
}

// The arrays passed are not null, so it is the count alone that suppresses the copy. The negative
// count is stored unchanged, which means code reading the node must test for a count above 0, not
// for a count other than 0.
TEST_F(RegistrationTest, ParameterCountsAtMostZeroStoreNoArray) {
  const int parameters[] = {1};
  const unsigned char bytes[] = {1};
  Signal none(0, "UnNamed");
  addStandardComponent(nullptr, SecondaryEvaluatePointer{nullptr}, nullptr, nullptr, nullptr,
                       nullptr, 0, 0, "p", SD("1a"), none, none, none, -2, parameters, 0, bytes, 0,
                       0, 0);
  const ComponentNode &n = *phaseOne->componentList.start;
  EXPECT_EQ(n.numberOfIntegerParameters, -2);
  EXPECT_EQ(n.integerParameters, nullptr);
  EXPECT_EQ(n.byteParameters, nullptr);
  EXPECT_EQ(n.dataInputs, nullptr);
  EXPECT_EQ(n.outputs, nullptr);
}

TEST_F(RegistrationTest, MissingParameterValuesStopTheProgram) {
  Signal none(0, "UnNamed");
  // A positive count with a null array cannot be copied, so registration ends the program with
  // status 1. stopOf hands back the status and message so the test can carry on and compare them.
  const ProgramStop stop = stopOf([&] {
    addStandardComponent(nullptr, SecondaryEvaluatePointer{nullptr}, nullptr, nullptr, nullptr,
                         nullptr, 0, 0, "p", SD("1a"), none, none, none, 2, nullptr, 0, nullptr, 0,
                         0, 0);
  });
  EXPECT_EQ(stop.status, 1);
  EXPECT_EQ(withoutLocationLines(stop.message),
            "addStandardComponent: 2 integer parameters given without values.\n");
}

// One row of the label rule: either source may be null, and stored is the text the node must end
// up with. The designation wins, then the kind, then the empty string, so decal is not null in any
// of these cases.
struct DecalCase {
  const char *designation;
  const char *kind;
  const char *stored;
};

TEST_F(RegistrationTest, TheDesignationsDecalReplacesTheKindsLabel) {
  const DecalCase cases[] = {
      {"xy", "AND", "xy"},
      {nullptr, "AND", "AND"},
      {nullptr, nullptr, ""},
  };
  Signal none(0, "UnNamed");
  for (const DecalCase &c : cases)
    addStandardComponent(nullptr, nullptr, c.kind, SD("1a", c.designation), none, none, none);
  std::vector<ComponentNode *> nodes = components();
  ASSERT_EQ(nodes.size(), 3u);
  for (int i = 0; i < 3; i++)
    EXPECT_STREQ(nodes[i]->decal, cases[i].stored) << i;
  // On char pointers EXPECT_NE compares addresses: the text equals the kind's label, but the node
  // must have its own copy of it.
  EXPECT_NE(nodes[1]->decal, cases[1].kind);
}

TEST_F(RegistrationTest, NestedDecalsLabelTheComponent) {
  Signal none(0, "UnNamed");
  // Labels of nested designations are joined from the outside in, "x" then "y", and the result
  // replaces "AND" just as a single one would.
  addStandardComponent(nullptr, nullptr, "AND", SD(SD("1a", "x"), "1b", "y"), none, none, none);
  EXPECT_STREQ(phaseOne->componentList.start->decal, "xy");
}

TEST_F(RegistrationTest, InvisibleComponentsHaveNoIcon) {
  Signal none(0, "UnNamed");
  // The flag is read at the moment of registration: setting it back to 1 afterwards does not give
  // the first component its icon. Hiding affects only drawing, so the evaluator is kept.
  visibleFlag = 0;
  addStandardComponent(evaluateA, iconA, "hidden", SD("1a"), none, none, none);
  visibleFlag = 1;
  addStandardComponent(evaluateA, iconA, "shown", SD("1b"), none, none, none);
  std::vector<ComponentNode *> nodes = components();
  EXPECT_EQ(nodes[0]->iconArray, nullptr);
  EXPECT_EQ(nodes[0]->logicEvaluate, evaluateA);
  EXPECT_EQ(nodes[1]->iconArray, iconA);
}

TEST_F(RegistrationTest, IndicesFollowRegistrationOrder) {
  Signal out(3, "out");
  Signal none(0, "UnNamed");
  for (int bit = 0; bit < 3; bit++)
    addStandardComponent(nullptr, nullptr, "bit", SD("1a"), none, none, out[bit]);
  std::vector<ComponentNode *> nodes = components();
  ASSERT_EQ(nodes.size(), 3u);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(nodes[i]->componentIndex, i);
    EXPECT_EQ(values(nodes[i]->outputs, 1), std::vector<int>({i}));
  }
  EXPECT_EQ(phaseOne->componentList.numberOfComponents, 3);
  // end must point at the last node, because the next registration is appended there.
  EXPECT_EQ(phaseOne->componentList.end, nodes[2]);
}

TEST_F(RegistrationTest, SwitchEntriesCarryTheNextComponentsIndex) {
  Signal out(2, "out");
  Signal none(0, "UnNamed");
  // This component takes index 0, so the switches must carry 1 and 2. Without it, a count of
  // switches would pass for the component index.
  addStandardComponent(nullptr, nullptr, "other", SD("1a"), none, none, none);
  for (int bit = 0; bit < 2; bit++) {
    // The entry must be added before its component is registered, since it takes the index that
    // the next registration will get; the other way round it would be one too high.
    phaseOne->switchList.add(out.serialNumber[bit], static_cast<char>('a' + bit));
    addStandardComponent(nullptr, nullptr, "switch", SD("1b"), none, none, out[bit]);
  }
  const SwitchList &switches = phaseOne->switchList;
  EXPECT_EQ(switches.numberOfSwitches, 2);
  ASSERT_NE(switches.start, nullptr);
  const SwitchNode &first = *switches.start;
  ASSERT_NE(first.ptr, nullptr);
  const SwitchNode &second = *first.ptr;
  EXPECT_EQ(switches.end, &second);
  EXPECT_EQ(second.ptr, nullptr);
  EXPECT_EQ(first.componentNumber, 1);
  EXPECT_EQ(first.signalSerialNumber, 0);
  EXPECT_EQ(first.keyChar, 'a');
  EXPECT_EQ(second.componentNumber, 2);
  EXPECT_EQ(second.signalSerialNumber, 1);
  EXPECT_EQ(second.keyChar, 'b');
  testing::internal::CaptureStderr();
  phaseOne->switchList.print();
  // Printing a list with two entries writes nothing to stderr, unlike the component list.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(RegistrationTest, ComponentListPrintsIndexAndDecal) {
  Signal none(0, "UnNamed");
  addStandardComponent(nullptr, nullptr, "AND", SD("1a"), none, none, none);
  addStandardComponent(nullptr, nullptr, "OR", SD("1b", "mine"), none, none, none);
  testing::internal::CaptureStderr();
  phaseOne->componentList.print();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "  componentIndex = 0 decal = AND\n  componentIndex = 1 decal = mine\n");
}

TEST_F(RegistrationTest, DeletingThePhaseReportsComponentsThenSignals) {
  Signal a(3, "a");
  Signal none(0, "UnNamed");
  addStandardComponent(nullptr, nullptr, "x", SD("1a"), a, none, none);
  addStandardComponent(nullptr, nullptr, "y", SD("1b"), none, none, a);
  phaseOne->switchList.add(0, 'k');
  testing::internal::CaptureStderr();
  delete phaseOne;
  // phaseOne is global, so it is cleared at once; otherwise the fixture's teardown would find a
  // pointer to the deleted phase.
  phaseOne = nullptr;
  // Signals are counted by width and not by use: a adds 3 once although two components refer to
  // it, and none adds nothing. The switch entry is not reported.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "There are 2 components.\nThere are 3 signals.\n");
}

TEST_F(RegistrationTest, FatalDiagnosticsStopTheProgramWithoutCounts) {
  Signal a(1, "a");
  testing::internal::CaptureStderr();
  phaseOne->fatalDiagnosticCount = 3;
  // A count above 0 stops with status 1 and the number in the message. With a count of 0 the call
  // simply returns, which stopOf shows as status -1 and an empty message.
  EXPECT_EQ(stopOf([] { phaseOne->stopOnFatalDiagnostics(); }),
            (ProgramStop{1, "3 Fatal Diagnostic(s)--Can't Continue.\n"}));
  phaseOne->fatalDiagnosticCount = 0;
  EXPECT_EQ(stopOf([] { phaseOne->stopOnFatalDiagnostics(); }), (ProgramStop{-1, ""}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Each registration appends at the list's end: no walk over the list, so a
// large netlist builds in time proportional to its size.
TEST_F(RegistrationTest, ManyRegistrationsTakeLinearTime) {
  const int count = 100000;
  const auto begin = std::chrono::steady_clock::now();
  Signal in(2, "in");
  for (int i = 0; i < count; i++) {
    // out is destroyed at the end of each pass, yet its serial number stays used and its signal
    // stays in the list.
    Signal out(1, "out");
    phaseOne->switchList.add(out.serialNumber[0], 'k');
    addStandardComponent(evaluateA, iconA, "AND", SD("1a"), in, Signal(0, "UnNamed"), out);
  }
  // A steady clock is used because a change of the system time must not affect the measured span.
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  EXPECT_EQ(phaseOne->componentList.numberOfComponents, count);
  EXPECT_EQ(phaseOne->componentList.end->componentIndex, count - 1);
  EXPECT_EQ(phaseOne->switchList.end->componentNumber, count - 1);
  // in takes serial numbers 0 and 1, and pass i takes i + 2. The last pass, 99999, therefore gets
  // 100001, which is count + 1, and the total is count + 2.
  EXPECT_EQ(phaseOne->signalList.numberOfSignals, count + 2);
  EXPECT_EQ(phaseOne->signalList.end->signalSerialNumber, count + 1);
  // The limit is generous so that a slow machine passes. Walking the list at each registration
  // would cost about 100000 * 100000 / 2, or 5 billion steps.
  EXPECT_LT(seconds, 10.0);
}

} // namespace
