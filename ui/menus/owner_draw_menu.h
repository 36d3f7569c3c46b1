// A pop-up menu whose items it measures and draws itself: each a small icon and a text, all of
// one width. The creator attaches a pop-up, appends each item with MF_OWNERDRAW and a pointer
// to its OwnerDrawMenuItem (which stays the creator's) as the item's data, and sets the width.
#pragma once
#include <cstdint>

#include "framework/core/fw_string.h"
#include "framework/wnd/menu.h"

struct OwnerDrawMenuItem {
  CString text;  // shown, '&' marking the access key
  CString path;  // the creator's (the program the item starts); not shown
  HICON icon = 0;  // drawn at the small-icon size; may be null
};

class COwnerDrawMenu : public CMenu {
 public:
  int32_t m_itemWidth = 0;  // every item's width in pixels

  // The selected item in the highlight colours across its whole width, the icon centred in a
  // column twice the small-icon width, the text after that column.
  void DrawItem(LPDRAWITEMSTRUCT item) override;
  // Five quarters of the small-icon height, m_itemWidth wide.
  void MeasureItem(LPMEASUREITEMSTRUCT item) override;
};
