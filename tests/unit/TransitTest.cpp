// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The timing model: the transition table, the ordering correction with its
// report, and tri-state bus ownership.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Ph2.h"
#include "Ph3.h"
#include "Ph4.h"
#include "Schmtc.h"
#include "TestNetlist.h"
#include "addStCmp.h"

using namespace kirvan;

namespace {

// Checks which events phaseFour queues when a signal is asked to change level, and who may drive a
// shared bus. The fixture builds a one-bit bus with two components on it. A test sets the
// scheduled level by hand, requests a transition and compares the drained queue with expected
// pairs of time and level. The engine is not run, so time moves only when a test assigns it, while
// the scheduled level carries over from one request to the next.
struct Queued {
  unsigned long time;
  SignalValue level;
  bool operator==(const Queued &o) const { return time == o.time && level == o.level; }
};

std::ostream &operator<<(std::ostream &os, const Queued &q) {
  return os << "{" << q.time << "," << q.level << "}";
}

std::vector<Queued> drainQueue() {
  std::vector<Queued> events;
  for (const Event &e : drainEventQueue())
    events.push_back({e.time, e.sigValue});
  return events;
}

class TransitTest : public testing::Test {
protected:
  int s = 0; // the signal under test
  void SetUp() override {
    // The order of the two components matters: the ownership tests address A as 0 and B as 1.
    buildTestNetlist([this] {
      Signal bus(1, "bus");
      s = bus.serialNumber[0];
      const Signal none(0, "UnNamed");
      addStandardComponent(nullptr, nullptr, "A", SD("1a"), none, none, bus);
      addStandardComponent(nullptr, nullptr, "B", SD("2a"), none, none, bus);
    });
  }
  void TearDown() override { tearDownTestNetlist(); }
  // Pretends that an earlier request left the signal at this level and time. Neither the queue nor
  // whenScheduled is touched.
  void scheduled(SignalValue level, unsigned long at) {
    phaseThree->scheduledSignals[s] = level;
    phaseThree->scheduledTimes[s] = at;
  }
  std::string transitionReport(std::function<void()> act) {
    fflush(stderr);
    testing::internal::CaptureStderr();
    act();
    fflush(stderr);
    return testing::internal::GetCapturedStderr();
  }
};

// Old scheduled level by row, requested level by column; quick time 7 and
// lazy time 10 from time 100.
const SignalValue levels[5] = {ZERO, UNINITIALIZED, XXX, HIZ, ONE};
// Row ZERO, column ONE gives XXX at 100 + 7 = 107 and ONE at 100 + 10 = 110. From XXX to ONE there
// is no step through XXX, so only the event at 110 remains. The diagonal is empty because the
// level is already scheduled.
const std::vector<Queued> expectedCell[5][5] = {
    {{}, {{110, HIZ}}, {{107, XXX}}, {{110, HIZ}}, {{107, XXX}, {110, ONE}}},
    {{{107, XXX}, {110, ZERO}}, {}, {{107, XXX}}, {{110, HIZ}}, {{107, XXX}, {110, ONE}}},
    {{{110, ZERO}}, {{110, HIZ}}, {}, {{110, HIZ}}, {{110, ONE}}},
    {{{107, XXX}, {110, ZERO}}, {{107, XXX}}, {{107, XXX}}, {}, {{107, XXX}, {110, ONE}}},
    {{{107, XXX}, {110, ZERO}}, {{110, UNINITIALIZED}}, {{110, XXX}}, {{110, HIZ}}, {}},
};

TEST_F(TransitTest, EveryCellOfTheTransitionTable) {
  for (int old = 0; old < 5; old++)
    for (int req = 0; req < 5; req++) {
      phaseFour->time = 100;
      // Time 50 lies before every new event, so the ordering correction stays out of the table's
      // results.
      scheduled(levels[old], 50);
      phaseFour->signalTransition(s, levels[req], 7, 10);
      const std::vector<Queued> &expected = expectedCell[old][req];
      EXPECT_EQ(drainQueue(), expected) << "old " << old << " requested " << req;
      // An empty cell must leave the old level scheduled; otherwise the last event queued decides.
      const SignalValue last = expected.empty() ? levels[old] : expected.back().level;
      EXPECT_EQ(phaseThree->scheduledSignals[s], last) << "old " << old << " requested " << req;
    }
}

TEST_F(TransitTest, RequestsOutsideTheFiveLevelsAreDropped) {
  // The first call has an old level outside the table, the second a requested one; neither may
  // queue anything.
  scheduled(static_cast<SignalValue>(7), 0);
  phaseFour->signalTransition(s, ONE, 7, 10);
  scheduled(ZERO, 0);
  phaseFour->signalTransition(s, static_cast<SignalValue>(-1), 7, 10);
  EXPECT_TRUE(drainQueue().empty());
}

TEST_F(TransitTest, SchedulingStateAndQuietCorrection) {
  scheduled(ZERO, 0);
  phaseFour->signalTransition(s, ONE, 7, 10);
  EXPECT_EQ(phaseThree->scheduledSignals[s], ONE);
  EXPECT_EQ(phaseThree->scheduledTimes[s], 10u);
  EXPECT_EQ(phaseThree->whenScheduled[s], 0u);
  phaseFour->time = 2;
  // XXX would land at 9, before ONE at 10: moved to 11 without a report.
  EXPECT_EQ(transitionReport([&] { phaseFour->signalTransition(s, ZERO, 7, 10); }), "");
  // ZERO is due at 2 + 10 = 12, already after the moved XXX at 11, so it keeps its time.
  EXPECT_EQ(drainQueue(), (std::vector<Queued>{{7, XXX}, {10, ONE}, {11, XXX}, {12, ZERO}}));
  EXPECT_EQ(phaseThree->whenScheduled[s], 2u);
}

TEST_F(TransitTest, SwappedDelaysReportATimeWarp) {
  scheduled(ZERO, 3);
  phaseThree->whenScheduled[s] = 1;
  phaseFour->time = 20;
  const std::string report = transitionReport([&] { phaseFour->signalTransition(s, ONE, 10, 7); });
  // The report gives the uncorrected time, 20 + 7 = 27, while the queue holds ONE at 31, one unit
  // after XXX. The queueing time shown for XXX is 20, not the 1 set above, because this same
  // request has just queued it.
  EXPECT_EQ(report, "TIME WARP  sigNr = " + std::to_string(s) +
                        " sigName = bus[0]\n already sked to become XXX at time = 30, which was "
                        "queued at time = 20\n  Now scheduling to become ONE at time = 27.  Now "
                        "Queueing-time = 20\n");
  EXPECT_EQ(drainQueue(), (std::vector<Queued>{{30, XXX}, {31, ONE}}));
}

TEST_F(TransitTest, EqualTimesAreNotCorrected) {
  scheduled(ZERO, 0);
  phaseFour->signalTransition(s, ONE, 10, 10);
  // Only an event that would land before the previous one is moved. At equal times the order of
  // queueing already puts XXX ahead of ONE.
  EXPECT_EQ(drainQueue(), (std::vector<Queued>{{10, XXX}, {10, ONE}}));
}

TEST_F(TransitTest, AlreadyScheduledLevelQueuesNothing) {
  scheduled(ZERO, 0);
  phaseFour->signalTransition(s, ONE, 7, 10);
  phaseFour->signalTransition(s, ONE, 7, 10);
  // The two events are XXX and ONE from the first call; the second finds ONE already scheduled.
  EXPECT_EQ(phaseFour->eventQueue.getLength(), 2);
}

TEST_F(TransitTest, AltTransitionAddsTheDefaultDeltas) {
  phaseFour->time = 30;
  phaseFour->altSignalTransition(s, ONE, 0);
  // With a delay of 0 the events show the default deltas: 34 - 30 = 4 for XXX and 39 - 30 = 9 for
  // ONE.
  EXPECT_EQ(drainQueue(), (std::vector<Queued>{{34, XXX}, {39, ONE}}));
}

TEST_F(TransitTest, NegativeDelaysNeverReachThePast) {
  phaseFour->time = 50;
  phaseFour->altSignalTransition(s, ONE, -20);
  // With deltas 4 and 9, a delay of -20 would give 34 and 39; both are held at the present time,
  // 50.
  EXPECT_EQ(drainQueue(), (std::vector<Queued>{{50, XXX}, {50, ONE}}));
}

TEST_F(TransitTest, TriStateBusOwnership) {
  const int a = 0, b = 1;
  auto refusal = [&](std::function<void()> act) {
    testing::internal::CaptureStdout();
    act();
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
  };
  scheduled(HIZ, 0);
  phaseFour->tsbSignalTransition(a, s, ONE, 7, 10); // A takes the floating bus
  EXPECT_EQ(phaseThree->scheduledSignals[s], ONE);
  // The place named in the message is that of the refused component, here B, not that of the
  // owner.
  EXPECT_EQ(refusal([&] { phaseFour->tsbSignalTransition(b, s, ZERO, 7, 10); }),
            "Another Tsb at 2a is trying to drive it to ZERO, this is not allowed\n");
  // A component that does not own the bus may ask for HIZ without a message, and the owner's level
  // stays.
  EXPECT_EQ(refusal([&] { phaseFour->tsbSignalTransition(b, s, HIZ, 7, 10); }), "");
  EXPECT_EQ(phaseThree->scheduledSignals[s], ONE);
  // Empties the queue so that the next comparison sees only the release.
  drainQueue();
  phaseFour->tsbSignalTransition(a, s, HIZ, 7, 10);
  EXPECT_EQ(drainQueue(), (std::vector<Queued>{{10, HIZ}}));
  // No event has been applied in between: the bus is free as soon as HIZ is scheduled.
  phaseFour->tsbSignalTransition(b, s, ZERO, 7, 10); // B takes it now
  EXPECT_EQ(phaseThree->scheduledSignals[s], ZERO);
  EXPECT_EQ(refusal([&] { phaseFour->tsbSignalTransition(a, s, ONE, 7, 10); }),
            "Another Tsb at 1a is trying to drive it to ONE, this is not allowed\n");
}

TEST_F(TransitTest, DrivingOutOfAnUndefinedLevelTakesNoOwnership) {
  scheduled(UNINITIALIZED, 0);
  phaseFour->tsbSignalTransition(1, s, ONE, 7, 10);
  EXPECT_EQ(phaseThree->scheduledSignals[s], ONE);
  // No entry yet: the bus counts as owned by component 0, so B is refused.
  phaseFour->tsbSignalTransition(1, s, ZERO, 7, 10);
  EXPECT_EQ(phaseThree->scheduledSignals[s], ONE);
  // Component 0 is let through although it has never driven this bus, which confirms the owner
  // assumed when there is no entry.
  phaseFour->tsbSignalTransition(0, s, ZERO, 7, 10);
  EXPECT_EQ(phaseThree->scheduledSignals[s], ZERO);
}

} // namespace
