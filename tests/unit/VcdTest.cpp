// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Value change dumps: declarations and scopes, initial values, changes,
// restarts, and the file's life from opening to exit.
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "KeyScript.h"
#include "Ph4.h"
#include "Schmtc.h"
#include "TestNetlist.h"
#include "Vcd.h"
#include "cmdLine.h"
#include "ssiPh1.h"

using namespace kirvan;

namespace {

std::string fileText(const std::string &path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class VcdRun : public testing::Test {
protected:
  // Tests run in parallel processes: one file each.
  std::string path = testing::TempDir() + "kirvan-vcd-test-" + std::to_string(getpid()) + ".vcd";
  void SetUp() override {
    stopTime = 0;
    done = reStart = haltFlag = stallLevel = 0;
    vcdFileName = path.c_str();
  }
  void TearDown() override {
    finishVcd();
    runHooks = RunHooks{nullptr, nullptr, nullptr, nullptr};
    vcdFileName = nullptr;
    remove(path.c_str());
    tearDownTestNetlist();
  }
  // A switch feeding an inverter inside a module, and two undriven signals
  // of one name.
  void buildInverterInModule() {
    buildTestNetlist([] {
      Signal a(1, "a"), y(1, "y"), d1(1, "d"), d2(1, "d");
      Switch(SD("1a"), a, 'a', Zero, "");
      SD box("1b");
      Module(box, "Inverter box", a, y);
      Not(SD(box, "aa"), a, y);
    });
  }
  std::string runWithKeys(const char *script) {
    std::vector<ScriptedKey> keys;
    std::string error;
    EXPECT_TRUE(parseKeyScript(script, keys, error)) << error;
    installKeyScript(keys);
    openVcd("bin/circuit");
    startVcd();
    phaseFour->run();
    finishVcd();
    return fileText(path);
  }
};

const char declarations[] = "$version Kirvan logic simulator $end\n"
                            "$comment circuit: one time unit of the simulator per ns $end\n"
                            "$timescale 1ns $end\n"
                            "$scope module circuit $end\n"
                            "$var wire 1 ! Zero[0] $end\n"
                            "$var wire 1 \" One[0] $end\n"
                            "$var wire 1 # a[0] $end\n"
                            "$var wire 1 % d[0] $end\n"
                            "$var wire 1 & d_2[0] $end\n"
                            "$scope module Inverter_box $end\n"
                            "$var wire 1 $ y[0] $end\n"
                            "$upscope $end\n"
                            "$upscope $end\n"
                            "$enddefinitions $end\n";

const char initialValues[] = "#0\n"
                             "$dumpvars\n"
                             "0!\n"
                             "1\"\n"
                             "x#\n"
                             "x$\n"
                             "x%\n"
                             "x&\n"
                             "$end\n";

TEST_F(VcdRun, DeclaresScopesAndWritesEveryChangeAsApplied) {
  buildInverterInModule();
  // a: XXX at 7 (written as x already) and ZERO at 10; the press at 100: XXX
  // at 107, ONE at 110. y through the inverter: ONE at 20 (its XXX at 17
  // stays x), XXX at 117 (lazy from ONE), ZERO at 120.
  EXPECT_EQ(runWithKeys("100:a"), std::string(declarations) + initialValues +
                                      "#10\n0#\n"
                                      "#20\n1$\n"
                                      "#107\nx#\n"
                                      "#110\n1#\n"
                                      "#117\nx$\n"
                                      "#120\n0$\n");
}

TEST_F(VcdRun, ARestartContinuesOneUnitAfterTheLastStamp) {
  buildInverterInModule();
  // F1 at 200; the restarted run starts at dump time 121, where a and y are
  // back to UNINITIALIZED, and repeats the start: a ZERO at 131, y ONE at 141.
  EXPECT_EQ(runWithKeys("100:a,200:F1"), std::string(declarations) + initialValues +
                                             "#10\n0#\n"
                                             "#20\n1$\n"
                                             "#107\nx#\n"
                                             "#110\n1#\n"
                                             "#117\nx$\n"
                                             "#120\n0$\n"
                                             "#121\n$comment restart $end\nx#\nx$\n"
                                             "#131\n0#\n"
                                             "#141\n1$\n");
}

// A three-bit handle q: bit 0 driven inside a module, bits 1 and 2 outside.
// q is one vector variable in the top scope, the innermost that holds all
// its bits, written once per time stamp; q[0] is also a wire in the module.
TEST_F(VcdRun, AMultiBitHandleIsOneVectorAndABitDrivenElsewhereKeepsItsWire) {
  buildTestNetlist([] {
    Signal s(1, "s"), q(3, "q");
    Switch(SD("1a"), s, 's', Zero, "");
    SD box("1b");
    Module(box, "Box", s, q);
    Not(SD(box, "aa"), s, q[0]);
    Not(SD("2b"), s, q[1]);
    Not(SD("3b"), s, q[2]);
  });
  EXPECT_EQ(runWithKeys("100:s"), "$version Kirvan logic simulator $end\n"
                                  "$comment circuit: one time unit of the simulator per ns $end\n"
                                  "$timescale 1ns $end\n"
                                  "$scope module circuit $end\n"
                                  "$var wire 1 ! Zero[0] $end\n"
                                  "$var wire 1 \" One[0] $end\n"
                                  "$var wire 1 # s[0] $end\n"
                                  "$var wire 3 ' q [2:0] $end\n"
                                  "$scope module Box $end\n"
                                  "$var wire 1 $ q[0] $end\n"
                                  "$upscope $end\n"
                                  "$upscope $end\n"
                                  "$enddefinitions $end\n"
                                  "#0\n$dumpvars\n0!\n1\"\nx#\nx$\nbxxx '\n$end\n"
                                  "#10\n0#\n"
                                  "#20\n1$\nb111 '\n"
                                  "#107\nx#\n"
                                  "#110\n1#\n"
                                  "#117\nx$\nbxxx '\n"
                                  "#120\n0$\nb000 '\n");
}

// The files in the test's folder whose names start with the dump's name
// after a point: the temporary files of the dump.
std::vector<std::string> temporaryFiles(const std::string &path) {
  const size_t slash = path.rfind('/');
  const std::string folder = path.substr(0, slash), prefix = "." + path.substr(slash + 1) + ".";
  std::vector<std::string> found;
  if (DIR *d = opendir(folder.c_str())) {
    while (const dirent *entry = readdir(d))
      if (std::string(entry->d_name).rfind(prefix, 0) == 0)
        found.push_back(entry->d_name);
    closedir(d);
  }
  return found;
}

void writeFile(const std::string &path, const std::string &text) {
  std::ofstream(path) << text;
}

// Whether the folder of `path` can hold unnamed files, which the dump is
// written to while it is unfinished; elsewhere it is a hidden named file.
bool folderHoldsUnnamedFiles(const std::string &path) {
  const int fd = open(path.substr(0, path.rfind('/')).c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (fd >= 0)
    close(fd);
  return fd >= 0;
}

TEST_F(VcdRun, AnUnfinishedDumpLeavesTheFileAsItWas) {
  writeFile(path, "an earlier dump\n");
  openVcd("circuit");
  EXPECT_EQ(temporaryFiles(path).size(), folderHoldsUnnamedFiles(path) ? 0u : 1u);
  finishVcd();
  EXPECT_EQ(fileText(path), "an earlier dump\n");
  EXPECT_TRUE(temporaryFiles(path).empty());
  EXPECT_FALSE(vcdIncomplete());
}

TEST_F(VcdRun, ADumpReplacesTheFileOnlyWhenComplete) {
  writeFile(path, "an earlier dump\n");
  chmod(path.c_str(), 0640);
  buildInverterInModule();
  openVcd("bin/circuit");
  startVcd();
  EXPECT_EQ(fileText(path), "an earlier dump\n");
  finishVcd();
  EXPECT_EQ(fileText(path), std::string(declarations) + initialValues);
  EXPECT_TRUE(temporaryFiles(path).empty());
  struct stat status;
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u); // the replaced file's mode
}

TEST_F(VcdRun, AWriteErrorIsReportedOnceAndMarksTheDumpIncomplete) {
  vcdFileName = "/dev/full";
  buildInverterInModule();
  testing::internal::CaptureStderr();
  openVcd("bin/circuit");
  startVcd();
  finishVcd();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "-w /dev/full: No space left on device\n");
  EXPECT_TRUE(vcdIncomplete());
}

TEST_F(VcdRun, WithoutARunThePresentLevelsAreDumpedAtTheEnd) {
  buildInverterInModule(); // which puts the engine at time zero
  openVcd("bin/circuit");
  startVcd();
  finishVcd();
  EXPECT_EQ(fileText(path), std::string(declarations) + initialValues);
}

TEST(Vcd, AFileThatCannotBeWrittenStopsTheProgram) {
  vcdFileName = "no-such-directory/run.vcd";
  EXPECT_EQ(stopOf([] { openVcd("prog"); }),
            (ProgramStop{1, "-w no-such-directory/run.vcd: No such file or directory\n"}));
  vcdFileName = nullptr;
}

} // namespace
