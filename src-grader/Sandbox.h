// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Running one untrusted command: in a working folder, under resource limits,
// and where bubblewrap can create its namespaces, inside a sandbox that sees
// only the system (read-only), the folder and the paths it is given.
//
// Every command runs through this program's own runner (runSandboxRunner),
// which starts it, writes its raw wait status to descriptor 3 and exits as
// the command did (a signal as 128 + its number). How the runner ended, seen
// from outside the sandbox's process namespace, is what counts; its report
// only tells a signal from an exit status above 128, which bubblewrap
// cannot.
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
  std::string tmp;  // the sandbox's /tmp; a tmpfs of outputBytes when empty
};

struct Outcome {
  bool timedOut = false;    // killed at the wall timeout
  bool started = false;     // the runner started the command and reported its status
  bool exited = false;      // else killed by a signal
  int status = 0;           // exit status, or the signal's number
  double seconds = 0;       // wall time
  std::string problem;      // why the grader could not start it, when it says
  bool outOfMemory = false; // the kernel ended a process for its group's memory limit
};

struct Sandbox {
  bool useBubblewrap = false;
  bool unsandboxed = false;          // asked for: limits only, no bubblewrap
  std::string runner;                // this program, which runs the command and reports
  std::vector<std::string> readOnly; // host paths the sandbox also shows, at the same place
  bool switchUser = false;           // running as root: each slot has a user of its own
  bool groups = false;               // each command runs in a control group of its own
  long processesBefore = 0;          // without switchUser, the processes the user already has
  int slots = 1;                     // commands that run at once
  int retrySeconds = 10; // how long a command the system refuses a process is tried again
};

// Pauses between tries, each longer, until `seconds` have passed.
struct Backoff {
  explicit Backoff(int seconds);
  bool wait(); // false, at once, when the time is up
  double until, pause = 0.1;
};

// True when the text holds the message of EAGAIN: the system refused a
// process (the user's or the machine's process limit), for now.
bool mentionsRefusedProcess(const std::string &text);

// Probes whether bubblewrap can create its namespaces here, unless
// `sandbox.unsandboxed`; false, with a message, when it cannot. Sets up
// `sandbox` for the calls below, and makes this process the reaper of every
// process its commands leave behind. Running as root, it claims a block of
// users for the slots, from firstUser on, or else the first block no other
// grader holds (firstUser 0); false, with a message, when that block is
// taken.
bool prepareSandbox(Sandbox &sandbox, int slots, const std::string &runnerPath, unsigned firstUser);

// The user that slot k runs as when running as root.
unsigned slotUser(int slot);

// Runs argv (argv[0] looked up in PATH) with `folder` as its working folder
// (seen as /sandbox inside the sandbox) and `subfolder` under it as the
// current folder; standard input is empty, standard output and error go to
// the files named. Every process it started is gone when this returns. A
// command that could not start because the system refused a process is
// tried again for up to sandbox.retrySeconds.
Outcome runSandboxed(const Sandbox &sandbox, int slot, const std::string &folder,
                     const std::string &subfolder, const std::vector<std::string> &argv,
                     const std::string &stdoutPath, const std::string &stderrPath,
                     const Limits &limits);

// The runner's side: starts argv, waits, writes the wait status to
// descriptor 3. Returns the command's exit status, or 128 + its signal.
int runSandboxRunner(char **argv);

#endif
