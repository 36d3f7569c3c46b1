/*
 * Puts brushes back to the settings of a default file, at three scopes: the current brush, all
 * brushes of its variant, or every variant of the tool's family. The wider scopes are built on the
 * narrower work, and each brush passes through the tool state on its way from the default file to
 * the user's file. The state therefore ends up holding whichever brush was copied last, and
 * BrushResetCommand reloads it before refreshing the page and the panels.
 */
#include "tools/settings/pages/brush_resets.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/docclass/shell_hooks.h"
#include "document/tool_ids.h"
#include "foundation/ui/wait_cursor.h"
#include "tools/brush_presets.h"
#include "tools/settings/brush_variants.h"
#include "tools/settings/pages/brush_name_list.h"
#include "tools/settings/panel_notify.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/tool_settings_io.h"
#include "tools/tool_state.h"

namespace {

constexpr UINT STR_DEFAULTS_PAINT = 7612, STR_DEFAULTS_EFFECT = 7615, STR_DEFAULTS_CLONE = 7616;

// The section of brush `name` of the state's variant.
std::string NamedSection(const ToolState* state, const std::string& name) {
  char variant[TOOL_NAME_BYTES];
  BrushVariantSection(state, variant);
  return std::string(variant) + name;
}

// The settings of section `section` from the default file into the state, then kept in the
// user's family file.
void CopyBrush(ToolState* state, LPCSTR defaults, const std::string& section) {
  {
    // The block ends this object before the user's file is opened, so the settings are read from
    // the default file and stored in the other.
    const CNamedSettingsFile from(defaults);
    BrushPresetApply(section.c_str(), state);
  }
  char user[MAX_PATH];
  BrushFamilyFilePath(state, user);
  const CAltSettingsFile to(user);
  BrushPresetStore(section.c_str(), state);
}

// The default file's names of the state's variant; false when it counts a brush it does not
// name (a damaged file).
bool DefaultNames(const ToolState* state, LPCSTR defaults, std::vector<std::string>* names) {
  char variant[TOOL_NAME_BYTES];
  BrushVariantSection(state, variant);
  const CNamedSettingsFile from(defaults);
  const int count = BrushFamilyGetPresetCount(state, variant);
  // A count of 0 is valid and gives an empty list with true. On false the list may already hold
  // some names, so the caller must not use it.
  if (count < 0) return false;
  for (int i = 1; i <= count; ++i) {
    char name[TOOL_NAME_BYTES];
    BrushPresetName(state, name, state->variantId, i, variant);
    if (!name[0]) return false;
    names->push_back(name);
  }
  return true;
}

}  // namespace

bool BrushDefaultsPath(const ToolState* state, char* out) {
  // Tools other than the effect and clone families use the paint defaults.
  const UINT name = state->toolId == TOOL_EFFECT_FAMILY  ? STR_DEFAULTS_EFFECT
                    : state->toolId == TOOL_CLONE_FAMILY ? STR_DEFAULTS_CLONE
                                                         : STR_DEFAULTS_PAINT;
  struct stat st;
  return ToolConfigPath(name, out) && stat(out, &st) == 0 && S_ISREG(st.st_mode);
}

bool BrushResetBrush(ToolState* state) {
  char defaults[MAX_PATH], variant[TOOL_NAME_BYTES], name[TOOL_NAME_BYTES];
  if (!BrushDefaultsPath(state, defaults)) return false;
  BrushVariantSection(state, variant);
  BrushPresetName(state, name, state->variantId, state->presetIndex, variant);
  CopyBrush(state, defaults, NamedSection(state, name));
  state->presetChanged = 0;
  return true;
}

bool BrushResetVariant(ToolState* state) {
  char defaults[MAX_PATH], variant[TOOL_NAME_BYTES], user[MAX_PATH];
  std::vector<std::string> names;
  // Both checks come before the first write, so a missing or damaged default file leaves the
  // user's brushes as they were.
  if (!BrushDefaultsPath(state, defaults) || !DefaultNames(state, defaults, &names)) return false;
  BrushVariantSection(state, variant);
  BrushFamilyFilePath(state, user);
  const int count = int(names.size());
  const int userCount = BrushFamilyGetPresetCount(state, variant);
  // The user's brushes the default names do not take over could never be reached again.
  for (int i = 1; i <= userCount; ++i) {
    char name[TOOL_NAME_BYTES];
    BrushPresetName(state, name, state->variantId, i, variant);
    // With user names A, B, C and default names B, D, the sections of A and C are removed here.
    // Entries 1 and 2 then become B and D, entry 3 is emptied and the count drops to 2. The
    // removal has to precede the renaming, since the old names are read from those same entries.
    if (std::find(names.begin(), names.end(), name) != names.end()) continue;
    const CAltSettingsFile file(user);
    ToolSection(NamedSection(state, name).c_str()).Remove();
  }
  for (int i = 1; i <= count; ++i) {
    BrushPresetSetName(state, i, names[size_t(i - 1)].c_str());
    CopyBrush(state, defaults, NamedSection(state, names[size_t(i - 1)]));
  }
  // The names past the default file's count go with their brushes.
  for (int i = count + 1; i <= userCount; ++i) BrushPresetSetName(state, i, "");
  BrushFamilySetPresetCount(state, variant, count);
  // The first default brush becomes the variant's choice, or the unnamed one (-1) when the
  // defaults name none.
  BrushFamilySetPreset(state, variant, count > 0 ? 1 : -1);
  state->presetChanged = 0;
  return true;
}

bool BrushResetFamily(ToolState* state) {
  const int first = BrushFamilyFirstVariant(state->toolId);
  const int n = BrushFamilyVariantCount(state->toolId);
  const int kept = state->variantId;
  bool ok = n > 0;
  for (int i = 0; i < n && ok; ++i) {
    // BrushResetVariant works on the variant in the state, so variantId is lent to the loop: first
    // 10 and n 3 visit 10, 11 and 12. The first failure stops it, and variants already done stay
    // reset.
    state->variantId = first + i;
    ok = BrushResetVariant(state);
  }
  // Restored after a failure too, so the user's variant does not change.
  state->variantId = kept;
  return ok;
}

bool BrushResetCommand(HWND page, UINT command, ToolState* state) {
  if (command != CMD_BRUSH_RESET_BRUSH && command != CMD_BRUSH_RESET_VARIANT &&
      command != CMD_BRUSH_RESET_FAMILY)
    return false;
  WaitCursorBegin();
  const bool done = command == CMD_BRUSH_RESET_BRUSH     ? BrushResetBrush(state)
                    : command == CMD_BRUSH_RESET_VARIANT ? BrushResetVariant(state)
                                                         : BrushResetFamily(state);
  WaitCursorEnd();
  // The command was recognised, hence true, but without a completed reset nothing is reloaded or
  // redrawn.
  if (!done) return true;
  if (command != CMD_BRUSH_RESET_BRUSH) {
    char variant[TOOL_NAME_BYTES];
    BrushVariantSection(state, variant);
    // Matches the choice BrushResetVariant stored in the file: entry 1, or -1 without names.
    state->presetIndex = BrushFamilyGetPresetCount(state, variant) > 0 ? 1 : -1;
  }
  // Needed after a wider reset because the state still holds the last brush copied, which may
  // belong to another variant.
  BrushFamilyLoad(state, 0);
  BrushNamesForget();
  BrushNamesFill(page, state);
  ShellHooksOf().refreshCurrentTool();
  NotifyPanelsObjectsChanged(1);
  g_propBarState.libraryListsStale = 1;
  return true;
}
