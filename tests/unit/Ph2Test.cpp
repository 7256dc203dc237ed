// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The flat tables built from the collected netlist.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "Ph1.h"
#include "Ph2.h"
#include "Schmtc.h"
#include "Sim.h"
#include "TestNetlist.h"
#include "addStCmp.h"

using namespace kirvan;

namespace {

// Its address is what matters here: the tables are checked for holding this pointer.
void evaluate(int) {}

// Component 0, Src, has no inputs and drives a (serial 2); component 1, G, reads One and a, is
// controlled by a and drives y (serials 3 and 4). The signal of width 0 stands for a group without
// pins. The tests below spell out these numbers, so a signal or component added in front shifts
// what they expect.
void buildSmallNetlist() {
  buildTestNetlist([] {
    Signal a(1, "a"), y(2, "y");
    const Signal none(0, "UnNamed");
    const int parameters[2] = {5, 1};
    // The key is listed before Src is added, and the tables are expected to give it to component
    // 0.
    phaseOne->switchList.add(a.serialNumber[0], 'k');
    SecondaryEvaluatePointer nothing;
    nothing.s = nullptr;
    addStandardComponent(nullptr, nothing, rectIcon, nullptr, evaluate, nullptr, 0, 1, "Src",
                         SD("1a"), none, none, a, 2, parameters, 0, nullptr, 0, 0, 0);
    addStandardComponent(evaluate, andIcon, "G", SD(SD("2a"), "bb"), (a, One), a, y);
  });
}

TEST(Tables, CountsArraysAndLevels) {
  buildSmallNetlist();
  const PhaseTwo &t = *phaseTwo;
  EXPECT_EQ(t.numberOfSignals, 5);
  EXPECT_EQ(t.numberOfComponents, 2);
  EXPECT_EQ(t.numberOfSwitches, 1);
  // The position 2a.bb has two parts, which puts G on level 2 and raises the maximum with it.
  EXPECT_EQ(t.maxGraphicDisplayLevel, 2);
  EXPECT_EQ(t.numberOfDataInputs[0], 0);
  // A group without pins is a null pointer, not an empty array, so its count must be looked at
  // before the array is read.
  EXPECT_EQ(t.dataInputs[0], nullptr);
  EXPECT_EQ(t.controlInputs[0], nullptr);
  ASSERT_EQ(t.numberOfIntegerParameters[0], 2);
  EXPECT_EQ(t.integerParameters[0][0], 5);
  EXPECT_EQ(t.integerParameters[0][1], 1);
  EXPECT_EQ(t.integerParameters[1], nullptr);
  ASSERT_EQ(t.numberOfDataInputs[1], 2);
  EXPECT_EQ(t.dataInputs[1][0], 1); // (a, One): One is the low part
  EXPECT_EQ(t.dataInputs[1][1], 2);
  EXPECT_EQ(t.controlInputs[1][0], 2);
  EXPECT_EQ(std::string(t.rcpos[1]), "2a.bb");
  EXPECT_EQ(t.graphicLevel[1], 2);
  EXPECT_EQ(t.xEventTriggered[0], evaluate);
  EXPECT_EQ(t.selfActivating[0], 1);
  // A row holds the key's character, the component and the serial number of the signal: k, 0 and
  // 2, the same three that the dump prints for Switch 0.
  EXPECT_EQ(t.activationsFromWindow[0][0], 'k');
  EXPECT_EQ(t.activationsFromWindow[0][1], 0);
  EXPECT_EQ(t.activationsFromWindow[0][2], 2);
  EXPECT_EQ(std::string(t.signalNames[4]), "y[1]");
  EXPECT_EQ(t.signalInitializations[1], ONE);
  EXPECT_EQ(t.constSignals[1], 1);
  EXPECT_EQ(t.constSignals[2], 0);
  tearDownTestNetlist();
}

// The lists are given back block by block while the tables are filled: a
// netlist that spans many blocks comes out whole, every pin, position, label
// and signal name in place.
TEST(Tables, ANetlistOfManyBlocksIsCopiedWhole) {
  const int gates = 30000; // the components and the signals each fill more than one block
  std::string warnings;    // the undriven first input
  buildTestNetlist(
      [] {
        Signal a(1, "a"), chain(gates, "chain");
        const Signal none(0, "UnNamed");
        // Gate 0 reads a (2) and drives 3, gate 1 reads 3 and drives 4, and so on, so an entry
        // lost or moved between blocks shows as a wrong pin number.
        for (int g = 0; g < gates; g++)
          addStandardComponent(evaluate, andIcon, ("G" + std::to_string(g)).c_str(),
                               SD((std::to_string(g % 9 + 1) + "a").c_str()),
                               (g == 0 ? a : chain[g - 1], One), none, chain[g]);
      },
      &warnings);
  const PhaseTwo &t = *phaseTwo;
  ASSERT_EQ(t.numberOfComponents, gates);
  for (int g = 0; g < gates; g++) {
    const int out = 3 + g; // after Zero, One and a
    ASSERT_EQ(t.numberOfDataInputs[g], 2) << g;
    EXPECT_EQ(t.dataInputs[g][0], 1) << g; // One is the low part
    EXPECT_EQ(t.dataInputs[g][1], g == 0 ? 2 : out - 1) << g;
    ASSERT_EQ(t.numberOfOutputs[g], 1) << g;
    EXPECT_EQ(t.outputs[g][0], out) << g;
    EXPECT_EQ(std::string(t.decal[g]), "G" + std::to_string(g));
    EXPECT_EQ(std::string(t.rcpos[g]), std::to_string(g % 9 + 1) + "a");
    EXPECT_EQ(std::string(t.signalNames[out]), "chain[" + std::to_string(g) + "]");
  }
  tearDownTestNetlist();
}

TEST(Tables, AnEmptyNetlistHasLevelOne) {
  buildTestNetlist([] {});
  EXPECT_EQ(phaseTwo->numberOfComponents, 0);
  EXPECT_EQ(phaseTwo->maxGraphicDisplayLevel, 1);
  tearDownTestNetlist();
}

TEST(Tables, DumpListsSignalsSwitchesAndComponents) {
  buildSmallNetlist();
  // Src was added without a logic callback, so only that of G needs clearing, while both icons do.
  phaseTwo->logicEvaluate[1] = nullptr; // addresses vary; null prints the same everywhere
  phaseTwo->iconArrays[1] = nullptr;
  phaseTwo->iconArrays[0] = nullptr;
  // Text still buffered from earlier would otherwise land in the capture; the flush after the dump
  // makes sure all of it is there before it is read.
  fflush(stderr);
  testing::internal::CaptureStderr();
  phaseTwo->dumpFromArrays();
  fflush(stderr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "dumpFromArrays():\n"
            "Signal 0  Init = 0 constSignal = 1  Name = Zero[0]\n"
            "Signal 1  Init = 4 constSignal = 1  Name = One[0]\n"
            "Signal 2  Init = 1 constSignal = 0  Name = a[0]\n"
            "Signal 3  Init = 1 constSignal = 0  Name = y[0]\n"
            "Signal 4  Init = 1 constSignal = 0  Name = y[1]\n"
            "Switch 0  keyChar = k  CompNumber = 0  SignalSerialNumber = 2\n"
            "Comp 0 eval() at 0  iconArray at 0  overLoadable = 0\n"
            "   rcpos =  1a  decal = Src \n"
            "   Inputs[0]:  Outputs[1]: 2\n"
            "Comp 1 eval() at 0  iconArray at 0  overLoadable = 0\n"
            "   rcpos =  2a.bb  decal = G \n"
            "   Inputs[2]: 1 2  Outputs[2]: 3 4\n");
  tearDownTestNetlist();
}

// Components with distinct callbacks: each body differs, so no two are folded.
template <int K> void distinctEvaluate(int c) {
  phaseTwo->state[c] = K;
}
// The pack expands in order, so entry n is distinctEvaluate<n>.
template <int... K> std::vector<functionPointer> evaluators(std::integer_sequence<int, K...>) {
  return {distinctEvaluate<K>...};
}

// The run loop's wiring must say what the tables say, also where a count or
// the number of distinct callback pairs outgrows its byte.
void expectWiringMatchesTables() {
  const PhaseTwo &t = *phaseTwo;
  for (int c = 0; c < t.numberOfComponents; c++) {
    SCOPED_TRACE("component " + std::to_string(c));
    EXPECT_EQ(t.callbacksOf(c).logicEvaluate, t.logicEvaluate[c]);
    EXPECT_EQ(t.callbacksOf(c).drawDynamic, t.drawDynamic[c]);
    EXPECT_EQ(t.dataCountOf(c), t.numberOfDataInputs[c]);
    EXPECT_EQ(t.outputCountOf(c), t.numberOfOutputs[c]);
    // The test of n comes first because the table's pointer is null for a group without pins, and
    // there is then nothing to compare.
    auto samePins = [](const int *wired, const int *table, int n) {
      return n == 0 || std::equal(wired, wired + n, table);
    };
    EXPECT_TRUE(samePins(t.dataPinsOf(c), t.dataInputs[c], t.numberOfDataInputs[c]));
    EXPECT_TRUE(samePins(t.controlPinsOf(c), t.controlInputs[c], t.numberOfControlInputs[c]));
    EXPECT_TRUE(samePins(t.outputPinsOf(c), t.outputs[c], t.numberOfOutputs[c]));
  }
}

TEST(Tables, WiringOfSmallComponents) {
  buildSmallNetlist();
  // Src has no logic callback and G has one, so their pairs differ and neither is shared.
  EXPECT_EQ(phaseTwo->numberOfCallbackPairs, 2);
  expectWiringMatchesTables();
  tearDownTestNetlist();
}

TEST(Tables, WiringOfWideComponents) {
  buildTestNetlist([] {
    Signal in(300, "in"), control(255, "control"), out(256, "out"), y(1, "y");
    addStandardComponent(evaluate, andIcon, "Wide", SD("1a"), in, control, out);
    addStandardComponent(evaluate, andIcon, "Narrow", SD("2a"), y, y, y);
    addStandardComponent(evaluate, andIcon, "NoPins", SD("3a"), Signal(0, "none"),
                         Signal(0, "none"), Signal(0, "none"));
    // Five pins are the most the wiring holds itself; six stay in the pool.
    Signal d(3, "d"), k(2, "k"), q(2, "q");
    // Two data, two control and one output pin make five; the next component has three, two and
    // one, which is six.
    addStandardComponent(evaluate, andIcon, "Five", SD("4a"), d.sub(0, 1), k, q[0]);
    addStandardComponent(evaluate, andIcon, "Six", SD("5a"), d, k, q[1]);
  });
  // 300 does not fit a byte, so the field holds a marker and not a cut-off count (300 would become
  // 44); dataCountOf must still answer 300.
  EXPECT_EQ(phaseTwo->wiring[0].dataCount, wiringOverflow);
  expectWiringMatchesTables();
  tearDownTestNetlist();
}

TEST(Tables, WiringOfManyKindsOfComponents) {
  const std::vector<functionPointer> kinds = evaluators(std::make_integer_sequence<int, 300>());
  buildTestNetlist([&] {
    Signal y(1, "y");
    for (functionPointer f : kinds)
      addStandardComponent(f, andIcon, "K", SD("1a"), y, Signal(0, "none"), y);
    addStandardComponent(kinds[7], andIcon, "Again", SD("1b"), y, Signal(0, "none"), y);
  });
  EXPECT_EQ(phaseTwo->numberOfCallbackPairs, wiringOverflow);
  // Pairs are numbered in order of first use until the marker's value is reached. Component 299
  // comes too late for a number and gets the marker, while component 300 repeats the callback of
  // component 7 and so finds pair 7, although no new pair would fit.
  EXPECT_EQ(phaseTwo->wiring[299].callbacks, wiringOverflow);
  EXPECT_EQ(phaseTwo->wiring[300].callbacks, 7);
  expectWiringMatchesTables();
  tearDownTestNetlist();
}

} // namespace
