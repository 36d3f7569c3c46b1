// The tool settings roll-up (panel 12015): a tab control whose pages show the settings of the
// current tool, rebuilt when the tool changes and kept in step with the panel notices; and
// the helpers the pages share: the merge-mode list and the pick tools' mode. The panel's
// procedure answers ROLLUP_NOT_CONSUMED for what the roll-up page should handle itself.
// GUI thread only.
#pragma once
#include "platform/base/types.h"

struct DrawContext;
struct ToolState;

// The panel's controls.
inline constexpr int TOOL_PANEL_TAB = 400;
inline constexpr int TOOL_PANEL_LIBRARY_BUTTON = 102;  // the brush families
inline constexpr int TOOL_PANEL_PICK_BUTTON = 262;     // the pick tools
inline constexpr int TOOL_PANEL_STROKE_BUTTON_1 = 446;  // the path stroke tool
inline constexpr int TOOL_PANEL_STROKE_BUTTON_2 = 453;
inline constexpr int TOOL_PANEL_MERGE_COMBO = 286;  // on a page
inline constexpr UINT TOOL_PANEL_STR_READ_ONLY = 2050;

// Made with the panel and freed with it.
extern DrawContext* g_panelCtx;
// The tool the panel was last built for; -1 while it is closed.
extern int g_panelToolId;

INT_PTR ToolPanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Builds the tabs and pages of the current tool and sizes the panel.
void ToolPanelBuild(HWND window);
// Removes the tabs and destroys the pages.
void ToolPanelClear(HWND window);
// Fits the tab control around the page shown and the panel around the tab control (or around
// the tool's buttons).
void ToolPanelLayout(HWND window);
// The pick tools only: shows the tab of the tool's settings page; with `apply` the page
// (245 + index) becomes the tool's settings page and pick mode.
void ToolPanelSelectPage(HWND window, int page, int apply);
// The pages refreshed from the tool state: the shown page's merge-mode list refilled.
void ToolPanelRefreshPage(HWND window);
// The page set of the current tool.
void ToolPanelFillTabs(HWND window);
// The roll-up's page template for tab `tab` of `toolId`; 0 when the tool's tabs have none.
UINT ToolPanelPageTemplate(int toolId, int tab);
// The pick tools only: their handle style for settings page `type`; the tool is refreshed and
// the panels are told the mask changed.
void SetPickMode(int type);
// The pick tools only: the pixel the active document's selection turns round becomes the pick
// centre.
void CentrePickPivot(ToolState* state);
// Fills combo 286 of `window` with the merge modes of the active document's image type.
void FillMergeModeCombo(HWND window, ToolState* state);
// Fills `combo` with the merge modes of `imageType` (-5, no document: every one), each entry's
// data its string id, and selects the state's mode; a mode the type does not allow becomes
// 6350, in the state too.
void FillMergeModesForType(HWND combo, int imageType, ToolState* state);
// The same for a mode kept elsewhere: answers the mode selected, 6350 for one not allowed.
int FillMergeModeIds(HWND combo, int imageType, int mode);
// Opens the tool settings roll-up.
void ShowToolSettingsPanel();
