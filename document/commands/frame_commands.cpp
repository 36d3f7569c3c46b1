/*
 * Each command gets its parameters from its constructor or a dialog, and Commit writes them to the
 * document's recorder. Do then changes or steps through the FrameSeq that hangs off the document's
 * record. Insert, delete and move change the sequence first and then describe the finished change
 * in an undo record, while the go-to family makes its record before it shows another frame. A Do
 * that returns 0 makes Done skip the refresh of the views.
 */
#include "document/commands/frame_commands.h"

#include <initializer_list>
#include <new>

#include "automation/recording_driver.h"
#include "document/commands/frame_undo.h"
#include "document/dialogs/frame_dialogs.h"
#include "document/doc_info.h"
#include "document/doc_modes.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/frame_seq.h"
#include "document/frame_seq_record.h"
#include "foundation/report.h"
#include "foundation/res_string.h"

// The second name must be the direct base, since IsKindOf walks this chain: a CFramePrevCommand
// also answers as a CFrameGotoCommand.
IMPLEMENT_DYNAMIC(CFrameCommand, CImageCommand)
IMPLEMENT_DYNAMIC(CFrameInsertCommand, CFrameCommand)
IMPLEMENT_DYNAMIC(CFrameCommand5189, CFrameCommand)
IMPLEMENT_DYNAMIC(CFrameCommand5190, CFrameCommand)
IMPLEMENT_DYNAMIC(CFrameGotoCommand, CFrameCommand)
IMPLEMENT_DYNAMIC(CFramePrevCommand, CFrameGotoCommand)
IMPLEMENT_DYNAMIC(CFrameNextCommand, CFrameGotoCommand)
IMPLEMENT_DYNAMIC(CFrameFirstCommand, CFrameGotoCommand)
IMPLEMENT_DYNAMIC(CFrameLastCommand, CFrameGotoCommand)

FrameSeq* FrameSequenceOf(const CImageDocument* doc) {
  // CFrameCommand::CanRun leans on both tests: a non-null answer proves doc->record is set before
  // the edit mode is read from it.
  return doc && doc->record ? doc->record->frames : nullptr;
}

// Frame indexes start at 0, so the last is frameCount - 1; its number also depends on where the
// sequence's numbering starts.
int32_t FrameLastNumber(const FrameSeq* seq) { return FrameSeqNumberOf(seq, seq->frameCount - 1); }

namespace {

// The target of a relative step from the sequence as it is now; 0 without one.
enum class Step { Previous, Next, First, Last };
// Runs in the constructors of the relative steps, so a later change of the current frame does not
// move the target. At the first frame, Previous gives firstNumber - 1, a case
// CFramePrevCommand::CanRun rules out.
int32_t TargetOf(CImageDocument* doc, Step step) {
  const FrameSeq* seq = FrameSequenceOf(doc);
  if (seq == nullptr) return 0;
  switch (step) {
    case Step::Previous: return FrameSeqCurrentNumber(seq) - 1;
    case Step::Next: return FrameSeqCurrentNumber(seq) + 1;
    case Step::First: return seq->firstNumber;
    case Step::Last: return FrameLastNumber(seq);
  }
  return 0;
}

}  // namespace

// The frame command base.

bool CFrameCommand::CanRun(CImageDocument* doc) {
  // Never active in place nor embedded: neither exists here.
  return CanEditDocument(doc) && FrameSequenceOf(doc) && DocGetEditMode(doc->record) == DOC_EDIT_IMAGE &&
         DocGetShownChannel(doc->record) == -1;
}

void CFrameCommand::Done(int value) {
  // A go-to to the frame already current returns 1 as well, so it still gets this refresh.
  if (value) FrameAfterChange(document);
  CImageCommand::Done(value);
}

FrameSeq* CFrameCommand::Sequence() const { return FrameSequenceOf(document); }

namespace {

// Callers pass their own __LINE__, so the report points at the failed allocation and not at this
// helper.
void NoMemory(int line) { ReportError(1000, __FILE__, line, nullptr, 0); }

// Takes two or four values, in the order the dispatch method expects them. The default case reads
// v[0] to v[3], so a new count needs its own case with as many VTS_I4 as arguments.
void RecordInts(CImageDocument* doc, DISPID id, std::initializer_list<int32_t> values) {
  const int32_t* v = values.begin();
  switch (values.size()) {
    case 2:
      AutoInvoke(&doc->recorder, id, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4, v[0], v[1]);
      break;
    default:
      AutoInvoke(&doc->recorder, id, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4 VTS_I4 VTS_I4,
                 v[0], v[1], v[2], v[3]);
      break;
  }
}

// The current frame shown after the frames changed.
int ShowCurrent(CImageDocument* doc, FrameSeq* seq, int32_t number) {
  // Answers 0 when the sequence gives no image or the record cannot show it. Only the go-to passes
  // that on; insert, delete and move ignore it because their change is already made.
  const ImageHeader* image = FrameSeqGoTo(seq, number);
  return image && DocShowFrameImage(doc->record, image) ? 1 : 0;
}

}  // namespace

// Inserting frames.

CFrameInsertCommand::CFrameInsertCommand(CImageDocument* doc, int32_t placeBefore)
    : CFrameCommand(doc), before(placeBefore) {
  if (const FrameSeq* seq = FrameSequenceOf(doc)) frameNumber = FrameSeqCurrentNumber(seq);
}

bool CFrameInsertCommand::AskParameters() {
  const FrameSeq* seq = Sequence();
  if (seq == nullptr) return false;
  // Starts from the frame current now, which may differ from the one the constructor stored. The
  // members are written only after OK, so a cancel leaves them as they were.
  FrameInsertChoice choice = {FrameSeqCurrentNumber(seq), 1, 0, before};
  if (!FrameInsertDialog(seq->firstNumber, FrameLastNumber(seq), &choice)) return false;
  frameNumber = choice.number;
  count = choice.count;
  copy = choice.copy;
  before = choice.before;
  return true;
}

void CFrameInsertCommand::Commit() {
  // The recorded order is before, then copy; FrameInsertChoice holds them the other way round.
  RecordInts(document, AUTO_ID_FRAME_INSERT, {frameNumber, count, before, copy});
  CCommand::Commit();
}

int CFrameInsertCommand::Do() {
  FrameSeq* seq = Sequence();
  if (seq == nullptr) return 0;
  // Numbers from a script are held to what the dialog offers.
  if (count < 1 || count > FRAME_INSERT_MAX || frameNumber < seq->firstNumber ||
      frameNumber > FrameLastNumber(seq))
    return 0;
  // The number the first new frame takes: for frame 3 it is 3 when inserting before and 4 when
  // inserting after. After the last frame of 1 to 5 it is 6, one past the end.
  const int32_t at = frameNumber + (before ? 0 : 1);
  // Read before the insert, so that the undo record gets the frame that was current until then.
  const int32_t source = FrameSeqCurrentNumber(seq);
  if (!FrameSeqInsertBlankFrames(seq, count, copy, at)) return 0;
  if (ReleaseUndo()) {
    auto* undo = new (std::nothrow)
        CFrameInsertUndo(document, nullptr, FRAME_STR_INSERT, at, count, copy ? 0 : 1, source);
    if (undo) undo->otherCurrent = source;
    else NoMemory(__LINE__);
    undoRecord = undo;
    PrepareUndo();
  }
  DocSetModified(document->record, 1);
  ShowCurrent(document, seq, at);
  return 1;
}

// Deleting frames.

bool CFrameCommand5189::CanRun(CImageDocument* doc) {
  // The base rule must come first: it proves there is a sequence to count.
  return CFrameCommand::CanRun(doc) && FrameSequenceOf(doc)->frameCount > 1;
}

bool CFrameCommand5189::AskParameters() {
  const FrameSeq* seq = Sequence();
  if (seq == nullptr) return false;
  int32_t range[2] = {FrameSeqCurrentNumber(seq), FrameSeqCurrentNumber(seq)};
  if (!FrameDeleteDialog(seq->firstNumber, FrameLastNumber(seq), range)) return false;
  first = range[0];
  last = range[1];
  return true;
}

void CFrameCommand5189::Commit() {
  RecordInts(document, AUTO_ID_FRAME_DELETE, {first, last});
  CCommand::Commit();
}

int CFrameCommand5189::Do() {
  FrameSeq* seq = Sequence();
  if (seq == nullptr) return 0;
  FrameSeq* removed = nullptr;
  const int32_t shown = FrameSeqCurrentNumber(seq);
  // The sequence refuses a range outside it and one that would leave no frame.
  if (!FrameSeqDeleteFrames(seq, first, last, &removed)) return 0;
  if (ReleaseUndo()) {
    // The range includes both ends, so frames 3 to 5 give a count of 5 - 3 + 1 = 3.
    auto* undo = new (std::nothrow)
        CFrameDeleteUndo(document, nullptr, FRAME_STR_DELETE, removed, first, last - first + 1);
    if (undo) {
      undo->otherCurrent = shown;
      // The record owns the cut frames from here on; clearing the pointer keeps the FrameSeqFree
      // below from freeing them too.
      removed = nullptr;
    } else {
      NoMemory(__LINE__);
    }
    undoRecord = undo;
    PrepareUndo();
  }
  // Frees the cut frames when no undo record took them, either because ReleaseUndo answered false
  // or because memory ran out.
  FrameSeqFree(&removed);
  DocSetModified(document->record, 1);
  ShowCurrent(document, seq, seq->firstNumber);
  return 1;
}

// Moving frames.

bool CFrameCommand5190::AskParameters() {
  const FrameSeq* seq = Sequence();
  if (seq == nullptr) return false;
  FrameMoveChoice choice = {FrameSeqCurrentNumber(seq), FrameSeqCurrentNumber(seq),
                            seq->firstNumber, 0};
  if (!FrameMoveDialog(seq->firstNumber, FrameLastNumber(seq), &choice)) return false;
  first = choice.first;
  last = choice.last;
  destination = choice.destination;
  before = choice.before;
  return true;
}

void CFrameCommand5190::Commit() {
  RecordInts(document, AUTO_ID_FRAME_MOVE, {first, last, destination, before});
  CCommand::Commit();
}

int CFrameCommand5190::Do() {
  FrameSeq* seq = Sequence();
  if (seq == nullptr) return 0;
  // Counted as for an insert: destination 6 gives 6 for before and 7 for after. The range is not
  // checked here; FrameSeqMoveFrames answers false to refuse, and nothing has changed sides by
  // then.
  const int32_t to = destination + (before ? 0 : 1);
  const int32_t shown = FrameSeqCurrentNumber(seq);
  if (!FrameSeqMoveFrames(seq, first, last, to)) return 0;
  // The current number is asked for again because the move may have changed it; `shown` keeps the
  // earlier one for the undo record.
  ShowCurrent(document, seq, FrameSeqCurrentNumber(seq));
  // The record describes the move done.
  if (ReleaseUndo()) {
    auto* undo = new (std::nothrow)
        CFrameMoveUndo(document, nullptr, FRAME_STR_MOVE, first, last - first + 1, to);
    if (undo) undo->otherCurrent = shown;
    else NoMemory(__LINE__);
    undoRecord = undo;
    PrepareUndo();
  }
  DocSetModified(document->record, 1);
  return 1;
}

// Going to a frame by its number.

CFrameGotoCommand::CFrameGotoCommand(CImageDocument* doc, UINT nameId)
    : CFrameCommand(doc), nameText(ResLoadString(nameId)) {
  // Previous and next set this to 1 in their own constructors, which run after this one; first and
  // last leave it at 0.
  keepRepeats = 0;
}

bool CFrameGotoCommand::CanRun(CImageDocument* doc) {
  return CFrameCommand::CanRun(doc) && FrameSequenceOf(doc)->frameCount > 1;
}

bool CFrameGotoCommand::AskParameters() {
  const FrameSeq* seq = Sequence();
  if (seq == nullptr) return false;
  int32_t number = FrameSeqCurrentNumber(seq);
  if (!FrameGotoDialog(seq->firstNumber, FrameLastNumber(seq), &number)) return false;
  target = number;
  return true;
}

void CFrameGotoCommand::Commit() {
  // Only the plain go-to records its number. The relative steps record just their id, so the
  // script holds the step and not the frame it reached.
  if (recordId == AUTO_ID_FRAME_GOTO)
    AutoInvoke(&document->recorder, recordId, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4, target);
  else
    AutoInvoke(&document->recorder, recordId, DISPATCH_METHOD, VT_EMPTY, nullptr, "");
  CCommand::Commit();
}

bool CFrameGotoCommand::BeginChange() {
  if (!ReleaseUndo()) return false;
  undoRecord = new (std::nothrow) CFrameGotoUndo(document, nameText, 0);
  if (undoRecord == nullptr) {
    NoMemory(__LINE__);
    return false;
  }
  return PrepareUndo();
}

int CFrameGotoCommand::Do() {
  FrameSeq* seq = Sequence();
  if (seq == nullptr) return 0;
  // Counts as success, but leaves before BeginChange so that no undo record is made.
  if (target == FrameSeqCurrentNumber(seq)) return 1;
  // Keep this ahead of ShowCurrent: CFrameGotoUndo is handed no frame number, so it has to be made
  // while the frame being left is still current. A false answer is ignored and the go-to runs
  // without an undo.
  BeginChange();
  return ShowCurrent(document, seq, target);
}

// The relative steps: previous and next leave one history entry a step, first and last replace
// a go-to before them.

CFramePrevCommand::CFramePrevCommand(CImageDocument* doc) : CFrameGotoCommand(doc, FRAME_STR_PREVIOUS) {
  target = TargetOf(doc, Step::Previous);
  recordId = AUTO_ID_FRAME_PREVIOUS;
  keepRepeats = 1;
}

bool CFramePrevCommand::CanRun(CImageDocument* doc) {
  if (!CFrameCommand::CanRun(doc)) return false;
  const FrameSeq* seq = FrameSequenceOf(doc);
  // No separate test of the frame count is needed: with a single frame both numbers are equal and
  // the answer is false. The first-frame command uses this rule too.
  return seq->firstNumber < FrameSeqCurrentNumber(seq);
}

CFrameNextCommand::CFrameNextCommand(CImageDocument* doc) : CFrameGotoCommand(doc, FRAME_STR_NEXT) {
  target = TargetOf(doc, Step::Next);
  recordId = AUTO_ID_FRAME_NEXT;
  keepRepeats = 1;
}

bool CFrameNextCommand::CanRun(CImageDocument* doc) {
  if (!CFrameCommand::CanRun(doc)) return false;
  const FrameSeq* seq = FrameSequenceOf(doc);
  return FrameSeqCurrentNumber(seq) < FrameLastNumber(seq);
}

CFrameFirstCommand::CFrameFirstCommand(CImageDocument* doc) : CFrameGotoCommand(doc, FRAME_STR_FIRST) {
  target = TargetOf(doc, Step::First);
  recordId = AUTO_ID_FRAME_FIRST;
}

CFrameLastCommand::CFrameLastCommand(CImageDocument* doc) : CFrameGotoCommand(doc, FRAME_STR_LAST) {
  // The last number as of construction; frames added before Do runs would not be counted.
  target = TargetOf(doc, Step::Last);
  recordId = AUTO_ID_FRAME_LAST;
}
