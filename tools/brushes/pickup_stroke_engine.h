// The pickup engine of the clone tool: a paint brush whose colour is the source document's
// colour under the dab's source position, from a rendering of the source made at each stroke
// start: picked at every position with one bristle, once per stroke with several. A position
// whose source pixel lies outside the source paints nothing. The engine owns the rendering.
// GUI thread only.
#pragma once
#include "tools/brushes/paint_stroke_engine.h"

class CPickupStrokeEngine : public CPaintStrokeEngine {
  DECLARE_DYNAMIC(CPickupStrokeEngine)
 public:
  ~CPickupStrokeEngine() override;
  // The source rendered anew; the bristles keep their colours until the first pick.
  void BeginStroke(CToolBase* tool, DocRecord* source, DocRecord* target) override;
  void PaintDabs() override;
  // While picking, every bristle takes the colour under the source pixel first.
  void PrepareDabs() override;
  // Never: a pick changes the colours of the dabs that follow.
  int PaintsAhead() override { return 0; }

  int m_firstPaint = 0;
  int m_picking = 0;
  ImageHeader* m_sourceCopy = nullptr;
  POINT m_pick = {0, 0};  // the source pixel of the position being painted
};
