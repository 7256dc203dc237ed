// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The event queue: pop orders on ties and the shapes the merge rule builds.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "SkewHeap.h"

using namespace kirvan;

namespace {

// Events carry their name in the serial-number field.
std::string popAll(SkewHeap &heap) {
  std::string order;
  while (!heap.isEmpty()) {
    order += static_cast<char>(heap.min().signalSerialNumber);
    heap.removeMin();
  }
  return order;
}

void addAll(SkewHeap &heap, const std::vector<std::pair<char, unsigned long>> &events) {
  for (const auto &[name, time] : events)
    heap.add(Event(time, signalChange, name, ONE));
}

struct PopCase {
  const char *what;
  std::vector<std::pair<char, unsigned long>> events;
  const char *order;
};

class SkewHeapPopOrder : public testing::TestWithParam<PopCase> {};

TEST_P(SkewHeapPopOrder, FollowsTheMergeRule) {
  SkewHeap heap;
  addAll(heap, GetParam().events);
  EXPECT_EQ(heap.getLength(), static_cast<int>(GetParam().events.size()));
  EXPECT_EQ(popAll(heap), GetParam().order);
  EXPECT_EQ(heap.getLength(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ties, SkewHeapPopOrder,
    testing::Values(PopCase{"two", {{'A', 5}, {'B', 5}}, "AB"},
                    PopCase{"three", {{'A', 5}, {'B', 5}, {'C', 5}}, "ABC"},
                    PopCase{"four", {{'A', 5}, {'B', 5}, {'C', 5}, {'D', 5}}, "ACBD"},
                    PopCase{"five", {{'A', 5}, {'B', 5}, {'C', 5}, {'D', 5}, {'E', 5}}, "ABDCE"},
                    PopCase{"mixed", {{'A', 7}, {'B', 3}, {'C', 5}, {'D', 3}, {'E', 7}}, "BDCEA"},
                    PopCase{"ascending", {{'A', 1}, {'B', 2}, {'C', 3}}, "ABC"},
                    PopCase{"descending", {{'A', 3}, {'B', 2}, {'C', 1}}, "CBA"}),
    [](const testing::TestParamInfo<PopCase> &info) { return std::string(info.param.what); });

TEST(SkewHeap, SingleEventComesBackWithNullLinks) {
  SkewHeap heap;
  heap.add(Event(42, signalChange, 9, XXX));
  ASSERT_EQ(heap.getLength(), 1);
  const Event e = heap.min();
  EXPECT_EQ(e.time, 42u);
  EXPECT_EQ(e.signalSerialNumber, 9);
  EXPECT_EQ(e.sigValue, XXX);
  EXPECT_EQ(e.lptr, nullptr);
  EXPECT_EQ(e.rptr, nullptr);
  heap.removeMin();
  EXPECT_TRUE(heap.isEmpty());
  EXPECT_EQ(heap.getLength(), 0);
}

// The dump shows the tree shape: four equal events A, B, C, D give A on top,
// B on its left with D below it, and C on its right.
TEST(SkewHeap, PrintShowsTheTreeShape) {
  SkewHeap heap;
  addAll(heap, {{'A', 5}, {'B', 5}, {'C', 5}, {'D', 5}});
  testing::internal::CaptureStderr();
  heap.print();
  fflush(stderr);
  const std::string dump = testing::internal::GetCapturedStderr();
  auto line = [](int serial) {
    return " printEvent()--Time: 5 EventType = 0 signalSerialNumber = " + std::to_string(serial) +
           " sigValue = ONE\n";
  };
  EXPECT_EQ(dump, line('A') + " down-left" + line('B') + " down-left" + line('D') +
                      " down-left up down-right up up down-right up up down-right" + line('C') +
                      " down-left up down-right up up\n");
}

TEST(SkewHeap, PrintOfAnEmptyQueueIsALineEnd) {
  SkewHeap heap;
  testing::internal::CaptureStderr();
  heap.print();
  fflush(stderr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\n");
}

// Many events through the node pool: popped in time order, equal times in the
// order the merge rule gives, every node reused.
TEST(SkewHeap, LongRunsKeepTimeOrder) {
  SkewHeap heap;
  unsigned long seed = 12345;
  for (int round = 0; round < 3; round++) {
    for (int i = 0; i < 5000; i++) {
      seed = seed * 6364136223846793005UL + 1442695040888963407UL;
      heap.add(Event(seed >> 54, signalChange, i, ZERO));
    }
    unsigned long last = 0;
    while (!heap.isEmpty()) {
      EXPECT_LE(last, heap.min().time);
      last = heap.min().time;
      heap.removeMin();
    }
  }
}

// Taking a time's events gives them in the order they were added, whatever
// the pop order, and stops at the next time; the events added afterwards
// reuse the nodes, and a second time's events come out in their own order.
TEST(SkewHeap, RemovingATimeGivesItsEventsInTheOrderAdded) {
  for (int count : {1, 4, 5, 150}) {
    SCOPED_TRACE(std::to_string(count) + " events");
    SkewHeap heap;
    std::vector<int> atThree, atFour;
    for (int i = 0; i < count + 10; i++) {
      const bool later = i % 7 == 3 || i >= count;
      heap.add(Event(later ? 4 : 3, signalChange, i, i % 2 ? ONE : ZERO));
      (later ? atFour : atThree).push_back(i);
    }
    std::vector<Event> out;
    auto serialsOf = [&out](unsigned long time) {
      std::vector<int> serials;
      for (const Event &e : out) {
        EXPECT_EQ(e.time, time);
        EXPECT_EQ(e.sigValue, e.signalSerialNumber % 2 ? ONE : ZERO);
        serials.push_back(e.signalSerialNumber);
      }
      return serials;
    };
    heap.removeAllAt(3, out);
    EXPECT_EQ(serialsOf(3), atThree);
    EXPECT_EQ(heap.minTime(), 4u);
    EXPECT_EQ(heap.getLength(), static_cast<int>(atFour.size()));
    for (int i = 0; i < 3; i++) {
      heap.add(Event(4, signalChange, 1000 + 2 * i, ZERO));
      atFour.push_back(1000 + 2 * i);
    }
    heap.removeAllAt(4, out);
    EXPECT_EQ(serialsOf(4), atFour);
    EXPECT_TRUE(heap.isEmpty());
  }
}

// The merge rule written out recursively, as a yardstick for the queue.
struct ReferenceNode {
  unsigned long time;
  int name;
  ReferenceNode *left = nullptr, *right = nullptr;
};

ReferenceNode *referenceMerge(ReferenceNode *h1, ReferenceNode *h2) {
  if (!h1)
    return h2;
  if (!h2)
    return h1;
  if (h2->time < h1->time)
    return referenceMerge(h2, h1);
  if (ReferenceNode *l = h1->left) {
    h1->left = referenceMerge(h1->right, h2);
    h1->right = l;
  } else {
    h1->left = h2;
  }
  return h1;
}

// Adds and removals interleaved at random, with few distinct times so that
// ties are everywhere: the queue pops exactly what the rule pops. The large
// case first fills the queue past the size from which it compacts its nodes,
// and then adds enough to be compacted more than once.
TEST(SkewHeap, PopsAsTheMergeRuleOnRandomTies) {
  struct Case {
    const char *name;
    int filled;     // events added before any removal
    int adds;       // events added in all
    int addPercent; // chance that a step adds rather than removes, once filled
  };
  for (const Case &c : {Case{"small", 0, 20000, 60}, Case{"compacted", 60000, 400000, 50}}) {
    SCOPED_TRACE(c.name);
    SkewHeap heap;
    std::vector<ReferenceNode> pool(c.adds);
    ReferenceNode *reference = nullptr;
    unsigned long seed = 99;
    auto next = [&seed] {
      seed = seed * 6364136223846793005UL + 1442695040888963407UL;
      return seed >> 33;
    };
    int added = 0, mismatches = 0;
    unsigned long now = 0;
    auto popBoth = [&] {
      now = reference->time;
      mismatches += heap.min().signalSerialNumber != reference->name;
      heap.removeMin();
      reference = referenceMerge(reference->right, reference->left);
    };
    while (added < c.adds) {
      if (added < c.filled || static_cast<int>(next() % 100) < c.addPercent || !reference) {
        ReferenceNode &n = pool[added];
        n.time = now + next() % 4;
        n.name = added++;
        heap.add(Event(n.time, signalChange, n.name, ONE));
        reference = referenceMerge(reference, &n);
      } else {
        popBoth();
      }
    }
    while (reference && !heap.isEmpty())
      popBoth();
    EXPECT_EQ(mismatches, 0);
    EXPECT_TRUE(heap.isEmpty());
    EXPECT_EQ(reference, nullptr);
  }
}

} // namespace
