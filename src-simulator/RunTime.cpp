// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Run control shared by the run loop, the input callbacks and the evaluators,
// and the console's buffering.
//
// Console text is written through stdio buffers and reaches the terminal in
// large blocks: at exit (exit() flushes stdio), when the program waits for
// input, and when a terminating signal arrives.
#include <csignal>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <unistd.h>

#include "Ph4.h"

namespace kirvan {

int done = 0;
int reStart = 0;
int haltFlag = 0;
int stallLevel = 0;

void msWait() {
  struct timespec wait = {0, 1000000};
  nanosleep(&wait, nullptr);
}

void flushConsole() {
  fflush(stdout);
  fflush(stderr);
}

namespace {

char stdoutBuffer[1 << 16];
char stderrBuffer[1 << 16];

void flushAndDie(int signalNumber) {
  flushConsole();
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

} // namespace

void bufferConsole() {
  setvbuf(stdout, stdoutBuffer, _IOFBF, sizeof stdoutBuffer);
  setvbuf(stderr, stderrBuffer, _IOFBF, sizeof stderrBuffer);
  std::cerr.unsetf(std::ios::unitbuf);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
    signal(s, flushAndDie);
}

} // namespace kirvan
