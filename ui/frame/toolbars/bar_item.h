// Bar items: the cells of a toolbar (buttons, separators, panes), small objects without windows
// that their bar lays out, paints and feeds with input. Items are made by the creators named in
// BarItemDesc records; the bar that holds an item owns it and frees it through Delete.
#pragma once
#include "framework/core/archive.h"
#include "framework/core/fw_string.h"
#include "framework/wnd/gdi.h"

class CAppToolbar;
class CBarItem;

// Dock side codes, also the items' orientation codes (4 and 5 are vertical); SIDE_OWN asks
// GetRect for the item's own orientation.
enum BarSide { SIDE_FLOATING = 1, SIDE_TOP = 2, SIDE_BOTTOM = 3, SIDE_LEFT = 4, SIDE_RIGHT = 5,
               SIDE_OWN = 6 };
inline bool SideIsVertical(int side) { return side == SIDE_LEFT || side == SIDE_RIGHT; }

using BarItemCreator = CBarItem* (*)();

// One kind of item: its command, the command of its vertical variant (0: the item serves both
// orientations), its creator and its glyph (rows of 1000 and above are the second glyph set).
struct BarItemDesc {
  UINT commandId;
  UINT alternateId;
  BarItemCreator creator;
  UINT glyphRow;
  UINT glyphColumn;
};

class CBarItem {
 public:
  CBarItem() = default;
  CBarItem(const CBarItem&) = delete;
  CBarItem& operator=(const CBarItem&) = delete;

  // The operations in their fixed order; the slots marked unused are called by no bar.
  virtual void Delete();
  virtual void Attach(CAppToolbar* bar, HFONT font);
  virtual void DestroyChildWindow() {}
  virtual BOOL IsSameAs(const CBarItem* other) const { return other && other->commandId == commandId; }
  virtual BOOL BeginsGroup() const { return FALSE; }
  virtual BOOL IsSeparator() const { return FALSE; }
  virtual int UnusedSlot7() { return 0; }
  virtual int UnusedSlot8() { return 0; }
  virtual BOOL CanTakeFocus() const { return FALSE; }
  virtual BOOL IsTabStop() const { return FALSE; }
  virtual BOOL CanResize() const { return FALSE; }
  virtual UINT GetStringId() const { return commandId; }
  virtual UINT GetCommandId() const { return commandId; }
  virtual void GetPromptText(CString& out) const;
  virtual void GetTooltipText(CString& out) const;
  virtual int UnusedSlot16() { return 0; }
  virtual void Draw(CDC*) {}
  virtual void DrawDragFrame(CDC* dc);
  virtual void GetRect(RECT* out, int side) const;
  virtual int UnusedSlot20() { return 0; }
  virtual void SetOrientation(int side) { orientation = side; }
  virtual void SetFont(HFONT) {}
  virtual void Show(BOOL) {}
  virtual void Enable(BOOL) {}
  virtual BOOL IsEnabled() const { return FALSE; }
  virtual BOOL IsVisible() const { return FALSE; }
  virtual void SetCheck(int) {}
  virtual void SetText(const char*) {}
  virtual void SetSize(int, int) {}
  virtual void SetTextWidth(int) {}
  virtual int GetMinLength() const { return 0; }
  virtual void SetCommandValue(int) {}
  virtual void Refresh() {}
  virtual int Serialize(CArchive& ar, int version);
  virtual int OnContextMenu(int, int) { return 0; }
  virtual int OnButtonDown(UINT, int, int) { return 0; }
  virtual int OnButtonUp(UINT, int, int) { return 0; }
  virtual int OnButtonDblClk(UINT, int, int) { return 0; }
  virtual int OnRButtonDown(UINT, int, int) { return 0; }
  virtual int OnRButtonUp(UINT, int, int) { return 0; }
  virtual int OnMouseMove(UINT, int, int) { return 0; }
  virtual int OnRButtonDblClk(UINT, int, int) { return 0; }
  virtual void OnCancelMode() {}
  virtual LRESULT OnFrameNotify(UINT, WPARAM, LPARAM) { return 0; }
  virtual int OnTrackMove(UINT, int, int) { return 0; }
  virtual int OnTrackRelease(UINT, int, int) { return 0; }
  virtual int UnusedSlot44() { return 0; }
  virtual void OnNewOwner() {}

  // Takes the command and the glyph of `desc`.
  void InitFromDesc(const BarItemDesc* desc);
  // vertRect for sides 4 and 5 (SIDE_OWN: the item's own), else horzRect.
  const RECT& RectFor(int side) const;

  UINT commandId = 0;
  CBarItem* horzTwin = this;
  CBarItem* vertTwin = nullptr;
  UINT glyphRow = 0;
  UINT glyphColumn = 0;
  int orientation = SIDE_TOP;  // until the bar's first SetOrientation
  CAppToolbar* bar = nullptr;
  RECT horzRect = {0, 0, 0, 0};
  RECT vertRect = {0, 0, 0, 0};
  int placed = 0;
  const BarItemDesc* desc = nullptr;
  UINT barValue = 0;
  UINT updateGroups = 0;
  UINT itemFlags = 0;  // 0x1: the item owns a child window

 protected:
  virtual ~CBarItem() = default;
};

// What every button-like item has: enabled, shown and a button size.
class CToolButtonItem : public CBarItem {
 public:
  CToolButtonItem();
  void Attach(CAppToolbar* bar, HFONT font) override;
  void Show(BOOL show) override { shown = show; }
  void Enable(BOOL enable) override { enabled = enable; }
  BOOL IsEnabled() const override { return enabled; }
  BOOL IsVisible() const override { return shown; }
  void SetSize(int cx, int cy) override;

  // The item's rectangle of its own orientation, invalidated in the bar.
  void Invalidate(BOOL erase);
  // Both rectangles to (x, y), their sizes kept.
  virtual void MoveTo(int x, int y);

  int enabled = 0;
  int buttonWidth = 24;
  int buttonHeight = 22;
  int shown = 0;
};

// The gap between groups: 7 pixels long, a button high, the same on vertical bars.
class CSeparatorItem : public CToolButtonItem {
 public:
  CSeparatorItem();
  BOOL IsSeparator() const override { return TRUE; }
  void GetRect(RECT* out, int) const override { *out = horzRect; }
};

// An item that takes the keyboard focus (the property bar's fields): Tab moves among them, Enter
// commits and Esc cancels each of them.
class CFocusBarItem : public CToolButtonItem {
 public:
  BOOL CanTakeFocus() const override { return TRUE; }
  BOOL IsTabStop() const override { return TRUE; }
  virtual void TakeFocus() {}
  virtual BOOL HasInnerFocusParts() const { return FALSE; }
  // TRUE when the focus moved to another part of the item.
  virtual BOOL MoveInnerFocus(BOOL) { return FALSE; }
  virtual void Commit() {}
  virtual void Cancel() {}
};

CBarItem* CreateBarItem();
CBarItem* CreateSeparatorItem();

// What a stored layout may give as a coordinate: the window system's range. A rectangle is
// usable within it and not upside down.
inline constexpr LONG BAR_COORD_MAX = 32767;
bool BarRectUsable(const RECT& r);

// The prompt (before the first newline) or the tooltip (after it) of string `id`; both empty
// for id 0, a missing string or a string without a newline.
void BarItemStringPart(UINT id, bool tooltip, CString& out);

// Whether a press on an item customises the bar (drags the item) rather than pressing it:
// Alt-drag is allowed, customising is not locked, and the Customize dialog is open or Alt is
// down now.
int IsCustomizeDrag();
// The system runs large fonts: dialog base units of 10 x 20.
bool UiIsLargeFonts();
extern int g_barAltDragEnabled;   // 1 at start; 0 while editing in place in a container
extern int g_barCustomizeLocked;  // set at the bar system's start
extern int g_barCustomizeMode;    // the Customize dialog is open
