// The guide dialog of a document window: the guide lines sheet over the document's guides,
// measured from the view's ruler origin in the document's units. Each change shows at once in
// the view; OK makes the whole session one undoable step, Cancel puts the guides back as they
// were when the dialog opened. GUI thread only.
#pragma once
#include <cstdint>

#include "ui/options/options_sheet.h"

class CImageDocument;
class CImageView;
class CMarker;
class CMarkerList;

class CGuideSheet : public COptionsSheet {
  DECLARE_DYNAMIC(CGuideSheet)
 public:
  CGuideSheet(CImageDocument* document, CImageView* view);
  ~CGuideSheet() override;

  // The pages filled from the guides, and the copy kept for Cancel and undo; false when the
  // copy cannot be made.
  bool Prepare();
  // Prepare, the modal run and Finish: 1 for OK.
  int Run();
  // OK that changed the guides: one undo step back to the copy. Otherwise the copy becomes the
  // document's guides again and the document is as modified as it was.
  void Finish();

  void OnGuideChange(int action, const GuideRec* guide) override;
  void GuideSheetEvent(int event, const GuideRec* item);

  CImageDocument* document;
  CImageView* view;
  int32_t resolutionX, resolutionY;
  int result = 0;
  CMarkerList* markers;
  CMarkerList* saved = nullptr;

 private:
  // Whether the document was modified when the dialog opened: Cancel leaves it so again.
  int m_wasModified = 0;
  // A guide's position in the sheet, and back to its row (from the bottom) or column.
  GuideRec ItemOf(const CMarker& marker) const;
  int32_t ImageCoordinate(const GuideRec& item) const;
  void Commit();
};

// Runs the guide dialog on the view's document; 1 for OK.
int RunGuideSheet(CImageView* view);
