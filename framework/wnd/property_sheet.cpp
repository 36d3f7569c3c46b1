/*
 * Runs a set of page objects as a property sheet, modal or modeless. Both ways go through Run,
 * which copies the pages' descriptions into one array and hands it to the platform. While the
 * windows are being made, the callbacks attach them to the waiting page and sheet objects. After
 * that, the sheet's notifications reach a page through OnNotify, which turns them into virtual
 * calls and their answers into result codes.
 */
#include "framework/wnd/property_sheet.h"

#include <algorithm>

#include "framework/core/module_state.h"
#include "framework/thread/thread.h"
#include "framework/wnd/wnd_state.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace {

// The pages' dialog procedure: the page object comes with the page's description at its
// window's first message and is attached there; WM_INITDIALOG becomes OnInitDialog.
INT_PTR FwPageProc(HWND hwnd, UINT message, WPARAM, LPARAM lParam) {
  CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
  if (wnd == nullptr && message == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    const auto* desc = static_cast<const PROPSHEETPAGEA*>(cs->lpCreateParams);
    // The constructor stored its this pointer in lParam as a CPropertyPage, so it is cast back to
    // that same type; the copy of the description made in Run still carries it.
    wnd = reinterpret_cast<CPropertyPage*>(desc->lParam);
    wnd->SubclassWindow(hwnd);
  }
  if (message != WM_INITDIALOG || wnd == nullptr) return FALSE;
  return static_cast<CPropertyPage*>(wnd)->OnInitDialog();
}

// The sheet's window takes the object that is making it.
int FwSheetCallback(HWND hwnd, UINT message, LPARAM) {
  // The pending object is the one Run registered with its creation hook; when there is none, the
  // window is left as it is.
  if (message == PSCB_INITIALIZED)
    if (CWnd* wnd = FwTakePending(hwnd)) wnd->SubclassWindow(hwnd);
  return 0;
}

}  // namespace

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId) {
  m_psp = {sizeof(PROPSHEETPAGEA), PSP_DEFAULT, 0, MAKEINTRESOURCEA(templateId), FwPageProc,
           nullptr, (LPARAM)this};
  // The title is used only when the string loads; otherwise the caption of the dialog template
  // stands. pszTitle points into m_strCaption, so changing that string later can leave the
  // description with a stale pointer.
  if (captionId && m_strCaption.LoadString(captionId)) {
    m_psp.dwFlags |= PSP_USETITLE;
    m_psp.pszTitle = m_strCaption;
  }
}

BOOL CPropertyPage::OnSetActive() { return TRUE; }
// Reads the controls into the members; a FALSE from a failed check keeps the user on this page.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

// Override OnOK to save the data, or OnApply to be able to refuse.
BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}

void CPropertyPage::SetModified() {
  if (m_hWnd) ::SendMessageA(::GetParent(m_hWnd), PSM_CHANGED, (WPARAM)m_hWnd, 0);
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* n = reinterpret_cast<const NMHDR*>(lParam);
  // The answers differ in sense: -1 refuses activation, while for PSN_KILLACTIVE it is TRUE that
  // keeps the page, hence the inverted result. PSN_RESET cannot be refused and leaves the result
  // untouched.
  switch (n->code) {
    case PSN_SETACTIVE: *pResult = OnSetActive() ? 0 : -1; return TRUE;
    case PSN_KILLACTIVE: *pResult = OnKillActive() ? FALSE : TRUE; return TRUE;
    case PSN_APPLY: *pResult = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID; return TRUE;
    case PSN_RESET: OnReset(); return TRUE;
    default: return CDialog::OnNotify(wParam, lParam, pResult);
  }
}

CPropertySheet::CPropertySheet() : CPropertySheet((LPCSTR) nullptr) {}

CPropertySheet::CPropertySheet(LPCSTR caption, CWnd* parent, UINT selectPage)
    : m_strCaption(caption ? caption : ""), m_pParentWnd(parent) {
  m_psh = {sizeof(PROPSHEETHEADERA), 0, 0, 0, nullptr, 0, selectPage, nullptr, nullptr};
}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CPropertySheet((LPCSTR) nullptr, parent, selectPage) {
  m_strCaption.LoadString(captionId);
}

void CPropertySheet::AddPage(CPropertyPage* page) {
  // The constructor left the module at 0, so it is filled in here, before Run copies the
  // description. The list keeps the bare pointer, so the page must stay alive while the sheet uses
  // it.
  page->m_psp.hInstance = AfxGetResourceHandle();
  m_pages.push_back(page);
  if (m_hWnd) SendMessage(PSM_ADDPAGE, 0, (LPARAM)&page->m_psp);
}

// A page not in the list gives index -1, which the range check below turns into no action.
void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

void CPropertySheet::RemovePage(int index) {
  if (index < 0 || index >= GetPageCount()) return;
  if (m_hWnd) SendMessage(PSM_REMOVEPAGE, (WPARAM)index, 0);
  m_pages.erase(m_pages.begin() + index);
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? m_pages[size_t(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
  const auto it = std::find(m_pages.begin(), m_pages.end(), page);
  return it == m_pages.end() ? -1 : int(it - m_pages.begin());
}

int CPropertySheet::GetActiveIndex() const {
  // Without a window the answer is the start page, or 0 when that is out of range: start page 5
  // with 3 pages gives 0.
  if (m_hWnd == 0) return m_psh.nStartPage < m_pages.size() ? (int)m_psh.nStartPage : 0;
  const HWND current = (HWND)SendMessage(PSM_GETCURRENTPAGEHWND);
  for (int i = 0; i < GetPageCount(); ++i)
    if (current && m_pages[size_t(i)]->m_hWnd == current) return i;
  return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(GetActiveIndex()); }

BOOL CPropertySheet::SetActivePage(int index) {
  if (m_hWnd == 0) {
    m_psh.nStartPage = (UINT)index;
    return TRUE;
  }
  return (BOOL)SendMessage(PSM_SETCURSEL, (WPARAM)index, 0);
}

HWND CPropertySheet::GetTabControl() const {
  return m_hWnd ? (HWND)SendMessage(PSM_GETTABCONTROL) : 0;
}

INT_PTR CPropertySheet::Run(DWORD flags, HWND parent) {
  // Rebuilt on each run, so a page added or removed since the last one is accounted for and none
  // appears twice.
  m_descs.clear();
  for (const CPropertyPage* page : m_pages) m_descs.push_back(page->m_psp);
  // Works on a copy, so PSH_MODELESS from Create does not stay in m_psh for a later DoModal.
  PROPSHEETHEADERA header = m_psh;
  header.dwFlags |= flags | PSH_PROPSHEETPAGE | PSH_USECALLBACK;
  header.hwndParent = parent;
  header.hInstance = AfxGetResourceHandle();
  header.pszCaption = m_strCaption;
  header.nPages = (UINT)m_descs.size();
  header.ppsp = m_descs.data();
  header.pfnCallback = FwSheetCallback;
  // The sheet's window is made inside the next call, so the hook must exist before it and last
  // until it returns.
  FwCreationHook hook(this, DIALOG_CLASS_NAME);
  return PropertySheetA(&header);
}

INT_PTR CPropertySheet::DoModal() {
  CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  // The owner must be a top-level window, so a child window given as parent is replaced by its
  // root.
  const HWND owner = parent && parent->m_hWnd ? GetAncestor(parent->m_hWnd, GA_ROOT) : 0;
  const INT_PTR result = Run(0, owner);
  if (result == -1) return -1;
  return result == 1 ? IDOK : IDCANCEL;
}

BOOL CPropertySheet::Create(CWnd* parent) {
  if (parent) m_pParentWnd = parent;
  const HWND sheet = (HWND)Run(PSH_MODELESS, m_pParentWnd ? m_pParentWnd->m_hWnd : 0);
  // A window alone is not enough: it must also have been attached to this object.
  return sheet != 0 && sheet == m_hWnd;
}

BOOL CPropertySheet::OnInitDialog() { return FALSE; }

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The base class handles the message first, so OnInitDialog finds that work done; its return
  // value is not used.
  const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
  if (message == WM_INITDIALOG) OnInitDialog();
  return result;
}
