// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Value change dumps: declarations and scopes, initial values, changes,
// restarts, and the file's life from opening to exit.
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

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

bool exists(const std::string &path) {
  return access(path.c_str(), F_OK) == 0;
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

TEST_F(VcdRun, AFileWithoutDeclarationsIsRemovedAtTheEnd) {
  openVcd("circuit");
  EXPECT_TRUE(exists(path));
  finishVcd();
  EXPECT_FALSE(exists(path));
}

TEST_F(VcdRun, WithoutARunThePresentLevelsAreDumpedAtTheEnd) {
  buildInverterInModule(); // which puts the engine at time zero
  openVcd("bin/circuit");
  startVcd();
  finishVcd();
  EXPECT_EQ(fileText(path), std::string(declarations) + initialValues);
}

TEST(VcdDeathTest, AFileThatCannotBeWrittenEndsTheProcess) {
  vcdFileName = "no-such-directory/run.vcd";
  EXPECT_EXIT(openVcd("prog"), testing::ExitedWithCode(1),
              testing::Eq(std::string("-w no-such-directory/run.vcd: No such file or "
                                      "directory\n")));
  vcdFileName = nullptr;
}

} // namespace
