#include "document/commands/frame_commands.h"

#include <new>

#include "automation/recording_driver.h"
#include "document/commands/frame_undo.h"
#include "document/dialogs/frame_dialogs.h"
#include "document/doc_modes.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/frame_seq.h"
#include "foundation/report.h"
#include "foundation/res_string.h"

IMPLEMENT_DYNAMIC(CFrameCommand, CImageCommand)
IMPLEMENT_DYNAMIC(CFrameGotoCommand, CFrameCommand)
IMPLEMENT_DYNAMIC(CFramePrevCommand, CFrameGotoCommand)
IMPLEMENT_DYNAMIC(CFrameNextCommand, CFrameGotoCommand)
IMPLEMENT_DYNAMIC(CFrameFirstCommand, CFrameGotoCommand)
IMPLEMENT_DYNAMIC(CFrameLastCommand, CFrameGotoCommand)

namespace {

const FrameSeq* SequenceOf(CImageDocument* doc) {
  return doc && doc->record ? doc->record->frames : nullptr;
}

int32_t LastNumber(const FrameSeq* seq) { return FrameSeqNumberOf(seq, seq->frameCount - 1); }

// The target of a relative step from the sequence as it is now; 0 without one.
enum class Step { Previous, Next, First, Last };
int32_t TargetOf(CImageDocument* doc, Step step) {
  const FrameSeq* seq = SequenceOf(doc);
  if (seq == nullptr) return 0;
  switch (step) {
    case Step::Previous: return FrameSeqCurrentNumber(seq) - 1;
    case Step::Next: return FrameSeqCurrentNumber(seq) + 1;
    case Step::First: return seq->firstNumber;
    case Step::Last: return LastNumber(seq);
  }
  return 0;
}

}  // namespace

// The frame command base.

bool CFrameCommand::CanRun(CImageDocument* doc) {
  // Never active in place nor embedded: neither exists here.
  return CanEditDocument(doc) && SequenceOf(doc) && DocGetEditMode(doc->record) == DOC_EDIT_IMAGE &&
         DocGetShownChannel(doc->record) == -1;
}

void CFrameCommand::Done(int value) {
  if (value) FrameAfterChange(document);
  CImageCommand::Done(value);
}

FrameSeq* CFrameCommand::Sequence() const {
  return document && document->record ? document->record->frames : nullptr;
}

// Going to a frame by its number.

CFrameGotoCommand::CFrameGotoCommand(CImageDocument* doc, UINT nameId)
    : CFrameCommand(doc), nameText(ResLoadString(nameId)) {
  keepRepeats = 0;
}

bool CFrameGotoCommand::CanRun(CImageDocument* doc) {
  return CFrameCommand::CanRun(doc) && SequenceOf(doc)->frameCount > 1;
}

bool CFrameGotoCommand::AskParameters() {
  const FrameSeq* seq = Sequence();
  if (seq == nullptr) return false;
  int32_t number = FrameSeqCurrentNumber(seq);
  if (!FrameGotoDialog(seq->firstNumber, LastNumber(seq), &number)) return false;
  target = number;
  return true;
}

void CFrameGotoCommand::Commit() {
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
    ReportError(1000, __FILE__, __LINE__, nullptr, 0);
    return false;
  }
  return PrepareUndo();
}

int CFrameGotoCommand::Do() {
  FrameSeq* seq = Sequence();
  if (seq == nullptr) return 0;
  if (target == FrameSeqCurrentNumber(seq)) return 1;
  BeginChange();
  const ImageHeader* image = FrameSeqGoTo(seq, target);
  return image && DocShowFrameImage(document->record, image) ? 1 : 0;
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
  const FrameSeq* seq = SequenceOf(doc);
  return seq->firstNumber < FrameSeqCurrentNumber(seq);
}

CFrameNextCommand::CFrameNextCommand(CImageDocument* doc) : CFrameGotoCommand(doc, FRAME_STR_NEXT) {
  target = TargetOf(doc, Step::Next);
  recordId = AUTO_ID_FRAME_NEXT;
  keepRepeats = 1;
}

bool CFrameNextCommand::CanRun(CImageDocument* doc) {
  if (!CFrameCommand::CanRun(doc)) return false;
  const FrameSeq* seq = SequenceOf(doc);
  return FrameSeqCurrentNumber(seq) < LastNumber(seq);
}

CFrameFirstCommand::CFrameFirstCommand(CImageDocument* doc) : CFrameGotoCommand(doc, FRAME_STR_FIRST) {
  target = TargetOf(doc, Step::First);
  recordId = AUTO_ID_FRAME_FIRST;
}

CFrameLastCommand::CFrameLastCommand(CImageDocument* doc) : CFrameGotoCommand(doc, FRAME_STR_LAST) {
  target = TargetOf(doc, Step::Last);
  recordId = AUTO_ID_FRAME_LAST;
}
