// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The sandbox of one command. Limits (setrlimit) always apply; bubblewrap,
// unless the teacher chose to go without, adds a private view of the file system (the system
// read-only, a private /tmp, the working folder), no network, its own
// process, IPC and host namespaces, and death with its parent. Running as
// root, each slot also runs as a user of its own, so that the process limit
// counts only that slot's processes and a leftover process can be found and
// killed by its user.
#include "Sandbox.h"
#include "Groups.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Running as root, slot k runs as user firstSlotUser + k. Each grader takes
// a block of users that no other grader on the machine holds, by a lock.
const unsigned firstUsers = 2000000000; // far above any account's number
const unsigned usersPerBlock = 1024;
const int userBlocks = 1024;
unsigned firstSlotUser = firstUsers;

// Holds the lock of the users from `first` on for as long as this process
// lives; false when another grader holds it.
bool claimUsers(unsigned first) {
  const std::string lock = "/tmp/kirvan-grade-users-" + std::to_string(first) + ".lock";
  const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (fd >= 0)
      close(fd);
    return false;
  }
  firstSlotUser = first;
  return true; // the descriptor stays open, and the lock with it
}

bool claimSlotUsers(unsigned requested) {
  if (requested)
    return claimUsers(requested);
  for (int block = 0; block < userBlocks; block++)
    if (claimUsers(firstUsers + block * usersPerBlock))
      return true;
  return false;
}

const int statusDescriptor = 3;
const int perCommand = 3; // bubblewrap and the runner, with one to spare

std::string bubblewrapPath;

std::string inPath(const std::string &program) {
  const char *path = getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  size_t at = 0;
  while (at <= folders.size()) {
    const size_t end = std::min(folders.find(':', at), folders.size());
    const std::string candidate = folders.substr(at, end - at) + "/" + program;
    if (end > at && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    at = end + 1;
  }
  return "";
}

// What the sandbox shows of the system: the folders of programs and
// libraries read-only, links where the system has links (a merged /usr).
void systemView(std::vector<std::string> &args) {
  for (const char *place : {"/usr", "/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"}) {
    struct stat info;
    if (lstat(place, &info) != 0)
      continue;
    if (S_ISLNK(info.st_mode)) {
      char target[4096];
      const ssize_t n = readlink(place, target, sizeof target - 1);
      if (n <= 0)
        continue;
      args.insert(args.end(), {"--symlink", std::string(target, n), place});
    } else if (S_ISDIR(info.st_mode)) {
      args.insert(args.end(), {"--ro-bind", place, place});
    }
  }
  for (const char *file : {"/etc/ld.so.cache", "/etc/alternatives"})
    args.insert(args.end(), {"--ro-bind-try", file, file});
}

std::vector<std::string> bubblewrapArguments(const Sandbox &sandbox, const std::string &folder,
                                             const std::string &subfolder, const Limits &limits) {
  // The runner is the namespace's process 1: when it dies, the kernel ends
  // every process in the namespace at once, however many are being forked.
  std::vector<std::string> args{bubblewrapPath, "--unshare-all", "--die-with-parent", "--as-pid-1"};
  systemView(args);
  args.insert(args.end(), {"--proc", "/proc", "--dev", "/dev"});
  if (limits.tmp.empty())
    args.insert(args.end(), {"--size", std::to_string(limits.outputBytes), "--tmpfs", "/tmp"});
  else
    args.insert(args.end(), {"--bind", limits.tmp, "/tmp"});
  for (const std::string &path : sandbox.readOnly)
    args.insert(args.end(), {"--ro-bind", path, path});
  args.insert(args.end(), {"--ro-bind", sandbox.runner, sandbox.runner});
  args.insert(args.end(), {"--bind", folder, "/sandbox", "--chdir", "/sandbox/" + subfolder, "--"});
  return args;
}

std::vector<char *> pointers(std::vector<std::string> &texts) {
  std::vector<char *> list;
  for (std::string &text : texts)
    list.push_back(text.data());
  list.push_back(nullptr);
  return list;
}

void limit(int resource, rlim_t value) {
  const struct rlimit bounds = {value, value};
  setrlimit(resource, &bounds);
}

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void becomeCommand(const Sandbox &sandbox, int slot, const char *currentFolder,
                                int input, int output, int errors, int status, int group,
                                const Limits &limits, long processLimit, char *const *argv,
                                char *const *environment) {
  if (group >= 0 && write(group, "0", 1) != 1) // joins its control group
    _exit(126);
  setsid(); // no controlling terminal; the process group is the session
  dup2(input, 0);
  dup2(output, 1);
  dup2(errors, 2);
  dup2(status, statusDescriptor);
  close_range(statusDescriptor + 1, ~0U, 0);
  const struct rlimit cpu = {static_cast<rlim_t>(limits.wallSeconds) + 1,
                             static_cast<rlim_t>(limits.wallSeconds) + 2};
  setrlimit(RLIMIT_CPU, &cpu);
  limit(RLIMIT_AS, limits.memoryBytes);
  limit(RLIMIT_FSIZE, limits.outputBytes);
  limit(RLIMIT_NOFILE, limits.openFiles);
  limit(RLIMIT_NPROC, processLimit);
  limit(RLIMIT_CORE, 0);
  if (sandbox.switchUser) {
    const unsigned user = slotUser(slot);
    if (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)
      _exit(126);
  }
  prctl(PR_SET_PDEATHSIG, SIGKILL); // after the change of user, which clears it
  if (currentFolder && chdir(currentFolder) != 0)
    _exit(126);
  execve(argv[0], argv, environment);
  _exit(127);
}

// Every child of the grader, its own and the orphans of the sandboxes that
// come to it as their subreaper, is reaped by one thread. The statuses of
// the children the grader started are kept for the thread that waits for
// them; a child is registered while the lock is held across its fork, so its
// status can never be taken for another's.
std::mutex childrenLock;
std::condition_variable childEnded;
std::set<pid_t> awaited;
std::map<pid_t, int> endedStatus;

[[noreturn]] void reapForever() {
  for (;;) {
    int status = 0;
    const pid_t pid = waitpid(-1, &status, __WALL);
    if (pid < 0) {
      usleep(errno == ECHILD ? 10000 : 0);
      continue;
    }
    std::lock_guard<std::mutex> hold(childrenLock);
    if (awaited.erase(pid)) {
      endedStatus[pid] = status;
      childEnded.notify_all();
    }
  }
}

// Forks; the child runs `become`, which must not return and may use only
// what is safe between fork and exec.
template <typename Become> pid_t startChild(Become become) {
  std::lock_guard<std::mutex> hold(childrenLock);
  const pid_t pid = fork();
  if (pid == 0)
    become();
  if (pid > 0)
    awaited.insert(pid);
  return pid;
}

// Waits for a child started by startChild, at most `seconds` when above 0.
bool waitForChild(pid_t pid, int seconds, int &status) {
  std::unique_lock<std::mutex> hold(childrenLock);
  const auto ended = [pid] { return endedStatus.count(pid) > 0; };
  if (seconds > 0)
    childEnded.wait_for(hold, std::chrono::seconds(seconds), ended);
  else
    childEnded.wait(hold, ended);
  const auto found = endedStatus.find(pid);
  if (found == endedStatus.end())
    return false;
  status = found->second;
  endedStatus.erase(found);
  return true;
}

// Kills what is left: the command's process group, and running as root every
// process of the slot's user (those that left the group).
void killLeftovers(const Sandbox &sandbox, int slot, pid_t group) {
  kill(-group, SIGKILL);
  if (!sandbox.switchUser)
    return;
  const unsigned user = slotUser(slot);
  const pid_t killer = startChild([user] {
    if (setgid(user) == 0 && setuid(user) == 0)
      kill(-1, SIGKILL);
    _exit(0);
  });
  int status;
  if (killer > 0)
    waitForChild(killer, 0, status);
}

long processesOfUser(uid_t user) {
  DIR *processes = opendir("/proc");
  if (!processes)
    return 0;
  long count = 0;
  while (const dirent *entry = readdir(processes)) {
    struct stat info;
    const std::string path = std::string("/proc/") + entry->d_name;
    if (entry->d_name[0] >= '1' && entry->d_name[0] <= '9' && stat(path.c_str(), &info) == 0 &&
        info.st_uid == user)
      count++;
  }
  closedir(processes);
  return count;
}

// The first line of a file.
std::string firstLine(const std::string &path) {
  std::string line;
  FILE *file = fopen(path.c_str(), "r");
  char text[512];
  if (file && fgets(text, sizeof text, file))
    line = text;
  if (file)
    fclose(file);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
    line.pop_back();
  return line;
}

// The first line bubblewrap wrote when it could not start.
std::string probeBubblewrap(const Sandbox &sandbox) {
  char folder[] = "/tmp/kirvan-grade-probe-XXXXXX";
  if (!mkdtemp(folder))
    return strerror(errno);
  if (sandbox.switchUser && chown(folder, slotUser(0), slotUser(0)) != 0)
    return strerror(errno);
  const std::string errors = std::string(folder) + ".err";
  const Limits limits = {10, 1L << 30, 1L << 20, 64, 64, ""};
  const Outcome outcome =
      runSandboxed(sandbox, 0, folder, "", {"true"}, "/dev/null", errors, limits);
  std::string message;
  if (!outcome.exited || outcome.status != 0) {
    message = firstLine(errors);
    if (message.empty())
      message = outcome.problem;
    if (message.empty())
      message = "it ended with status " + std::to_string(outcome.status);
  }
  remove(errors.c_str());
  rmdir(folder);
  return message;
}

} // namespace

unsigned slotUser(int slot) {
  return firstSlotUser + static_cast<unsigned>(slot);
}

bool prepareSandbox(Sandbox &sandbox, int slots, const std::string &runnerPath,
                    unsigned firstUser) {
  sandbox.runner = runnerPath;
  sandbox.switchUser = geteuid() == 0;
  if (sandbox.switchUser && !claimSlotUsers(firstUser)) {
    std::cerr << "kirvan-grade: the users from " << (firstUser ? firstUser : firstUsers)
              << " on are taken by other kirvan-grade runs\n";
    return false;
  }
  if (sandbox.switchUser)
    sandbox.groups = prepareGroups(ownGroupFolder());
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  std::thread(reapForever).detach();
  if (!sandbox.switchUser)
    sandbox.processesBefore = processesOfUser(geteuid()) + slots;
  sandbox.slots = slots;
  if (sandbox.unsandboxed)
    return true;
  bubblewrapPath = inPath("bwrap");
  const char *without = "; --no-sandbox grades under the limits only, without the sandbox";
  if (bubblewrapPath.empty()) {
    std::cerr << "kirvan-grade: bubblewrap (bwrap) is not installed" << without << "\n";
    return false;
  }
  sandbox.useBubblewrap = true;
  const std::string problem = probeBubblewrap(sandbox);
  if (problem.empty())
    return true;
  std::cerr << "kirvan-grade: bubblewrap cannot create its namespaces here (" << problem << ")"
            << without << "\n";
  return false;
}

namespace {

// The command's outcome from how the runner ended (`waited`) and what it
// reported (`report`, empty when it wrote nothing).
void readOutcome(int waited, const std::string &report, Outcome &outcome) {
  if (report.empty()) {
    // Killed before it could report: by the grader at the timeout, or by
    // the submission it ran (which may then share its user and namespace).
    outcome.started = WIFSIGNALED(waited);
    outcome.status = WTERMSIG(waited);
    return;
  }
  const int reported = atoi(report.c_str());
  const int code = WIFEXITED(reported) ? WEXITSTATUS(reported) : 128 + WTERMSIG(reported);
  outcome.started = WIFEXITED(waited) && WEXITSTATUS(waited) == code;
  if (!outcome.started) {
    outcome.problem = "the runner's report does not match how it ended";
    return;
  }
  outcome.exited = WIFEXITED(reported);
  outcome.status = outcome.exited ? WEXITSTATUS(reported) : WTERMSIG(reported);
}

Outcome runOnce(const Sandbox &sandbox, int slot, const std::string &folder,
                const std::string &subfolder, const std::vector<std::string> &argv,
                const std::string &stdoutPath, const std::string &stderrPath,
                const Limits &limits) {
  std::vector<std::string> command;
  std::string home = folder;
  if (sandbox.useBubblewrap) {
    command = bubblewrapArguments(sandbox, folder, subfolder, limits);
    home = "/sandbox";
  }
  command.insert(command.end(), {sandbox.runner, "--sandbox-runner", "--"});
  command.insert(command.end(), argv.begin(), argv.end());
  std::vector<std::string> environment{"PATH=/usr/bin:/bin", "HOME=" + home, "LC_ALL=C", "LANG=C",
                                       "TMPDIR=" + (sandbox.useBubblewrap ? "/tmp" : folder)};
  std::vector<char *> commandPointers = pointers(command);
  std::vector<char *> environmentPointers = pointers(environment);
  const std::string current = folder + "/" + subfolder;
  const long processLimit =
      sandbox.switchUser
          ? limits.processes + perCommand
          : sandbox.processesBefore + sandbox.slots * (limits.processes + perCommand);

  Outcome outcome;
  const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int output = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int errors = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int status[2] = {-1, -1};
  const bool opened = input >= 0 && output >= 0 && errors >= 0 && pipe2(status, O_CLOEXEC) == 0;
  const int openError = errno;
  const auto start = std::chrono::steady_clock::now();
  const char *currentFolder = sandbox.useBubblewrap ? nullptr : current.c_str();
  CommandGroup group = makeGroup(limits.memoryBytes, limits.processes + perCommand);
  const pid_t pid = !opened ? -1 : startChild([&] {
    becomeCommand(sandbox, slot, currentFolder, input, output, errors, status[1], group.procs,
                  limits, processLimit, commandPointers.data(), environmentPointers.data());
  });
  const int forkError = errno;
  for (int descriptor : {input, output, errors, status[1]})
    if (descriptor >= 0)
      close(descriptor);
  if (pid < 0) {
    endGroup(group);
    if (status[0] >= 0)
      close(status[0]);
    outcome.problem = opened ? std::string("fork: ") + strerror(forkError)
                             : "cannot open " + stdoutPath + ": " + strerror(openError);
    return outcome;
  }
  int waited = 0;
  if (!waitForChild(pid, limits.wallSeconds, waited)) {
    outcome.timedOut = true;
    killLeftovers(sandbox, slot, pid);
    waitForChild(pid, 0, waited);
  }
  killLeftovers(sandbox, slot, pid);
  outcome.outOfMemory = endGroup(group);
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  char text[32] = "";
  const ssize_t n = read(status[0], text, sizeof text - 1);
  close(status[0]);
  readOutcome(waited, std::string(text, std::max<ssize_t>(n, 0)), outcome);
  return outcome;
}

} // namespace

Backoff::Backoff(int seconds)
    : until(std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                .count() +
            seconds) {}

bool Backoff::wait() {
  const double now =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  if (now + pause > until)
    return false;
  std::this_thread::sleep_for(std::chrono::duration<double>(pause));
  pause = std::min(2 * pause, 2.0);
  return true;
}

bool mentionsRefusedProcess(const std::string &text) {
  return text.find(strerror(EAGAIN)) != std::string::npos;
}

Outcome runSandboxed(const Sandbox &sandbox, int slot, const std::string &folder,
                     const std::string &subfolder, const std::vector<std::string> &argv,
                     const std::string &stdoutPath, const std::string &stderrPath,
                     const Limits &limits) {
  Backoff backoff(sandbox.retrySeconds);
  for (;;) {
    const Outcome outcome =
        runOnce(sandbox, slot, folder, subfolder, argv, stdoutPath, stderrPath, limits);
    const bool refused = !outcome.started && !outcome.timedOut &&
                         mentionsRefusedProcess(outcome.problem + firstLine(stderrPath));
    if (!refused || !backoff.wait())
      return outcome;
  }
}

int runSandboxRunner(char **argv) {
  // Not to be traced, nor its descriptors opened, by the command it runs,
  // which may run as the same user.
  prctl(PR_SET_DUMPABLE, 0);
  if (!argv[0]) {
    std::cerr << "kirvan-grade --sandbox-runner: no command\n";
    return 2;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    close(statusDescriptor);
    prctl(PR_SET_PDEATHSIG, SIGKILL); // the runner dies with the grader
    execvp(argv[0], argv);
    fprintf(stderr, "kirvan-grade: cannot start %s: %s\n", argv[0], strerror(errno));
    _exit(127);
  }
  if (pid < 0) {
    perror("kirvan-grade: fork");
    return 1;
  }
  // As a namespace's process 1 it also reaps the orphans there.
  int waited = 0, status = 0;
  for (pid_t ended; (ended = waitpid(-1, &status, 0)) != pid;)
    if (ended < 0 && errno != EINTR)
      break;
  waited = status;
  const std::string text = std::to_string(waited) + "\n";
  if (write(statusDescriptor, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    return 1;
  return WIFEXITED(waited) ? WEXITSTATUS(waited) : 128 + WTERMSIG(waited);
}
