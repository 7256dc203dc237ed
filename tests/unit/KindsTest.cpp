// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The kind table against the component functions: every registration they
// make is found under its kind's name, and its counts fit the kind's rule.
#include "Kinds.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KirvanError.h"
#include "TestNetlist.h"
#include "kirvan.h"
#include "ssiRT.h"

namespace {

struct KindCase {
  const char *name;
  std::function<void()> place; // calls one component function
};

class KindsTest : public OwnCollectionTest, public testing::WithParamInterface<KindCase> {};

TEST_P(KindsTest, EveryRegistrationIsFoundByItsCallbacksAndFitsItsRow) {
  GetParam().place();
  ComponentList &list = phaseOne->componentList;
  ASSERT_GT(list.numberOfComponents, 0);
  for (ComponentNode *node = list.start; node; node = node->ptr) {
    const ComponentKind *kind =
        kindOfCallbacks(node->logicEvaluate, node->secondaryEvaluate, node->drawDynamic,
                        node->xEventTriggered, node->heapQueueEventTriggered, node->registeredIcon);
    ASSERT_NE(kind, nullptr) << "component " << node->componentIndex;
    EXPECT_STREQ(kind->name, GetParam().name);
    EXPECT_EQ(kindNamed(kind->name), kind);
    const ComponentShape shape{node->numberOfDataInputs, node->numberOfControlInputs,
                               node->numberOfOutputs, node->numberOfIntegerParameters,
                               node->integerParameters};
    EXPECT_TRUE(shapeFits(*kind, shape)) << "component " << node->componentIndex;
  }
}

std::string lowerCase(std::string text) {
  for (char &c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

const SD at("1a");

const KindCase kindCases[] = {
    {"And", [] { And(at, Signal(6, "a"), Signal(3, "y")); }},
    {"Or", [] { Or(at, Signal(2, "a"), Signal(2, "b"), Signal(2, "y")); }},
    {"Not", [] { Not(at, Signal(3, "a"), Signal(3, "y")); }},
    {"Nand", [] { Nand(at, Signal(2, "a"), Signal(1, "y")); }},
    {"Nor", [] { Nor(at, Signal(2, "a"), Signal(1, "y")); }},
    {"Xor", [] { Xor(at, Signal(3, "a"), Signal(1, "y")); }},
    {"Xnor", [] { Xnor(at, Signal(2, "a"), Signal(1, "y")); }},
    {"Iand", [] { Iand(at, Signal(1, "t"), Signal(2, "c"), Signal(1, "y")); }},
    {"Inand", [] { Inand(at, Signal(1, "t"), Signal(1, "c"), Signal(1, "y")); }},
    {"CiOr", [] { CiOr(at, Signal(2, "t"), Signal(1, "c"), Signal(1, "y")); }},
    {"CiNor", [] { CiNor(at, Signal(1, "t"), Signal(1, "c"), Signal(1, "y")); }},
    {"MultiLevelCompare", [] { MultiLevelCompare(at, Signal(3, "a"), Signal(1, "y")); }},
    {"Tsb", [] { Tsb(at, Signal(1, "a"), Signal(1, "e"), Signal(1, "y")); }},
    {"Probe", [] { Probe(at, Signal(3, "a"), "p"); }},
    {"ProbeByte", [] { ProbeByte(at, Signal(8, "a"), "p"); }},
    {"ProbeByteH", [] { ProbeByteH(at, Signal(8, "a"), "p"); }},
    {"Space", [] { Space(at); }},
    {"Module", [] { Module(at, "M", Signal(2, "a"), Signal(3, "y")); }},
    {"Switch", [] { Switch(at, Signal(2, "s"), 'a', Zero); }},
    {"Pulser", [] { Pulser(at, Signal(1, "s"), 'p', 20, Zero); }},
    {"PowerOn", [] { PowerOn(at, Signal(1, "s"), 5, One); }},
    {"Clock", [] { Clock(at, Signal(1, "s"), 5, 0, 10, Zero); }},
    {"Stop", [] { Stop(at, Signal(2, "a")); }},
    {"Adder", [] { Adder(at, Signal(8, "a"), Signal(4, "y")); }},
    {"Increment", [] { Increment(at, Signal(4, "a"), Signal(4, "y")); }},
    {"Counter", [] { Counter(at, Signal(2, "a"), Signal(4, "y")); }},
    {"Gate", [] { Gate(at, Signal(2, "a"), Signal(1, "y")); }},
    {"Mux", [] { Mux(at, Signal(2, "c"), Signal(12, "d"), Signal(3, "y")); }},
    {"Decoder", [] { Decoder(at, Signal(1, "e"), Signal(3, "d"), Signal(8, "y")); }},
    {"Encoder", [] { Encoder(at, Signal(8, "d"), Signal(3, "y"), Signal(1, "v")); }},
    {"Dff", [] { Dff(at, Signal(4, "a"), Signal(1, "q")); }},
    {"Jkff", [] { Jkff(at, Signal(5, "a"), Signal(2, "q")); }},
    {"Register",
     [] { Register(at, Signal(1, "e"), Signal(1, "w"), Signal(4, "d"), Signal(4, "q")); }},
    {"BitAddressibleRegister",
     [] {
       BitAddressibleRegister(at, Signal(1, "c"), Signal(1, "s"), Signal(1, "e"), Signal(1, "w"),
                              Signal(1, "i"), Signal(2, "wa"), Signal(2, "ra"), Signal(1, "o"),
                              Signal(4, "r"));
     }},
    {"Stderr", [] { Stderr(at, Signal(10, "a")); }},
    {"IntOut", [] { IntOut(at, Signal(2, "c"), Signal(16, "d")); }},
    {"HexOut", [] { HexOut(at, Signal(2, "c"), Signal(12, "d")); }},
};

INSTANTIATE_TEST_SUITE_P(ComponentFunctions, KindsTest, testing::ValuesIn(kindCases));

// The engine schedules each kind's output with the delays its row names:
// every change an evaluator asks for at time 100, from inputs at ONE and
// outputs not yet known, lies at 100 plus the row's quick or lazy time (a
// kind without delays asks for none; Counter and Register wait for an edge).
TEST(KindsDelays, EvaluatorsScheduleWithTheirRowsDelays) {
  const unsigned long now = 100;
  for (const KindCase &c : kindCases) {
    const ComponentKind &kind = *kindNamed(c.name);
    if (!kind.evaluate || kind.signalParameter >= 0)
      continue; // stimuli keep their own times
    buildTestNetlist(c.place);
    for (int s = 0; s < phaseTwo->numberOfSignals; s++)
      phaseThree->currentSignals[s] = ONE;
    for (int component = 0; component < phaseTwo->numberOfComponents; component++)
      for (int i = 0; i < phaseTwo->outputCountOf(component); i++)
        phaseThree->currentSignals[phaseTwo->outputPinsOf(component)[i]] = UNINITIALIZED;
    phaseFour->time = now;
    for (int component = 0; component < phaseTwo->numberOfComponents; component++)
      kind.evaluate(component);
    const std::vector<Event> changes = drainEventQueue();
    for (const Event &e : changes)
      EXPECT_TRUE(e.time == now + kind.delays.quick || e.time == now + kind.delays.lazy)
          << c.name << ": a change at " << e.time;
    tearDownTestNetlist();
  }
}

std::string sourceFile(const std::string &path) {
  std::ifstream in(std::string(KIRVAN_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Adding a kind to the table is not done until users can read about it, see
// its icon, and the tests place it: each row needs its section in
// docs/components.md, its entry in the gallery (which draws
// docs/icons/<Kind>.png) and its case in the table above.
TEST(KindsTable, EveryKindHasItsDocumentationGalleryEntryAndTestRow) {
  const std::string components = sourceFile("docs/components.md");
  const std::string gallery = sourceFile("circuits/gallery.cpp");
  ASSERT_FALSE(components.empty());
  ASSERT_FALSE(gallery.empty());
  for (int k = 0; k < numberOfComponentKinds; k++) {
    const std::string name = componentKinds[k].name;
    EXPECT_NE(components.find("\n### " + name + "\n"), std::string::npos)
        << name << ": no section in docs/components.md";
    EXPECT_NE(components.find("](#" + lowerCase(name) + ")"), std::string::npos)
        << name << ": no link in the contents of docs/components.md";
    EXPECT_NE(gallery.find("{\"" + name + "\","), std::string::npos)
        << name << ": no entry in circuits/gallery.cpp";
    EXPECT_FALSE(sourceFile("docs/icons/" + name + ".png").empty())
        << name << ": no docs/icons/" << name << ".png (scripts/gallery draws it)";
    EXPECT_TRUE(std::any_of(std::begin(kindCases), std::end(kindCases),
                            [&](const KindCase &c) { return name == c.name; }))
        << name << ": no case in kindCases";
  }
}

// A kind's one-line description is written in its row, opens its section in
// docs/components.md and heads its function's comment in the header, the same
// words in all three places.
TEST(KindsTable, EveryKindsDocLineIsTheOneItsSectionAndHeaderGive) {
  const std::string components = sourceFile("docs/components.md");
  const std::string headers = sourceFile("header/ssiPh1.h") + sourceFile("header/msiPh1.h");
  ASSERT_FALSE(components.empty());
  ASSERT_FALSE(headers.empty());
  for (int k = 0; k < numberOfComponentKinds; k++) {
    const std::string name = componentKinds[k].name;
    const std::string doc = componentKinds[k].doc;
    EXPECT_NE(components.find("\n### " + name + "\n\n" + doc + "\n\n"), std::string::npos)
        << name << ": its section in docs/components.md does not open with \"" << doc << "\"";
    const std::string comment = "\n// " + name + ": " + doc;
    const std::size_t at = headers.find(comment);
    const bool lineEnds = at != std::string::npos &&
                          (headers.compare(at + comment.size(), 1, "\n") == 0 ||
                           headers.compare(at + comment.size(), 20, " docs/components.md#") == 0);
    EXPECT_TRUE(lineEnds) << name << ": no header comment \"// " << name << ": " << doc << "\"";
  }
}

// A registration whose callbacks are the circuit's own has no row; neither
// has a library evaluator shown with another icon.
TEST(KindsLookUp, OwnCallbacksAndOtherIconsHaveNoRow) {
  void (*own)(int) = [](int) {};
  EXPECT_EQ(kindOfCallbacks(own, {nullptr}, nullptr, nullptr, nullptr, rectIcon), nullptr);
  EXPECT_EQ(kindOfCallbacks(kirvan::andGate, {nullptr}, nullptr, nullptr, nullptr, orIcon),
            nullptr);
  EXPECT_EQ(kindNamed("Majority"), nullptr);
}

// A registration starts from its row; a name without one is refused, not
// registered without callbacks.
TEST(KindsRegistration, StartsFromTheRowAndRefusesAnUnknownName) {
  const ComponentRegistration tsb = registrationOf(kindRow("Tsb"));
  EXPECT_EQ(tsb.evaluate, kirvan::tsb);
  EXPECT_EQ(tsb.icon, tsbIcon);
  const ComponentRegistration pulser = registrationOf(kindRow("Pulser"));
  EXPECT_EQ(pulser.evaluate, nullptr);
  EXPECT_EQ(pulser.drawDynamic, kirvan::switchPane);
  EXPECT_EQ(pulser.xEventTriggered, kirvan::togglePulser);
  try {
    kindRow("Majority");
    FAIL() << "no error for an unknown kind";
  } catch (const kirvan::KirvanError &e) {
    EXPECT_STREQ(e.what(), "no component kind named Majority");
  }
}

// The rules refuse the counts an evaluator would read past.
TEST(KindsShape, CountsOutsideTheRuleDoNotFit) {
  const int width4[] = {4};
  const int width3[] = {3};
  struct ShapeCase {
    const char *kind;
    ComponentShape shape;
    bool fits;
  } cases[] = {
      {"Not", {1, 0, 1, 0, nullptr}, true},
      {"Not", {0, 0, 1, 0, nullptr}, false},
      {"Tsb", {1, 0, 1, 0, nullptr}, false},
      {"ProbeByte", {8, 0, 0, 0, nullptr}, true},
      {"ProbeByteH", {7, 0, 0, 0, nullptr}, false},
      {"Adder", {8, 0, 4, 1, width4}, true},
      {"Adder", {8, 0, 4, 1, width3}, false},
      {"Adder", {8, 0, 4, 0, nullptr}, false},
      {"Mux", {12, 2, 3, 0, nullptr}, true},
      {"Mux", {12, 3, 3, 0, nullptr}, false},
      {"Mux", {12, 40, 3, 0, nullptr}, false},
      {"Decoder", {3, 1, 8, 0, nullptr}, true},
      {"Decoder", {31, 1, 8, 0, nullptr}, false},
      {"Encoder", {8, 0, 4, 0, nullptr}, true},
      {"Encoder", {8, 0, 0, 0, nullptr}, false},
      {"BitAddressibleRegister", {5, 4, 5, 0, nullptr}, true},
      {"BitAddressibleRegister", {4, 4, 5, 0, nullptr}, false},
      {"IntOut", {65, 2, 0, 0, nullptr}, false},
      {"Clock", {0, 0, 1, 3, width4}, false},
  };
  for (const ShapeCase &c : cases)
    EXPECT_EQ(shapeFits(*kindNamed(c.kind), c.shape), c.fits)
        << c.kind << " " << c.shape.dataInputs << "/" << c.shape.controlInputs << "/"
        << c.shape.outputs;
}

} // namespace
