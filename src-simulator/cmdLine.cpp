// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Command-line settings: every option is parsed once, before the build, into
// the globals that the run loop, the window and the display read later.
// Options apply in the order given; a later one overrides an earlier one of
// the same kind, except -t, which toggles.
#include "cmdLine.h"

#ifdef KIRVAN_NO_X11
#include "NoX11.h"
#else
#include <X11/Xutil.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <string>

#include "KirvanError.h"
#include "RunWatch.h"

namespace kirvan {

int red_fg = 0, green_fg = 0, blue_fg = 0;
int red_bg = 0, green_bg = 0, blue_bg = 0;
int red_sw = 0, green_sw = 0, blue_sw = 0;
int earlyExitFlag = 0;
char FunctionKeyString[25] = "";
char XW_geometry[24] = ""; // holds the longest geometry X takes
char CursorKeyString[25] = "";
int connectMuxOnlyFlag = 0;
int profRunTimeFlag[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int numberOfProfRunTimeFlags = 0;
unsigned long stopTime = 0;
int displayTimeFlag = 0;
int userRunTimeFlag[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int numberOfUserRunTimeFlags = 0;
char WindowLabelString[25] = "";
int useXDisplay = 1;
int zFlagSet = 0;
int zSetXa = 0, zSetYa = 0, zSetXb = 0, zSetYb = 0;
const char *keyScriptText = nullptr;
const char *vcdFileName = nullptr;
const char *vectorsFileName = nullptr;
const char *svgFileName = nullptr;
const char *netlistFileName = nullptr;
int webPort = -1;

namespace {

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

const int numberOfFlags = 16;

// The words of an option: its argument, then the extra words it takes
// directly from the argument list.
struct OptionWords {
  const char *word[4];
};

// Takes `extra` words after the option's argument, each advancing optind.
// When the list ends first, reports it as getopt does and takes none.
bool takeWords(int gargc, char **gargv, int option, int extra, OptionWords &words) {
  if (gargc - optind < extra) {
    optionError(gargv, ": option requires an argument -- ", option);
    return false;
  }
  words.word[0] = optarg;
  for (int i = 1; i <= extra; i++)
    words.word[i] = gargv[optind++];
  return true;
}

// Refuses the option's value: "<program>: -<option> <value>: <rule>".
[[noreturn]] void refuseValue(char **gargv, int option, const char *text, const std::string &rule) {
  fail(std::string(gargv[0]) + ": -" + static_cast<char>(option) + " " + printable(text) + ": " +
       rule + "\n");
}

// "<what> must be a whole number from <least> to <most>"
template <typename Number> std::string rangeRule(const char *what, Number least, Number most) {
  return std::string(what) + " must be a whole number from " + std::to_string(least) + " to " +
         std::to_string(most);
}

// The number a word stands for, when it is a whole number from least to
// most: decimal digits, after a '-' when least is negative, and with
// `prefixes` also 0x hexadecimal and 0 octal. Anything else (a word, a
// fraction, trailing letters, a value out of range) is refused with `rule`,
// since a setting read as 0 or cut short is one the user did not ask for.
template <typename Number>
Number wholeNumber(char **gargv, int option, const char *text, Number least, Number most,
                   const std::string &rule, bool prefixes = false) {
  const bool negative = text[0] == '-' && least < 0;
  const char *digits = negative ? text + 1 : text;
  const int base = prefixes ? 0 : 10;
  char *end = nullptr;
  errno = 0;
  const bool startsWell = digits[0] >= '0' && digits[0] <= '9';
  const unsigned long long magnitude = startsWell ? strtoull(digits, &end, base) : 0;
  const unsigned long long limit =
      negative ? 0ULL - static_cast<unsigned long long>(static_cast<long long>(least))
               : static_cast<unsigned long long>(most);
  if (!startsWell || *end != '\0' || errno == ERANGE || magnitude > limit ||
      (!negative && static_cast<Number>(magnitude) < least))
    refuseValue(gargv, option, text, rule);
  return negative ? static_cast<Number>(-static_cast<long long>(magnitude))
                  : static_cast<Number>(magnitude);
}

const int mostChannel = 255;

void setTriple(char **gargv, int option, const OptionWords &words, int &red, int &green,
               int &blue) {
  const std::string rule = rangeRule("a colour channel", 0, mostChannel);
  red = wholeNumber(gargv, option, words.word[0], 0, mostChannel, rule);
  green = wholeNumber(gargv, option, words.word[1], 0, mostChannel, rule);
  blue = wholeNumber(gargv, option, words.word[2], 0, mostChannel, rule);
}

// The text is cut to what the setting holds.
template <int size> void setText(char (&setting)[size], const char *text) {
  int i = 0;
  for (; i < size - 1 && text[i]; i++)
    setting[i] = text[i];
  setting[i] = '\0';
}

// Entry n of the flags gets the value (octal, hexadecimal or decimal).
void setFlag(char **gargv, int option, const OptionWords &words, int (&flags)[numberOfFlags],
             int &numberOfFlagsSet) {
  const int n = wholeNumber(gargv, option, words.word[0], 0, numberOfFlags - 1,
                            rangeRule("the flag number", 0, numberOfFlags - 1));
  const int least = std::numeric_limits<int>::min(), most = std::numeric_limits<int>::max();
  flags[n] =
      wholeNumber(gargv, option, words.word[1], least, most,
                  rangeRule("the flag (decimal, 0x hexadecimal or 0 octal)", least, most), true);
  numberOfFlagsSet++;
}

// A corner of the zoom, in the window's pixels, which X keeps to 16 bits.
int zoomCorner(char **gargv, const char *text) {
  const int least = -32768, most = 32767;
  return wholeNumber(gargv, 'z', text, least, most, rangeRule("a zoom corner", least, most));
}

// A geometry X cannot hold (a size of 0 or above 32767, a position outside
// -32768 to 32767) or that the setting cannot hold whole is refused: the
// window could never be shown.
void setGeometry(char **gargv, const char *text) {
  const long most = 32767;
  int x = 0, y = 0;
  unsigned width = 1, height = 1;
  const int given = XParseGeometry(text, &x, &y, &width, &height);
  const char *problem = nullptr;
  if (given == NoValue)
    problem = "is not an X geometry such as 1000x900+100+50";
  else if (width == 0 || height == 0 || width > most || height > most)
    problem = "the width and height must be 1 to 32767";
  else if (x < -most - 1 || x > most || y < -most - 1 || y > most)
    problem = "the position must be -32768 to 32767";
  else if (std::string(text).size() >= sizeof XW_geometry)
    problem = "is longer than 23 characters";
  if (problem)
    refuseValue(gargv, 'g', text, problem);
  setText(XW_geometry, text);
}

// The stop time: decimal digits up to the latest time a run may reach, 0
// meaning none. Anything else (a sign, "1e6", a word) is refused, since it
// would stop the run at a time the user did not ask for, or never.
void setStopTime(char **gargv, const char *text) {
  stopTime = wholeNumber(gargv, 'T', text, 0UL, latestTime,
                         "the stop time must be a whole number from 0 (none) to " +
                             std::to_string(latestTime));
}

// The web view's port: decimal digits, 0 to 65535.
void setWebPort(char **gargv, const char *text) {
  webPort = wholeNumber(gargv, 'b', text, 0, 65535,
                        "the port must be a whole number from 0 (any free one) to 65535");
}

int extraWordsOf(int option) {
  switch (option) {
  case 'C':
  case 'c':
  case 'S':
    return 2;
  case 'p':
  case 'u':
    return 1;
  case 'z':
    return 3;
  default:
    return 0;
  }
}

// Applies one option; false when parsing must end.
bool applyOption(int gargc, char **gargv, int option) {
  OptionWords words;
  if (!takeWords(gargc, gargv, option, extraWordsOf(option), words))
    return false;
  switch (option) {
  case 'C':
    setTriple(gargv, option, words, red_fg, green_fg, blue_fg);
    break;
  case 'c':
    setTriple(gargv, option, words, red_bg, green_bg, blue_bg);
    break;
  case 'S':
    setTriple(gargv, option, words, red_sw, green_sw, blue_sw);
    break;
  case 'E':
    earlyExitFlag = 1;
    break;
  case 'F':
    setText(FunctionKeyString, words.word[0]);
    break;
  case 'g':
    setGeometry(gargv, words.word[0]);
    break;
  case 'K':
    setText(CursorKeyString, words.word[0]);
    break;
  case 'h':
    fail(helpText, 0); // not an error, but the same end
  case 'm':
    connectMuxOnlyFlag = 1;
    break;
  case 'p':
    setFlag(gargv, option, words, profRunTimeFlag, numberOfProfRunTimeFlags);
    break;
  case 'T':
    setStopTime(gargv, words.word[0]);
    break;
  case 't':
    displayTimeFlag = !displayTimeFlag;
    break;
  case 'u':
    setFlag(gargv, option, words, userRunTimeFlag, numberOfUserRunTimeFlags);
    break;
  case 'W':
    setText(WindowLabelString, words.word[0]);
    break;
  case 'X':
    useXDisplay = 0;
    break;
  case 'k':
    keyScriptText = words.word[0];
    break;
  case 'w':
    vcdFileName = words.word[0];
    break;
  case 'v':
    vectorsFileName = words.word[0];
    break;
  case 's':
    svgFileName = words.word[0];
    break;
  case 'n':
    netlistFileName = words.word[0];
    break;
  case 'b':
    setWebPort(gargv, words.word[0]);
    break;
  case 'z':
    zFlagSet = 1;
    zSetXa = zoomCorner(gargv, words.word[0]);
    zSetYa = zoomCorner(gargv, words.word[1]);
    zSetXb = zoomCorner(gargv, words.word[2]);
    zSetYb = zoomCorner(gargv, words.word[3]);
    break;
  default: // '?': getopt has reported it
    break;
  }
  return true;
}

} // namespace

void commandLine(int gargc, char **gargv) {
  static char options[] = "C:c:S:EF:g:K:hmp:T:tu:W:Xz:k:w:v:s:n:b:";
  for (int option; (option = getopt(gargc, gargv, options)) != -1;)
    if (!applyOption(gargc, gargv, option))
      return;
}

} // namespace kirvan
