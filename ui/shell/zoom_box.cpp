#include "ui/shell/zoom_box.h"

#include <string>

#include "foundation/res_string.h"
#include "foundation/ui/ui_resources.h"
#include "platform/backend/keys.h"
#include "tools/settings/zoom_combo.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_view.h"
#include "ui/shell/status_bar.h"

IMPLEMENT_DYNAMIC(CZoomBox, CComboBox)

namespace {

constexpr UINT STR_ZOOM_FIT = 5051, STR_ZOOM_PERCENT = 5052, STR_ZOOM_ACTUAL = 5053;
constexpr int PRESETS[] = {25, 33, 50, 100, 200, 300, 400, 600, 1600};
constexpr int ENTRY_NO_VIEW = 4;  // the entry selected while there is no view (a preset's)
// The zoom box's text while there is no box (start-up, shut-down, a frame without a bar).
std::string g_zoomText;

std::string PercentText(int percent) {
  return std::to_string(percent) + ResLoadString(STR_ZOOM_PERCENT);
}

CImageView* ActiveImageView() {
  CView* view = GetActiveView();
  return view && view->IsKindOf(RUNTIME_CLASS(CImageView)) ? static_cast<CImageView*>(view)
                                                           : nullptr;
}

// What a zoom box shows: the active view's zoom, or without a view the text of the entry chosen
// then, so that a box looks the same after the last document closed as at start-up.
std::string ShownText() {
  CImageView* view = ActiveImageView();
  // Entries 0 and 1 are the fit and actual-size texts.
  return PercentText(view ? ZoomPercent(view->GetRatio()) : PRESETS[ENTRY_NO_VIEW - 2]);
}

CZoomBox* BarZoomBox() {
  CAppStatusBar* bar = GetAppStatusBar();
  return bar && bar->m_zoomBox && bar->m_zoomBox->m_hWnd ? bar->m_zoomBox : nullptr;
}

// Selects the entry of the text, added first when it is none; an empty text empties the field.
void ShowText(CComboBox* combo, const std::string& text) {
  if (text.empty()) {
    combo->SetCurSel(-1);
    combo->SetWindowText("");
    return;
  }
  int found = combo->FindStringExact(-1, text.c_str());
  if (found < 0) found = combo->AddString(text.c_str());
  combo->SetCurSel(found);
}

}  // namespace

BOOL CZoomBox::Create(CWnd* bar) {
  constexpr DWORD STYLE = WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_AUTOHSCROLL;
  if (!CComboBox::Create(STYLE, CRect(0, 0, 90, 240), bar, ID_ZOOM_BOX)) return FALSE;
  if (HFONT font = UiGetFont()) SendMessage(WM_SETFONT, (WPARAM)font, 0);
  FillZoomCombo(this);
  return TRUE;
}

void CZoomBox::ApplyChoice() {
  const int chosen = GetCurSel();
  CImageView* view = ActiveImageView();
  if (chosen < 0 || view == nullptr) return;
  CString text;
  GetLBText(chosen, text);
  ZoomFromText(view, text);
}

BOOL CZoomBox::PreTranslateMessage(MSG* msg) {
  if (msg->message != WM_KEYDOWN || (msg->wParam != VK_RETURN && msg->wParam != VK_ESCAPE))
    return CComboBox::PreTranslateMessage(msg);
  if (SendMessage(CB_GETDROPPEDSTATE)) return FALSE;  // the list takes its own keys
  CImageView* view = ActiveImageView();
  if (msg->wParam == VK_RETURN && view) {
    CString text;
    GetWindowText(text);
    ZoomFromText(view, text);
  } else {
    ShowZoomInCombo(this);
  }
  if (view) view->SetFocus();
  return TRUE;
}

int FillZoomCombo(CComboBox* combo) {
  combo->ResetContent();
  combo->AddString(ResLoadString(STR_ZOOM_FIT));
  combo->AddString(ResLoadString(STR_ZOOM_ACTUAL));
  for (int percent : PRESETS) combo->AddString(PercentText(percent).c_str());
  ShowText(combo, ShownText());
  return 1;
}

int ShowZoomInCombo(CComboBox* combo) {
  const std::string text = ShownText();
  if (combo == nullptr) {
    combo = BarZoomBox();
    ZoomComboSelectTextAll(text.c_str());
  }
  g_zoomText = text;
  if (combo) ShowText(combo, text);
  return 1;
}

const char* ZoomBoxGetText() {
  if (CZoomBox* box = BarZoomBox()) {
    CString text;
    box->GetWindowText(text);
    g_zoomText = text.GetString();
  }
  return g_zoomText.c_str();
}

void ZoomBoxSetText(const char* text) {
  g_zoomText = text ? text : "";
  if (CZoomBox* box = BarZoomBox()) ShowText(box, g_zoomText);
}

void RefreshZoomBox() { ShowZoomInCombo(nullptr); }
