// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Timed key scripts: the grammar and its messages, and the moment each key is
// dispatched in a headless run.
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "FandCOp.h"
#include "KeyScript.h"
#include "Ph4.h"
#include "Schmtc.h"
#include "TestNetlist.h"
#include "cmdLine.h"
#include "ssiPh1.h"

using namespace kirvan;

namespace kirvan {
// Declared in kirvan, the namespace of ScriptedKey, so that argument-dependent lookup finds it
// when std::vector compares its elements inside EXPECT_EQ.
bool operator==(const ScriptedKey &a, const ScriptedKey &b) {
  return a.time == b.time && a.eventType == b.eventType && a.keyChar == b.keyChar;
}
} // namespace kirvan

namespace {

struct ParsedCase {
  const char *script;
  std::vector<ScriptedKey> keys;
};

// The character right after the colon is always the key, even a comma or a colon: "1:,,2::" holds
// key ',' at 1, a separator, then key ':' at 2. F alone is a character, while F with a number is a
// function key. Entries may share a time, and 2^63 itself is still accepted.
TEST(KeyScriptGrammar, ParsesEveryKindOfKey) {
  const ParsedCase cases[] = {
      {"0:a", {{0, characterEvent, 'a'}}},
      {"5:F1,5:F10,5:F35",
       {{5, functionKeyEvent, 1}, {5, functionKeyEvent, 10}, {5, functionKeyEvent, 35}}},
      {"7:Left,8:Up,9:Right,10:Down",
       {{7, cursorKeyEvent, 0},
        {8, cursorKeyEvent, 1},
        {9, cursorKeyEvent, 2},
        {10, cursorKeyEvent, 3}}},
      {"1:,,2::,3: ,4:~,5:F",
       {{1, characterEvent, ','},
        {2, characterEvent, ':'},
        {3, characterEvent, ' '},
        {4, characterEvent, '~'},
        {5, characterEvent, 'F'}}},
      {"9223372036854775808:a", {{9223372036854775808UL, characterEvent, 'a'}}},
  };
  for (const ParsedCase &c : cases) {
    std::vector<ScriptedKey> keys;
    std::string error;
    EXPECT_TRUE(parseKeyScript(c.script, keys, error)) << c.script << ": " << error;
    EXPECT_EQ(keys, c.keys) << c.script;
  }
}

// Messages count entries from 1 and quote the faulty one up to its separator. In "10:,x,20:a" the
// first comma is the key, so the quoted entry is "10:,x". 18446744073709551616 is 2^64, too large
// for 64 bits, and must be reported as past the limit instead of wrapping to 0.
TEST(KeyScriptGrammar, NamesTheMalformedEntry) {
  const std::string badKey =
      "the key must be one printable character, F1 to F35, Left, Up, Right or Down";
  const std::pair<const char *, std::string> cases[] = {
      {"", "-k entry 1 \"\": the time is not a whole number"},
      {"10:a,x:b", "-k entry 2 \"x:b\": the time is not a whole number"},
      {"10:a,", "-k entry 2 \"\": the time is not a whole number"},
      {"-5:a", "-k entry 1 \"-5:a\": the time is not a whole number"},
      // Past 2^63 a time would come near wrapping once delays are added.
      {"9223372036854775809:a",
       "-k entry 1 \"9223372036854775809:a\": the time is past 2^63 (9223372036854775808)"},
      {"18446744073709551616:a",
       "-k entry 1 \"18446744073709551616:a\": the time is past 2^63 (9223372036854775808)"},
      {"10a,20:b", "-k entry 1 \"10a\": a colon must follow the time"},
      {"10", "-k entry 1 \"10\": a colon must follow the time"},
      {"10:ab,20:b", "-k entry 1 \"10:ab\": " + badKey},
      {"10:", "-k entry 1 \"10:\": " + badKey},
      {"10:F36", "-k entry 1 \"10:F36\": " + badKey},
      {"10:F0", "-k entry 1 \"10:F0\": " + badKey},
      {"10:left", "-k entry 1 \"10:left\": " + badKey},
      {"10:,x,20:a", "-k entry 1 \"10:,x\": " + badKey},
      {"10:\t", "-k entry 1 \"10:\\x09\": " + badKey}, // control bytes shown escaped
      {"20:a,10:b", "-k entry 2 \"10:b\": the time is earlier than the entry before"},
  };
  for (const auto &c : cases) {
    std::vector<ScriptedKey> keys;
    std::string error;
    EXPECT_FALSE(parseKeyScript(c.first, keys, error)) << c.first;
    EXPECT_EQ(error, c.second);
  }
}

std::vector<std::pair<unsigned long, SignalValue>> changes; // of the switch output

// Installed as the levelApplied hook. It notes the simulation time at which a level takes effect,
// not when it was queued.
void recordChange(int, SignalValue level) {
  changes.push_back({phaseFour->time, level});
}

class KeyScriptRun : public testing::Test {
protected:
  void SetUp() override {
    // The list is global and would still hold the changes of the test before.
    changes.clear();
    stopTime = 0;
    done = reStart = haltFlag = stallLevel = 0;
    buildTestNetlist([] {
      Signal s(1, "s");
      // The switch starts at Zero and key 'a' toggles it. Its output turns XXX 7 time units after
      // a change and takes the new level after 10, which explains the times expected below.
      Switch(SD("1a"), s, 'a', Zero, "");
    });
  }
  void TearDown() override {
    // The hooks are global too and would otherwise stay in place for later tests.
    runHooks = RunHooks{nullptr, nullptr, nullptr, nullptr};
    stopTime = 0;
    done = 0;
    tearDownTestNetlist();
  }
  void run(const char *script) {
    std::vector<ScriptedKey> keys;
    std::string error;
    // A failed ASSERT leaves only this helper, so the run is skipped but the caller's expectations
    // are still checked.
    ASSERT_TRUE(parseKeyScript(script, keys, error)) << error;
    installKeyScript(keys);
    runHooks.levelApplied = recordChange;
    // Returns when the run has ended, so the tests can look at the changes and the final time.
    phaseFour->run();
  }
};

using Changes = std::vector<std::pair<unsigned long, SignalValue>>;

TEST_F(KeyScriptRun, TimeJumpsToEachKeyAndTheQuietRunWaitsForIt) {
  run("100:a,300:a");
  // The start gives 7 and 10, the key at 100 gives 107 and 110, and the key at 300 gives 307 and
  // 310. Nothing is queued between 10 and 100, yet the run goes on because keys remain.
  EXPECT_EQ(changes,
            (Changes{{7, XXX}, {10, ZERO}, {107, XXX}, {110, ONE}, {307, XXX}, {310, ZERO}}));
  EXPECT_EQ(phaseFour->time, 310u);
}

TEST_F(KeyScriptRun, AKeyWaitsForEarlierEventsToBeApplied) {
  // At 8 the switch is still XXX and toggling drives ONE; the ZERO of 10 comes first.
  run("8:a");
  // The key does not cancel what is already queued: ZERO still arrives at 10, and the toggle made
  // at 8 follows at 8 + 7 and 8 + 10.
  EXPECT_EQ(changes, (Changes{{7, XXX}, {10, ZERO}, {15, XXX}, {18, ONE}}));
}

TEST_F(KeyScriptRun, KeysPastTheStopTimeAreNeverDispatched) {
  stopTime = 200;
  run("100:a,300:a");
  EXPECT_EQ(changes, (Changes{{7, XXX}, {10, ZERO}, {107, XXX}, {110, ONE}}));
  // Time stays at the last applied event; it moves neither to the stop time of 200 nor to the key
  // at 300.
  EXPECT_EQ(phaseFour->time, 110u);
}

TEST_F(KeyScriptRun, F10EndsTheRunAndLaterKeysStayUndispatched) {
  run("50:F10,100:a");
  EXPECT_EQ(changes, (Changes{{7, XXX}, {10, ZERO}}));
  // Time advances to the key even though no signal changes there.
  EXPECT_EQ(phaseFour->time, 50u);
}

TEST_F(KeyScriptRun, AnUnmappedKeyGetsTheWindowsMessage) {
  testing::internal::CaptureStderr();
  run("20:q");
  // The text is the one a window event gives, since scripted keys go through the same dispatch.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Keyboard input:  Character (char=q,int=113) with no corresponding component "
            "activation defined.\n");
  EXPECT_EQ(phaseFour->time, 20u);
}

TEST_F(KeyScriptRun, AHeadlessHaltEndsTheRunSinceTimeStandsStill) {
  run("50:Down,60:Down,100:a");
  EXPECT_EQ(changes, (Changes{{7, XXX}, {10, ZERO}}));
  // Still 1, so the second Down at 60, which would have resumed the run, was not dispatched.
  EXPECT_EQ(haltFlag, 1);
  // The fixture's TearDown leaves haltFlag alone, so it is cleared here for the tests that follow.
  haltFlag = 0;
}

} // namespace
