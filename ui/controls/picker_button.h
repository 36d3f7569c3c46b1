// The drop-down picker: a push button that shows the current choice (whatever a derived class
// draws) beside a drop-down arrow. A press or Space opens a pop-up with every choice as a cell;
// the arrow keys step the choice on the closed button. Everything is told to the parent
// through WM_NOTIFY with a PickerNotify. At most one pop-up is open in the program. GUI thread.
#pragma once
#include <cstdint>

#include "framework/core/fw_string.h"
#include "framework/wnd/wnd.h"

class CPickerPopup;

// Special choices.
inline constexpr int PICK_NOTHING = -5, PICK_SPECIAL = -4, PICK_NONECELL = -3;

// Flags.
inline constexpr uint32_t PICK_GRIDFRAMES = 0x1, PICK_NOFRAMES = 0x2, PICK_MAGNIFY = 0x10,
                          PICK_NONECELL_ON = 0x20, PICK_TOOLTIPS = 0x40,
                          PICK_ARROWSOPEN = 0x10000, PICK_EXTRABUTTON = 0x20000,
                          PICK_NOARROW = 0x40000;

// State bits.
inline constexpr uint32_t PICK_STATE_PUSHED = 0x1, PICK_STATE_BLANK = 0x2;

// Where an item is drawn.
inline constexpr int PICK_IN_POPUP = 1, PICK_ON_BUTTON = 2;

// Notification codes, and how a change happened: by mouse or keys, plus 1 from the pop-up.
inline constexpr int PICKN_HOVER = 1, PICKN_CLOSING = 2, PICKN_OPENED = 3, PICKN_CHANGING = 4,
                     PICKN_CHOSEN = 5, PICKN_CANCELLED = 6, PICKN_EXTRABUTTON = 7,
                     PICKN_FOCUSGAINED = 8, PICKN_FOCUSLOST = 9;
inline constexpr int PICK_HOW_MOUSE = 16, PICK_HOW_KEY = 32, PICK_FROM_POPUP = 1,
                     PICK_KEY_ON_BUTTON = 34;

// The record of every notification (lParam of WM_NOTIFY; wParam: the id, the code above it).
struct PickerNotify {
  uint32_t window;
  int32_t id;
  int32_t code;
  int32_t index;
  int32_t value;
};
static_assert(sizeof(PickerNotify) == 20);

class CPickerButton : public CWnd {
  DECLARE_DYNAMIC(CPickerButton)
 public:
  CPickerButton() = default;
  // An open pop-up closes with its picker, telling nobody.
  ~CPickerButton() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Overridable drawing, in this order. The background frames the content in the shadow
  // colour and insets `rect` by a pixel, when enabled, not blank and with a choice.
  virtual void DrawBackground(HDC dc, RECT* rect);
  virtual void DrawEmpty(HDC, const RECT&) {}
  virtual void DrawDisabled(HDC, const RECT&) {}
  virtual void DrawBlank(HDC, const RECT&) {}
  virtual void DrawItem(HDC, int index, const RECT& rect, int where) { (void)index, (void)rect, (void)where; }
  // A white cell crossed by two diagonals.
  virtual void DrawNoneCell(HDC dc, const RECT& rect, int where);
  virtual void DrawSpecial(HDC, const RECT&) {}

  // Overridable handlers; each sends its notification.
  virtual void PickChanging(int value);
  virtual void PickChosen(int value);
  virtual void PickCancelled(int value);
  virtual void PickExtraButton(int value);
  virtual void PickClosing();
  virtual void PickOpened();
  virtual void PickHover(int index);
  virtual void PickFocusGained();
  virtual void PickFocusLost();
  // The tooltip of a cell (-3 the none cell); empty by default.
  virtual void GetItemText(int index, CString& text) { (void)index, (void)text; }

  // Opens the pop-up unless one is open anywhere; 1 when it opened.
  BOOL OpenPopup();
  // An open pop-up closes without a word to the picker (which is going away).
  void DropPopup();
  // A valid choice (0 .. count - 1, or -3, -4, -5) becomes current and the face repaints;
  // another is refused (0).
  BOOL SetCurrent(int index);
  BOOL IsValidChoice(int index) const;

  int cellWidth = 16, cellHeight = 16;
  int popupCols = 8, popupRows = 6;
  uint32_t state = 0;
  int count = 0;
  int current = PICK_NOTHING;
  uint32_t flags = 0;
  CPickerPopup* popup = nullptr;

 protected:
  void Send(int code, int index, int value);
  // The content part of the client rectangle: inset by 3, the arrow part off the right.
  RECT ContentRect() const;
  void Paint(HDC dc);
  // The choice stepped by a key of its own; false for another key.
  bool StepByKey(UINT key);
  void SetPushed(bool pushed);
  // While captured: the press goes to the pop-up's list once the mouse is over it.
  void TrackPress(POINT client);
  bool IsPopupWindow(HWND window) const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  bool pressing_ = false;
};
