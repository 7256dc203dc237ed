// Copyright the Kirvan developers. MIT licence: see LICENSE.
#include "FuzzSupport.h"

#include <csetjmp>
#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>

// Turns exit() into a return: --wrap=exit sends calls to __wrap_exit, which jumps back into
// exitsDuring while its body runs and otherwise ends the process.
extern "C" [[noreturn]] void __real_exit(int status);

namespace {

std::jmp_buf backToTarget;
bool insideTarget = false;

class NullBuffer : public std::streambuf {
protected:
  // Returning the character, not EOF, reports success, so the stream stays good.
  int overflow(int c) override { return c; }
};
NullBuffer nullBuffer;

} // namespace

extern "C" [[noreturn]] void __wrap_exit(int status) {
  if (insideTarget) {
    // Cleared here because the jump skips the reset that follows body().
    insideTarget = false;
    std::longjmp(backToTarget, 1);
  }
  __real_exit(status);
}

void silenceConsole() {
  std::cout.rdbuf(&nullBuffer);
  std::cerr.rdbuf(&nullBuffer);
  if (!freopen("/dev/null", "w", stdout))
    __builtin_trap();
}

bool exitsDuring(void (*body)()) {
  if (setjmp(backToTarget))
    return true;
  insideTarget = true;
  body();
  insideTarget = false;
  return false;
}
