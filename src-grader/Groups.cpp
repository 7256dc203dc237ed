// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Control groups: the grader's group of groups is made once, in its own
// group, and removed at exit; one group per command beneath it.
#include "Groups.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

std::string groupBase; // the grader's group of groups, "" when none
std::atomic<long> groupsMade{0};

bool writeText(const std::string &path, const std::string &text) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  const bool written =
      fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  if (fd >= 0)
    close(fd);
  return written;
}

std::string readText(const std::string &path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool hasWord(const std::string &text, const std::string &word) {
  std::istringstream words(text);
  for (std::string found; words >> found;)
    if (found == word)
      return true;
  return false;
}

// The number after `key` in a file of "<key> <number>" lines.
long valueOf(const std::string &text, const std::string &key) {
  std::istringstream lines(text);
  std::string found;
  long value = 0;
  while (lines >> found >> value)
    if (found == key)
      return value;
  return 0;
}

// Removes a group once its processes are gone, which the kernel does soon
// after they are killed.
void removeGroup(const std::string &path) {
  for (int tries = 0; rmdir(path.c_str()) != 0 && errno == EBUSY && tries < 200; tries++)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void removeBase() {
  removeGroup(groupBase);
}

} // namespace

std::string ownGroupFolder() {
  std::istringstream lines(readText("/proc/self/cgroup"));
  for (std::string line; std::getline(lines, line);)
    if (line.compare(0, 3, "0::") == 0)
      return "/sys/fs/cgroup" + line.substr(3);
  return "";
}

bool prepareGroups(const std::string &own) {
  const std::string controllers = readText(own + "/cgroup.controllers");
  if (own.empty() || !hasWord(controllers, "memory") || !hasWord(controllers, "pids"))
    return false;
  // Where the grader's own group holds processes and is not the root,
  // the kernel refuses this; then there are no groups.
  writeText(own + "/cgroup.subtree_control", "+memory +pids");
  const std::string base = own + "/kirvan-grade-" + std::to_string(getpid());
  if (mkdir(base.c_str(), 0755) != 0 && errno != EEXIST) // EEXIST: left by a process of this number
    return false;
  if (!hasWord(readText(base + "/cgroup.controllers"), "memory") ||
      !writeText(base + "/cgroup.subtree_control", "+memory +pids")) {
    removeGroup(base);
    return false;
  }
  groupBase = base;
  atexit(removeBase);
  return true;
}

CommandGroup makeGroup(long memoryBytes, int processes) {
  CommandGroup group;
  if (groupBase.empty())
    return group;
  const std::string path = groupBase + "/command-" + std::to_string(groupsMade++);
  if (mkdir(path.c_str(), 0755) != 0)
    return group;
  group.procs = open((path + "/cgroup.procs").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (group.procs < 0 || !writeText(path + "/memory.max", std::to_string(memoryBytes)) ||
      !writeText(path + "/pids.max", std::to_string(processes))) {
    if (group.procs >= 0)
      close(group.procs);
    group.procs = -1;
    removeGroup(path);
    return group;
  }
  writeText(path + "/memory.swap.max", "0"); // where there is swap
  group.path = path;
  return group;
}

bool endGroup(CommandGroup &group) {
  if (group.path.empty())
    return false;
  close(group.procs);
  writeText(group.path + "/cgroup.kill", "1");
  const bool outOfMemory = valueOf(readText(group.path + "/memory.events"), "oom_kill") > 0;
  removeGroup(group.path);
  group = CommandGroup();
  return outOfMemory;
}
