// The preview's zoom dialog (template 12309): five fits, preset percentages and a typed one on a
// copy of the preview's zoom state, with a sample line of text at the chosen size. OK gives the
// copy to the preview; Cancel drops it. The caller owns the dialog. GUI thread only.
#pragma once
#include "print/preview/preview_layout.h"
#include "ui/controls/help_dlg.h"

class CPrintPreview;
class CPreviewDlg12309;

inline constexpr UINT PRV_ZOOM_TEMPLATE = 12309;
inline constexpr UINT PRV_STR_ZOOM_SAMPLE = 13562;
// The sample's text size in tenths of a point at 100 per cent, and the least it shrinks to.
inline constexpr int PRV_SAMPLE_POINTS = 100;
inline constexpr int PRV_SAMPLE_POINTS_LEAST = 15;

// The radio button that stands for a zoom state: its fit, the preset of its percentage, or any
// other factor.
int PreviewZoomRadio(const CPreviewLayout& layout);
// The sample text's size in tenths of a point at a zoom factor.
int PreviewSampleFontSize(double zoom);
// The sample's font at a zoom factor for the resolution of `dc`; the caller deletes it.
HFONT PreviewSampleFont(HDC dc, double zoom);
// The space the sample keeps free on each side.
inline constexpr int PRV_SAMPLE_INSET = 2;

// Control 1014: the text of string 13562 at the copy's zoom, line under line.
class CPreviewSampleWnd : public CWnd {
 public:
  explicit CPreviewSampleWnd(CPreviewDlg12309* dialog) : m_dialog(dialog) {}

 protected:
  void OnPaint();
  DECLARE_MESSAGE_MAP()

  CPreviewDlg12309* m_dialog;
};

class CPreviewDlg12309 : public CHelpDlg {
  DECLARE_DYNAMIC(CPreviewDlg12309)
 public:
  // Over the preview's frame; the copy starts as `layout`.
  CPreviewDlg12309(CPrintPreview* preview, CPreviewLayout* layout);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // Controls of the template: the presets (1003 is 100 per cent), the fits of modes 1 to 5,
  // any other factor, the percentage and the sample.
  static constexpr int ID_PRESET_FIRST = 1002, ID_PRESET_LAST = 1006, ID_FIT_FIRST = 1007,
                       ID_FIT_LAST = 1011, ID_OTHER = 1012, ID_PERCENT = 1013, ID_SAMPLE = 1014;

  CPrintPreview* m_preview;
  CPreviewLayout* m_layout;
  CPreviewLayout m_copy;
  CPreviewSampleWnd m_sample;
  char m_helpPath[MAX_PATH] = "";

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Checks the copy's radio button; with `field` the percentage shows its zoom too.
  void ShowZoom(bool field);
};
