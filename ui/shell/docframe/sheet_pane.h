// The pane that runs a settings sheet for a part of the document window: it owns one pane sheet
// (caption string 21919), fills it, runs it modally and, on OK, takes its values back. What it
// fills and takes back is the business of the pane derived from it. Made for one run and deleted
// after it. GUI thread only.
#pragma once
#include <cstdint>

#include "ui/controls/frame_pane.h"

class CPaneSheet;
class CWnd;

inline constexpr UINT SHEET_PANE_CAPTION = 21919;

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
