#include "document/docclass/image_document.h"

#include <new>

#include "automation/command_history.h"
#include "automation/macro_script.h"
#include "document/commands/background_job.h"
#include "document/commands/command.h"
#include "document/commands/pending_paste.h"
#include "document/doc_record.h"
#include "document/markers.h"
#include "document/docclass/shell_hooks.h"
#include "foundation/report.h"
#include "framework/doc/view.h"
#include "framework/thread/thread.h"
#include "framework/wnd/cmd_ui.h"
#include "framework/wnd/wnd.h"

IMPLEMENT_DYNCREATE(CImageDocument, CDocument)

int32_t g_openDocuments = 0;

namespace {

// Every live document, for the walks over all of them.
CPtrList& LiveDocuments() {
  static CPtrList documents(10);
  return documents;
}

// The job callbacks: the command's Do on the worker, its Done and Finish on the GUI thread.
int DocJobRun(CBackgroundJob* job) { return job->command->Do(); }

void DocJobFinish(CBackgroundJob* job) {
  CCommand* command = job->command;
  command->Done(job->result);
  // Its run answered that the job took the command on: a failed one that nothing holds is the
  // job's to delete (Finish deletes only a successful one).
  const bool failed = !command->result && !(command->runFlags & RUN_NO_PUSH);
  command->Finish();
  if (failed && command->Orphaned()) delete command;
}

HWND MainWindow() {
  CWnd* main = AfxGetMainWnd();
  return main ? main->m_hWnd : 0;
}

CCommandHistory* NewHistory() {
  auto* history = new (std::nothrow)
      CCommandHistory(g_macroScript ? g_macroScript->typeInfo : nullptr, DOC_HISTORY_NAME);
  if (!history) ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
  return history;
}

}  // namespace

CImageDocument::CImageDocument() {
  jobBlock = ProgressRegistryCreate(this, MainWindow(), DocJobRun, DocJobFinish);
  if (!jobBlock) ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
  ++g_openDocuments;
  LiveDocuments().AddTail(this);
  // Without a repeat history there is no history either: recording calls are then dropped.
  repeatHistory = NewHistory();
  if (repeatHistory) history = NewHistory();
  if (history) recorder.AttachDispatch(history, FALSE);
  unitX = unitY = ShellHooksOf().preferencesUnit();
  markers = new CMarkerList;
}

CImageDocument::~CImageDocument() {
  // No worker or finish message may outlive the document.
  ProgressRegistryDestroy(jobBlock);
  jobBlock = nullptr;
  recorder.DetachDispatch();
  ClearUndo(0);
  PendingPasteFree(&pendingPaste);
  if (tileLoad.pendingTiles > 0) DocTileLoadKeepShared(record);
  DocFree(&record);
  DocFree(&incomingRecord);
  DocTileLoadFree(&tileLoad);
  delete history;
  delete repeatHistory;
  delete markers;
  LiveDocuments().RemoveAt(LiveDocuments().Find(this));
  if (--g_openDocuments == 0) ShellHooksOf().lastDocumentClosed();
}

BOOL CImageDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra,
                              FwCmdHandlerInfo* pHandlerInfo) {
  if (CDocument::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI) return FALSE;
  if (!ShellHooksOf().documentCommand(this, nID, nCode, pExtra, pHandlerInfo != nullptr))
    return FALSE;
  if (pHandlerInfo) *pHandlerInfo = {this, nullptr};
  return TRUE;
}

int CImageDocument::IsBusy() const { return ProgressIsBusy(jobBlock) || busy ? 1 : 0; }

int CImageDocument::InvalidateViews(const RectL* rect, int erase) {
  int all = 1;
  for (POSITION pos = GetFirstViewPosition(); pos;) {
    if (!ShellHooksOf().invalidateView(GetNextView(pos), rect, erase)) all = 0;
  }
  return all;
}

int CImageDocument::GetProgressMode() const {
  return progressMode == 1 && progressForced ? 2 : progressMode;
}

void CImageDocument::SetProgressMode(int mode) {
  progressMode = mode == 1 && progressForced ? 2 : mode;
}

POSITION CImageDocument::GetFirstDocumentPosition() {
  return LiveDocuments().GetHeadPosition();
}

CImageDocument* CImageDocument::GetNextDocument(POSITION& pos) {
  return static_cast<CImageDocument*>(LiveDocuments().GetNext(pos));
}
