/*
 * Answers ruler clicks and menu choices by opening the matching dialog or help for the frame's
 * image view. Each handler returns 1 even when nothing could be opened.
 */
#include "ui/shell/docframe/doc_ruler_host.h"

#include "ui/shell/docframe/doc_pane_frame.h"
#include "ui/shell/docframe/ruler_setup.h"
#include "ui/shell/guide_sheet.h"
#include "ui/shell/image_app.h"
#include "ui/shell/image_view.h"

IMPLEMENT_DYNAMIC(CDocRulerHost, CRulerHost)

namespace {

constexpr UINT HELP_CONTEXTPOPUP = 8;

// Looked up at each call; null for a view of another class.
CImageView* ViewOf(CDocPaneFrame* frame) {
  return frame ? dynamic_cast<CImageView*>(frame->GetView()) : nullptr;
}

}  // namespace

int CDocRulerHost::OnRulerDoubleClick() {
  if (CImageView* view = ViewOf(docFrame)) RunRulerSetup(view);
  return 1;
}

int CDocRulerHost::OnMenuCommand1() {
  if (CImageView* view = ViewOf(docFrame)) RunGuideSheet(view);
  return 1;
}

int CDocRulerHost::OnMenuCommand2() {
  if (g_app) g_app->WinHelp(RULER_HELP_TOPIC, HELP_CONTEXTPOPUP);
  return 1;
}
