// The client of a document window: the parts its frame lays out. So far the drawing view alone
// (pane 0xE900), whose scroll bars are the view window's own.
#pragma once
#include "framework/doc/frame.h"

class CDocFrameLayout {
 public:
  virtual ~CDocFrameLayout() = default;
  // The window of the first part, which the main frame's redraw command repaints; null
  // before the parts are made.
  CWnd* FirstPart() const { return m_view; }

  CWnd* m_view = nullptr;  // a child of the frame, which destroys it
};

// Makes the layout's parts in the frame from the creation context; 1, or 0 when a part failed
// (the frame then fails too). Passes the shell's step hook as "document frame layout" first.
int DocFrameLayoutCreate(CDocFrameLayout* layout, CFrameWnd* frame, CCreateContext* context);
