// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Timed key presses (option -k): a script of "<time>:<key>" entries, each
// dispatched exactly as the same key pressed in the window, with or without a
// window. A key of time t is dispatched once every event of earlier times has
// been applied and evaluated, and before the events of time t are applied;
// when nothing is queued before t, time jumps to t.
#ifndef KIRVAN_KEYSCRIPT_H
#define KIRVAN_KEYSCRIPT_H

#include <string>
#include <vector>

namespace kirvan {

struct ScriptedKey {
  unsigned long time;
  int eventType; // characterEvent, functionKeyEvent or cursorKeyEvent
  int keyChar;   // as the window delivers it for that event type
};

// Parses a comma-separated script. Keys are one printable character, F1 to
// F35, Left, Up, Right or Down; times never decrease. On a malformed entry
// returns false and names the entry in `error` (one line, no line end).
bool parseKeyScript(const char *script, std::vector<ScriptedKey> &keys, std::string &error);

// One key name alone, as a script names it ("a", "F10", "Left"); the time
// is left alone. False for anything else.
bool parseKeyName(const char *name, ScriptedKey &key);

// Parses keyScriptText when -k was given and installs the script; a
// malformed script is reported and ends the process with status 1.
void startKeyScript();
// Makes `keys` the script and installs the run loop's hooks for it.
void installKeyScript(const std::vector<ScriptedKey> &keys);

// Dispatches the keys that are due (the run loop's beforeAdvance hook).
void dispatchDueKeys();
// Nonzero while keys remain that the run can still reach.
int keysPending();

} // namespace kirvan

#endif
