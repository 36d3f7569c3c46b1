#include "framework/doc/document.h"

#include <algorithm>
#include <vector>

#include "framework/core/file.h"
#include "framework/doc/app.h"
#include "framework/doc/doc_template.h"
#include "framework/doc/frame.h"
#include "framework/doc/view.h"
#include "platform/base/lasterror.h"
#include "platform/base/paths.h"
#include "platform/kernel/files.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
  ON_COMMAND(ID_FILE_CLOSE, &CDocument::OnFileClose)
  ON_COMMAND(ID_FILE_SAVE, &CDocument::OnFileSave)
  ON_COMMAND(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

// The full form of a path; the path itself when it has none.
CString FullPath(const char* path) {
  char full[MAX_PATH];
  const DWORD n = GetFullPathNameA(path, MAX_PATH, full, nullptr);
  return n > 0 && n < MAX_PATH ? CString(full) : CString(path);
}

// What the box says about a failed read or write.
const char* CauseText(CException* e) {
  if (e->IsKindOf(RUNTIME_CLASS(CFileException))) {
    switch (static_cast<CFileException*>(e)->m_cause) {
      case CFileException::fileNotFound: return "The file does not exist.";
      case CFileException::badPath: return "The folder does not exist.";
      case CFileException::accessDenied: return "Access to the file was denied.";
      case CFileException::sharingViolation:
      case CFileException::lockViolation: return "Another program is using the file.";
      case CFileException::diskFull: return "The disk is full.";
      case CFileException::endOfFile: return "The file ends too early.";
      default: return "The file could not be read or written.";
    }
  }
  if (e->IsKindOf(RUNTIME_CLASS(CArchiveException)))
    return "The file is damaged or of another kind.";
  if (e->IsKindOf(RUNTIME_CLASS(CMemoryException))) return "There is not enough memory.";
  return "An unexpected error occurred.";
}

}  // namespace

CDocument::~CDocument() {
  for (POSITION pos = m_viewList.GetHeadPosition(); pos;)
    static_cast<CView*>(m_viewList.GetNext(pos))->m_pDocument = nullptr;
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(const char* title) {
  m_strTitle = title;
  UpdateFrameCounts();
}

void CDocument::SetPathName(const char* path, BOOL addToRecent) {
  m_strPathName = FullPath(path);
  SetTitle(PathFileName(m_strPathName));
  if (addToRecent) {
    if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(m_strPathName);
  }
}

CView* CDocument::GetNextView(POSITION& pos) const {
  return static_cast<CView*>(m_viewList.GetNext(pos));
}

void CDocument::AddView(CView* view) {
  m_viewList.AddTail(view);
  view->m_pDocument = this;
  OnChangedViewList();
}

void CDocument::RemoveView(CView* view) {
  if (POSITION pos = m_viewList.Find(view)) m_viewList.RemoveAt(pos);
  view->m_pDocument = nullptr;
  OnChangedViewList();
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CFwObject* hintObject) {
  for (POSITION pos = GetFirstViewPosition(); pos;) {
    CView* view = GetNextView(pos);
    if (view != sender) view->OnUpdate(sender, hint, hintObject);
  }
}

void CDocument::OnChangedViewList() {
  if (m_viewList.IsEmpty() && m_bAutoDelete) {
    OnCloseDocument();
    return;
  }
  UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts() {
  // The frames are numbered in the order of their views when there are several.
  std::vector<CFrameWnd*> frames;
  for (POSITION pos = GetFirstViewPosition(); pos;) {
    CFrameWnd* frame = GetNextView(pos)->GetParentFrame();
    if (frame && std::find(frames.begin(), frames.end(), frame) == frames.end())
      frames.push_back(frame);
  }
  for (size_t i = 0; i < frames.size(); ++i) {
    frames[i]->m_nWindow = frames.size() > 1 ? int(i + 1) : 0;
    frames[i]->OnUpdateFrameTitle(TRUE);
  }
}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(const char* path) {
  CFile file;
  CFileException error;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
    ReportSaveLoadException(path, &error, FALSE);
    return FALSE;
  }
  DeleteContents();
  SetModifiedFlag();  // what a load leaves half done counts as changed
  if (!SerializeThrough(file, FALSE, path)) {
    DeleteContents();
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnSaveDocument(const char* path) {
  // A new file in the same folder, renamed over the old one once it is complete.
  const CString target = FullPath(path);
  CString folder(target.GetString(), (int)(PathFileName(target) - target.GetString()));
  if (folder.IsEmpty()) folder = ".";
  char temp[MAX_PATH];
  if (GetTempFileNameA(folder, "sav", 0, temp) == 0) {
    ReportLastError(path);
    return FALSE;
  }
  CFile file;
  CFileException error;
  if (!file.Open(temp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &error)) {
    DeleteFileA(temp);
    ReportSaveLoadException(path, &error, TRUE);
    return FALSE;
  }
  if (!SerializeThrough(file, TRUE, path)) {
    DeleteFileA(temp);
    return FALSE;
  }
  if (!MoveFileExA(temp, target, MOVEFILE_REPLACE_EXISTING)) {
    ReportLastError(path);
    DeleteFileA(temp);
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

bool CDocument::SerializeThrough(CFile& file, BOOL saving, const char* path) {
  try {
    CArchive ar(&file, (saving ? CArchive::store : CArchive::load) | CArchive::bNoFlushOnDelete);
    Serialize(ar);
    ar.Close();
    file.Close();
    return true;
  } catch (CException& e) {
    file.Abort();
    ReportSaveLoadException(path, &e, saving);
    return false;
  }
}

void CDocument::ReportLastError(const char* path) {
  CFileException error(CFileException::OsErrorToException((int32_t)GetLastError()), -1, path);
  ReportSaveLoadException(path, &error, TRUE);
}

void CDocument::OnCloseDocument() {
  // The frames go first; the document must outlive its last view meanwhile.
  const BOOL autoDelete = m_bAutoDelete;
  m_bAutoDelete = FALSE;
  while (!m_viewList.IsEmpty()) {
    CView* view = static_cast<CView*>(m_viewList.GetHead());
    CFrameWnd* frame = view->GetParentFrame();
    if (frame == nullptr) {
      view->DestroyWindow();
      continue;
    }
    PreCloseFrame(frame);
    frame->DestroyWindow();
  }
  m_bAutoDelete = autoDelete;
  DeleteContents();
  if (m_bAutoDelete) delete this;
}

BOOL CDocument::CanCloseFrame(CFrameWnd* frame) {
  for (POSITION pos = GetFirstViewPosition(); pos;) {
    CFrameWnd* other = GetNextView(pos)->GetParentFrame();
    if (other && other != frame) return TRUE;
  }
  return SaveModified();
}

BOOL CDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  ShowInFront();
  CString name = m_strPathName.IsEmpty() ? m_strTitle : CString(PathFileName(m_strPathName));
  CString prompt;
  prompt.Format("Save changes to %s?", name.GetString());
  switch (AfxMessageBox(prompt, MB_YESNOCANCEL)) {
    case IDYES: return DoFileSave();
    case IDNO: return TRUE;
    default: return FALSE;
  }
}

void CDocument::ShowInFront() {
  CWinApp* app = AfxGetApp();
  CWnd* main = app ? app->m_pMainWnd : nullptr;
  CFrameWnd* active = main && main->IsKindOf(RUNTIME_CLASS(CFrameWnd))
                          ? static_cast<CFrameWnd*>(main)->GetActiveFrame()
                          : nullptr;
  CFrameWnd* shown = nullptr;
  for (POSITION pos = GetFirstViewPosition(); pos;) {
    CView* view = GetNextView(pos);
    CFrameWnd* frame = view->GetParentFrame();
    // A view made hidden (one that only lends the document a window) has no frame to show.
    if (frame == nullptr || !(view->GetStyle() & WS_VISIBLE) || !frame->IsWindowVisible())
      continue;
    if (!frame->IsIconic() && (frame == active || shown == nullptr || shown->IsIconic()))
      shown = frame;
    else if (shown == nullptr)
      shown = frame;
  }
  if (shown == nullptr) return;
  // Inside a minimised main window the document is not seen either.
  if (CWnd* top = shown->GetTopLevelParent(); top && top != shown && top->IsIconic())
    top->ShowWindow(SW_RESTORE);
  if (shown != active || shown->IsIconic())
    shown->ActivateFrame(shown->IsIconic() ? SW_RESTORE : -1);
}

BOOL CDocument::DoSave(const char* path, BOOL replace) {
  CString name = path ? CString(path) : CString();
  if (name.IsEmpty()) {
    name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
    CWinApp* app = AfxGetApp();
    if (app == nullptr || !app->DoPromptFileName(name, 0, 0, FALSE, m_pDocTemplate)) return FALSE;
  }
  if (!OnSaveDocument(name)) return FALSE;
  if (replace) SetPathName(name);
  return TRUE;
}

BOOL CDocument::DoFileSave() {
  // A path of a file that does not exist yet is saved to; a read-only file asks for a name.
  const DWORD attributes =
      m_strPathName.IsEmpty() ? FILE_ATTRIBUTE_READONLY : GetFileAttributesA(m_strPathName);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    return DoSave(nullptr);
  return DoSave(m_strPathName);
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

void CDocument::ReportSaveLoadException(const char* path, CException* e, BOOL saving) {
  CString text;
  text.Format(
      saving ? "The document %s cannot be saved.\n%s" : "The document %s cannot be opened.\n%s",
      PathFileName(path ? path : ""), CauseText(e));
  AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, FwCmdHandlerInfo* pHandlerInfo) {
  if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::OnFileClose() {
  if (!SaveModified()) return;
  OnCloseDocument();
}

void CDocument::OnFileSave() { DoFileSave(); }

void CDocument::OnFileSaveAs() { DoSave(nullptr); }
