/*
 * Keeps the preferences in step with one section of the settings file, driven by tables that tie
 * each member to a key and a default. The constructor sets the defaults, Load replaces them with
 * stored values and notes those, and Save compares against the notes. Load therefore has to come
 * before Save.
 */
#include "ui/shell/preferences.h"

#include <cmath>

#include "color/ini_color.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "platform/base/codepage.h"

namespace {

constexpr UINT STR_SECTION = 2604;

// The integer members with their keys and defaults, in the order of the settings.
struct IntKey {
  int CAppPreferences::*member;
  // The id of the string resource that holds the key's text, not the key itself.
  UINT key;
  int def;
};
// A row's position is also its slot in m_loadedInts: these fill 0 to 14, the resolutions 15 and
// 16.
constexpr IntKey INT_KEYS[] = {
    {&CAppPreferences::m_option2639, 2639, 1},   {&CAppPreferences::m_option2640, 2640, 1},
    {&CAppPreferences::m_cursorFlag, 2635, 0},   {&CAppPreferences::m_defaultUnit, 2609, 1},
    {&CAppPreferences::m_cursorKind, 2624, 1},   {&CAppPreferences::m_backgroundJobs, 3, 1},
    {&CAppPreferences::m_markersOn, 6, 0},       {&CAppPreferences::m_warnReadOnly, 2541, 1},
    {&CAppPreferences::m_snapDistance, 2654, 10}, {&CAppPreferences::m_gridStyle, 2623, 0},
    {&CAppPreferences::m_outlineMode, 2636, 1},  {&CAppPreferences::m_paletteOption, 2614, 0},
    {&CAppPreferences::m_pluginFilters, 36, 1},  {&CAppPreferences::m_option67, 67, 1},
    {&CAppPreferences::m_option66, 66, 1},
};
constexpr int INT_KEY_COUNT = sizeof INT_KEYS / sizeof INT_KEYS[0];

struct ResolutionKey {
  double CAppPreferences::*member;
  UINT key;
  int def;
};
constexpr ResolutionKey RESOLUTION_KEYS[] = {
    {&CAppPreferences::m_screenResolutionX, 10, 3355},
    {&CAppPreferences::m_screenResolutionY, 11, 3413},
};

struct ColorKey {
  ColorRec CAppPreferences::*member;
  UINT key;
  ColorRec def;
};
// Components run blue, green, red, so the markers default to red and the grid to pale blue.
const ColorKey COLOR_KEYS[] = {
    {&CAppPreferences::m_markerColor, 2621, ClrPlain(CLR_RGB, 0, 0, 255, 0)},
    {&CAppPreferences::m_gridColor, 2622, ClrPlain(CLR_RGB, 255, 204, 204, 0)},
};

bool SameColor(const ColorRec& a, const ColorRec& b) {
  return a.model == b.model && a.kind == b.kind && a.comp[0] == b.comp[0] &&
         a.comp[1] == b.comp[1] && a.comp[2] == b.comp[2] && a.comp[3] == b.comp[3];
}

struct SectionName {
  // Copied because ResLoadString is called again for every key while the section name is in use;
  // text over 63 bytes is cut.
  explicit SectionName(UINT id) { lstrcpynA(text, ResLoadString(id), sizeof text); }
  char text[64];
};

}  // namespace

CAppPreferences::CAppPreferences() {
  for (const IntKey& k : INT_KEYS) this->*k.member = k.def;
  for (const ResolutionKey& k : RESOLUTION_KEYS) this->*k.member = k.def;
  for (const ColorKey& k : COLOR_KEYS) this->*k.member = k.def;
}

void CAppPreferences::Load() { Exchange(false); }
void CAppPreferences::Save() { Exchange(true); }

// Loading notes each stored value; saving writes a value only when it differs from the one
// loaded, so that a key this run never changed keeps what another run wrote meanwhile.
void CAppPreferences::Exchange(bool save) {
  const SectionName section(STR_SECTION);
  int slot = 0;
  for (const IntKey& k : INT_KEYS) {
    const char* key = ResLoadString(k.key);
    if (!save) {
      this->*k.member = IniGetInt(section.text, key, k.def);
      m_loadedInts[slot] = this->*k.member;
    } else {
      IniSetIntChanged(section.text, key, this->*k.member, &m_loadedInts[slot]);
    }
    ++slot;
  }
  for (const ResolutionKey& k : RESOLUTION_KEYS) {
    const char* key = ResLoadString(k.key);
    if (!save) {
      m_loadedInts[slot] = IniGetInt(section.text, key, k.def);
      this->*k.member = m_loadedInts[slot];
    } else {
      // Resolutions are stored as whole numbers, rounded rather than cut: 3354.6 is saved as 3355,
      // and 3355.3 counts as unchanged from 3355.
      IniSetIntChanged(section.text, key, static_cast<int>(std::lround(this->*k.member)),
                       &m_loadedInts[slot]);
    }
    ++slot;
  }
  // The bound is the number of rows in COLOR_KEYS, and m_loadedColors needs a place for each.
  for (int i = 0; i < 2; ++i) {
    const ColorKey& k = COLOR_KEYS[i];
    const char* key = ResLoadString(k.key);
    if (!save) {
      IniGetColor(section.text, key, &(this->*k.member), &k.def);
      m_loadedColors[i] = this->*k.member;
    } else if (!SameColor(this->*k.member, m_loadedColors[i])) {
      IniSetColor(section.text, key, &(this->*k.member));
    }
  }
  // The 2 stands for the rows of RESOLUTION_KEYS and has to change with them; a new INT_KEYS row
  // stops the build until m_loadedInts grows.
  static_assert(INT_KEY_COUNT + 2 == sizeof m_loadedInts / sizeof m_loadedInts[0]);
}
