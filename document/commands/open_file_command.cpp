#include "document/commands/open_file_command.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "automation/recording_driver.h"
#include "document/commands/object_mode_commands.h"
#include "document/commands/swap_undo.h"
#include "document/commands/undo_settings.h"
#include "document/doc_info.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "framework/doc/app.h"
#include "framework/doc/doc_template.h"
#include "framework/doc/frame.h"
#include "framework/doc/mdi.h"
#include "framework/doc/view.h"
#include "framework/thread/thread.h"
#include "io/filter/filter_api.h"
#include "io/import/import_run.h"
#include "io/import/linked_import.h"
#include "io/import/import_steps.h"
#include "io/import/open_dialog.h"

IMPLEMENT_DYNAMIC(CFileCommand, CImageCommand)
IMPLEMENT_DYNAMIC(COpenFileCommand, CFileCommand)
IMPLEMENT_DYNAMIC(CRevertCommand, CFileCommand)

namespace {

constexpr DISPID AUTO_ID_OPEN = 40;
constexpr DISPID AUTO_ID_REVERT = 41;
constexpr UINT STR_UNDO_REVERT = 5183;
constexpr int32_t OPEN_KIND_RESAMPLED = 2, OPEN_KIND_CROP = 4;

// The pixels from one edge of an area to the other, both counted.
int32_t Span(int32_t from, int32_t to) {
  return int32_t(std::min<int64_t>(std::abs(int64_t{to} - from) + 1, INT32_MAX));
}

constexpr UINT STR_READ_AGAIN = 1313;

// Whether the user lets the changes of the open file go for what the file holds.
bool AskReadAgain(const char* name) {
  const std::string format = ResLoadString(STR_READ_AGAIN);
  std::string text(format.size() + std::strlen(name) + 1, '\0');
  std::snprintf(text.data(), text.size(), format.c_str(), name);
  return AfxMessageBox(text.c_str(), MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

// Brings the document's first view's frame forward, and the main frame when it is another.
void BringForward(CDocument* doc) {
  POSITION pos = doc->GetFirstViewPosition();
  CView* view = pos ? doc->GetNextView(pos) : nullptr;
  CFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
  if (frame == nullptr) return;
  frame->ActivateFrame();
  CWnd* main = AfxGetMainWnd();
  if (main && main != frame && main->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
    static_cast<CFrameWnd*>(main)->ActivateFrame();
}

// The object modes the document had, or the file gave it, entered again over the new record, so
// that its editable objects follow them: one editable object, objects fitted to their masks.
void EnterObjectModesAgain(CImageDocument* doc) {
  const int32_t modes = doc->objectModeFlags;
  doc->objectModeFlags = 0;
  CCommand* steps[2] = {};
  if (modes & DOC_OBJECTS_SELECT_VISIBLE)
    steps[0] = new (std::nothrow) CTogglePickObjectCommand(doc);
  if (modes & DOC_OBJECTS_WHOLE) steps[1] = new (std::nothrow) CPickObjectCommand(doc);
  for (CCommand* step : steps) {
    if (step && !step->Run(0)) delete step;
  }
}

}  // namespace

CFileCommand::CFileCommand(CImageDocument* doc, const char* file) : CImageCommand(doc) {
  std::snprintf(path, sizeof path, "%s", file ? file : "");
  request.size = sizeof request;
}

CFileCommand::~CFileCommand() {
  if (request.state) FltEnd(&request);
  request.fileName = nullptr;
  FreeRequestBlocks(&request);
}

bool CFileCommand::AskParameters() {
  ImportDialogSpec spec = {};
  spec.titleId = dialogTitleId;
  spec.setupFlag1 = allowPartial;
  spec.listCategory20000 = dialogOption2;
  spec.listCategory8000 = 1;
  std::snprintf(spec.initialPath, sizeof spec.initialPath, "%s", path);
  int32_t chosenArea[4] = {};
  int kind = 0;
  if (!ImportOpenDialog(&request, &spec, path, chosenArea, &kind)) {
    ReportFilterError(&request, 1);
    return false;
  }
  area = {chosenArea[0], chosenArea[1], chosenArea[2], chosenArea[3]};
  openKind = kind;
  xResolution = request.xResolution;
  yResolution = request.yResolution;
  return PrepareRequest();
}

bool CFileCommand::PrepareRequest() {
  if (request.state) return true;
  request.fileName = path;
  // Begun as the import will read it: a drawing asks its rasterising options here. Its boxes
  // and dialogs belong to the main window, which they hold while they show.
  request.flags |= IMPORT_FLAGS;
  if (CWnd* main = AfxGetMainWnd()) request.parentWindow = main->m_hWnd;
  if (FltBegin(&request)) return true;
  ReportFilterError(&request, 1);
  FltEnd(&request);
  return false;
}

bool CFileCommand::ImportFile() {
  if (!PrepareRequest()) return false;
  if (openKind == 0 && ImportTooLargeForMemory(&request)) {
    // The whole image goes to a linked store and an area of it is chosen and read.
    const int32_t width = request.width, height = request.height;
    const int ask = (request.flags & FRQ_NO_DIALOG) ? 0 : 1;
    FltEnd(&request);
    FreeRequestBlocks(&request);
    document->incomingRecord = ImportLinked(path, width, height, ask);
    return document->incomingRecord != nullptr;
  }
  if (openKind == OPEN_KIND_RESAMPLED) {
    // The begin gave the file's size and resolutions: the read takes the chosen ones.
    const int32_t chosen[4] = {area.x0, area.top, area.x1, area.bottom};
    std::memcpy(request.area, chosen, sizeof chosen);
    request.flags |= FRQ_AREA_AS_GIVEN;
    if (xResolution > 0) request.xResolution = xResolution;
    if (yResolution > 0) request.yResolution = yResolution;
  }
  document->incomingRecord = ImportRun(document->record, &request, 1, AppliesFileSettings());
  cancelled = request.errorCode == FLT_ERR_CANCEL;
  return document->incomingRecord != nullptr;
}

namespace {

// The frames of the document's views, each given the message (posted) or hidden. A hidden
// document window hands the activation to the next one that shows; without one the main
// window's caption names no document.
void ToFrames(CDocument* doc, bool close) {
  for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
    CView* view = doc->GetNextView(pos);
    if (CFrameWnd* frame = view->GetParentFrame(); frame && frame->m_hWnd) {
      if (close) {
        ::PostMessageA(frame->m_hWnd, WM_CLOSE, 0, 0);
        continue;
      }
      ::ShowWindow(frame->m_hWnd, SW_HIDE);
      if (frame->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)))
        ::SendMessageA(::GetParent(frame->m_hWnd), WM_MDINEXT, WPARAM(frame->m_hWnd), 0);
    }
  }
  CWnd* main = AfxGetMainWnd();
  if (close || main == nullptr || !main->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return;
  CFrameWnd* active = static_cast<CFrameWnd*>(main)->GetActiveFrame();
  if (active == main || !active->IsWindowVisible())
    static_cast<CFrameWnd*>(main)->OnUpdateFrameTitle(FALSE);
}

}  // namespace

void ClosePlaceholderWindows(CDocument* doc) { ToFrames(doc, true); }

CImageDocument* CFileCommand::FindOpenDocument() {
  if (openKind != 0 && openKind != 1) return nullptr;
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return nullptr;
  for (POSITION pos = app->GetFirstDocTemplatePosition(); pos;) {
    CDocument* match = nullptr;
    if (app->GetNextDocTemplate(pos)->MatchDocType(path, match) != CDocTemplate::yesAlreadyOpen)
      continue;
    if (match == nullptr || !match->IsKindOf(RUNTIME_CLASS(CImageDocument))) return nullptr;
    BringForward(match);
    return static_cast<CImageDocument*>(match);
  }
  return nullptr;
}

bool COpenFileCommand::Prepare() {
  if (document) return MergeFloating();
  if (CImageDocument* open = FindOpenDocument()) {
    document = open;
    if (!open->IsModified()) {
      reusedDocument = 1;
      return MergeFloating();
    }
    if (!AskReadAgain(path)) {
      reusedDocument = 1;
      return true;
    }
    markUnmodified = 1;
    return PrepareRequest() && MergeFloating();
  }
  // A resample or a crop is untitled while it is read.
  return OpenPlaceholder(openKind == OPEN_KIND_RESAMPLED || openKind == OPEN_KIND_CROP);
}

bool COpenFileCommand::OpenPlaceholder(bool untitled) {
  if (!PrepareRequest()) return false;
  // A part of the file or the file at another size: a window of the area's size.
  const bool ofArea =
      openKind == 1 || openKind == OPEN_KIND_RESAMPLED || openKind == OPEN_KIND_CROP;
  const int32_t width = ofArea ? Span(area.x0, area.x1) : request.width;
  const int32_t height = ofArea ? Span(area.top, area.bottom) : request.height;
  CImageDocument* shell = ShellHooksOf().newDocumentShell(
      untitled ? "" : path, width, height, request.xResolution, request.yResolution, 0);
  if (shell == nullptr) return false;
  document = shell;
  placeholder = 1;
  return MergeFloating();
}

void COpenFileCommand::Commit() {
  if (reusedDocument) {
    CCommand::Commit();
    return;
  }
  AutoInvoke(&document->recorder, AUTO_ID_OPEN, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_PSTR VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, path, area.x0, area.top, area.x1,
             area.bottom, openKind);
  CCommand::Commit();
}

int COpenFileCommand::Do() {
  if (reusedDocument) return 1;
  // A file that fails to read is told of once the placeholder's window has gone.
  ReportFilterErrorHold(placeholder != 0);
  const bool read = ImportFile();
  ReportFilterErrorHold(false);
  return read ? 1 : 0;
}

void COpenFileCommand::Done(int value) {
  if (reusedDocument) {
    // Neither in the history nor on the undo list: the run's end deletes the command.
    result = value;
    committed = 0;
    if (value && AfxGetApp()) AfxGetApp()->AddToRecentFileList(path);
    return;
  }
  CFileCommand::Done(value);
  DocRecord* incoming = TakeIncoming(value);
  if (incoming == nullptr) return;
  document->ReplaceRecord(incoming);
  EnterObjectModesAgain(document);
  DocSetModified(incoming, 0);
  // The history begins with this open: a replay reads the file again and goes on from there.
  KeepHistoryByUndoMode(document);
  document->SetPathName(incoming->fileName, TRUE);
  document->SetModifiedFlag(FALSE);
  if (placeholder) document->NoteReadOnlyFile(path);
}

DocRecord* COpenFileCommand::TakeIncoming(int value) {
  DocRecord* incoming = document->incomingRecord;
  document->incomingRecord = nullptr;
  if (value && incoming) return incoming;
  if (incoming) DocFree(&incoming);
  FailPlaceholder();
  return nullptr;
}

void COpenFileCommand::FailPlaceholder() {
  if (!placeholder) return;
  // Out of sight before the message; closed once the command has ended (a message box's loop
  // would otherwise close the document under the running command).
  ToFrames(document, false);
  ReportFilterError(&request, 1);
  ClosePlaceholderWindows(document);
}

CRevertCommand::CRevertCommand(CImageDocument* doc)
    : CFileCommand(doc, doc && doc->record ? doc->record->fileName : "") {
  request.flags = FRQ_NO_DIALOG;
}

bool CRevertCommand::CanRun(CImageDocument* doc) {
  return CanEditDocument(doc) && doc->record && doc->record->savedToFile &&
         doc->record->fileName[0] && DocIsModified(doc->record);
}

bool CRevertCommand::AskParameters() { return AskReadAgain(document->record->fileName); }

void CRevertCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_REVERT, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  CCommand::Commit();
}

int CRevertCommand::Do() {
  const DocRecord* record = document->record;
  if (record == nullptr || !record->savedToFile || !record->fileName[0]) return 0;
  std::snprintf(path, sizeof path, "%s", record->fileName);
  openKind = 0;
  return ImportFile() ? 1 : 0;
}

void CRevertCommand::Done(int value) {
  DocRecord* incoming = document->incomingRecord;
  document->incomingRecord = nullptr;
  if (value && incoming) {
    CRecordUndo* keeper = nullptr;
    if (ReleaseUndo()) {
      keeper = new (std::nothrow) CRecordUndo(document, nullptr, STR_UNDO_REVERT, nullptr);
      if (!keeper) ReportNoMemoryAt(__FILE__, __LINE__);
    }
    DocRecord* replaced = nullptr;
    document->ReplaceRecordKeepName(incoming, &replaced);
    EnterObjectModesAgain(document);
    if (keeper) {
      keeper->record = replaced;
      undoRecord = keeper;
      PrepareUndo();
    } else {
      DocFree(&replaced);
    }
    ShellHooksOf().paletteChanged(document);
    DocSetModified(document->record, 0);
    document->SetModifiedFlag(FALSE);
  } else {
    DocFree(&incoming);
  }
  CFileCommand::Done(value);
}
