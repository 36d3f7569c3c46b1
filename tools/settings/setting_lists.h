// The property bar's lists of one tool setting each, whose entries are a run of strings: the
// shape tools' line join, the rectangle and ellipse masks' mode, the image stamp's order of
// cells, the graded fill's colour mode and the gradient type of the transparency and graded
// fill tools. A choice is written into the tool state; every live list of a class follows the
// setting at idle time, however it changed. The bar owns each one.
#pragma once
#include "tools/settings/bar_list_base.h"

class CLineJoinList : public CBarListOf<CLineJoinList, 75> {
  DECLARE_DYNAMIC(CLineJoinList)
 public:
  void Fill();
  void Refresh() override;
  int Choose(int position);
};

// Two modes for the ellipse mask, four for the rectangle mask.
class CMaskModeList : public CBarListOf<CMaskModeList, 75> {
  DECLARE_DYNAMIC(CMaskModeList)
 public:
  void Fill();
  void Refresh() override;
  int Choose(int position);
  // The choice, then every bar brought up to date for the new mask mode.
  int OnSelChange() override;
};

class CTool34531ModeList : public CBarListOf<CTool34531ModeList, 75> {
  DECLARE_DYNAMIC(CTool34531ModeList)
 public:
  void Fill();
  void Refresh() override;
  int Choose(int position);
};

// Three colour modes on grey and paletted documents (colour modes 2 and 6), else five.
class CGradedFillModeList : public CBarListOf<CGradedFillModeList, 150> {
  DECLARE_DYNAMIC(CGradedFillModeList)
 public:
  void Fill();
  void Refresh() override;
  int Choose(int position);
};

// Ten types for the transparency tool, of which the last two make the current fill a bitmap
// or texture fill; eight for the graded fill. Filled at the first refresh.
class CGradientTypeList : public CBarListOf<CGradientTypeList, 75> {
  DECLARE_DYNAMIC(CGradientTypeList)
 public:
  void Refresh() override;
  int Choose(int position);

  int filledFor = 0;  // the tool the list was filled for
};

CBarItem* CreateLineJoinList();
CBarItem* CreateMaskModeList();
CBarItem* CreateTool34531ModeList();
CBarItem* CreateGradedFillModeList();
CBarItem* CreateGradientTypeList();
