/*
 * Reads and writes single values of the preferences section, loading the section and key names
 * from string resources on each call.
 */
#include "ui/shell/prefs_keys.h"

#include <cstdio>

#include "foundation/res_string.h"
#include "foundation/settings.h"

namespace {

// The section and key names, copied out of the string ring.
struct Names {
  // Both names need their own copy, as a later ResLoadString may reuse the ring; each is cut at 63
  // characters.
  explicit Names(UINT key) {
    std::snprintf(section, sizeof section, "%s", ResLoadString(PREFS_STR_SECTION));
    std::snprintf(name, sizeof name, "%s", ResLoadString(key));
  }
  char section[64];
  char name[64];
};

}  // namespace

int PrefsGetInt(UINT key, int def) {
  const Names n(key);
  return IniGetInt(n.section, n.name, def);
}

void PrefsSetInt(UINT key, int value) {
  const Names n(key);
  IniSetInt(n.section, n.name, value);
}

std::string PrefsGetString(UINT key, const char* def) {
  const Names n(key);
  char buffer[MAX_PATH] = {};
  IniGetString(n.section, n.name, def, buffer, sizeof buffer);
  return buffer;
}

void PrefsSetString(UINT key, const char* value) {
  const Names n(key);
  IniSetString(n.section, n.name, value);
}
