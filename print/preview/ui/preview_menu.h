// The print preview's menu bar: menu 12289 of the resource module, trimmed to what the print
// request offers, installed on the preview's frame. The frame's window destroys the menu.
#pragma once
#include "platform/base/types.h"

class CPrintPreview;

inline constexpr UINT PRV_MENU = 12289;

class CPreviewMenu {
 public:
  // Loads, trims and installs the menu; false when it cannot be loaded.
  bool Build(CPrintPreview* preview);
  HMENU Handle() const { return m_menu; }

 private:
  CPrintPreview* m_preview = nullptr;
  HMENU m_menu = 0;
};
