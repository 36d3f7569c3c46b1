#include "ui/controls/progress_list_dlg.h"

#include <algorithm>
#include <cmath>

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/ui/owner_button.h"
#include "foundation/ui/ui_resources.h"
#include "framework/wnd/wm_entries.h"
#include "platform/comctl/header.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/kernel/threads.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/window.h"

namespace {

// The fixed shares of the header's width: all four columns, the third hidden, only the first
// and the last.
constexpr double WIDE_SHARES[] = {0.30, 0.30, 0.20};
constexpr double MIDDLE_SHARES[] = {0.45, 0.35};
constexpr double NARROW_SHARE = 0.60;
constexpr int WIDE = 300, MIDDLE = 200;
constexpr int LIST_BOTTOM_MARGIN = 12;
constexpr int TEXT_INSET = 2;
constexpr int GLYPH_SIZE = 16;
constexpr int PRIORITY_NORMAL = THREAD_PRIORITY_NORMAL, PRIORITY_IDLE = THREAD_PRIORITY_IDLE;
constexpr int BUTTONS[] = {JOB_LIST_STOP, JOB_LIST_SUSPEND, JOB_LIST_RAISE, JOB_LIST_LOWER};

// The window rectangle of the last opening, kept while the program runs.
struct KeptRect {
  int32_t kept;
  RECT rect;
};
KeptRect g_keptRect = {0, {0, 0, 0, 0}};

int Share(int width, double share) { return int(std::lround(width * share)); }

// A button that goes grey while it has the focus hands it to the list first, so that the
// keyboard still reaches the window.
void EnableItem(HWND dialog, int id, bool enable) {
  const HWND item = ::GetDlgItem(dialog, id);
  if (!enable && ::GetFocus() == item)
    ::SendMessageA(dialog, WM_NEXTDLGCTL, WPARAM(::GetDlgItem(dialog, JOB_LIST_ROWS)), TRUE);
  ::EnableWindow(item, enable);
}

bool OnList(CPtrList* jobs, void* job) { return job && jobs && jobs->Find(job) != nullptr; }

}  // namespace

JobListColumns JobListLayout(int width) {
  JobListColumns c = {{0, 0, 0, 0}, {1, 1, 1, 1}};
  if (width >= WIDE) {
    for (int i = 0; i < 3; ++i) c.width[i] = Share(width, WIDE_SHARES[i]);
  } else if (width >= MIDDLE) {
    c.width[0] = Share(width, MIDDLE_SHARES[0]);
    c.width[1] = Share(width, MIDDLE_SHARES[1]);
    c.visible[2] = 0;
  } else {
    c.width[0] = Share(width, NARROW_SHARE);
    c.visible[1] = c.visible[2] = 0;
  }
  c.width[3] = width - c.width[0] - c.width[1] - c.width[2];
  return c;
}

BOOL CColumnListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam,
                                   LRESULT* pResult) {
  switch (message) {
    case WM_DRAWITEM:
      DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      break;
    case WM_MEASUREITEM:
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = JOB_LIST_ROW_HEIGHT;
      break;
    default: return CListBox::OnChildNotify(message, wParam, lParam, pResult);
  }
  if (pResult) *pResult = TRUE;
  return TRUE;
}

void CColumnListBox::DrawItem(const DRAWITEMSTRUCT* item) {
  const HDC dc = item->hDC;
  const RECT& row = item->rcItem;
  const bool focus = (item->itemState & ODS_FOCUS) != 0;
  if (int(item->itemID) >= 0) {
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const bool disabled = (item->itemState & ODS_DISABLED) || !::IsWindowEnabled(m_hWnd);
    ::FillRect(dc, &row, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(selected   ? COLOR_HIGHLIGHTTEXT
                                     : disabled ? COLOR_GRAYTEXT
                                                : COLOR_WINDOWTEXT));
    CString text;
    GetText(int(item->itemID), text);
    int start = 0;
    for (int column = 0; column < m_columnCount && start <= text.GetLength(); ++column) {
      int end = text.Find('\t', start);
      if (end < 0) end = text.GetLength();
      const int right = column + 1 < m_columnCount ? row.left + m_columnX[column + 1] : row.right;
      RECT cell = {row.left + m_columnX[column] + TEXT_INSET, row.top, right - TEXT_INSET,
                   row.bottom};
      if (m_visible[column] && cell.right > cell.left) {
        const CString part = text.Mid(start, end - start);
        ::DrawTextA(dc, part, part.GetLength(), &cell, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      }
      start = end + 1;
    }
  }
  if (focus) ::DrawFocusRect(dc, &row);
}

BEGIN_MESSAGE_MAP(CProgressListDlg, CHelpDlg)
  ON_BN_CLICKED(JOB_LIST_STOP, &CProgressListDlg::OnStop)
  ON_BN_CLICKED(JOB_LIST_SUSPEND, &CProgressListDlg::OnSuspendResume)
  ON_BN_CLICKED(JOB_LIST_RAISE, &CProgressListDlg::OnRaise)
  ON_BN_CLICKED(JOB_LIST_LOWER, &CProgressListDlg::OnLower)
  ON_LBN_SELCHANGE(JOB_LIST_ROWS, &CProgressListDlg::UpdateButtons)
  ON_NOTIFY(HDN_ITEMCHANGEDA, JOB_LIST_HEADER, &CProgressListDlg::OnHeaderChanged)
  ON_MESSAGE(WM_DRAWITEM, &CProgressListDlg::OnDrawItem)
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CProgressListDlg::CProgressListDlg() : CHelpDlg(JOB_LIST_TEMPLATE, 0, nullptr, 0, nullptr) {}

bool CProgressListDlg::Show(const JobListSource& source) {
  m_source = source;
  if (IsOpen()) return true;
  return HeaderRegisterClass() && Create(JOB_LIST_TEMPLATE, nullptr);
}

BOOL CProgressListDlg::OnInitDialog() {
  CPlacedDlg::OnInitDialog();
  SendMessageToDescendants(WM_SETFONT, WPARAM(UiGetFont()), FALSE);
  m_kit = UiKitCreate(AppGetResourceModule());
  // The list under the header, as wide as it, to the margin above the bottom.
  RECT client, header;
  ::GetClientRect(m_hWnd, &client);
  const HWND headerWnd = ::GetDlgItem(m_hWnd, JOB_LIST_HEADER);
  ::GetWindowRect(headerWnd, &header);
  ::MapWindowPoints(0, m_hWnd, reinterpret_cast<POINT*>(&header), 2);
  m_margins = {header.left, header.top, client.right - header.right, LIST_BOTTOM_MARGIN};
  m_client = {client.right, client.bottom};
  const RECT list = {header.left, header.bottom, header.right,
                     client.bottom - LIST_BOTTOM_MARGIN};
  m_rows.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY |
                    LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                list, this, JOB_LIST_ROWS);
  m_rows.SendMessage(WM_SETFONT, WPARAM(UiGetFont()), FALSE);
  ::SetWindowPos(m_rows.m_hWnd, headerWnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  m_trackHeader = 0;
  for (int i = 0; i < JOB_LIST_COLUMNS; ++i) {
    HDITEMA column = {HDI_WIDTH | HDI_TEXT | HDI_FORMAT, 70,
                      ResLoadString(JOB_LIST_STR_FIRST_TITLE + UINT(i)), 0, HDF_CENTER, 0};
    ::SendMessageA(headerWnd, HDM_INSERTITEMA, WPARAM(i), LPARAM(&column));
  }
  m_trackHeader = 1;
  // Back where the last opening was closed; the sizing lays everything out for it.
  if (g_keptRect.kept) {
    const RECT& r = g_keptRect.rect;
    ::MoveWindow(m_hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  }
  LayoutColumns();
  ::ShowWindow(headerWnd, SW_SHOW);
  m_selection = 0;
  Refresh();
  SetTimer(JOB_LIST_TIMER, JOB_LIST_REFRESH_MS);
  return TRUE;
}

void CProgressListDlg::SetHeaderWidth(int column, int width) {
  HDITEMA item = {HDI_WIDTH, width, nullptr, 0, 0, 0};
  m_trackHeader = 0;
  SendDlgItemMessageA(m_hWnd, JOB_LIST_HEADER, HDM_SETITEMA, WPARAM(column), LPARAM(&item));
  m_trackHeader = 1;
}

void CProgressListDlg::LayoutColumns() {
  RECT header;
  ::GetClientRect(::GetDlgItem(m_hWnd, JOB_LIST_HEADER), &header);
  const JobListColumns columns = JobListLayout(header.right - header.left);
  int x = 0;
  for (int i = 0; i < JOB_LIST_COLUMNS; ++i) {
    SetHeaderWidth(i, columns.width[i]);
    m_rows.m_columnX[i] = x;
    m_rows.m_visible[i] = columns.visible[i];
    x += columns.width[i];
  }
}

void CProgressListDlg::OnHeaderChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  if (!m_trackHeader || !m_rows.m_hWnd) return;
  // The boundaries the user left; the last column fills the rest of the list while they lie
  // inside it.
  int bounds[JOB_LIST_COLUMNS] = {0, 0, 0, 0};
  for (int i = 0; i + 1 < JOB_LIST_COLUMNS; ++i) {
    HDITEMA item = {HDI_WIDTH, 0, nullptr, 0, 0, 0};
    SendDlgItemMessageA(m_hWnd, JOB_LIST_HEADER, HDM_GETITEMA, WPARAM(i), LPARAM(&item));
    bounds[i + 1] = bounds[i] + item.cxy;
  }
  RECT list;
  m_rows.GetClientRect(&list);
  if (bounds[3] <= list.right) {
    SetHeaderWidth(3, list.right - bounds[3]);
    for (int i = 0; i < JOB_LIST_COLUMNS; ++i) {
      m_rows.m_columnX[i] = bounds[i];
      m_rows.m_visible[i] = i == 3 || bounds[i + 1] > bounds[i];
    }
  } else {
    LayoutColumns();
  }
  Refresh();
}

void CProgressListDlg::Refresh() {
  if (!m_rows.m_hWnd) return;
  m_rows.SendMessage(WM_SETREDRAW, FALSE);
  if (Linked()) EnterCriticalSection(m_source.lock);
  if (Linked() && m_source.jobs->GetCount() > 0) {
    m_selection = m_rows.GetCurSel() < 0 ? 0 : m_rows.GetCurSel();
    m_rows.ResetContent();
    for (POSITION pos = m_source.jobs->GetHeadPosition(); pos;) {
      void* job = m_source.jobs->GetNext(pos);
      JobListRow row = {};
      m_source.read(job, &row);
      CString text;
      text.Format("%s\t%s\t%s\t%d", row.document.GetString(), row.name.GetString(),
                  ResLoadString(row.stateId), row.value);
      const int index = m_rows.AddString(text);
      if (index >= 0) m_rows.SetItemData(index, DWORD_PTR(job));
    }
    m_selection = std::min(m_selection, m_rows.GetCount() - 1);
    m_rows.SetCurSel(m_selection);
    UpdateButtons();
  } else {
    m_rows.ResetContent();
    for (int id : BUTTONS) EnableItem(m_hWnd, id, false);
  }
  if (Linked()) LeaveCriticalSection(m_source.lock);
  m_rows.SendMessage(WM_SETREDRAW, TRUE);
  m_rows.Invalidate();
}

void* CProgressListDlg::SelectedJob() const {
  const int selected = m_rows.m_hWnd ? m_rows.GetCurSel() : -1;
  if (selected < 0) return nullptr;
  void* job = reinterpret_cast<void*>(m_rows.GetItemData(selected));
  return OnList(m_source.jobs, job) ? job : nullptr;
}

void CProgressListDlg::UpdateButtons() {
  if (!Linked()) return;
  EnterCriticalSection(m_source.lock);
  EnableItem(m_hWnd, JOB_LIST_STOP, m_source.jobs->GetCount() > 0);
  JobListRow row = {};
  void* job = SelectedJob();
  if (job) m_source.read(job, &row);
  EnableItem(m_hWnd, JOB_LIST_SUSPEND, job != nullptr);
  if (job) {
    ::SetDlgItemTextA(m_hWnd, JOB_LIST_SUSPEND,
                      ResLoadString(row.suspended ? JOB_LIST_STR_RESUME : JOB_LIST_STR_SUSPEND));
  }
  EnableItem(m_hWnd, JOB_LIST_RAISE, job && !row.suspended && row.priority != PRIORITY_NORMAL);
  EnableItem(m_hWnd, JOB_LIST_LOWER, job && !row.suspended && row.priority != PRIORITY_IDLE);
  LeaveCriticalSection(m_source.lock);
}

void CProgressListDlg::OnJob(void (*JobListSource::*call)(void*)) {
  if (!Linked()) return;
  EnterCriticalSection(m_source.lock);
  if (void* job = SelectedJob()) (m_source.*call)(job);
  LeaveCriticalSection(m_source.lock);
}

void CProgressListDlg::OnSuspendResume() {
  if (!Linked()) return;
  EnterCriticalSection(m_source.lock);
  if (void* job = SelectedJob()) {
    JobListRow row = {};
    m_source.read(job, &row);
    (row.suspended ? m_source.resume : m_source.suspend)(job);
  }
  LeaveCriticalSection(m_source.lock);
}

LRESULT CProgressListDlg::OnDrawItem(WPARAM wParam, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (item && (wParam == JOB_LIST_RAISE || wParam == JOB_LIST_LOWER)) {
    DrawOwnerButton(m_kit, item, JOB_LIST_GLYPHS, wParam == JOB_LIST_RAISE ? 0 : GLYPH_SIZE, 0,
                    GLYPH_SIZE, GLYPH_SIZE, 0);
    return TRUE;
  }
  LRESULT result = 0;
  if (item && ReflectLastMsg(item->hwndItem, &result)) return result;
  return Default();
}

void CProgressListDlg::OnSize(UINT, int cx, int cy) {
  if (!m_rows.m_hWnd) return;
  const int width = cx - m_margins.left - m_margins.right;
  const HWND header = ::GetDlgItem(m_hWnd, JOB_LIST_HEADER);
  RECT r;
  ::GetWindowRect(header, &r);
  const int headerHeight = r.bottom - r.top;
  ::MoveWindow(header, m_margins.left, m_margins.top, width, headerHeight, TRUE);
  const int listTop = m_margins.top + headerHeight;
  m_rows.MoveWindow(m_margins.left, listTop, width, cy - m_margins.bottom - listTop);
  // The buttons keep their distance from the right and the bottom edge.
  const int dx = cx - m_client.cx, dy = cy - m_client.cy;
  for (int id : BUTTONS) {
    const HWND button = ::GetDlgItem(m_hWnd, id);
    ::GetWindowRect(button, &r);
    ::MapWindowPoints(0, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    ::SetWindowPos(button, 0, r.left + dx, r.top + dy, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  m_client = {cx, cy};
  LayoutColumns();
  Refresh();
}

void CProgressListDlg::OnTimer(UINT_PTR id) {
  if (id == JOB_LIST_TIMER) Refresh();
}

void CProgressListDlg::OnClose() {
  ::GetWindowRect(m_hWnd, &g_keptRect.rect);
  g_keptRect.kept = 1;
  DestroyWindow();
}

void CProgressListDlg::OnDestroy() {
  KillTimer(JOB_LIST_TIMER);
  if (m_kit) UiKitDestroy(m_kit);
  m_kit = nullptr;
  CHelpDlg::OnDestroy();
}
