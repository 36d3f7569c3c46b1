// The page window of tab `i` of a window that keeps a tab page set in its data block.
#pragma once
#include "foundation/ui/window_data.h"
#include "ui/controls/tab_pages.h"

inline HWND TabPageOf(HWND host, int i) {
  const auto* set = static_cast<TabPageSet*>(WndDataLock(host));
  const HWND page = set && i < set->pageCount ? set->pages[i] : 0;
  WndDataUnlock(host);
  return page;
}
