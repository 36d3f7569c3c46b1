// Brush-family presets: each of the three brush families keeps named presets of its variants
// in a settings file of its own, one section per variant and preset, the brush packed into one
// key of decimal integers separated by commas; the image stamp tool keeps one preset in its
// tool section. Changing a setting never overwrites a named preset: the changes go to the
// variant's unnamed preset. Texts read are outside input and read within their lengths.
#pragma once
#include "tools/tool_state.h"

inline constexpr int BRUSH_PRESET_NAME_CHARS = 25;
inline constexpr int BRUSH_PRESET_VALUES = 26;
inline constexpr int BRUSH_STAMP_PRESET_VALUES = 14;

// The family file of the record's tool: the path set (null: none) or the configuration
// folder's file of the family.
void BrushFamilyFilePath(const ToolState* state, char* out);
void BrushFamilySetFilePath(LPCSTR path);

// The family section followed by the variant's name (TOOL_NAME_BYTES).
void BrushVariantSection(const ToolState* state, char* out);
// A brush family's variant section and preset name, else the tool's name up to its first line
// break, at most 25 characters (TOOL_NAME_BYTES).
void BrushVariantTitle(const ToolState* state, char* out);

// Keys of a section of the family file: the number of presets and the selected one.
int BrushFamilyGetPresetCount(const ToolState* state, LPCSTR section);
void BrushFamilySetPresetCount(const ToolState* state, LPCSTR section, int count);
int BrushFamilyGetPreset(const ToolState* state, LPCSTR section);
void BrushFamilySetPreset(const ToolState* state, LPCSTR section, int index);
// The name of preset `presetIndex` of the section (at most 25 characters) from the family
// file; for -1 or 0 the variant's unnamed preset name. `out` holds TOOL_NAME_BYTES.
void BrushPresetName(const ToolState* state, char* out, int variantId, int presetIndex,
                     LPCSTR section);
// Names preset n of the record's variant section.
void BrushPresetSetName(const ToolState* state, int n, LPCSTR name);

// The preset of the section of the settings file in use: the packed values (a missing or bad
// number keeps its default, a short list the defaults of its tail), the texture or stamp
// sheet, the custom nib and the brush type.
void BrushPresetApply(LPCSTR section, ToolState* state);
void BrushPresetStore(LPCSTR section, ToolState* state);

// The family's variant (with `reload`, also the variant and preset choice from the files) and
// its preset; the preset flags are cleared.
void BrushFamilyLoad(ToolState* state, int reload);
void BrushFamilySave(ToolState* state);
