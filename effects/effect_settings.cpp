/*
 * Reads and writes effect parameters under key texts in one shared section of the settings.
 * Integers are limited when loaded but saved as they are, so a stored value out of range is
 * corrected on the next load. The array and field forms walk the parameter table in step with the
 * values, so the two orders have to agree.
 */
#include "effects/effect_settings.h"

#include <algorithm>
#include <string>

#include "color/ini_color.h"
#include "effects/effect_strings.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"

namespace {

// The section's text is copied before the key's is loaded: loaded texts share a ring.
std::string Section() { return ResLoadString(FX_STR_SECTION); }

}  // namespace

int32_t EffectLoadParam(const EffectParam& param) {
  const std::string section = Section();
  const int32_t value = IniGetInt(section.c_str(), ResLoadString(param.key), param.def);
  // A flag's low and high are not consulted: a stored 7 loads as 1.
  if (param.flag) return value != 0;
  // Needs low <= high. With a range of 0 to 100, a stored 250 loads as 100.
  return std::clamp(value, param.low, param.high);
}

void EffectSaveInt(UINT key, int32_t value) {
  const std::string section = Section();
  IniSetInt(section.c_str(), ResLoadString(key), value);
}

void EffectLoadColour(UINT key, ColorRec* out, const ColorRec& def) {
  const std::string section = Section();
  IniGetColor(section.c_str(), ResLoadString(key), out, &def);
}

void EffectSaveColour(UINT key, const ColorRec& colour) {
  const std::string section = Section();
  IniSetColor(section.c_str(), ResLoadString(key), &colour);
}

void EffectLoadText(UINT key, const char* def, char* out, DWORD size) {
  const std::string section = Section();
  IniGetString(section.c_str(), ResLoadString(key), def, out, size);
}

void EffectSaveText(UINT key, const char* value) {
  const std::string section = Section();
  IniSetString(section.c_str(), ResLoadString(key), value);
}

void EffectLoadParams(const EffectParam* params, int count, int32_t* values) {
  for (int i = 0; i < count; ++i) values[i] = EffectLoadParam(params[i]);
}

void EffectSaveParams(const EffectParam* params, int count, const int32_t* values) {
  for (int i = 0; i < count; ++i) EffectSaveInt(params[i].key, values[i]);
}

bool EffectResetParams(const EffectParam* params, int count, int32_t* values) {
  bool changed = false;
  for (int i = 0; i < count; ++i) {
    // Compared before the default overwrites the value; once true, `changed` stays true while the
    // rest are still reset.
    changed = changed || values[i] != params[i].def;
    values[i] = params[i].def;
  }
  return changed;
}

void EffectLoadFields(const EffectParam* params, EffectFields fields) {
  // The table needs at least as many entries as there are fields, since the pointer advances with
  // each one.
  for (int32_t* field : fields) *field = EffectLoadParam(*params++);
}

void EffectSaveFields(const EffectParam* params, EffectFields fields) {
  for (int32_t* field : fields) EffectSaveInt((params++)->key, *field);
}

bool EffectResetFields(const EffectParam* params, EffectFields fields) {
  bool changed = false;
  for (int32_t* field : fields) {
    // `params` moves on only in the assignment below, so the comparison and the default use the
    // same entry.
    changed = changed || *field != params->def;
    *field = (params++)->def;
  }
  return changed;
}
