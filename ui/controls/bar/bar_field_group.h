// The property bar's number fields: a plain window that is a bar item (CBarField), the group of
// one or two unit spin fields stacked in it with text or glyph labels left and right of each
// (CBarFieldGroup), and the flat, compact field it makes by default (CBarUnitSpin), which gives
// the keyboard back to the document when its arrows are let go. The group owns its fields; the
// two fonts are shared and kept for the program's life.
#pragma once
#include "ui/controls/bar/prop_bar_item.h"
#include "ui/controls/unit_spin.h"

inline constexpr int FIELD_FONT_HEIGHT = 14;  // 15 with large fonts
inline constexpr int LABEL_FONT_HEIGHT = 14;

// The field font: the bar's font (`bar`'s WM_GETFONT) 14 pixels high, or with large fonts (a
// screen above 96 pixels per inch) 15 pixels of the Swiss family with no face named; null
// until it can be made. Each of the two is made once, when first asked for.
HFONT BarFieldFont(HWND bar);
HFONT BarFieldFontFor(HWND bar, bool large);
// The label font: the UI font 14 pixels high.
HFONT BarLabelFont();

class CBarField : public CWnd, public CPropBarItem {
  DECLARE_DYNAMIC(CBarField)
 public:
  ~CBarField() override;
  // Stores the window as the control, then the bar item's start.
  void Init(CAppToolbar* bar, HFONT font) { InitItem(bar, font, this); }
  void FocusItem() override { SetFocus(); }

 protected:
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CBarFieldGroup : public CBarField {
  DECLARE_DYNAMIC(CBarFieldGroup)
 public:
  CBarFieldGroup();
  ~CBarFieldGroup() override;

  // Makes the window and the fields, laid out under the labels.
  void Attach(CAppToolbar* bar, HFONT font) override;

  virtual CUnitSpinWnd* CreateField(int n);
  virtual void FieldsCreated() {}
  virtual void FieldKillFocus(int) {}
  virtual void FieldSetFocus(int) {}
  virtual void FieldCode1(int n) { NotifyOwner(1, n); }
  virtual void FieldCode2(int) {}
  virtual void FieldCode3(int n) { NotifyOwner(3, n); }
  virtual void FieldCode5(int) {}
  virtual void FieldCode4(int) {}

  // Posts WM_COMMAND (firstId or secondId, code) with the group's window to the bar.
  void NotifyOwner(int code, int n);
  // Typed text of the fields taken over, or reverted when it cannot be read; the second
  // field's answer (0 when there is none or it was not modified).
  int CommitEdits();
  void RevertEdits();

  void SetItemWidth(int width) override;
  void Enable(BOOL enable) override;
  int FocusStep(BOOL forward) override;
  void FocusItem() override;
  int LabelsWidth() const override;
  void Delete() override;

  int LeftMargin() const { return leftColumnWidth ? leftColumnWidth + 2 : 0; }
  int RightMargin() const { return rightColumnWidth ? rightColumnWidth + 2 : 0; }
  bool HasLabel(int place) const;

  int32_t firstId = 1;
  int32_t secondId = 2;
  uint32_t fieldStyle = SPIN_SIDEBYSIDE;
  CString labelTexts[4];  // row 1 left, row 2 left, row 1 right, row 2 right
  RECT labelImages[4] = {};
  SIZE labelSizes[4] = {};
  int32_t leftColumnWidth = 0;
  int32_t rightColumnWidth = 0;
  CUnitSpinWnd* firstField = nullptr;
  CUnitSpinWnd* secondField = nullptr;

 protected:
  void MeasureGroupLabels();
  void PaintLabels();
  void DeleteFields();
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CBarUnitSpin : public CUnitSpinWnd {
  DECLARE_DYNAMIC(CBarUnitSpin)
 public:
  CBarUnitSpin();
  // The shared field font, made from the bar's font on first use.
  void SetupFont() override;
  // After the release, a field holding the focus gives it to the main frame's active frame.
  void Release(int part) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The group item the field lies in, or null.
  CPropBarItem* GroupItem() const;
};
