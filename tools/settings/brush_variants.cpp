/*
 * Maps variant commands to a brush family and index, and moves the tool state from one variant of
 * a family to another. One table holds each family's tool, first variant id and count, so a
 * variant id is the family's first id plus the index. BrushVariantsLoadRecent fills the shared
 * property bar state, whose recent list BrushVariantSelect then edits and stores, so the list has
 * to be loaded for the same family before a choice is made.
 */
#include "tools/settings/brush_variants.h"

#include "tools/brush_presets.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/tool_settings_io.h"
#include "tools/tool_state.h"

namespace {

struct Family {
  int tool;
  int firstVariant;
  int count;
  UINT recentSection;  // 0: the recent list is fixed
};
constexpr Family FAMILIES[3] = {
    {TOOL_PAINT_FAMILY, 6495, 15, 7180},
    {TOOL_EFFECT_FAMILY, 6515, 11, 7181},
    {TOOL_CLONE_FAMILY, 6535, 4, 0},
};
constexpr UINT STR_RECENT_FIRST = 7182;

const Family* FamilyOf(int tool) {
  for (const Family& f : FAMILIES)
    if (f.tool == tool) return &f;
  return nullptr;
}

}  // namespace

SubTool SubToolOf(UINT command) {
  if (command < ID_SUBTOOL_FIRST || command > ID_SUBTOOL_LAST) return {0, 0, 0};
  // The rows of FAMILIES stand in the order of the command blocks. Command 34623 has offset 23: 23
  // / 20 picks row 1 and 23 % 20 gives index 3, so the variant is 6515 + 3 = 6518.
  const Family& family = FAMILIES[(command - ID_SUBTOOL_FIRST) / SUBTOOLS_PER_FAMILY];
  const int index = int(command - ID_SUBTOOL_FIRST) % SUBTOOLS_PER_FAMILY;
  return {family.tool, index, family.firstVariant + index};
}

int BrushFamilyVariantCount(int familyTool) {
  const Family* family = FamilyOf(familyTool);
  return family ? family->count : 0;
}

int BrushFamilyFirstVariant(int familyTool) {
  const Family* family = FamilyOf(familyTool);
  return family ? family->firstVariant : 0;
}

void BrushVariantsLoadRecent(const ToolState* state) {
  const Family* family = FamilyOf(state->toolId);
  if (family == nullptr) return;
  PropBarState& shared = g_propBarState;
  shared.currentVariant = state->variantId - family->firstVariant;
  shared.variantCount = family->count;
  for (int i = 0; i < PROP_BAR_RECENT_VARIANTS; ++i) {
    shared.recentVariants[i] =
        family->recentSection
            ? ToolSection(family->recentSection).Get(STR_RECENT_FIRST + UINT(i), i, 0, family->count - 1)
            : i;
  }
}

int BrushVariantSelect(ToolState* state, int index, void (*finishTool)()) {
  const Family* family = FamilyOf(state->toolId);
  PropBarState& shared = g_propBarState;
  if (family == nullptr || index < 0 || index >= family->count) return 0;
  // The state's variant decides what is current, not the shared copy; choosing it again saves
  // nothing and leaves the recent list alone.
  if (index == state->variantId - family->firstVariant) return 0;
  int* recent = shared.recentVariants;
  bool listed = false;
  for (int i = 0; i < PROP_BAR_RECENT_VARIANTS; ++i) listed = listed || recent[i] == index;
  if (!listed) {
    // Moves from the end so that no entry is overwritten before it is copied: 0 1 2 3 with 7
    // chosen becomes 7 0 1 2.
    for (int i = PROP_BAR_RECENT_VARIANTS - 1; i > 0; --i) recent[i] = recent[i - 1];
    recent[0] = index;
  }
  shared.currentVariant = index;
  // The state still names the old variant here, so this has to run before variantId changes below.
  BrushFamilySave(state);
  if (finishTool) finishTool();
  if (family->recentSection) {
    const ToolSection section(family->recentSection);
    for (int i = 0; i < PROP_BAR_RECENT_VARIANTS; ++i) section.Set(STR_RECENT_FIRST + UINT(i), recent[i]);
  }
  state->variantId = family->firstVariant + index;
  char variant[TOOL_NAME_BYTES];
  BrushVariantSection(state, variant);
  state->presetIndex = BrushFamilyGetPreset(state, variant);
  BrushFamilyLoad(state, 0);
  return 1;
}
