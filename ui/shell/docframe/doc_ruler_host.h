// The ruler host of a document window: a double click on a ruler, and the context menu's Ruler
// Setup, run the ruler setup for the frame's view; the menu's Guide Lines runs the guide dialog
// and its Help shows the rulers' help pop-up over the main window. A double click on the corner
// does nothing. Owned by its pane frame.
#pragma once
#include "ui/shell/docframe/ruler_host.h"

class CDocPaneFrame;

// The rulers' help context.
inline constexpr DWORD RULER_HELP_TOPIC = 2635;

class CDocRulerHost : public CRulerHost {
  DECLARE_DYNAMIC(CDocRulerHost)
 public:
  explicit CDocRulerHost(CDocPaneFrame* owner) : docFrame(owner) {}

  // The ruler setup (a ruler's double click, the menu's Ruler Setup).
  int OnRulerDoubleClick() override;
  // The guide dialog (the menu's Guide Lines).
  int OnMenuCommand1() override;
  // The help pop-up (the menu's Help).
  int OnMenuCommand2() override;
  int OnCornerDoubleClick() override { return 1; }

  CDocPaneFrame* docFrame;  // not owned
};
