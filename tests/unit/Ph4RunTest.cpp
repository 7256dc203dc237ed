// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The run loop: order of a pass, the stop-time rule, restart, start-up
// scripts, and the end of a headless run.
#include <cstring>
#include <gtest/gtest.h>
#include <regex>
#include <string>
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
#include "msiPh1.h"
#include "ssiPh1.h"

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
    profRunTimeFlag[0] = -1;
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

// -p 0 1 prints what the run did: the four changes of the stimulus, the two
// components of the first pass and the reader in the three after it.
TEST_F(RunLoop, StatisticsLineOnlyWhenAsked) {
  for (int flag : {-1, 0, 1}) {
    SCOPED_TRACE(flag);
    buildStimulusAndReader();
    profRunTimeFlag[0] = flag;
    testing::internal::CaptureStderr();
    phaseFour->run();
    const std::string printed = testing::internal::GetCapturedStderr();
    if (flag == 1)
      EXPECT_TRUE(std::regex_match(
          printed, std::regex("statistics: 4 events applied, 5 evaluations, 4 passes, "
                              "[0-9]+\\.[0-9]{3} s simulating, [0-9]+\\.[0-9] ns per event, "
                              "[0-9]+\\.[0-9] MB peak memory\n")))
          << printed;
    else
      EXPECT_EQ(printed, "");
    EXPECT_EQ(phaseFour->statistics.eventsApplied, 4u);
    // Only a run that prints them counts its evaluations.
    EXPECT_EQ(phaseFour->statistics.evaluations, flag == 1 ? 5u : 0u);
    EXPECT_EQ(phaseFour->statistics.passes, 4u);
    tearDownTestNetlist();
  }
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
  EXPECT_TRUE(phaseFour->eventQueue.isEmpty());
  EXPECT_EQ(phaseFour->time, 0u);
  EXPECT_EQ(phaseThree->currentSignals[0], ZERO);
  EXPECT_EQ(phaseThree->currentSignals[1], ONE);
  EXPECT_EQ(phaseThree->currentSignals[stimulus[0]], UNINITIALIZED);
  EXPECT_EQ(phaseThree->scheduledSignals[stimulus[0]], UNINITIALIZED);
  EXPECT_EQ(phaseThree->scheduledTimes[stimulus[0]], 0u);
  EXPECT_EQ(phaseTwo->state[1], 0);
  EXPECT_TRUE(phaseFour->isActivated(0));
  EXPECT_TRUE(phaseFour->isActivated(1));
}

// Readers of a wide bus, activated in the queue's order at one time, are
// evaluated in index order: passes of every size, across words of marks and
// the words that summarise them, in a circuit whose pass walks its marks and
// in one large enough for the pass to list them first.
int busWidth;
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
  for (int width : {10000, 40000})
    for (const Pass &pass : {Pass{"one", 4500, 1, 1}, Pass{"few", 7, 3, 1000},
                             Pass{"one word", 64, 64, 1}, Pass{"across summaries", 4000, 200, 1},
                             Pass{"sparse", 3, 90, 111}, Pass{"every bit", 0, width, 1}}) {
      SCOPED_TRACE(std::string(pass.name) + " of " + std::to_string(width));
      busWidth = width;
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

// A change evaluates each reader of its signal once and nothing else,
// however long the signal's activation list: short lists are kept in place
// (padded), longer ones in the pool. Component 0 reads a signal that never
// changes, so a stray mark of it would show.
int readerCount;
int changingSignal;

void driveChangingSignal(int) {
  phaseFour->signalTransition(changingSignal, ONE, 95, 100);
}

TEST_F(RunLoop, AChangeEvaluatesEachReaderOnce) {
  for (int readers : {1, 2, 3, 4, 7}) {
    SCOPED_TRACE(readers);
    readerCount = readers;
    evaluations.clear();
    buildTestNetlist([] {
      const Signal quiet(1, "quiet"), changing(1, "changing");
      changingSignal = changing.serialNumber[0];
      const Signal none(0, "UnNamed");
      SecondaryEvaluatePointer nothing;
      nothing.s = nullptr;
      addStandardComponent(record, nullptr, "Bystander", SD("1a"), quiet, none, none);
      addStandardComponent(nullptr, nothing, nullptr, nullptr, driveChangingSignal, nullptr, 0, 0,
                           "Src", SD("1b"), none, none, changing, 0, nullptr, 0, nullptr, 0, 0, 0);
      for (int k = 0; k < readerCount; k++)
        addStandardComponent(record, nullptr, "Reader", SD("1c"), changing, none, none);
    });
    phaseFour->run();
    std::vector<int> at100, expected;
    for (const auto &[time, c] : evaluations)
      if (time == 100)
        at100.push_back(c);
    for (int k = 0; k < readers; k++)
      expected.push_back(k + 2); // reader k is component k + 2
    EXPECT_EQ(at100, expected);
    tearDownTestNetlist();
  }
}

// Settled nets: of one signal's events at one time the one queued last
// decides, so after every pass a signal with nothing pending has the level
// last scheduled for it.

struct Applied {
  unsigned long time;
  int signal;
  SignalValue level;
  bool operator==(const Applied &o) const {
    return time == o.time && signal == o.signal && level == o.level;
  }
};

std::ostream &operator<<(std::ostream &os, const Applied &a) {
  return os << "{" << a.time << ", s" << a.signal << ", " << a.level << "}";
}

std::vector<Applied> applied;
long unsettled = 0; // signals seen away from their scheduled level

void recordApplied(int s, SignalValue level) {
  applied.push_back({phaseFour->time, s, level});
}

// Called after a pass's evaluation: a signal whose last event lies before
// the present has nothing pending and no request was made for it since.
void countUnsettled() {
  for (int s = 0; s < phaseTwo->numberOfSignals; s++)
    if (phaseThree->scheduledTimes[s] < phaseFour->time &&
        phaseThree->currentSignals[s] != phaseThree->scheduledSignals[s])
      unsettled++;
}

class SettledNets : public RunLoop {
protected:
  void SetUp() override {
    RunLoop::SetUp();
    applied.clear();
    unsettled = 0;
    runHooks.levelApplied = recordApplied;
    runHooks.beforeAdvance = countUnsettled;
  }
  void TearDown() override {
    runHooks.levelApplied = nullptr;
    runHooks.beforeAdvance = nullptr;
    RunLoop::TearDown();
  }
  // Every signal ends at the level last scheduled for it.
  void expectSettledAtTheEnd() {
    for (int s = 0; s < phaseTwo->numberOfSignals; s++)
      EXPECT_EQ(phaseThree->currentSignals[s], phaseThree->scheduledSignals[s]) << "signal " << s;
  }
};

// A PowerOn of time 2 asks for ZERO at 10, then for XXX at 6, which moves to
// 11, and for ONE at 11: the ONE, queued last, decides.
TEST_F(SettledNets, APowerOnOfTimeTwoReachesOne) {
  int out = 0;
  buildTestNetlist([&out] {
    Signal p(1, "p");
    out = p.serialNumber[0];
    PowerOn(SD("1a"), p, 2, Zero);
  });
  phaseFour->run();
  EXPECT_EQ(applied,
            (std::vector<Applied>{{7, out, XXX}, {10, out, ZERO}, {11, out, XXX}, {11, out, ONE}}));
  EXPECT_EQ(phaseThree->currentSignals[out], ONE);
}

// Three gates behind a power-on that goes ONE at 10 and ZERO at 11 (its XXX,
// moved from 6 to 11, is applied first). The buffer, scheduled ONE at 20, is
// asked for ZERO at 11: its XXX moves from 18 to 21, where its ZERO lands
// too, and the ZERO, queued last, decides; so on down the chain.
TEST_F(SettledNets, AGateAskedBackOneUnitLaterSettles) {
  int p = 0, buffer = 0, inverter = 0, both = 0;
  buildTestNetlist([&] {
    Signal n(4, "n");
    const Signal one(1, ONE, 1, "one");
    p = n.serialNumber[0];
    buffer = n.serialNumber[1];
    inverter = n.serialNumber[2];
    both = n.serialNumber[3];
    PowerOn(SD("1a"), n[0], 2, one);
    And(SD("1b"), (n[0], n[0]), n[1]);
    Nand(SD("1c"), (n[1], n[1]), n[2]);
    Or(SD("1d"), (n[2], n[1]), n[3]);
  });
  phaseFour->run();
  EXPECT_EQ(applied, (std::vector<Applied>{{7, p, XXX},
                                           {7, inverter, XXX},
                                           {10, p, ONE},
                                           {11, p, XXX},
                                           {11, p, ZERO},
                                           {14, buffer, XXX},
                                           {14, both, XXX},
                                           {20, buffer, ONE},
                                           {21, buffer, XXX},
                                           {21, buffer, ZERO},
                                           {30, inverter, ZERO},
                                           {30, both, ONE},
                                           {31, inverter, XXX},
                                           {31, inverter, ONE},
                                           {31, both, XXX},
                                           {40, both, ZERO},
                                           {41, both, XXX},
                                           {41, both, ONE}}));
  EXPECT_EQ(phaseThree->currentSignals[buffer], ZERO);
  EXPECT_EQ(phaseThree->currentSignals[both], ONE);
  expectSettledAtTheEnd();
  EXPECT_EQ(unsettled, 0);
}

// The numbers of a seed, the same on every machine.
struct SeededNumbers {
  unsigned long seed;
  unsigned next() {
    seed = seed * 6364136223846793005UL + 1442695040888963407UL;
    return static_cast<unsigned>(seed >> 33);
  }
};

// The next free place of a random netlist's grid, twenty to a row.
SD nextPlace(int &column) {
  const int at = column++;
  return SD((std::to_string(1 + at / 20) + char('a' + at % 20)).c_str());
}

// The first nets of a random netlist driven by sources, each starting at
// ZERO or ONE: one in clockOneIn a clock, the others power-ons of a time
// below powerOnWithin.
void placeSources(SeededNumbers &random, const Signal &nets, int sources, const Signal &one,
                  unsigned clockOneIn, unsigned powerOnWithin, int &column) {
  auto next = [&random] { return random.next(); };
  auto here = [&column] { return nextPlace(column); };
  for (int k = 0; k < sources; k++) {
    const Signal &init = next() % 2 ? one : Zero;
    if (next() % clockOneIn == 0)
      Clock(here(), nets[k], 5 + next() % 30, next() % 20, 40 + next() % 60, init);
    else
      PowerOn(here(), nets[k], next() % powerOnWithin, init);
  }
}

// Random small netlists: power-on sources and a clock feeding gates whose
// inputs may come from any net, feedback included.
struct RandomNetlist : SeededNumbers {
  void build() {
    const int sources = 1 + next() % 3;
    const int gates = 2 + next() % 6;
    Signal nets(sources + gates, "n");
    const Signal one(1, ONE, 1, "one");
    int column = 0;
    auto here = [&column] { return nextPlace(column); };
    placeSources(*this, nets, sources, one, 4, 40, column);
    for (int k = sources; k < sources + gates; k++) {
      const int a = next() % (sources + gates), b = next() % (sources + gates);
      const Signal in = (nets[a], nets[b]);
      switch (next() % 6) {
      case 0:
        And(here(), in, nets[k]);
        break;
      case 1:
        Or(here(), in, nets[k]);
        break;
      case 2:
        Nand(here(), in, nets[k]);
        break;
      case 3:
        Nor(here(), in, nets[k]);
        break;
      case 4:
        Xor(here(), in, nets[k]);
        break;
      default:
        Not(here(), nets[a], nets[k]);
        break;
      }
    }
  }
};

TEST_F(SettledNets, RandomNetlistsSettleAfterEveryPass) {
  for (unsigned long seed = 1; seed <= 300; seed++) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandomNetlist netlist{{seed}};
    buildTestNetlist([&netlist] { netlist.build(); });
    stopTime = 600;
    unsettled = 0;
    phaseFour->run();
    EXPECT_EQ(unsettled, 0);
    tearDownTestNetlist();
  }
}

// A D flip-flop evaluated in place is not evaluated on changes of D or on an
// undetermined clock once it has settled. The same flip-flop evaluated
// through its callbacks on every change of its inputs (a drawing callback
// keeps it out of the run loop's own kinds) must give the same events.
struct FlipFlopCase {
  const char *what;
  char reset, set; // '0' and '1' constant, 'r' rises at 150, 'f' falls at 150
  bool clocked;    // else the clock stays ZERO
  bool secondDriver;
};

void drawNothing(int) {}

// The level the flip-flop's reset or set input follows.
Signal levelSource(char how, const char *name, int column) {
  if (how == '0')
    return Zero;
  const Signal one(1, ONE, 1, "one");
  if (how == '1')
    return one;
  Signal s(1, name);
  PowerOn(SD(("4" + std::string(1, char('a' + column))).c_str()), s, 150, how == 'r' ? Zero : one);
  return s;
}

// A component of a library kind evaluated in place, or the same kind
// through its callbacks.
void placeKind(const char *kind, const SD &at, const Signal &in, const Signal &out, bool inPlace) {
  ComponentRegistration r = registrationOf(kindRow(kind));
  if (!inPlace) {
    r.drawDynamic = drawNothing;
    r.decal = kind;
  }
  r.dataIn = &in;
  r.out = &out;
  addComponent(r, at);
}

// A Dff evaluated in place, or the same kind through its callbacks.
void placeFlipFlop(const SD &at, const Signal &in, const Signal &q, bool inPlace) {
  if (inPlace)
    Dff(at, in, q);
  else
    placeKind("Dff", at, in, q, false);
}

std::vector<Applied> flipFlopEvents(const FlipFlopCase &k, bool inPlace) {
  applied.clear();
  buildTestNetlist([&] {
    Signal clock(1, "clock"), d(1, "d"), q(1, "q");
    const Signal reset = levelSource(k.reset, "reset", 0);
    const Signal set = levelSource(k.set, "set", 1);
    if (k.clocked)
      Clock(SD("1a"), clock, 20, 10, 50, Zero);
    else
      And(SD("1a"), (Zero, Zero), clock);
    Clock(SD("1b"), d, 30, 5, 70, Zero);
    const Signal in = (set, d, clock, reset);
    placeFlipFlop(SD("2a"), in, q, inPlace);
    if (k.secondDriver)
      And(SD("3a"), (d, d), q);
  });
  stopTime = 400;
  phaseFour->run();
  tearDownTestNetlist();
  return applied;
}

TEST_F(SettledNets, SettledFlipFlopsGiveTheEventsOfOnesEvaluatedOnEveryChange) {
  const FlipFlopCase cases[] = {
      {"clocked, no set or reset", '0', '0', true, false},
      {"set from the start, clock never moves: D's changes set it", '0', '1', false, false},
      {"reset from the start, clocked", '1', '0', true, false},
      {"set let go at 150", '0', 'f', true, false},
      {"reset from 150, clock never moves", 'r', '0', false, false},
      {"set and reset both, then reset let go", 'f', '1', true, false},
      {"set from the start with a second driver on the output", '0', '1', true, true},
      {"clocked with a second driver on the output", '0', '0', true, true},
  };
  for (const FlipFlopCase &k : cases) {
    SCOPED_TRACE(k.what);
    const std::vector<Applied> everyChange = flipFlopEvents(k, false);
    EXPECT_FALSE(everyChange.empty());
    EXPECT_EQ(flipFlopEvents(k, true), everyChange);
  }
}

// Random small sequential netlists: power-on sources and clocks, gates and
// flip-flops whose inputs come from any net or a constant, feedback
// included, and now and then a flip-flop driving a gate's net as well. The
// run with flip-flops evaluated in place must give the events of the run
// with the same flip-flops evaluated on every change.
struct RandomSequentialNetlist : SeededNumbers {
  bool inPlace;
  void build() {
    const int sources = 1 + next() % 3, gates = 1 + next() % 5, flipFlops = 1 + next() % 4;
    const int count = sources + gates + flipFlops;
    Signal nets(count, "n");
    const Signal one(1, ONE, 1, "one");
    int column = 0;
    auto here = [&column] { return nextPlace(column); };
    auto anyNet = [&]() -> Signal {
      const unsigned pick = next() % (count + 2);
      if (pick == static_cast<unsigned>(count))
        return Zero;
      if (pick == static_cast<unsigned>(count) + 1)
        return one;
      return nets[pick];
    };
    placeSources(*this, nets, sources, one, 2, 60, column);
    for (int k = sources; k < sources + gates; k++) {
      const Signal in = (anyNet(), anyNet());
      if (next() % 2)
        And(here(), in, nets[k]);
      else
        Xor(here(), in, nets[k]);
    }
    for (int k = sources + gates; k < count; k++) {
      const Signal in = (anyNet(), anyNet(), anyNet(), anyNet()); // set, D, clock, reset
      const bool shared = next() % 6 == 0;
      placeFlipFlop(here(), in, shared ? nets[sources + next() % gates] : nets[k], inPlace);
    }
  }
};

// Runs 400 seeds of a random netlist, its components in place and through
// their callbacks, and fails each seed whose events differ.
template <typename Netlist> int seedsWhoseEventsDiffer(const char *components) {
  int mismatches = 0;
  for (unsigned long seed = 1; seed <= 400; seed++) {
    std::vector<Applied> runs[2];
    for (const bool inPlace : {false, true}) {
      Netlist netlist{{seed}, inPlace};
      applied.clear();
      buildTestNetlist([&netlist] { netlist.build(); });
      stopTime = 800;
      phaseFour->run();
      tearDownTestNetlist();
      runs[inPlace] = applied;
    }
    if (runs[0] != runs[1]) {
      ADD_FAILURE() << "seed " << seed << ": the " << components << " evaluated in place differ";
      mismatches++;
    }
  }
  return mismatches;
}

TEST_F(SettledNets, RandomSequentialNetlistsGiveTheEventsOfFlipFlopsEvaluatedAlways) {
  EXPECT_EQ(seedsWhoseEventsDiffer<RandomSequentialNetlist>("flip-flops"), 0);
}

// Random small netlists of gates where now and then two gates drive one net,
// a short a student may wire. A pass's gates evaluated in place must give
// the events of the same gates evaluated through their callbacks, where
// each request is judged after those made before it in the pass.
struct SharedOutputNetlist : SeededNumbers {
  bool inPlace;
  void build() {
    const int sources = 1 + next() % 3, gates = 2 + next() % 8;
    Signal nets(sources + gates, "n");
    const Signal one(1, ONE, 1, "one");
    int column = 0;
    auto here = [&column] { return nextPlace(column); };
    placeSources(*this, nets, sources, one, 2, 40, column);
    const char *kinds[] = {"And", "Or", "Nand", "Nor", "Xor", "Xnor", "Not"};
    for (int k = sources; k < sources + gates; k++) {
      const int a = next() % (sources + gates), b = next() % (sources + gates);
      const char *kind = kinds[next() % 7];
      const bool shared = next() % 3 == 0;
      const Signal in = std::strcmp(kind, "Not") == 0 ? nets[a] : (nets[a], nets[b]);
      placeKind(kind, here(), in, shared ? nets[sources + next() % gates] : nets[k], inPlace);
    }
  }
};

TEST_F(SettledNets, GatesSharingAnOutputGiveTheEventsOfGatesEvaluatedThroughTheirCallbacks) {
  EXPECT_EQ(seedsWhoseEventsDiffer<SharedOutputNetlist>("gates"), 0);
}

} // namespace
