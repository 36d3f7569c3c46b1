/*
 * Toggles frame edits between their done and undone sides. CFrameUndo::Restore gives the common
 * course: note the sequence and current frame, let the subclass's StepFrames change the frames,
 * settle which frame is current, and show it. StepFrames gets the state being left, so
 * UNDO_STATE_DONE means undo and the other state redo. CFrameSequenceUndo stands apart, since its
 * undo removes the sequence itself and its redo runs the command anew. The two free functions at
 * the top bring the display in line after such changes.
 */
#include "document/commands/frame_undo.h"

#include <new>

#include "document/commands/frame_file_commands.h"
#include "document/commands/object_ids.h"
#include "document/commands/undo_settings.h"
#include "document/composite.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/frame_seq.h"
#include "document/frame_seq_record.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "io/filter/filter_text.h"
#include "io/import/file_paths.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/rect.h"

IMPLEMENT_DYNAMIC(CFrameUndo, CUndoRecord)
IMPLEMENT_DYNAMIC(CFrameGotoUndo, CFrameUndo)
IMPLEMENT_DYNAMIC(CFrameInsertUndo, CFrameUndo)
IMPLEMENT_DYNAMIC(CFrameDeleteUndo, CFrameUndo)
IMPLEMENT_DYNAMIC(CFrameMoveUndo, CFrameUndo)
IMPLEMENT_DYNAMIC(CFrameInsertFileUndo, CFrameUndo)
IMPLEMENT_DYNAMIC(CFrameSequenceUndo, CUndoRecord)

void FrameAfterChange(CImageDocument* document) {
  DocRecord* record = document ? document->record : nullptr;
  if (record == nullptr) return;
  // The edges are inclusive, with the larger y in second place: an image of 640 by 480 gives {0,
  // 479, 639, 0}.
  const RectL whole = {0, record->height - 1, record->width - 1, 0};
  DocAddDirtyRect(record, &whole);
  DocAddFlatDirtyRect(record, &whole);
  const ShellHooks& shell = ShellHooksOf();
  // The dirty areas above are noted for a busy or inactive document as well; only the calls into
  // the user interface below wait for an idle, active one.
  if (!DocIsIdle(record) || shell.activeDocument() != document) return;
  if (record->frames) shell.frameTabsChanged(document);
  shell.notifyPanels(PANEL_DOCUMENT_CHANGED, 0);
  DocHooksOf().toolAttachView();
}

void FrameSequenceShown(CImageDocument* document) {
  DocRecord* record = document ? document->record : nullptr;
  if (record == nullptr || !DocIsIdle(record)) return;
  const ShellHooks& shell = ShellHooksOf();
  if (shell.activeDocument() == document) {
    shell.frameTabsChanged(document);
    for (POSITION pos = document->GetFirstViewPosition(); pos;)
      shell.refitView(document->GetNextView(pos));
  }
  // Done for an inactive document too, as long as it is idle.
  document->SetPathName(record->fileName, FALSE);
}

bool CFrameUndo::PrepareFrames() {
  DocRecord* record = document ? document->record : nullptr;
  // Read again at every toggle rather than kept, because the record's sequence can be freed and
  // made anew between toggles, as CFrameSequenceUndo does.
  sequence = record ? record->frames : nullptr;
  if (sequence == nullptr) return false;
  currentFrame = FrameSeqCurrentNumber(sequence);
  return true;
}

bool CFrameUndo::Restore(int fromState) {
  if (fromState == 0 || !PrepareFrames()) return false;
  // Leaving here keeps otherCurrent unswapped, so a failed step does not mix up the two sides.
  if (!StepFrames(fromState)) return false;
  // Say frame 2 was current before the edit and 5 after it. The undo notes 5, makes 2 current and
  // keeps 5 here; the redo notes 2, makes 5 current and keeps 2 again.
  if (otherCurrent) {
    FrameSeqSetCurrentNumber(sequence, otherCurrent);
    otherCurrent = currentFrame;
  }
  // The frames have changed by now, so the answer stays true whatever comes of the showing.
  ShowFrame(-1);
  return true;
}

bool CFrameUndo::ShowFrame(int32_t number) {
  if (number == -1) number = FrameSeqCurrentNumber(sequence);
  const ImageHeader* image = FrameSeqGoTo(sequence, number);
  if (image == nullptr || !DocShowFrameImage(document->record, image)) return false;
  FrameAfterChange(document);
  return true;
}

bool CFrameGotoUndo::Save() {
  const DocRecord* record = document ? document->record : nullptr;
  if (record == nullptr || record->frames == nullptr) return false;
  otherFrame = FrameSeqCurrentNumber(record->frames);
  return true;
}

bool CFrameGotoUndo::StepFrames(int) {
  // The qualified call is needed: this class's own ShowFrame does nothing, so that Restore does
  // not show the frame a second time.
  if (!CFrameUndo::ShowFrame(otherFrame)) return false;
  // Swapped only after the frame was shown. For a go-to from 3 to 7, Save notes 3; the undo shows
  // 3 and keeps 7, and the redo shows 7 and keeps 3.
  otherFrame = currentFrame;
  return true;
}

CFrameInsertUndo::CFrameInsertUndo(CImageDocument* doc, const char* text, UINT textId,
                                   int32_t at, int32_t n, int32_t isBlank, int32_t copied)
    : CFrameUndo(doc, text, textId), position(at), count(n), blank(isBlank), source(copied) {}

bool CFrameInsertUndo::StepFrames(int state) {
  if (state == UNDO_STATE_DONE)
    return FrameSeqDeleteFrames(sequence, position, position + count - 1, nullptr) != 0;
  // The copies are of the frame the insert copied, whichever is current now.
  if (!blank) FrameSeqSetCurrentNumber(sequence, source);
  return FrameSeqInsertBlankFrames(sequence, count, !blank, position) != 0;
}

CFrameDeleteUndo::CFrameDeleteUndo(CImageDocument* doc, const char* text, UINT textId,
                                   FrameSeq* removed, int32_t at, int32_t n)
    : CFrameUndo(doc, text, textId), removedFrames(removed), position(at), count(n) {}

CFrameDeleteUndo::~CFrameDeleteUndo() { FrameSeqFree(&removedFrames); }

bool CFrameDeleteUndo::StepFrames(int state) {
  // Frame numbers at and after `position` are the same before each undo, so the kept frames go
  // back to where they were taken from.
  if (state == UNDO_STATE_DONE) return FrameSeqInsertFrames(sequence, removedFrames, position) != 0;
  return FrameSeqDeleteFrames(sequence, position, position + count - 1, nullptr) != 0;
}

CFrameInsertFileUndo::CFrameInsertFileUndo(CImageDocument* doc, const char* text, UINT textId,
                                           FrameSeq* inserted, int32_t at)
    : CFrameUndo(doc, text, textId), insertedFrames(inserted), position(at) {}

CFrameInsertFileUndo::~CFrameInsertFileUndo() { FrameSeqFree(&insertedFrames); }

bool CFrameInsertFileUndo::StepFrames(int state) {
  if (insertedFrames == nullptr) return false;
  if (state == UNDO_STATE_DONE) {
    // The count comes from the kept frames, not from a field: 3 frames at position 5 end at 5 + 3
    // - 1 = 7.
    const int32_t last = position + insertedFrames->frameCount - 1;
    return FrameSeqDeleteFrames(sequence, position, last, nullptr) != 0;
  }
  return FrameSeqInsertFrames(sequence, insertedFrames, position) != 0;
}

CFrameMoveUndo::CFrameMoveUndo(CImageDocument* doc, const char* text, UINT textId, int32_t start,
                               int32_t n, int32_t target)
    : CFrameUndo(doc, text, textId), from(start), count(n), to(target) {}

bool CFrameMoveUndo::StepFrames(int state) {
  // The redo repeats the original move, with numbers as they were before it.
  if (state != UNDO_STATE_DONE) return FrameSeqMoveFrames(sequence, from, from + count - 1, to) != 0;
  // A forward move closes the gap behind the block, which therefore ends just before `to`. Moving
  // 2 and 3 before 6 gives 1 4 5 2 3 6: the block is now at 4 to 5 and goes back before 2.
  if (from < to) return FrameSeqMoveFrames(sequence, to - count, to - 1, from) != 0;
  // After a backward move the block starts at `to`, and the frame that followed it still has its
  // old number. Moving 5 and 6 before 2 puts them at 2 to 3; they go back before 7.
  return FrameSeqMoveFrames(sequence, to, to + count - 1, from + count) != 0;
}

namespace {

// A fresh copy of a text of the record's (null stays null); false after a report of code 1000.
bool CopyText(const char* text, char** out) {
  *out = nullptr;
  if (text == nullptr) return true;
  *out = FltCopyText(text);
  if (*out == nullptr) ReportError(1000, __FILE__, __LINE__, nullptr, 0);
  return *out != nullptr;
}

}  // namespace

CFrameSequenceUndo::~CFrameSequenceUndo() {
  MemFree(formatNameText);
  MemFree(optionText1);
  MemFree(optionText2);
}

bool CFrameSequenceUndo::Save() {
  const DocRecord* record = document ? document->record : nullptr;
  if (record == nullptr) return false;
  formatId = record->formatId;
  exportOption = record->formatOptions;
  FileSplitDirNameExt(record->fileName, nullptr, nullptr, extension);
  // The chain ends at the first copy that fails; those already made belong to this object and are
  // freed by its destructor.
  return CopyText(record->formatNameText, &formatNameText) &&
         CopyText(record->formatText3, &optionText1) && CopyText(record->formatText4, &optionText2);
}

bool CFrameSequenceUndo::Restore(int fromState) {
  DocRecord* record = document ? document->record : nullptr;
  if (record == nullptr) return false;
  if (fromState == UNDO_STATE_UNDONE) {
    auto* command = new (std::nothrow) CMakeFrameSequenceCommand(document);
    if (command == nullptr) {
      UndoOutOfMemory(record);
      return false;
    }
    const int made = command->Run(0);
    // Deleted here only when the run failed; after a run that worked the command is no longer this
    // method's to free.
    if (!made) delete command;
    return made != 0;
  }
  if (fromState != UNDO_STATE_DONE || record->frames == nullptr) return false;
  // Frame 1 becomes the image again, with the name, format and texts from before.
  ImageHeader* first = FrameSeqGoTo(record->frames, record->frames->firstNumber);
  ImageHeader* image = first ? ImgDuplicate(first) : nullptr;
  // The image and all three texts are copied before the record is touched, so that running out of
  // memory leaves the document a sequence as it was.
  char* texts[3] = {};
  if (image == nullptr || !CopyText(formatNameText, &texts[0]) ||
      !CopyText(optionText1, &texts[1]) || !CopyText(optionText2, &texts[2])) {
    // CopyText has reported its own failure, so only a missing image is reported here.
    if (image == nullptr) ReportError(1000, __FILE__, __LINE__, nullptr, 0);
    ImgFree(image);
    for (char* text : texts) MemFree(text);
    return false;
  }
  // A composite of the lone base may share the frame's pixels.
  DocFreeComposite(record);
  // The new base is a duplicate, so freeing the sequence next does not take its pixels away.
  DocReplaceBaseBitmap(record, image);
  FrameSeqFree(&record->frames);
  // Only the extension goes back; the rest of the name stays as it is now.
  FileChangeExtension(record->fileName, extension);
  record->formatId = int16_t(formatId);
  record->formatOptions = uint16_t(exportOption);
  DocSetModified(record, 1);
  char** fields[3] = {&record->formatNameText, &record->formatText3, &record->formatText4};
  for (int i = 0; i < 3; ++i) {
    // The record takes over the fresh copies, while this object keeps its own texts and frees them
    // itself.
    MemFree(*fields[i]);
    *fields[i] = texts[i];
  }
  // Comes last because it reads the record's file name, which has just been changed.
  FrameSequenceShown(document);
  return true;
}
