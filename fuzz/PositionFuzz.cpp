// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Position strings and the cell tree: the input's lines are designations
// entered into one tree; each is then placed, and its place must lie inside
// the world.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "SchCell.h"

using namespace kirvan;

namespace {
const long world = 16777215;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  silenceConsole();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string input(reinterpret_cast<const char *>(data), size);
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = input.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(input.substr(at, end - at));
  lines.push_back(input.substr(at));
  SchematicCell root;
  for (const std::string &line : lines)
    enterSchematicCell(&root, line.c_str());
  for (const std::string &line : lines) {
    int x = 0, y = 0, w = world, h = world;
    schematicSubSpace(&root, line.c_str(), x, y, w, h);
    FUZZ_CHECK(x >= 0 && y >= 0 && w >= 0 && h >= 0);
    FUZZ_CHECK(x + static_cast<long>(w) <= world + 1 && y + static_cast<long>(h) <= world + 1);
  }
  return 0;
}
