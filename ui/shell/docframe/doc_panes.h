// The action panes of a document window's page navigator: the tab pane that keeps the chosen
// tab and the document's current frame in step (a go-to-frame command at idle time), the panes
// that insert frames before the first or after the last frame (asked in the insert dialog),
// and the counter's pane that asks for a frame in the go-to dialog. Made by the document's pane frame
// and owned by the navigator once handed over.
#pragma once
#include <cstdint>

#include "ui/controls/frame_pane.h"
#include "ui/controls/page_navigator.h"

class CDocPaneFrame;

class CDocViewPane : public CImagePane {
  DECLARE_DYNAMIC(CDocViewPane)
 public:
  explicit CDocViewPane(CDocPaneFrame* owner) : frame(owner) {}
  // The idle step: the navigator enabled while frame commands may run, and a tab chosen since
  // the last step made the current frame by a committed go-to command; 0 when that command
  // cannot be made (it is tried again at the next step).
  int Invoke() override;

  CDocPaneFrame* frame;
  int16_t lastTab = 0;
  int32_t firstNumber = 0;
};

// Runs the insert-frames command with its dialog, before or after the current frame; 1 when
// the run succeeded.
class CInsertFramesPane : public CFramePane {
  DECLARE_DYNAMIC(CInsertFramesPane)
 public:
  CInsertFramesPane(CDocPaneFrame* owner, int32_t placeBefore) : frame(owner), before(placeBefore) {}
  int Invoke() override;

  CDocPaneFrame* frame;
  int32_t before;
};

// Runs the go-to-frame command with its dialog.
class CGotoFramePane : public CFramePane {
  DECLARE_DYNAMIC(CGotoFramePane)
 public:
  explicit CGotoFramePane(CDocPaneFrame* owner) : frame(owner) {}
  int Invoke() override;

  CDocPaneFrame* frame;
};
