// Access to the roll-up panels by panel id for code all over the program: the host (the
// roll-up manager of the main frame) reached through one pointer under two names, and
// functions that take the host and answer a neutral result when it is null (before the main
// frame makes it and after it is gone). GUI thread only.
#pragma once
#include "document/commands/object_ids.h"
#include "platform/base/types.h"

// Panel ids: the panels' dialog template ids.
inline constexpr int PANEL_OBJECTS = 12005;
inline constexpr int PANEL_COLOUR = 12007;
inline constexpr int PANEL_TOOL_SETTINGS = 12015;
inline constexpr int PANEL_CHANNELS = 12024;
inline constexpr int PANEL_MACRO = 12025;
inline constexpr int PANEL_LIBRARY = 12029;
inline constexpr int PANEL_ALL = -1;  // every panel of both lists

// The panels' notifications; 1226 and 1227 (PANEL_OBJECTS_CHANGED, PANEL_DOCUMENT_CHANGED)
// come with the object commands' ids.
inline constexpr UINT PANEL_TOOL_CHANGED = 1224;
inline constexpr UINT PANEL_VIEW_SCROLLED = 1232;
inline constexpr UINT PANEL_GEOMETRY_CHANGED = 1233;
inline constexpr UINT PANEL_MASK_CHANGED = 1234;
inline constexpr UINT PANEL_TOOL_SETTINGS_CHANGED = 1248;

// What the roll-up manager offers the access functions.
class CRollupHost {
 public:
  // The panel's open-state word; 0 when no such panel exists.
  virtual int GetPanelState(int panelId) = 0;
  // The open panel's window, null when the panel is not open.
  virtual HWND GetPanelWindow(int panelId) = 0;
  // Posts to the open panel's window; a negative id posts to the panels of both lists.
  virtual BOOL PostToPanel(int panelId, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // Resizes the panel's window (not moved), keeps the size and lays its group out; 0 when the
  // panel has no window.
  virtual int SizePanel(int panelId, int x, int y, int width, int height) = 0;
  // The panel's kept rectangle; 0 when the panel has no window.
  virtual int GetPanelRect(int panelId, RECT* rect) = 0;
  virtual void ShowAll(int show) = 0;
  // The command id the host keeps for a key, 0 for none.
  virtual UINT CommandForKey(UINT key) = 0;
  virtual HWND GetOwner() = 0;
  virtual void SetPanelFlag(int panelId, int value) = 0;

 protected:
  ~CRollupHost() = default;
};

// The program's host; the shell sets it.
extern CRollupHost* g_rollupHost;
extern CRollupHost*& g_rollupPanels;

// The panel's open-state word (0).
int RollupIsShown(CRollupHost* host, int panelId);
// The post's result (FALSE).
BOOL RollupPostMessage(CRollupHost* host, int panelId, UINT message, WPARAM wParam,
                       LPARAM lParam);
// The open panel's window (null).
HWND RollupGetWindow(CRollupHost* host, int panelId);
// Resizes the panel's window to width x height, its position kept (x and y are not used); 1,
// or 0 when it has no window (0).
int RollupSetPlacement(CRollupHost* host, int panelId, int x, int y, int width, int height);
// Copies the panel's kept rectangle; 1, or 0 when it has no window (0).
int RollupGetRect(CRollupHost* host, int panelId, RECT* rect);
// Hides every panel (nothing).
void RollupHideAll(CRollupHost* host);
// Sends the host's owner WM_COMMAND with the command id the host keeps for the key, when
// there is one and an owner (nothing).
void RollupSendKeyCommand(CRollupHost* host, UINT key);
// Sets the panel's flag word to 1 (nothing).
void RollupSetPanelFlag(CRollupHost* host, int panelId);
