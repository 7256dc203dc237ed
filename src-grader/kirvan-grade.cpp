// Copyright the Kirvan developers. MIT licence: see LICENSE.
// kirvan-grade: grades a class of circuit programs against a suite of vector
// files. Each submission is built against the library and run once per
// suite file, in parallel, each build and run in a sandbox with limits; the
// verdicts go to standard output, one line per student, and the reports to
// the results folder and the files the options name.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "Grading.h"
#include "KirvanError.h"
#include "Reports.h"
#include "Sandbox.h"

namespace {

// Turns the command line into graded results. gradeClass drives it all: it parses the options,
// reads the suite and the submissions, copies the library and this program into a work folder,
// prepares the sandbox, lets worker threads draw submissions from a shared counter, and writes the
// reports once they have ended. The same executable has a second role: called with
// --sandbox-runner, main skips grading and runs one command for a sandbox. The order matters,
// since the command line and the inputs are checked before any folder is made, and the copies must
// exist before the sandbox is told their paths.
const char usageText[] = R"(Usage: kirvan-grade [options] SUITE SUBMISSION...
Builds each submission against the Kirvan library, runs it once to write its
netlist, and runs that netlist on every vector file of the suite with
kirvan-run, each build and run in a sandbox with limits.

SUITE is a vector file or a folder of .vectors files. Each SUBMISSION is a
.cpp file or a folder of .cpp files: one student, named after the file
(without .cpp) or the folder.

Options:
  -o DIR               results folder (default grading)
  -j N                 submissions graded at once (default: the number of cores)
  --timeout S          wall seconds per run (default 60)
  --memory MB          address space of each process of a run (default 1024)
  --compile-timeout S  wall seconds per build (default 120)
  --compile-memory MB  address space of each process of a build (default 2048)
  --output-limit MB    size of each file a run writes, its output included
                       (default 64; a build may write files of up to 1024)
  --processes N        processes at once per submission (default 64)
  --first-user UID     run as root: slot k runs as user UID+k (default: the
                       first free block of 1024 from 2000000000)
  --no-sandbox         grade under the limits only, without bubblewrap (where
                       it cannot create its namespaces)
  --allow-own-components  grade a circuit with a component kind of its own in
                       its own process, as its verdict then says (else it
                       scores 0)
  --csv FILE           write the score table as CSV
  --json FILE          write the results as JSON
  --junit FILE         write the results as JUnit XML
  --vcd                keep a waveform per student and suite file
  --svg                keep the schematic as each run left it, per student and
                       suite file
  -h, --help           show this help

The verdicts go to standard output, one line per student, sorted by name;
DIR/<student>/report.txt and DIR/<student>/results.json give the details.
Exit status: 0 when every submission was graded, whatever the scores;
1 when the grader itself failed, for any student; 2 for a usage error.
)";

// The grader ends early only by KirvanError, which main turns into the
// message and the status: 2 for a usage error, 1 when the grader itself failed.
[[noreturn]] void usageError(const std::string &problem) {
  // Status 2 tells a caller that the command line or the suite is at fault; main returns it
  // unchanged.
  kirvan::fail(
      "kirvan-grade: " + problem + "\n" + "Try 'kirvan-grade --help' for more information.\n", 2);
}

// Filled by parseOptions and applyOption. The settings go on to the grading, and gradeClass adds
// the suite, the library's paths and the work folder to them; the other fields serve gradeClass
// alone.
struct Options {
  GradeSettings settings;
  // 0 stands for "not given": positiveNumber refuses a 0 from the user, so parseOptions can
  // replace it by the number of cores.
  int jobs = 0;
  unsigned firstUser = 0; // chosen when 0
  bool unsandboxed = false;
  // An empty path means that the report is not written.
  std::string csv, json, junit;
  std::vector<std::string> operands;
};

// Reads a decimal number and accepts it if it lies in 1 to `most` and nothing follows it;
// otherwise the grader ends with a usage error that names the option.
long positiveNumber(const std::string &option, const std::string &text, long most) {
  char *end = nullptr;
  errno = 0;
  // Empty or negative text becomes 0 without a call to strtol, which leaves `end` null.
  const long value = text.empty() || text[0] == '-' ? 0 : strtol(text.c_str(), &end, 10);
  // The range test must come first: a value of 0 ends the condition before a null `end` is read.
  // "12x" passes the range test with 12 but is refused because `end` points at the "x".
  if (value < 1 || value > most || *end != '\0' || errno == ERANGE)
    usageError(option + " needs a whole number from 1 to " + std::to_string(most) + ", not '" +
               text + "'");
  return value;
}

// Every option with a value, and where it goes.
void applyOption(Options &options, const std::string &name, const std::string &value) {
  GradeSettings &s = options.settings;
  // Sizes are given in megabytes and kept in bytes: 1024 becomes 1073741824. The largest size
  // accepted, 1L << 20 megabytes, is 2^40 bytes, so the product needs a 64-bit long.
  const long megabyte = 1L << 20;
  // A name that matches no branch is dropped without a message, so each name in parseOptions'
  // withValue list needs a branch here.
  if (name == "-o")
    s.resultsFolder = value;
  else if (name == "-j")
    options.jobs = static_cast<int>(positiveNumber(name, value, 1024));
  else if (name == "--timeout")
    s.timeout = static_cast<int>(positiveNumber(name, value, 86400));
  else if (name == "--compile-timeout")
    s.compileTimeout = static_cast<int>(positiveNumber(name, value, 86400));
  else if (name == "--memory")
    s.memoryBytes = positiveNumber(name, value, 1L << 20) * megabyte;
  else if (name == "--compile-memory")
    s.compileMemoryBytes = positiveNumber(name, value, 1L << 20) * megabyte;
  else if (name == "--output-limit")
    s.outputBytes = positiveNumber(name, value, 1L << 20) * megabyte;
  else if (name == "--processes")
    s.processes = static_cast<int>(positiveNumber(name, value, 100000));
  else if (name == "--first-user")
    options.firstUser = static_cast<unsigned>(positiveNumber(name, value, 4294966000L));
  else if (name == "--csv")
    options.csv = value;
  else if (name == "--json")
    options.json = value;
  else if (name == "--junit")
    options.junit = value;
}

// Walks the words once, telling operands, flags and options with a value apart. A later use of an
// option overwrites an earlier one, and operands may stand between options.
Options parseOptions(int argc, char **argv) {
  // An option that takes a value must be listed here as well as in applyOption, or it is refused
  // as unknown.
  const char *const withValue[] = {"-o",
                                   "-j",
                                   "--timeout",
                                   "--memory",
                                   "--compile-timeout",
                                   "--compile-memory",
                                   "--output-limit",
                                   "--processes",
                                   "--first-user",
                                   "--csv",
                                   "--json",
                                   "--junit"};
  Options options;
  options.settings.resultsFolder = "grading";
  bool operandsOnly = false;
  for (int k = 1; k < argc; k++) {
    std::string word = argv[k];
    // A lone "-" and an empty word are too short to be options and count as operands.
    if (operandsOnly || word.size() < 2 || word[0] != '-') {
      options.operands.push_back(word);
      continue;
    }
    // After "--" each word is an operand, so that a path beginning with "-" can be given.
    if (word == "--") {
      operandsOnly = true;
      continue;
    }
    if (word == "-h" || word == "--help") {
      std::cout << usageText;
      // Ends through the same exception as an error, but with an empty message and status 0, so
      // main prints nothing more and reports success.
      kirvan::fail("", 0);
    }
    if (word == "--vcd" || word == "--svg") {
      (word == "--vcd" ? options.settings.keepWaveforms : options.settings.keepPictures) = true;
      continue;
    }
    // Flags are compared as whole words, before a value is split off. "--no-sandbox=1" therefore
    // goes on to the code below and is refused as unknown, since the list has no "--no-sandbox".
    if (word == "--no-sandbox" || word == "--allow-own-components") {
      (word == "--no-sandbox" ? options.unsandboxed : options.settings.allowOwnComponents) = true;
      continue;
    }
    std::string value;
    bool inWord = false;
    const size_t equals = word.find('=');
    if (word.compare(0, 2, "--") == 0 && equals != std::string::npos) {
      // The value must be copied before the word is cut: "--timeout=30" gives the value "30" and
      // leaves "--timeout".
      value = word.substr(equals + 1), word.resize(equals), inWord = true;
    } else if (word[1] != '-' && word.size() > 2) {
      // A short option may have its value attached: "-j8" gives "-j" and "8". An equals sign is
      // not special here, so "-j=8" gives the value "=8", which positiveNumber refuses.
      value = word.substr(2), word.resize(2), inWord = true;
    }
    const bool known =
        std::find(std::begin(withValue), std::end(withValue), word) != std::end(withValue);
    if (!known)
      usageError("unknown option '" + word + "'");
    // The increment happens when the word held no value, and moves k to the next word, which is
    // taken as the value even if it begins with "-". The line that applies the option relies on
    // this new k.
    if (!inWord && ++k >= argc)
      usageError("option '" + word + "' needs a value");
    applyOption(options, word, inWord ? value : argv[k]);
  }
  // One suite and at least one submission are required; gradeClass counts on this for having at
  // least one slot.
  if (options.operands.size() < 2)
    usageError(options.operands.empty() ? "no suite and no submission given"
                                        : "no submission given");
  // hardware_concurrency may return 0 when the number of cores is unknown, hence the lower bound
  // of 1.
  if (options.jobs == 0)
    options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return options;
}

// The sizes are compared first because their difference is unsigned and would wrap round for a
// text shorter than the ending.
bool endsWith(const std::string &text, const std::string &end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Trailing slashes are dropped first, so "work/alice/" gives "alice". Without a slash, rfind
// returns npos, and npos + 1 is 0, which keeps the whole path. "/" gives an empty name.
std::string baseName(std::string path) {
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return path.substr(path.rfind('/') + 1);
}

// stat follows symbolic links, so a link to a folder counts as a folder.
bool isFolder(const std::string &path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Follows links like isFolder. Devices, pipes and folders are not regular files and give false.
bool isFile(const std::string &path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The entries of a folder whose names do not begin with ".", sorted: its
// regular files, and when `withLinks` its symbolic links too; false when it
// cannot be read.
bool listFolder(const std::string &folder, bool withLinks, std::vector<std::string> &files) {
  DIR *listing = opendir(folder.c_str());
  // Returns at once so that errno still holds opendir's reason, which the callers put into their
  // messages.
  if (!listing)
    return false;
  while (const dirent *entry = readdir(listing)) {
    const std::string path = folder + "/" + entry->d_name;
    struct stat info;
    // lstat looks at the link itself, so with `withLinks` even a link that leads nowhere or to a
    // folder is listed, and refusalOf gets to see it. Without it, a link to a regular file still
    // passes isFile below.
    const bool link = withLinks && lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
    if (entry->d_name[0] != '.' && (link || isFile(path)))
      files.push_back(path);
  }
  closedir(listing);
  // readdir promises no order; sorting makes one run like the next.
  std::sort(files.begin(), files.end());
  return true;
}

// For folders that must be readable: where listFolder returns false, this ends the grader with a
// usage error.
std::vector<std::string> filesIn(const std::string &folder) {
  std::vector<std::string> files;
  if (!listFolder(folder, false, files))
    usageError("cannot read " + folder + ": " + strerror(errno));
  return files;
}

// Takes a single file under any name, but from a folder just the .vectors files. Layout errors are
// gathered over all the files before the grader ends, so that one run shows them all.
std::vector<SuiteFile> readSuite(const std::string &path) {
  std::vector<std::string> paths;
  if (isFolder(path)) {
    for (const std::string &file : filesIn(path))
      if (endsWith(file, ".vectors"))
        paths.push_back(file);
    if (paths.empty())
      usageError("no .vectors file in " + path);
  } else {
    paths.push_back(path);
  }
  std::vector<SuiteFile> suite;
  std::vector<std::string> errors;
  for (const std::string &file : paths) {
    std::ifstream in(file, std::ios::binary);
    if (!in || !isFile(file))
      usageError("cannot read the suite file " + file +
                 (errno ? std::string(": ") + strerror(errno) : ""));
    std::ostringstream text;
    text << in.rdbuf();
    SuiteFile entry;
    entry.path = file;
    entry.name = baseName(file);
    // Cuts the 8 characters of ".vectors": "adder.vectors" has the stem "adder". Another name is
    // its own stem.
    entry.stem =
        endsWith(entry.name, ".vectors") ? entry.name.substr(0, entry.name.size() - 8) : entry.name;
    parseVectorLayout(text.str(), file, entry.layout, errors);
    suite.push_back(entry);
  }
  // The count before the increment is 1 at the second file of a name, which is where the error is
  // raised.
  std::map<std::string, int> names;
  for (const SuiteFile &file : suite)
    if (names[file.name]++ == 1)
      usageError("two suite files are named " + file.name);
  if (!errors.empty()) {
    std::string message;
    for (const std::string &error : errors)
      message += error + "\n";
    kirvan::fail(message, 2);
  }
  return suite;
}

// What is wrong with a submission's files, as its verdict, or "": a link
// (which may lead to another student's work), or no .cpp file.
std::string refusalOf(const std::string &path, const Submission &submission) {
  // The first refusal found is kept: the path itself, then its files in order, and last the lack
  // of a source.
  std::string refusal = linkRefusal(path);
  for (const std::string &file : submission.files)
    if (refusal.empty())
      refusal = linkRefusal(file);
  if (refusal.empty() && submission.sources.empty())
    refusal = "has no .cpp file";
  return refusal;
}

// A student's problems become the student's verdict; only what the
// teacher wrote wrongly on the command line is a usage error.
Submission readSubmission(const std::string &path) {
  // The files keep their full paths, while the sources are base names. A refused submission is
  // still returned, so that its student gets a verdict.
  Submission submission;
  if (isFolder(path)) {
    submission.name = baseName(path);
    if (!listFolder(path, true, submission.files))
      submission.refusal = std::string("cannot be read: ") + strerror(errno);
  } else if (endsWith(path, ".cpp") && isFile(path)) {
    const std::string name = baseName(path);
    // Drops the 4 characters of ".cpp": "alice.cpp" becomes "alice".
    submission.name = name.substr(0, name.size() - 4);
    submission.files.push_back(path);
  } else {
    usageError("a submission is a .cpp file or a folder: " + path);
  }
  for (const std::string &file : submission.files)
    if (endsWith(file, ".cpp"))
      submission.sources.push_back(baseName(file));
  // An unreadable folder keeps its own refusal; otherwise its empty list would be reported as
  // having no .cpp file.
  if (submission.refusal.empty())
    submission.refusal = refusalOf(path, submission);
  // The name becomes a folder under the results folder, so "." or ".." would lead out of the
  // student's own place. A file called just ".cpp" has an empty name and ends here too.
  if (submission.name.empty() || submission.name[0] == '.')
    usageError("a submission's name cannot begin with '.': " + printable(path));
  return submission;
}

std::vector<Submission> readSubmissions(const std::vector<std::string> &paths) {
  std::vector<Submission> submissions;
  for (const std::string &path : paths)
    submissions.push_back(readSubmission(path));
  // Sorting brings equal names side by side for the check below and sets the order of the verdicts
  // and reports.
  std::sort(submissions.begin(), submissions.end(),
            [](const Submission &a, const Submission &b) { return a.name < b.name; });
  // Two submissions of one name, such as a/alice and b/alice.cpp, would write to the same results
  // folder.
  for (size_t k = 1; k < submissions.size(); k++)
    if (submissions[k].name == submissions[k - 1].name)
      usageError("two submissions are named " + printable(submissions[k].name));
  return submissions;
}

std::string ownPath() {
  char path[PATH_MAX];
  // readlink does not end the path with a null character, so the string is built from the length
  // returned.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0)
    kirvan::fail(std::string("kirvan-grade: cannot find its own program: ") + strerror(errno) +
                 "\n");
  return std::string(path, n);
}

// An installed place, absolute or relative to the installed grader's folder.
std::string installedPlace(const std::string &bin, const std::string &place) {
  return place[0] == '/' ? place : bin + "/" + place;
}

// The installed library beside the installed grader, or else the build
// tree's.
void findLibrary(GradeSettings &settings, const std::string &program) {
  const std::string bin = program.substr(0, program.rfind('/'));
  const std::string include = installedPlace(bin, KIRVAN_GRADE_INSTALLED_INCLUDE);
  const std::string library = installedPlace(bin, KIRVAN_GRADE_INSTALLED_LIBRARY);
  // Headers and library must both be there. All three paths then come from the same place, so that
  // the installed headers are not paired with the build tree's library.
  const bool installed = isFile(include + "/Sim.h") && isFile(library);
  settings.includeFolder = installed ? include : KIRVAN_GRADE_BUILD_INCLUDE;
  settings.library = installed ? library : KIRVAN_GRADE_BUILD_LIBRARY;
  settings.checker = installed ? bin + "/kirvan-run" : KIRVAN_GRADE_BUILD_CHECKER;
}

// Reads errno for the reason, so it must be called straight after the call that failed.
[[noreturn]] void cannot(const std::string &what) {
  kirvan::fail("kirvan-grade: cannot " + what + ": " + strerror(errno) + "\n");
}

// Creates each missing folder along the path: "a//b/" makes "a/" and then "a/b/". Folders that
// already exist are accepted.
void makeResultsFolder(const std::string &folder) {
  std::string path;
  std::istringstream parts(folder);
  std::string part;
  if (!folder.empty() && folder[0] == '/')
    path = "/";
  while (std::getline(parts, part, '/')) {
    if (part.empty())
      continue;
    path += part + "/";
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
      cannot("create " + path);
  }
}

// The copies a work folder holds: the headers, the library, this program and
// kirvan-run, which the settings then name instead of the originals.
void fillWorkFolder(GradeSettings &settings, std::string &program, const std::string &pattern) {
  const std::string library = pattern + "/library";
  const std::string include = library + "/include";
  // The outer folder must be made first, as mkdir creates a single level.
  if (mkdir(library.c_str(), 0755) != 0 || mkdir(include.c_str(), 0755) != 0)
    cannot("create " + include);
  for (const std::string &header : filesIn(settings.includeFolder))
    if (!copyFile(header, include + "/" + baseName(header), 0644))
      cannot("copy " + header);
  const std::string archive = library + "/" + baseName(settings.library);
  const std::string runner = library + "/kirvan-grade";
  const std::string checker = library + "/kirvan-run";
  // The two programs need the execute bit for other users, since a slot may run as a user of its
  // own; the library needs just to be readable.
  if (!copyFile(settings.library, archive, 0644) || !copyFile(program, runner, 0755) ||
      !copyFile(settings.checker, checker, 0755))
    cannot("copy the library into " + library);
  // The settings change after the last copy, because until then the same fields name the originals
  // to copy from. The caller's `program` changes too, so the sandbox's runner is the copy.
  settings.includeFolder = include;
  settings.library = archive;
  settings.checker = checker;
  program = runner;
}

// The grading run's own folder in the temporary folder, which every slot's
// user can pass through (a results folder may sit where they cannot), with
// copies of the library and of this program for the sandboxes to use.
std::string makeWorkFolder(GradeSettings &settings, std::string &program) {
  const char *temporary = getenv("TMPDIR");
  std::string pattern =
      std::string(temporary && *temporary ? temporary : "/tmp") + "/kirvan-grade-XXXXXX";
  // mkdtemp writes the chosen name into `pattern` and makes a folder for its owner alone. Mode
  // 0711 lets other users pass through to paths they know, but not list the folder.
  if (!mkdtemp(pattern.data()) || chmod(pattern.c_str(), 0711) != 0)
    cannot("create a work folder in " + pattern);
  try {
    fillWorkFolder(settings, program, pattern);
  } catch (const kirvan::KirvanError &) {
    // The caller does not yet know the folder's name, so it must be removed here before the error
    // goes on.
    removeTree(pattern);
    throw;
  }
  return pattern;
}

void writeFile(const std::string &path, const std::string &text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  // Closing flushes what is still buffered, so a failure such as a full disk shows in the stream's
  // state before it is tested.
  file.close();
  if (!file)
    cannot("write " + path);
}

// Each thread owns one slot number for its whole life, so no two commands use a slot at once, and
// it takes a new submission as soon as it finishes one.
std::vector<StudentResult> gradeAll(const Sandbox &sandbox, const GradeSettings &settings,
                                    const std::vector<Submission> &submissions, int slots) {
  // Sized in advance, so that each thread writes to an element of its own without a lock, and the
  // results keep the order of the submissions.
  std::vector<StudentResult> results(submissions.size());
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  for (int slot = 0; slot < slots; slot++)
    workers.emplace_back([&, slot] {
      // The atomic increment hands out each index once. With 3 submissions and 2 slots, the
      // threads share 0, 1 and 2, then draw 3 and 4 and stop.
      for (size_t k; (k = next++) < submissions.size();)
        results[k] = gradeSubmission(sandbox, slot, settings, submissions[k]);
    });
  // The threads hold references to this function's variables, so they must end before it returns.
  for (std::thread &worker : workers)
    worker.join();
  return results;
}

// Returns the exit status, while usage errors and failures such as an unwritable file leave as
// exceptions. One student's grader failure makes the status 1 but does not keep the others from
// being reported.
int gradeClass(int argc, char **argv) {
  Options options = parseOptions(argc, argv);
  GradeSettings &settings = options.settings;
  settings.suite = readSuite(options.operands[0]);
  const std::vector<Submission> submissions =
      readSubmissions({options.operands.begin() + 1, options.operands.end()});
  std::string program = ownPath();
  findLibrary(settings, program);
  makeResultsFolder(settings.resultsFolder);
  settings.workFolder = makeWorkFolder(settings, program);

  // More slots than submissions would stand idle: 8 jobs and 3 submissions give 3 slots.
  const int slots = std::min(options.jobs, static_cast<int>(submissions.size()));
  Sandbox sandbox;
  // These paths name the copies, because makeWorkFolder has already changed the settings; set
  // earlier, they would show the sandbox the originals.
  sandbox.readOnly = {settings.includeFolder, settings.library, settings.checker};
  sandbox.unsandboxed = options.unsandboxed;
  // Long enough for another slot's fork bomb to end at its timeout.
  sandbox.retrySeconds = settings.timeout + 10;
  if (!prepareSandbox(sandbox, slots, program, options.firstUser)) {
    removeTree(settings.workFolder);
    return 1;
  }
  const std::vector<StudentResult> results = gradeAll(sandbox, settings, submissions, slots);
  // Removed before the reports are written, since a report that cannot be written throws and would
  // leave the folder behind.
  removeTree(settings.workFolder);

  bool graderFailed = false;
  for (const StudentResult &result : results) {
    // writeFile creates no folders, so the student's folder must exist by now.
    const std::string folder = settings.resultsFolder + "/" + result.name;
    writeFile(folder + "/report.txt", reportText(settings, result));
    writeFile(folder + "/results.json", jsonText(resultsJson(settings, result, Audience::student)));
    std::cout << printable(result.name) << ": " << printable(result.verdict) << "\n";
    graderFailed = graderFailed || result.graderFailed;
  }
  if (!options.csv.empty())
    writeFile(options.csv, csvText(results));
  if (!options.json.empty())
    writeFile(options.json, jsonText(classJson(settings, results)));
  if (!options.junit.empty())
    writeFile(options.junit, junitText(settings, results));
  return graderFailed ? 1 : 0;
}

} // namespace

int main(int argc, char **argv) {
  // Tested before the options are parsed, because the words that follow belong to the command to
  // run and may look like the grader's own options. argv + 3 is that command, with the null
  // pointer that ends argv still in place.
  if (argc >= 3 && strcmp(argv[1], "--sandbox-runner") == 0 && strcmp(argv[2], "--") == 0)
    return runSandboxRunner(argv + 3);
  try {
    return gradeClass(argc, argv);
  } catch (const kirvan::KirvanError &error) {
    std::cerr << error.what();
    // The status comes with the exception: 0 after the help text, 2 for a usage error.
    return error.status;
  }
}
