// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Zeroed, aligned tables carved from one block, small or mapped.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "TableArena.h"
#include "TestNetlist.h"

using namespace kirvan;

namespace {

// Checks three promises of the arena: tables come zeroed and cache-line aligned without
// overlapping, a big block starts on a huge page, and a take beyond the room stops the program.
// Each test sizes its arena with roomFor, then takes tables from it in turn. The parameterized
// test runs the same checks on empty, small and large tables.
struct ArenaCase {
  const char *what;
  long ints, longs;
};

class TableArenaTables : public testing::TestWithParam<ArenaCase> {};

// Each table starts on a cache line, is zero, and does not overlap the next.
TEST_P(TableArenaTables, AreZeroedAlignedAndApart) {
  const ArenaCase &c = GetParam();
  TableArena arena(TableArena::roomFor<int>(c.ints) + TableArena::roomFor<long>(c.longs));
  int *ints = arena.take<int>(c.ints);
  long *longs = arena.take<long>(c.longs);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(ints) % 64, 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(longs) % 64, 0u);
  EXPECT_GE(reinterpret_cast<char *>(longs), reinterpret_cast<char *>(ints + c.ints));
  long nonZero = 0;
  for (long i = 0; i < c.ints; i++)
    nonZero += ints[i] != 0;
  for (long i = 0; i < c.longs; i++)
    nonZero += longs[i] != 0;
  EXPECT_EQ(nonZero, 0);
  // Writing up to the last element shows that the tables are writable throughout; it must follow
  // the zero count.
  for (long i = 0; i < c.ints; i++)
    ints[i] = -1;
  for (long i = 0; i < c.longs; i++)
    longs[i] = -1;
}

INSTANTIATE_TEST_SUITE_P(Sizes, TableArenaTables,
                         testing::Values(ArenaCase{"empty", 0, 0}, ArenaCase{"small", 5, 3},
                                         ArenaCase{"mapped", 300000, 200000}),
                         [](const testing::TestParamInfo<ArenaCase> &info) {
                           // This becomes part of the test's name, so each `what` must be unique,
                           // with no spaces or punctuation.
                           return std::string(info.param.what);
                         });

TEST(TableArena, ABigBlockStartsOnAHugePage) {
  TableArena arena(TableArena::roomFor<long>(1 << 20));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(arena.take<long>(1 << 20)) % (2u << 20), 0u);
}

// Ten ints end at byte 40 and the next table would start at byte 64, so even one more int lies
// outside the room.
TEST(TableArena, TakingMoreThanTheRoomStopsTheProgram) {
  TableArena arena(TableArena::roomFor<int>(10));
  arena.take<int>(10);
  EXPECT_EQ(stopOf([&] { arena.take<int>(1); }),
            (ProgramStop{1, "Kirvan: a run-time table does not fit its arena\n"}));
}

} // namespace
