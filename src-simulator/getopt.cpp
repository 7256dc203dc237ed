// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Kirvan's own option parser, in namespace kirvan, not the C library's.
// Options come before the other words; a word may hold several options
// without arguments (-Et) or one option with its argument (-T100); "--" ends
// the options and is consumed.
#include <iostream>

#include "cmdLine.h"

namespace kirvan {

int opterr = 1;
int optind = 1;
int optopt = 0;
char *optarg = nullptr;

namespace {

char endOfWord[] = "";
char *place = endOfWord; // the next option character inside the current word

} // namespace

char *index(char *sp, char c) {
  for (; *sp; sp++)
    if (*sp == c)
      return sp;
  return nullptr;
}

int optionError(char **nargv, const char *what, int c) {
  if (opterr)
    std::cerr << nargv[0] << what << static_cast<char>(c) << "\n";
  return '?';
}

int getopt(int nargc, char **nargv, char *ostr) {
  if (!*place) {
    if (optind >= nargc || nargv[optind][0] != '-' || !nargv[optind][1])
      return -1;
    if (nargv[optind][1] == '-') {
      optind++;
      return -1;
    }
    place = nargv[optind] + 1;
  }
  optopt = *place++;
  const char *option = optopt == ':' ? nullptr : index(ostr, static_cast<char>(optopt));
  if (!option) {
    if (!*place)
      optind++;
    return optionError(nargv, ": illegal option -- ", optopt);
  }
  if (option[1] != ':') {
    optarg = nullptr;
    if (!*place)
      optind++;
    return optopt;
  }
  if (*place) {
    optarg = place;
  } else if (++optind < nargc) {
    optarg = nargv[optind];
  } else {
    place = endOfWord;
    return optionError(nargv, ": option requires an argument -- ", optopt);
  }
  place = endOfWord;
  optind++;
  return optopt;
}

} // namespace kirvan
