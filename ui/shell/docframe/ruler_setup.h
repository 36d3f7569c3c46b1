// The ruler setup of a document window: a sheet pane whose sheet shows the document's units and
// grid spacing, the view's ruler origin and grid switches and the rulers' label style and
// subdivisions, and on OK writes them back and lets the rulers and the grid follow. The settings are not undoable. GUI thread only.
#pragma once
#include "ui/shell/docframe/sheet_pane.h"

class CImageDocument;
class CImageView;

class CGuidePane : public CSheetPane {
  DECLARE_DYNAMIC(CGuidePane)
 public:
  CGuidePane(CImageDocument* document, CImageView* view);

  // The view's grid switches (options 1 and 2), the document's units, resolutions and grid
  // spacing (in those units), the view's ruler origin (a column and a row from the top, in
  // internal length units) and, with rulers, their label style (the fractions box: 0 decimals,
  // 1 fractions, 2 by subdivisions) and subdivisions; 0 without a record.
  int Load() override;
  // Back into the document, the view and its rulers; the same-unit box gives the vertical axis
  // the horizontal unit, and the spacing is read in the units it was shown in. The rulers, the
  // view and the panels are refreshed.
  int Apply() override;

  CImageDocument* document;  // not owned
  CImageView* view;          // not owned
};

// Runs the ruler setup for the view's document; the pane's answer (0 without a document).
int RunRulerSetup(CImageView* view);
