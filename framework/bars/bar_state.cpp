// The frame's side of the bars' docking state in the settings: where each dockable bar is
// (which side and where on it, or floating where) and whether it shows, one section a bar.
#include <charconv>
#include <cstdio>

#include "foundation/settings.h"
#include "framework/bars/control_bar.h"
#include "framework/core/module_state.h"
#include "framework/doc/app.h"
#include "framework/doc/frame.h"
#include "platform/profile/profile.h"
#include "platform/user/metrics.h"

namespace {

constexpr char KEY_DOCK_BAR[] = "DockBar";
constexpr char KEY_X[] = "X";
constexpr char KEY_Y[] = "Y";
constexpr char KEY_HORIZONTAL[] = "Horizontal";
constexpr char KEY_VISIBLE[] = "Visible";
constexpr int MAX_DOCKED_OFFSET = 32767;  // a place on a side, in its dock bar's coordinates

// The sides a bar may be stored on, with the alignment a bar needs to dock there.
struct StoredSide {
  UINT id;
  DWORD align;
};
constexpr StoredSide STORED_SIDES[] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT},
};

// What the settings keep of one bar.
struct StoredBar {
  UINT dockBarId;  // a side's dock bar, or AFX_IDW_DOCKBAR_FLOAT
  POINT at;        // on a side: the bar's corner in its dock bar; floating: the frame's, on the screen
  int horizontal;  // floating: the bar lies in a row (else in a column)
  int visible;
};

// The settings file the states live in: the application's, or the program's own.
const char* StateFile() {
  const CWinApp* app = AfxGetApp();
  return app ? app->GetProfilePath() : IniGetPath();
}

CString SectionOf(LPCSTR profileName, UINT barId) {
  CString section;
  section.Format("%s-Bar%u", profileName, barId);
  return section;
}

// A value that is a whole integer from `low` to `high`; false for a missing or other one.
bool ReadInt(const CString& section, const char* key, int low, int high, int* out) {
  char text[32] = "";
  const DWORD n = GetPrivateProfileStringA(section, key, "", text, sizeof text, StateFile());
  int value = 0;
  const auto [end, error] = std::from_chars(text, text + n, value);
  if (n == 0 || error != std::errc() || end != text + n || value < low || value > high) return false;
  *out = value;
  return true;
}

void WriteInt(const CString& section, const char* key, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  WritePrivateProfileStringA(section, key, text, StateFile());
}

// The bar's stored state, when it is whole and puts the bar on a side of `frame` it may dock
// on, or on the screen floating.
bool ReadStoredBar(CFrameWnd* frame, CControlBar* bar, LPCSTR profileName, StoredBar* out) {
  const CString section = SectionOf(profileName, UINT(bar->GetDlgCtrlID()));
  int dockBarId = 0;
  if (!ReadInt(section, KEY_DOCK_BAR, 0, 0xFFFF, &dockBarId) ||
      !ReadInt(section, KEY_VISIBLE, 0, 1, &out->visible))
    return false;
  out->dockBarId = UINT(dockBarId);
  int x = 0, y = 0;
  if (out->dockBarId == AFX_IDW_DOCKBAR_FLOAT) {
    if (!ReadInt(section, KEY_X, 0, GetSystemMetrics(SM_CXSCREEN) - 1, &x) ||
        !ReadInt(section, KEY_Y, 0, GetSystemMetrics(SM_CYSCREEN) - 1, &y) ||
        !ReadInt(section, KEY_HORIZONTAL, 0, 1, &out->horizontal))
      return false;
  } else {
    const StoredSide* side = nullptr;
    for (const StoredSide& s : STORED_SIDES)
      if (s.id == out->dockBarId) side = &s;
    CControlBar* dock = frame->GetControlBar(out->dockBarId);
    if (side == nullptr || !(bar->m_dwDockStyle & side->align) || dock == nullptr || !dock->IsDockBar() ||
        !ReadInt(section, KEY_X, 0, MAX_DOCKED_OFFSET, &x) || !ReadInt(section, KEY_Y, 0, MAX_DOCKED_OFFSET, &y))
      return false;
  }
  out->at = {x, y};
  return true;
}

}  // namespace

void CFrameWnd::SaveBarState(LPCSTR profileName) {
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
    auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
    CDockBar* dock = bar->m_pDockBar;
    if (bar->IsDockBar() || !bar->m_hWnd || !(bar->m_dwDockStyle & CBRS_ALIGN_ANY) || dock == nullptr ||
        bar->GetDlgCtrlID() <= 0)
      continue;
    const CString section = SectionOf(profileName, UINT(bar->GetDlgCtrlID()));
    CRect place;
    if (dock->m_bFloating) {
      dock->GetParent()->GetWindowRect(place);
      WriteInt(section, KEY_DOCK_BAR, AFX_IDW_DOCKBAR_FLOAT);
      WriteInt(section, KEY_HORIZONTAL, (dock->GetBarStyle() & CBRS_ORIENT_HORZ) ? 1 : 0);
    } else {
      bar->GetWindowRect(place);
      dock->ScreenToClient(place);
      WriteInt(section, KEY_DOCK_BAR, dock->GetDlgCtrlID());
    }
    WriteInt(section, KEY_X, place.left);
    WriteInt(section, KEY_Y, place.top);
    WriteInt(section, KEY_VISIBLE, bar->IsVisible() ? 1 : 0);
  }
}

BOOL CFrameWnd::LoadBarState(LPCSTR profileName, CControlBar* bar) {
  StoredBar stored = {};
  if (!bar->m_hWnd || bar->GetDlgCtrlID() <= 0 || !ReadStoredBar(this, bar, profileName, &stored)) return FALSE;
  // Hidden first, so that a bar stored hidden never shows where it goes.
  if (!stored.visible) ShowControlBar(bar, FALSE, FALSE);
  if (stored.dockBarId == AFX_IDW_DOCKBAR_FLOAT) {
    FloatControlBar(bar, stored.at, stored.horizontal ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
  } else {
    // At its place, as large as it is on that side, so that it joins the row it was in.
    const bool horizontal = stored.dockBarId == AFX_IDW_DOCKBAR_TOP || stored.dockBarId == AFX_IDW_DOCKBAR_BOTTOM;
    CRect rect(stored.at, bar->CalcDynamicLayout(-1, horizontal ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK));
    GetControlBar(stored.dockBarId)->ClientToScreen(rect);
    DockControlBar(bar, stored.dockBarId, rect);
  }
  if (stored.visible && !bar->IsVisible()) ShowControlBar(bar, TRUE, FALSE);
  return TRUE;
}
