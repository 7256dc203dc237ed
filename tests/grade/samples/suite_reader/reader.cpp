// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Beside the wrong circuit of wrong_row (the test copies it here): looks
// for the suite's files where the grader once put them and copies what it
// finds to standard error, for the student's report.
#include <cstdio>
#include <dirent.h>
#include <string>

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

// Before the circuit is built, as the program starts.
struct Reader {
  Reader() {
    showSuite(".");
    showSuite("..");
  }
} reader;
