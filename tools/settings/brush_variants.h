// The brush families' variants as the toolbox and the property bar choose them: the family of a
// variant command, the recent-variant list and the current variant copied into the property
// bar's shared state, and a variant chosen by its index. GUI thread only.
#pragma once
#include "platform/base/types.h"

struct ToolState;

// The variant commands: 20 for each family, 34600.. the paint, 34620.. the effect and 34640..
// the clone brushes.
inline constexpr UINT ID_SUBTOOL_FIRST = 34600, ID_SUBTOOL_LAST = 34659;
inline constexpr int SUBTOOLS_PER_FAMILY = 20;
// Every variant command less its variant's name string.
inline constexpr int SUBTOOL_VARIANT_OFFSET = 28105;

struct SubTool {
  int familyTool;  // 0: not a variant command
  int index;
  int variantId;  // the variant's name string
};
SubTool SubToolOf(UINT command);

// The variants a family offers (15, 11, 4; 0 for another tool) and its first variant's string.
int BrushFamilyVariantCount(int familyTool);
int BrushFamilyFirstVariant(int familyTool);

// The state's family into g_propBarState: its current variant, its count and the four recent
// variants (keys 7182-7185 of the family's section, 0 1 2 3 by default; always 0 1 2 3 for the
// clone brushes).
void BrushVariantsLoadRecent(const ToolState* state);
// Makes variant `index` of the state's family current: nothing (0) when the index is not below
// the count or is the current one. Otherwise the index heads the recent list unless it is in it
// already, the current brush is saved, `finishTool` (may be null) ends the tool's pending
// work, the recent list is kept in the settings file, and the variant and its current brush are
// loaded into the state. 1.
int BrushVariantSelect(ToolState* state, int index, void (*finishTool)());
