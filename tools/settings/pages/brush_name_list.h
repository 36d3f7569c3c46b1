// The named brushes of the brush page's variant (combo 422): the unnamed brush first, then the
// variant's named brushes; choosing one, saving the brush under a name, deleting a name, and a
// modified named brush becoming unnamed. GUI thread only.
#pragma once
#include "platform/base/types.h"

struct ToolState;

inline constexpr int PAGE_BRUSH_NAMES = 422, PAGE_BRUSH_NAME_MENU = 309;
inline constexpr UINT CMD_BRUSH_NAME_DELETE = 34026, MENU_BRUSH_NAMES = 10216;
// A brush settings file past this many bytes takes no more names.
inline constexpr long BRUSH_FILE_MAX_BYTES = 32000;
inline constexpr UINT STR_BRUSH_FILE_FULL = 2071, STR_BRUSH_DEFAULT_KEPT = 2004,
                      STR_BRUSH_DELETE_ASK = 6550, STR_BRUSH_NAME_TAKEN = 1318;

// The combo filled with the state's variant's names, its current brush selected.
void BrushNamesFill(HWND page, const ToolState* state);
// The same into any combo box.
void BrushNamesFillList(HWND combo, const ToolState* state);
// Entry `index` of the variant's names (0 the unnamed brush) becomes the brush: its settings
// loaded into the state.
void BrushNamesChoose(ToolState* state, int index);
// A WM_COMMAND of the combo, the menu button 309 (its menu shown at the button), the delete
// command, the resets or the roll-up's save-as button (102): true when it was one of them.
bool BrushNamesCommand(HWND page, WPARAM wParam, ToolState* state);
// Menu 10216 of menu button 309 (its first popup, the caller destroys it with DestroyMenu of
// the returned bar): delete greyed while the combo shows the unnamed brush. Null when the
// module lacks it.
HMENU BrushNamesMenu(HWND page, HMENU* popup);
// The state's brush stored under a name asked of the user (the name dialog, 1318 when the name
// is taken, 2071 when the file is full): the name's entry number, or 0 when nothing was stored.
// The state's named brush is left for the caller to choose.
int BrushNamesStore(HWND owner, ToolState* state);
// Notice 1226: a modified named brush becomes the unnamed one, its name kept to propose at
// the next save-as.
void BrushNamesObjectsChanged(HWND page, ToolState* state);
// The page's last edited name is forgotten (a new page, another variant).
void BrushNamesForget();
// Save-as asks for the name through `ask` (null: the name dialog), which gets the proposed
// name and gives the chosen one: 1, or 0 when cancelled.
void BrushNamesSetAsk(int (*ask)(HWND owner, char* name));
