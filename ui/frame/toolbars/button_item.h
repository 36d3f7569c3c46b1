// Push-button items: the command buttons of the toolbars and the toolbox. A button has a press
// state and a check state, draws its glyph (or its text, or a user-drawn glyph) through the
// glyph renderer in the look of those states, and sends its command when a press is released
// over it. The toggle button flips its check on a click; the toolbox button sets it.
#pragma once
#include <cstdint>

#include "ui/frame/toolbars/bar_item.h"

class CTextButtonItem : public CToolButtonItem {
 public:
  ~CTextButtonItem() override;
  void Attach(CAppToolbar* bar, HFONT font) override;
  void Enable(BOOL enable) override;
  BOOL IsEnabled() const override { return enabled && shown; }
  void SetCheck(int value) override;
  void SetText(const char* value) override;
  void SetSize(int cx, int cy) override;
  void GetRect(RECT* out, int side) const override;
  void Draw(CDC* dc) override;
  int Serialize(CArchive& ar, int version) override;
  // While customising: the menu of the button's properties (returns 0 when it does not apply).
  int OnContextMenu(int x, int y) override;
  int OnButtonDown(UINT flags, int x, int y) override;
  int OnButtonUp(UINT flags, int x, int y) override;
  int OnMouseMove(UINT flags, int x, int y) override;
  int OnTrackMove(UINT flags, int x, int y) override;
  int OnTrackRelease(UINT flags, int x, int y) override;

  // Operations of the push buttons, in their order.
  virtual void Execute();
  virtual int GetCheck() const;
  virtual void SetPressed(BOOL pressed);
  virtual int HasDropArrow() const { return 0; }
  virtual void GetGlyph(UINT& row, UINT& column) const;
  virtual void DrawContent(CDC* dc, const RECT& rect, UINT flags);
  virtual void GetDefaultText(CString& out) const;
  virtual HMENU GetMenu() { return 0; }

  // The default text when none was set, else a placeholder.
  void EnsureText();
  // Ends a press held by this button without a repaint.
  void CancelPress();
  void SetShowText(BOOL show);
  // The properties sheet of the button's text and image; the button takes its edits on OK.
  void ShowProperties();
  // Lengths along the bar from the button size, or from the text when it shows.
  void UpdateLayout();
  // The glyph flags of the button's states now (GlyphFlags of the glyph renderer).
  UINT LookFlags() const;
  bool Pressed() const { return (buttonState & 0x3) == 2; }
  int CheckBits() const { return int(buttonState >> 2) & 0x3; }
  bool HoldsCapture() const;

  UINT buttonState = 0;  // bits 0-1 press (1 up, 2 down), 2-3 check (1 checked, 2 indeterminate)
  int horzLength = 0;
  int vertLength5 = 0;
  int horzLength2 = 0;
  int vertLength4 = 0;
  CString text;
  uint8_t* userGlyph = nullptr;  // owned, USER_GLYPH_BYTES
  UINT unusedWord = 0;
  int showText = 0;
  int customText = 0;

 protected:
  void SetPressState(bool down) { buttonState = (buttonState & ~0x3u) | (down ? 2u : 1u); }
  // Posts `id` (code 1) to the bar's owner, else to its parent.
  void PostCommand(UINT id);
  // The release of a press over the button: the command when it is down.
  virtual void Release();
  // A flyout bar closes after its button ran; true when it did.
  bool CloseFlyoutBar();
};

class CToggleButtonItem : public CTextButtonItem {
 public:
  int OnButtonUp(UINT flags, int x, int y) override;
};

// A tool button: a click checks it and never unchecks it.
class CToolboxItem : public CTextButtonItem {
 protected:
  void Release() override;
};

CBarItem* CreateTextButtonItem();
CBarItem* CreateToggleButtonItem();
CBarItem* CreateToolboxItem();
