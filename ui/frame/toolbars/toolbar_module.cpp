/*
 * Sets up and tears down the state shared by all toolbars: the item and flyout tables, the glyph
 * renderer, the sounds and the drag cursors. The tables are kept as bare pointers, so the caller's
 * arrays must outlive the module. Lookups elsewhere read these globals directly and find empty
 * tables after the end. A flag pairs each start with one end, after which the module can be
 * started again.
 */
#include "ui/frame/toolbars/toolbar_module.h"

#include <iterator>

#include "framework/core/module_state.h"
#include "framework/doc/frame.h"
#include "platform/user/cursor.h"
#include "platform/user/window.h"
#include "ui/frame/toolbars/bar_tooltip.h"
#include "ui/frame/toolbars/frame_bar_list.h"
#include "ui/frame/toolbars/glyph_renderer.h"
#include "ui/frame/toolbars/launcher_button.h"
#include "ui/frame/toolbars/script_button.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "ui/frame/toolbars/toolbar_sounds.h"

const BarItemDesc* g_barItemDescs = nullptr;
int g_barItemDescCount = 0;
const FlyoutGroup* g_flyoutGroups = nullptr;
int g_flyoutGroupCount = 0;
HCURSOR g_barCursors[4] = {};
std::vector<BarItemKinds> g_addedBarItemKinds;

namespace {

constexpr UINT FIRST_BAR_CURSOR = 21763;

// The kinds of the bar system's own, whatever the start's table holds: the script button and
// the program launcher.
const BarItemDesc OWN_KINDS[] = {
    {SCRIPT_BUTTON_KIND, 0, CreateScriptButtonItem, SCRIPT_GLYPH_ROW_FIRST, 0},
    {ID_LAUNCHER, 0, CreateLauncherButtonItem, 0, 0},
};

bool g_started = false;

}  // namespace

bool ToolbarModuleStarted() { return g_started; }

void InitToolbarModule(const BarItemDesc* items, int itemCount, const FlyoutGroup* groups,
                       int groupCount, const UINT strips[5], int locked) {
  if (g_started) return;
  g_started = true;
  g_barCustomizeLocked = locked;
  g_barItemDescs = items;
  g_barItemDescCount = itemCount;
  g_flyoutGroups = groups;
  g_flyoutGroupCount = groupCount;
  AddBarItemKinds(OWN_KINDS, int(std::size(OWN_KINDS)));
  for (UINT sound : {SOUND_BAR_DOCK, SOUND_BAR_FLOAT, SOUND_FLYOUT_OPEN, SOUND_FLYOUT_CLOSE})
    SoundRegisterEvent(SoundEventName(sound), sound);
  g_glyphRenderer = new CGlyphRenderer;
  g_glyphRenderer->SetCellSizes(24, 24, 16, 16);
  g_glyphRenderer->LoadBitmaps(strips[0], strips[1], strips[2], strips[3], strips[4], 0);
  // The order matters: ToolbarDragCursor takes the resource id less 21763 as its index.
  for (int i = 0; i < 4; ++i)
    g_barCursors[i] = LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(FIRST_BAR_CURSOR + i));
}

// The cursors are not destroyed, because LoadCursorA hands out shared ones.
void ShutdownToolbarModule() {
  if (!g_started) return;
  g_started = false;
  delete g_glyphRenderer;
  g_glyphRenderer = nullptr;
  if (g_barToolTip) DestroyWindow(g_barToolTip);
  g_barToolTip = 0;
  g_lastTipBar = nullptr;
  g_lastTipHit = -1;
  g_lastTipInfo = {};
  g_toolbarDescs.clear();
  g_barItemDescs = nullptr;
  g_barItemDescCount = 0;
  g_flyoutGroups = nullptr;
  g_flyoutGroupCount = 0;
  g_addedBarItemKinds.clear();
}

// Tables are told apart by address, not by content; for a known address a different count is
// ignored.
void AddBarItemKinds(const BarItemDesc* items, int itemCount) {
  for (const BarItemKinds& kinds : g_addedBarItemKinds)
    if (kinds.items == items) return;
  g_addedBarItemKinds.push_back({items, itemCount});
}
