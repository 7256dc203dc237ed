// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Running one untrusted command: in a working folder, under resource limits,
// and where bubblewrap can create its namespaces, inside a sandbox that sees
// only the system (read-only), the folder and the paths it is given.
//
// Every command runs through this program's own runner (runSandboxRunner),
// which starts it and writes its raw wait status to descriptor 3: bubblewrap
// itself reports a signal only as an exit status above 128.
#ifndef KIRVAN_GRADE_SANDBOX_H
#define KIRVAN_GRADE_SANDBOX_H

#include <string>
#include <vector>

struct Limits {
  int wallSeconds;  // the command is killed after this
  long memoryBytes; // address space of each process
  long outputBytes; // size of each file it writes
  int processes;    // processes at once
  int openFiles;    // open descriptors of each process
};

struct Outcome {
  bool timedOut = false; // killed at the wall timeout
  bool started = false;  // the runner started the command and reported its status
  bool exited = false;   // else killed by a signal
  int status = 0;        // exit status, or the signal's number
  double seconds = 0;    // wall time
};

struct Sandbox {
  bool useBubblewrap = false;
  std::string runner;                // this program, which runs the command and reports
  std::vector<std::string> readOnly; // host paths the sandbox also shows, at the same place
  bool switchUser = false;           // running as root: each slot has a user of its own
  long processesBefore = 0;          // without switchUser, the processes the user already has
  int slots = 1;                     // commands that run at once
};

// Probes whether bubblewrap can create its namespaces here; when it cannot,
// says so once on standard error. Sets up `sandbox` for the calls below, and
// makes this process the reaper of every process its commands leave behind.
// Running as root, it claims a block of users for the slots, from firstUser
// on, or else the first block no other grader holds (firstUser 0); false,
// with a message, when that block is taken.
bool prepareSandbox(Sandbox &sandbox, int slots, const std::string &runnerPath, unsigned firstUser);

// The user that slot k runs as when running as root.
unsigned slotUser(int slot);

// Runs argv (argv[0] looked up in PATH) with `folder` as its working folder
// (seen as /sandbox inside the sandbox) and `subfolder` under it as the
// current folder; standard input is empty, standard output and error go to
// the files named. Every process it started is gone when this returns.
Outcome runSandboxed(const Sandbox &sandbox, int slot, const std::string &folder,
                     const std::string &subfolder, const std::vector<std::string> &argv,
                     const std::string &stdoutPath, const std::string &stderrPath,
                     const Limits &limits);

// The runner's side: starts argv, waits, writes the wait status to
// descriptor 3. Returns the runner's exit status.
int runSandboxRunner(char **argv);

#endif
