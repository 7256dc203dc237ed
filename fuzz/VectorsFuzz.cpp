// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The vector file parser, against a small netlist of switches and probes: a
// table it accepts is whole, a refusal says where.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "Ph1.h"
#include "Ph2.h"
#include "Schmtc.h"
#include "Vectors.h"
#include "ssiPh1.h"

using namespace kirvan;

namespace {

// Switches a, b (labelled "bee"), m and n (both labelled "q"); probes y and
// two labelled w.
void netlist() {
  Signal a(1, "a"), b(1, "b"), m(2, "m"), y(1, "y");
  Switch(SD("1a"), a, 'a');
  Switch(SD("1b"), b, 'b', Zero, "bee");
  Switch(SD("2a"), m[0], 'm', Zero, "q");
  Switch(SD("2c"), m[1], 'n', Zero, "q");
  And(SD("2b"), (a, b), y);
  Probe(SD("3a"), y, "y", 0, nullptr);
  Probe(SD("3b"), a, "w", 0, nullptr);
  Probe(SD("3c"), b, "w", 0, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  silenceConsole();
  netlist();
  phaseTwo = new PhaseTwo;
  phaseTwo->listsToArrays();
  delete phaseOne;
  phaseOne = nullptr;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  VectorTable table;
  std::vector<std::string> errors;
  if (parseVectors(text, "f.vec", table, errors)) {
    FUZZ_CHECK(errors.empty() && !table.columns.empty() && table.numberOfRows() > 0);
    FUZZ_CHECK(table.levels.size() == table.columns.size() * table.numberOfRows());
    for (const VectorColumn &column : table.columns)
      FUZZ_CHECK(column.component >= 0 && column.component < phaseTwo->numberOfComponents);
    FUZZ_CHECK(table.places.size() == static_cast<size_t>(table.numberOfRows()));
    for (const VectorRowPlace &place : table.places)
      FUZZ_CHECK(place.points >= 0 && place.points <= maximumPoints && place.test >= noTest &&
                 place.test < static_cast<int>(table.testNames.size()));
  } else {
    FUZZ_CHECK(!errors.empty());
    for (const std::string &error : errors) {
      FUZZ_CHECK(error.rfind("f.vec:", 0) == 0);
      for (unsigned char ch : error)
        FUZZ_CHECK(ch >= ' ' && ch != 0x7f);
    }
  }
  return 0;
}
