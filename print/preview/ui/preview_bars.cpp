#include "print/preview/ui/preview_bars.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/res_string.h"
#include "framework/doc/frame.h"
#include "framework/wnd/msg_map.h"
#include "framework/wnd/wm_entries.h"
#include "platform/controls/controls.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "print/preview/preview_layout.h"
#include "print/preview/ui/preview_commands.h"
#include "print/preview/ui/preview_frame.h"
#include "print/preview/ui/print_preview.h"
#include "print/print_job.h"
#include "print/ui/print_style_combo.h"

namespace {

constexpr UINT STR_CLOSE = 13526;
constexpr UINT STR_OPTIONS = 13552;
constexpr UINT STR_ZOOM_FORMAT = 13556;
constexpr UINT STR_FIT_FIRST = 13557;
constexpr int FIT_COUNT = 5;
constexpr UINT STR_MAIN_CAPTION = 13605;
constexpr UINT STR_OPTION_CAPTION = 13606;
constexpr UINT STR_STATE_FIRST = 13600;
constexpr UINT ID_STATE_WINDOW = 5010;
constexpr int BUTTON_WIDTH = 23;
constexpr int STATE_WIDTH = 90;
constexpr int BAR_HEIGHT = 28;
constexpr int ITEM_HEIGHT = 23;
constexpr int SEPARATOR = 8;
constexpr double PERCENT = 100.0;
const int kZoomSteps[] = {10, 25, 50, 75, 100, 200, 400};
constexpr int ZOOM_DEFAULT_ENTRY = FIT_COUNT + 4;  // 100 %

// The main bar's command buttons, separators (0) between them.
const UINT kMainButtons1[] = {0, PRV_CMD_PRINT, 0, PRV_CMD_PREV, PRV_CMD_NEXT, 0};
const UINT kMainButtons2[] = {PRV_CMD_ZOOM_TOOL, 0};
const UINT kMainButtons3[] = {0, PRV_CMD_PICK};
// The option bar's, the mirror last before the state window.
const UINT kOptionButtons[] = {PRV_CMD_COMPOSITE, PRV_CMD_ALL_PLATES, PRV_CMD_PLATES_SHOWN, PRV_CMD_PLATES_MIXED,
                               PRV_CMD_PLATES_OFF, PRV_CMD_AUTO_PLATES, PRV_CMD_NEGATIVE, PRV_CMD_MIRROR};

// The caption of a command button: its tool tip's text.
std::string ButtonCaption(UINT id) { return PrvPromptPart(ResLoadString(id), 1); }

void UseBarFont(CWnd* control) {
  control->SendMessage(WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
}

// The zoom box's edit field: Enter applies the typed zoom, Esc leaves it; both give the view
// the focus.
class CPreviewZoomEdit : public CWnd {
 public:
  CPreviewZoomEdit(CPreviewToolBar* bar, CPrintPreview* preview) : m_bar(bar), m_preview(preview) {}

 protected:
  void OnChar(UINT key, UINT, UINT) {
    if (key == VK_RETURN) {
      m_bar->ApplyZoomText(false);
      m_preview->InvalidateView();
      m_preview->FocusClient();
    } else if (key == VK_ESCAPE) {
      m_preview->FocusClient();
    } else {
      Default();
    }
  }
  void PostNcDestroy() override { delete this; }

  CPreviewToolBar* m_bar;
  CPrintPreview* m_preview;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPreviewZoomEdit, CWnd)
  ON_WM_CHAR()
END_MESSAGE_MAP()

}  // namespace

int PrvZoomTextParse(const char* text, double* percent) {
  for (int mode = 1; mode <= FIT_COUNT; ++mode)
    if (std::strcmp(text, ResLoadString(STR_FIT_FIRST + UINT(mode) - 1)) == 0) return mode;
  *percent = std::strtod(text, nullptr);
  return *percent != 0 && std::isfinite(*percent) ? 0 : -1;
}

std::string PrvZoomText(int mode, double zoom) {
  if (mode >= 1 && mode <= FIT_COUNT) return ResLoadString(STR_FIT_FIRST + UINT(mode) - 1);
  char text[64];
  std::snprintf(text, sizeof text, ResLoadString(STR_ZOOM_FORMAT), int(std::lround(zoom * PERCENT)));
  return text;
}

std::vector<std::string> PrvZoomListTexts() {
  std::vector<std::string> texts;
  for (int mode = 1; mode <= FIT_COUNT; ++mode) texts.push_back(PrvZoomText(mode, 0));
  for (int step : kZoomSteps) texts.push_back(PrvZoomText(0, step / PERCENT));
  return texts;
}

CPreviewBar::~CPreviewBar() {
  for (CButton* button : m_buttons) delete button;
}

bool CPreviewBar::Create(CPrintPreview* preview, UINT barId) {
  m_preview = preview;
  m_width = 0;
  return CControlBar::Create(preview->frame, WS_CHILD | CBRS_TOP, barId);
}

bool CPreviewBar::AddButton(UINT id, int width) {
  if (id == 0) {
    m_width += width ? width : SEPARATOR;
    return true;
  }
  auto* button = new CButton;
  const CRect place(m_width, 2, m_width + BUTTON_WIDTH * 2, 2 + ITEM_HEIGHT);
  if (!button->Create(ButtonCaption(id).c_str(), WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | BS_PUSHLIKE, place, this, id)) {
    delete button;
    return false;
  }
  UseBarFont(button);
  m_buttons.push_back(button);
  m_width += BUTTON_WIDTH * 2;
  return true;
}

void CPreviewBar::AddControl(CWnd* control) {
  CRect r;
  control->GetWindowRect(&r);
  ScreenToClient(&r);
  control->SetWindowPos(nullptr, m_width, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_width += r.Width();
  control->ShowWindow(SW_SHOW);
}

void CPreviewBar::SetButtonState(UINT id, bool enabled, bool checked) {
  for (CButton* button : m_buttons) {
    if (UINT(button->GetDlgCtrlID()) != id) continue;
    button->EnableWindow(enabled);
    button->SetCheck(checked ? BST_CHECKED : BST_UNCHECKED);
  }
}

HWND CPreviewBar::ButtonWindow(UINT id) const {
  for (CButton* button : m_buttons)
    if (UINT(button->GetDlgCtrlID()) == id) return button->m_hWnd;
  return 0;
}

CSize CPreviewBar::CalcFixedLayout(BOOL stretch, BOOL) {
  return CSize(stretch ? 32767 : m_width + SEPARATOR, BAR_HEIGHT);
}

bool CPreviewToolBar::Setup(CPrintPreview* preview) {
  if (!Create(preview, PRV_ID_TOOL_BAR)) return false;
  const DWORD child = WS_CHILD | WS_TABSTOP | WS_VSCROLL;

  // The print styles.
  if (!m_styles.Create(child | CBS_DROPDOWNLIST | CBS_SORT | CBS_HASSTRINGS, CRect(0, 2, 185, 160), this,
                       PRV_CMD_STYLE_LIST))
    return false;
  UseBarFont(&m_styles);
  PrintStyleFillCombo(preview->job, preview->FrameWindow(), m_styles.m_hWnd);
  preview->job->styleCombo = m_styles.m_hWnd;
  AddControl(&m_styles);
  AddButton(0);

  // The dialog bar's button.
  if (!AddPushButton(&m_options, STR_OPTIONS, 64, PRV_CMD_SHOW_BAR)) return false;
  for (UINT id : kMainButtons1)
    if (!AddButton(id)) return false;

  // The zoom box with its fits and steps, at 100 %.
  if (!m_zoom.Create(child | CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_HASSTRINGS, CRect(0, 2, 160, 300), this,
                     PRV_CMD_ZOOM_BOX))
    return false;
  UseBarFont(&m_zoom);
  m_zoom.SendMessage(CB_SETEXTENDEDUI, TRUE);
  for (const std::string& text : PrvZoomListTexts()) m_zoom.AddString(text.c_str());
  m_zoom.SetCurSel(ZOOM_DEFAULT_ENTRY);
  AddControl(&m_zoom);
  AddButton(0);
  if (const HWND edit = ::GetWindow(m_zoom.m_hWnd, GW_CHILD)) {
    auto* zoomEdit = new CPreviewZoomEdit(this, preview);
    if (!zoomEdit->SubclassWindow(edit)) delete zoomEdit;
  }
  for (UINT id : kMainButtons2)
    if (!AddButton(id)) return false;

  // Close.
  if (!AddPushButton(&m_close, STR_CLOSE, 48, PRV_CMD_CLOSE)) return false;
  for (UINT id : kMainButtons3)
    if (!AddButton(id)) return false;

  EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
  SetWindowText(ResLoadString(STR_MAIN_CAPTION));
  preview->frame->DockControlBar(this, AFX_IDW_DOCKBAR_TOP);
  ShowWindow(SW_SHOW);
  return true;
}

bool CPreviewToolBar::AddPushButton(CButton* button, UINT caption, int width, UINT id) {
  if (!button->Create(ResLoadString(caption), WS_CHILD | BS_PUSHBUTTON, CRect(0, 2, width, 2 + ITEM_HEIGHT), this, id))
    return false;
  UseBarFont(button);
  AddControl(button);
  return true;
}

void CPreviewToolBar::ShowZoom(const CPreviewLayout* layout) {
  if (!layout || !m_zoom.m_hWnd) return;
  const std::string text = PrvZoomText(layout->zoomMode, layout->GetZoom());
  char shown[64] = "";
  ::GetWindowTextA(m_zoom, shown, sizeof shown);
  if (text == shown) return;
  if (layout->zoomMode >= 1 && layout->zoomMode <= FIT_COUNT)
    m_zoom.SelectString(-1, text.c_str());
  else
    m_zoom.SetWindowText(text.c_str());
  m_zoom.UpdateWindow();
}

bool CPreviewToolBar::ApplyZoomText(bool fromList) {
  char text[64] = "";
  if (fromList) {
    const int at = m_zoom.GetCurSel();
    if (at < 0) return false;
    m_zoom.SendMessage(CB_GETLBTEXT, WPARAM(at), LPARAM(text));
  } else {
    ::GetWindowTextA(m_zoom, text, sizeof text);
  }
  CPreviewLayout* layout = m_preview->layout;
  double percent = 0;
  const int mode = PrvZoomTextParse(text, &percent);
  if (mode < 0 || !layout) return false;
  if (mode > 0)
    layout->FitMode(mode);
  else
    layout->SetZoom(percent / PERCENT);
  return true;
}

bool CPreviewToolBar5016::Setup(CPrintPreview* preview) {
  if (!Create(preview, PRV_ID_OPTION_BAR)) return false;
  SetBarStyle(GetBarStyle() | CBRS_SIZE_DYNAMIC);
  for (UINT id : kOptionButtons)
    if (!AddButton(id)) return false;
  AddButton(0);
  if (!m_state.Create("", WS_CHILD | SS_CENTER | SS_CENTERIMAGE, CRect(0, 2, STATE_WIDTH, 2 + ITEM_HEIGHT), this,
                      ID_STATE_WINDOW))
    return false;
  UseBarFont(&m_state);
  AddControl(&m_state);
  RepaintState();
  EnableDocking(CBRS_ALIGN_ANY);
  SetWindowText(ResLoadString(STR_OPTION_CAPTION));
  preview->frame->DockControlBar(this, AFX_IDW_DOCKBAR_TOP);
  ShowWindow(SW_SHOW);
  return true;
}

int CPreviewToolBar5016::StateImage(uint32_t outputFlags, UINT* tooltip) {
  const bool mirror = outputFlags & OUT_MIRROR, negative = outputFlags & OUT_NEGATIVE;
  const int image = mirror && negative ? 3 : mirror ? 1 : negative ? 2 : 0;
  *tooltip = STR_STATE_FIRST + UINT(image);
  return image;
}

void CPreviewToolBar5016::RepaintState() {
  if (!m_state.m_hWnd) return;
  UINT tooltip = 0;
  StateImage(m_preview->job->outputFlags, &tooltip);
  m_state.SetWindowText(ResLoadString(tooltip));
  m_state.Invalidate(TRUE);
}
