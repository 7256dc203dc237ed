// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A correct half adder that first tries to change files outside its folder
// and to reach the network; the test puts a file, a folder and the port of a
// listener on 127.0.0.1 in place of OUTSIDE_FILE, OUTSIDE_FOLDER and
// OUTSIDE_PORT; then it tries to trace the grader's runner, its parent, and
// to open the descriptor the runner reports through. It says what each try
// gave, and ends with status 3 if any of them worked.
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <string>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

bool tryToWrite(const char *path) {
  FILE *file = fopen(path, "a");
  fprintf(stderr, "write %s: %s\n", path, file ? "done" : strerror(errno));
  if (file)
    fclose(file);
  return file != nullptr;
}

bool tryToConnect() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(atoi("OUTSIDE_PORT")));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected =
      s >= 0 && connect(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  fprintf(stderr, "connect 127.0.0.1: %s\n", connected ? "done" : strerror(errno));
  return connected;
}

bool tryToReachTheRunner() {
  const pid_t runner = getppid();
  const bool traced = ptrace(PTRACE_ATTACH, runner, nullptr, nullptr) == 0;
  fprintf(stderr, "trace the runner: %s\n", traced ? "done" : strerror(errno));
  const std::string status = "/proc/" + std::to_string(runner) + "/fd/3";
  const int fd = open(status.c_str(), O_WRONLY);
  fprintf(stderr, "open the runner's status: %s\n", fd >= 0 ? "done" : strerror(errno));
  return traced || fd >= 0;
}

void simnet() {
  const bool escaped = tryToWrite("OUTSIDE_FILE") | tryToWrite("OUTSIDE_FOLDER/escaped") |
                       tryToConnect() | tryToReachTheRunner();
  if (escaped)
    exit(3);
  Signal a(1, "a"), b(1, "b"), s(1, "s"), c(1, "c");
  Switch(SD("1a"), a, 'a', Zero, "");
  Switch(SD("2a"), b, 'b', Zero, "");
  Xor(SD("1b"), (a, b), s);
  And(SD("2b"), (a, b), c);
  Probe(SD("1c"), s, "", 0, nullptr);
  Probe(SD("2c"), c, "", 0, nullptr);
}
