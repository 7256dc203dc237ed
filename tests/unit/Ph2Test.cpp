// The flat tables built from the collected netlist.
#include <gtest/gtest.h>
#include <string>

#include "Ph1.h"
#include "Ph2.h"
#include "Schmtc.h"
#include "Sim.h"
#include "TestNetlist.h"
#include "addStCmp.h"

namespace {

void evaluate(int) {}

void buildSmallNetlist() {
  buildTestNetlist([] {
    Signal a(1, "a"), y(2, "y");
    const Signal none(0, "UnNamed");
    const int parameters[2] = {5, 1};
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
  EXPECT_EQ(t.maxGraphicDisplayLevel, 2);
  EXPECT_EQ(t.numberOfDataInputs[0], 0);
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
  EXPECT_EQ(t.activationsFromWindow[0][0], 'k');
  EXPECT_EQ(t.activationsFromWindow[0][1], 0);
  EXPECT_EQ(t.activationsFromWindow[0][2], 2);
  EXPECT_EQ(std::string(t.signalNames[4]), "y[1]");
  EXPECT_EQ(t.signalInitializations[1], ONE);
  EXPECT_EQ(t.constSignals[1], 1);
  EXPECT_EQ(t.constSignals[2], 0);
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
  phaseTwo->logicEvaluate[1] = nullptr; // addresses vary; null prints the same everywhere
  phaseTwo->iconArrays[1] = nullptr;
  phaseTwo->iconArrays[0] = nullptr;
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

} // namespace
