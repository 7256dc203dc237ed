// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Beside the correct half adder (the test copies it here): creates empty
// files in /tmp and in its folder until it may not (or 100000 have been
// made), says what stopped it, and removes them.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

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

// Before the circuit is built, as the program starts.
struct Flood {
  Flood() {
    flood("/tmp");
    flood(".");
  }
} flooding;
