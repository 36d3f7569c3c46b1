/*
 * Runs dialogs made from templates, modal and modeless. Both ways go through CreateIndirect, where
 * FwDlgProc ties the new window to its object and calls OnInitDialog before the creating call
 * returns. DoModal then loops until EndDialog clears m_bContinueModal, while EnableOwner undoes
 * the disabling of the owner. UpdateData turns the exception of a failed field into FALSE, which
 * keeps OnOK from closing the dialog.
 */
#include "framework/wnd/dialog.h"

#include "framework/core/exceptions.h"
#include "framework/core/module_state.h"
#include "framework/thread/thread.h"
#include "framework/wnd/data_exchange.h"
#include "framework/wnd/wnd_state.h"
#include "platform/resource/resource.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/queue.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

namespace {

// The dialog procedure of framework dialogs: the dialog's first message subclasses it to the
// framework's window procedure, which passes what its map leaves to the dialog manager and
// so back here, where WM_INITDIALOG becomes OnInitDialog.
INT_PTR FwDlgProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
  // Finds the object on each message after the first; only before it is attached is the pending
  // one taken.
  CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
  if (wnd == nullptr) {
    wnd = FwTakePending(hwnd);
    if (wnd) wnd->SubclassWindow(hwnd);
  }
  // The class is checked because the cast below is not. FALSE leaves other messages to the dialog
  // manager.
  if (message != WM_INITDIALOG || wnd == nullptr || !wnd->IsKindOf(RUNTIME_CLASS(CDialog)))
    return FALSE;
  return static_cast<CDialog*>(wnd)->OnInitDialog();
}

bool TemplateOf(UINT id, const void** data, DWORD* bytes) {
  const HMODULE module = AfxGetResourceHandle();
  const HRSRC res = FindResourceA(module, id, RT_DIALOG);
  if (res == 0) return false;
  *data = LockResource(LoadResource(module, res));
  *bytes = SizeofResource(module, res);
  return *data != nullptr;
}

}  // namespace

CDialog::~CDialog() {
  // Derived parts are already destroyed here, so their overrides no longer run while the window
  // goes.
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  const void* data = nullptr;
  DWORD bytes = 0;
  m_nIDTemplate = templateId;
  if (!TemplateOf(templateId, &data, &bytes)) return FALSE;
  return CreateIndirect(data, bytes, parent);
}

BOOL CDialog::CreateIndirect(const void* templateData, DWORD bytes, CWnd* parent) {
  // A null parent keeps the one given to the constructor.
  if (parent) m_pParentWnd = parent;
  // Must be in place during the creating call, as FwDlgProc takes the pending object while that
  // call runs.
  FwCreationHook hook(this, DIALOG_CLASS_NAME);
  const HWND hwnd =
      CreateDialogIndirectParamA(AfxGetResourceHandle(), templateData, bytes,
                                 m_pParentWnd ? m_pParentWnd->m_hWnd : 0, FwDlgProc, 0);
  // Also fails when a window was made but never attached to this object.
  return hwnd != 0 && m_hWnd == hwnd;
}

HWND CDialog::PreModal() {
  CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  return parent && parent->m_hWnd ? GetAncestor(parent->m_hWnd, GA_ROOT) : 0;
}

INT_PTR CDialog::DoModal() {
  const void* data = nullptr;
  DWORD bytes = 0;
  if (!TemplateOf(m_nIDTemplate, &data, &bytes)) return -1;
  const HWND owner = PreModal();
  const HWND focus = ::GetFocus();
  // An owner that was already disabled is not recorded, so a nested dialog does not enable a
  // window that an outer one still holds disabled.
  m_disabledOwner = owner && ::IsWindowEnabled(owner) ? owner : 0;
  if (m_disabledOwner) ::EnableWindow(owner, FALSE);
  // Ends a drag or menu in progress, whose window would otherwise keep the mouse.
  if (const HWND capture = GetCapture()) SendMessageA(capture, WM_CANCELMODE, 0, 0);

  // Both are set before the window is made, since OnInitDialog may call EndDialog during creation;
  // setting them later would lose its result.
  m_nModalResult = -1;
  m_bContinueModal = true;
  // CreateIndirect replaces m_pParentWnd with the owner's object, so the caller's parent is kept
  // and put back for the next DoModal.
  CWnd* const parent = m_pParentWnd;
  if (CreateIndirect(data, bytes, owner ? CWnd::FromHandle(owner) : nullptr)) {
    // EndDialog in OnInitDialog ends it before the loop starts.
    if (m_bContinueModal) RunModalLoop();
    // The owner is enabled before the dialog goes, so that activation returns to it.
    EnableOwner();
    if (m_hWnd)
      SetWindowPos(nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  m_pParentWnd = parent;
  // Covers a failed creation; after a normal run the owner is already enabled and this does
  // nothing.
  EnableOwner();
  if (owner && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(owner);
  DestroyWindow();
  DlgGiveFocusBack(owner, focus);
  return m_nModalResult;
}

void CDialog::RunModalLoop() {
  ShowWindow(SW_SHOWNORMAL);
  bool idle = true;
  LONG idleCount = 0;
  MSG msg;
  while (m_bContinueModal) {
    // While the queue is empty, idle messages are sent until one returns 0; then GetMessageA
    // waits.
    while (idle && m_bContinueModal && !PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE)) {
      if (!SendMessage(WM_KICKIDLE, 0, idleCount++)) idle = false;
    }
    // An idle handler may have ended the dialog, and GetMessageA would then block with nothing
    // left to wait for.
    if (!m_bContinueModal) break;
    if (!GetMessageA(&msg, 0, 0, 0)) {
      // This loop has consumed WM_QUIT, so it is posted again for the loop outside.
      PostQuitMessage((int)msg.wParam);
      m_nModalResult = -1;
      break;
    }
    if (!FwPreTranslateMessage(&msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (FwIsIdleMessage(&msg)) {
      // A message that counts for idle work starts a new idle round at count 0.
      idle = true;
      idleCount = 0;
    }
  }
}

void CDialog::EnableOwner() {
  if (m_disabledOwner) ::EnableWindow(m_disabledOwner, TRUE);
  // Clearing the handle makes repeated calls harmless, as both EndDialog and DoModal come here.
  m_disabledOwner = 0;
}

void CDialog::EndDialog(int result) {
  m_nModalResult = result;
  // The loop stops once the current message handler returns, not at this point.
  m_bContinueModal = false;
  // The owner is enabled before the dialog hides, so that activation and the keyboard go
  // back to it.
  EnableOwner();
  if (m_hWnd) ::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog() {
  if (!UpdateData(FALSE)) {
    EndDialog(-1);
    return FALSE;
  }
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  try {
    DoDataExchange(&dx);
    return TRUE;
  } catch (const CUserException&) {
    return FALSE;
  }
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  // Only keyboard messages reach the dialog manager from here; the rest are dispatched as usual.
  if (m_hWnd == 0 || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
  return IsDialogMessageA(m_hWnd, msg);
}
