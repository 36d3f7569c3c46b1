// The print preview's two tool bars: the main bar (5015) with the print style list, the button
// that shows the dialog bar, the zoom box and the close button among command buttons, and, when
// the request offers separations, the option bar (5016) with its command buttons and a small
// window picturing the mirror and negative options. The buttons show their commands' images
// (bitmap 12306) and every button and control has a tooltip. The buttons send their commands
// to the preview's frame; the preview sets their enabled and checked states. The zoom box's
// texts are plain functions, so that they can be had without a window. Each bar owns its image
// lists and tooltip control.
#pragma once
#include <string>
#include <vector>

#include "framework/bars/control_bar.h"
#include "framework/wnd/bitmap_button.h"
#include "framework/wnd/controls.h"
#include "framework/wnd/tooltip_ctrl.h"
#include "platform/comctl/imagelist.h"

class CPreviewLayout;
class CPrintPreview;

// A zoom text: a fit mode 1 to 5 when the text is a fit entry's, else 0 with the per cent it
// starts with in `percent`; -1 when it names neither (no number, or 0).
int PrvZoomTextParse(const char* text, double* percent);
// What the zoom box shows for a fit mode (1 to 5), or for mode 0 the zoom factor in per cent.
std::string PrvZoomText(int mode, double zoom);
// The zoom list's entries in order: the five fits, then the per cent steps.
std::vector<std::string> PrvZoomListTexts();

// An image list of the images of bitmap resource `bitmap`, teal (0, 128, 128) transparent; the
// caller destroys it. Null when it cannot be made; empty without the bitmap.
HIMAGELIST PrvLoadImages(UINT bitmap, int width, int height, int count, int grow);
// The image of bitmap 12306 a command's bar button shows; -1 for a command with none.
int PrvButtonImage(UINT id);

// The tooltip control of the preview bar `control` lies on, or null.
HWND PrvBarTips(HWND control);
// Gives tooltip control `tips` the tool `id` of window `owner` with `text` (cut to what a tip
// holds) and the further TTF_ `flags`: the whole window `id` when `area` is null, else `area`
// of `owner`'s client; a tool given again takes the new area and text.
void PrvSetTip(HWND tips, HWND owner, UINT_PTR id, const RECT* area, const char* text, UINT flags = 0);
// Passes a mouse message of `tool` to the bar's tooltip control `tips`.
void PrvRelayToTips(HWND tips, HWND tool, UINT message, WPARAM wParam, LPARAM lParam);

// A control of a preview bar that relays the mouse to its bar's tooltips.
template <class Base>
class CPreviewTipRelay : public Base {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    PrvRelayToTips(PrvBarTips(this->m_hWnd), this->m_hWnd, message, wParam, lParam);
    return Base::WindowProc(message, wParam, lParam);
  }
};

// A command button of a preview bar: the command's image, drawn pushed in while it is pressed
// or checked.
class CPreviewBarButton : public CPreviewTipRelay<CBitmapButton> {
 public:
  void SetChecked(bool checked);
  bool Checked() const { return m_checked; }
  int Image() const { return m_image; }
  void DrawItem(LPDRAWITEMSTRUCT item) override;

 protected:
  friend class CPreviewBar;
  int m_image = -1;
  bool m_checked = false;
};

// A bar of child controls laid out left to right: command buttons 23 pixels wide, separators
// and placed controls, with the tooltips of its buttons and controls.
class CPreviewBar : public CControlBar {
 public:
  ~CPreviewBar() override;
  bool Create(CPrintPreview* preview, UINT barId);
  // A command button, or a separator of `width` pixels for id 0.
  bool AddButton(UINT id, int width = 0);
  // Moves the control to the running width, behind a separator as wide as it is, and shows it;
  // with a tooltip of string `tooltip` when that is not 0.
  void AddControl(CWnd* control, UINT tooltip = 0);
  // A tooltip of `text` over the whole of `control`.
  void AddTip(HWND control, const char* text);
  HWND Tooltips() const { return m_tips.m_hWnd; }
  HIMAGELIST Images() const { return m_images; }
  // The enabled and checked state of the bar's button of `id`; nothing when it has none.
  void SetButtonState(UINT id, bool enabled, bool checked);
  // The bar's button of `id`, or null.
  CPreviewBarButton* Button(UINT id) const;
  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  // The preview sets its buttons' states itself, not the frame's idle update.
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CPrintPreview* m_preview = nullptr;
  int m_width = 0;
  std::vector<CPreviewBarButton*> m_buttons;
  CToolTipCtrl m_tips;
  HIMAGELIST m_images = 0;
};

// The option bar's state window: the picture of image list 12318 for the mirror and negative
// options, with its tooltip.
class CPreviewBarWnd : public CPreviewTipRelay<CStatic> {
 public:
  ~CPreviewBarWnd() override;
  bool Create(CPrintPreview* preview, const RECT& rect, CWnd* parent, UINT id);
  // The image for the job's mirror and negative options (0 to 3) and its tooltip's string.
  static int StateImage(uint32_t outputFlags, UINT* tooltip);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  CPrintPreview* m_preview = nullptr;
  HIMAGELIST m_images = 0;
};

// The main bar's style list: the job's print styles drawn by printing's style drawing.
class CPreviewStyleCombo : public CPreviewTipRelay<CComboBox> {
 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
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
  bool AddPushButton(CButton* button, UINT caption, int width, UINT id, UINT tooltip);

  CPreviewTipRelay<CButton> m_close;
  CPreviewStyleCombo m_styles;
  CPreviewTipRelay<CComboBox> m_zoom;
  CPreviewTipRelay<CButton> m_options;
};

class CPreviewToolBar5016 : public CPreviewBar {
 public:
  bool Setup(CPrintPreview* preview);
  // Repaints the state window.
  void RepaintState();

 protected:
  CPreviewBarWnd m_state;
};
