// The property bar's list of the current tool's merge mode: the names the active document's
// image allows, the choice written into the tool state. Every live list refreshes together at
// idle time; the bar owns each one.
#pragma once
#include "tools/settings/prop_bar_list.h"
#include "ui/controls/bar/bar_combo.h"

class CToolMergeModeList : public CBarCombo {
  DECLARE_DYNAMIC(CToolMergeModeList)
 public:
  static constexpr int WIDTH = 85;

  CToolMergeModeList();
  ~CToolMergeModeList() override;

  // Makes the window, then fills it.
  void Attach(CAppToolbar* bar, HFONT font) override;
  // The idle refresh: the list refilled when the image type changed or the names were asked
  // again (tool merge mode shown -1), the tool's name selected in every list when it changed.
  void Refresh() override;
  int OnSelChange() override;
  int OnComboSetFocus() override;

  // The choice at `position` as the tool's merge mode; 0 (nothing) unless the current tool has
  // one.
  int Choose(int position);

  using Instances = CPropBarInstances<CToolMergeModeList>;
};

CBarItem* CreateToolMergeModeList();
