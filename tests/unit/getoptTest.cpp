// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The option parser, driven with argument vectors: what each call returns,
// its argument, where the parser stands afterwards, and what it reports.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "cmdLine.h"

using namespace kirvan;

namespace {

// Argument words the parser may point into, alive for a whole parse.
struct Words {
  std::vector<std::string> texts;
  std::vector<char *> pointers;
  // The words are copied first, so the pointers aim into this object's own strings. Changing texts
  // later could leave them dangling, and a copy of a Words would still point into the original.
  explicit Words(const std::vector<std::string> &words) : texts(words) {
    for (std::string &t : texts)
      pointers.push_back(t.data());
    // The closing null follows the last word, as in main's argv; count() leaves it out.
    pointers.push_back(nullptr);
  }
  int count() const { return static_cast<int>(texts.size()); }
};

// The parser's state is global and outlives a test, so a parse has to start from here. optind
// begins at 1 to pass over the program name.
void resetParser() {
  kirvan::opterr = 1;
  kirvan::optind = 1;
  kirvan::optopt = 0;
  kirvan::optarg = nullptr;
}

// Every call until the end as "<result>[=<optarg>]@<optind>", blank-separated;
// the end is written "end@<optind>".
std::string parseAll(const std::vector<std::string> &argv, const char *optionString,
                     std::string *errors) {
  resetParser();
  Words words(argv);
  std::string options = optionString;
  std::string trace;
  testing::internal::CaptureStderr();
  // The limit of 20 calls keeps a parser that never returns -1 from hanging the test: the trace
  // then lacks its "end@" and the comparison fails.
  for (int calls = 0; calls < 20; calls++) {
    const int c = getopt(words.count(), words.pointers.data(), options.data());
    if (!trace.empty())
      trace += " ";
    if (c == -1) {
      trace += "end@" + std::to_string(kirvan::optind);
      break;
    }
    trace += static_cast<char>(c);
    // After '?' the argument is left out whatever optarg holds. The null check matters because a
    // null pointer must not be appended to a string.
    if (c != '?' && kirvan::optarg)
      trace += std::string("=") + kirvan::optarg;
    // optind stays on a word while letters of it remain, so "-Et" gives E@1 and then t@2.
    trace += "@" + std::to_string(kirvan::optind);
  }
  *errors = testing::internal::GetCapturedStderr();
  return trace;
}

struct GetoptCase {
  const char *what;
  std::vector<std::string> argv;
  const char *optionString;
  const char *trace;
  const char *errors;
};

// Positions count from the program name at 0. With {"prog", "-T", "100"} the argument takes a word
// of its own, so optind goes from 1 to 3; with "-T100" it goes only to 2.
const GetoptCase getoptCases[] = {
    {"no arguments", {"prog"}, "Et", "end@1", ""},
    {"options share a word", {"prog", "-Et"}, "Et", "E@1 t@2 end@2", ""},
    {"separate words", {"prog", "-E", "-t"}, "Et", "E@2 t@3 end@3", ""},
    {"argument in the same word", {"prog", "-T100"}, "T:", "T=100@2 end@2", ""},
    {"argument in the next word", {"prog", "-T", "100"}, "T:", "T=100@3 end@3", ""},
    {"argument after options in one word", {"prog", "-EtT5"}, "EtT:", "E@1 t@1 T=5@2 end@2", ""},
    {"argument that looks like an option", {"prog", "-T", "-E"}, "ET:", "T=-E@3 end@3", ""},
    {"missing argument",
     {"prog", "-E", "-T"},
     "ET:",
     "E@2 ?@3 end@3",
     "prog: option requires an argument -- T\n"},
    {"illegal option, then parsing goes on",
     {"prog", "-q", "-E"},
     "E",
     "?@2 E@3 end@3",
     "prog: illegal option -- q\n"},
    {"illegal option inside a word",
     {"prog", "-qE"},
     "E",
     "?@1 E@2 end@2",
     "prog: illegal option -- q\n"},
    {"colon is never an option", {"prog", "-:"}, "T:", "?@2 end@2", "prog: illegal option -- :\n"},
    {"a plain word ends the options", {"prog", "-E", "foo", "-X"}, "EX", "E@2 end@2", ""},
    {"a lone dash ends the options", {"prog", "-", "-X"}, "X", "end@1", ""},
    {"a double dash ends the options and is consumed", {"prog", "--", "-X"}, "X", "end@2", ""},
    {"a longer word after two dashes is consumed too", {"prog", "--X", "-X"}, "X", "end@2", ""},
};

class GetoptTable : public testing::TestWithParam<GetoptCase> {};

TEST_P(GetoptTable, ReturnsArgumentsAndPositions) {
  const GetoptCase &c = GetParam();
  std::string errors;
  EXPECT_EQ(parseAll(c.argv, c.optionString, &errors), c.trace) << c.what;
  // The whole error text is compared, so a case with an empty string also proves that nothing was
  // reported.
  EXPECT_EQ(errors, c.errors) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, GetoptTable, testing::ValuesIn(getoptCases));

TEST(Getopt, OptargIsClearedByAnOptionWithoutArgument) {
  resetParser();
  Words words({"prog", "-T7", "-E"});
  // A writable array, since getopt is handed a plain char pointer here and a string literal would
  // not convert to one.
  char options[] = "ET:";
  ASSERT_EQ(getopt(words.count(), words.pointers.data(), options), 'T');
  EXPECT_STREQ(kirvan::optarg, "7");
  ASSERT_EQ(getopt(words.count(), words.pointers.data(), options), 'E');
  EXPECT_EQ(kirvan::optarg, nullptr);
  EXPECT_EQ(getopt(words.count(), words.pointers.data(), options), -1);
}

// parseAll goes on until the call that returns -1 and does not reset afterwards, so this also
// shows that optopt survives the end of the parse.
TEST(Getopt, OptoptHoldsTheCharacterLastExamined) {
  std::string errors;
  parseAll({"prog", "-Eq"}, "E", &errors);
  EXPECT_EQ(kirvan::optopt, 'q');
}

TEST(Getopt, ClearedOpterrSilencesTheReports) {
  resetParser();
  // This has to follow resetParser(), which sets opterr to 1. The words then provoke both kinds of
  // report, an illegal option and a missing argument.
  kirvan::opterr = 0;
  Words words({"prog", "-q", "-T"});
  char options[] = "T:";
  testing::internal::CaptureStderr();
  EXPECT_EQ(getopt(words.count(), words.pointers.data(), options), '?');
  EXPECT_EQ(getopt(words.count(), words.pointers.data(), options), '?');
  EXPECT_EQ(getopt(words.count(), words.pointers.data(), options), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  kirvan::opterr = 1;
}

// The pointers themselves are compared: 'b' stands at 1 and 3, and only text + 1 passes.
TEST(Index, FindsTheFirstOccurrence) {
  char text[] = "abcb";
  EXPECT_EQ(index(text, 'a'), text);
  EXPECT_EQ(index(text, 'b'), text + 1);
  EXPECT_EQ(index(text, 'z'), nullptr);
  char empty[] = "";
  EXPECT_EQ(index(empty, 'a'), nullptr);
}

} // namespace
