// The text tool's buttons on the property bar: bold, italic, underline and the three alignments,
// drawn with the pictures of the text page's buttons, and the further option, a button showing
// its name. Each sends its command; the command's update enables it and shows its check.
// GUI thread only.
#pragma once
#include "ui/frame/toolbars/button_item.h"

class CTextStyleButton : public CTextButtonItem {
 public:
  void Attach(CAppToolbar* bar, HFONT font) override;
  void Draw(CDC* dc) override;
  // The tip of the text page's button of the same command; the option's name for the option.
  void GetTooltipText(CString& out) const override;
};

// Adds the buttons' item kinds to those of the bars; a second call adds nothing.
void AddTextStyleItemKinds();
