// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Watching the run for what must end it and for whether it failed: a
// termination signal, a run that makes no progress, time past the latest a
// run may reach, the loss of the X display, and write errors. The exit
// status tells the truth: a run that failed in any of these ways ends with 1
// (or, after a termination signal, by that signal) whatever else it did.
#ifndef KIRVAN_RUNWATCH_H
#define KIRVAN_RUNWATCH_H

#include <string>

namespace kirvan {

// No run goes past this time: -k times and settle times beyond it are
// refused, and a run that an event takes further ends with a message.
const unsigned long latestTime = 1UL << 63;

// Passes in a row at one time after which a run counts as making no progress.
// With positive delays every pass that applies events moves time on; only
// zero delays (a circuit's own clock, pulser or power-on parameters, clamped
// to zero) keep a run at one time, and then for as many passes as the chain
// of zero delays is deep. Circuits are orders of magnitude shallower than a
// million, and a million passes take well under a second, so a stuck run is
// caught quickly and a working one never.
const long noProgressBound = 1000000;

// At program start: the termination signals end the program at once, except
// in the run loop, where they end the run at its next pass (a second one
// ends the program at once); write errors still pending at exit make the
// status 1.
void watchRun();

// Once per pass of the run loop, at its start.
void watchPass();

// The run loop has returned: a signal ends the program at once again.
void leaveRunLoop();

// The run failed: the exit status will be 1.
void runFailed();
bool hasRunFailed();

// The waits of the run loop (idle, halted or slowed) are counted: a pass that
// waited is not a stuck pass.
extern unsigned long numberOfWaits;

// Completes what the run wrote (dump, vector summary, console) and ends the
// process: by the termination signal received, if any, else with `status`,
// or 1 when the run failed.
[[noreturn]] void endProgram(int status);

// The X connection broke: says so, completes what the run wrote and ends
// with status 1.
[[noreturn]] void displayLost(const char *displayName);

// Outside text (from a file or the command line) as a message shows it:
// control bytes as \xNN.
std::string printable(const std::string &text);

// The same with the bytes above 0x7f escaped too: for text that need not be
// UTF-8 (a file's lines), whose stray bytes would garble the terminal.
std::string printableAscii(const std::string &text);

} // namespace kirvan

#endif
