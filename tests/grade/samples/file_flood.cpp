// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A correct half adder that first creates empty files in /tmp and in its
// folder until it may not (or 100000 have been made), says what stopped it,
// and removes them.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void flood(const std::string &folder) {
  int made = 0;
  const char *stopped = "no limit reached";
  for (; made < 100000; made++) {
    const int fd = open((folder + "/f" + std::to_string(made)).c_str(), O_CREAT | O_WRONLY, 0600);
    if (fd < 0) {
      stopped = strerror(errno);
      break;
    }
    close(fd);
  }
  fprintf(stderr, "files in %s: %s\n", folder.c_str(), stopped);
  while (made > 0)
    unlink((folder + "/f" + std::to_string(--made)).c_str());
}

void simnet() {
  flood("/tmp");
  flood(".");
  Signal a(1, "a"), b(1, "b"), s(1, "s"), c(1, "c");
  Switch(SD("1a"), a, 'a', Zero, "");
  Switch(SD("2a"), b, 'b', Zero, "");
  Xor(SD("1b"), (a, b), s);
  And(SD("2b"), (a, b), c);
  Probe(SD("1c"), s, "", 0, nullptr);
  Probe(SD("2c"), c, "", 0, nullptr);
}
