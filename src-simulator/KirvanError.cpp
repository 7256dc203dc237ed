// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The library's one exception, and the end of a program it stops.
#include "KirvanError.h"

#include <cstdlib>
#include <exception>
#include <iostream>

namespace kirvan {

namespace {

std::terminate_handler previousHandler = nullptr;

// Reached only for an exception no handler takes: a KirvanError ends the
// program as the driver's catch would; anything else goes on as before.
[[noreturn]] void endUncaught() {
  try {
    throw;
  } catch (const KirvanError &error) {
    endOnError(error);
  } catch (...) {
  }
  previousHandler();
  std::abort();
}

} // namespace

KirvanError::KirvanError(const std::string &message, int status)
    : std::runtime_error(message), status(status) {}

void fail(const std::string &message, int status) {
  if (!previousHandler)
    previousHandler = std::set_terminate(endUncaught);
  throw KirvanError(message, status);
}

void endOnError(const KirvanError &error) {
  // A circuit's global signal may fail before the standard streams are made.
  const std::ios_base::Init streams;
  std::cerr << error.what();
  std::exit(error.status);
}

} // namespace kirvan
