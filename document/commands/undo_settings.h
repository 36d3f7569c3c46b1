// The undo mode and depth of the program and the reaction to a lack of memory for undo data.
// The mode's bit 0 keeps undo data, bit 1 the command history; the depth is the number of
// commands a document keeps on its undo list (and its redo list). The user's values live in
// the settings file; a lack of memory switches undo off for the rest of the run without
// touching them. GUI thread only, except UndoOutOfMemory, which a worker hands to its job's
// finish.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

class CImageDocument;
struct DocRecord;

inline constexpr int UNDO_KEEPS_DATA = 1;
inline constexpr int UNDO_KEEPS_HISTORY = 2;
inline constexpr int UNDO_DEFAULT_MODE = 3;
inline constexpr int UNDO_DEFAULT_DEPTH = 1;

extern int32_t g_undoMode;
extern int32_t g_undoDepth;

int GetUndoMode();
// Sets the mode; with `apply` every open document is brought to it: mode 0 frees the undo data
// and empties the history (the checkpoint flag cleared); 1 empties the history (and frees the
// undo data unless coming from 3); 2 frees the undo data and keeps the history; 3 keeps the
// history (and frees the undo data unless coming from 1). The same mode again does nothing.
void SetUndoMode(int mode, int apply);
// SetUndoMode for the user's choice (commands and the options pages): the value is the
// user's, written at exit.
void ChangeUndoMode(int mode, int apply);
// The user's depth (at least 1).
void SetUndoDepth(int depth);
// A new image, an open, a save or a checkpoint starts the document's history afresh: in the
// modes that keep the history it can be replayed from there on.
void KeepHistoryByUndoMode(CImageDocument* doc);

// Mode 2612 and depth 2646 of section 2604 (defaults 3 and 1; a depth below 1 reads as 1); the
// documents are not walked.
void LoadUndoSettings();
// Writes the user's mode and depth.
void SaveUndoSettings();

// Out of memory for undo data: warning 5106, undo mode 0 in every document and depth 1. On a
// worker of the record's document it is left to the job's finish on the GUI thread; while undo
// data is being toggled (UndoHoldBegin), to the end of the toggle, since undo mode 0 frees the
// very records being toggled.
void UndoOutOfMemory(DocRecord* record);
// Around a toggle of undo records: the out-of-memory reactions met inside are carried out by
// the outermost UndoHoldEnd.
void UndoHoldBegin();
void UndoHoldEnd();
struct UndoHold {
  UndoHold() { UndoHoldBegin(); }
  ~UndoHold() { UndoHoldEnd(); }
  UndoHold(const UndoHold&) = delete;
  UndoHold& operator=(const UndoHold&) = delete;
};
// The message string as a warning box of the active frame, when the record is idle.
void UndoMessage(DocRecord* record, UINT id);
