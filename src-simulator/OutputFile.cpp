// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Checking and replacing the run's output files (see OutputFile.h).
#include "OutputFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

#include "cmdLine.h"

namespace kirvan {

// Decides whether the run may write to a file the user named, and replaces that file's contents.
// checkOutputTarget ends the process through refuseOutput when a target is unfit, while
// replaceWithText returns false and leaves the reason in errno. A regular or new file is written
// under a temporary name in its own folder and then renamed into place, so a failed write leaves
// the old contents; other existing targets, such as a device, are written directly.
const char *netlistInputFileName = nullptr;

namespace {

// Compares device and inode, so a link or another spelling of the path still matches. A path that
// stat cannot reach counts as a different file.
bool sameFile(const struct stat &a, const char *path) {
  struct stat b;
  return stat(path, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

struct NamedOutput {
  const char *option;
  const char *fileName;
};

// A folder, the file of -v, the netlist being run, the program and another
// output are never overwritten.
void refuseOtherFiles(const char *option, const char *fileName, const OutputTarget &target) {
  if (target.exists && S_ISDIR(target.status.st_mode))
    refuseOutput(option, fileName, strerror(EISDIR));
  if (target.exists && vectorsFileName && sameFile(target.status, vectorsFileName))
    refuseOutput(option, fileName, "is the vector file of -v; it is not overwritten");
  if (target.exists && netlistInputFileName && sameFile(target.status, netlistInputFileName))
    refuseOutput(option, fileName, "is the netlist this run reads; it is not overwritten");
  if (target.exists && sameFile(target.status, "/proc/self/exe"))
    refuseOutput(option, fileName, "is this program; it is not overwritten");
  // Outputs are compared by canonical path because they may not exist yet and then have no inode
  // to compare.
  const NamedOutput outputs[] = {{"-w", vcdFileName}, {"-s", svgFileName}, {"-n", netlistFileName}};
  for (const NamedOutput &other : outputs)
    if (std::strcmp(other.option, option) != 0 && other.fileName &&
        canonicalPath(other.fileName) == canonicalPath(fileName))
      refuseOutput(option, fileName,
                   std::string("is also the file of ") + other.option + "; name two files");
}

} // namespace

void refuseOutput(const char *option, const char *fileName, const std::string &reason) {
  std::cerr << option << " " << (fileName[0] ? fileName : "''") << ": " << reason << "\n";
  exit(1);
}

OutputTarget checkOutputTarget(const char *option, const char *fileName) {
  if (!fileName[0])
    refuseOutput(option, fileName, "the file name is empty");
  OutputTarget target;
  target.exists = stat(fileName, &target.status) == 0;
  // A path through a file, say, can hold no file.
  if (!target.exists && errno != ENOENT)
    refuseOutput(option, fileName, strerror(errno));
  refuseOtherFiles(option, fileName, target);
  // Replacing a file the user may not write would overrule its permissions.
  if (target.exists && access(fileName, W_OK) != 0)
    refuseOutput(option, fileName, strerror(errno));
  // A new or replaced file is made in its folder first.
  const bool madeInFolder = !target.exists || S_ISREG(target.status.st_mode);
  if (madeInFolder && access(folderOf(canonicalPath(fileName)).c_str(), W_OK | X_OK) != 0)
    refuseOutput(option, fileName, strerror(errno));
  return target;
}

// For a file not there yet only the folder can be resolved: with "out" linked to "/data/run",
// "out/a.vcd" becomes "/data/run/a.vcd". If the folder fails too, the path comes back unchanged.
std::string canonicalPath(const char *path) {
  char resolved[PATH_MAX];
  if (realpath(path, resolved))
    return resolved;
  if (realpath(folderOf(path).c_str(), resolved))
    return std::string(resolved) + "/" + baseNameOf(path);
  return path;
}

std::string temporaryPattern(const std::string &place) {
  return folderOf(place) + "/." + baseNameOf(place.c_str()) + ".XXXXXX";
}

std::string folderOf(const std::string &path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const char *path) {
  const char *slash = strrchr(path, '/');
  return slash ? slash + 1 : path;
}

// A new file gets what the umask leaves of 0666, so a mask of 022 gives 0644. The mask can only be
// read by setting it, hence the second call that puts it back.
mode_t replacementMode(const OutputTarget &target) {
  if (target.exists)
    return target.status.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

namespace {

// A write may take only part of the text, so the loop goes on from the bytes already written.
bool writeAll(int fd, const std::string &text) {
  for (size_t written = 0; written < text.size();) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      if (n == 0)
        errno = EIO;
      return false;
    }
    written += n;
  }
  return true;
}

// Closes fd, keeping the first error's errno.
bool closeKeepingError(int fd, bool good) {
  const int error = errno;
  const bool closed = close(fd) == 0;
  if (!good)
    errno = error;
  return good && closed;
}

} // namespace

bool replaceWithText(const char *fileName, const std::string &text) {
  OutputTarget target;
  target.exists = stat(fileName, &target.status) == 0;
  if (target.exists && !S_ISREG(target.status.st_mode)) {
    const int fd = open(fileName, O_WRONLY | O_TRUNC | O_CLOEXEC);
    return fd >= 0 && closeKeepingError(fd, writeAll(fd, text));
  }
  const std::string place = canonicalPath(fileName);
  std::string temporary = temporaryPattern(place);
  const int fd = mkostemp(&temporary[0], O_CLOEXEC);
  if (fd < 0)
    return false;
  // The mode is set here because mkostemp creates the file for its owner alone. fsync comes before
  // the rename so that the final name does not reach data still unwritten.
  const bool written =
      fchmod(fd, replacementMode(target)) == 0 && writeAll(fd, text) && fsync(fd) == 0;
  if (closeKeepingError(fd, written) && rename(temporary.c_str(), place.c_str()) == 0)
    return true;
  // unlink may change errno, which the caller reports.
  const int error = errno;
  unlink(temporary.c_str());
  errno = error;
  return false;
}

} // namespace kirvan
