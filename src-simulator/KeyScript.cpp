// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Timed key presses of option -k.
//
// The script is parsed once at start-up into a table of keys in time order;
// during the run a cursor walks it. Keys go through the window's own dispatch,
// so a scripted key and a pressed key cannot behave differently.
#include "KeyScript.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "FandCOp.h"
#include "KirvanError.h"
#include "Ph4.h"
#include "RunWatch.h"
#include "cmdLine.h"

namespace kirvan {

namespace {

std::vector<ScriptedKey> script;
size_t nextKey = 0;

const int numberOfFunctionKeys = 35;

struct NamedKey {
  const char *name;
  int eventType;
  int keyChar;
};

const NamedKey cursorKeys[] = {{"Left", cursorKeyEvent, 0},
                               {"Up", cursorKeyEvent, 1},
                               {"Right", cursorKeyEvent, 2},
                               {"Down", cursorKeyEvent, 3}};

bool endsEntry(char c) {
  return c == '\0' || c == ',';
}

// A function key "F1" to "F35"; its length in `length`.
bool functionKey(const char *text, ScriptedKey &key, size_t &length) {
  if (text[0] != 'F' || text[1] < '1' || text[1] > '9')
    return false;
  int number = text[1] - '0';
  length = 2;
  if (text[2] >= '0' && text[2] <= '9') {
    number = number * 10 + (text[2] - '0');
    length = 3;
  }
  if (number > numberOfFunctionKeys || !endsEntry(text[length]))
    return false;
  key.eventType = functionKeyEvent;
  key.keyChar = number;
  return true;
}

bool cursorKey(const char *text, ScriptedKey &key, size_t &length) {
  for (const NamedKey &named : cursorKeys) {
    length = strlen(named.name);
    if (strncmp(text, named.name, length) == 0 && endsEntry(text[length])) {
      key.eventType = named.eventType;
      key.keyChar = named.keyChar;
      return true;
    }
  }
  return false;
}

// One printable character; the comma and the colon are keys like any other.
bool characterKey(const char *text, ScriptedKey &key, size_t &length) {
  if (text[0] < ' ' || text[0] > '~' || !endsEntry(text[1]))
    return false;
  key.eventType = characterEvent;
  key.keyChar = text[0];
  length = 1;
  return true;
}

bool parseKey(const char *text, ScriptedKey &key, size_t &length) {
  return functionKey(text, key, length) || cursorKey(text, key, length) ||
         characterKey(text, key, length);
}

// Decimal digits into `time`; false when there are none or they pass the
// latest time a run may reach.
bool parseTime(const char *text, unsigned long &time, size_t &length, bool &overflow) {
  time = 0;
  overflow = false;
  for (length = 0; text[length] >= '0' && text[length] <= '9'; length++) {
    const unsigned digit = text[length] - '0';
    if (overflow || time > (latestTime - digit) / 10) {
      overflow = true;
      continue;
    }
    time = time * 10 + digit;
  }
  return length > 0 && !overflow;
}

// The entry's text for a message: up to the comma that ends it; a comma
// standing as the key, just after the colon, belongs to the entry.
std::string entryText(const char *entry) {
  const char *at = entry;
  while (*at >= '0' && *at <= '9')
    at++;
  const char *from = at[0] == ':' && at[1] == ',' ? at + 2 : entry;
  const char *comma = strchr(from, ',');
  return comma ? std::string(entry, comma) : std::string(entry);
}

std::string entryError(int number, const char *entry, const std::string &reason) {
  return "-k entry " + std::to_string(number) + " \"" + printable(entryText(entry)) +
         "\": " + reason;
}

// Keys past a stop time are never reached.
bool reachable(const ScriptedKey &key) {
  return stopTime == 0 || key.time <= stopTime;
}

} // namespace

bool parseKeyName(const char *name, ScriptedKey &key) {
  size_t length = 0;
  return parseKey(name, key, length) && name[length] == '\0';
}

bool parseKeyScript(const char *text, std::vector<ScriptedKey> &keys, std::string &error) {
  keys.clear();
  const char *entry = text;
  for (int number = 1;; number++) {
    ScriptedKey key;
    size_t length = 0;
    bool overflow = false;
    if (!parseTime(entry, key.time, length, overflow)) {
      error = entryError(number, entry,
                         overflow ? "the time is past 2^63 (" + std::to_string(latestTime) + ")"
                                  : "the time is not a whole number");
      return false;
    }
    const char *at = entry + length;
    if (*at != ':') {
      error = entryError(number, entry, "a colon must follow the time");
      return false;
    }
    at++;
    if (!parseKey(at, key, length)) {
      error = entryError(number, entry,
                         "the key must be one printable character, F1 to F35, Left, Up, Right "
                         "or Down");
      return false;
    }
    if (!keys.empty() && key.time < keys.back().time) {
      error = entryError(number, entry, "the time is earlier than the entry before");
      return false;
    }
    keys.push_back(key);
    at += length;
    if (*at == '\0')
      return true;
    entry = at + 1; // past the comma
  }
}

void installKeyScript(const std::vector<ScriptedKey> &keys) {
  script = keys;
  nextKey = 0;
  runHooks.beforeAdvance = dispatchDueKeys;
  runHooks.inputPending = keysPending;
}

void startKeyScript() {
  if (!keyScriptText)
    return;
  std::vector<ScriptedKey> keys;
  std::string error;
  if (!parseKeyScript(keyScriptText, keys, error))
    fail(error + "\n");
  installKeyScript(keys);
}

void dispatchDueKeys() {
  // A restart, a halt or the end of the run is taken by the loop before
  // further keys; while halted, time stands still.
  while (nextKey < script.size() && !done && !reStart && !haltFlag) {
    const ScriptedKey &key = script[nextKey];
    if (!reachable(key))
      return;
    if (!phaseFour->eventQueue.isEmpty() && phaseFour->eventQueue.minTime() < key.time)
      return;
    if (key.time > phaseFour->time)
      phaseFour->time = key.time;
    nextKey++;
    dispatchWindowEvent(key.eventType, key.keyChar);
  }
}

int keysPending() {
  return nextKey < script.size() && reachable(script[nextKey]);
}

} // namespace kirvan
