// The property bar's path lists: the names of the active document's path collections, a
// choice making one the current, and the path stamp tool's path files by file name, a choice
// making one its figure. Both refill lazily at idle time when asked; the bar owns each one. GUI
// thread only.
#pragma once
#include "tools/settings/bar_list_base.h"

class CPathNameList : public CBarListOf<CPathNameList, 115> {
  DECLARE_DYNAMIC(CPathNameList)
 public:
  // Empty without a document; refilled when the path lists are stale.
  void Refresh() override;
  int Choose(int position);
  // The choice, then every bar brought up to date for the document's paths.
  int OnSelChange() override;

  int refill = 1;
};

class CPathStrokeToolList : public CBarListOf<CPathStrokeToolList, 100> {
  DECLARE_DYNAMIC(CPathStrokeToolList)
 public:
  void Refresh() override;
  int Choose(int position);

  int refill = 1;
};

CBarItem* CreatePathNameList();
CBarItem* CreatePathStrokeToolList();
