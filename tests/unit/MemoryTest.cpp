// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Running out of memory: an allocation that fails ends the program with one
// message saying what it was doing and the size asked for, and status 1,
// even where no exception may pass; an allocation that may fail still can.
#include <gtest/gtest.h>

#include <new>

#include "Memory.h"

using namespace kirvan;

namespace {

// Far more than any machine has; volatile, so that no allocation is elided.
volatile size_t huge = size_t{1} << 62;
char *volatile kept = nullptr;

void allocateWhereNoExceptionMayPass() noexcept {
  kept = new char[huge];
}

TEST(MemoryDeathTest, AFailedAllocationSaysWhatAndHowMuch) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "AddressSanitizer reports a failed allocation itself";
#endif
  memoryUse = "run the simulation";
  EXPECT_EXIT(
      allocateZeroed(huge, 2), testing::ExitedWithCode(1),
      "^Kirvan: not enough memory to run the simulation \\(9223372036854775808 bytes\\)\n$");
  memoryUse = "build the circuit";
  EXPECT_EXIT(
      {
        watchMemory();
        allocateWhereNoExceptionMayPass();
      },
      testing::ExitedWithCode(1),
      "^Kirvan: not enough memory to build the circuit \\(4611686018427387904 bytes\\)\n$");
}

TEST(Memory, AnAllocationThatMayFailStillCan) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "AddressSanitizer reports a failed allocation itself";
#endif
  EXPECT_EQ(new (std::nothrow) char[huge], nullptr);
  EXPECT_THROW(kept = new char[huge], std::bad_alloc);
}

} // namespace
