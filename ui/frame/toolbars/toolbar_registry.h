// The toolbar registry: the descriptions of the built-in toolbars, look-ups of item kinds and
// flyout groups, the operations on a frame's toolbars by id and name (find, show, reset,
// delete), forced command-state updates, and the bar menu of the right mouse button.
#pragma once
#include <memory>
#include <vector>

#include "ui/frame/toolbars/toolbar_desc.h"
#include "ui/frame/toolbars/toolbar_module.h"

class CFrameWnd;

// The registered descriptions, in registration order; the module owns them.
extern std::vector<std::unique_ptr<CToolbarDesc>> g_toolbarDescs;

// Registers a built-in toolbar. `flags` & 0xF00 picks where it starts (0 top, 0x100 bottom,
// 0x200 left, 0x400 right, 0x800 floating), bit 1 shows it; `place` is the docked position
// (top-left) or the floating size, or null.
void RegisterToolbar(const char* name, int barId, const int* ids, int count, UINT flags,
                     const POINT* place, UINT value);
CToolbarDesc* FindToolbarDesc(int barId);
const BarItemDesc* FindItemDesc(UINT commandId);
CBarItem* CreateItemFromDesc(const BarItemDesc* desc);
bool FindFlyoutGroupValue1(UINT key, UINT& value);
bool FindFlyoutGroupValue2(UINT key, UINT& value);

// Toolbars of a frame (null: the active dock frame).
// The program's toolbars of the frame's list, in order.
std::vector<CAppToolbar*> FrameToolbars(CFrameWnd* frame);
CAppToolbar* FindBarById(int id, CFrameWnd* frame);
CAppToolbar* FindBarByName(const char* name, CFrameWnd* frame);
// The smallest id 1..999 no toolbar of the frame has; 0 when all are taken.
int FindFreeBarId(CFrameWnd* frame);
// String 21767 formatted with 1, 2, ... up to 999 until no toolbar has the name.
void MakeUniqueBarName(CFrameWnd* frame, CString& name);
// Shown at once, the frame's rows that overhang are wrapped.
void ShowBar(CAppToolbar* bar, BOOL show, BOOL delay);
bool ShowBarById(int id, BOOL show, CFrameWnd* frame);
bool IsBarVisibleById(int id, CFrameWnd* frame);
// A built-in toolbar whose buttons may change gets its buttons of the built-in layout back, or
// without one its registered buttons.
bool ResetButtons(CAppToolbar* bar);
// A toolbar the user made goes, window and all; built-in ones stay (false).
bool DeleteBar(CAppToolbar* bar);
// Shows the toolbars of `show` and hides those of `hide` (ids, each list ended by 0), then lays
// the frame out once and wraps the rows that overhang.
void ShowBarsByIdLists(const int* show, const int* hide, CFrameWnd* frame);
void SetToolbarMargin(CFrameWnd* frame, int margin);
// Floating toolbars of the frame show a caption or not, from now on and in the frames they
// float in.
void SetFloatingCaptions(CFrameWnd* frame, bool on);
// The command state of the items whose update groups meet `mask` (0: all), now: the frame's
// pane bar first, then its listed toolbars.
void UpdateBarsNow(UINT mask, CFrameWnd* frame);
// The bar menu: the Toolbars dialog and Customize entries (from the halves of string 21766),
// then a checked entry (bar id + 3) for each listed toolbar, at most 15. Choosing an entry
// shows or hides its bar; the Toolbars entries run the Toolbars dialog.
void ShowBarMenu(CAppToolbar* bar, int x, int y);
// The menu ShowBarMenu tracks, from the text of string 21766; the caller destroys it.
HMENU BuildBarMenu(CAppToolbar* bar, const CString& text);
// What a chosen entry of the bar menu does.
void RunBarMenuCommand(CAppToolbar* bar, HMENU menu, UINT command);

inline constexpr UINT BAR_MENU_TOOLBARS = 1;
inline constexpr UINT BAR_MENU_MORE = 2;
inline constexpr UINT BAR_MENU_CUSTOMIZE = 0xD066;
inline constexpr int BAR_MENU_MAX_BARS = 15;
