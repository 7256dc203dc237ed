// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The command line, run on argument vectors: each case lists the settings
// that differ from their defaults afterwards, and what was reported.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "TestNetlist.h"
#include "cmdLine.h"

using namespace kirvan;

namespace {

// Runs commandLine on made-up argument vectors and checks its effects from outside. The settings
// and the option parser's position are globals, so each parse is preceded by resetSettings, which
// puts both back to their starting values. For parses that return, changedSettings renders what
// then differs from those values as one line of text, compared with a table row along with the
// captured stderr. For parses that end the program, stopOfParsing yields the exit status and the
// text to compare instead. A new setting needs its default in resetSettings and a matching entry
// in changedSettings, or the tables cannot see it.
void resetSettings() {
  // The qualification keeps these apart from the C library's getopt variables of the same names,
  // which a system header may bring into the global namespace.
  kirvan::opterr = 1;
  kirvan::optind = 1;
  kirvan::optopt = 0;
  kirvan::optarg = nullptr;
  red_fg = green_fg = blue_fg = 0;
  red_bg = green_bg = blue_bg = 0;
  red_sw = green_sw = blue_sw = 0;
  earlyExitFlag = 0;
  // Clearing the first character is enough, since addText reads these buffers as C strings and
  // takes an empty one as unset.
  FunctionKeyString[0] = XW_geometry[0] = CursorKeyString[0] = WindowLabelString[0] = '\0';
  connectMuxOnlyFlag = 0;
  // Unset is -1 here, not 0, so that a flag given as 0 still shows up in addFlags.
  for (int i = 0; i < 16; i++)
    profRunTimeFlag[i] = userRunTimeFlag[i] = -1;
  numberOfProfRunTimeFlags = numberOfUserRunTimeFlags = 0;
  stopTime = 0;
  displayTimeFlag = 0;
  useXDisplay = 1;
  webPort = -1;
  zFlagSet = 0;
  zSetXa = zSetYa = zSetXb = zSetYb = 0;
}

// Leaves the triple out only when all three channels are 0, so 0,255,7 is listed in full, while an
// explicit black looks the same as no option at all. Like the other add helpers it puts a blank
// before its entry, which changedSettings relies on.
void addTriple(std::string &out, const char *name, int r, int g, int b) {
  if (r || g || b)
    out += std::string(" ") + name + "=" + std::to_string(r) + "," + std::to_string(g) + "," +
           std::to_string(b);
}

// The caller passes the default because it differs between settings: 1 for useXDisplay, -1 for
// webPort, 0 for the rest. A port of 0 is therefore reported as web=0 and not taken for unset.
void addNumber(std::string &out, const char *name, long long value, long long unset) {
  if (value != unset)
    out += std::string(" ") + name + "=" + std::to_string(value);
}

// The quotes show exactly where the stored text ends, which matters for the rows whose text is cut
// short.
void addText(std::string &out, const char *name, const char *text) {
  if (text[0])
    out += std::string(" ") + name + "='" + text + "'";
}

// Taking the array by reference to its full size makes the compiler reject one of another length,
// so the loop bound cannot drift from it. A flag explicitly set to -1 is not listed, though the
// count beside it would still show the option.
void addFlags(std::string &out, const char *name, const int (&flags)[16]) {
  for (int i = 0; i < 16; i++)
    if (flags[i] != -1)
      out += std::string(" ") + name + "[" + std::to_string(i) + "]=" + std::to_string(flags[i]);
}

// The settings that differ from their defaults, blank-separated.
std::string changedSettings() {
  // The entries are appended in a fixed order, whatever the order of the options, and the expected
  // strings in the table must follow it: "-m -X" and "-X -m" would both read "mux=1 X=0".
  std::string out;
  addTriple(out, "fg", red_fg, green_fg, blue_fg);
  addTriple(out, "bg", red_bg, green_bg, blue_bg);
  addTriple(out, "sw", red_sw, green_sw, blue_sw);
  addNumber(out, "early", earlyExitFlag, 0);
  addText(out, "F", FunctionKeyString);
  addText(out, "g", XW_geometry);
  addText(out, "K", CursorKeyString);
  addNumber(out, "mux", connectMuxOnlyFlag, 0);
  addFlags(out, "prof", profRunTimeFlag);
  addNumber(out, "profs", numberOfProfRunTimeFlags, 0);
  // Not passed through addNumber, because the largest accepted stop time, 9223372036854775808, is
  // one more than a long long can hold.
  if (stopTime != 0)
    out += " stop=" + std::to_string(stopTime);
  addNumber(out, "time", displayTimeFlag, 0);
  addFlags(out, "user", userRunTimeFlag);
  addNumber(out, "users", numberOfUserRunTimeFlags, 0);
  addText(out, "W", WindowLabelString);
  addNumber(out, "X", useXDisplay, 1);
  addNumber(out, "web", webPort, -1);
  // Depends on the flag and not on the corners, so a zoom with all four corners 0 would still be
  // listed.
  if (zFlagSet)
    out += " zoom=" + std::to_string(zSetXa) + "," + std::to_string(zSetYa) + "," +
           std::to_string(zSetXb) + "," + std::to_string(zSetYb);
  // Drops the blank in front of the first entry. The empty case has to be tested first, as
  // substr(1) on an empty string throws.
  return out.empty() ? out : out.substr(1);
}

// Owns writable copies of the words together with the argv-style pointers into them. The pointers
// refer to this object's own strings, so texts must not change after construction, and a copy of
// the object would still point into the strings of the original. It has to outlive the parse.
struct Arguments {
  std::vector<std::string> texts;
  std::vector<char *> pointers;
  explicit Arguments(const std::vector<std::string> &words) : texts(words) {
    // Runs after texts has been filled by the initialiser list, so no later growth can move the
    // characters pointed to. The loop variable must be a reference, or the pointers would lead to
    // temporary copies.
    for (std::string &t : texts)
      pointers.push_back(t.data());
    // A program's argv ends with a null pointer after the last word; count() leaves it out, as
    // argc does.
    pointers.push_back(nullptr);
  }
  int count() const { return static_cast<int>(texts.size()); }
};

// Defined first, so that it runs before any parse of this process.
TEST(CommandLine, SettingsStartAtTheirDefaults) {
  // resetSettings is deliberately not called before this, since it would hide a wrong initial
  // value. An empty result means that the program's own initial values agree with those the
  // helpers treat as unset.
  EXPECT_EQ(changedSettings(), "");
  EXPECT_EQ(useXDisplay, 1);
  EXPECT_EQ(profRunTimeFlag[0], -1);
  EXPECT_EQ(userRunTimeFlag[15], -1);
  // The parser's variables are not part of changedSettings, so they need checks of their own.
  EXPECT_EQ(kirvan::opterr, 1);
  EXPECT_EQ(kirvan::optind, 1);
  EXPECT_EQ(kirvan::optopt, 0);
  EXPECT_EQ(kirvan::optarg, nullptr);
}

// One parse that returns: the words including the program name, the exact text of changedSettings,
// and the exact stderr output, empty when nothing is reported.
struct CommandLineCase {
  std::vector<std::string> argv;
  const char *settings;
  const char *errors;
};

// The rows pin rules that are easy to break. Each -t toggles, so two cancel out and three leave it
// on. A repeated -T or -b keeps the last value, while users and profs count options, not distinct
// flags: two -p for flag 2 give profs=2. Flags read 010 as 8, but a colour reads 007 as plain 7.
// Text for -F, -K and -W is cut to 24 characters. Parsing ends at the first plain word or at "--".
// A missing argument is reported and its option sets nothing, but options before it keep their
// effect.
const CommandLineCase commandLineCases[] = {
    {{"prog"}, "", ""},
    {{"prog", "-Et"}, "early=1 time=1", ""},
    {{"prog", "-t", "-t"}, "", ""},
    {{"prog", "-t", "-t", "-t"}, "time=1", ""},
    {{"prog", "-T100"}, "stop=100", ""},
    {{"prog", "-T", "100"}, "stop=100", ""},
    {{"prog", "-T", "5", "-T", "7"}, "stop=7", ""},
    {{"prog", "-T", "0"}, "", ""},
    {{"prog", "-T", "9223372036854775808"}, "stop=9223372036854775808", ""},
    {{"prog", "-C", "10", "20", "30", "-E"}, "fg=10,20,30 early=1", ""},
    {{"prog", "-c10", "20", "30"}, "bg=10,20,30", ""},
    {{"prog", "-S", "1", "2", "3"}, "sw=1,2,3", ""},
    {{"prog", "-C", "0", "255", "007"}, "fg=0,255,7", ""},
    {{"prog", "-u", "3", "0x10"}, "user[3]=16 users=1", ""},
    {{"prog", "-u", "3", "010"}, "user[3]=8 users=1", ""},
    {{"prog", "-u", "0", "5", "-u", "15", "-2"}, "user[0]=5 user[15]=-2 users=2", ""},
    {{"prog", "-u", "1", "-0x10", "-u", "2", "-2147483648"},
     "user[1]=-16 user[2]=-2147483648 users=2",
     ""},
    {{"prog", "-p", "15", "0x1f"}, "prof[15]=31 profs=1", ""},
    {{"prog", "-p", "2", "017", "-p", "2", "9"}, "prof[2]=9 profs=2", ""},
    {{"prog", "-m", "-X"}, "mux=1 X=0", ""},
    {{"prog", "-b", "0", "-X"}, "X=0 web=0", ""},
    {{"prog", "-b8080", "-b", "65535"}, "web=65535", ""},
    {{"prog", "-z", "1", "2", "3", "4"}, "zoom=1,2,3,4", ""},
    {{"prog", "-z", "-32768", "0", "32767", "10"}, "zoom=-32768,0,32767,10", ""},
    {{"prog", "-F", "23589DD", "-K", "0003", "-W", "label", "-g", "1000x900+100+50"},
     "F='23589DD' g='1000x900+100+50' K='0003' W='label'",
     ""},
    {{"prog", "-W", "abcdefghijklmnopqrstuvwxyz", "-g", "32767x32767-32768+0"},
     "g='32767x32767-32768+0' W='abcdefghijklmnopqrstuvwx'",
     ""},
    {{"prog", "-g", "+5-7"}, "g='+5-7'", ""},
    // The longest geometry X takes, 23 characters.
    {{"prog", "-g", "32767x32767-32768-32768"}, "g='32767x32767-32768-32768'", ""},
    {{"prog", "-g", "1000x900+10000+10000"}, "g='1000x900+10000+10000'", ""},
    {{"prog", "-F", "234567892345678923456789HUDE", "-K", "0123012301230123012301230"},
     "F='234567892345678923456789' K='012301230123012301230123'",
     ""},
    {{"prog", "-q", "-E"}, "early=1", "prog: illegal option -- q\n"},
    {{"prog", "-E", "foo", "-X"}, "early=1", ""},
    {{"prog", "--", "-X"}, "", ""},
    {{"prog", "-E", "-T"}, "early=1", "prog: option requires an argument -- T\n"},
    {{"prog", "-C", "1", "2"}, "", "prog: option requires an argument -- C\n"},
    {{"prog", "-E", "-z", "1", "2", "3"}, "early=1", "prog: option requires an argument -- z\n"},
    {{"prog", "-u", "3"}, "", "prog: option requires an argument -- u\n"},
    {{"prog", "-p", "7"}, "", "prog: option requires an argument -- p\n"},
    {{"prog", "-S", "1", "2", "3", "-c", "4", "5"},
     "sw=1,2,3",
     "prog: option requires an argument -- c\n"},
};

// Needs no state of its own, because what the cases share is global and is reset in the test body.
class CommandLineTable : public testing::TestWithParam<CommandLineCase> {};

// The capture begins just before the parse and is ended before the settings are compared, so that
// only the parser's own messages are in it.
TEST_P(CommandLineTable, SetsTheSettings) {
  const CommandLineCase &c = GetParam();
  resetSettings();
  Arguments arguments(c.argv);
  testing::internal::CaptureStderr();
  commandLine(arguments.count(), arguments.pointers.data());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), c.errors);
  EXPECT_EQ(changedSettings(), c.settings);
}

// Each row becomes a test named by its index, so a row inserted in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineTable, testing::ValuesIn(commandLineCases));

// Compared character by character, including the blank at the end of the two "<flagNr> <flag> "
// lines, so any change to the program's help has to be repeated here.
const char helpText[] = "Command line options:\n"
                        " Colors (ForeGround,BackGround,SubWindow) (0-255 for each component)\n"
                        "  -C <redFG> <greenFG> <blueFG>\n"
                        "  -c <redBG> <greenBG> <blueBG>\n"
                        "  -S <redSW> <greenSW> <blueSW>\n"
                        " Early Exit\n"
                        "  -E\n"
                        " Function Key Operate\n"
                        "  -F <string of operations> ops from {23456789HUDE}>\n"
                        "     {H:Home; U:PgUp; D:PgDn; E:End}\n"
                        "   for example:  -F 23589DD\n"
                        " Geometry (standard X Window geometry format)\n"
                        "  -g wxh+x+y\n"
                        "   for example:  -g 1000x900+100+50\n"
                        " Cursor Key Operate\n"
                        "  -K <digit string> , digits from {0123}>\n"
                        "     {0:left; 1:up; 2:right; 3:down}\n"
                        "   for example:  -K 0003\n"
                        " ProfRunTimeFlags\n"
                        "  -p <flagNr> <flag> \n"
                        "   (flag[0..15]: octal, hex or int accepted)\n"
                        " StopTime\n"
                        "  -T <time>\n"
                        " Time Display\n"
                        "  -t\n"
                        " UserRunTimeFlags\n"
                        "  -u <flagNr> <flag> \n"
                        "   (flag[0..15]: octal, hex or int accepted)\n"
                        " WindowLabelString\n"
                        "  -W <windowLabel>\n"
                        " Don't use X-Display\n"
                        "  -X\n"
                        " ZoomIn (to upper left and lower right coordinates)\n"
                        "  -z <xul> <yul> <xlr> <ylr>\n"
                        " Help\n"
                        "  -h\n"
                        " Key Script\n"
                        "  -k <time:key,...>\n"
                        "     {key: printable character; F1..F35; Left; Up; Right; Down}\n"
                        "   for example:  -k 100:a,200:b,300:F10\n"
                        " Waveform File (Value Change Dump)\n"
                        "  -w <file.vcd>\n"
                        " Test Vectors\n"
                        "  -v <vectors-file>\n"
                        " Schematic Picture (SVG, at the end of the run; no display needed)\n"
                        "  -s <file.svg>\n"
                        " Netlist File (JSON, after the build; with -E the program stops there)\n"
                        "  -n <file.json>\n"
                        " Schematic in a Browser (on 127.0.0.1; port 0 picks a free one)\n"
                        "  -b <port>\n";

// For parses expected to end the program. The lambda refers to the local arguments, so it may only
// run while stopOf is still executing. The settings reached before the stop are not looked at.
ProgramStop stopOfParsing(const std::vector<std::string> &words) {
  resetSettings();
  Arguments arguments(words);
  return stopOf([&] { commandLine(arguments.count(), arguments.pointers.data()); });
}

TEST(CommandLine, HelpEndsTheProgramWithStatusZero) {
  EXPECT_EQ(stopOfParsing({"prog", "-h"}), (ProgramStop{0, helpText}));
}

// Letters sharing one word are taken from left to right, so -E is accepted and then h stops the
// program. The unknown -q is never reached, which is why the expected text holds no complaint
// about it.
TEST(CommandLine, HelpInsideAWordStopsBeforeTheRest) {
  EXPECT_EQ(stopOfParsing({"prog", "-Eh", "-q"}), (ProgramStop{0, helpText}));
}

// A geometry the window could never have ends the program when parsed.
TEST(CommandLine, GeometriesXCannotHoldAreRefused) {
  const std::string size = ": the width and height must be 1 to 32767\n";
  // The escape character is expected back as the four printable characters \x1b, so a message
  // cannot send control codes to the terminal. In the last case both offsets are 10 and well in
  // range; only the length of 25 characters, from the leading zeros, causes the refusal.
  const std::pair<const char *, std::string> cases[] = {
      {"0", "prog: -g 0" + size},
      {"1000x0", "prog: -g 1000x0" + size},
      {"65536x900", "prog: -g 65536x900" + size},
      {"100x100+40000+0", "prog: -g 100x100+40000+0: the position must be -32768 to 32767\n"},
      {"big", "prog: -g big: is not an X geometry such as 1000x900+100+50\n"},
      {"\x1b", "prog: -g \\x1b: is not an X geometry such as 1000x900+100+50\n"},
      {"1000x900+100+5000000", "prog: -g 1000x900+100+5000000: the position must be -32768 to "
                               "32767\n"},
      {"1000x900+000000010+000010",
       "prog: -g 1000x900+000000010+000010: is longer than 23 characters\n"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(stopOfParsing({"prog", "-g", c.first}), (ProgramStop{1, c.second})) << c.first;
}

// A stop time that is not a whole number in range ends the program when
// parsed, rather than stopping the run at another time or never.
TEST(CommandLine, StopTimesThatAreNotWholeNumbersAreRefused) {
  const std::string range = ": the stop time must be a whole number from 0 (none) to "
                            "9223372036854775808\n";
  // 9223372036854775809 is one above the largest value, which the table shows to be accepted, and
  // the last text does not fit in 64 bits at all. A sign is refused even where the number itself
  // would be in range, as in +5.
  for (const char *text :
       {"abc", "", "-5", "+5", "1e6", "100x", "9223372036854775809", "99999999999999999999999"})
    EXPECT_EQ(stopOfParsing({"prog", "-T", text}),
              (ProgramStop{1, "prog: -T " + std::string(text) + range}))
        << text;
}

// Every other number of the command line is refused in the same way: a word
// read as 0, a number cut short or out of range would run with a setting the
// user did not ask for.
TEST(CommandLine, NumbersThatAreNotWholeNumbersInRangeAreRefused) {
  // Each message ends with one of these, after the option and the offending word, so a case also
  // proves which of several arguments was found wrong.
  const std::string channel = ": a colour channel must be a whole number from 0 to 255\n";
  const std::string flagNumber = ": the flag number must be a whole number from 0 to 15\n";
  const std::string flag = ": the flag (decimal, 0x hexadecimal or 0 octal) must be a whole number "
                           "from -2147483648 to 2147483647\n";
  const std::string corner = ": a zoom corner must be a whole number from -32768 to 32767\n";
  // An option that takes several numbers uses up the following words even if they look like
  // options: in "-C 1 2 -E" the third channel is -E, and the message quotes it. 09 fails because
  // the leading 0 makes it octal, where 9 is no digit. The flag and corner limits are tried one
  // step outside, such as 2147483648 and -32769.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"prog", "-C", "abc", "0", "0"}, "prog: -C abc" + channel},
      {{"prog", "-C", "1", "2", "-E"}, "prog: -C -E" + channel},
      {{"prog", "-c", "0", "256", "0"}, "prog: -c 256" + channel},
      {{"prog", "-S", "0", "0", "-1"}, "prog: -S -1" + channel},
      {{"prog", "-S", "1.5", "0", "0"}, "prog: -S 1.5" + channel},
      {{"prog", "-C", "0x10", "0", "0"}, "prog: -C 0x10" + channel},
      {{"prog", "-u", "x", "1"}, "prog: -u x" + flagNumber},
      {{"prog", "-u", "16", "5"}, "prog: -u 16" + flagNumber},
      {{"prog", "-p", "-1", "5"}, "prog: -p -1" + flagNumber},
      {{"prog", "-p", "", "5"}, "prog: -p " + flagNumber},
      {{"prog", "-u", "3", "-X"}, "prog: -u -X" + flag},
      {{"prog", "-u", "3", "09"}, "prog: -u 09" + flag},
      {{"prog", "-p", "3", "2147483648"}, "prog: -p 2147483648" + flag},
      {{"prog", "-p", "3", "-2147483649"}, "prog: -p -2147483649" + flag},
      {{"prog", "-u", "3", "5 "}, "prog: -u 5 " + flag},
      {{"prog", "-z", "1", "2", "3", "x4"}, "prog: -z x4" + corner},
      {{"prog", "-z", "32768", "0", "0", "0"}, "prog: -z 32768" + corner},
      {{"prog", "-z", "0", "-32769", "0", "0"}, "prog: -z -32769" + corner},
      {{"prog", "-z", "0", "0", "99999999999999999999", "0"},
       "prog: -z 99999999999999999999" + corner},
  };
  // The expected message labels a failure, since a vector of words cannot be written to a stream
  // directly.
  for (const auto &c : cases)
    EXPECT_EQ(stopOfParsing(c.first), (ProgramStop{1, c.second})) << c.second;
}

// A port that is not a whole number from 0 to 65535 is refused: the page
// would be served elsewhere than asked, or nowhere.
TEST(CommandLine, WebPortsOutOfRangeAreRefused) {
  const std::string range = ": the port must be a whole number from 0 (any free one) to 65535\n";
  // -1 is also the value that marks webPort as unset, so it must not pass as a port. 65536 is the
  // first number past the range, and 0x50 is refused because, unlike the run-time flags, a port is
  // read as decimal only.
  for (const char *text : {"", "-1", "+80", "65536", "8080x", "0x50", "99999999999999999999"})
    EXPECT_EQ(stopOfParsing({"prog", "-b", text}),
              (ProgramStop{1, "prog: -b " + std::string(text) + range}))
        << text;
}

} // namespace
