// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Run-time callbacks of the small-scale components: five-valued gate tables,
// the tri-state buffer, switches, pulsers, power-on, clock, stop and probes.
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Ph2.h"
#include "Ph3.h"
#include "Ph4.h"
#include "Schmtc.h"
#include "Sim.h"
#include "TestNetlist.h"
#include "ssiPh1.h"
#include "ssiRT.h"

using namespace kirvan;

namespace {

// The table is indexed by the enumerator's value, so its order must match SignalValue from ZERO up
// to ONE. A value outside that range gives "?" instead of reading past the table. Comparisons go
// through these strings so that a failure prints level names rather than numbers.
const char *name(SignalValue v) {
  static const char *const names[] = {"ZERO", "UNINITIALIZED", "XXX", "HIZ", "ONE"};
  return v >= ZERO && v <= ONE ? names[v] : "?";
}

// An event reduced to the three fields the tests check. Equality is needed for whole vectors of
// events to be compared with EXPECT_EQ, and the stream operator below lets a mismatch print
// readably.
struct Queued {
  unsigned long time;
  int signal;
  SignalValue level;
  bool operator==(const Queued &o) const {
    return time == o.time && signal == o.signal && level == o.level;
  }
};

std::ostream &operator<<(std::ostream &os, const Queued &q) {
  return os << "{" << q.time << ", s" << q.signal << ", " << name(q.level) << "}";
}

// Empties the simulator's queue as it reads it, so each call returns only what was scheduled since
// the last one. Tests that skip a drain would find old events mixed with the new.
std::vector<Queued> drainQueue() {
  std::vector<Queued> events;
  for (const Event &e : drainEventQueue())
    events.push_back({e.time, e.signalSerialNumber, e.sigValue});
  return events;
}

// Puts a space before every level but the first, so an empty input list gives an empty string in
// failure messages.
std::string levels(const std::vector<SignalValue> &in) {
  std::string text;
  for (SignalValue v : in)
    text += std::string(text.empty() ? "" : " ") + name(v);
  return text;
}

// Writes the current levels directly, without scheduling events, so nothing lands in the queue.
// The list must not be longer than the signal; bits past its end keep the level they had.
void setLevels(const Signal &s, const std::vector<SignalValue> &in) {
  for (size_t i = 0; i < in.size(); i++)
    phaseThree->currentSignals[s.serialNumber[i]] = in[i];
}

// Evaluates component 0 and returns the level it scheduled on `out`. The
// output is first scheduled at a level the expected result differs from, so
// that every result shows as a scheduled change.
SignalValue evaluatedLevel(const std::function<void(int)> &evaluate, int out,
                           SignalValue expected) {
  // The starting level only has to differ from the expected one: ONE is the choice for four of the
  // five levels, and ZERO when ONE is expected.
  phaseThree->scheduledSignals[out] = expected == ONE ? ZERO : ONE;
  phaseThree->scheduledTimes[out] = 0;
  evaluate(0);
  const std::vector<Queued> queued = drainQueue();
  // A component queues XXX before its final level, so the last event holds the result. An empty
  // queue means that nothing changed, and the level primed above is returned. That is wrong for a
  // correct `expected`, so a callback that schedules nothing fails the test.
  return queued.empty() ? phaseThree->scheduledSignals[out] : queued.back().level;
}

// Pairs the function that places a gate in a netlist with the callback that evaluates it at run
// time. The callback takes a component number, which is 0 where the gate is the first one placed.
struct Gate {
  const char *name;
  std::function<void(const SD &, const Signal &, const Signal &, const SourcePlace &)> place;
  void (*evaluate)(int);
};

const Gate gates[] = {
    {"And",
     [](const SD &sd, const Signal &in, const Signal &out, const SourcePlace &where) {
       And(sd, in, out, where);
     },
     andGate},
    {"Or",
     [](const SD &sd, const Signal &in, const Signal &out, const SourcePlace &where) {
       Or(sd, in, out, where);
     },
     orGate},
    {"Nand", Nand, nand},
    {"Nor", Nor, nor},
    {"Xor", Xor, xorGate},
    {"Xnor", Xnor, xnor},
    {"Not", Not, notGate},
    {"MultiLevelCompare", MultiLevelCompare, multiLevelCompare},
};

struct GateRow {
  const char *gate;
  std::vector<SignalValue> in;
  SignalValue out;
};

// The rows follow the order ZERO, UNINITIALIZED, XXX, HIZ, ONE: And gives the lowest input and Or
// the highest, hence ONE and ZERO for no inputs. Nand, Nor and Not turn an indefinite result into
// XXX, while Xor and Xnor give XXX if one input is indefinite. MultiLevelCompare matches exact
// levels, so two HIZ inputs are equal; its row of three shows that a differing third input leaves
// the result at ONE.
const GateRow gateRows[] = {
    {"And", {ONE, HIZ, ONE}, HIZ},
    {"And", {UNINITIALIZED, XXX}, UNINITIALIZED},
    {"And", {XXX, UNINITIALIZED}, UNINITIALIZED},
    {"And", {ONE, ZERO, XXX}, ZERO},
    {"And", {HIZ, XXX}, XXX},
    {"And", {ONE, ONE}, ONE},
    {"And", {}, ONE},
    {"Or", {ZERO, HIZ}, HIZ},
    {"Or", {UNINITIALIZED, ONE, ZERO}, ONE},
    {"Or", {UNINITIALIZED, ZERO}, UNINITIALIZED},
    {"Or", {XXX, UNINITIALIZED}, XXX},
    {"Or", {ZERO, ZERO}, ZERO},
    {"Or", {}, ZERO},
    {"Nand", {UNINITIALIZED, ONE}, XXX},
    {"Nand", {ONE, ONE}, ZERO},
    {"Nand", {ZERO, XXX}, ONE},
    {"Nand", {HIZ, ONE}, XXX},
    {"Nor", {ZERO, HIZ}, XXX},
    {"Nor", {ZERO, ZERO}, ONE},
    {"Nor", {ONE, UNINITIALIZED}, ZERO},
    {"Nor", {UNINITIALIZED}, XXX},
    {"Xor", {ONE, ONE, ONE}, ONE},
    {"Xor", {ONE, HIZ, ONE}, XXX},
    {"Xor", {ONE, ZERO}, ONE},
    {"Xor", {ONE, ONE}, ZERO},
    {"Xor", {UNINITIALIZED, ONE}, XXX},
    {"Xor", {}, ZERO},
    {"Xnor", {XXX}, XXX},
    {"Xnor", {ONE, ONE}, ONE},
    {"Xnor", {ONE, ZERO}, ZERO},
    {"Xnor", {HIZ, ONE}, XXX},
    {"Not", {ONE}, ZERO},
    {"Not", {ZERO}, ONE},
    {"Not", {UNINITIALIZED}, XXX},
    {"Not", {XXX}, XXX},
    {"Not", {HIZ}, XXX},
    {"MultiLevelCompare", {HIZ, HIZ}, ONE},
    {"MultiLevelCompare", {ZERO, UNINITIALIZED}, ZERO},
    {"MultiLevelCompare", {UNINITIALIZED, UNINITIALIZED}, ONE},
    {"MultiLevelCompare", {XXX, HIZ}, ZERO},
    {"MultiLevelCompare", {ONE, ONE, ZERO}, ONE},
    {"MultiLevelCompare", {ZERO, ZERO}, ONE},
};

// Throws for an unknown name, so a misspelt row fails its test instead of being passed over. The
// reference points into the static table and stays valid.
const Gate &gateNamed(const std::string &name) {
  for (const Gate &g : gates)
    if (name == g.name)
      return g;
  throw std::runtime_error("no gate " + name);
}

class SsiRTTest : public testing::Test {
protected:
  // Runs after each test, even one ended early by a failed ASSERT. Within a test, buildTestNetlist
  // is called again for each row without a teardown in between.
  void TearDown() override { tearDownTestNetlist(); }
};

// Each row through the gate's callback and through the run loop's
// evaluation, which computes the common gates in place.
TEST_F(SsiRTTest, GateTables) {
  for (const GateRow &row : gateRows) {
    const Gate &gate = gateNamed(row.gate);
    // The signals have to be constructed inside the build callback, yet their serial numbers are
    // needed after it returns, so the pointers that own them live out here.
    std::unique_ptr<Signal> in, out;
    buildTestNetlist([&] {
      in = std::make_unique<Signal>(row.in.size(), "in");
      out = std::make_unique<Signal>(1, "out");
      gate.place(SD("1a"), *in, *out, SourcePlace());
    });
    setLevels(*in, row.in);
    EXPECT_STREQ(name(evaluatedLevel(gate.evaluate, out->serialNumber[0], row.out)), name(row.out))
        << row.gate << " of " << levels(row.in) << " by its callback";
    // The second evaluation starts afresh, because evaluatedLevel primes the output again. Without
    // that, the level scheduled by the callback would already be in place and no change would
    // show.
    EXPECT_STREQ(
        name(evaluatedLevel([](int c) { phaseFour->evaluate(c); }, out->serialNumber[0], row.out)),
        name(row.out))
        << row.gate << " of " << levels(row.in) << " in the run loop";
  }
}

// The run loop looks the gates of two inputs and NOT up in a table by kind
// and input levels: every cell agrees with the gate's callback.
TEST_F(SsiRTTest, TwoInputGatesAndNotAgreeWithTheirCallbacksOnEveryLevel) {
  const SignalValue all[] = {ZERO, UNINITIALIZED, XXX, HIZ, ONE};
  for (const char *kind : {"And", "Or", "Nand", "Nor", "Xor", "Xnor", "Not"}) {
    const Gate &gate = gateNamed(kind);
    // NOT takes one input; with two, its table entry would not be the one under test.
    const size_t inputs = std::string(kind) == "Not" ? 1 : 2;
    std::unique_ptr<Signal> in, out;
    buildTestNetlist([&] {
      in = std::make_unique<Signal>(inputs, "in");
      out = std::make_unique<Signal>(1, "out");
      gate.place(SD("1a"), *in, *out, SourcePlace());
    });
    for (SignalValue a : all)
      for (SignalValue b : all) {
        const std::vector<SignalValue> row =
            inputs == 1 ? std::vector<SignalValue>{a} : std::vector<SignalValue>{a, b};
        setLevels(*in, row);
        const int s = out->serialNumber[0];
        // For NOT, b is not among the inputs and reaches the netlist only here. Its 25 passes are
        // therefore 5 input levels, each tried with 5 levels on the output.
        phaseThree->currentSignals[s] = b; // NOT's table ignores the level after its input
        // Scheduled at ONE first, the callback's level shows whatever it is.
        const SignalValue expected = evaluatedLevel(gate.evaluate, s, ZERO);
        EXPECT_STREQ(name(evaluatedLevel([](int c) { phaseFour->evaluate(c); }, s, expected)),
                     name(expected))
            << kind << " of " << levels(row);
      }
  }
}

// A gate wider than its wiring can count is still evaluated in full, by its
// callback: the one ZERO among its inputs is the last.
TEST_F(SsiRTTest, AGateOfHundredsOfInputsReadsThemAll) {
  const int width = 300;
  std::vector<SignalValue> in(width, ONE);
  // Reading only part of the inputs would see nothing but ONE, which gives the opposite result for
  // both gates: ONE for And, ZERO for Nand.
  in.back() = ZERO;
  for (const char *gateName : {"And", "Nand"}) {
    const Gate &gate = gateNamed(gateName);
    std::unique_ptr<Signal> inputs, out;
    buildTestNetlist([&] {
      inputs = std::make_unique<Signal>(width, "in");
      out = std::make_unique<Signal>(1, "out");
      gate.place(SD("1a"), *inputs, *out, SourcePlace());
    });
    setLevels(*inputs, in);
    const SignalValue expected = gateName[0] == 'A' ? ZERO : ONE;
    EXPECT_STREQ(
        name(evaluatedLevel([](int c) { phaseFour->evaluate(c); }, out->serialNumber[0], expected)),
        name(expected))
        << gateName;
  }
}

struct ComplementingGate {
  const char *name;
  void (*place)(const SD &, const Signals &, const Signals &, const Signal &, const SourcePlace &);
  void (*evaluate)(int);
};

// These gates take true and complemented inputs separately. Iand and Inand combine the true inputs
// with the complements of the others by AND, CiOr and CiNor by OR.
const ComplementingGate complementingGates[] = {
    {"Iand", Iand, iand}, {"Inand", Inand, inand}, {"CiOr", CiOr, cior}, {"CiNor", CiNor, cinor}};

struct ComplementingRow {
  const char *gate;
  std::vector<SignalValue> inTrue;
  std::vector<SignalValue> inComplement;
  SignalValue out;
};

// Unlike Nand and Not above, complementing here exchanges UNINITIALIZED with XXX and leaves HIZ
// alone. For Iand of true {ONE, ONE} and complemented {ZERO, XXX}, the complements are ONE and
// UNINITIALIZED, and the lowest of the four is UNINITIALIZED. Inand and CiNor complement their
// result the same way, so CiNor of true XXX with complemented ONE gives UNINITIALIZED.
const ComplementingRow complementingRows[] = {
    {"Iand", {ONE}, {UNINITIALIZED}, XXX},
    {"Iand", {ONE}, {ZERO}, ONE},
    {"Iand", {ONE}, {ONE}, ZERO},
    {"Iand", {ZERO}, {ZERO}, ZERO},
    {"Iand", {HIZ}, {ZERO}, HIZ},
    {"Iand", {ONE, ONE}, {ZERO, XXX}, UNINITIALIZED},
    {"Inand", {ONE}, {UNINITIALIZED}, UNINITIALIZED},
    {"Inand", {ONE}, {ZERO}, ZERO},
    {"Inand", {ZERO}, {ZERO}, ONE},
    {"Inand", {HIZ}, {ZERO}, HIZ},
    {"CiOr", {ZERO}, {ONE}, ZERO},
    {"CiOr", {ZERO}, {ZERO}, ONE},
    {"CiOr", {ONE}, {ONE}, ONE},
    {"CiOr", {UNINITIALIZED}, {ONE}, UNINITIALIZED},
    {"CiOr", {ZERO}, {UNINITIALIZED}, XXX},
    {"CiOr", {ZERO, ZERO}, {ONE, HIZ}, HIZ},
    {"CiNor", {ZERO}, {ONE}, ONE},
    {"CiNor", {ZERO}, {UNINITIALIZED}, UNINITIALIZED},
    {"CiNor", {ONE}, {ONE}, ZERO},
    {"CiNor", {XXX}, {ONE}, UNINITIALIZED},
};

TEST_F(SsiRTTest, ComplementingGateTables) {
  for (const ComplementingRow &row : complementingRows) {
    const ComplementingGate *gate = nullptr;
    for (const ComplementingGate &g : complementingGates)
      if (std::string(row.gate) == g.name)
        gate = &g;
    // Leaves the test before the null pointer could be used below; the remaining rows are then not
    // run.
    ASSERT_NE(gate, nullptr);
    std::unique_ptr<Signal> inTrue, inComplement, out;
    buildTestNetlist([&] {
      inTrue = std::make_unique<Signal>(row.inTrue.size(), "t");
      inComplement = std::make_unique<Signal>(row.inComplement.size(), "k");
      out = std::make_unique<Signal>(1, "out");
      gate->place(SD("1a"), *inTrue, *inComplement, *out, SourcePlace());
    });
    setLevels(*inTrue, row.inTrue);
    setLevels(*inComplement, row.inComplement);
    EXPECT_STREQ(name(evaluatedLevel(gate->evaluate, out->serialNumber[0], row.out)), name(row.out))
        << row.gate << " true " << levels(row.inTrue) << " complemented "
        << levels(row.inComplement);
  }
}

TEST_F(SsiRTTest, TriStateBufferPassesOnlyDefiniteLevelsWhenEnabled) {
  struct Row {
    SignalValue data, control, out;
  };
  // The output follows the data only when control is exactly ONE and the data is ZERO or ONE.
  // Every other pairing releases the bus to HIZ, including an indefinite control.
  const Row rows[] = {{ONE, ONE, ONE},           {ZERO, ONE, ZERO},
                      {UNINITIALIZED, ONE, HIZ}, {XXX, ONE, HIZ},
                      {HIZ, ONE, HIZ},           {ONE, XXX, HIZ},
                      {ONE, ZERO, HIZ},          {ZERO, UNINITIALIZED, HIZ},
                      {ONE, HIZ, HIZ},           {UNINITIALIZED, ZERO, HIZ}};
  for (const Row &row : rows) {
    std::unique_ptr<Signal> in, control, out;
    buildTestNetlist([&] {
      in = std::make_unique<Signal>(1, "in");
      control = std::make_unique<Signal>(1, "en");
      out = std::make_unique<Signal>(1, "bus");
      Tsb(SD("1a"), *in, *control, *out);
    });
    setLevel(*in, row.data);
    setLevel(*control, row.control);
    // The buffer is component 0, which owns a bus nobody has taken.
    EXPECT_STREQ(name(evaluatedLevel(tsb, out->serialNumber[0], row.out)), name(row.out))
        << "data " << name(row.data) << " control " << name(row.control);
  }
}

TEST_F(SsiRTTest, GatesScheduleWithQuickTimeSevenAndLazyTimeTen) {
  std::unique_ptr<Signal> in, out, bus;
  buildTestNetlist([&] {
    in = std::make_unique<Signal>(1, "in");
    out = std::make_unique<Signal>(1, "out");
    bus = std::make_unique<Signal>(1, "bus");
    And(SD("1a"), *in, *out);
    Tsb(SD("2a"), *in, One, *bus);
  });
  setLevel(*in, ONE);
  phaseFour->time = 100;
  andGate(0);
  tsb(1);
  const int o = out->serialNumber[0], b = bus->serialNumber[0];
  // Both components start from time 100: XXX comes 7 later and the final level 10 later. The And
  // is component 0 and the buffer component 1, in the order they were placed.
  const std::vector<Queued> expected = {{107, o, XXX}, {107, b, XXX}, {110, o, ONE}, {110, b, ONE}};
  std::vector<Queued> queued = drainQueue();
  // Events of equal time may come out in either order, so ties are broken by signal number. The
  // expected list relies on `out` being created before `bus` and so having the lower number.
  std::sort(queued.begin(), queued.end(), [](const Queued &x, const Queued &y) {
    return x.time != y.time ? x.time < y.time : x.signal < y.signal;
  });
  EXPECT_EQ(queued, expected);
}

// Stimulus components: component 0 of a netlist built around one of them.
class StimulusTest : public SsiRTTest {
protected:
  std::unique_ptr<Signal> out;
  int o = 0;
  // Must come before at() and settle(), which rely on the netlist and on `o`. A test that needs
  // further signals builds its own netlist and sets `o` itself.
  void build(const std::function<void(const Signal &)> &place) {
    buildTestNetlist([&] {
      out = std::make_unique<Signal>(1, "out");
      place(*out);
    });
    o = out->serialNumber[0];
  }
  // Calls the callback at time t and returns what it queued.
  std::vector<Queued> at(unsigned long t, void (*callback)(int)) {
    phaseFour->time = t;
    callback(0);
    return drainQueue();
  }
  // Applies a level as the run loop would once its events have passed.
  void settle(SignalValue v) { phaseThree->currentSignals[o] = v; }
};

// Triggers alternate between init and its complement, here ZERO and ONE, so the fourth brings the
// state back to 0.
TEST_F(StimulusTest, SwitchDrivesInitThenAlternates) {
  build([](const Signal &out) { Switch(SD("1a"), out, 'a', Zero, ""); });
  EXPECT_EQ(at(0, toggleSwitch), (std::vector<Queued>{{7, o, XXX}, {10, o, ZERO}}));
  settle(ZERO);
  EXPECT_EQ(at(100, toggleSwitch), (std::vector<Queued>{{107, o, XXX}, {110, o, ONE}}));
  settle(ONE);
  EXPECT_EQ(at(200, toggleSwitch), (std::vector<Queued>{{207, o, XXX}, {210, o, ZERO}}));
  settle(ZERO);
  EXPECT_EQ(at(300, toggleSwitch), (std::vector<Queued>{{307, o, XXX}, {310, o, ONE}}));
  EXPECT_EQ(phaseTwo->state[0], 0) << "three presses: the next one drives init again";
}

TEST_F(StimulusTest, SwitchReadsALiveInitAtEachTrigger) {
  std::unique_ptr<Signal> init;
  buildTestNetlist([&] {
    init = std::make_unique<Signal>(1, "init");
    out = std::make_unique<Signal>(1, "out");
    Switch(SD("1a"), *out, 'a', *init, "");
  });
  o = out->serialNumber[0];
  setLevel(*init, ONE);
  EXPECT_EQ(at(0, toggleSwitch), (std::vector<Queued>{{7, o, XXX}, {10, o, ONE}}));
  // Now the complement of init is ONE, which is already scheduled.
  setLevel(*init, ZERO);
  // The trigger queues nothing but still uses up its turn: the next one drives init itself, now
  // ZERO.
  EXPECT_TRUE(at(50, toggleSwitch).empty());
  EXPECT_EQ(at(100, toggleSwitch), (std::vector<Queued>{{107, o, XXX}, {110, o, ZERO}}));
}

TEST_F(StimulusTest, PulserDrivesInitThenSendsSelfEndingPulses) {
  build([](const Signal &out) { Pulser(SD("1a"), out, 'p', 20, Zero); });
  EXPECT_EQ(at(0, togglePulser), (std::vector<Queued>{{7, o, XXX}, {10, o, ZERO}}));
  // One trigger queues both edges. The rise comes at 107 and 110, as for a gate; the fall is
  // counted from the trigger plus the width of 20, with XXX 4 later and the final level 9 later:
  // 100 + 20 + 4 = 124 and 100 + 20 + 9 = 129.
  EXPECT_EQ(at(100, togglePulser),
            (std::vector<Queued>{{107, o, XXX}, {110, o, ONE}, {124, o, XXX}, {129, o, ZERO}}));
  EXPECT_EQ(at(200, togglePulser),
            (std::vector<Queued>{{207, o, XXX}, {210, o, ONE}, {224, o, XXX}, {229, o, ZERO}}));
}

TEST_F(StimulusTest, PowerOnFiresOncePerRun) {
  build([](const Signal &out) { PowerOn(SD("1a"), out, 30, Zero); });
  EXPECT_EQ(at(0, powerOn),
            (std::vector<Queued>{{7, o, XXX}, {10, o, ZERO}, {34, o, XXX}, {39, o, ONE}}));
  EXPECT_TRUE(at(10, powerOn).empty());
  // Rearms the component, which ignored the second call above. The same four events then appear
  // again from time 0.
  phaseFour->runInitialize();
  EXPECT_EQ(at(0, powerOn),
            (std::vector<Queued>{{7, o, XXX}, {10, o, ZERO}, {34, o, XXX}, {39, o, ONE}}));
}

// The longest delays a circuit can give still lie ahead: the quick and lazy
// deltas are added in 64 bits, and nothing is reported as a time warp.
TEST_F(StimulusTest, TheLongestDelaysLieAhead) {
  const unsigned long most = 2147483647;
  // Sends out text still buffered before capture begins; the flush before the capture is read
  // makes sure that a late message is included.
  fflush(stderr);
  testing::internal::CaptureStderr();
  build([](const Signal &out) { PowerOn(SD("1a"), out, 2147483647, Zero); });
  EXPECT_EQ(
      at(0, powerOn),
      (std::vector<Queued>{{7, o, XXX}, {10, o, ZERO}, {most + 4, o, XXX}, {most + 9, o, ONE}}));
  build([](const Signal &out) { Pulser(SD("1a"), out, 'p', 2147483647, Zero); });
  at(0, togglePulser);
  EXPECT_EQ(
      at(100, togglePulser),
      (std::vector<Queued>{
          {107, o, XXX}, {110, o, ONE}, {100 + most + 4, o, XXX}, {100 + most + 9, o, ZERO}}));
  build([](const Signal &out) { Clock(SD("1a"), out, 2147483647, 2147483647, 100, Zero); });
  // Only brings the clock past its initial level; the events are dropped, and settle() then
  // supplies the level it waits for.
  at(0, clock);
  settle(ZERO);
  EXPECT_EQ(at(10, clock), (std::vector<Queued>{{10 + most + 4, o, XXX}, {10 + most + 9, o, ONE}}));
  settle(ONE);
  EXPECT_EQ(at(20, clock),
            (std::vector<Queued>{{20 + most + 4, o, XXX}, {20 + most + 9, o, ZERO}}));
  fflush(stderr);
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("TIME WARP"), std::string::npos);
}

TEST_F(StimulusTest, ClockAdvancesEachTimeItsOutputSettles) {
  build([](const Signal &out) { Clock(SD("1a"), out, 20, 0, 50, Zero); });
  EXPECT_EQ(at(0, clock), (std::vector<Queued>{{7, o, XXX}, {10, o, ZERO}}));
  settle(XXX);
  EXPECT_TRUE(at(7, clock).empty()) << "XXX during an edge is not awaited";
  settle(ZERO);
  // The first edge uses the second argument, a delay of 0: 10 + 0 + 4 = 14 and 10 + 0 + 9 = 19.
  // The next uses the width of 20: 19 + 20 + 4 = 43. The one after uses the rest of the period, 50
  // - 20 = 30: 48 + 30 + 4 = 82. Each edge is counted from the moment the last one settled, so its
  // 9 units add to the cycle.
  EXPECT_EQ(at(10, clock), (std::vector<Queued>{{14, o, XXX}, {19, o, ONE}}));
  settle(ONE);
  EXPECT_EQ(at(19, clock), (std::vector<Queued>{{43, o, XXX}, {48, o, ZERO}}));
  settle(ZERO);
  EXPECT_EQ(at(48, clock), (std::vector<Queued>{{82, o, XXX}, {87, o, ONE}}));
  settle(ONE);
  EXPECT_EQ(at(87, clock), (std::vector<Queued>{{111, o, XXX}, {116, o, ZERO}}));
  EXPECT_EQ(phaseTwo->state[0], 3);
}

TEST_F(StimulusTest, ClockWithInitOneExchangesTheLevels) {
  build([](const Signal &out) { Clock(SD("1a"), out, 20, 5, 50, One); });
  EXPECT_EQ(at(0, clock), (std::vector<Queued>{{7, o, XXX}, {10, o, ONE}}));
  settle(ONE);
  // The delay of 5 precedes the first edge: 10 + 5 + 4 = 19 and 10 + 5 + 9 = 24.
  EXPECT_EQ(at(10, clock), (std::vector<Queued>{{19, o, XXX}, {24, o, ZERO}}));
}

TEST_F(SsiRTTest, StopEndsTheRunOnOneOnly) {
  std::unique_ptr<Signal> in;
  buildTestNetlist([&] {
    in = std::make_unique<Signal>(2, "in");
    Stop(SD("1a"), *in);
  });
  for (SignalValue v : {ZERO, UNINITIALIZED, XXX, HIZ}) {
    done = 0;
    setLevel((*in)[0], v);
    // The second bit stays ONE throughout, which shows that only the first bit can end the run.
    phaseThree->currentSignals[in->serialNumber[1]] = ONE;
    stop(0);
    EXPECT_EQ(done, 0) << name(v);
  }
  setLevel((*in)[0], ONE);
  stop(0);
  EXPECT_EQ(done, 1);
  // The flag is global, so it is cleared again to keep a finished run from reaching later tests.
  done = 0;
}

TEST_F(SsiRTTest, ProbeWritesOneConsoleLineWithoutADisplay) {
  std::unique_ptr<Signal> d;
  buildTestNetlist([&] {
    d = std::make_unique<Signal>(2, "d");
    Probe(SD("2b-5b", "tag"), *d, "", 0, nullptr);
  });
  phaseFour->time = 42;
  phaseThree->currentSignals[d->serialNumber[1]] = XXX;
  testing::internal::CaptureStderr();
  probe(0);
  // Comparing the whole text, newline included, also catches a second line or stray output.
  // Location and tag both come from the SD given to the probe.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Time = 42  Probe for tag at 2b-5b  Value = XXX\n");
}

} // namespace
