// The property bar's drop-down list: a combo box that is a bar item. Its notifications come
// back to it, one overridable handler a code; choosing an entry reports a commit to the bar and
// leaving it a cancel. The dropped list fits its items.
#pragma once
#include "framework/wnd/controls.h"
#include "ui/controls/bar/prop_bar_item.h"

class CBarCombo;

// The edit part of a drop-down combo: while customising, a press on it drags the item.
class CBarComboEdit : public CEdit {
 public:
  CBarCombo* owner = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CBarCombo : public CComboBox, public CPropBarItem {
  DECLARE_DYNAMIC(CBarCombo)
 public:
  CBarCombo();
  ~CBarCombo() override;

  // Makes the window (hidden, a child of the bar, CBS_DROPDOWNLIST unless `comboStyle` says
  // otherwise) when there is none, then starts the item.
  void Attach(CAppToolbar* bar, HFONT font) override;

  virtual int DropMax() const;
  virtual int DropMin() const;
  virtual int OnDropDown();
  virtual int OnCloseUp() { return 0; }
  virtual int OnDblClk() { return 0; }
  virtual int OnEditChange() { return 0; }
  virtual int OnEditUpdate() { return 0; }
  virtual int OnErrSpace() { return 0; }
  virtual int OnSelEndCancel() { return 0; }
  virtual int OnSelEndOk() { return 0; }
  virtual int OnComboKillFocus();
  virtual int OnSelChange();
  virtual int OnComboSetFocus() { return 0; }

  DWORD comboStyle = CBS_DROPDOWNLIST;
  CBarComboEdit edit;

 protected:
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
