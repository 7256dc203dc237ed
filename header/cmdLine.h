// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Command-line settings and the system's own option parser.
#ifndef KIRVAN_CMDLINE_H
#define KIRVAN_CMDLINE_H

namespace kirvan {

extern int red_fg, green_fg, blue_fg; // -C: window foreground colour
extern int red_bg, green_bg, blue_bg; // -c: window background colour
extern int red_sw, green_sw, blue_sw; // -S: sub-window colour
extern int earlyExitFlag;             // -E: skip the run
extern char FunctionKeyString[25];    // -F: function-key operations before the first pass
extern char XW_geometry[24];          // -g: window geometry
extern char CursorKeyString[25];      // -K: cursor-key operations before the first pass
extern int connectMuxOnlyFlag;        // -m, F7: connecting lines to multiplexers only
extern int profRunTimeFlag[16];       // -p
extern int numberOfProfRunTimeFlags;
extern unsigned long stopTime;  // -T: 0, or the time after which the run ends
extern int displayTimeFlag;     // -t, F6: show time, queue length and slowness
extern int userRunTimeFlag[16]; // -u: read by circuits
extern int numberOfUserRunTimeFlags;
extern char WindowLabelString[25]; // -W: appended to the window title
extern int useXDisplay;            // -X clears it: no window, probes trace to the console
extern int zFlagSet;               // -z: initial zoom
extern int zSetXa, zSetYa, zSetXb, zSetYb;
// Grading and waveforms; null when the option is not given. Each points into
// the argument list.
extern const char *keyScriptText;   // -k: timed key presses "<time>:<key>,..."
extern const char *vcdFileName;     // -w: value change dump of the run
extern const char *vectorsFileName; // -v: test vectors to apply and check
extern const char *svgFileName;     // -s: the schematic at the end of the run, as SVG
extern const char *netlistFileName; // -n: the elaborated netlist, as JSON
extern int webPort; // -b: the web view's port on 127.0.0.1 (0: any free one); -1 without -b

// Parses every option into the settings above; ends the process with status 0
// after the help text of -h, and with status 1 after refusing a -g geometry
// that no window could have.
void commandLine(int gargc, char **gargv);

// The option parser: returns the next option character, '?' on an error, -1
// when the options end.
extern int opterr;
extern int optind;
extern int optopt;
extern char *optarg;
int getopt(int nargc, char **nargv, char *ostr);
char *index(char *sp, char c);
// Writes "<program><what><c>" on standard error while opterr is set; returns '?'.
int optionError(char **nargv, const char *what, int c);

} // namespace kirvan

#endif
