// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The activation set: marks listed in increasing order across words and
// summary words, each member once, and cleared for the next pass.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ActivationSet.h"

using namespace kirvan;

namespace {

const int summaryWordMembers = ActivationSet::bitsPerWord * ActivationSet::bitsPerWord;

struct SetUnderTest {
  TableArena arena;
  ActivationSet set;
  explicit SetUnderTest(int size) : arena(ActivationSet::roomFor(size)), set(arena, size) {}
  std::vector<int> listed() {
    const int n = set.list();
    return std::vector<int>(set.members(), set.members() + n);
  }
};

struct MarkCase {
  const char *name;
  int size;
  std::vector<int> marks; // in the order marked, repeats included
  std::vector<int> listed;
};

class ActivationSetMarks : public testing::TestWithParam<MarkCase> {};

TEST_P(ActivationSetMarks, ListsEachMarkedMemberOnceInOrder) {
  const MarkCase &c = GetParam();
  SetUnderTest t(c.size);
  EXPECT_TRUE(t.set.isEmpty());
  std::vector<int> firstTimes;
  for (int m : c.marks)
    if (t.set.mark(m))
      firstTimes.push_back(m);
  EXPECT_EQ(firstTimes.size(), c.listed.size()) << "mark reports only the first time";
  EXPECT_EQ(t.set.isEmpty(), c.listed.empty());
  for (int m : c.listed)
    EXPECT_TRUE(t.set.isMarked(m));
  EXPECT_EQ(t.listed(), c.listed);
  std::vector<int> taken;
  SetUnderTest taker(c.size);
  for (int m : c.marks)
    taker.set.mark(m);
  EXPECT_EQ(taker.set.takeMarked([&taken](int m) { taken.push_back(m); }), int(c.listed.size()));
  EXPECT_EQ(taken, c.listed) << "takeMarked visits as list lists";
  EXPECT_TRUE(taker.set.isEmpty());
  EXPECT_EQ(taker.listed(), std::vector<int>{}) << "and leaves nothing marked";
  // Marked without summary bits, found by reading every word; one member
  // marked by mark, with its summary bit, is found too.
  SetUnderTest scanned(c.size);
  ActivationSet::Marking marking = scanned.set.startMarking();
  scanned.set.markEach<false>(marking, c.marks.data(), static_cast<int>(c.marks.size()));
  scanned.set.endMarking(marking);
  if (!c.marks.empty())
    scanned.set.mark(c.marks.front());
  taken.clear();
  EXPECT_EQ(scanned.set.takeMarked<false>([&taken](int m) { taken.push_back(m); }),
            int(c.listed.size()));
  EXPECT_EQ(taken, c.listed) << "reading every word";
  EXPECT_TRUE(scanned.set.isEmpty());
  EXPECT_EQ(scanned.listed(), std::vector<int>{}) << "summary bits cleared too";
  t.set.clear();
  EXPECT_TRUE(t.set.isEmpty());
  for (int m : c.listed)
    EXPECT_FALSE(t.set.isMarked(m));
  EXPECT_EQ(t.listed(), std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActivationSetMarks,
    testing::Values(
        MarkCase{"none", 100, {}, {}}, MarkCase{"one", 100, {42}, {42}},
        MarkCase{"repeated", 100, {7, 7, 3, 7, 3}, {3, 7}},
        MarkCase{"one word", 64, {63, 0, 31}, {0, 31, 63}},
        MarkCase{"word edges", 200, {128, 64, 127, 63, 199}, {63, 64, 127, 128, 199}},
        MarkCase{"summary words",
                 3 * summaryWordMembers,
                 {2 * summaryWordMembers, summaryWordMembers - 1, summaryWordMembers, 5},
                 {5, summaryWordMembers - 1, summaryWordMembers, 2 * summaryWordMembers}},
        MarkCase{
            "last member", summaryWordMembers + 1, {summaryWordMembers}, {summaryWordMembers}}),
    [](const testing::TestParamInfo<MarkCase> &info) {
      std::string name = info.param.name;
      for (char &ch : name)
        if (ch == ' ')
          ch = '_';
      return name;
    });

// Three byte marks mark the members they name, whatever pads them, with
// and without summary bits; an empty list marks nothing and leaves the set
// empty.
TEST(ActivationSet, ThreeByteMarksMarkOnlyTheirMembers) {
  const int size = 2 * summaryWordMembers;
  const int members[3] = {summaryWordMembers + 70, 5, summaryWordMembers - 1};
  for (int count = 0; count <= 3; count++) {
    SCOPED_TRACE("count " + std::to_string(count));
    unsigned marks[3] = {0, 0, 0};
    for (int k = 0; k < 3; k++)
      marks[k] = k < count ? ActivationSet::byteMark(members[k])
                           : ActivationSet::unmarking(k > 0 ? marks[0] : 0);
    std::vector<int> expected(members, members + count);
    std::sort(expected.begin(), expected.end());
    SetUnderTest summarized(size), unsummarized(size);
    for (SetUnderTest *t : {&summarized, &unsummarized}) {
      ActivationSet::Marking marking = t->set.startMarking();
      if (t == &summarized)
        t->set.markThreeBytes(marking, marks);
      else
        t->set.markThreeBytes<false>(marking, marks);
      t->set.endMarking(marking);
    }
    EXPECT_EQ(summarized.set.isEmpty(), count == 0);
    EXPECT_EQ(unsummarized.set.isEmpty(), count == 0);
    EXPECT_EQ(summarized.listed(), expected);
    std::vector<int> taken;
    unsummarized.set.takeMarked<false>([&taken](int m) { taken.push_back(m); });
    EXPECT_EQ(taken, expected);
  }
}

// A byte mark names the member's bit, at every bit of a byte and across
// words.
TEST(ActivationSet, ByteMarksNameEveryBitOfTheirByte) {
  for (int c : {0, 1, 7, 8, 63, 64, 65, summaryWordMembers + 3}) {
    SCOPED_TRACE("member " + std::to_string(c));
    SetUnderTest t(summaryWordMembers + 8);
    const unsigned mark = ActivationSet::byteMark(c);
    const unsigned marks[3] = {mark, ActivationSet::unmarking(mark),
                               ActivationSet::unmarking(mark)};
    ActivationSet::Marking marking = t.set.startMarking();
    t.set.markThreeBytes(marking, marks);
    t.set.endMarking(marking);
    EXPECT_EQ(t.listed(), std::vector<int>{c});
  }
}

// markAll marks exactly the members, whatever the size; after a clear the
// set marks and lists one by one again.
TEST(ActivationSet, MarkAllListsEveryMemberAndClears) {
  for (int size : {0, 1, 63, 64, 65, summaryWordMembers, summaryWordMembers + 3}) {
    SCOPED_TRACE("size " + std::to_string(size));
    SetUnderTest t(size);
    t.set.markAll();
    EXPECT_TRUE(t.set.allMarked());
    std::vector<int> all(size);
    for (int i = 0; i < size; i++)
      all[i] = i;
    EXPECT_EQ(t.listed(), all);
    if (size > 0) {
      EXPECT_FALSE(t.set.mark(size - 1)) << "already marked";
    }
    t.set.clear();
    EXPECT_FALSE(t.set.allMarked());
    EXPECT_TRUE(t.set.isEmpty());
    EXPECT_EQ(t.listed(), std::vector<int>{});
    if (size > 1) {
      EXPECT_TRUE(t.set.mark(size / 2));
      EXPECT_EQ(t.listed(), std::vector<int>{size / 2});
    }
  }
}

// Pass after pass, random marks come out as a sorted set of them, so a
// clear leaves no mark behind in any word or summary word.
TEST(ActivationSet, PassesOfRandomMarksLeaveNothingBehind) {
  const int size = 5 * summaryWordMembers + 17;
  SetUnderTest t(size);
  unsigned long seed = 3;
  auto next = [&seed] {
    seed = seed * 6364136223846793005UL + 1442695040888963407UL;
    return static_cast<int>(seed >> 33);
  };
  int wrongPasses = 0;
  for (int pass = 0; pass < 300; pass++) {
    std::vector<char> expected(size, 0);
    const int marks = next() % 200;
    for (int k = 0; k < marks; k++) {
      const int m = pass % 3 ? next() % size : next() % 70; // dense in one word now and then
      t.set.mark(m);
      expected[m] = 1;
    }
    std::vector<int> want;
    for (int m = 0; m < size; m++)
      if (expected[m])
        want.push_back(m);
    wrongPasses += t.listed() != want;
    t.set.clear();
  }
  EXPECT_EQ(wrongPasses, 0);
}

#ifdef KIRVAN_CHECKS
// Where the engine checks its invariants, a member out of range ends the
// program with a line that names the check.
TEST(ActivationSetDeathTest, AMemberOutOfRangeIsCaught) {
  SetUnderTest t(10);
  EXPECT_DEATH(t.set.mark(10),
               "internal check failed at .*ActivationSet.h:[0-9]+: c >= 0 && c < size");
}
#endif

// Members marked while takeMarked visits are unmarked by its end, as a
// clear after the visit would leave them: those in a word still to come are
// visited, those in a word already visited are not.
TEST(ActivationSet, TakeMarkedDropsWhatItsVisitMarks) {
  SetUnderTest t(3 * 64);
  t.set.mark(10);
  t.set.mark(70);
  std::vector<int> visited;
  t.set.takeMarked([&](int m) {
    visited.push_back(m);
    if (m == 10) {
      t.set.mark(5);  // a word already visited
      t.set.mark(71); // a word still to come
    }
  });
  EXPECT_EQ(visited, (std::vector<int>{10, 70, 71}));
  EXPECT_TRUE(t.set.isEmpty());
  EXPECT_FALSE(t.set.isMarked(5));
  EXPECT_EQ(t.listed(), std::vector<int>{});
}

// After markAll, takeMarked visits every member once and leaves none.
TEST(ActivationSet, TakeMarkedAfterMarkAll) {
  for (int size : {0, 1, 65, summaryWordMembers + 3}) {
    SCOPED_TRACE("size " + std::to_string(size));
    SetUnderTest t(size);
    t.set.markAll();
    std::vector<int> visited;
    EXPECT_EQ(t.set.takeMarked([&visited](int m) { visited.push_back(m); }), size);
    std::vector<int> every(size);
    for (int m = 0; m < size; m++)
      every[m] = m;
    EXPECT_EQ(visited, every);
    EXPECT_TRUE(t.set.isEmpty());
  }
}

} // namespace
