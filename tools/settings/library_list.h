// The property bar's list of the named brushes of the current brush variant: the unnamed brush
// first, then the variant's names. A choice loads that brush into the tool state and the tool;
// every live list follows the brush, a change of variant or tool and the library's changes at
// idle time. The bar owns each one; GUI thread only.
#pragma once
#include "tools/settings/bar_list_base.h"

class CToolLibraryList : public CBarListOf<CToolLibraryList, 125> {
  DECLARE_DYNAMIC(CToolLibraryList)
 public:
  // Filled at the first refresh, refilled when asked, when the variant or the tool changed.
  void Refresh() override;
  int Choose(int position);

  int filledVariant = 0;
  int filledTool = 0;
  int shownEntry = -1;
  int refill = 1;
};

CBarItem* CreateToolLibraryList();
