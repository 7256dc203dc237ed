// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The dump's names: never empty, printable without blanks, never a keyword.
#include <string>

#include "FuzzSupport.h"
#include "Vcd.h"

using namespace kirvan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  const std::string name = dumpName(text.c_str());
  FUZZ_CHECK(!name.empty() && name[0] != '$');
  for (unsigned char ch : name)
    FUZZ_CHECK(ch > ' ' && ch <= '~');
  return 0;
}
