// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A test helper: listens on a free port of 127.0.0.1, writes the port to
// standard output, and for the given number of seconds counts the
// connections it accepts, rewriting the count in the file named after each.
//   listen <seconds> <count file>
#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

bool writeCount(const char *path, int connections) {
  FILE *count = fopen(path, "w");
  return count && fprintf(count, "%d\n", connections) > 0 && fclose(count) == 0;
}

int main(int argc, char **argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: listen <seconds> <count file>\n");
    return 2;
  }
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (s < 0 || bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
      listen(s, 16) != 0 || getsockname(s, reinterpret_cast<sockaddr *>(&address), &length)) {
    perror("listen");
    return 1;
  }
  printf("%d\n", ntohs(address.sin_port));
  fflush(stdout);
  int connections = 0;
  if (!writeCount(argv[2], connections))
    return 1;
  const time_t end = time(nullptr) + atoi(argv[1]);
  for (time_t now = time(nullptr); now < end; now = time(nullptr)) {
    pollfd ready = {s, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(end - now) * 1000) > 0) {
      const int c = accept(s, nullptr, nullptr);
      if (c < 0)
        continue;
      close(c);
      if (!writeCount(argv[2], ++connections))
        return 1;
    }
  }
  return 0;
}
