// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Evaluator helpers: swapPairs, signal groups as numbers, the packed form.
#include <gtest/gtest.h>
#include <vector>

#include "Ph3.h"
#include "RTSigSup.h"
#include "TestNetlist.h"

using namespace kirvan;

namespace {

TEST(SwapPairs, SwapsPairsAndKeepsHiz) {
  const SignalValue in[] = {ZERO, UNINITIALIZED, XXX, HIZ, ONE};
  const SignalValue out[] = {ONE, XXX, UNINITIALIZED, HIZ, ZERO};
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(swapPairs(in[i]), out[i]);
    EXPECT_EQ(swapPairs(swapPairs(in[i])), in[i]);
    EXPECT_EQ(complement(in[i]), out[i]) << "the name circuits call";
  }
  // A value outside the five levels, here 9, gives HIZ instead of being passed through.
  EXPECT_EQ(swapPairs(static_cast<SignalValue>(9)), HIZ);
}

class SignalGroups : public testing::Test {
protected:
  Signal *v = nullptr;
  void SetUp() override {
    // The group is made while the netlist is being built but used by the tests afterwards, so it
    // lives on the heap until TearDown.
    buildTestNetlist([this] { v = new Signal(17, "v"); });
  }
  void TearDown() override {
    delete v;
    tearDownTestNetlist();
  }
  void levels(const std::vector<SignalValue> &ls) {
    // Sets the first ls.size() signals of v and leaves the others as they were; v has 17, so a
    // longer list would index past its serial numbers.
    for (size_t i = 0; i < ls.size(); i++)
      phaseThree->currentSignals[v->serialNumber[i]] = ls[i];
  }
};

TEST_F(SignalGroups, IntegerFromSignals) {
  levels({ONE, ZERO, ONE});
  EXPECT_EQ(integerFromSignals(3, v->serialNumber), 5);
  for (SignalValue undefined : {XXX, UNINITIALIZED, HIZ}) {
    levels({ONE, undefined, ONE});
    EXPECT_EQ(integerFromSignals(3, v->serialNumber), -1);
  }
  // With a count of 0 no level is read: the result is 0 although the loop has just left HIZ in the
  // group.
  EXPECT_EQ(integerFromSignals(0, v->serialNumber), 0);
}

TEST_F(SignalGroups, PackAndUnpack) {
  levels({ONE, ZERO, XXX, UNINITIALIZED});
  // Both words start with every bit set, so stale bits left in the first word or a stray write to
  // the second would show.
  unsigned int words[2] = {0xffffffffu, 0xffffffffu};
  packSignals(4, v->serialNumber, words);
  // Two bits per signal, signal 0 lowest: ONE is 10, ZERO 01, XXX 11 and UNINITIALIZED 00, which
  // reads 00 11 01 10 from the top, or 0x36.
  EXPECT_EQ(words[0], 0x36u);
  EXPECT_EQ(words[1], 0xffffffffu); // one word for four signals
  SignalValue back[4];
  unpackSignals(4, words, back);
  EXPECT_EQ(std::vector<SignalValue>(back, back + 4),
            (std::vector<SignalValue>{ONE, ZERO, XXX, UNINITIALIZED}));
}

TEST_F(SignalGroups, SeventeenSignalsTakeTwoWords) {
  std::vector<SignalValue> all(17, ZERO);
  all[16] = ONE;
  all[15] = HIZ; // no code of its own: packs as XXX, neighbours untouched
  levels(all);
  unsigned int words[2];
  packSignals(17, v->serialNumber, words);
  // Sixteen signals fill a word. Signal 15 holds the top two bits, 11 for XXX, above fifteen ZERO
  // codes of 01; signal 16 starts the next word with 10.
  EXPECT_EQ(words[0], 0xD5555555u);
  EXPECT_EQ(words[1], 0x2u);
  SignalValue back[17];
  unpackSignals(17, words, back);
  EXPECT_EQ(back[15], XXX);
  EXPECT_EQ(back[16], ONE);
  EXPECT_EQ(back[14], ZERO);
}

} // namespace
