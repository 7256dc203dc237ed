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
#include <string>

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

void setTriple(const OptionWords &words, int &red, int &green, int &blue) {
  red = atoi(words.word[0]);
  green = atoi(words.word[1]);
  blue = atoi(words.word[2]);
}

// The text is cut to what the setting holds.
template <int size> void setText(char (&setting)[size], const char *text) {
  int i = 0;
  for (; i < size - 1 && text[i]; i++)
    setting[i] = text[i];
  setting[i] = '\0';
}

// Entry n of the flags gets the value (octal, hexadecimal or decimal); a flag
// number outside the table is refused.
void setFlag(char **gargv, int option, const OptionWords &words, int (&flags)[numberOfFlags],
             int &numberOfFlagsSet) {
  const int n = atoi(words.word[0]);
  if (n < 0 || n >= numberOfFlags) {
    std::cerr << gargv[0] << ": flag number " << words.word[0] << " of -"
              << static_cast<char>(option) << " is outside 0..15, ignored\n";
    return;
  }
  flags[n] = static_cast<int>(strtol(words.word[1], nullptr, 0));
  numberOfFlagsSet++;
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
  if (problem) {
    std::cerr << gargv[0] << ": -g " << printable(text) << ": " << problem << "\n";
    exit(1);
  }
  setText(XW_geometry, text);
}

// The stop time: decimal digits up to the latest time a run may reach, 0
// meaning none. Anything else (a sign, "1e6", a word) is refused, since it
// would stop the run at a time the user did not ask for, or never.
void setStopTime(char **gargv, const char *text) {
  char *end = nullptr;
  errno = 0;
  const bool digits = text[0] >= '0' && text[0] <= '9';
  const unsigned long value = digits ? strtoul(text, &end, 10) : 0;
  if (!digits || *end != '\0' || errno == ERANGE || value > latestTime) {
    std::cerr << gargv[0] << ": -T " << printable(text)
              << ": the stop time must be a whole number from 0 (none) to " << latestTime << "\n";
    exit(1);
  }
  stopTime = value;
}

// The web view's port: decimal digits, 0 to 65535.
void setWebPort(char **gargv, const char *text) {
  long port = 0;
  size_t digits = 0;
  for (; text[digits] >= '0' && text[digits] <= '9' && port <= 65535; digits++)
    port = port * 10 + (text[digits] - '0');
  if (digits == 0 || text[digits] != '\0' || port > 65535) {
    std::cerr << gargv[0] << ": -b " << printable(text)
              << ": the port must be a whole number from 0 (any free one) to 65535\n";
    exit(1);
  }
  webPort = static_cast<int>(port);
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
    setTriple(words, red_fg, green_fg, blue_fg);
    break;
  case 'c':
    setTriple(words, red_bg, green_bg, blue_bg);
    break;
  case 'S':
    setTriple(words, red_sw, green_sw, blue_sw);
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
    std::cerr << helpText;
    exit(0);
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
    zSetXa = atoi(words.word[0]);
    zSetYa = atoi(words.word[1]);
    zSetXb = atoi(words.word[2]);
    zSetYb = atoi(words.word[3]);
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
