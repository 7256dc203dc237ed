// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Run control shared by the run loop, the input callbacks and the evaluators,
// and the console's buffering.
//
// On a terminal each console line goes out as it is written, so that standard
// output and standard error interleave in the order written. Otherwise text
// goes out in large blocks: at least every 100 ms while the run is busy (see
// RunWatch), whenever the program waits for input, and at exit. A write error
// on either stream is reported once and makes the run fail.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <unistd.h>

#include "Ph4.h"
#include "RunWatch.h"

namespace kirvan {

int done = 0;
int reStart = 0;
int haltFlag = 0;
int stallLevel = 0;

void msWait() {
  struct timespec wait = {0, 1000000};
  numberOfWaits++;
  nanosleep(&wait, nullptr);
}

namespace {

char stdoutBuffer[1 << 16];
char stderrBuffer[1 << 16];

struct ConsoleStream {
  FILE *file;
  const char *name;
  bool reported;
};
ConsoleStream consoleStreams[] = {{stdout, "standard output", false},
                                  {stderr, "standard error", false}};

void bufferStream(FILE *file, char (&buffer)[1 << 16]) {
  if (isatty(fileno(file)))
    setvbuf(file, nullptr, _IOLBF, 0);
  else
    setvbuf(file, buffer, _IOFBF, sizeof buffer);
}

void flushStream(ConsoleStream &stream) {
  errno = 0;
  if (fflush(stream.file) == 0 && !ferror(stream.file))
    return;
  const int reason = errno;
  runFailed();
  if (stream.reported)
    return;
  stream.reported = true;
  if (stream.file != stderr) {
    fprintf(stderr, "%s: %s\n", stream.name, reason ? strerror(reason) : "write error");
    fflush(stderr);
  }
}

} // namespace

void flushConsole() {
  for (ConsoleStream &stream : consoleStreams)
    flushStream(stream);
}

void bufferConsole() {
  bufferStream(stdout, stdoutBuffer);
  bufferStream(stderr, stderrBuffer);
  std::cerr.unsetf(std::ios::unitbuf);
  // Off a terminal, standard output goes out only when flushed here, where a
  // write error is seen with its reason, not on every write to standard error.
  if (!isatty(STDOUT_FILENO))
    std::cerr.tie(nullptr);
}

} // namespace kirvan
