// The clock and date panes: the time of day without seconds and the long date in the user's
// locale, both in the tooltip and the prompt, refreshed once a minute by a thread timer that
// runs the application's idle update. A press is taken (there is no one program of the
// desktop's date and time settings to open); while a drag would customise the bar it is the
// bar's.
#pragma once
#include "ui/frame/toolbars/text_pane_item.h"

class CClockItem : public CWideButtonItem {
 public:
  CClockItem();
  // As a pane, then the minute timer.
  void Attach(CAppToolbar* bar, HFONT font) override;
  // The timer goes before the pane.
  void Delete() override;
  void Refresh() override;
  void GetTooltipText(CString& out) const override;
  void GetPromptText(CString& out) const override;
  BOOL IsEnabled() const override { return IsVisible(); }
  int OnButtonDown(UINT flags, int x, int y) override;

  UINT_PTR timerId = 0;
};

class CDateItem : public CClockItem {
 public:
  CDateItem();
  void Attach(CAppToolbar* bar, HFONT font) override { CWideButtonItem::Attach(bar, font); }
  void Refresh() override;
};

CBarItem* CreateClockItem();
CBarItem* CreateDateItem();

// The time without seconds and the long date now, in the user's locale.
CString ClockTimeText();
CString ClockDateText();
