// The button palette of the Customize dialog's toolbars page: a toolbar inside the page that
// shows the buttons of one menu group, all enabled and unchecked. A button pressed on it becomes
// the toolbars' customise selection and is dragged as a copy onto a toolbar of the main frame,
// or onto empty screen space to make a new floating toolbar; dropped on the sheet it is
// dropped nowhere. The page owns the bar. GUI thread only.
#pragma once
#include "ui/frame/toolbars/app_toolbar.h"

class CButtonPreviewBar : public CAppToolbar {
 public:
  static constexpr UINT WINDOW_ID = 0xE800;
  // The page's static that shows the description of the button under the mouse.
  static constexpr int ID_DESCRIPTION = 1000;

  CButtonPreviewBar();

  // A child of `page` at `rect` (page coordinates), topmost among the page's children.
  BOOL CreatePreview(CWnd* page, const RECT& rect);

  // The buttons of the main menu's pop-up named `group` (cleaned text) whose entries are marked
  // T, with its separators; the answer (also kept in m_found) is 1 when a button was made.
  int FillFromMenu(const char* group);
  // The forty script buttons of the user command (provider, item), one a script glyph, then
  // after a separator one more with the first glyph, shown pressed; 1 when that one was made.
  int ShowUserCommandChoices(const char* provider, const char* item);
  // Every button gone; with `relayout` the empty bar laid out and repainted.
  void ClearPreview(bool relayout);
  // The first button of the command becomes the customise selection; 0 when there is none.
  int SelectButtonById(UINT id);
  // The buttons in rows inside the bar less 2 pixels, all enabled and unchecked, repainted.
  void LayoutPreview();

  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
  void ToolbarDragMove(POINT screen) override;
  HCURSOR ToolbarDragCursor(CAppToolbar* target) override;
  // The end of a button's drag: cancelled over the sheet, a new floating toolbar when no
  // toolbar took it.
  void ToolbarDropItem(POINT screen) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CWnd* m_page = nullptr;
  HWND m_topFrame = 0;
  RECT m_rect = {0, 0, 0, 0};  // client coordinates
  int m_found = 0;

 private:
  // The button under the client point (or the tracked one), unless a separator.
  CBarItem* ButtonAt(POINT client);
  bool OverSheet(POINT screen) const;
  void AddMenuButtons(HMENU menu, const char* group);
};

// The window without a parent or owner that `window` belongs to: the main frame behind a
// modal sheet.
HWND FindTopLevelFrame(HWND window);
