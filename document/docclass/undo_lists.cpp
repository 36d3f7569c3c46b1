// The document's undo and redo lists and its kept command.
#include "document/commands/command.h"
#include "document/commands/command_strings.h"
#include "document/commands/undo_record.h"
#include "document/commands/undo_settings.h"
#include "document/docclass/image_document.h"
#include "document/doc_info.h"

CCommand* CImageDocument::GetUndoTop() const {
  return undoList.IsEmpty() ? nullptr : undoList.GetHead();
}

CCommand* CImageDocument::GetRedoTop() const {
  return redoList.IsEmpty() ? nullptr : redoList.GetHead();
}

void CImageDocument::Dispose(CCommand* command) {
  // A command whose Replay is still running goes once the play is over.
  if (command && !command->m_replaying) delete command;
}

void CImageDocument::DropEntry(CCommand* command) {
  if (command == keptCommand) {
    command->FreeUndoData();
  } else {
    Dispose(command);
  }
}

void CImageDocument::Trim(CTypedPtrList<CObList, CCommand*>& list) {
  while (list.GetCount() > (g_undoDepth < 1 ? 1 : g_undoDepth)) {
    CCommand* oldest = list.RemoveTail();
    if (oldest != keptCommand) Dispose(oldest);
  }
}

void CImageDocument::PushUndo(CCommand* command) {
  undoList.AddHead(command);
  Trim(undoList);
}

void CImageDocument::PushRedo(CCommand* command) {
  redoList.AddHead(command);
  Trim(redoList);
}

bool CImageDocument::ToggleRecord(CUndoRecord*& record) {
  if (record->Toggle()) return true;
  delete record;
  record = nullptr;
  return false;
}

int CImageDocument::Undo() {
  CCommand* top = GetUndoTop();
  if (!top || !top->MainRecord()) return 0;
  const UndoHold hold;
  CUndoRecord*& main = top->MainRecord();
  const bool oneShot = main->IsOneShot();
  if (!ToggleRecord(main)) {
    // The document may stand half restored: the user hears of it and the entry goes. A record
    // that undoes once goes without a word.
    if (oneShot) {
      top->Uncommit();
    } else {
      UndoMessage(record, CMD_STR_TOGGLE_FAILED);
    }
    undoList.RemoveHead();
    DropEntry(top);
    // What was undone after it was done on top of it: without it nothing of that can be redone.
    ClearRedo();
    return oneShot ? 1 : 0;
  }
  // The floating-object merge before the command is undone after it, and redone before it.
  if (top->mergeUndo && &main != &top->mergeUndo) ToggleRecord(top->mergeUndo);
  undoList.RemoveHead();
  PushRedo(top);
  // The document no longer holds what was last saved.
  DocSetModified(record, 1);
  return 1;
}

int CImageDocument::Redo() {
  CCommand* top = GetRedoTop();
  if (!top || !top->MainRecord()) return 0;
  const UndoHold hold;
  CUndoRecord*& main = top->MainRecord();
  if (top->mergeUndo && &main != &top->mergeUndo) ToggleRecord(top->mergeUndo);
  if (!ToggleRecord(main)) {
    UndoMessage(record, CMD_STR_TOGGLE_FAILED);
    redoList.RemoveHead();
    DropEntry(top);
    ClearRedo();
    return 0;
  }
  redoList.RemoveHead();
  PushUndo(top);
  DocSetModified(record, 1);
  return 1;
}

void CImageDocument::ClearUndo(int keepEntries) {
  if (!keepEntries) {
    DeleteUndoList();
    ClearRedo();
    CCommand* kept = keptCommand;
    keptCommand = nullptr;
    Dispose(kept);
    return;
  }
  bool keptListed = false;
  for (POSITION pos = undoList.GetHeadPosition(); pos;) {
    CCommand* command = undoList.GetNext(pos);
    command->FreeUndoData();
    keptListed |= command == keptCommand;
  }
  ClearRedo();
  if (keptListed) keptCommand = nullptr;
}

void CImageDocument::DeleteUndoList() {
  while (!undoList.IsEmpty()) DropEntry(undoList.RemoveHead());
}

void CImageDocument::ClearRedo() {
  while (!redoList.IsEmpty()) DropEntry(redoList.RemoveHead());
}

void CImageDocument::SetKeptCommand(CCommand* command) {
  CCommand* previous = keptCommand;
  keptCommand = command;
  // One that no list holds any more belongs to nobody else.
  if (previous && previous != command && !undoList.Find(previous) && !redoList.Find(previous)) {
    Dispose(previous);
  }
}
