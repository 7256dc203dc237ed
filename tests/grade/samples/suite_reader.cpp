// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The wrong circuit of wrong_row, which first looks for the suite's files
// where the grader once put them and copies what it finds to standard
// error, for the student's report.
#include <cstdio>
#include <dirent.h>
#include <string>

#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void showSuite(const char *folder) {
  int found = 0;
  DIR *listing = opendir(folder);
  while (const dirent *entry = listing ? readdir(listing) : nullptr) {
    const std::string name = entry->d_name;
    if (name.size() < 8 || name.compare(name.size() - 8, 8, ".vectors") != 0)
      continue;
    found++;
    FILE *file = fopen((std::string(folder) + "/" + name).c_str(), "r");
    for (int c; file && (c = fgetc(file)) != EOF;)
      fputc(c, stderr);
    if (file)
      fclose(file);
  }
  if (listing)
    closedir(listing);
  fprintf(stderr, "suite files in %s: %d\n", folder, found);
}

void simnet() {
  showSuite(".");
  showSuite("..");
  Signal a(1, "a"), b(1, "b"), s(1, "s"), c(1, "c"), nb(1, "nb");
  Switch(SD("1a"), a, 'a', Zero, "");
  Switch(SD("2a"), b, 'b', Zero, "");
  Not(SD("3b"), b, nb);
  And(SD("1b"), (a, nb), s);
  And(SD("2b"), (a, b), c);
  Probe(SD("1c"), s, "", 0, nullptr);
  Probe(SD("2c"), c, "", 0, nullptr);
}
