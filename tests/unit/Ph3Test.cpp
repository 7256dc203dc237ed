// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Connectivity warnings and activation lists of small netlists.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Ph2.h"
#include "Ph3.h"
#include "Schmtc.h"
#include "Sim.h"
#include "TestNetlist.h"
#include "addStCmp.h"
#include "ssiPh1.h"

using namespace kirvan;

namespace {

void noop(int) {}

// A width of 0 stands for an unconnected port. The object is built on the first call and shared by
// later ones, and it adds nothing to the signal counts checked below.
const Signal &none() {
  static const Signal empty(0, "UnNamed");
  return empty;
}

// The two flags come in the opposite order to the call below: selfActivating is first here,
// overloadable first there. A trailing "0, 1" therefore means overloadable and not
// self-activating.
void component(const char *decal, const char *pos, const Signal &data, const Signal &control,
               const Signal &out, int selfActivating = 0, int overloadable = 0) {
  SecondaryEvaluatePointer nothing;
  nothing.s = nullptr;
  addStandardComponent(noop, nothing, nullptr, nullptr, nullptr, nullptr, overloadable,
                       selfActivating, decal, SD(pos), data, control, out, 0, nullptr, 0, nullptr,
                       0, 0, 0);
}

// Looks only at the signal's first bit. The entries are copied out, so the result stays valid
// after phaseThree is gone, and a length of 0 gives an empty vector.
std::vector<int> listOf(const Signal &s) {
  const int serial = s.serialNumber[0];
  return std::vector<int>(phaseThree->activationList[serial],
                          phaseThree->activationList[serial] +
                              phaseThree->lengthOfActivationList[serial]);
}

TEST(Connectivity, ConstantsAndDrivenSignalsRaiseNoWarning) {
  std::string errors;
  buildTestNetlist(
      [] {
        Signal k(1, 1u, "k"), a(1, "a"), b(1, "b");
        component("Src", "1a", none(), none(), a);
        component("Mod", "1b", none(), none(), b, 0, 1); // a module's output drives too
        component("G", "1c", (a, b), (k, Zero), Signal(1, "q"));
        component("H", "1d", (One, Zero), none(), none());
      },
      &errors);
  // The six are the constants Zero and One plus k, a, b and q. The whole text is compared, so a
  // single warning would fail the test.
  EXPECT_EQ(errors, "There are 4 components.\nThere are 6 signals.\n");
}

// Warnings go by input position, not by signal: u is wired to two data pins and is reported twice.
// Zero and One take serials 0 and 1, so u is 2 and w is 3. Control positions start again from 0.
TEST(Connectivity, EveryUndrivenPositionIsReported) {
  std::string errors;
  buildTestNetlist(
      [] {
        Signal u(1, "u"), w(1, "w");
        component("Gate2", "2b", (u, u), w, Signal(1, "q"));
      },
      &errors);
  EXPECT_EQ(withoutLocationLines(errors),
            "There are 1 components.\nThere are 5 signals.\n"
            "Warning -- signal[2] u[0] has no driver, cmp = 0 Gate2 at 2b has unconnected "
            "DATA input, position = 0\n"
            "Warning -- signal[2] u[0] has no driver, cmp = 0 Gate2 at 2b has unconnected "
            "DATA input, position = 1\n"
            "Warning -- signal[3] has no driver, cmp = 0 Gate2 at 2b has unconnected "
            "CONTROL input, position = 0\n"
            "There are 3 inputUnconnectedWarnings\n");
  tearDownTestNetlist();
}

TEST(ActivationLists, MembershipRule) {
  // The signals are created inside the build callback but their serial numbers are read after it,
  // so they must outlive it.
  Signal *a = nullptr;
  Signal *y = nullptr;
  Signal *q = nullptr;
  buildTestNetlist([&] {
    a = new Signal(1, "a");
    y = new Signal(1, "y");
    q = new Signal(1, "q");
    component("Sw", "1a", none(), none(), *a, 1);       // 0: self-activating source
    component("G", "1b", (*a, *a), none(), *y);         // 1: both pins on a
    component("M", "1c", *a, *a, *q);                   // 2: data and control on a
    component("Loop", "1d", *y, none(), *y);            // 3: reads its own output
    component("Quiet", "1e", none(), none(), *q, 0, 0); // 4: not self-activating
  });
  EXPECT_EQ(listOf(*a), (std::vector<int>{0, 1, 2}));
  // Component 1 also drives y but is not self-activating, so only the reader, 3, is listed, and
  // just once although it drives y too.
  EXPECT_EQ(listOf(*y), (std::vector<int>{3}));
  EXPECT_EQ(listOf(*q), (std::vector<int>{}));
  EXPECT_EQ(listOf(Zero), (std::vector<int>{}));
  delete a;
  delete y;
  delete q;
  tearDownTestNetlist();
}

} // namespace
