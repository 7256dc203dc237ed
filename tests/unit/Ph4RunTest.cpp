// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The run loop: order of a pass, the stop-time rule, restart, start-up
// scripts, and the end of a headless run.
#include <cstring>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "Ph2.h"
#include "Ph3.h"
#include "Ph4.h"
#include "Ph5.h"
#include "Schmtc.h"
#include "TestNetlist.h"
#include "addStCmp.h"
#include "cmdLine.h"

using namespace kirvan;

namespace {

std::vector<std::pair<unsigned long, int>> evaluations; // (time, component)
int triggers = 0;
int stimulus[2]; // serial numbers the source drives

void record(int c) {
  evaluations.push_back({phaseFour->time, c});
}

// Puts out ONE on the first signal at 100 (XXX from 95) and on the second at 105.
void source(int) {
  triggers++;
  phaseFour->signalTransition(stimulus[0], ONE, 95, 100);
  phaseFour->signalTransition(stimulus[1], ONE, 100, 105);
}

class RunLoop : public testing::Test {
protected:
  void SetUp() override {
    evaluations.clear();
    triggers = 0;
    stopTime = 0;
    FunctionKeyString[0] = CursorKeyString[0] = 0;
    done = reStart = haltFlag = stallLevel = 0;
  }
  void TearDown() override {
    SetUp();
    tearDownTestNetlist();
  }
  void buildStimulusAndReader() {
    buildTestNetlist([] {
      Signal s(2, "s");
      stimulus[0] = s.serialNumber[0];
      stimulus[1] = s.serialNumber[1];
      const Signal none(0, "UnNamed");
      SecondaryEvaluatePointer nothing;
      nothing.s = nullptr;
      addStandardComponent(nullptr, nothing, nullptr, nullptr, source, nullptr, 0, 0, "Src",
                           SD("1a"), none, none, s, 0, nullptr, 0, nullptr, 0, 0, 0);
      addStandardComponent(record, nullptr, "Reader", SD("1b"), s, none, none);
    });
  }
};

TEST_F(RunLoop, NoComponentsMeansNoPass) {
  buildTestNetlist([] {});
  phaseFour->run();
  EXPECT_EQ(phaseFour->time, 0u);
  EXPECT_EQ(done, 1);
}

TEST_F(RunLoop, EvaluatesOnChangesOnlyAndEndsWhenQuiet) {
  buildStimulusAndReader();
  phaseFour->run();
  EXPECT_EQ(triggers, 1);
  EXPECT_EQ(evaluations,
            (std::vector<std::pair<unsigned long, int>>{{0, 1}, {95, 1}, {100, 1}, {105, 1}}));
  EXPECT_EQ(phaseFour->time, 105u);
}

TEST_F(RunLoop, StopTimeLetsThePassAtTheLimitFinish) {
  buildStimulusAndReader();
  stopTime = 100;
  phaseFour->run();
  // The events at 105 are applied, but nothing they activate is evaluated.
  EXPECT_EQ(evaluations, (std::vector<std::pair<unsigned long, int>>{{0, 1}, {95, 1}, {100, 1}}));
  EXPECT_EQ(phaseFour->time, 105u);
  EXPECT_EQ(phaseThree->currentSignals[stimulus[1]], ONE);
}

TEST_F(RunLoop, RestartFromTheStartupScriptReplaysTheInputCallbacks) {
  buildStimulusAndReader();
  strcpy(FunctionKeyString, "1");
  phaseFour->run();
  EXPECT_EQ(triggers, 2);
  EXPECT_EQ(reStart, 0);
  EXPECT_EQ(evaluations.front(), (std::pair<unsigned long, int>{0, 1}));
  EXPECT_EQ(evaluations.size(), 4u);
}

TEST_F(RunLoop, StartupScriptsRunBeforeTheFirstPicture) {
  buildStimulusAndReader();
  strcpy(FunctionKeyString, "26");
  phaseFour->run();
  EXPECT_EQ(phaseFive->interconnectFlag, 0);
  EXPECT_EQ(displayTimeFlag, 1);
  displayTimeFlag = 0;
}

TEST_F(RunLoop, AHaltWithoutAWindowEndsTheRun) {
  buildStimulusAndReader();
  strcpy(CursorKeyString, "3");
  phaseFour->run();
  EXPECT_TRUE(evaluations.empty());
  EXPECT_EQ(phaseFour->time, 0u);
}

TEST_F(RunLoop, RunInitializePutsEverythingBackAtTimeZero) {
  buildStimulusAndReader();
  phaseFour->run();
  phaseTwo->state[1] = 7;
  phaseFour->signalTransition(stimulus[0], ZERO, 1, 2);
  phaseFour->runInitialize();
  EXPECT_TRUE(phaseFour->skewHeap.isEmpty());
  EXPECT_EQ(phaseFour->time, 0u);
  EXPECT_EQ(phaseThree->currentSignals[0], ZERO);
  EXPECT_EQ(phaseThree->currentSignals[1], ONE);
  EXPECT_EQ(phaseThree->currentSignals[stimulus[0]], UNINITIALIZED);
  EXPECT_EQ(phaseThree->scheduledSignals[stimulus[0]], UNINITIALIZED);
  EXPECT_EQ(phaseThree->scheduledTimes[stimulus[0]], 0u);
  EXPECT_EQ(phaseTwo->state[1], 0);
  EXPECT_EQ(phaseThree->componentsActivated[0], 1);
  EXPECT_EQ(phaseThree->componentsActivated[1], 1);
}

// Readers of a wide bus, activated in the queue's order at one time, are
// evaluated in index order: passes of every size, across words of marks and
// the words that summarise them.
const int busWidth = 10000;
std::vector<int> busSerials;
std::vector<int> chosenBits;

void driveChosenBits(int) {
  for (auto bit = chosenBits.rbegin(); bit != chosenBits.rend(); ++bit)
    phaseFour->signalTransition(busSerials[*bit], ONE, 95, 100);
}

TEST_F(RunLoop, APassEvaluatesItsComponentsInIndexOrder) {
  struct Pass {
    const char *name;
    int first, count, step;
  };
  const Pass passes[] = {{"one", 4500, 1, 1},     {"few", 7, 3, 1000},
                         {"one word", 64, 64, 1}, {"across summaries", 4000, 200, 1},
                         {"sparse", 3, 90, 111},  {"every bit", 0, busWidth, 1}};
  for (const Pass &pass : passes) {
    SCOPED_TRACE(pass.name);
    chosenBits.clear();
    for (int k = 0; k < pass.count; k++)
      chosenBits.push_back(pass.first + k * pass.step);
    evaluations.clear();
    buildTestNetlist([] {
      Signal bus(busWidth, "bus");
      busSerials.assign(bus.serialNumber, bus.serialNumber + busWidth);
      const Signal none(0, "UnNamed");
      SecondaryEvaluatePointer nothing;
      nothing.s = nullptr;
      addStandardComponent(nullptr, nothing, nullptr, nullptr, driveChosenBits, nullptr, 0, 0,
                           "Src", SD("1a"), none, none, bus, 0, nullptr, 0, nullptr, 0, 0, 0);
      for (int k = 0; k < busWidth; k++)
        addStandardComponent(record, nullptr, "Reader", SD("1b"), bus[k], none, none);
    });
    phaseFour->run();
    std::vector<int> at100, expected;
    for (const auto &[time, c] : evaluations)
      if (time == 100)
        at100.push_back(c);
    for (int bit : chosenBits)
      expected.push_back(bit + 1); // reader k is component k + 1
    EXPECT_EQ(at100, expected);
    tearDownTestNetlist();
  }
}

} // namespace
