// Copyright the Kirvan developers. MIT licence: see LICENSE.
#include "FuzzSupport.h"

#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>

#include "KirvanError.h"

namespace {

class NullBuffer : public std::streambuf {
protected:
  // No put area is set, so each character comes here; returning it rather than EOF tells the
  // stream that the write succeeded.
  int overflow(int c) override { return c; }
};
NullBuffer nullBuffer;

} // namespace

void silenceConsole() {
  std::cout.rdbuf(&nullBuffer);
  std::cerr.rdbuf(&nullBuffer);
  // C output bypasses the stream buffers, so stdout is redirected as well; C stderr stays open.
  if (!freopen("/dev/null", "w", stdout))
    __builtin_trap();
}

bool stopsDuring(void (*body)()) {
  try {
    body();
  } catch (const kirvan::KirvanError &) {
    return true;
  }
  return false;
}
