// The main frame's drop target: pictures, text and the program's own data dragged onto the frame
// from another program open as a new document.
#pragma once
#include "framework/doc/ole_drop_target.h"

class CImageDropTarget : public COleDropTarget {
 public:
  CImageDropTarget() = default;
  // None without an accepted format; else move with Alt, copy with Ctrl, move otherwise.
  DROPEFFECT OnDragEnter(CWnd* window, const IDataObject* data, DWORD keyState,
                         CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* window, const IDataObject* data, DWORD keyState,
                        CPoint point) override;
  void OnDragLeave(CWnd* window) override;
  // Whether a document was made of the data.
  BOOL OnDrop(CWnd* window, const IDataObject* data, DROPEFFECT effect, CPoint point) override;
};
