/*
 * Plays a frame sequence from a worker while the frames change on the thread that owns the step
 * window. Prepare makes that window, marks the sequence playing and notes the selection; Execute
 * starts the job; Do sends one message per frame, which StepProc turns into a call of
 * ShowNextFrame. Done takes back what Prepare set up and, after a stop, records the frame reached.
 * `began` links the two: it is set only by the run that marked the sequence playing.
 */
#include "document/commands/frame_play_command.h"

#include <new>

#include "document/commands/background_job.h"
#include "document/commands/frame_undo.h"
#include "document/commands/object_ids.h"
#include "document/doc_hooks.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/frame_seq.h"
#include "document/frame_seq_record.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "platform/base/msgbox_codes.h"
#include "platform/kernel/sync.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

IMPLEMENT_DYNAMIC(CFramePlayCommand, CFrameCommand)

namespace {

constexpr char STEP_CLASS[] = "LimnerFramePlayStep";
constexpr UINT WM_FRAME_PLAY_STEP = WM_USER + 1;
// Between two frames the worker waits this long, so that the GUI thread takes the user's input
// (the stop among it) and paints.
constexpr DWORD PLAY_PAUSE_MS = 30;

// The command's pointer travels in lParam. That holds because Do uses SendMessageA, which returns
// only after the step is finished, so the command outlives the message.
LRESULT CALLBACK StepProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_FRAME_PLAY_STEP)
    return reinterpret_cast<CFramePlayCommand*>(lParam)->ShowNextFrame();
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeStepWindow() {
  // The class is registered once per process. A failure is kept too: the atom stays 0 and later
  // calls return no window.
  static const ATOM registered = [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = StepProc;
    wc.lpszClassName = STEP_CLASS;
    return RegisterClassA(&wc);
  }();
  return registered ? CreateWindowExA(0, STEP_CLASS, "", 0, 0, 0, 0, 0, 0, 0, 0, nullptr) : 0;
}

}  // namespace

CFramePlayCommand::CFramePlayCommand(CImageDocument* doc) : CFrameCommand(doc) {}

CFramePlayCommand::~CFramePlayCommand() { ReleaseStepWindow(); }

bool CFramePlayCommand::CanRun(CImageDocument* doc) {
  // The base rule has to come first, because the sequence is read here without a null test.
  return CFrameCommand::CanRun(doc) && FrameSequenceOf(doc)->frameCount > 1;
}

bool CFramePlayCommand::AskParameters() {
  if (Sequence() == nullptr) return false;
  int views = 0;
  for (POSITION pos = document->GetFirstViewPosition(); pos; document->GetNextView(pos)) ++views;
  if (views > 1) {
    FrameError(ResLoadString(FRAME_STR_ONE_VIEW));
    return false;
  }
  for (POSITION pos = CImageDocument::GetFirstDocumentPosition(); pos;) {
    const FrameSeq* other = FrameSequenceOf(CImageDocument::GetNextDocument(pos));
    if (other == nullptr || !other->playing) continue;
    if (DocHooksOf().msgOkCancel(ResLoadString(FRAME_STR_OTHER_PLAYING)) == IDCANCEL) return false;
    // One playing sequence is enough to ask about, so the question comes at most once however many
    // are playing.
    break;
  }
  return true;
}

void CFramePlayCommand::Commit() {
  runFlags |= RUN_COMMIT;
  text = ResLoadString(FRAME_STR_PLAY);
  // The play leaves no step on the undo list: it changes nothing that could be undone.
  unlisted = 1;
}

bool CFramePlayCommand::Prepare() {
  if (!MergeFloating()) return false;
  FrameSeq* seq = Sequence();
  if (seq == nullptr) return false;
  // Leaves `began` and stepWindow at 0, so Do answers 0 at once and Done does not touch the
  // running play.
  if (seq->playing) return true;
  // The window comes before any change of state: if it cannot be made, there is nothing to take
  // back.
  stepWindow = MakeStepWindow();
  if (stepWindow == 0) return false;
  seq->playing = 1;
  began = 1;
  const ShellHooks& shell = ShellHooksOf();
  const DocHooks& hooks = DocHooksOf();
  if (const int tool = hooks.currentToolId()) shell.sendFrameCommand(UINT(tool));
  if (shell.activeDocument() == document) shell.notifyPanels(PANEL_DOCUMENT_CHANGED, 0);
  // The selected objects step aside while the frames play.
  for (ObjectNode* node = document->record->objects->next; node; node = node->next) {
    if (!node->selected) continue;
    node->selected = 0;
    // Ids are kept rather than node pointers; Done looks them up again, and an object gone by then
    // is simply not found.
    deselected.push_back(node->id);
  }
  hooks.setViewsState(document, 0);
  return true;
}

int CFramePlayCommand::Execute() {
  if (!document->busy) {
    document->busy = 1;
    if (JobStart(document->jobBlock, this, text, 1, 1)) return 1;
    // Only the busy mark set just above is cleared. A document already busy on entry skips this
    // block and keeps its mark.
    document->busy = 0;
  }
  // Not started: what Prepare put aside comes back.
  Done(0);
  return 0;
}

int CFramePlayCommand::Do() {
  CBackgroundJob* job = ProgressFindThread(document->jobBlock);
  // Played on the calling thread nothing could stop it.
  if (job == nullptr || !job->threaded || stepWindow == 0) return 0;
  int percent = 0;
  while (ProgressReport(job, percent, WPARAM(percent))) {
    const LRESULT shown = SendMessageA(stepWindow, WM_FRAME_PLAY_STEP, 0, LPARAM(this));
    if (shown == 0) return 0;
    // The answer is 1 + percent, so that 0 percent (answer 1) differs from a frame that could not
    // be shown (answer 0).
    percent = int(shown - 1);
    // The pause ends early once the cancel event is set; ProgressReport at the head of the loop
    // then decides whether to go on.
    WaitForSingleObject(job->cancelEvent, PLAY_PAUSE_MS);
  }
  return 1;
}

LRESULT CFramePlayCommand::ShowNextFrame() {
  FrameSeq* seq = Sequence();
  if (seq == nullptr) return 0;
  const ImageHeader* image = FrameSeqGoTo(seq, FrameSeqCurrentNumber(seq) + 1);
  if (image == nullptr || !DocShowFrameImage(document->record, image)) return 0;
  FrameAfterChange(document);
  const int64_t place = seq->current + 1;
  // Rounded to the nearest percent: at place 3 of 8 frames, (300 + 4) / 8 = 38, so 39 is returned
  // and Do reports 38. The 64-bit place keeps the product from overflowing.
  return LRESULT(1 + (place * 100 + seq->frameCount / 2) / seq->frameCount);
}

void CFramePlayCommand::Done(int value) {
  ReleaseStepWindow();
  FrameSeq* seq = Sequence();
  // A sequence another run plays is left to that run.
  if (!began) {
    CFrameCommand::Done(0);
    return;
  }
  began = 0;
  DocHooksOf().setViewsState(document, 1);
  if (seq) seq->playing = 0;
  for (ObjectNode* node = document->record ? document->record->objects : nullptr; node;
       node = node->next) {
    for (int32_t id : deselected)
      if (node->id == id) node->selected = 1;
  }
  deselected.clear();
  // The frame the play stopped at goes into the history as a go-to, which is not run.
  if (value && seq) {
    if (auto* go = new (std::nothrow) CFrameGotoCommand(document, FRAME_STR_GOTO)) {
      go->target = FrameSeqCurrentNumber(seq);
      go->runFlags = RUN_COMMIT;
      go->BeginRecording();
      go->Commit();
      delete go;
    } else {
      ReportError(1000, __FILE__, __LINE__, nullptr, 0);
    }
  }
  CFrameCommand::Done(value);
}

void CFramePlayCommand::ReleaseStepWindow() {
  if (stepWindow) DestroyWindow(stepWindow);
  // Cleared so that the destructor, which runs after Done, does not destroy the window a second
  // time.
  stepWindow = 0;
}
