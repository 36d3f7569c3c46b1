/*
 * Gives the program free functions for reaching the application object and what hangs from it.
 * Lookups go down a chain from frame to view to document to record, and a missing link gives null
 * instead of a failure. Commands travel as messages to the active frame, and the document loops
 * walk the list of the application's image template.
 */
#include "ui/shell/accessors.h"

#include "document/docclass/image_document.h"
#include "framework/doc/doc_template.h"
#include "framework/doc/frame.h"
#include "framework/doc/view.h"
#include "platform/user/queue.h"
#include "ui/shell/image_app.h"

CWnd* GetActiveFrame() {
  if (g_inPlaceFrameOwner) return g_inPlaceFrameOwner;
  return AfxGetMainWnd();
}

CView* CImageApp::GetActiveView() const {
  CWnd* main = GetActiveFrame();
  if (main == nullptr || !main->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return nullptr;
  // In a multiple-document frame this is the active child window; a plain frame returns itself.
  CFrameWnd* frame = static_cast<CFrameWnd*>(main)->GetActiveFrame();
  return frame ? frame->GetActiveView() : nullptr;
}

CImageDocument* CImageApp::GetActiveDocument() const {
  CView* view = GetActiveView();
  CDocument* doc = view ? view->GetDocument() : nullptr;
  // The class is checked before the cast, so a document of another kind counts as no document.
  return doc && doc->IsKindOf(RUNTIME_CLASS(CImageDocument)) ? static_cast<CImageDocument*>(doc)
                                                             : nullptr;
}

CView* GetActiveView() { return g_app ? g_app->GetActiveView() : nullptr; }
CImageDocument* GetActiveDocument() { return g_app ? g_app->GetActiveDocument() : nullptr; }

DocRecord* GetActiveDocRecord() {
  CImageDocument* doc = GetActiveDocument();
  return doc ? doc->record : nullptr;
}

CToolBase* GetCurrentTool() { return g_app ? g_app->m_currentTool : nullptr; }
CAppPreferences* GetPreferences() { return g_app ? g_app->m_preferences : nullptr; }

// Returns after the frame has handled the command, whereas PostFrameCommand queues it and returns
// at once.
LRESULT SendFrameCommand(UINT id) {
  CWnd* frame = GetActiveFrame();
  return frame ? ::SendMessageA(frame->m_hWnd, WM_COMMAND, MAKEWPARAM(id, 1), 0) : 0;
}

BOOL PostFrameCommand(UINT id) {
  CWnd* frame = GetActiveFrame();
  return frame ? ::PostMessageA(frame->m_hWnd, WM_COMMAND, MAKEWPARAM(id, 1), 0) : FALSE;
}

LRESULT OpenDocWindow(DocRecord* record) {
  CWnd* frame = GetActiveFrame();
  return frame ? ::SendMessageA(frame->m_hWnd, WM_APP_OPEN_DOC_WINDOW, 0, (LPARAM)record) : 0;
}

BOOL PostOpenDocWindow(DocRecord* record) {
  CWnd* frame = GetActiveFrame();
  return frame ? ::PostMessageA(frame->m_hWnd, WM_APP_OPEN_DOC_WINDOW, 1, (LPARAM)record)
               : FALSE;
}

DocRecord* GetPendingDocRecord() { return g_app ? g_app->m_pendingRecord : nullptr; }
void SetPendingDocRecord(DocRecord* record) {
  if (g_app) g_app->m_pendingRecord = record;
}

// Counts the template's documents of whatever class, while the record loop skips those that are
// not image documents.
int CountDocuments() {
  CDocTemplate* tmpl = g_app ? g_app->GetImageTemplate() : nullptr;
  if (tmpl == nullptr) return 0;
  int n = 0;
  for (POSITION pos = tmpl->GetFirstDocPosition(); pos;) {
    tmpl->GetNextDoc(pos);
    ++n;
  }
  return n;
}

namespace {

// The next image document's record from `*position` on.
DocRecord* NextRecord(void** position) {
  CDocTemplate* tmpl = g_app ? g_app->GetImageTemplate() : nullptr;
  if (tmpl == nullptr) return nullptr;
  POSITION pos = static_cast<POSITION>(*position);
  while (pos) {
    CDocument* doc = tmpl->GetNextDoc(pos);
    *position = pos;
    if (doc->IsKindOf(RUNTIME_CLASS(CImageDocument)))
      return static_cast<CImageDocument*>(doc)->record;
  }
  *position = nullptr;
  return nullptr;
}

}  // namespace

DocRecord* GetFirstDocRecord(void** position) {
  CDocTemplate* tmpl = g_app ? g_app->GetImageTemplate() : nullptr;
  *position = tmpl ? tmpl->GetFirstDocPosition() : nullptr;
  return NextRecord(position);
}

DocRecord* GetNextDocRecord(void** position) { return NextRecord(position); }

void UpdateAllDocuments() {
  CDocTemplate* tmpl = g_app ? g_app->GetImageTemplate() : nullptr;
  if (tmpl == nullptr) return;
  for (POSITION pos = tmpl->GetFirstDocPosition(); pos;)
    tmpl->GetNextDoc(pos)->UpdateAllViews(nullptr);
}

// Needs g_app to be set. The message is only peeked at, because PumpMessage takes it from the
// queue itself. On a quit message that call returns false, and the quit is posted again so that
// the outer message loop ends too. Without a message, OnIdle runs with 0, 1, 2 and so on until it
// reports no more work.
int AppPumpMessage() {
  MSG msg;
  if (::PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE)) {
    if (!g_app->PumpMessage()) {
      ::PostQuitMessage(0);
      return 0;
    }
    return 1;
  }
  for (LONG count = 0; g_app->OnIdle(count); ++count) {
  }
  return 1;
}

int IsVirtualMemoryOn() { return g_app ? g_app->m_virtualMemoryOn : 0; }
