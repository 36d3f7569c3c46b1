// The picker's pop-up: a tool window at the picker's lower-left corner (above it when there is
// no room below) holding the choices as a cell list, with an optional command button under it.
// It closes on a choice, Enter, Esc, a press outside it (which goes no further) or the focus
// leaving it, and then tells its picker how it closed. It deletes itself with its window. GUI thread only.
#pragma once
#include "framework/wnd/controls.h"
#include "framework/wnd/tooltip_ctrl.h"
#include "platform/user/hooks.h"
#include "ui/controls/cell_list.h"

class CPickerButton;
class CPickerPopup;

inline constexpr UINT PICKER_LIST_ID = 200, PICKER_EXTRA_ID = 300;
inline constexpr int PICKER_EXTRA_ROW = 24;  // the extra button's row under the list
inline constexpr int PICKER_NONECELL_TIP = 0x7FFFFFFF;  // the none cell's tool id

// How the pop-up closed.
inline constexpr int PICKER_CLOSE_CHOSEN = 1, PICKER_CLOSE_CANCELLED = 2,
                     PICKER_CLOSE_EXTRA = 3;

// The pop-up's list: its cells drawn by the picker, a tooltip a cell (text from the picker).
class CPickerCellList : public CCellListCtrlEx {
 public:
  void DrawCell(HDC dc, int index, int left, int top, int right, int bottom) override;
  void DrawNoneCell(HDC dc, const RECT& rect) override;
  // The tooltip's text of cell `tool` (the none cell PICKER_NONECELL_TIP), at most 79 bytes.
  void TipText(UINT_PTR tool, char* out, int size);
  void EnableTips();

  CPickerButton* picker = nullptr;
  CPickerPopup* popup = nullptr;

 protected:
  // The cell under the mouse as the tooltip's one tool.
  void TrackTip(const MSG& msg);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CToolTipCtrl tips_;
  int tipCell_ = CELL_NONE;
};

// The extra button: its focus leaving the pop-up closes it like the list's.
class CPickerExtraButton : public CButton {
 public:
  CPickerPopup* popup = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CPickerPopup : public CWnd {
 public:
  explicit CPickerPopup(CPickerButton* owner) : picker(owner) {}
  ~CPickerPopup() override;

  // Creates, fills, places and shows the window and installs the mouse watch; false (nothing
  // left open, the object the caller's to delete) when any of it fails.
  BOOL Open();
  // Ends with `kind` and `value`: the focus goes back to the picker, which closes the pop-up.
  void Finish(int kind, int value);
  // The focus goes to `to`: outside the pop-up it hides and closes, telling the picker of a
  // focus lost elsewhere.
  void FocusLeaving(HWND to);
  // The picker goes away first: the pop-up closes without telling it.
  void Abandon();
  bool Contains(HWND window) const;
  CPickerCellList* List() { return &list; }

  // The open pop-up, or null.
  static CPickerPopup* Current();

  CPickerButton* picker;
  int closeKind = PICKER_CLOSE_CANCELLED;
  int closeValue = 16;
  CPickerExtraButton extra;
  CPickerCellList list;
  HHOOK mouseHook = 0;
  bool active = false;
  bool hookArmed = false;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
  // Sets the list up under the picker's settings; false when its window cannot be made.
  bool MakeList();
  void Place();
  // The picker's choice for a cell of the list.
  static int ChoiceOf(int cell);

  static LRESULT MouseHook(int code, WPARAM wParam, LPARAM lParam);

  bool owned_ = false;  // opened: the window's end deletes the object and tells the picker
  bool finishing_ = false;
};
