// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The grader's pure parts: escaping for XML and CSV, what it reads from the
// compiler and from a graded run, and how rows make up named tests.
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "Grading.h"
#include "Groups.h"
#include "Reports.h"

namespace {

// Reads the file byte for byte, so a final newline counts in a comparison. A file that cannot be
// opened gives an empty string, the same as an empty file.
std::string textOf(const std::string &path) {
  std::ifstream file(path);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(XmlEscaped, WritesSpecialCharactersAsEntitiesAndBadBytesAsCodes) {
  // Tab, newline and return pass through, while other control bytes become \xNN. The string with a
  // NUL is built with its length, 3 + 1 + 4 + 1 = 9, as a plain literal would end at the NUL. In a
  // malformed UTF-8 sequence every byte gets its own code: the overlong c0 af gives two.
  const std::pair<std::string, std::string> cases[] = {
      {"plain text", "plain text"},
      {"a<b>&\"c\"'d'", "a&lt;b&gt;&amp;&quot;c&quot;&apos;d&apos;"},
      {"tab\tline\nreturn\r", "tab\tline\nreturn\r"},
      {std::string("nul\0bell\a", 9), "nul\\x00bell\\x07"},
      {"escape\x1b[1m", "escape\\x1b[1m"},
      {"delete\x7f", "delete\\x7f"},
      {"\xe2\x80\x98quoted\xe2\x80\x99", "\xe2\x80\x98quoted\xe2\x80\x99"}, // UTF-8 kept
      {"broken \xe2\x80 end", "broken \\xe2\\x80 end"},                     // cut sequence
      {"latin-1 \xe9t\xe9", "latin-1 \\xe9t\\xe9"},
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(xmlEscaped(c.first), c.second) << c.first;
}

TEST(CsvField, QuotesOnlyWhatNeedsIt) {
  // Two rules apply independently. A comma, quote or newline puts the field in quotes, with inner
  // quotes doubled; a leading =, +, - or @ gets an apostrophe, so that a spreadsheet takes the
  // field as text. The HYPERLINK case needs both, and its apostrophe goes inside the quotes. In
  // "a=b" the sign is not first, so nothing changes.
  const std::pair<std::string, std::string> cases[] = {
      {"passed 3 of 4 vectors (score 7/10)", "passed 3 of 4 vectors (score 7/10)"},
      {"a, b", "\"a, b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"", ""},
      {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"+1", "'+1"},
      {"-2+3", "'-2+3"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"a=b", "a=b"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(csvField(c.first), c.second) << c.first;
}

TEST(Printable, WritesControlBytesAndBadUtf8AsCodes) {
  // Unlike xmlEscaped, this also turns newline, tab and return into codes, which keeps the result
  // on one line. The literals with "l" and "a" are split because a hex escape takes every hex
  // digit after it: "\xe9a" would be read as one escape.
  const std::pair<std::string, std::string> cases[] = {
      {"ann", "ann"},
      {"two\nlines\tand\rtab", "two\\x0alines\\x09and\\x0dtab"},
      {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
      {std::string("nul\0", 4), "nul\\x00"},
      {"l\xe9"
       "a",
       "l\\xe9a"},
      {"l\xc3\xa9"
       "a",
       "l\xc3\xa9"
       "a"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(printable(c.first), c.second) << c.first;
}

// A student's file is taken only when it is no link and has no other name:
// either could lead to another student's work.
TEST(LinkRefusal, RefusesSymbolicAndHardLinks) {
  // mkdtemp writes the final name over the X's, so this must be a writable array and not a pointer
  // to a literal.
  char folder[] = "/tmp/kirvan-grade-test-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string base = folder;
  ASSERT_TRUE(std::ofstream(base + "/own.cpp") << "own");
  ASSERT_TRUE(std::ofstream(base + "/other.cpp") << "other");
  // A relative target is resolved from the link's own folder, so this one leads to other.cpp
  // beside it.
  ASSERT_EQ(symlink("other.cpp", (base + "/soft.cpp").c_str()), 0);
  // The target never exists: a check that followed the link would find no file here instead of a
  // link.
  ASSERT_EQ(symlink("gone.cpp", (base + "/dangling.cpp").c_str()), 0);
  // Both names now belong to one file with a link count of 2, and neither is marked as the later
  // one. That is why the table expects other.cpp to be refused as well, leaving own.cpp as the one
  // file accepted.
  ASSERT_EQ(link((base + "/other.cpp").c_str(), (base + "/hard.cpp").c_str()), 0);
  const std::pair<const char *, std::string> cases[] = {
      {"own.cpp", ""},
      {"soft.cpp", "contains a link: soft.cpp"},
      {"dangling.cpp", "contains a link: dangling.cpp"},
      {"hard.cpp", "contains a link: hard.cpp"},
      {"other.cpp", "contains a link: other.cpp"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(linkRefusal(base + "/" + c.first), c.second) << c.first;
  // copyFile has to refuse a link by itself, without a call to linkRefusal before it. Both copies
  // use the same target, so the text read back must come from the second.
  EXPECT_FALSE(copyFile(base + "/soft.cpp", base + "/copy.cpp", 0444));
  EXPECT_TRUE(copyFile(base + "/own.cpp", base + "/copy.cpp", 0444));
  EXPECT_EQ(textOf(base + "/copy.cpp"), "own");
  removeTree(base);
}

TEST(FirstCompilerError, TakesTheFirstErrorWithItsPlace) {
  // An error line wins over earlier warnings and notes. For a failed link the undefined reference
  // is chosen, not the collect2 line, which says nothing of the cause. With no such line the first
  // line that is not blank is taken. Long lines are cut to 400 characters plus "...": the prefix
  // has 18, so 382 of the 500 x's remain.
  const std::pair<std::string, std::string> cases[] = {
      {"a.cpp: In function 'void simnet()':\n"
       "a.cpp:3:5: warning: unused variable 'x'\n"
       "a.cpp:7:3: error: 'Xorr' was not declared in this scope\n"
       "a.cpp:9:1: error: expected ';'\n",
       "a.cpp:7:3: error: 'Xorr' was not declared in this scope"},
      {"a.cpp:1:10: fatal error: Nope.h: No such file or directory\ncompilation terminated.\n",
       "a.cpp:1:10: fatal error: Nope.h: No such file or directory"},
      {"In file included from a.cpp:2:\nb.h:4: error: no column\n", "b.h:4: error: no column"},
      {"a.cpp:1:1: error: " + std::string(500, 'x'),
       "a.cpp:1:1: error: " + std::string(382, 'x') + "..."},
      {"/usr/bin/ld: /tmp/ccX.o: in function `main':\n"
       "main.cpp:(.text+0x5): undefined reference to `simnet()'\n"
       "collect2: error: ld returned 1 exit status\n",
       "main.cpp:(.text+0x5): undefined reference to `simnet()'"},
      {"\ncc1plus: out of memory allocating 65536 bytes\n",
       "cc1plus: out of memory allocating 65536 bytes"},
      {"", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(firstCompilerError(c.first), c.second) << c.first;
}

TEST(ReadRowVerdicts, ReadsEachRowAndTheSummary) {
  // Vector n fills rows[n - 1], so with three rows the vectors 9 and 0 fall outside and must be
  // ignored. The result tells whether the summary line was found; its counts are not held against
  // the rows, since "2 passed" is accepted here with one row passed.
  std::vector<RowResult> rows(3);
  EXPECT_TRUE(readRowVerdicts("legend\nvector 1: passed\n"
                              "vector 3: failed: z expected 0, got 1 at time 45\n"
                              "vector 9: passed\nvector 0: passed\nvector 2: passedx\n"
                              "2 passed, 1 failed\n",
                              rows));
  EXPECT_TRUE(rows[0].passed);
  EXPECT_FALSE(rows[1].passed); // its line was not a verdict
  EXPECT_EQ(rows[1].message, "");
  EXPECT_FALSE(rows[2].passed);
  EXPECT_EQ(rows[2].message, "z expected 0, got 1 at time 45");
  std::vector<RowResult> cut(1);
  // The output ends in the middle of the summary, so the result is false, yet the verdict read
  // before the cut is kept.
  EXPECT_FALSE(readRowVerdicts("vector 1: passed\n1 passed, 0 fail", cut));
  EXPECT_TRUE(cut[0].passed);
  // Text after the word "failed" does not spoil the summary.
  EXPECT_TRUE(readRowVerdicts("1 passed, 0 failed; the dump is incomplete\n", cut));
}

// One suite file: a row before any test line (1 point), test "carry" with
// two rows of 3 points, and test "empty" without rows; "carry" is hidden
// when asked.
GradeSettings suiteOfOne(const char *carry = "carry") {
  GradeSettings settings;
  SuiteFile file;
  file.name = "adder.vectors";
  file.stem = "adder";
  std::vector<std::string> errors;
  EXPECT_TRUE(parseVectorLayout(std::string("a s\n0 0\ntest ") + carry +
                                    "\npoints 3\n1 1\n0 1\ntest empty\n",
                                file.name, file.layout, errors));
  settings.suite.push_back(file);
  return settings;
}

TEST(TestScores, GroupRowsByTestAndCarryTheRunsVerdict) {
  const GradeSettings settings = suiteOfOne();
  StudentResult result;
  result.built = true;
  RunResult run;
  // Results are matched to the layout's rows by position: the first belongs to "adder", the other
  // two to "carry". Points are given per row, so "carry" earns 3 of 6 although the test as a whole
  // fails. "empty" has no row that could fail and passes with 0 of 0.
  run.rows = {{true, ""}, {false, "s expected 1, got 0 at time 40"}, {true, ""}};
  result.runs.push_back(run);
  std::vector<TestScore> tests = testScores(settings, result, Audience::student);
  ASSERT_EQ(tests.size(), 3u);
  EXPECT_EQ(tests[0].name, "adder");
  EXPECT_EQ(tests[0].score, 1);
  EXPECT_TRUE(tests[0].passed);
  EXPECT_EQ(tests[1].name, "adder: carry");
  EXPECT_EQ(tests[1].score, 3);
  EXPECT_EQ(tests[1].maxScore, 6);
  EXPECT_FALSE(tests[1].passed);
  EXPECT_EQ(tests[1].output,
            "vector 2 (line 5, test carry, 3 points): failed: s expected 1, got 0 at time 40\n");
  EXPECT_EQ(tests[2].name, "adder: empty");
  EXPECT_EQ(tests[2].maxScore, 0);
  EXPECT_TRUE(tests[2].passed);

  // The run's verdict comes first in the output of the test it cut short. A row that neither
  // passed nor has a message is reported as not reached.
  result.runs[0].verdict = "crashed: signal 11 (Segmentation fault)";
  result.runs[0].rows = {{true, ""}, {false, ""}, {false, ""}};
  tests = testScores(settings, result, Audience::student);
  EXPECT_EQ(tests[1].output, "crashed: signal 11 (Segmentation fault)\n"
                             "vector 2 (line 5, test carry, 3 points): failed: not reached\n"
                             "vector 3 (line 6, test carry, 3 points): failed: not reached\n");

  // There are no runs to match with the suite here, but its tests are still listed, with no points
  // for "carry" and the student's own verdict as output.
  StudentResult unbuilt;
  unbuilt.verdict = "does not build: a.cpp:1:1: error: x";
  tests = testScores(settings, unbuilt, Audience::student);
  EXPECT_EQ(tests[0].output, "does not build: a.cpp:1:1: error: x\n");
  EXPECT_EQ(tests[1].score, 0);
}

TEST(Reports, CsvAndJsonKeepTheirFieldOrderAndNumbers) {
  const GradeSettings settings = suiteOfOne();
  StudentResult result;
  result.name = "ann, the first";
  result.verdict = "passed 3 of 3 vectors (score 7/7)";
  result.built = true;
  // csvText gets no settings, so its numbers can come only from these totals, not from the suite's
  // points.
  result.score = result.maxScore = 7;
  result.seconds = 1.23456;
  RunResult run;
  run.rows = {{true, ""}, {true, ""}, {true, ""}};
  result.runs.push_back(run);
  EXPECT_EQ(csvText({result}), "student,score,max_score,verdict\n"
                               "\"ann, the first\",7,7,passed 3 of 3 vectors (score 7/7)\n");
  // The seconds are rounded to two decimals, 1.23456 to 1.23. The text is compared whole, so
  // adding, renaming or moving a field breaks this test.
  EXPECT_EQ(
      resultsJson(settings, result, Audience::student).dump(),
      "{\"score\":7,\"max_score\":7,\"execution_time\":1.23,"
      "\"output\":\"passed 3 of 3 vectors (score 7/7)\",\"tests\":["
      "{\"name\":\"adder\",\"score\":1,\"max_score\":1,\"status\":\"passed\",\"output\":\"\"},"
      "{\"name\":\"adder: carry\",\"score\":6,\"max_score\":6,\"status\":\"passed\","
      "\"output\":\"\"},"
      "{\"name\":\"adder: empty\",\"score\":0,\"max_score\":0,\"status\":\"passed\","
      "\"output\":\"\"}]}");
  // By default the JSON library throws when it writes a string that is not UTF-8. Here the bad
  // byte must come out as U+FFFD, the bytes ef bf bd.
  EXPECT_EQ(jsonText(nlohmann::ordered_json{{"bad", "\xff"}}),
            "{\n  \"bad\": \"\xef\xbf\xbd\"\n}\n");
}

// Control groups, in a plain folder standing in for the cgroup file system:
// none without the controllers; with them, each command's group gets its
// limits, and an end for memory is told from another.
TEST(Groups, GiveEachCommandItsLimitsAndTellAnEndForMemory) {
  char folder[] = "/tmp/kirvan-grade-groups-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string own = folder;
  // Neither memory nor pids is offered, so preparing fails, and makeGroup afterwards answers with
  // an empty path rather than a group.
  ASSERT_TRUE(std::ofstream(own + "/cgroup.controllers") << "cpu io\n");
  EXPECT_FALSE(prepareGroups(own));
  EXPECT_EQ(makeGroup(1 << 20, 8).path, "");
  ASSERT_TRUE(std::ofstream(own + "/cgroup.controllers") << "cpu memory pids\n");
  const std::string base = own + "/kirvan-grade-" + std::to_string(getpid());
  ASSERT_EQ(mkdir(base.c_str(), 0755), 0);
  // In a real cgroup file system the kernel fills a new group with its control files. A plain
  // folder stays empty, so the test makes the process's group and this file beforehand, and
  // prepareGroups must accept a folder that already exists.
  ASSERT_TRUE(std::ofstream(base + "/cgroup.controllers") << "memory pids\n");
  ASSERT_TRUE(prepareGroups(own));
  // A cgroup can limit its children only by controllers enabled in its own subtree_control. They
  // are therefore needed on both levels: here for the process's group, and in that one for the
  // groups of the commands.
  EXPECT_EQ(textOf(own + "/cgroup.subtree_control"), "+memory +pids");
  EXPECT_EQ(textOf(base + "/cgroup.subtree_control"), "+memory +pids");
  const std::pair<const char *, bool> ends[] = {{"oom 1\noom_kill 1\n", true},
                                                {"oom 0\noom_kill 0\n", false}};
  for (const auto &end : ends) {
    CommandGroup group = makeGroup(268435456, 19);
    ASSERT_NE(group.path, "");
    EXPECT_GE(group.procs, 0);
    EXPECT_EQ(textOf(group.path + "/memory.max"), "268435456");
    EXPECT_EQ(textOf(group.path + "/pids.max"), "19");
    // endGroup clears group.path, so the path is kept for the checks after it.
    const std::string path = group.path;
    // Stands in for the kernel's event counts. It must be written between makeGroup, which makes
    // the folder, and endGroup, whose answer depends on it.
    ASSERT_TRUE(std::ofstream(path + "/memory.events") << end.first);
    EXPECT_EQ(endGroup(group), end.second) << end.first;
    // On a real cgroup, writing 1 to this file kills every process in the group, so none that a
    // command left behind runs on.
    EXPECT_EQ(textOf(path + "/cgroup.kill"), "1");
    EXPECT_EQ(group.path, "");
  }
  removeTree(own);
}

// The students' reports give a hidden test's score and which rows failed,
// never a row's message (it names the expected level); the teacher's keep
// them. Both mark the test hidden.
TEST(Reports, HiddenTestsShowStudentsTheirScoreButNoMessages) {
  const GradeSettings settings = suiteOfOne("carry hidden");
  StudentResult result;
  result.name = "ann";
  result.verdict = "passed 2 of 3 vectors (score 4/7)";
  result.built = true;
  result.score = 4;
  result.maxScore = 7;
  RunResult run;
  run.rows = {{true, ""}, {false, "s expected 1, got 0 at time 40"}, {true, ""}};
  result.runs.push_back(run);
  const std::string failed = "vector 2 (line 5, test carry, hidden, 3 points): failed";
  // The same failed row for both readers: the student's line ends after "failed", the teacher's
  // goes on with the level and the time.
  const std::pair<Audience, std::string> cases[] = {
      {Audience::student, failed + "\n"},
      {Audience::teacher, failed + ": s expected 1, got 0 at time 40\n"},
  };
  for (const auto &c : cases) {
    const std::vector<TestScore> tests = testScores(settings, result, c.first);
    ASSERT_EQ(tests.size(), 3u);
    EXPECT_EQ(tests[1].name, "adder: carry");
    EXPECT_TRUE(tests[1].hidden);
    EXPECT_EQ(tests[1].score, 3);
    EXPECT_EQ(tests[1].output, c.second);
    const nlohmann::ordered_json json = resultsJson(settings, result, c.first);
    // The visibility field stands between status and output. Dumping the expected output as JSON
    // adds its quotes and escapes its newline, so that it can be compared as text.
    EXPECT_EQ(json["tests"][1].dump(), "{\"name\":\"adder: carry\",\"score\":3,\"max_score\":6,"
                                       "\"status\":\"failed\",\"visibility\":\"hidden\","
                                       "\"output\":" +
                                           nlohmann::json(c.second).dump() + "}");
    // A test that is not hidden has no visibility field at all, rather than one with another
    // value.
    EXPECT_FALSE(json["tests"][0].contains("visibility"));
  }
  // These two take no audience and must always leave the message out. "expected" occurs only in
  // that message, so its absence shows that nothing of it came through. The line for the failed
  // row has no character that XML escapes, so the same search works in both texts.
  for (const std::string &text : {reportText(settings, result), junitText(settings, {result})}) {
    EXPECT_EQ(text.find("expected"), std::string::npos) << text;
    EXPECT_NE(text.find(failed), std::string::npos) << text;
  }
}

} // namespace
