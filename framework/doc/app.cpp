/*
 * Runs the program from start-up to exit around a single application object. The constructor
 * publishes the object through AfxSetApp, so it must exist before AfxWinMain, which fills in its
 * start-up fields, calls InitInstance and enters the message loop. Opening, saving, closing and
 * counting documents walk the template list and reach the documents through their templates.
 * Profile calls go to the one settings file that GetProfilePath chooses. The recent-file list is
 * optional, and its users test for null.
 */
#include "framework/doc/app.h"

#include <cstdlib>
#include <cstring>

#include "foundation/res_module.h"
#include "foundation/settings.h"
#include "framework/core/module_state.h"
#include "framework/doc/doc_template.h"
#include "framework/doc/document.h"
#include "framework/doc/frame.h"
#include "framework/doc/recent_files.h"
#include "framework/doc/view.h"
#include "framework/wnd/cmd_ui.h"
#include "platform/controls/controls.h"
#include "platform/kernel/files.h"
#include "platform/kernel/modules.h"
#include "platform/profile/profile.h"
#include "platform/user/input.h"
#include "platform/user/msgbox.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
  ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
  ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, &CWinApp::OnOpenRecentFile)
  ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, &CWinApp::OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

namespace {

constexpr char RECENT_SECTION[] = "Recent File List";
constexpr char RECENT_ENTRY[] = "File%d";

// Replaces an owned copy.
void SetOwned(const char*& field, const char* value) {
  // `value` must not point into the old copy, which is freed before the new one is made. Null just
  // clears the field.
  std::free(const_cast<char*>(field));
  field = value ? strdup(value) : nullptr;
}

}  // namespace

CWinApp::CWinApp(const char* appName) {
  AfxSetApp(this);
  SetCurrent(this);
  SetOwned(m_pszAppName, appName);
}

CWinApp::~CWinApp() {
  while (!m_templateList.IsEmpty()) delete static_cast<CDocTemplate*>(m_templateList.RemoveHead());
  delete m_pRecentFileList;
  SetOwned(m_pszAppName, nullptr);
  SetOwned(m_pszProfileName, nullptr);
  SetOwned(m_pszHelpFilePath, nullptr);
  // Leaves the pointer alone when another application object has been set since.
  if (AfxGetApp() == this) AfxSetApp(nullptr);
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() {
  SaveStdProfileSettings();
  return CWinThread::ExitInstance();
}

BOOL CWinApp::OnIdle(LONG count) {
  // The base result is ignored: TRUE asks for a further round, in which count 1 does the rest, and
  // FALSE then ends the idle work.
  if (count <= 0) {
    CWinThread::OnIdle(count);
    return TRUE;
  }
  if (count == 1) CWinThread::OnIdle(count);
  return FALSE;
}

void CWinApp::AddDocTemplate(CDocTemplate* tmpl) {
  tmpl->LoadTemplate();
  // The template must come from `new`, as the destructor deletes it.
  m_templateList.AddTail(tmpl);
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const {
  return static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
}

CDocument* CWinApp::OpenDocumentFile(const char* path) {
  char full[MAX_PATH];
  const DWORD n = GetFullPathNameA(path, MAX_PATH, full, nullptr);
  // 0 is a failure; MAX_PATH or more means that the full path did not fit, so the buffer cannot be
  // used.
  if (n == 0 || n >= MAX_PATH) return nullptr;
  CDocTemplate* best = nullptr;
  CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
  CDocument* open = nullptr;
  for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
    CDocTemplate* tmpl = GetNextDocTemplate(pos);
    CDocument* match = nullptr;
    const CDocTemplate::Confidence c = tmpl->MatchDocType(full, match);
    // Strictly greater, so among equal matches the template added first wins. `open` changes
    // together with `best`, so it belongs to the strongest match.
    if (c > bestMatch) {
      bestMatch = c;
      best = tmpl;
      open = match;
    }
    if (c == CDocTemplate::yesAlreadyOpen) break;
  }
  if (open) {
    // The document's first frame comes to the front.
    POSITION pos = open->GetFirstViewPosition();
    if (CView* view = pos ? open->GetNextView(pos) : nullptr) {
      if (CFrameWnd* frame = view->GetParentFrame()) frame->ActivateFrame();
    }
    return open;
  }
  return best ? best->OpenDocumentFile(full) : nullptr;
}

void CWinApp::AddToRecentFileList(const char* path) {
  if (m_pRecentFileList) m_pRecentFileList->Add(path);
}

BOOL CWinApp::SaveAllModified() {
  // The document in front goes first, while its window and its tool's work are as the user
  // left them; each other one comes forward as it is asked about.
  CDocument* front = nullptr;
  if (m_pMainWnd && m_pMainWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
    if (CFrameWnd* active = static_cast<CFrameWnd*>(m_pMainWnd)->GetActiveFrame())
      front = active->GetActiveDocument();
  // A front document without a template is left out: only documents that belong to a template are
  // asked.
  if (front && front->GetDocTemplate() == nullptr) front = nullptr;
  if (front && !front->SaveModified()) return FALSE;
  // `front` has been asked by now and is passed along so that a template can tell it from the
  // rest.
  for (POSITION pos = GetFirstDocTemplatePosition(); pos;)
    if (!GetNextDocTemplate(pos)->SaveAllModified(front)) return FALSE;
  return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL endSession) {
  for (POSITION pos = GetFirstDocTemplatePosition(); pos;)
    GetNextDocTemplate(pos)->CloseAllDocuments(endSession);
}

int CWinApp::GetOpenDocumentCount() const {
  int count = 0;
  for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
    CDocTemplate* tmpl = GetNextDocTemplate(pos);
    for (POSITION doc = tmpl->GetFirstDocPosition(); doc; tmpl->GetNextDoc(doc)) ++count;
  }
  return count;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  // Words are gathered first so that the last one is known.
  CStringList words;
  FwSplitCommandLine(
      m_lpCmdLine,
      [](const char* word, void* list) { static_cast<CStringList*>(list)->AddTail(word); }, &words);
  for (POSITION pos = words.GetHeadPosition(); pos;) {
    // GetNext moves `pos` on, so a null `pos` in the ParseParam call marks the last word.
    const CString& word = words.GetNext(pos);
    // A lone '-' or '/' counts as a plain word. From `/p a.txt` come "p" as a flag and "a.txt" as
    // the last, plain word.
    const bool flag = word.GetLength() > 1 && (word[0] == '-' || word[0] == '/');
    info.ParseParam(flag ? word.GetString() + 1 : word.GetString(), flag, pos == nullptr);
  }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
  switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      // The command is routed first, so a handler the program maps for File New wins; the default
      // runs only when nothing took it.
      if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr)) OnFileNew();
      return m_pMainWnd != nullptr || GetOpenDocumentCount() > 0;
    case CCommandLineInfo::FileOpen: return OpenDocumentFile(info.m_strFileName) != nullptr;
    default: return TRUE;
  }
}

const char* CWinApp::GetProfilePath() const {
  return m_pszProfileName ? m_pszProfileName : IniGetPath();
}

UINT CWinApp::GetProfileInt(const char* section, const char* entry, int def) {
  return GetPrivateProfileIntA(section, entry, def, GetProfilePath());
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* entry, int value) {
  CString text;
  text.Format("%d", value);
  return WritePrivateProfileStringA(section, entry, text, GetProfilePath());
}

CString CWinApp::GetProfileString(const char* section, const char* entry, const char* def) {
  // Grows until the value fits.
  for (DWORD size = 256;; size *= 4) {
    CString text;
    const DWORD n = GetPrivateProfileStringA(
        section, entry, def ? def : "", text.GetBufferSetLength((int)size), size, GetProfilePath());
    text.ReleaseBuffer((int)n);
    // A value that was cut off fills the buffer, so a count close to the size means another try
    // with four times the room. With 256, a count of 253 is accepted, while 254 or 255 goes on to
    // 1024. At 1048576 the text is returned even if it is cut off.
    if (n < size - 2 || size >= (1u << 20)) return text;
  }
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const char* value) {
  return WritePrivateProfileStringA(section, entry, value, GetProfilePath());
}

void CWinApp::LoadStdProfileSettings(UINT maxMRU) {
  // An earlier list is dropped without being saved. With `maxMRU` 0 the pointer stays null, which
  // the other methods take as having no list.
  delete m_pRecentFileList;
  m_pRecentFileList = nullptr;
  if (maxMRU == 0) return;
  m_pRecentFileList = new CRecentFileList(RECENT_SECTION, RECENT_ENTRY, (int)maxMRU);
  m_pRecentFileList->ReadList();
}

void CWinApp::SaveStdProfileSettings() {
  if (m_pRecentFileList) m_pRecentFileList->WriteList();
}

int CWinApp::DoMessageBox(const char* prompt, UINT type, UINT) {
  // Owned by the window the user works in: the active window, else the main window.
  HWND owner = ::GetActiveWindow();
  if (owner == 0 && m_pMainWnd) owner = m_pMainWnd->m_hWnd;
  // An icon the caller chose stays. MB_YESNO alone gets the question mark, MB_OK alone the
  // exclamation mark; button sets not named here get none.
  if ((type & MB_ICONMASK) == 0) {
    switch (type & MB_TYPEMASK) {
      case MB_OK:
      case MB_OKCANCEL: type |= MB_ICONEXCLAMATION; break;
      case MB_YESNO:
      case MB_YESNOCANCEL: type |= MB_ICONQUESTION; break;
      default: break;
    }
  }
  return MessageBoxA(owner, prompt, m_pszAppName ? m_pszAppName : "", type);
}

BOOL CWinApp::DoPromptFileName(CString&, UINT, DWORD, BOOL, CDocTemplate*) { return FALSE; }

void CWinApp::OnFileNew() {
  // With several templates the first makes the new document: there is no chooser yet.
  POSITION pos = GetFirstDocTemplatePosition();
  if (CDocTemplate* tmpl = pos ? GetNextDocTemplate(pos) : nullptr) tmpl->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
  CString name;
  if (DoPromptFileName(name, 0, 0, TRUE, nullptr)) OpenDocumentFile(name);
}

void CWinApp::OnOpenRecentFile(UINT id) {
  // Command ids follow the list order: ID_FILE_MRU_FILE1 + 2 is index 2, the third entry.
  const int index = (int)(id - ID_FILE_MRU_FILE1);
  if (m_pRecentFileList == nullptr || index >= m_pRecentFileList->GetSize()) return;
  // A copy, so the path holds even if opening the document changes the list.
  const CString path = (*m_pRecentFileList)[index];
  if (path.IsEmpty()) return;
  // An entry that cannot be opened any more leaves the list.
  if (OpenDocumentFile(path) == nullptr) m_pRecentFileList->Remove(index);
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* ui) {
  if (m_pRecentFileList)
    m_pRecentFileList->UpdateMenu(ui);
  else
    ui->Enable(FALSE);
}

void CWinApp::OnAppExit() {
  // Exit takes the same way as closing the main window, so that window's WM_CLOSE handling decides
  // whether the program ends.
  if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

BOOL AfxWinInit(HINSTANCE instance, const char* cmdLine, int cmdShow) {
  AfxSetInstanceHandle(instance);
  if (AfxGetResourceHandle() == 0 && g_resModule != 0) AfxSetResourceHandle(g_resModule);
  if (CWinApp* app = AfxGetApp()) {
    app->m_hInstance = instance;
    app->m_lpCmdLine = cmdLine ? cmdLine : "";
    app->m_nCmdShow = cmdShow;
    if (app->m_pszHelpFilePath == nullptr) {
      // The help file beside the program, named after it.
      char path[MAX_PATH];
      // Five bytes are held back for ".hlp" and its terminator. The suffix goes after the whole
      // name: prog.exe gives prog.exe.hlp.
      if (GetModuleFileNameA(0, path, MAX_PATH - 5) > 0) {
        std::strcat(path, ".hlp");
        SetOwned(app->m_pszHelpFilePath, path);
      }
    }
    // A name given to the constructor is kept; the resource title only fills an empty field.
    if (app->m_pszAppName == nullptr) {
      CString title;
      if (title.LoadString(AFX_IDS_APP_TITLE)) SetOwned(app->m_pszAppName, title);
    }
  }
  return ControlsRegisterClasses() && FwRegisterStandardClasses();
}

int AfxWinMain(HINSTANCE instance, const char* cmdLine, int cmdShow) {
  CWinApp* app = AfxGetApp();
  // These failures come before InitInstance, so ExitInstance is not called for them.
  if (app == nullptr || !AfxWinInit(instance, cmdLine, cmdShow)) return -1;
  if (!app->InitInstance()) {
    if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
    return app->ExitInstance();
  }
  return app->Run();
}

int AfxMessageBox(const char* text, UINT type, UINT helpId) {
  if (CWinApp* app = AfxGetApp()) return app->DoMessageBox(text, type, helpId);
  return MessageBoxA(::GetActiveWindow(), text, "", type);
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId) {
  CString text;
  text.LoadString(promptId);
  // A help id of -1 means that none was given, and the string's own id serves; 0 is passed on as
  // it is.
  return AfxMessageBox(text, type, helpId == (UINT)-1 ? promptId : helpId);
}
