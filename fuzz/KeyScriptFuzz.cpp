// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The -k script: a parsed script's times never decrease and never pass the
// latest time; a refused one names its entry on one line.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "KeyScript.h"
#include "RunWatch.h"

using namespace kirvan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string script(reinterpret_cast<const char *>(data), size);
  std::vector<ScriptedKey> keys;
  std::string error;
  if (parseKeyScript(script.c_str(), keys, error)) {
    FUZZ_CHECK(!keys.empty());
    for (size_t k = 0; k < keys.size(); k++) {
      FUZZ_CHECK(keys[k].time <= latestTime);
      FUZZ_CHECK(k == 0 || keys[k - 1].time <= keys[k].time);
    }
  } else {
    FUZZ_CHECK(error.rfind("-k entry ", 0) == 0);
    for (unsigned char ch : error)
      FUZZ_CHECK(ch >= ' ' && ch != 0x7f);
  }
  return 0;
}
