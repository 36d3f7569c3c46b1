// The pane that runs a settings sheet for a part of the document window: it owns one pane sheet
// (caption string 21919), fills it, runs it modally and, on OK, takes its values back. What it
// fills and takes back is the business of the pane derived from it. Made for one run and deleted
// after it. The sheet carries the caption's help button, hands Apply and OK to every page as
// commands once the page shown has taken its input, and passes help on to the page shown. GUI
// thread only.
#pragma once
#include <cstdint>

#include "ui/controls/frame_pane.h"
#include "ui/options/pane_sheet.h"

class CWnd;

inline constexpr UINT SHEET_PANE_CAPTION = 21919;

// Sends the message to each page window of the sheet in order (pages never shown have none).
// For the messages of TabMsgHasResult the answer is 1 AND-ed with every page's answer, else 1.
LRESULT PaneSheetBroadcast(CPropertySheet* sheet, UINT message, WPARAM wParam, LPARAM lParam);

class CSheetPaneSheet : public CPaneSheet {
  DECLARE_DYNAMIC(CSheetPaneSheet)
 public:
  CSheetPaneSheet(LPCSTR caption, uint32_t flags, CWnd* parent);

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;

 protected:
  // Apply (0x3021) and OK go to the pages as those commands; OK then ends the sheet with 1.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // A help request goes on to the page shown; one that comes back from it is not sent again.
  LRESULT OnHelpInfo(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The page shown takes its input; when it does, every page hears the command. False when it
  // refused.
  bool HandToPages(UINT command);

  bool m_modal = false;
  bool m_passingHelp = false;
};

class CSheetPane : public CFramePane {
  DECLARE_DYNAMIC(CSheetPane)
 public:
  // The sheet of `flags` (the pane sheet's page flags) over `parent`.
  CSheetPane(uint32_t flags, CWnd* parent);
  ~CSheetPane() override;

  // Load; when it succeeded and the sheet ran to OK, what Apply answers, else Load's answer.
  int Invoke() override;
  // The sheet filled; nonzero when it may run. The base fills nothing.
  virtual int Load() { return 1; }
  // 1 when the sheet's modal run ended with OK.
  virtual int Run();
  // The sheet's values taken back; nonzero when they were. The base takes nothing.
  virtual int Apply() { return 1; }

  // The sheet's ratio and its unit.
  void GetRatioUnit(int32_t* unit);
  void SetRatioUnit(int32_t unit);
  void GetRatio(double* ratio);
  void SetRatio(double ratio);

  CPaneSheet* sheet;  // owned
};
