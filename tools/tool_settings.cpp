/*
 * Moves the current tool's settings between the ToolState record and the settings file, driven by
 * one table. TOOL_ROWS gives a tool its section, its keys with their defaults and its extra steps,
 * while FIELD_INFO gives a key its string id and allowed range. A load reads the row's keys
 * through ToolSection, which checks them, and hands the values to Put; a save fetches them with
 * Take. Rows marked FAMILY or IMAGE_STAMP go to the preset code instead. Separate functions handle
 * the pressure options, the text font, whose loaded values stay in g_loadedFont for the save to
 * compare with, and the recent names.
 */
#include "tools/tool_settings.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "platform/base/codepage.h"
#include "platform/gdi/font.h"
#include "tools/brush_presets.h"
#include "tools/tool_images.h"
#include "tools/tool_settings_io.h"

namespace {

// ---- The table of every tool's keys ----

// What a key fills: mostly a value that the accessors place by tool.
enum Field : uint8_t {
  // Must stay first, with the value 0: the slots a row leaves unfilled in its key array are
  // zeroed, and this value ends the loops over them.
  END,
  SIZE,
  SHAPE,
  ROUNDNESS,
  ANGLE,
  TRANSPARENCY,
  SOFTNESS,
  ANTIALIAS,
  MASK_MODE,
  MASK_HEIGHT,
  FEATHER,
  TOL_MODE,
  TOL,
  TOL_HUE,
  TOL_SAT,
  TOL_BRIGHT,
  VALUE7120,
  RIGHT_MENU,
  SAMPLE,
  JOIN,
  SPACING,
  MERGE,
  AS_OBJECT,
  CORNER,
  FILL_ON,
  CHAR_SPACING,
  LINE_SPACING,
  SCALE,
  COPY_COUNT,
  ANGLE_VARIATION,
  COLOR_FROM_IMAGE,
  ANGLE_STEP,
  VALUE1,
  VALUE2,
  VALUE3,
  FOLLOW_PATH,
  FIGURE_INDEX,
  INNER_TOOL,
  INNER_VARIANT,
  INNER_PRESET,
  TRANS_START,
  TRANS_END,
  LIVE_PREVIEW,
  COMBINE,
  FILL_COLOR_MODE,
  // Counts the fields and sizes FIELD_INFO. A field added above it needs an entry at the same
  // position there and a case in both Put and Take.
  FIELDS
};

// The key of each field and the values it may hold (others keep the default): the ranges of
// the settings pages, and what 16-bit fields hold.
struct FieldInfo {
  // A string resource id; the key's name in the file is the text loaded for it. Tools can share a
  // key, as many do 7100, because their sections keep the values apart.
  UINT key;
  // Both ends are allowed: a stored SIZE of 999 is kept, while 1000 gives the row's default.
  int lo, hi;
};
// With the full int range the check in ToolSection::Get rejects nothing, so a limit on such a
// field has to come from Put.
constexpr int ANY_LO = INT_MIN, ANY_HI = INT_MAX;
// Indexed by Field, so the entries must keep the order of the enum. Leaving one out still
// compiles: the later entries move up to the wrong fields and the last one becomes key 0 with the
// range 0 to 0.
constexpr FieldInfo FIELD_INFO[FIELDS] = {
    {0, 0, 0},                          // END
    {7100, INT16_MIN, 999},             // SIZE: negative sizes read as 0
    {7101, 0, 2},                       // SHAPE
    {7108, 0, 100},                     // ROUNDNESS
    {7109, 0, 360},                     // ANGLE
    {7102, 0, 100},                     // TRANSPARENCY
    {7122, 0, 100},                     // SOFTNESS
    {7110, ANY_LO, ANY_HI},             // ANTIALIAS
    {7135, ANY_LO, ANY_HI},             // MASK_MODE
    {7136, ANY_LO, ANY_HI},             // MASK_HEIGHT
    {7137, ANY_LO, ANY_HI},             // FEATHER
    {7130, 0, 1},                       // TOL_MODE
    {7131, 0, 100},                     // TOL
    {7132, 0, 100},                     // TOL_HUE
    {7133, 0, 100},                     // TOL_SAT
    {7134, 0, 100},                     // TOL_BRIGHT
    {7120, INT16_MIN, INT16_MAX},       // VALUE7120
    {7151, ANY_LO, ANY_HI},             // RIGHT_MENU
    {7121, 0, 3},                       // SAMPLE
    {7118, ANY_LO, ANY_HI},             // JOIN: held to its styles
    {7105, ANY_LO, ANY_HI},             // SPACING
    {7123, MERGE_NAME_NORMAL, MERGE_NAME_LAST},  // MERGE
    {7155, ANY_LO, ANY_HI},             // AS_OBJECT
    {7112, 0, 100},                     // CORNER
    {7141, ANY_LO, ANY_HI},             // FILL_ON
    {7187, ANY_LO, ANY_HI},             // CHAR_SPACING
    {7188, ANY_LO, ANY_HI},             // LINE_SPACING
    {7167, ANY_LO, ANY_HI},             // SCALE
    {7156, ANY_LO, ANY_HI},             // COPY_COUNT
    {7157, ANY_LO, ANY_HI},             // ANGLE_VARIATION
    {7158, ANY_LO, ANY_HI},             // COLOR_FROM_IMAGE
    {7159, ANY_LO, ANY_HI},             // ANGLE_STEP
    {7115, ANY_LO, ANY_HI},             // VALUE1
    {7116, ANY_LO, ANY_HI},             // VALUE2
    {7117, ANY_LO, ANY_HI},             // VALUE3
    {7160, ANY_LO, ANY_HI},             // FOLLOW_PATH
    {7161, ANY_LO, ANY_HI},             // FIGURE_INDEX
    {7162, TOOL_FIRST, TOOL_LAST},      // INNER_TOOL
    {7163, ANY_LO, ANY_HI},             // INNER_VARIANT
    {7164, ANY_LO, ANY_HI},             // INNER_PRESET
    {7173, ANY_LO, ANY_HI},             // TRANS_START
    {7174, ANY_LO, ANY_HI},             // TRANS_END
    {7175, ANY_LO, ANY_HI},             // LIVE_PREVIEW
    {7176, ANY_LO, ANY_HI},             // COMBINE
    {7027, ANY_LO, ANY_HI},             // FILL_COLOR_MODE
};

// Writes one loaded value into the record. The accessors choose the place by tool, so toolId must
// be set before the first call. The casts of VALUE7120, SAMPLE and CORNER to int16_t lose nothing,
// because the ranges in FIELD_INFO have already held these values.
void Put(ToolState* s, Field f, int v) {
  switch (f) {
    case SIZE: ToolStateSetSize(s, v); break;
    case SHAPE: ToolStateSetAttr7101(s, v); break;
    case ROUNDNESS: ToolStateSetAttr7108(s, v); break;
    case ANGLE: ToolStateSetAttr7109(s, v); break;
    case TRANSPARENCY: ToolStateSetAttr7102(s, v); break;
    case SOFTNESS: ToolStateSetAttr7122(s, v); break;
    case ANTIALIAS: ToolStateSetAntiAlias(s, v); break;
    case MASK_MODE: ToolStateSetMaskAttr7135(s, v); break;
    case MASK_HEIGHT: ToolStateSetMaskAttr7136(s, v); break;
    case FEATHER: ToolStateSetMaskAttr7137(s, v); break;
    case TOL_MODE: ToolStateSetToleranceMode(s, v); break;
    case TOL: ToolStateSetTolerance(s, v); break;
    case TOL_HUE: ToolStateSetTolerance2(s, v); break;
    case TOL_SAT: ToolStateSetTolerance3(s, v); break;
    case TOL_BRIGHT: ToolStateSetTolerance4(s, v); break;
    case VALUE7120: s->value7120 = int16_t(v); break;
    case RIGHT_MENU: s->rightButtonMenu = v; break;
    case SAMPLE: s->sampleSize = int16_t(v); break;
    case JOIN:
      // The file counts join styles from 0, the record from JOIN_FIRST. The sum is made in 64 bits
      // because the key has no range: a stored INT_MAX would overflow an int, but here it ends at
      // JOIN_LAST. A stored -1 ends at JOIN_FIRST and is saved back as 0.
      s->joinStyle = int16_t(std::clamp(int64_t(v) + JOIN_FIRST, int64_t(JOIN_FIRST),
                                        int64_t(JOIN_LAST)));
      break;
    case SPACING: s->nib.spacing = v; break;
    case MERGE: ToolStateSetMergeModeId(s, v); break;
    case AS_OBJECT: s->asObject = v; break;
    case CORNER: s->cornerRoundness = int16_t(v); break;
    case FILL_ON: s->fillOn = v; break;
    case CHAR_SPACING: s->textCharSpacing = v; break;
    case LINE_SPACING: s->textLineSpacing = v; break;
    case SCALE: s->pathStamp.scale = v; break;
    case COPY_COUNT: s->pathStamp.copyCount = v; break;
    case ANGLE_VARIATION: s->pathStamp.angleVariation = v; break;
    case COLOR_FROM_IMAGE: s->pathStamp.colorFromImage = v; break;
    case ANGLE_STEP: s->pathStamp.angleStep = v; break;
    case VALUE1: ToolStateSetValue1(s, v); break;
    case VALUE2: ToolStateSetValue2(s, v); break;
    case VALUE3: ToolStateSetValue3(s, v); break;
    case FOLLOW_PATH: s->pathStamp.followPath = v; break;
    case FIGURE_INDEX: s->pathStamp.figureIndex = v; break;
    case INNER_TOOL: s->pathStamp.innerToolId = v; break;
    case INNER_VARIANT: s->pathStamp.innerVariantId = v; break;
    case INNER_PRESET: s->pathStamp.innerPresetIndex = v; break;
    case TRANS_START: s->transparencyStart = v; break;
    case TRANS_END: s->transparencyEnd = v; break;
    case LIVE_PREVIEW: s->livePreview = v; break;
    case COMBINE: s->combineFlag = v; break;
    case FILL_COLOR_MODE: s->fillColorMode = v; break;
    case END:
    case FIELDS: break;
  }
}

// The value as it is stored, the inverse of Put.
int Take(const ToolState* s, Field f) {
  // Has to mirror Put case by case, or a save followed by a load would change the setting. A field
  // without a case here would be saved as 0.
  switch (f) {
    case SIZE: return ToolStateSizeField(s);
    case SHAPE: return ToolStateGetAttr7101(s);
    case ROUNDNESS: return ToolStateGetAttr7108(s);
    case ANGLE: return ToolStateGetAttr7109(s);
    case TRANSPARENCY: return ToolStateGetAttr7102(s);
    case SOFTNESS: return ToolStateGetAttr7122(s);
    case ANTIALIAS: return ToolStateGetAntiAlias(s);
    case MASK_MODE: return ToolStateGetMaskAttr7135(s);
    case MASK_HEIGHT: return ToolStateGetMaskAttr7136(s);
    case FEATHER: return ToolStateGetMaskAttr7137(s);
    case TOL_MODE: return ToolStateGetToleranceMode(s);
    case TOL: return ToolStateGetTolerance(s);
    case TOL_HUE: return ToolStateGetTolerance2(s);
    case TOL_SAT: return ToolStateGetTolerance3(s);
    case TOL_BRIGHT: return ToolStateGetTolerance4(s);
    case VALUE7120: return s->value7120;
    case RIGHT_MENU: return s->rightButtonMenu;
    case SAMPLE: return s->sampleSize;
    case JOIN: return s->joinStyle - JOIN_FIRST;
    case SPACING: return s->nib.spacing;
    case MERGE: return ToolStateGetMergeModeId(s);
    case AS_OBJECT: return s->asObject;
    case CORNER: return s->cornerRoundness;
    case FILL_ON: return s->fillOn;
    case CHAR_SPACING: return s->textCharSpacing;
    case LINE_SPACING: return s->textLineSpacing;
    case SCALE: return s->pathStamp.scale;
    case COPY_COUNT: return s->pathStamp.copyCount;
    case ANGLE_VARIATION: return s->pathStamp.angleVariation;
    case COLOR_FROM_IMAGE: return s->pathStamp.colorFromImage;
    case ANGLE_STEP: return s->pathStamp.angleStep;
    case VALUE1: return ToolStateGetValue1(s);
    case VALUE2: return ToolStateGetValue2(s);
    case VALUE3: return ToolStateGetValue3(s);
    case FOLLOW_PATH: return s->pathStamp.followPath;
    case FIGURE_INDEX: return s->pathStamp.figureIndex;
    case INNER_TOOL: return s->pathStamp.innerToolId;
    case INNER_VARIANT: return s->pathStamp.innerVariantId;
    case INNER_PRESET: return s->pathStamp.innerPresetIndex;
    case TRANS_START: return s->transparencyStart;
    case TRANS_END: return s->transparencyEnd;
    case LIVE_PREVIEW: return s->livePreview;
    case COMBINE: return s->combineFlag;
    case FILL_COLOR_MODE: return s->fillColorMode;
    case END:
    case FIELDS: break;
  }
  return 0;
}

// What a row does besides its keys.
enum Extra : unsigned {
  // The values are separate bits, tested one by one. FAMILY and IMAGE_STAMP make load and save
  // return before the keys, so another bit beside them would have no effect.
  CUSTOM_NIB = 1,   // the custom nib after the keys
  FILL_KIND = 2,    // the fill kind set to 0 first
  FAMILY = 4,       // the brush family's presets instead of keys
  IMAGE_STAMP = 8,  // the preset of the tool's own section instead of keys
};

// The default belongs to the row and not to the field, since tools differ: TRANS_START is 0 for
// tool 34530 but 128 for 34533.
struct KeyDefault {
  Field field;
  int def;
};
// Tool 34529 uses all 14. A row with more keys needs this raised, as the slot after them must stay
// free for END.
constexpr int MOST_KEYS = 14;
struct ToolRow {
  // Two tools in one row share a section, so what one saves the other loads: 34501 and 34509 both
  // use section 7022.
  int tool, alsoTool;
  // String id of the section's name; 0 in the FAMILY rows, which return before it is used.
  UINT section;
  unsigned extra;
  // Read and written in the order listed, up to the first END. The extra slot guarantees an END
  // even in a full row.
  KeyDefault keys[MOST_KEYS + 1];
};

// The keys common to tools 34507, 34515 and 34516. Changing a default here changes all three;
// 34517 and 34533 spell out their own lists.
#define NIB_TOOL_KEYS \
  {SIZE, 20}, {SHAPE, 0}, {ROUNDNESS, 100}, {ANGLE, 0}, {TRANSPARENCY, 0}, {SOFTNESS, 80}, \
      {ANTIALIAS, 0}
// Only the default of TOL varies between tools: 10 for most rows that use it, 100 for 34525.
#define TOLERANCES(tol) {TOL_MODE, 0}, {TOL, tol}, {TOL_HUE, 10}, {TOL_SAT, 10}, {TOL_BRIGHT, 10}

// A default here is what a user gets when the key is missing or out of range, so changing one also
// changes the tool for users who never saved that key.
constexpr ToolRow TOOL_ROWS[] = {
    {34501, 34509, 7022, 0, {{ANTIALIAS, 1}}},
    {34502, 0, 7016, 0, {{SIZE, 20}, {MASK_MODE, 0}, {MASK_HEIGHT, 20}, {FEATHER, 0}}},
    {34503, 0, 7017, 0,
     {{ANTIALIAS, 1}, {SIZE, 20}, {MASK_MODE, 0}, {MASK_HEIGHT, 20}, {FEATHER, 0}}},
    {34504, 34534, 7018, 0, {{ANTIALIAS, 1}, {FEATHER, 0}}},
    {34505, 0, 7009, 0, {{ANTIALIAS, 1}, TOLERANCES(10)}},
    {34506, 0, 7010, 0, {{ANTIALIAS, 1}, TOLERANCES(10)}},
    {34507, 0, 7011, CUSTOM_NIB, {NIB_TOOL_KEYS}},
    {34508, 0, 7004, 0, {{VALUE7120, 2}}},
    {34511, 0, 7023, 0, {{RIGHT_MENU, 0}}},
    {34514, 0, 7001, 0, {{SAMPLE, 0}, {RIGHT_MENU, 0}}},
    {34515, 0, 7012, CUSTOM_NIB, {NIB_TOOL_KEYS}},
    {34516, 0, 7013, CUSTOM_NIB, {NIB_TOOL_KEYS}},
    {34517, 0, 7014, CUSTOM_NIB,
     {{SIZE, 20}, {ROUNDNESS, 100}, {ANGLE, 0}, {SHAPE, 0}, TOLERANCES(10), {TRANSPARENCY, 0},
      {SOFTNESS, 80}, {ANTIALIAS, 0}}},
    {34518, 0, 7003, 0,
     {{SIZE, 20}, {ANTIALIAS, 1}, {JOIN, 0}, {TRANSPARENCY, 0}, {SPACING, 0}, {MERGE, 6350},
      {AS_OBJECT, 0}}},
    {34519, 0, 7005, CUSTOM_NIB,
     {{SIZE, 20}, {TRANSPARENCY, 0}, {SPACING, 0}, {SHAPE, 0}, {ROUNDNESS, 100}, {ANGLE, 0},
      {MERGE, 6350}, {AS_OBJECT, 0}}},
    {34521, 0, 7007, 0,
     {{ANTIALIAS, 1}, {SIZE, 0}, {CORNER, 0}, {TRANSPARENCY, 0}, {MERGE, 6350}, {FILL_ON, 1},
      {AS_OBJECT, 0}}},
    {34522, 0, 7006, 0,
     {{ANTIALIAS, 1}, {SIZE, 0}, {TRANSPARENCY, 0}, {MERGE, 6350}, {FILL_ON, 1}, {AS_OBJECT, 0}}},
    {34523, 0, 7002, 0,
     {{ANTIALIAS, 1}, {JOIN, 0}, {TRANSPARENCY, 0}, {MERGE, 6350}, {FILL_ON, 1}, {SIZE, 0},
      {AS_OBJECT, 0}}},
    {34524, 0, 7021, 0, {{ANTIALIAS, 1}, {CHAR_SPACING, 0}, {LINE_SPACING, 100}}},
    {34525, 0, 7015, 0, {{ANTIALIAS, 1}, TOLERANCES(100), {MERGE, 6350}, {TRANSPARENCY, 0}}},
    {34526, 0, 0, FAMILY, {}},
    {34527, 0, 0, FAMILY, {}},
    {34528, 0, 0, FAMILY, {}},
    {34529, 0, 7024, 0,
     {{SCALE, 100}, {COPY_COUNT, 1}, {ANGLE, 0}, {ANGLE_VARIATION, 0}, {COLOR_FROM_IMAGE, 0},
      {ANGLE_STEP, 0}, {VALUE1, 0}, {VALUE2, 0}, {VALUE3, 0}, {FOLLOW_PATH, 0},
      {FIGURE_INDEX, 0}, {INNER_TOOL, 34526}, {INNER_VARIANT, 6495}, {INNER_PRESET, 0}}},
    {34530, 0, 7025, FILL_KIND,
     {{TRANS_START, 0}, {TRANS_END, 100}, {LIVE_PREVIEW, 0}, {COMBINE, 0}}},
    {34531, 0, 7168, IMAGE_STAMP, {}},
    {34532, 0, 7026, FILL_KIND, {{TRANSPARENCY, 0}, {MERGE, 6350}, {FILL_COLOR_MODE, 0}}},
    {34533, 0, 7028, CUSTOM_NIB,
     {{SIZE, 20}, {SHAPE, 0}, {ROUNDNESS, 100}, {ANGLE, 0}, {TRANSPARENCY, 0}, {SOFTNESS, 80},
      {TRANS_START, 128}, {COMBINE, 1}}},
};
#undef NIB_TOOL_KEYS
#undef TOLERANCES

// The row of the tool; null for the tools that store nothing and for 0, no tool chosen yet (the
// rows without a second tool hold 0 there).
const ToolRow* RowOf(int toolId) {
  if (toolId == 0) return nullptr;
  // The first match wins, so a tool id must stand in one row only; a second row for it would never
  // be reached.
  for (const ToolRow& row : TOOL_ROWS)
    if (row.tool == toolId || row.alsoTool == toolId) return &row;
  return nullptr;
}

// ---- The pressure options and the font ----

constexpr UINT STR_DEFAULTS_SECTION = 35;
constexpr UINT STR_DEFAULTS_FLAGS = 25;
// Amount i has the key string 26 + i, so amount 3 is under string 29. The nine amounts end at 34;
// a tenth would reach 35, the string that names the section.
constexpr UINT STR_DEFAULTS_FIRST_AMOUNT = 26;
constexpr UINT STR_DEFAULTS_HOOK_TOOL = 54;

// Also the section of tool 34524 in TOOL_ROWS. That row's keys, the spacings and the antialiasing,
// are loaded and saved with the tool, the font keys below by TextFontLoad and TextFontSave.
constexpr UINT STR_FONT_SECTION = 7021;
constexpr UINT STR_FONT_WEIGHT = 7144;
constexpr UINT STR_FONT_ITALIC = 7145;
constexpr UINT STR_FONT_UNDERLINE = 7146;
constexpr UINT STR_FONT_ALIGN = 7147;
constexpr UINT STR_FONT_SIZE = 7148;
constexpr UINT STR_FONT_FACE = 7150;
// Without the terminator, for which the buffers add one byte.
constexpr int FONT_FACE_CHARS = 60;
constexpr int FONT_DEFAULT_SIZE = 24;
constexpr char FONT_DEFAULT_FACE[] = "DejaVu Sans";

// The font as loaded, in the form it is saved in, so that the save writes only what this run
// changed.
struct SavedFont {
  // TextFontLoad fills these by position, so their order must match its braced list.
  int size, align, italic, weight, underline;
  char face[FONT_FACE_CHARS + 1];
};
// All zero until TextFontLoad has run. The load must come before the first save, or the save would
// compare the font with zeros instead of the file's values.
SavedFont g_loadedFont;

// The same section as tool 34529 in TOOL_ROWS, so the recent names stand beside that tool's own
// keys.
constexpr UINT STR_RECENT_SECTION = 7024;
constexpr UINT STR_RECENT_KEY = 7165;

// Builds the key's name from the text of string 7165 and the entry number, so entry 3 ends in "3".
// The prefix is cut to 31 characters; with at most 11 for the number, the result fits the callers'
// 64 bytes.
void RecentKey(int n, char* key, size_t size) {
  char prefix[32];
  lstrcpynA(prefix, ResLoadString(STR_RECENT_KEY), sizeof prefix);
  std::snprintf(key, size, "%s%d", prefix, n);
}

}  // namespace

// Fills only the fields named in the tool's row, which is why values of other tools survive a
// change of tool.
void ToolStateLoad(ToolState* state, int reload) {
  const ToolRow* row = RowOf(state->toolId);
  if (!row) return;
  // Returns before a ToolSection is made, since these rows have no section of their own. Only this
  // path uses `reload`.
  if (row->extra & FAMILY) return BrushFamilyLoad(state, reload);
  const ToolSection section(row->section);
  if (row->extra & IMAGE_STAMP) {
    // The preset is read from the tool's own section, the one ToolStateSave stores it in.
    BrushPresetApply(section.name, state);
    state->stampNoScaling = 0;
    return;
  }
  // The index is reset before the keys are put, so they are applied with fill kind 0.
  if (row->extra & FILL_KIND) ToolStateSetIndex(state, 0);
  for (const KeyDefault* k = row->keys; k->field != END; ++k) {
    const FieldInfo& f = FIELD_INFO[k->field];
    // Get returns the default itself for a bad value, not the nearest bound: a TRANSPARENCY of 150
    // loads as 0, not 100.
    Put(state, k->field, section.Get(f.key, k->def, f.lo, f.hi));
  }
  // Runs last, after the row's keys have set the size, shape and other nib values; ToolStateSave
  // keeps the same order.
  if (row->extra & CUSTOM_NIB) NibLoadCustom(state, section.name);
}

// Uses the toolId in the record, so it must run before the record changes to the next tool;
// otherwise the values would go to the wrong section.
void ToolStateSave(ToolState* state) {
  const ToolRow* row = RowOf(state->toolId);
  if (!row) return;
  if (row->extra & FAMILY) return BrushFamilySave(state);
  const ToolSection section(row->section);
  if (row->extra & IMAGE_STAMP) return BrushPresetStore(section.name, state);
  // Sets every key of the row, changed or not, so defaults that were in use are written out as
  // well.
  for (const KeyDefault* k = row->keys; k->field != END; ++k)
    section.Set(FIELD_INFO[k->field].key, Take(state, k->field));
  if (row->extra & CUSTOM_NIB) NibSaveCustom(state, section.name);
}

void ToolDefaultsLoad(ToolState* state) {
  const ToolSection section(STR_DEFAULTS_SECTION);
  state->pressureFlags = section.Get(STR_DEFAULTS_FLAGS, 0);
  for (int i = 0; i < PRESSURE_AMOUNTS; ++i)
    state->pressureAmounts[i] = section.Get(STR_DEFAULTS_FIRST_AMOUNT + UINT(i), 0);
  // The only option here with a range: an id outside TOOL_FIRST to TOOL_LAST gives
  // TOOL_HOOK_DEFAULT, while the flags and amounts are taken as stored.
  state->hookTool = section.Get(STR_DEFAULTS_HOOK_TOOL, TOOL_HOOK_DEFAULT, TOOL_FIRST, TOOL_LAST);
}

void ToolDefaultsSave(const ToolState* state) {
  const ToolSection section(STR_DEFAULTS_SECTION);
  section.Set(STR_DEFAULTS_FLAGS, state->pressureFlags);
  for (int i = 0; i < PRESSURE_AMOUNTS; ++i)
    section.Set(STR_DEFAULTS_FIRST_AMOUNT + UINT(i), state->pressureAmounts[i]);
  section.Set(STR_DEFAULTS_HOOK_TOOL, state->hookTool);
}

// Works on g_toolState, unlike the loads above, which take the record as a parameter.
int TextFontLoad() {
  ToolState* s = &g_toolState;
  const ToolSection section(STR_FONT_SECTION);
  char face[FONT_FACE_CHARS + 1];
  section.GetText(STR_FONT_FACE, FONT_DEFAULT_FACE, face, sizeof face);
  // Cleared before the face, height and styles are set; clearing any later would wipe what had
  // been filled in.
  std::memset(&s->textFont, 0, sizeof s->textFont);
  ToolStateSetFont(s, s->textFontData, face);
  s->textSize = section.Get(STR_FONT_SIZE, FONT_DEFAULT_SIZE);
  s->textFont.lfHeight = s->textSize;
  const int align = section.Get(STR_FONT_ALIGN, TEXT_ALIGN_LEFT);
  // Any number other than centre or right counts as left, so an unknown alignment never reaches
  // the record.
  s->textAlign = align == TEXT_ALIGN_CENTRE || align == TEXT_ALIGN_RIGHT ? align : TEXT_ALIGN_LEFT;
  // Only the exact value FW_BOLD gives bold; a stored 600 loads as FW_NORMAL.
  s->textFont.lfWeight = section.Get(STR_FONT_WEIGHT, FW_NORMAL) == FW_BOLD ? FW_BOLD : FW_NORMAL;
  s->textFont.lfItalic = BYTE(section.Get(STR_FONT_ITALIC, 0) != 0);
  s->textFont.lfUnderline = BYTE(section.Get(STR_FONT_UNDERLINE, 0) != 0);
  // Taken from the record after the corrections above, not from the raw file values. A weight
  // corrected from 600 to FW_NORMAL therefore does not count as a change at the save.
  g_loadedFont = {s->textSize,          s->textAlign,            s->textFont.lfItalic,
                  s->textFont.lfWeight, s->textFont.lfUnderline, {}};
  // Copies the name the record ended up with, since that is the text TextFontSave compares.
  lstrcpynA(g_loadedFont.face, s->textFont.lfFaceName, sizeof g_loadedFont.face);
  return 1;
}

int TextFontSave() {
  const ToolState* s = &g_toolState;
  const ToolSection section(STR_FONT_SECTION);
  SavedFont& f = g_loadedFont;
  // Each setting goes with the address of its loaded counterpart, so a setting paired with the
  // wrong member would be compared with another one's value.
  IniSetIntChanged(section.name, ResLoadString(STR_FONT_SIZE), s->textSize, &f.size);
  IniSetIntChanged(section.name, ResLoadString(STR_FONT_ALIGN), s->textAlign, &f.align);
  IniSetIntChanged(section.name, ResLoadString(STR_FONT_ITALIC), s->textFont.lfItalic, &f.italic);
  IniSetIntChanged(section.name, ResLoadString(STR_FONT_WEIGHT), s->textFont.lfWeight, &f.weight);
  IniSetIntChanged(section.name, ResLoadString(STR_FONT_UNDERLINE), s->textFont.lfUnderline,
                   &f.underline);
  IniSetStringChanged(section.name, ResLoadString(STR_FONT_FACE), s->textFont.lfFaceName, f.face,
                      sizeof f.face);
  return 1;
}

int RecentListGet(const ToolState*, int n, char* buffer, int size) {
  char key[64];
  RecentKey(n, key, sizeof key);
  // An entry stored as empty text still counts as present, because GetText tells it from a missing
  // key. For a missing entry the answer is 0 and the buffer holds "".
  return ToolSection(STR_RECENT_SECTION).GetText(key, "", buffer, std::min(size, TOOL_NAME_BYTES));
}

// Entries have to be filled from 0 without gaps, because RecentListCount stops at the first
// missing one.
void RecentListSet(const ToolState*, int n, LPCSTR text) {
  char key[64];
  RecentKey(n, key, sizeof key);
  ToolSection(STR_RECENT_SECTION).SetText(key, text);
}

// Counts by reading: with entries 0, 1 and 3 present the answer is 2, and entry 3 is not seen. The
// result is also the number of the first free entry.
int RecentListCount(const ToolState* state) {
  char name[TOOL_NAME_BYTES];
  int n = 0;
  while (RecentListGet(state, n, name, sizeof name)) ++n;
  return n;
}
