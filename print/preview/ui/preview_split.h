// The strip under the print preview's page view: a bottom bar whose navigator steps through the
// entries of the preview's navigation list (one tab an entry), whose counter opens the
// preview's go-to dialog, and whose scroll bar is the view's horizontal one. The panes of the
// navigator are made here and owned by the navigator once handed over.
#pragma once
#include <cstdint>

#include "ui/controls/bottom_bar.h"
#include "ui/controls/page_navigator.h"

class CPrintPreview;

class CPreviewSplitWnd : public CBottomBarWnd {
  DECLARE_DYNAMIC(CPreviewSplitWnd)
};

// The navigator questions of the preview: the entries of its navigation list.
class CPreviewNavBase : public CViewPaneBase {
  DECLARE_DYNAMIC(CPreviewNavBase)
 public:
  explicit CPreviewNavBase(CPrintPreview* owner) : preview(owner) {}
  int EntryCount() const;
  // The entry's text into `text` (`bytes` with the terminator); empty for an index outside.
  void EntryText(int index, char* text, int bytes) const;
  // The entry of the job's current sheet, plate and side; 0 when none matches.
  int CurrentEntry() const;
  // Goes to entry `index` (held to the list): the plate first unless the job shows all plates,
  // then the sheet and side; 0 when it is the current entry already.
  int GoToEntry(int index);

  CPrintPreview* preview;
};

// The tab pane, run at idle time: the tabs follow the navigation list and the current entry.
class CPreviewNavPane : public CImagePane {
  DECLARE_DYNAMIC(CPreviewNavPane)
 public:
  explicit CPreviewNavPane(CPrintPreview* owner) : base(owner) {}
  int Invoke() override;

  CPreviewNavBase base;
};

// A click on a tab: goes to that tab's entry.
class CPreviewNavStepPane : public CPreviewNavBase {
  DECLARE_DYNAMIC(CPreviewNavStepPane)
 public:
  using CPreviewNavBase::CPreviewNavBase;
  int Invoke() override;
};

// A right click on the navigator: the entries as a pop-up menu, and to the chosen one.
class CPreviewNavMenuPane : public CPreviewNavBase {
  DECLARE_DYNAMIC(CPreviewNavMenuPane)
 public:
  using CPreviewNavBase::CPreviewNavBase;
  int Invoke() override;
};

// The counter's pane: the preview's go-to command (its dialog, modal).
class CPreviewListButtonPane : public CFramePane {
  DECLARE_DYNAMIC(CPreviewListButtonPane)
 public:
  explicit CPreviewListButtonPane(CPrintPreview* owner) : preview(owner) {}
  int Invoke() override;

  CPrintPreview* preview;
};

// Hands the panes to the split window's navigator, then UpdatePreviewPanes.
void SetupPreviewPanes(CPreviewSplitWnd* split, CPrintPreview* preview);
// Lays the navigator out again and sends the idle update to every window of the preview frame,
// so that bars and panes show the current state.
void UpdatePreviewPanes(CPreviewSplitWnd* split);
