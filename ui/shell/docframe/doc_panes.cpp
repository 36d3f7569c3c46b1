/*
 * Turns choices in the page navigator into frame commands on the image document behind a pane's
 * frame. Each action looks the document up afresh through frame and view, then makes a command and
 * runs it. A command whose run fails is deleted here, while one that succeeds is left alone.
 */
#include "ui/shell/docframe/doc_panes.h"

#include <new>

#include "document/commands/frame_commands.h"
#include "document/docclass/image_document.h"
#include "foundation/report.h"
#include "framework/doc/view.h"
#include "platform/user/input.h"
#include "ui/shell/docframe/doc_pane_frame.h"

IMPLEMENT_DYNAMIC(CDocViewPane, CImagePane)
IMPLEMENT_DYNAMIC(CInsertFramesPane, CFramePane)
IMPLEMENT_DYNAMIC(CGotoFramePane, CFramePane)

namespace {

// Null when the frame, view or document is missing, or the document is of another class.
CImageDocument* DocumentOf(CDocPaneFrame* frame) {
  CView* view = frame ? frame->GetView() : nullptr;
  CDocument* doc = view ? view->GetDocument() : nullptr;
  return doc && doc->IsKindOf(RUNTIME_CLASS(CImageDocument)) ? static_cast<CImageDocument*>(doc)
                                                               : nullptr;
}

}  // namespace

int CDocViewPane::Invoke() {
  if (navigator == nullptr) return 1;
  navigator->SetActiveLook(1);
  const int count = navigator->Count() ? navigator->Count() : 1;
  int sel = navigator->Current();
  if (sel == -1) {
    navigator->SetCurrentTab(0);
    sel = 0;
  }
  CImageDocument* doc = DocumentOf(frame);
  ::EnableWindow(navigator->m_hWnd, CFrameCommand::CanRun(doc));
  if (sel != lastTab && doc) {
    auto* command = new (std::nothrow) CFrameGotoCommand(doc, FRAME_STR_GOTO);
    if (command == nullptr) {
      ReportError(1000, __FILE__, __LINE__, nullptr, 0);
      return 0;
    }
    // Tabs count from 0 and frames from firstNumber: tab 2 with firstNumber 5 goes to frame 7.
    command->target = sel + firstNumber;
    if (!command->Run(RUN_COMMIT)) delete command;
  } else if (frame) {
    frame->UpdatePageTabs(count, sel + firstNumber, firstNumber);
  }
  // Noted even when the run failed, so the next idle step doesn't repeat a refused choice.
  lastTab = int16_t(sel);
  return 1;
}

int CGotoFramePane::Invoke() {
  CImageDocument* doc = DocumentOf(frame);
  if (doc == nullptr) return 1;
  auto* command = new (std::nothrow) CFrameGotoCommand(doc, FRAME_STR_GOTO);
  if (command == nullptr) {
    ReportError(1000, __FILE__, __LINE__, nullptr, 0);
    return 0;
  }
  // No target is set, since the interactive run asks for it; a failed run still answers 1.
  if (!command->Run(RUN_INTERACTIVE | RUN_COMMIT)) delete command;
  return 1;
}

int CInsertFramesPane::Invoke() {
  CImageDocument* doc = DocumentOf(frame);
  if (doc == nullptr) return 0;
  auto* command = new (std::nothrow) CFrameInsertCommand(doc, before);
  if (command == nullptr) {
    ReportError(1000, __FILE__, __LINE__, nullptr, 0);
    return 0;
  }
  // Unlike the go-to pane, this one passes a failed run on as 0.
  const int result = command->Run(RUN_INTERACTIVE | RUN_COMMIT);
  if (!result) delete command;
  return result ? 1 : 0;
}
