// The colour replacement over the whole image: in the document's composite the pixels like the
// paint colour, within the tool state's colour tolerance, become the paper colour, and the
// result goes back into the edit targets through the mask. The colour fill command runs it as
// an undoable, recorded step. GUI thread only.
#pragma once
#include "color/color_rec.h"
#include "document/commands/command.h"

class CImageDocument;
class CImageView;
struct DrawContext;
struct ImageHeader;
struct ToolState;

inline constexpr UINT COLOR_FILL_UNDO_TEXT = 5150;

// Row by row over the image: 24-bit RGB, 32-bit CMYK, Lab, 8-bit grey and masks, and 8-bit
// paletted images through their palette (the index nearest to the paper colour). 1; 0 for any
// other type (nothing changed), when the row buffer cannot be made, or at the first row that
// cannot be written (reported; the rows before stay changed).
int ReplaceColors(ImageHeader* image, const ColorRec& paint, const ColorRec& paper,
                  const ToolState* state);
// With the context's paint and paper colours and the current tool state's tolerance; nothing
// without a record or a context, or when the composite cannot be built.
void ColorReplaceApply(CImageDocument* document, DrawContext* ctx);

// The colour fill: ColorReplaceApply with the view's drawing context, its undo record the mask
// rect (the whole image without a mask); recorded as the paint and paper colours, then call 88.
// An undo record that cannot be made or kept fails the run before anything changes.
class CColorFillCommand : public CCommand {
  DECLARE_DYNAMIC(CColorFillCommand)
 public:
  // A null view is the document's active one.
  CColorFillCommand(CImageDocument* document, CImageView* view);

  bool BeginChange() override;
  int Do() override;
  void Commit() override;

  CImageView* view;  // not owned
};
