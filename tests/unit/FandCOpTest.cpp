// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Function-key and cursor-key actions, and the dispatch of window events:
// keys bound to components, control keys, unmapped input and the mouse
// operations on the view and sub-window (without a display).
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FandCOp.h"
#include "Ph1.h"
#include "Ph2.h"
#include "Ph4.h"
#include "Ph5.h"
#include "Schmtc.h"
#include "TestNetlist.h"
#include "addStCmp.h"
#include "cmdLine.h"

using namespace kirvan;

namespace {

// Filled by trigger() and emptied in SetUp, so a test sees just the callbacks its own events
// caused.
std::vector<int> triggered; // components whose key callback ran, in order

// Passed as the key callback of a component. The dispatch hands it the component number, so the
// recorded value tells which component was chosen.
void trigger(int c) {
  triggered.push_back(c);
}

// Registers a one-output component at `sd`, bound to `key` when it is not 0,
// with a key callback or without one.
void keyedComponent(const SD &sd, char key, void (*callback)(int)) {
  // The signal comes first because its serial number is what ties the key to the component that
  // drives it.
  Signal out(1, "k");
  const Signal none(0, "UnNamed");
  // Key 0 adds no entry to the switch list, so no character leads to such a component.
  if (key)
    phaseOne->switchList.add(out.serialNumber[0], key);
  SecondaryEvaluatePointer nothing;
  nothing.s = nullptr;
  addStandardComponent(nullptr, nothing, nullptr, nullptr, callback, nullptr, 0, 0, "Key", sd, none,
                       none, out, 0, nullptr, 0, nullptr, 0, 0, 0);
}

// Component 0 and 1 share key 'k'; component 2 has key 'n' but no callback;
// component 3 sits at level 3, the deepest.
void buildKeyedNetlist() {
  // Components are numbered in the order they are registered here, and the tests rely on those
  // numbers.
  buildTestNetlist([] {
    keyedComponent(SD("1a"), 'k', trigger);
    keyedComponent(SD("1b"), 'k', trigger);
    keyedComponent(SD("1c"), 'n', nullptr);
    // Three nested positions give level 3, which becomes maxGraphicDisplayLevel for every test of
    // the fixture.
    keyedComponent(SD(SD(SD("2a"), "aa"), "bb"), 0, trigger);
  });
}

// Base of the key and mouse tests. The flags it resets are globals shared with the operations
// under test, so both SetUp and TearDown put them back to 0.
class Input : public testing::Test {
protected:
  void SetUp() override {
    triggered.clear();
    done = reStart = haltFlag = stallLevel = 0;
    displayTimeFlag = connectMuxOnlyFlag = 0;
    buildKeyedNetlist();
  }
  void TearDown() override {
    // Reset here as well as in SetUp, so that tests of other fixtures do not start with a run
    // marked as done or halted.
    done = reStart = haltFlag = stallLevel = 0;
    displayTimeFlag = connectMuxOnlyFlag = 0;
    tearDownTestNetlist();
  }
  // Runs one operation and returns what it wrote to stderr. An empty string therefore means that
  // the action was accepted without a complaint.
  static std::string errorsOf(void (*operate)(int), int keyChar) {
    testing::internal::CaptureStderr();
    operate(keyChar);
    return testing::internal::GetCapturedStderr();
  }
  // Like errorsOf, but through the event dispatch. The return value is dropped here;
  // FunctionAndCursorEventsTakeTheKeyPaths checks it.
  static std::string errorsOfEvent(int eventType, int keyChar) {
    testing::internal::CaptureStderr();
    dispatchWindowEvent(eventType, keyChar);
    return testing::internal::GetCapturedStderr();
  }
};

TEST_F(Input, LevelOfDetailRangesOverOneToTheDeepest) {
  // Fatal on failure, because the expected levels in the table assume that 3 is the deepest.
  ASSERT_EQ(phaseTwo->maxGraphicDisplayLevel, 3);
  struct Case {
    int level, action, expected;
  } cases[] = {
      {1, 20, 2}, {2, 35, 3}, {3, 20, 3}, {3, 35, 3}, // more detail, not above 3
      {1, 21, 3}, {2, 33, 3},                         // most detail
      {3, 24, 1}, {2, 27, 1},                         // least detail
      {3, 29, 2}, {2, 37, 1}, {1, 29, 1}, {1, 37, 1}, // less detail, not below 1
      {2, 31, 2},                                     // repaint only
  };
  for (const Case &c : cases) {
    // Set anew for each case, so no case depends on the one before. For example {1, 20, 2} steps
    // from 1 to 2, while {3, 20, 3} is already at the limit and stays.
    phaseFive->currentGraphicDisplayLevel = c.level;
    EXPECT_EQ(errorsOf(FunctionKeyOperate, c.action), "");
    EXPECT_EQ(phaseFive->currentGraphicDisplayLevel, c.expected)
        << "level " << c.level << ", action " << c.action;
  }
}

TEST_F(Input, FunctionKeysToggleTheirFlags) {
  struct Case {
    int action;
    int *flag;
  } cases[] = {
      {2, &phaseFive->interconnectFlag},
      {3, &phaseFive->labelGateFlag},
      {4, &phaseFive->drawComponentLeadsFlag},
      {5, &phaseFive->labelLinesFlag},
      {6, &displayTimeFlag},
      {7, &connectMuxOnlyFlag},
      {8, &phaseFive->superProbeSelect},
      {9, &phaseFive->newWindowingMode},
  };
  for (const Case &c : cases) {
    // The starting value differs from flag to flag and need not be known: the first press must
    // flip the low bit and the second must restore it, which also leaves the flag as it was found.
    int before = *c.flag;
    EXPECT_EQ(errorsOf(FunctionKeyOperate, c.action), "");
    EXPECT_EQ(*c.flag, before ^ 1) << "F" << c.action;
    FunctionKeyOperate(c.action);
    EXPECT_EQ(*c.flag, before) << "F" << c.action;
  }
  // None of the toggles may restart or end the run.
  EXPECT_EQ(reStart, 0);
  EXPECT_EQ(done, 0);
}

// SetUp has zeroed both flags, so F1 is seen to set reStart alone, and done changes only with F10.
TEST_F(Input, F1RestartsAndF10Ends) {
  FunctionKeyOperate(1);
  EXPECT_EQ(reStart, 1);
  EXPECT_EQ(done, 0);
  FunctionKeyOperate(10);
  EXPECT_EQ(done, 1);
}

// In ASCII 17 is 'A' - '0' and -3 is '-' - '0', so actions outside the function-key numbers, even
// negative ones, must end in the message.
TEST_F(Input, UnusedFunctionKeysAreReported) {
  // 17 and -3 come from the script letters 'A' and '-'.
  for (int action : {0, 12, 19, 22, 36, 38, 17, -3}) {
    // Level 2 lies between the limits 1 and 3, so a step in either direction would show.
    phaseFive->currentGraphicDisplayLevel = 2;
    EXPECT_EQ(errorsOf(FunctionKeyOperate, action),
              "Unused Function key F" + std::to_string(action) + "\n");
    EXPECT_EQ(phaseFive->currentGraphicDisplayLevel, 2);
  }
  EXPECT_EQ(reStart + done, 0);
}

// A stallLevel of 0 is full speed and larger values are slower. Left adds one, Right takes one
// away but stops at 0, and Up goes straight to 0.
TEST_F(Input, CursorKeysChangeTheSpeedAndHalt) {
  struct Case {
    int stall, action, expected;
  } cases[] = {
      {0, 0, 1}, {5, 0, 6}, // Left: slower, without bound
      {7, 1, 0}, {0, 1, 0}, // Up: full speed
      {3, 2, 2}, {0, 2, 0}, // Right: faster, not below 0
  };
  for (const Case &c : cases) {
    stallLevel = c.stall;
    EXPECT_EQ(errorsOf(CursorKeyOperate, c.action), "");
    EXPECT_EQ(stallLevel, c.expected) << "stall " << c.stall << ", action " << c.action;
  }
  EXPECT_EQ(haltFlag, 0);
  // Down toggles: the first press halts and the second resumes.
  CursorKeyOperate(3);
  EXPECT_EQ(haltFlag, 1);
  CursorKeyOperate(3);
  EXPECT_EQ(haltFlag, 0);
}

TEST_F(Input, UnusedCursorKeysAreReported) {
  // Neither 0 nor a limit, so a step up, a step down and a reset to full speed would all be
  // noticed.
  stallLevel = 2;
  for (int action : {-1, 4, 5, 6, 7, 14, 9})
    EXPECT_EQ(errorsOf(CursorKeyOperate, action),
              "Unused Cursor key = " + std::to_string(action) + "\n");
  EXPECT_EQ(stallLevel, 2);
  EXPECT_EQ(haltFlag, 0);
}

TEST_F(Input, AKeyTriggersTheFirstComponentBoundToIt) {
  EXPECT_EQ(errorsOfEvent(characterEvent, 'k'), "");
  // Component 1 has the same key but must not run. Comparing the whole vector also rules out a
  // second call for component 0.
  EXPECT_EQ(triggered, std::vector<int>{0});
}

TEST_F(Input, KeysWithoutACallbackOrABindingAreReported) {
  // 'n' is in the switch list but its component has a null callback, which has a message of its
  // own; 'q' and the space have no entry at all.
  EXPECT_EQ(errorsOfEvent(characterEvent, 'n'),
            "Keyboard input maps to a component, but no function exists\n");
  EXPECT_EQ(errorsOfEvent(characterEvent, 'q'),
            "Keyboard input:  Character (char=q,int=113) with no corresponding component "
            "activation defined.\n");
  EXPECT_EQ(errorsOfEvent(characterEvent, ' '),
            "Keyboard input:  Character (char= ,int=32) with no corresponding component "
            "activation defined.\n");
  EXPECT_TRUE(triggered.empty());
}

// Control characters arrive as character events whose value is the letter's place in the alphabet,
// 1 for a and 26 for z. They reach the same level changes as the function keys, with the same
// limits.
TEST_F(Input, ControlKeysChangeTheLevelOfDetail) {
  struct Case {
    int level, control, expected;
  } cases[] = {
      {3, 1, 1},  // Control-a: least detail
      {1, 26, 3}, // Control-z: most detail
      {1, 13, 2}, // Control-m and Return: more detail
      {3, 14, 2}, // Control-n: less detail
      {2, 12, 2}, // Control-l: repaint
  };
  for (const Case &c : cases) {
    phaseFive->currentGraphicDisplayLevel = c.level;
    EXPECT_EQ(errorsOfEvent(characterEvent, c.control), "");
    EXPECT_EQ(phaseFive->currentGraphicDisplayLevel, c.expected) << "control " << c.control;
  }
}

TEST_F(Input, UnmappedControlKeysAndHighCharactersAreReported) {
  // A sample of control values that have no action, including both ends of the range, 0 and 31.
  for (int control : {0, 9, 27, 31})
    EXPECT_EQ(errorsOfEvent(characterEvent, control),
              "Keyboard input:  Control character (int=" + std::to_string(control) +
                  ") unmapped.\n");
  // Characters above 127 arrive as negative signed chars.
  EXPECT_EQ(errorsOfEvent(characterEvent, -23), "Keyboard input:  Character (int=233) unmapped.\n");
  // The lowest signed char. Messages show the unsigned value: -128 + 256 = 128, as -23 + 256 = 233
  // above.
  EXPECT_EQ(errorsOfEvent(characterEvent, -128),
            "Keyboard input:  Character (int=128) unmapped.\n");
  // This test sets no level itself, so it relies on the fixture starting at level 1.
  EXPECT_EQ(phaseFive->currentGraphicDisplayLevel, 1);
  EXPECT_TRUE(triggered.empty());
}

TEST_F(Input, FunctionAndCursorEventsTakeTheKeyPaths) {
  // The dispatch returns 1 for an event it handled and 0 for noEvent.
  EXPECT_EQ(dispatchWindowEvent(functionKeyEvent, 10), 1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(dispatchWindowEvent(cursorKeyEvent, 3), 1);
  EXPECT_EQ(haltFlag, 1);
  // 'k' is bound to component 0, so the empty list below shows that the key is ignored when there
  // is no event.
  EXPECT_EQ(dispatchWindowEvent(noEvent, 'k'), 0);
  EXPECT_TRUE(triggered.empty());
}

TEST_F(Input, NoDisplayMeansNoEvents) {
  EXPECT_EQ(anyWindowEvents(), 0);
}

// The mouse, headless: a 1024 x 1024 window over a view of 2^20 world units,
// so that one pixel is 1024 world units.
class Mouse : public Input {
protected:
  // Borrowed from phaseFive and set in SetUp.
  Windex *w = nullptr;
  void SetUp() override {
    // Must run first: windexPointer is read from phaseFive once the netlist has been built.
    Input::SetUp();
    w = phaseFive->windexPointer;
    w->xPixels = w->yPixels = 1024;
    w->setView(0, 0, 1 << 20, 1 << 20);
    // Placed from 3/8 to 5/8 of the view, so it depends on the setView call before it: 1048576 *
    // 3/8 = 393216.
    w->setSubWin(); // 393216 to 655360 on both axes, pixels 384 to 640
  }
  // The button and both coordinates travel packed in the event's one int argument.
  void press(int button, int x, int y) {
    EXPECT_EQ(dispatchWindowEvent(buttonPressEvent, packPointer(button, x, y)), 1);
  }
  void release(int button, int x, int y) {
    EXPECT_EQ(dispatchWindowEvent(buttonReleaseEvent, packPointer(button, x, y)), 1);
  }
  // Motion carries button 0, so whether a drag is under way depends on the earlier press and
  // release.
  void drag(int x, int y) { EXPECT_EQ(dispatchWindowEvent(motionEvent, packPointer(0, x, y)), 1); }
  // Order of the values: left, top, right, bottom, as in subWindow().
  std::vector<int> view() const { return {w->viewXs, w->viewYs, w->viewXe, w->viewYe}; }
  std::vector<int> subWindow() const {
    return {w->subWinXs, w->subWinYs, w->subWinXe, w->subWinYe};
  }
  void TearDown() override {
    // Sent before the base TearDown, while the netlist is still there for the dispatch.
    release(1, 0, 0); // no drag survives a test
    Input::TearDown();
  }
};

TEST_F(Mouse, DragInsideMovesTheSubWindowUntilRelease) {
  press(1, 500, 500);
  drag(510, 497);
  drag(512, 500);
  // Only the distance from the press counts: 512 - 500 = 12 pixels, or 12288 units, so 393216
  // becomes 405504. The y detour to 497 leaves no trace.
  EXPECT_EQ(subWindow(), (std::vector<int>{405504, 393216, 667648, 655360}));
  release(1, 512, 500);
  drag(600, 600);
  EXPECT_EQ(subWindow(), (std::vector<int>{405504, 393216, 667648, 655360}));
}

TEST_F(Mouse, DragOnACornerMovesItsTwoEdges) {
  press(1, 384, 384); // the top-left corner, on the outline
  drag(380, 390);
  // The left edge moves by -4 pixels to 393216 - 4096 = 389120 and the top by 6 pixels to 393216 +
  // 6144 = 399360. The opposite edges stay.
  EXPECT_EQ(subWindow(), (std::vector<int>{389120, 399360, 655360, 655360}));
}

TEST_F(Mouse, DragStartedOutsideChangesNothing) {
  // One pixel left of the outline at 384, so the press takes hold of nothing.
  press(1, 383, 500);
  drag(300, 500);
  EXPECT_EQ(subWindow(), (std::vector<int>{393216, 393216, 655360, 655360}));
}

TEST_F(Mouse, DragsInTwoPointModeChangeNothing) {
  // The same press inside the sub-window would start a drag in the mode the fixture begins with.
  phaseFive->newWindowingMode = 0;
  press(1, 500, 500);
  drag(520, 520);
  EXPECT_EQ(subWindow(), (std::vector<int>{393216, 393216, 655360, 655360}));
}

// A release left of or above the window still carries button 1.
TEST_F(Mouse, ReleaseOutsideTheWindowEndsTheDrag) {
  press(1, 500, 500);
  // Negative coordinates must not spill into the packed button number. If the release were missed,
  // the next drag would shift the sub-window by 20 pixels, or 20480 units.
  release(1, -20, -3);
  drag(520, 500);
  EXPECT_EQ(subWindow(), (std::vector<int>{393216, 393216, 655360, 655360}));
}

TEST_F(Mouse, Button2ZoomsIntoTheSubWindowAndButton3Out) {
  press(2, 10, 10);
  // The sub-window keeps its world coordinates, so after zooming in it fills the whole view.
  EXPECT_EQ(view(), (std::vector<int>{393216, 393216, 655360, 655360}));
  EXPECT_EQ(subWindow(), (std::vector<int>{393216, 393216, 655360, 655360}));
  press(3, 10, 10);
  EXPECT_EQ(view(), (std::vector<int>{0, 0, worldMax, worldMax}));
  // Zooming out places the sub-window afresh: 6291453 and 10485755 are 3 and 5 times 2097151, the
  // same proportion as in SetUp.
  EXPECT_EQ(subWindow(), (std::vector<int>{6291453, 6291453, 10485755, 10485755}));
}

TEST_F(Mouse, TwoPointModeZoomsBetweenButton1AndButton3) {
  phaseFive->newWindowingMode = 0;
  press(1, 256, 128);
  press(3, 512, 768);
  // Button 1 marks one corner and button 3 the other, then the view changes: 256 * 1024 = 262144
  // and 768 * 1024 = 786432. The sub-window is left alone.
  EXPECT_EQ(view(), (std::vector<int>{262144, 131072, 524288, 786432}));
  EXPECT_EQ(subWindow(), (std::vector<int>{393216, 393216, 655360, 655360}));
  // In this mode button 2 shows the whole world, which is the task of button 3 in the other mode.
  press(2, 0, 0);
  EXPECT_EQ(view(), (std::vector<int>{0, 0, worldMax, worldMax}));
}

TEST_F(Mouse, OtherButtonsDoNothing) {
  for (int button : {4, 5, 9}) {
    // The position lies inside the sub-window, where button 1 would take hold of it.
    press(button, 500, 500);
    release(button, 500, 500);
  }
  EXPECT_EQ(view(), (std::vector<int>{0, 0, 1 << 20, 1 << 20}));
  EXPECT_EQ(subWindow(), (std::vector<int>{393216, 393216, 655360, 655360}));
}

} // namespace
