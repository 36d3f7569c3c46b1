// The toolbar module: its start (the item kinds, the flyout groups and the glyph renderer, from
// the toolbox's start-up) and end.
#pragma once
#include <vector>

#include "platform/base/types.h"

class CFrameWnd;
class CWnd;
struct BarItemDesc;

// One flyout group of the toolbox: its key and the two values the flyout buttons read.
struct FlyoutGroup {
  UINT key;
  UINT value1;
  UINT value2;
};

// Keeps the tables (not owned), registers the bar sounds, makes the glyph renderer from the five
// strip ids and loads the cursors; the bar system's own kinds (the script button and the
// program launcher) are added to the table's. A second call before ShutdownToolbarModule does
// nothing.
void InitToolbarModule(const BarItemDesc* items, int itemCount, const FlyoutGroup* groups,
                       int groupCount, const UINT strips[5], int locked);
// The renderer, the tooltip and every registered description go.
void ShutdownToolbarModule();
bool ToolbarModuleStarted();
// Adds the item kinds of another module (the status bar's panes) to those given at the start;
// FindItemDesc looks in them after the start's. A table given again is not added twice; the
// module's end forgets them.
void AddBarItemKinds(const BarItemDesc* items, int itemCount);
// The item kinds and flyout groups given at the start.
extern const BarItemDesc* g_barItemDescs;
extern int g_barItemDescCount;
extern const FlyoutGroup* g_flyoutGroups;
extern int g_flyoutGroupCount;
// The kinds added by AddBarItemKinds.
struct BarItemKinds {
  const BarItemDesc* items;
  int count;
};
extern std::vector<BarItemKinds> g_addedBarItemKinds;
// The four cursors of item dragging (21763-21766), loaded at the start.
extern HCURSOR g_barCursors[4];
