// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The event queue: time order, the order queued within a time, and the move
// of far events into the ring as time reaches them.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "EventQueue.h"

using namespace kirvan;

namespace {

struct Taken {
  unsigned long time;
  int name;
  bool operator==(const Taken &o) const { return time == o.time && name == o.name; }
};

std::ostream &operator<<(std::ostream &os, const Taken &t) {
  return os << "{" << t.time << ", " << t.name << "}";
}

// Events carry their name in the serial-number field.
void add(EventQueue &queue, unsigned long time, int name) {
  queue.add(time, name, ONE);
}

std::vector<Taken> takeEarliest(EventQueue &queue) {
  std::vector<Taken> taken;
  const unsigned long time = queue.takeEarliest();
  int n;
  while (const QueuedChange *run = queue.nextDueRun(n))
    for (int i = 0; i < n; i++)
      taken.push_back({time, run[i].signalSerialNumber});
  return taken;
}

std::vector<Taken> takeAll(EventQueue &queue) {
  std::vector<Taken> taken;
  while (!queue.isEmpty()) {
    const std::vector<Taken> some = takeEarliest(queue);
    taken.insert(taken.end(), some.begin(), some.end());
  }
  return taken;
}

TEST(EventQueue, TakesTimesInOrderAndATimesEventsAsQueued) {
  EventQueue queue;
  const unsigned long far = EventQueue::window + 5;
  for (auto [time, name] : std::vector<std::pair<unsigned long, int>>{
           {7, 1}, {3, 2}, {far, 3}, {5, 4}, {3, 5}, {7, 6}, {far, 7}, {3, 8}})
    add(queue, time, name);
  EXPECT_EQ(queue.getLength(), 8);
  EXPECT_EQ(queue.minTime(), 3u);
  EXPECT_EQ(takeEarliest(queue), (std::vector<Taken>{{3, 2}, {3, 5}, {3, 8}}));
  EXPECT_EQ(queue.getLength(), 5);
  // Once time is at 7, the far time lies in the ring: its events queued
  // from afar come before one queued now.
  EXPECT_EQ(takeEarliest(queue), (std::vector<Taken>{{5, 4}}));
  EXPECT_EQ(takeEarliest(queue), (std::vector<Taken>{{7, 1}, {7, 6}}));
  add(queue, far, 9);
  add(queue, 8, 10);
  EXPECT_EQ(takeAll(queue), (std::vector<Taken>{{8, 10}, {far, 3}, {far, 7}, {far, 9}}));
  EXPECT_TRUE(queue.isEmpty());
}

TEST(EventQueue, ATimeWithManyEventsComesInRuns) {
  EventQueue queue;
  const int count = 3 * EventQueue::runRoom + 5;
  for (int i = 0; i < count; i++)
    add(queue, 10, i);
  add(queue, 11, count);
  const unsigned long time = queue.takeEarliest();
  EXPECT_EQ(time, 10u);
  std::vector<int> names, runLengths;
  int n;
  while (const QueuedChange *run = queue.nextDueRun(n)) {
    runLengths.push_back(n);
    for (int i = 0; i < n; i++)
      names.push_back(run[i].signalSerialNumber);
  }
  std::vector<int> expected(count);
  for (int i = 0; i < count; i++)
    expected[i] = i;
  EXPECT_EQ(names, expected);
  EXPECT_EQ(runLengths,
            (std::vector<int>{EventQueue::runRoom, EventQueue::runRoom, EventQueue::runRoom, 5}));
  EXPECT_EQ(queue.getLength(), 1);
  EXPECT_EQ(queue.minTime(), 11u);
}

// After clear the queue starts from time zero again; an empty queue also
// takes an event earlier than the time last taken.
TEST(EventQueue, StartsAgainWhenEmpty) {
  EventQueue queue;
  add(queue, 500, 1);
  add(queue, 7, 2);
  add(queue, 1000000, 3);
  EXPECT_EQ(takeEarliest(queue), (std::vector<Taken>{{7, 2}}));
  queue.clear();
  EXPECT_TRUE(queue.isEmpty());
  EXPECT_EQ(queue.getLength(), 0);
  add(queue, 4, 4);
  add(queue, 3, 5);
  EXPECT_EQ(takeAll(queue), (std::vector<Taken>{{3, 5}, {4, 4}}));
  add(queue, 2, 6);
  add(queue, 2 + EventQueue::window, 7);
  EXPECT_EQ(takeAll(queue), (std::vector<Taken>{{2, 6}, {2 + EventQueue::window, 7}}));
}

// Additions and takes interleaved at random, delays short and long, against
// a map from time to the names in the order queued. Now and then the
// present moves on (never past the earliest change) and the queue starts
// from it, as a pass does; short delays from the present then go straight
// to their slot.
TEST(EventQueue, MatchesAMapOfTimesToTheOrderQueued) {
  for (unsigned long longest : {20UL, 200UL, 5000000000UL}) {
    SCOPED_TRACE("delays up to " + std::to_string(longest));
    EventQueue queue;
    std::map<unsigned long, std::vector<int>> reference;
    unsigned long seed = 7;
    auto next = [&seed] {
      seed = seed * 6364136223846793005UL + 1442695040888963407UL;
      return seed >> 33;
    };
    int added = 0, pending = 0, mismatches = 0;
    unsigned long now = 0;
    for (int step = 0; step < 200000; step++) {
      if (next() % 100 < 5) {
        const unsigned long earliest = reference.empty() ? now + 1000 : reference.begin()->first;
        now += next() % (earliest - now + 1);
        queue.startFrom(now);
        continue;
      }
      if (next() % 100 < 70 || reference.empty()) {
        const unsigned long delay = next() % 8 == 0 ? next() % (longest + 1) : next() % 18;
        if (delay < 18)
          queue.addSoon(now + delay, added, ONE);
        else
          add(queue, now + delay, added);
        reference[now + delay].push_back(added++);
        pending++;
        continue;
      }
      now = reference.begin()->first;
      std::vector<Taken> expected;
      for (int name : reference.begin()->second)
        expected.push_back({now, name});
      pending -= static_cast<int>(expected.size());
      reference.erase(reference.begin());
      mismatches += takeEarliest(queue) != expected;
      ASSERT_EQ(queue.takenCount(), static_cast<int>(expected.size()));
      ASSERT_EQ(queue.getLength(), pending);
    }
    EXPECT_EQ(mismatches, 0);
  }
}

} // namespace
