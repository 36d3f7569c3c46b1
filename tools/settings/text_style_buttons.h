// The text tool's buttons on the property bar: bold, italic, underline and the three alignments,
// drawn with the pictures of the text page's buttons. Each sends its command; the command's
// update enables it and shows its check.
// GUI thread only.
#pragma once
#include "ui/frame/toolbars/button_item.h"

class CTextStyleButton : public CTextButtonItem {
 public:
  void Draw(CDC* dc) override;
  // The tip of the text page's button of the same command.
  void GetTooltipText(CString& out) const override;
};

// The item kind's maker of the bars' item table (bold to the last alignment).
CBarItem* CreateTextStyleButton();
