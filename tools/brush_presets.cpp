/*
 * Moves a tool record's brush settings to and from settings sections, packed as one list of
 * numbers, with the texture or stamp sheet and the custom nib beside it. BrushFamilyLoad takes the
 * variant from the settings in use, switches to the family file, joins family, variant and preset
 * name into a section name and hands that to BrushPresetApply; BrushFamilySave goes the other way
 * through BrushPresetStore. ToolSection works on whichever file is in use, so the family's own
 * section has to be read or written before a CFamilyFile is made. The slot enums, default tables
 * and Apply and Take functions share one order of values.
 */
#include "tools/brush_presets.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "tools/tool_images.h"
#include "tools/tool_settings_io.h"

namespace {

constexpr UINT STR_PRESET_COUNT = 6545;
constexpr UINT STR_PRESET_NAME = 6546;
constexpr UINT STR_PRESET_CURRENT = 6547;
constexpr UINT STR_PRESET_UNNAMED = 6548;
constexpr UINT STR_FAMILY_VARIANT = 6549;
constexpr UINT STR_VARIANT_VIEW = 7186;
constexpr UINT STR_PRESET_VALUES = 7153;
constexpr UINT STR_TEXTURE = 7119;
constexpr UINT STR_STAMP_IMAGE = 7172;
constexpr int PRESET_TEXT_CHARS = 180;

// One row per brush tool. Variant ids run without gaps from firstVariant and are string numbers
// too: the first row covers 6495 to 6509 (6495 + 15 - 1), and loading string 6495 gives that
// variant's name.
struct Family {
  int tool;
  UINT section, file;
  int firstVariant;  // also the default
  int variants;
};
constexpr Family FAMILIES[] = {
    {TOOL_PAINT_FAMILY, 6490, 6542, 6495, 15},
    {TOOL_EFFECT_FAMILY, 6491, 6543, 6515, 11},
    {TOOL_CLONE_FAMILY, 6492, 6544, 6535, 4},
};

// A tool outside the table gets the first row, so callers have a valid family without checking.
const Family& FamilyOf(const ToolState* s) {
  for (const Family& f : FAMILIES)
    if (f.tool == s->toolId) return f;
  return FAMILIES[0];
}

// Empty means that the family's file in the configuration folder is used.
char g_familyPath[MAX_PATH];

// While it lives, the settings calls work on the record's family file.
class CFamilyFile {
 public:
  explicit CFamilyFile(const ToolState* s) : m_file(PathOf(s, m_path)) {}

 private:
  // Runs while m_file is being initialised and fills m_path on the way. m_path has to stay
  // declared before m_file, because members are initialised in the order of their declaration.
  static const char* PathOf(const ToolState* s, char* path) {
    BrushFamilyFilePath(s, path);
    return path;
  }

  char m_path[MAX_PATH];
  CAltSettingsFile m_file;
};

// The key is the prefix string, cut to 31 bytes, with the number directly after it: preset 3 gives
// the prefix and "3".
void PresetKey(int n, char* key, size_t size) {
  char prefix[32];
  lstrcpynA(prefix, ResLoadString(STR_PRESET_NAME), sizeof prefix);
  std::snprintf(key, size, "%s%d", prefix, n);
}

// `a` then `b` into `out` of TOOL_NAME_BYTES, cut on a character boundary.
void Join(char* out, LPCSTR a, LPCSTR b) {
  // The first copy leaves at most TOOL_NAME_BYTES - 1 bytes, so the second has room for at least
  // its terminator; a full first part simply leaves nothing of `b`.
  lstrcpynA(out, a, TOOL_NAME_BYTES);
  const size_t n = std::strlen(out);
  lstrcpynA(out + n, b, int(TOOL_NAME_BYTES - n));
}

// The variant's unnamed preset: string 6548, a blank, the variant's name.
void UnnamedName(int variantId, char* out) {
  char prefix[TOOL_NAME_BYTES];
  Join(prefix, ResLoadString(STR_PRESET_UNNAMED), " ");
  Join(out, prefix, ResLoadString(UINT(variantId)));
}

// The preset name from the file in use.
void PresetNameHere(char* out, int variantId, int presetIndex, LPCSTR section) {
  // Both -1 and 0 stand for the unnamed preset, whose name is built from strings and not looked
  // up. For other numbers the caller must already hold a CFamilyFile, and a missing key gives an
  // empty name.
  if (presetIndex == -1 || presetIndex == 0) return UnnamedName(variantId, out);
  char key[64];
  PresetKey(presetIndex, key, sizeof key);
  ToolSection(section).GetText(key, "", out, BRUSH_PRESET_NAME_CHARS + 1);
}

// ---- The packed values ----

// Reads up to `n` decimal integers separated by commas into `values`, each missing, empty or
// bad one (not a whole integer, out of range) keeping what `values` held.
void ParseValues(const char* text, int* values, int n) {
  // Position decides which value a number belongs to, so a bad token still uses up its place. With
  // 1, 2, 3, 4, 9 in `values`, the text "5,,x,7" leaves 5, 2, 3, 7, 9.
  const char* p = text;
  for (int i = 0; i < n && *p; ++i) {
    const char* end = std::strchr(p, ',');
    if (!end) end = p + std::strlen(p);
    char token[32];
    const size_t length = size_t(end - p);
    // A token of 32 characters or more is passed over like a bad one, which keeps the copy and its
    // terminator inside the buffer.
    if (length < sizeof token) {
      std::memcpy(token, p, length);
      token[length] = 0;
      char* stop;
      // strtol sets errno on overflow but does not clear it on success, so an old error would
      // otherwise reject a good number.
      errno = 0;
      const long v = std::strtol(token, &stop, 10);
      while (*stop == ' ' || *stop == '\t') ++stop;
      // `stop` still at the start means there were no digits. The range is checked as well because
      // long can be wider than int.
      if (stop != token && *stop == 0 && errno == 0 && v >= INT32_MIN && v <= INT32_MAX)
        values[i] = int(v);
    }
    // Steps over the comma, or stays on the terminator so that the loop ends.
    p = *end ? end + 1 : end;
  }
}

// The values 5, -1, 30 become "5,-1,30". snprintf returns the length it wanted, so `at` can pass
// `size` when the text is cut; the loop test then stops before `size - at` could wrap. `size` must
// be at least 1.
void FormatValues(const int* values, int n, char* out, size_t size) {
  size_t at = 0;
  out[0] = 0;
  for (int i = 0; i < n && at < size; ++i)
    at += size_t(std::snprintf(out + at, size - at, i ? ",%d" : "%d", values[i]));
}

// A value outside the range is replaced by the default, not moved to the nearer end: an angle of
// 400 becomes 0, not 360.
int InRange(int v, int lo, int hi, int def) { return v >= lo && v <= hi ? v : def; }

// The size as the getter gives it (0 reads as 10), held to the settings pages' range.
void PutSize(ToolState* s, int size) {
  // Stored first and read back through the getter, so that its reading of 0 counts before the
  // limits apply: 0 ends as 10, 1500 as 999, and 40000, beyond 16 bits, as 20.
  ToolStateSetSize(s, InRange(size, INT16_MIN, INT16_MAX, 20));
  ToolStateSetSize(s, std::clamp(ToolStateGetSize(s), 1, 999));
}

// The values every brush preset starts with, in the packed order.
enum Slot {
  // The order is that of the stored list, with VALUE3 before VALUE2. Moving a slot would make
  // presets already saved load into the wrong fields, and BRUSH_DEFAULTS has to follow any change.
  MERGE, AMOUNT, SHAPE, SIZE, TRANSPARENCY, ANGLE, ROUNDNESS, SOFTNESS, CORE, EDGE, PICKUP,
  COLOR_MIX, ANTIALIAS, MAX_EXTRA, BRISTLES, SPACING, MIN_STEP, SCATTER, FADE, VALUE1, VALUE3,
  VALUE2, AIRBRUSH_ON, AIRBRUSH_RATE, LIVE_SOURCE, NIB_ENTRY
};
constexpr int BRUSH_DEFAULTS[BRUSH_PRESET_VALUES] = {
    MERGE_NAME_NORMAL, 100, 0, 20, 0, 0, 100, 25, 0, 0, 0, 0, 1, 10, 1, 25, 1, 0, 0, 0, 0, 0,
    0, 100, 0, -1};
// The image stamp's own shorter list, again in stored order. Its defaults describe a sheet of one
// row, one column and one cell, with the range from cell 1 to cell 1.
enum StampSlot { S_MERGE, S_SIZE, S_TRANSPARENCY, S_BRISTLES, S_SPACING, S_MIN_STEP, S_SCATTER,
                 S_FADE, S_ROWS, S_COLUMNS, S_COUNT, S_MODE, S_FIRST, S_LAST };
constexpr int STAMP_DEFAULTS[BRUSH_STAMP_PRESET_VALUES] = {
    MERGE_NAME_NORMAL, 20, 0, 1, 25, 1, 0, 0, 1, 1, 1, 0, 1, 1};

// The fallbacks passed to InRange repeat those in BRUSH_DEFAULTS, so a changed default has to be
// changed in both places. A stored roundness of 150 gives 100, a stored transparency of 150 gives
// 0.
void ApplyBrush(ToolState* s, const int* v) {
  ToolStateSetMergeModeId(s, InRange(v[MERGE], MERGE_NAME_NORMAL, MERGE_NAME_LAST,
                                     MERGE_NAME_NORMAL));
  s->nib.amount = v[AMOUNT];
  ToolStateSetAttr7101(s, InRange(v[SHAPE], 0, 2, 0));
  PutSize(s, v[SIZE]);
  ToolStateSetAttr7102(s, InRange(v[TRANSPARENCY], 0, 100, 0));
  ToolStateSetAttr7109(s, InRange(v[ANGLE], 0, 360, 0));
  ToolStateSetAttr7108(s, InRange(v[ROUNDNESS], 0, 100, 100));
  ToolStateSetAttr7122(s, InRange(v[SOFTNESS], 0, 100, 25));
  s->nib.textureCoreDepth = v[CORE];
  s->nib.textureEdgeDepth = v[EDGE];
  s->nib.pickup = v[PICKUP];
  s->nib.colorMix = v[COLOR_MIX];
  ToolStateSetAntiAlias(s, v[ANTIALIAS]);
  s->nib.maxExtraStep = v[MAX_EXTRA];
  s->nib.bristles = v[BRISTLES];
  s->nib.spacing = v[SPACING];
  s->nib.minStep = v[MIN_STEP];
  s->nib.scatter = v[SCATTER];
  s->nib.fade = v[FADE];
  ToolStateSetValue1(s, v[VALUE1]);
  ToolStateSetValue3(s, v[VALUE3]);
  ToolStateSetValue2(s, v[VALUE2]);
  s->nib.airbrushOn = v[AIRBRUSH_ON];
  s->nib.airbrushRate = v[AIRBRUSH_RATE];
  s->nib.liveSource = v[LIVE_SOURCE];
  s->nibEntry = v[NIB_ENTRY];
}

// Mirror of ApplyBrush. The size is taken from the field itself, not through the getter that reads
// 0 as 10, and on/off settings are stored as 0 or 1.
void TakeBrush(const ToolState* s, int* v, int nibEntry) {
  v[MERGE] = ToolStateGetMergeModeId(s);
  v[AMOUNT] = s->nib.amount;
  v[SHAPE] = ToolStateGetAttr7101(s);
  v[SIZE] = ToolStateSizeField(s);
  v[TRANSPARENCY] = ToolStateGetAttr7102(s);
  v[ANGLE] = ToolStateGetAttr7109(s);
  v[ROUNDNESS] = ToolStateGetAttr7108(s);
  v[SOFTNESS] = ToolStateGetAttr7122(s);
  v[CORE] = s->nib.textureCoreDepth;
  v[EDGE] = s->nib.textureEdgeDepth;
  v[PICKUP] = s->nib.pickup;
  v[COLOR_MIX] = s->nib.colorMix;
  v[ANTIALIAS] = ToolStateGetAntiAlias(s) != 0;
  v[MAX_EXTRA] = s->nib.maxExtraStep;
  v[BRISTLES] = s->nib.bristles;
  v[SPACING] = s->nib.spacing;
  v[MIN_STEP] = s->nib.minStep;
  v[SCATTER] = s->nib.scatter;
  v[FADE] = s->nib.fade;
  v[VALUE1] = ToolStateGetValue1(s);
  v[VALUE3] = ToolStateGetValue3(s);
  v[VALUE2] = ToolStateGetValue2(s);
  v[AIRBRUSH_ON] = s->nib.airbrushOn != 0;
  v[AIRBRUSH_RATE] = s->nib.airbrushRate;
  v[LIVE_SOURCE] = s->nib.liveSource != 0;
  // Comes from the caller, which has just saved the nib, and not from the record's nibEntry.
  v[NIB_ENTRY] = nibEntry;
}

// A sheet of at least one row, column and cell, and a range of its cells from 1.
void StampValuesHold(ToolState* s) {
  // The order matters: the count is made at least 1 before it limits the first cell, and the first
  // cell is settled before it limits the last, since std::clamp needs its low end not above its
  // high end. A count of 4 with range 6 to 2 becomes 4 to 4.
  for (int* v : {&s->stampRows, &s->stampColumns, &s->stampCount}) *v = std::max(*v, 1);
  s->stampFirst = std::clamp(s->stampFirst, 1, s->stampCount);
  s->stampLast = std::clamp(s->stampLast, s->stampFirst, s->stampCount);
}

void ApplyStamp(ToolState* s, const int* v) {
  ToolStateSetMergeModeId(s, InRange(v[S_MERGE], MERGE_NAME_NORMAL, MERGE_NAME_LAST,
                                     MERGE_NAME_NORMAL));
  PutSize(s, v[S_SIZE]);
  ToolStateSetAttr7102(s, InRange(v[S_TRANSPARENCY], 0, 100, 0));
  s->nib.bristles = v[S_BRISTLES];
  s->nib.spacing = v[S_SPACING];
  s->nib.minStep = v[S_MIN_STEP];
  s->nib.scatter = v[S_SCATTER];
  s->nib.fade = v[S_FADE];
  s->stampRows = v[S_ROWS];
  s->stampColumns = v[S_COLUMNS];
  s->stampCount = v[S_COUNT];
  s->stampMode = v[S_MODE];
  s->stampFirst = v[S_FIRST];
  s->stampLast = v[S_LAST];
  // The sheet numbers limit one another, so they are corrected together once the whole list has
  // been copied.
  StampValuesHold(s);
}

void TakeStamp(const ToolState* s, int* v) {
  v[S_MERGE] = ToolStateGetMergeModeId(s);
  v[S_SIZE] = ToolStateSizeField(s);
  v[S_TRANSPARENCY] = ToolStateGetAttr7102(s);
  v[S_BRISTLES] = s->nib.bristles;
  v[S_SPACING] = s->nib.spacing;
  v[S_MIN_STEP] = s->nib.minStep;
  v[S_SCATTER] = s->nib.scatter;
  v[S_FADE] = s->nib.fade;
  v[S_ROWS] = s->stampRows;
  v[S_COLUMNS] = s->stampColumns;
  v[S_COUNT] = s->stampCount;
  v[S_MODE] = s->stampMode;
  v[S_FIRST] = s->stampFirst;
  v[S_LAST] = s->stampLast;
}

}  // namespace

// Null or an empty path goes back to the configuration folder's files.
void BrushFamilySetFilePath(LPCSTR path) { lstrcpynA(g_familyPath, path ? path : "", MAX_PATH); }

// `out` needs MAX_PATH bytes and is left empty when no path can be made.
void BrushFamilyFilePath(const ToolState* s, char* out) {
  if (g_familyPath[0]) {
    std::strcpy(out, g_familyPath);
  } else if (!ToolConfigPath(FamilyOf(s).file, out)) {
    out[0] = 0;
  }
}

// The two names are joined without a separator: in the first family, variant 6495 gives string
// 6490 followed by string 6495.
void BrushVariantSection(const ToolState* s, char* out) {
  char family[TOOL_NAME_BYTES];
  lstrcpynA(family, ResLoadString(FamilyOf(s).section), sizeof family);
  Join(out, family, ResLoadString(UINT(s->variantId)));
}

void BrushVariantTitle(const ToolState* s, char* out) {
  if (!ToolIsBrushFamily(s)) {
    lstrcpynA(out, ResLoadString(UINT(s->toolId)), BRUSH_PRESET_NAME_CHARS + 1);
    if (char* lineBreak = std::strchr(out, '\n')) *lineBreak = 0;
    return;
  }
  char section[TOOL_NAME_BYTES], name[TOOL_NAME_BYTES];
  BrushVariantSection(s, section);
  BrushPresetName(s, name, s->variantId, s->presetIndex, section);
  Join(out, section, name);
}

int BrushFamilyGetPresetCount(const ToolState* s, LPCSTR section) {
  const CFamilyFile file(s);
  return ToolSection(section).Get(STR_PRESET_COUNT, 0);
}

void BrushFamilySetPresetCount(const ToolState* s, LPCSTR section, int count) {
  const CFamilyFile file(s);
  ToolSection(section).Set(STR_PRESET_COUNT, count);
}

// A section without the key gives 0, which PresetNameHere takes as the unnamed preset.
int BrushFamilyGetPreset(const ToolState* s, LPCSTR section) {
  const CFamilyFile file(s);
  return ToolSection(section).Get(STR_PRESET_CURRENT, 0);
}

void BrushFamilySetPreset(const ToolState* s, LPCSTR section, int index) {
  const CFamilyFile file(s);
  ToolSection(section).Set(STR_PRESET_CURRENT, index);
}

// PresetNameHere with the family file put in use for the call; code already holding a CFamilyFile
// calls that directly.
void BrushPresetName(const ToolState* s, char* out, int variantId, int presetIndex,
                     LPCSTR section) {
  const CFamilyFile file(s);
  PresetNameHere(out, variantId, presetIndex, section);
}

// Writes the name alone, cut to the length at which it is read back. BrushFamilyLoad builds the
// section of the values from this name, so another name leads it to another section.
void BrushPresetSetName(const ToolState* s, int n, LPCSTR name) {
  char section[TOOL_NAME_BYTES], key[64], cut[BRUSH_PRESET_NAME_CHARS + 1];
  BrushVariantSection(s, section);
  PresetKey(n, key, sizeof key);
  lstrcpynA(cut, name, sizeof cut);
  const CFamilyFile file(s);
  ToolSection(section).SetText(key, cut);
}

void BrushPresetApply(LPCSTR sectionName, ToolState* s) {
  const ToolSection section(sectionName);
  char text[PRESET_TEXT_CHARS + 1];
  section.GetText(STR_PRESET_VALUES, "", text, sizeof text);
  if (s->toolId == TOOL_IMAGE_STAMP) {
    int v[BRUSH_STAMP_PRESET_VALUES];
    // The defaults go in first, since ParseValues leaves untouched what the text does not supply.
    // An empty text therefore applies the defaults as they are.
    std::copy(STAMP_DEFAULTS, STAMP_DEFAULTS + BRUSH_STAMP_PRESET_VALUES, v);
    ParseValues(text, v, BRUSH_STAMP_PRESET_VALUES);
    ApplyStamp(s, v);
  } else {
    int v[BRUSH_PRESET_VALUES];
    std::copy(BRUSH_DEFAULTS, BRUSH_DEFAULTS + BRUSH_PRESET_VALUES, v);
    ParseValues(text, v, BRUSH_PRESET_VALUES);
    ApplyBrush(s, v);
  }
  // The texture (the stamp sheet) is read again when its path changed or none is loaded.
  const bool stamp = s->toolId == TOOL_IMAGE_STAMP;
  char path[TOOL_PATH_CHARS];
  section.GetText(stamp ? STR_STAMP_IMAGE : STR_TEXTURE, "", path, sizeof path);
  char* stored = stamp ? s->imagePath34531 : s->nib.texturePath;
  const ImageHeader* loaded = stamp ? s->image34531 : s->nib.textureImage;
  // Selecting presets that share a texture does not load it again. With nothing loaded, the loader
  // runs even if the path is the same.
  if (std::strcmp(path, stored) != 0 || !loaded) {
    // The loaders are given the record and no path, so the new path has to be in place before they
    // run.
    std::strcpy(stored, path);
    if (stamp)
      Image34531Load(s, 0);
    else
      BrushTextureLoad(s);
  }
  NibLoadCustom(s, sectionName);
  // The brush type is not among the stored values; it follows from the variant.
  s->nib.brushType = BrushTypeFromVariant(s->variantId);
}

void BrushPresetStore(LPCSTR sectionName, ToolState* s) {
  // The nib is saved first because the number returned goes into the list as NIB_ENTRY.
  const int entry = NibSaveCustom(s, sectionName);
  int v[BRUSH_PRESET_VALUES + 2];
  int n;
  if (s->toolId == TOOL_IMAGE_STAMP) {
    TakeStamp(s, v);
    n = BRUSH_STAMP_PRESET_VALUES;
  } else {
    TakeBrush(s, v, entry);
    // The sheet's rows and columns follow the 26 brush values, making 28 numbers in the list;
    // BrushPresetApply reads the first 26 for a brush.
    v[BRUSH_PRESET_VALUES] = s->stampRows;
    v[BRUSH_PRESET_VALUES + 1] = s->stampColumns;
    n = BRUSH_PRESET_VALUES + 2;
  }
  // Twelve bytes hold the longest int, "-2147483648" with 11 characters, and its comma or the
  // terminator.
  char text[(BRUSH_PRESET_VALUES + 2) * 12];
  FormatValues(v, n, text, sizeof text);
  const ToolSection section(sectionName);
  section.SetText(STR_PRESET_VALUES, text);
  const bool stamp = s->toolId == TOOL_IMAGE_STAMP;
  section.SetText(stamp ? STR_STAMP_IMAGE : STR_TEXTURE,
                  stamp ? s->imagePath34531 : s->nib.texturePath);
}

// Without `reload` the record's own variant and preset index stand, and just that preset's values
// are read again.
void BrushFamilyLoad(ToolState* s, int reload) {
  const Family& family = FamilyOf(s);
  if (reload) {
    const ToolSection familySection(ResLoadString(family.section));
    s->variantId = familySection.Get(STR_FAMILY_VARIANT, family.firstVariant, family.firstVariant,
                                     family.firstVariant + family.variants - 1);
    s->value7186 = familySection.Get(STR_VARIANT_VIEW, 0);
  }
  char variant[TOOL_NAME_BYTES], name[TOOL_NAME_BYTES], section[TOOL_NAME_BYTES];
  BrushVariantSection(s, variant);
  if (reload) s->presetIndex = BrushFamilyGetPreset(s, variant);
  {
    // Both the preset's name and its values are in the family file, so it stays in use for the
    // lookup and for BrushPresetApply.
    const CFamilyFile file(s);
    PresetNameHere(name, s->variantId, s->presetIndex, variant);
    Join(section, variant, name);
    BrushPresetApply(section, s);
  }
  s->presetFlag = s->presetChanged = s->presetIsNew = 0;
}

void BrushFamilySave(ToolState* s) {
  const Family& family = FamilyOf(s);
  const ToolSection familySection(ResLoadString(family.section));
  // Written before the CFamilyFile below exists; after it, these two would land in the family
  // file, where BrushFamilyLoad does not look for them.
  familySection.Set(STR_FAMILY_VARIANT, s->variantId);
  familySection.Set(STR_VARIANT_VIEW, s->value7186);
  char variant[TOOL_NAME_BYTES], name[TOOL_NAME_BYTES], section[TOOL_NAME_BYTES];
  BrushVariantSection(s, variant);
  const CFamilyFile file(s);
  // If preset 3 was changed, the stored choice becomes -1 and the values go to the unnamed
  // preset's section, leaving preset 3 as it was. An unchanged named preset has just its number
  // stored.
  if (s->presetChanged) {
    s->presetIndex = -1;
    s->presetIsNew = 1;
  }
  ToolSection(variant).Set(STR_PRESET_CURRENT, s->presetIndex);
  if (s->presetIsNew) {
    UnnamedName(s->variantId, name);
    Join(section, variant, name);
    BrushPresetStore(section, s);
  }
}
