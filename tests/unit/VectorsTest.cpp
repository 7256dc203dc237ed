// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Test vectors: the file format and its messages, column names, and the
// judgement of rows in a headless run.
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "Ph2.h"
#include "Ph4.h"
#include "Schmtc.h"
#include "TestNetlist.h"
#include "Vectors.h"
#include "cmdLine.h"
#include "ssiPh1.h"

using namespace kirvan;

namespace {

// Switch a (label a), switch b labelled bee, switch c labelled both, a
// two-bit switch on m with keys p and q (labelled m[1] and m[0]); y = a AND
// b, probed as y and as yy; c probed as both; two probes labelled w; two
// switches on e labelled twin.
void buildGradedAnd() {
  // The order of registration fixes the component numbers that a later test checks: a, b and c are
  // 0 to 2, the bits of m are 3 and 4, the And is 5, so the first probe on y is 6. Anything
  // inserted before that probe shifts them.
  buildTestNetlist([] {
    Signal a(1, "a"), b(1, "b"), c(1, "c"), m(2, "m"), y(1, "y"), w(2, "w"), e(2, "e");
    Switch(SD("1a"), a, 'a', Zero, "");
    Switch(SD("2a"), b, 'b', Zero, "bee");
    Switch(SD("3a"), c, 'c', Zero, "both");
    Switch(SD("4a"), m, 'p', Zero, "");
    And(SD("1b"), (a, b), y);
    Probe(SD("1c"), y, "", 0, nullptr);
    Probe(SD("2c"), y, "yy", 0, nullptr);
    Probe(SD("4c"), c, "both", 0, nullptr);
    // Joining c to itself gives a two-bit signal, so this one call makes both probes labelled w.
    Probe(SD("3c"), (c, c), "w", 0, nullptr);
    Switch(SD("5a"), e[1], 'e', Zero, "twin");
    Switch(SD("6a"), e[0], 'f', Zero, "twin");
  });
}

// Column names are looked up among the switches and probes of the present netlist, so each test
// needs one built before it parses.
class VectorFile : public testing::Test {
protected:
  void SetUp() override { buildGradedAnd(); }
  void TearDown() override { tearDownTestNetlist(); }
  // Parses into a fresh table and also checks, for each text, that the parser returns true exactly
  // when it reports no error.
  std::vector<std::string> errorsOf(const std::string &text) {
    VectorTable table;
    std::vector<std::string> errors;
    const bool parsed = parseVectors(text, "t.vec", table, errors);
    EXPECT_EQ(parsed, errors.empty());
    return errors;
  }
};

using Errors = std::vector<std::string>;

TEST_F(VectorFile, ReadsColumnsRowsSettleLinesAndComments) {
  VectorTable table;
  std::vector<std::string> errors;
  // The message is evaluated only when the assertion fails, so errors[0] is not touched on an
  // empty list after a good parse.
  ASSERT_TRUE(parseVectors("# grading\r\nsettle 50\n a bee  q y  # columns\n\n0 1 0 x\n"
                           "settle 7\r\n1 1 1 z\n1\t1 1 u\n",
                           "t.vec", table, errors))
      << errors[0];
  ASSERT_EQ(table.columns.size(), 4u);
  const std::pair<std::string, bool> named[] = {
      {"a", true}, {"bee", true}, {"q", true}, {"y", false}};
  const int components[] = {0, 1, 4, 6}; // q is bit 0 of m, registered after bit 1
  for (int k = 0; k < 4; k++) {
    EXPECT_EQ(table.columns[k].name, named[k].first);
    EXPECT_EQ(table.columns[k].isSwitch, named[k].second);
    EXPECT_EQ(table.columns[k].component, components[k]);
  }
  // One entry per row, not per settle line: 50 stands before the header and covers the first row,
  // and 7 holds for both rows after it.
  EXPECT_EQ(table.settleTimes, (std::vector<unsigned long>{50, 7, 7}));
  // Levels lie row after row, so with four columns the y of the second row is entry 1 * 4 + 3 = 7,
  // the HIZ read from z. In a probe column x is stored as dontCare, not as XXX.
  EXPECT_EQ(table.levels, (std::vector<signed char>{ZERO, ONE, ZERO, dontCare, ONE, ONE, ONE, HIZ,
                                                    ONE, ONE, ONE, UNINITIALIZED}));
}

// The text has no settle line at all, so its single row gets the default time.
TEST_F(VectorFile, ASettleLineBeforeTheHeaderAppliesFromTheFirstRow) {
  VectorTable table;
  std::vector<std::string> errors;
  ASSERT_TRUE(parseVectors("a y\n0 0\n", "t.vec", table, errors));
  EXPECT_EQ(table.settleTimes, (std::vector<unsigned long>{defaultSettleTime}));
}

TEST_F(VectorFile, ReportsEveryProblemWithLineAndColumn) {
  const std::string unknown = ": no switch has that key or label, and no probe that label";
  // Positions count from 1. A short row is reported just past its end (\"0 1\" at 4), a long one
  // at its first extra level, and a bare settle at the word itself. The largest settle time is 2
  // to the power 63: one more is refused, as is a number too big for 64 bits. The last case shows
  // that parsing goes on after an error, and that a row's count is reported before its levels.
  // Some literals are split because a hex escape would swallow the digits or letter after it.
  const std::pair<const char *, Errors> cases[] = {
      {"a zz y\n0 0 0\n", {"t.vec:1:3: unknown column \"zz\"" + unknown}},
      {"twin y\n0 0\n", {"t.vec:1:1: column \"twin\" names 2 switches; name each by its key"}},
      {"m[1] m[0] y\n0 0 0\n", {}},
      {"m y\n0 0\n", {"t.vec:1:1: unknown column \"m\"" + unknown}},
      {"a w\n0 0\n", {"t.vec:1:3: column \"w\" names 2 probes"}},
      {"both\n0\n", {"t.vec:1:1: column \"both\" names both a switch and a probe"}},
      {"a y a\n0 0 0\n", {"t.vec:1:5: column \"a\" is named twice"}},
      {"a bee y\n0 1\n", {"t.vec:2:4: expected 3 levels, found 2"}},
      {"a bee y\n0 1 1 0\n", {"t.vec:2:7: expected 3 levels, found 4"}},
      {"a bee y\nx 1 1\n", {"t.vec:2:1: level \"x\" does not fit switch column \"a\": 0 or 1"}},
      {"a bee y\n0 z 1\n", {"t.vec:2:3: level \"z\" does not fit switch column \"bee\": 0 or 1"}},
      {"a bee y\n0 1 2\n",
       {"t.vec:2:5: level \"2\" does not fit probe column \"y\": 0, 1, x, z or u"}},
      {"a bee y\n0 1 10\n",
       {"t.vec:2:5: level \"10\" does not fit probe column \"y\": 0, 1, x, z or u"}},
      {"a bee y\n0 1 X\n",
       {"t.vec:2:5: level \"X\" does not fit probe column \"y\": 0, 1, x, z or u"}},
      {"settle\na y\n0 0\n",
       {"t.vec:1:1: settle needs one whole number from 1 to 9223372036854775808"}},
      {"a y\nsettle 0\n0 0\n",
       {"t.vec:2:8: settle needs one whole number from 1 to 9223372036854775808"}},
      {"a y\nsettle 5x\n0 0\n",
       {"t.vec:2:8: settle needs one whole number from 1 to 9223372036854775808"}},
      {"a y\nsettle -5\n0 0\n",
       {"t.vec:2:8: settle needs one whole number from 1 to 9223372036854775808"}},
      {"a y\nsettle 5 6\n0 0\n",
       {"t.vec:2:10: settle needs one whole number from 1 to 9223372036854775808"}},
      {"a y\nsettle 9223372036854775809\n0 0\n",
       {"t.vec:2:8: settle needs one whole number from 1 to 9223372036854775808"}},
      {"a y\nsettle 99999999999999999999\n0 0\n",
       {"t.vec:2:8: settle needs one whole number from 1 to 9223372036854775808"}},
      {"a\n0\n1 2\n", {"t.vec:3:3: expected 1 level, found 2"}},
      // Control and high bytes are shown escaped; a byte-order mark is no column.
      {"a \x01q y\n0 0 0\n", {"t.vec:1:3: unknown column \"\\x01q\"" + unknown}},
      {"a \x9b"
       "31mq\xff y\n0 0 0\n",
       {"t.vec:1:3: unknown column \"\\x9b31mq\\xff\"" + unknown}},
      {"a y\ntest \xe9t\xe9\ntest \xe9t\xe9\n0 0\n",
       {"t.vec:3:6: test \"\\xe9t\\xe9\" is named twice"}},
      {"\xEF\xBB\xBF"
       "a zz\n0 0\n",
       {"t.vec:1:3: unknown column \"zz\"" + unknown}},
      {"", {"t.vec: no header line naming the columns"}},
      {"# nothing\n\n  \n", {"t.vec: no header line naming the columns"}},
      {"a y\n# no rows\n", {"t.vec: no vectors after the header line"}},
      {"a zz y\n0 0 2 1\n1\n",
       {"t.vec:1:3: unknown column \"zz\"" + unknown, "t.vec:2:7: expected 3 levels, found 4",
        "t.vec:2:5: level \"2\" does not fit probe column \"y\": 0, 1, x, z or u",
        "t.vec:3:2: expected 3 levels, found 1"}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(errorsOf(c.first), c.second) << c.first;
}

TEST_F(VectorFile, PointsAndTestLinesGroupAndWeighTheRowsAfterThem) {
  VectorTable table;
  std::vector<std::string> errors;
  ASSERT_TRUE(parseVectors("a y\n0 0\npoints 3\ntest carry out # named\n1 0\n"
                           "points 0\n1 1\ntest  sum\n0 0\ntest secret one  hidden # kept\n1 1\n"
                           "test hidden\n0 0\n",
                           "t.vec", table, errors))
      << errors[0];
  // A name runs to the end of the line or to a comment, with spaces inside it kept. A final word
  // \"hidden\" is cut off as a mark, but when it stands alone it is the name.
  EXPECT_EQ(table.testNames,
            (std::vector<std::string>{"carry out", "sum", "secret one", "hidden"}));
  EXPECT_EQ(table.hiddenTests, (std::vector<bool>{false, false, true, false}));
  const VectorRowPlace places[] = {{noTest, 1, 2}, {0, 3, 5},  {0, 0, 7},
                                   {1, 0, 9},      {2, 0, 11}, {3, 0, 13}};
  ASSERT_EQ(table.places.size(), 6u);
  for (int row = 0; row < 6; row++) {
    EXPECT_EQ(table.places[row].test, places[row].test) << row;
    EXPECT_EQ(table.places[row].points, places[row].points) << row;
    EXPECT_EQ(table.places[row].line, places[row].line) << row;
  }
}

TEST_F(VectorFile, ReportsBadPointsAndTestLines) {
  const std::string points = "points needs one whole number from 0 to 1000000";
  // The limits themselves are allowed, so -1 and 1000001 are the nearest values refused. A test
  // line without a name is reported just past the word, at 5, because the comment does not count
  // as a name.
  const std::pair<const char *, Errors> cases[] = {
      {"points\na y\n0 0\n", {"t.vec:1:1: " + points}},
      {"a y\npoints -1\n0 0\n", {"t.vec:2:8: " + points}},
      {"a y\npoints 1000001\n0 0\n", {"t.vec:2:8: " + points}},
      {"a y\npoints 2.5\n0 0\n", {"t.vec:2:8: " + points}},
      {"a y\npoints 2 3\n0 0\n", {"t.vec:2:10: " + points}},
      {"a y\ntest # no name\n0 0\n", {"t.vec:2:5: test needs a name"}},
      {"a y\ntest t\n0 0\ntest t\n1 1\n", {"t.vec:4:6: test \"t\" is named twice"}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(errorsOf(c.first), c.second) << c.first;
}

// Without a netlist: columns are counted, levels not judged.
TEST(VectorLayout, CountsColumnsAndKeepsGroupsWithoutANetlist) {
  VectorTable table;
  std::vector<std::string> errors;
  // The names match nothing and \"q\" and \"7\" are no levels, yet this passes: only the number of
  // entries in a row is compared with the header.
  ASSERT_TRUE(
      parseVectorLayout("test t\npoints 2\nnone of these exist\n0 1 q 7\n", "t.vec", table, errors))
      << errors[0];
  ASSERT_EQ(table.columns.size(), 4u);
  EXPECT_EQ(table.columns[3].name, "exist");
  EXPECT_EQ(table.columns[3].component, -1);
  ASSERT_EQ(table.numberOfRows(), 1);
  EXPECT_EQ(table.places[0].points, 2);
  EXPECT_EQ(table.places[0].test, 0);
  // Points lines are still judged without a netlist, and a short row does not keep the later error
  // from being found.
  EXPECT_FALSE(parseVectorLayout("a b\n0\npoints x\n", "t.vec", table, errors));
  EXPECT_EQ(errors, (Errors{"t.vec:2:2: expected 2 levels, found 1",
                            "t.vec:3:8: points needs one whole number from 0 to 1000000"}));
}

class VectorRun : public testing::Test {
protected:
  // The run's state is global, so it is reset here. No netlist is built: each test makes its own
  // before it calls run.
  void SetUp() override {
    stopTime = 0;
    done = reStart = haltFlag = stallLevel = 0;
    vectorsFileName = "t.vec";
  }
  void TearDown() override {
    // The hooks installed for this run are cleared before the netlist goes, so that a later run in
    // this process does not call them.
    runHooks = RunHooks{nullptr, nullptr, nullptr, nullptr};
    vectorsFileName = nullptr;
    stopTime = 0;
    done = 0;
    tearDownTestNetlist();
  }
  // The lines on standard output and the status.
  std::pair<std::string, int> run(const std::string &text) {
    // The table stays in scope until the report is done. A netlist must be built by now, for the
    // column names to be found.
    VectorTable table;
    std::vector<std::string> errors;
    EXPECT_TRUE(parseVectors(text, "t.vec", table, errors)) << errors[0];
    installVectors(table);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    phaseFour->run();
    const int status = reportVectors();
    // Ends the capture and drops the text; googletest allows one capture of a stream at a time, so
    // leaving it open would break the next.
    testing::internal::GetCapturedStderr();
    return {testing::internal::GetCapturedStdout(), status};
  }
};

TEST_F(VectorRun, EveryRowPasses) {
  buildGradedAnd();
  // The last row passes though y is ZERO, because x in a probe column accepts every level.
  EXPECT_EQ(run("a bee y\n0 0 0\n1 0 0\n1 1 1\n0 1 0\n0 0 x\n"),
            std::make_pair(std::string("vector 1: passed\nvector 2: passed\nvector 3: passed\n"
                                       "vector 4: passed\nvector 5: passed\n5 passed, 0 failed\n"),
                           0));
}

TEST_F(VectorRun, AFailingRowNamesTheFirstWrongProbe) {
  buildGradedAnd();
  // Quiet at 20 (y ZERO); a and b toggled at 20 are ONE at 30, y ONE at 40.
  EXPECT_EQ(run("a bee yy y\n1 1 0 0\n1 1 1 1\n"),
            std::make_pair(std::string("vector 1: failed: yy expected 0, got 1 at time 40\n"
                                       "vector 2: passed\n1 passed, 1 failed\n"),
                           1));
}

TEST_F(VectorRun, ASettleLimitJudgesACircuitThatIsNeverQuiet) {
  buildTestNetlist([] {
    Signal ck(1, "ck");
    // The ZERO from 1972 lasts past 2000, as the next ONE comes at 119 + 9 * 218 = 2081.
    Clock(SD("1a"), ck, 100, 100, 200, Zero);
    Probe(SD("1b"), ck, "", 0, nullptr);
  });
  // The start settles until 1000, row 1 until 2000: the clock turned ZERO at
  // 1972 (ONE from 119 + 218k, ZERO from 228 + 218k).
  EXPECT_EQ(run("settle 1000\nck\nz\nx\n"),
            std::make_pair(std::string("vector 1: failed: ck expected z, got 0 at time 2000\n"
                                       "vector 2: passed\n1 passed, 1 failed\n"),
                           1));
}

TEST_F(VectorRun, RowsTheRunDidNotReachFail) {
  buildGradedAnd();
  // Must follow SetUp, which sets 0, and precede the run. With 0 there is no limit: the clock test
  // runs to 2000.
  stopTime = 30;
  // Row 1 goes in at 20; the pass that applies the events of 34 is the last.
  EXPECT_EQ(run("a bee y\n1 1 1\n0 0 0\n"),
            std::make_pair(std::string("vector 1: failed: the run ended at time 34\n"
                                       "vector 2: failed: the run ended at time 34\n"
                                       "0 passed, 2 failed\n"),
                           1));
}

} // namespace
