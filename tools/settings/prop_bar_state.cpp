#include "tools/settings/prop_bar_state.h"

#include "framework/doc/frame.h"
#include "framework/thread/thread.h"

PropBarState g_propBarState = {};

namespace {

CFrameWnd* g_barFrame = nullptr;

}  // namespace

CFrameWnd* GetBarFrame() {
  if (g_barFrame) return g_barFrame;
  CWnd* main = AfxGetMainWnd();
  return main && main->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(main) : nullptr;
}

void SetBarFrame(CFrameWnd* frame) { g_barFrame = frame; }
