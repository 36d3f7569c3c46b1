/*
 * Shows zoom percentages in the property bar's combos and keeps the number last shown in lastZoom,
 * which the instances share. Fill reads that number back from the field after listing the choices;
 * the two select functions store it as they show the text.
 */
#include "tools/settings/zoom_combo.h"

#include <cstdlib>

#include "foundation/res_string.h"
#include "tools/tool_shell.h"

IMPLEMENT_DYNAMIC(CZoomCombo, CBarCombo)

namespace {

constexpr UINT STR_ZOOM_PERCENT = 5052;

std::string PercentText(int percent) {
  return std::to_string(percent) + ResLoadString(STR_ZOOM_PERCENT);
}

}  // namespace

void CZoomCombo::Fill() {
  ToolShell().fillZoomList(this);
  CString text;
  GetWindowText(text);
  lastZoom = std::atoi(text);
  edited = 0;  // the filler's own selection
}

std::string CZoomCombo::LastText() const { return PercentText(lastZoom); }
void CZoomCombo::ShowLast() { ZoomComboSelectValue(this, lastZoom); }
void CZoomCombo::ShowLastAll() { ZoomComboSelectTextAll(LastText().c_str()); }

void ZoomComboSelectValue(CZoomCombo* combo, int percent) {
  combo->ShowValue(PercentText(percent).c_str());
  CZoomCombo::lastZoom = percent;
}

void ZoomComboSelectTextAll(const char* text) {
  CZoomCombo::ForEachShown([&](CZoomCombo* combo) { combo->ShowValue(text); });
  // atoi stops at the first character that is no digit: "150%" stores 150, an empty text 0.
  CZoomCombo::lastZoom = std::atoi(text);
}

bool ZoomComboTakeText(std::string* text) {
  CZoomCombo* head = CZoomCombo::Instances::Head();
  // Without a window, `text` is left untouched.
  if (head == nullptr || head->m_hWnd == 0) return false;
  *text = head->TakeChosenText();
  return true;
}

CBarItem* CreateZoomCombo() { return new (std::nothrow) CZoomCombo; }
