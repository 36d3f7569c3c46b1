// A dialog base the user can resize with a size grip in its bottom-right corner: chosen child
// controls keep their distance to the right or bottom edge, or stretch with the window, and the
// window is never made smaller than its controls need. The dialog owns its anchors and grip.
#pragma once
#include <cstdint>
#include <vector>

#include "framework/core/object.h"
#include "framework/wnd/controls.h"
#include "framework/wnd/dialog.h"

// Anchor flags.
enum : int32_t {
  RESIZE_WIDEN = 1,
  RESIZE_HEIGHTEN = 2,
  RESIZE_MOVE_RIGHT = 4,
  RESIZE_MOVE_DOWN = 8,
};

class CResizableDlgItem : public CFwObject {
 public:
  HWND control = 0;
  int32_t flags = 0;
  int32_t minWidth = -1;   // -1: none
  int32_t minHeight = -1;
  RECT rect = {0, 0, 0, 0};  // in the dialog's client coordinates when it was anchored
};

// The anchored control's rectangle once the client grew by (dx, dy); a negative extent is 0.
RECT ResizableItemRect(const CResizableDlgItem& item, int dx, int dy);
// The smallest client size the anchors allow, from the client size at initialisation.
SIZE ResizableMinClient(const std::vector<CResizableDlgItem*>& anchors, SIZE initial);
// The proposed window rectangle of a sizing drag on `edge` (WMSZ_*) held to the smallest window
// size: the dragged side gives way.
void ResizableHoldSize(UINT edge, RECT* window, SIZE minWindow);

class CResizableDlg : public CDialog {
  DECLARE_DYNAMIC(CResizableDlg)
 public:
  CResizableDlg(UINT templateId, CWnd* parent);
  ~CResizableDlg() override;

  // Records the control's present rectangle; a missing control is ignored.
  void AddAnchor(HWND control, int32_t flags, int32_t minWidth = -1, int32_t minHeight = -1);
  void AddAnchorById(int id, int32_t flags, int32_t minWidth = -1, int32_t minHeight = -1);
  // Derived dialogs call it first, then anchor their controls.
  BOOL OnInitDialog() override;

  std::vector<CResizableDlgItem*> anchors;
  CScrollBar grip;
  SIZE initialClient = {0, 0};
  int32_t initialised = 0;

 protected:
  void OnSize(UINT type, int cx, int cy);
  LRESULT OnSizing(WPARAM edge, LPARAM rect);
  DECLARE_MESSAGE_MAP()
};
