// The print preview's two tool bars: the main bar (5015) with the print style list, the button
// that shows the dialog bar, the zoom box and the close button among command buttons, and, when
// the request offers separations, the option bar (5016) with its command buttons and a small
// window picturing the mirror and negative options. The buttons send their commands to the
// preview's frame; the preview sets their enabled and checked states. The zoom box's texts are
// plain functions, so that they can be had without a window.
#pragma once
#include <string>
#include <vector>

#include "framework/bars/control_bar.h"
#include "framework/wnd/controls.h"

class CPreviewLayout;
class CPrintPreview;

// A zoom text: a fit mode 1 to 5 when the text is a fit entry's, else 0 with the per cent it
// starts with in `percent`; -1 when it names neither (no number, or 0).
int PrvZoomTextParse(const char* text, double* percent);
// What the zoom box shows for a fit mode (1 to 5), or for mode 0 the zoom factor in per cent.
std::string PrvZoomText(int mode, double zoom);
// The zoom list's entries in order: the five fits, then the per cent steps.
std::vector<std::string> PrvZoomListTexts();

// A bar of child controls laid out left to right: command buttons 23 pixels wide, separators
// and placed controls.
class CPreviewBar : public CControlBar {
 public:
  ~CPreviewBar() override;
  bool Create(CPrintPreview* preview, UINT barId);
  // A command button (a push button that stays down while checked), or a separator of `width`
  // pixels for id 0.
  bool AddButton(UINT id, int width = 0);
  // Moves the control to the running width, behind a separator as wide as it is, and shows it.
  void AddControl(CWnd* control);
  // The enabled and checked state of the bar's button of `id`; nothing when it has none.
  void SetButtonState(UINT id, bool enabled, bool checked);
  // The window of the bar's button of `id`, or null.
  HWND ButtonWindow(UINT id) const;
  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  // The preview sets its buttons' states itself, not the frame's idle update.
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

 protected:
  CPrintPreview* m_preview = nullptr;
  int m_width = 0;
  std::vector<CButton*> m_buttons;
};

class CPreviewToolBar : public CPreviewBar {
 public:
  bool Setup(CPrintPreview* preview);
  HWND StyleList() const { return m_styles.m_hWnd; }
  HWND ZoomBox() const { return m_zoom.m_hWnd; }
  // Shows the layout's zoom in the zoom box.
  void ShowZoom(const CPreviewLayout* layout);
  // Applies the zoom box's choice (the list's selection, or the edit field's text) to the
  // preview's layout; true when something was applied.
  bool ApplyZoomText(bool fromList);

 protected:
  // A captioned push button of `width` pixels, placed as the next control.
  bool AddPushButton(CButton* button, UINT caption, int width, UINT id);

  CButton m_close;
  CComboBox m_styles;
  CComboBox m_zoom;
  CButton m_options;
};

class CPreviewToolBar5016 : public CPreviewBar {
 public:
  bool Setup(CPrintPreview* preview);
  // Repaints the state window.
  void RepaintState();
  // The image the state window shows for the job's mirror and negative options (0 to 3) and
  // the string of its tool tip.
  static int StateImage(uint32_t outputFlags, UINT* tooltip);

 protected:
  CStatic m_state;
};
