// The print preview's status bar (5017): what is selected on the sheet, the printer the job goes
// to, and which plates print, in two or three parts along the frame's bottom edge; while a menu
// item is highlighted it shows the item's prompt across its width instead. Tooltips over the
// parts and the output part's icons tell what they show. The texts and the tooltips' areas are
// plain functions of the job, so that they can be had without a window.
#pragma once
#include <cstdint>
#include <string>

#include "framework/bars/control_bar.h"
#include "framework/wnd/tooltip_ctrl.h"
#include "platform/comctl/imagelist.h"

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
// The images of list 12317 the output part shows: `first` the printer's colour, `second` the
// kind of output (PostScript, raster, or the driver extension's).
void PrvStatusIcons(const PrintJob* job, int* first, int* second);

// The status bar's tooltips: each tool is known by the string it shows. An area lies in the
// bar's client (`height` high) by the parts' right edges; a tool that does not apply to the job
// has an empty one. The first seven tools show their tips as they are, the last three centred.
inline constexpr int PRV_STATUS_TIPS = 10;
inline constexpr int PRV_STATUS_TIPS_PLAIN = 7;
struct PrvStatusTip {
  UINT id;
  RECT area;
};
void PrvStatusTipAreas(const PrintJob* job, const int edges[3], int partCount, int height,
                       PrvStatusTip tips[PRV_STATUS_TIPS]);

// Redraws every part of the status bar of the job's open preview; nothing without one.
void UpdateJobStatusBar(PrintJob* job);

class CPreviewStatusBar : public CControlBar {
 public:
  ~CPreviewStatusBar() override;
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
  HWND Tooltips() const { return m_tips.m_hWnd; }

  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  void DoPaint(CDC* dc) override;

 protected:
  void OnSize(UINT type, int cx, int cy);
  void OnLButtonDblClk(UINT flags, CPoint point);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

  // The tooltips' areas after the parts or the job changed.
  void PlaceTips();
  // The output part's text and icons in `r`.
  void DrawOutput(HDC dc, const RECT& r);

  CPrintPreview* m_preview = nullptr;
  HIMAGELIST m_images = 0;
  CToolTipCtrl m_tips;
  std::string m_texts[3];
  std::string m_simple;
  bool m_simpleMode = false;
  int m_edges[3] = {};
  int m_partCount = 0;
};
