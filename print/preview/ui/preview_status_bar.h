// The print preview's status bar (5017): what is selected on the sheet, the printer the job goes
// to, and which plates print, in two or three parts along the frame's bottom edge; while a menu
// item is highlighted it shows the item's prompt across its width instead. The texts are plain
// functions of the job, so that they can be had without a window.
#pragma once
#include <cstdint>
#include <string>

#include "framework/bars/control_bar.h"

class CPrintPreview;
struct PrintJob;

// Which parts an update redraws.
inline constexpr uint32_t PRV_STATUS_SELECTION = 1;
inline constexpr uint32_t PRV_STATUS_OUTPUT = 2;
inline constexpr uint32_t PRV_STATUS_PLATES = 4;

inline constexpr int PRV_STATUS_OUTPUT_WIDTH = 230;
inline constexpr int PRV_STATUS_PLATES_WIDTH = 125;

// The right edges of the parts for a client area `cx` x `cy`: three parts with separations, two
// without (the last one running to the end of the bar); the number of parts.
int PrvStatusPartEdges(int cx, int cy, bool separations, int edges[3]);
// The texts of the parts.
std::string PrvStatusSelectionText(const PrintJob* job);
std::string PrvStatusOutputText(const PrintJob* job);
std::string PrvStatusPlatesText(const PrintJob* job);

// Redraws every part of the status bar of the job's open preview; nothing without one.
void UpdateJobStatusBar(PrintJob* job);

class CPreviewStatusBar : public CControlBar {
 public:
  // The bar on the preview's frame, shown when the preview's status-bar setting is on; false
  // when the window cannot be made.
  bool Create(CPrintPreview* preview);
  void Update(uint32_t mask);
  // The prompt shown across the bar until EndSimpleText.
  void SetSimpleText(const char* text);
  void EndSimpleText();
  const std::string& PartText(int part) const { return m_texts[part]; }
  int PartCount() const { return m_partCount; }
  const int* PartEdges() const { return m_edges; }

  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  void DoPaint(CDC* dc) override;

 protected:
  void OnSize(UINT type, int cx, int cy);
  void OnLButtonDblClk(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

  CPrintPreview* m_preview = nullptr;
  std::string m_texts[3];
  std::string m_simple;
  bool m_simpleMode = false;
  int m_edges[3] = {};
  int m_partCount = 0;
};
