#include "document/commands/command.h"

#include <new>

#include "automation/command_history.h"
#include "automation/macro_script.h"
#include "document/commands/background_job.h"
#include "document/commands/command_strings.h"
#include "document/commands/floating_commands.h"
#include "document/commands/floating_undo.h"
#include "document/commands/history_commands.h"
#include "document/commands/undo_record.h"
#include "document/commands/undo_settings.h"
#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/doc_report.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/selection.h"
#include "document/object_node.h"
#include "foundation/ui/wait_cursor.h"
#include "framework/thread/thread.h"
#include "framework/wnd/wnd.h"
#include "platform/user/paint.h"

IMPLEMENT_DYNAMIC(CCommand, CFwObject)
IMPLEMENT_DYNAMIC(CDocCommand, CCommand)
IMPLEMENT_DYNAMIC(CImageCommand, CDocCommand)
IMPLEMENT_DYNAMIC(CRecordedEditCommand, CCommand)

namespace {

DocRecord* RecordOf(const CImageDocument* document) {
  return document ? document->record : nullptr;
}

// Two steps run before a command, kept as one: the later is undone before the earlier, and
// the earlier redone before the later.
class CStepsUndo : public CUndoRecord {
 public:
  CStepsUndo(CImageDocument* doc, CUndoRecord* first, CUndoRecord* second)
      : CUndoRecord(doc, nullptr, 0), earlier(first), later(second) {}
  ~CStepsUndo() override {
    delete earlier;
    delete later;
  }
  bool Restore(int fromState) override {
    return fromState == UNDO_STATE_DONE ? later->Toggle() && earlier->Toggle()
                                        : earlier->Toggle() && later->Toggle();
  }

 private:
  CUndoRecord* earlier;
  CUndoRecord* later;
};

// The document is the active one and its record may touch windows.
bool ActiveAndIdle(const CImageDocument* document) {
  return document && DocIsIdle(document->record) &&
         ShellHooksOf().activeDocument() == document;
}

}  // namespace

CCommand::CCommand(CImageDocument* doc) : document(doc) {}

CCommand::~CCommand() {
  delete undoRecord;
  delete mergeUndo;
  for (CRecordedCommand* call : m_stepCalls) delete call;
}

int CCommand::Run(int flags) {
  runFlags = flags;
  result = 0;
  committed = 0;
  if (MacroRecordOnly()) {
    BeginRecording();
    Commit();
    delete this;
    return 1;
  }
  if (ActiveAndIdle(document) && !ShellHooksOf().toolMayEnd(0)) {
    Finish();
    return result;
  }
  if (flags & RUN_INTERACTIVE) {
    LoadSettings();
    if (!AskParameters()) {
      Finish();
      return result;
    }
    // The closed dialog leaves no hole while the command works.
    if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) UpdateWindow(main->m_hWnd);
  }
  if (!Prepare()) {
    Finish();
    return result;
  }
  if (flags & RUN_ARGS) ApplyArguments();
  if (flags & RUN_COMMIT) {
    BeginRecording();
    Commit();
    committed = 1;
  }
  if (flags & RUN_INTERACTIVE) SaveSettings();
  if (Execute()) return 1;
  const int answer = result;
  Finish();
  return answer;
}

bool CCommand::CanRepeat() { return true; }

void CCommand::ApplyArguments() {}

void CCommand::LoadSettings() {}

bool CCommand::AskParameters() { return true; }

void CCommand::SaveSettings() {}

bool CCommand::Prepare() { return MergeFloating(); }

int CCommand::Do() { return 1; }

void CCommand::Done(int value) {
  if (document && value && (runFlags & RUN_COMMIT) && !(runFlags & RUN_NO_PUSH) && !unlisted) {
    // A worker could not free the newest entry's undo data: it goes now, before this
    // command becomes the newest entry.
    if (m_releaseTopUndo) {
      if (CCommand* top = document->GetUndoTop(); top && top != this) top->FreeUndoData();
    }
    if (keep) document->SetKeptCommand(this);
    document->PushUndo(this);
    document->ClearRedo();
    if (!IsKindOf(RUNTIME_CLASS(CHistoryCommand)) && document->repeatHistory &&
        document->repeatArmed) {
      document->repeatHistory->Clear();
      document->repeatValid = 0;
    }
  }
  m_releaseTopUndo = 0;
  if (ActiveAndIdle(document)) ShellHooksOf().toolAfterCommand();
  result = value;
}

int CCommand::Execute() {
  WaitCursorBegin();
  Done(Do());
  WaitCursorEnd();
  return 0;
}

void CCommand::Finish() {
  if (document) document->busy = 0;
  if (runFlags & RUN_NO_PUSH) return;
  // A failed run keeps its object for whoever ran it; a successful uncommitted or unlisted one
  // goes.
  const bool drop = result != 0 && (!committed || unlisted);
  if (result == 0 && committed) Uncommit();
  if (result == 0 || drop) SettleStepFirst();
  NotifyMacroPanel();
  if (drop) delete this;
}

void CCommand::SettleStepFirst() {
  if (!mergeUndo || !document || !Orphaned()) return;
  if (result == 0) {
    TakeBackStepFirst();
    return;
  }
  CUndoRecord* step = mergeUndo;
  mergeUndo = nullptr;
  auto* entry = new (std::nothrow) CRecordedEditCommand(document);
  if (!entry) {
    delete step;
    DocNoMemory();
    return;
  }
  entry->undoRecord = step;
  entry->runFlags = RUN_COMMIT;
  entry->committed = 1;
  document->PushUndo(entry);
  document->ClearRedo();
}

void CCommand::TakeBackStepFirst() {
  CUndoRecord* step = mergeUndo;
  mergeUndo = nullptr;
  if (!step) return;
  // Restored only: the record's state and the history stay as they are.
  const UndoHold hold;
  step->live = 0;
  step->Toggle();
  delete step;
}

bool CCommand::BeginChange() { return true; }

bool CCommand::PrepareUndo() {
  if (!undoRecord) return false;
  if (!undoRecord->Save()) {
    UndoMessage(RecordOf(document), CMD_STR_UNDO_NOT_SAVED);
    delete undoRecord;
    undoRecord = nullptr;
    return false;
  }
  return true;
}

bool CCommand::NeedsFloatingMerged() { return false; }

bool CCommand::IsEnabled() { return CanEditDocument(document); }

void CCommand::SetWorkRect(const RectL&) {}

bool CCommand::IsUndoable() const {
  return (runFlags & RUN_COMMIT) && !(runFlags & RUN_NO_UNDO) &&
         (GetUndoMode() & UNDO_KEEPS_DATA);
}

bool CCommand::ReleaseUndo(CUndoRecord** released) {
  if (released) *released = nullptr;
  if (!IsUndoable()) return false;
  delete undoRecord;
  undoRecord = nullptr;
  if (g_undoDepth == 1 && document) {
    // The newest entry's data is read by the GUI thread; a worker leaves it to Done.
    if (!DocIsIdle(document->record)) {
      m_releaseTopUndo = 1;
    } else if (CCommand* top = document->GetUndoTop(); top && top != this) {
      if (released) {
        *released = top->undoRecord;
        top->undoRecord = nullptr;
      }
      top->FreeUndoData();
    }
  }
  return true;
}

void CCommand::FreeUndoData() {
  delete undoRecord;
  undoRecord = nullptr;
  delete mergeUndo;
  mergeUndo = nullptr;
}

bool CCommand::MergeFloating() {
  DocRecord* record = RecordOf(document);
  if (keep && document && document->keptCommand == this && record) {
    RectL area;
    if (record->mask) {
      area = record->maskBounds;
    } else if (record->objects && record->objects->editable) {
      area = {0, record->height - 1, record->width - 1, 0};
    } else {
      DocEditBounds(&area, record);
    }
    SetWorkRect(area);
  }
  if (!NeedsFloatingMerged() || !record || !record->floating || m_replaying) return true;
  // The merge runs as a step of its own, undone after the command and redone before it with the
  // record kept here.
  return RunStepFirst(new (std::nothrow) CMergeFloatingCommand(document), [&]() -> CUndoRecord* {
    ObjectNode* copy = NodeDuplicate(record->floating);
    auto* undo = copy ? new (std::nothrow) CObjectUndo(document, nullptr, CMD_STR_MERGE_FLOATING,
                                                       copy, record->maskBounds, true)
                      : nullptr;
    if (!undo) NodeFree(&copy);
    return undo;
  });
}

bool CCommand::RunStepFirst(CCommand* step, const std::function<CUndoRecord*()>& makeUndo) {
  if (!step) {
    DocNoMemory();
    return false;
  }
  if (IsUndoable()) {
    CUndoRecord* undo = makeUndo();
    if (!undo) {
      delete step;
      DocNoMemory();
      return false;
    }
    if (!undo->Save()) {
      delete undo;
      delete step;
      return false;
    }
    // A step after the floating object's merge keeps the merge's record with its own.
    CUndoRecord* steps =
        mergeUndo ? new (std::nothrow) CStepsUndo(document, mergeUndo, undo) : undo;
    if (!steps) {
      delete undo;
      delete step;
      DocNoMemory();
      return false;
    }
    mergeUndo = steps;
  }
  const int ran = step->Run(0);
  // A failed run leaves the step with its runner.
  if (!ran) delete step;
  return ran != 0;
}

bool CCommand::CanEditDocument(CImageDocument* doc) {
  const ShellHooks& shell = ShellHooksOf();
  const int tool = DocHooksOf().currentToolId();
  if ((tool == TOOL_OBJECT_PICK || tool == TOOL_MASK_PICK) && shell.toolIsDragging()) return false;
  if (shell.modalSheetOpen()) return false;
  return !(doc && doc->IsBusy());
}

// While recording, the script has changed since it was saved: a command went into it or was
// taken back out, and New, Open and the end of the program ask before they drop it.
void CCommand::NotifyMacroPanel() {
  if (!g_macroScript || !g_macroScript->recording) return;
  g_macroScript->changed = 1;
  ShellHooksOf().macroPanelDocumentChanged();
}

bool CCommand::Orphaned() const {
  return !document || (!document->undoList.Find(const_cast<CCommand*>(this)) &&
                       !document->redoList.Find(const_cast<CCommand*>(this)) &&
                       document->keptCommand != this);
}

int CDocCommand::Execute() {
  if ((runFlags & RUN_BACKGROUND) && document && ShellHooksOf().backgroundAllowed()) {
    // Finished unrun: Finish takes the commit back.
    if (document->busy) return 0;
    document->busy = 1;
    if (JobStart(document->jobBlock, this, text, 1, 1)) return 1;
    // No job could be made: the command runs in the foreground.
    document->busy = 0;
  }
  return CCommand::Execute();
}

void CImageCommand::Done(int value) {
  const ShellHooks& shell = ShellHooksOf();
  if (ActiveAndIdle(document)) {
    CImageView* view = DocGetActiveView(document->record);
    if (value && shell.statusProgressActive()) DocHooksOf().statusProgressStep(100);
    shell.statusProgressEnd();
    if (view) shell.clearViewProgress(view);
  } else if (document && DocIsIdle(document->record)) {
    // Work on an image behind the active one showed its progress on the one status bar too;
    // only a job of the active image holds the bar now.
    CImageDocument* active = shell.activeDocument();
    if (active == nullptr || !active->IsBusy()) shell.statusProgressEnd();
  }
  CCommand::Done(value);
}

bool CRecordedEditCommand::CanRepeat() { return false; }

void CRecordedEditCommand::Commit() {}

bool CRecordedEditCommand::Prepare() { return true; }
