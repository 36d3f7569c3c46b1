/*
 * Moves the ruler and grid settings between a document, its view and a modal sheet. RunRulerSetup
 * builds the pane on the stack and invokes it; Load fills the sheet, and after OK Apply writes the
 * values back and refreshes the rulers, the view and the panels. Both directions convert with the
 * record's resolutions, so the two methods must mirror each other.
 */
#include "ui/shell/docframe/ruler_setup.h"

#include <cmath>

#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "foundation/units.h"
#include "tools/settings/panel_notify.h"
#include "ui/options/pane_sheet.h"
#include "ui/shell/docframe/pane_frame.h"
#include "ui/shell/image_view.h"

IMPLEMENT_DYNAMIC(CGuidePane, CSheetPane)

namespace {

// Both pages; option 3 cleared by Load makes the fields go by the document's resolutions and
// hides the scale button, since the setup takes back neither a drawing scale nor resolutions.
constexpr uint32_t RULER_SETUP_FLAGS = 0;

// Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t Whole(double value) { return int32_t(std::lround(value)); }

}  // namespace

CGuidePane::CGuidePane(CImageDocument* doc, CImageView* imageView)
    : CSheetPane(RULER_SETUP_FLAGS, imageView), document(doc), view(imageView) {}

int CGuidePane::Load() {
  const DocRecord* record = document ? document->record : nullptr;
  if (record == nullptr || view == nullptr) return 0;
  const int32_t unitX = document->GetUnitX(), unitY = document->GetUnitY();
  sheet->SetOption(1, view->m_showGrid);
  sheet->SetOption(2, view->m_snapGrid);
  sheet->SetOption(4, 1);
  sheet->SetOption(3, 0);
  sheet->SetOption(6, 0);
  sheet->SetResolutions(record->xResolution, record->yResolution);
  sheet->SetUnits(unitX, unitY);
  // The document keeps the spacing in internal units, so it is converted to the unit of its axis
  // for display.
  sheet->SetSpacing(UnitFromInternal(unitX, record->xResolution, document->origin[0]),
                    UnitFromInternal(unitY, record->yResolution, document->origin[1]));
  SetRatio(1.0);
  SetRatioUnit(unitX);
  // The box starts ticked when both axes already share a unit.
  sheet->SetCheck1008(unitX == unitY);
  sheet->SetOrigin(Whole(UnitToInternal(UNIT_PIXEL, record->xResolution, view->m_rulerOrigin.x)),
                   Whole(UnitToInternal(UNIT_PIXEL, record->yResolution, view->m_rulerOrigin.y)));
  if (CPaneFrameWnd* pane = view->GetPaneWnd()) {
    sheet->SetCheck1009(pane->GetRulerLabelStyle());
    sheet->SetChoice2082(pane->GetRulerSubdivisions());
  }
  return 1;
}

int CGuidePane::Apply() {
  // Document and view are not tested for null again, since Invoke calls Apply only after Load has
  // succeeded.
  const DocRecord* record = document->record;
  if (record == nullptr) return 0;
  int32_t unitX, unitY, originX, originY;
  view->m_showGrid = sheet->GetOption(1);
  view->m_snapGrid = sheet->GetOption(2);
  // The grid page showed the spacings in the units the sheet was loaded with, whatever units
  // the ruler page ends with.
  double spacingX, spacingY;
  sheet->GetSpacing(&spacingX, &spacingY);
  document->origin[0] = UnitToInternal(document->GetUnitX(), record->xResolution, spacingX);
  document->origin[1] = UnitToInternal(document->GetUnitY(), record->yResolution, spacingY);
  sheet->GetUnits(&unitX, &unitY);
  if (sheet->GetCheck1008()) unitY = unitX;
  // Set after the spacings are converted, because that conversion still reads the old units from
  // the document.
  document->SetUnitX(unitX);
  document->SetUnitY(unitY);
  sheet->GetOrigin(&originX, &originY);
  // Undoes Load's conversion, from internal lengths back to whole pixels.
  view->m_rulerOrigin = {Whole(UnitFromInternal(UNIT_PIXEL, record->xResolution, originX)),
                         Whole(UnitFromInternal(UNIT_PIXEL, record->yResolution, originY))};
  if (CPaneFrameWnd* pane = view->GetPaneWnd()) {
    pane->SetRulerLabelStyle(sheet->GetCheck1009());
    pane->SetRulerSubdivisions(sheet->GetChoice2082());
  }
  view->UpdateRulers();
  view->Invalidate(FALSE);
  NotifyPanelsDocumentChanged();
  return 1;
}

int RunRulerSetup(CImageView* view) {
  CImageDocument* doc = view ? view->GetImageDocument() : nullptr;
  if (doc == nullptr) return 0;
  CGuidePane pane(doc, view);
  return pane.Invoke();
}
