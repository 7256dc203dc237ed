// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The one way the library ends the program early: a KirvanError carries the
// text for standard error and the exit status. The driver catches it and ends
// the program with them (endOnError), so that a test or a fuzz target can
// catch it instead, and no unit decides on its own to end the process.
#ifndef KIRVAN_KIRVANERROR_H
#define KIRVAN_KIRVANERROR_H

#include <stdexcept>
#include <string>

namespace kirvan {

class KirvanError : public std::runtime_error {
public:
  // `message` is written as it is: it holds its own line ends.
  KirvanError(const std::string &message, int status);
  int status;
};

// Throws KirvanError. One thrown where nothing catches it (a circuit's
// global signal, before main) still ends the program as the driver would.
[[noreturn]] void fail(const std::string &message, int status = 1);

// Writes the error's message to standard error and ends the program with its
// status, the console and the dump completed as at any exit.
[[noreturn]] void endOnError(const KirvanError &error);

} // namespace kirvan

#endif
