// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Control groups (cgroup v2) for the sandbox's commands. Where the grader
// may make them (as root, under a group whose children can have the memory
// and pids controllers), each command runs in a group of its own with
// memory.max and pids.max, so that the memory and the processes of all its
// processes together are bounded; the group is emptied and removed when the
// command ends. Elsewhere nothing is made and the calls do nothing.
#ifndef KIRVAN_GRADE_GROUPS_H
#define KIRVAN_GRADE_GROUPS_H

#include <string>

struct CommandGroup {
  std::string path; // "" when there is none
  int procs = -1;   // its cgroup.procs, open for writing: the child joins by writing "0"
};

// The folder of this process's group in the cgroup v2 hierarchy, or "".
std::string ownGroupFolder();

// Makes the grader's group of groups under `own`, with the memory and pids
// controllers for its children; false, making nothing, where they cannot be
// had there.
bool prepareGroups(const std::string &own);

// A group for one command, or none when prepareGroups did not succeed.
CommandGroup makeGroup(long memoryBytes, int processes);

// Ends every process left in the group and removes it; true when the
// kernel ended one of them for the group's memory limit.
bool endGroup(CommandGroup &group);

#endif
