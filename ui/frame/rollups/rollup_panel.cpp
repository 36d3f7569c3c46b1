#include "ui/frame/rollups/rollup_panel.h"

#include "framework/core/module_state.h"
#include "framework/doc/app.h"
#include "framework/doc/mdi.h"
#include "framework/thread/thread.h"
#include "framework/wnd/fw_ids.h"
#include "framework/wnd/wm_entries.h"
#include "platform/resource/dialog_template.h"
#include "platform/resource/resource.h"
#include "platform/user/position.h"

IMPLEMENT_DYNAMIC(CRollupPanel, CDialog)

BEGIN_MESSAGE_MAP(CRollupPanel, CDialog)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

uint64_t NextDragId() {
  static uint64_t last = 0;
  return ++last;
}

}  // namespace

CRollupPanel::CRollupPanel() : m_toolTip(new CToolTipCtrl), m_dragId(NextDragId()) {}

CRollupPanel::~CRollupPanel() {
  // The window goes before its tool tip, whose window goes with it.
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow();
  delete m_toolTip;
}

BOOL CRollupPanel::Create(UINT templateId, CWnd* parent, LPARAM initParam) {
  if (parent == nullptr) parent = AfxGetMainWnd();
  m_nIDTemplate = templateId;
  if (m_nIDHelp == 0) m_nIDHelp = templateId;
  m_initParam = initParam;
  HINSTANCE module = ResourceInstance();
  if (module == 0) module = AfxGetResourceHandle();
  const HRSRC res = FindResourceA(module, templateId, RT_DIALOG);
  const void* data = res ? LockResource(LoadResource(module, res)) : nullptr;
  if (data == nullptr) return FALSE;
  return CreateIndirect(data, SizeofResource(module, res), parent) && m_hWnd != 0;
}

void CRollupPanel::LoadTitleFromTemplate() {
  HINSTANCE module = ResourceInstance();
  if (module == 0) module = AfxGetResourceHandle();
  const HRSRC res = FindResourceA(module, m_nIDTemplate, RT_DIALOG);
  const void* data = res ? LockResource(LoadResource(module, res)) : nullptr;
  DlgTemplate parsed;
  m_caption.Empty();
  if (data && DlgTemplateParse(data, SizeofResource(module, res), &parsed))
    m_caption = parsed.caption.c_str();
  if (m_caption.IsEmpty()) m_caption.LoadString(ROLLUP_STR_UNTITLED);
}

bool CRollupPanel::AddTip(CWnd* control, UINT stringId) {
  if (m_toolTip == nullptr || m_toolTip->m_hWnd == 0 || control == nullptr) return false;
  CString text;
  text.LoadString(stringId);
  m_tipTexts.Add(text);
  m_toolTip->AddTool(control, text);
  m_toolTip->Activate(TRUE);
  return true;
}

BOOL CRollupPanel::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_toolTip) m_toolTip->Create(this);
  // The keyboard stays with the document window.
  return FALSE;
}

BOOL CRollupPanel::PreTranslateMessage(MSG* msg) {
  if (msg->message >= WM_MOUSEMOVE && msg->message <= WM_MBUTTONDBLCLK && m_toolTip &&
      m_toolTip->m_hWnd) {
    POINT p = msg->pt;
    const auto under = (HWND)m_toolTip->SendMessage(TTM_WINDOWFROMPOINT, 0, (LPARAM)&p);
    if (under) {
      MSG copy = *msg;
      copy.hwnd = under;
      ::ScreenToClient(under, &p);
      copy.lParam = MAKELONG((WORD)p.x, (WORD)p.y);
      m_toolTip->RelayEvent(&copy);
    }
  }
  return CDialog::PreTranslateMessage(msg);
}

BOOL CRollupPanel::OnCmdMsg(UINT nID, int nCode, void* pExtra, FwCmdHandlerInfo* pHandlerInfo) {
  if (CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if ((nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI) || !(nID & 0x8000) || nID > 0xEFFF)
    return FALSE;
  CWnd* next = nullptr;
  if (CWnd* main = AfxGetMainWnd()) {
    if (main->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
      next = GetOwner();
    else if (main->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
      next = GetParent();
  }
  if (next && next != this && next->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CRollupPanel::OnOK() {}

void CRollupPanel::OnCancel() {}

void CRollupPanel::OnDestroy() {
  if (m_toolTip && m_toolTip->m_hWnd) m_toolTip->DestroyWindow();
  m_tipTexts.RemoveAll();
  Default();
}
