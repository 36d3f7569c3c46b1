/*
 * Gives a document a new canvas: crop holds its size, the offset at which the old image lands and
 * the fill, and the transforms of images, masks and objects read it. The plain command asks for
 * these in the paper dialog; the two variants derive them from a rectangle through CropTo, which
 * must run before the base Do. In crop and toolRect y counts upwards, but in the recorded calls
 * downwards, so Commit flips it.
 */
#include "document/commands/crop_commands.h"

#include <cmath>

#include "document/dialogs/paper_size_dialog.h"
#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/node_fit.h"
#include "document/object_node.h"
#include "raster/composite/composite.h"
#include "raster/image_rec.h"
#include "raster/painting/paint_rect.h"

IMPLEMENT_DYNAMIC(CCropCommand, CWholeImageCommand)
IMPLEMENT_DYNAMIC(CCropToolCommand, CCropCommand)
IMPLEMENT_DYNAMIC(CCropToMaskCommand, CCropCommand)

namespace {

constexpr DISPID AUTO_ID_CANVAS = 2;
constexpr DISPID AUTO_ID_CROP_TOOL = 4;
constexpr DISPID AUTO_ID_CROP_TO_MASK = 129;
constexpr UINT STR_UNDO_CANVAS = 5173;
constexpr UINT STR_UNDO_CROP = 5181;

}  // namespace

// Rounds to nearest, halves away from zero: 5 at 0.5 gives 3 and -5 gives -3, so offsets of either
// sign scale alike.
int32_t WholeImageScaled(int32_t value, double factor) {
  return int32_t(std::lround(value * factor));
}

CCropCommand::CCropCommand(CImageDocument* doc) : CWholeImageCommand(doc) {
  undoTextId = STR_UNDO_CANVAS;
}

bool CCropCommand::AskParameters() {
  if (!CWholeImageCommand::AskParameters()) return false;
  PaperSizeAnswer answer = {};
  if (!RunPaperSizeDialog(document->record, document->GetUnitX(), &answer)) return false;
  crop = {answer.width, answer.height, answer.xOffset, answer.yOffset, answer.paper};
  return true;
}

// Multiplies in place, so a second call would scale the values twice.
void CCropCommand::ApplyArguments() {
  crop.width = WholeImageScaled(crop.width, document->scaleX);
  crop.placeX = WholeImageScaled(crop.placeX, document->scaleX);
  crop.height = WholeImageScaled(crop.height, document->scaleY);
  crop.placeY = WholeImageScaled(crop.placeY, document->scaleY);
}

void CCropCommand::Commit() {
  const WholeImageColorArgs fill = WholeImageColorArgsOf(crop.fill);
  WholeImageRecord(document, AUTO_ID_CANVAS,
                   {crop.width, crop.height, crop.placeX, -crop.placeY, fill.model,
                    fill.values[0], fill.values[1], fill.values[2], fill.values[3]});
  CCommand::Commit();
}

void CCropCommand::PrepareTarget() {
  newWidth = crop.width;
  newHeight = crop.height;
  newResolutionX = sourceRecord->xResolution;
  newResolutionY = sourceRecord->yResolution;
  CWholeImageCommand::PrepareTarget();
}

bool CCropCommand::TransformImage(ImageHeader* dst, ImageHeader* src) {
  bool done = true;
  if (crop.fill.model != CLR_NONE) {
    done = ImgPaintBox(workContext, dst, 0, 0, dst->width, dst->height, &crop.fill) != 0;
  }
  done = done && ImgComposite(workContext, dst, crop.placeX, crop.placeY, src->width, src->height,
                              nullptr, src, 0, 0, src->width, src->height, nullptr, COMP_PLAIN);
  if (!done) NoteFailure();
  return done;
}

// TransformImage reads the fill from crop, so it is swapped for grey 0 while the mask is drawn:
// added canvas gets level 0, not the paper colour. It is put back because later images need that
// colour.
bool CCropCommand::TransformMask(ImageHeader* dst, ImageHeader* src) {
  const ColorRec fill = crop.fill;
  crop.fill = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  const bool done = TransformImage(dst, src);
  crop.fill = fill;
  return done;
}

bool CCropCommand::TransformNode(ObjectNode** out, ObjectNode* node) {
  *out = nullptr;
  // The new canvas in the old coordinates.
  RectL canvas = {0, crop.height - 1, crop.width - 1, 0};
  // With a 100 x 80 canvas and placeX 10, the old x range is -10 to 89; an object starting at 200
  // misses it, leaves the out pointer null and still counts as success.
  RectOffset(&canvas, -crop.placeX, -crop.placeY);
  ObjectNode *boxCopy = nullptr, *work = nullptr;
  if (!ActiveBoxCopy(node, &boxCopy, &work)) return false;
  RectL inside;
  bool ok = true;
  if (RectIntersect(&inside, &work->rect, &canvas)) {
    // A text object is copied whole, even past the canvas edge; others are cut to the part inside.
    ObjectNode* copy = work->textStyle ? NodeDuplicate(work) : NodeCropToRect(work, &inside);
    if (copy) {
      // A hidden or locked object stays so, as the other transforms of the image keep it.
      copy->editable = node->editable;
      copy->visible = node->visible;
      NodeMoveBy(copy, crop.placeX, crop.placeY);
      copy->box = copy->rect;
      if (boxCopy) NodeComputeBox(copy, crop.width, crop.height);
      *out = copy;
    } else {
      noMemory = 1;
      ok = false;
    }
  }
  NodeFree(&boxCopy);
  DocAdvanceProgress(sourceRecord, objectShare);
  return ok;
}

// Edges are inclusive: x 10 to 59 and y 20 to 49 give 50 x 30 placed at -10, -20. A rectangle
// inside the image covers the whole canvas, so no fill is set.
void CCropCommand::CropTo(const RectL& rect) {
  crop.width = RectWidth(rect);
  crop.height = RectHeight(rect);
  crop.placeX = -rect.x0;
  crop.placeY = -rect.bottom;
  crop.fill = ClrPlain(CLR_NONE, 0, 0, 0, 0);
}

CCropToolCommand::CCropToolCommand(CImageDocument* doc, const RectL& rect)
    : CCropCommand(doc), toolRect(rect), givenHeight(doc->record ? doc->record->height : 0) {
  undoTextId = STR_UNDO_CROP;
}

bool CCropToolCommand::CanRun(CImageDocument* doc) {
  RectL rect;
  return CWholeImageCommand::CanRun(doc) && DocHooksOf().currentToolId() == TOOL_CROP &&
         ShellHooksOf().cropToolRect(&rect);
}

bool CCropToolCommand::IsEnabled() { return CanRun(document); }

bool CCropToolCommand::AskParameters() { return CWholeImageCommand::AskParameters(); }

// Turns the recorded rectangle, measured down from the top, into one measured up: at height 100
// and scale 1, a top of 50 becomes 49.
void CCropToolCommand::ApplyArguments() {
  const int32_t last = document->record->height - 1;
  const double fx = document->scaleX, fy = document->scaleY;
  RectL image = {WholeImageScaled(toolRect.x0, fx), last - WholeImageScaled(toolRect.top, fy),
                 WholeImageScaled(toolRect.x1, fx), last - WholeImageScaled(toolRect.bottom, fy)};
  RectNormalize(&toolRect, &image);
}

void CCropToolCommand::Commit() {
  // Flips with the height taken at construction, so the result does not depend on whether the
  // cropped record is already in place.
  const int32_t last = givenHeight - 1;
  WholeImageRecord(document, AUTO_ID_CROP_TOOL,
                   {toolRect.x0, last - toolRect.top, toolRect.x1, last - toolRect.bottom});
  CCommand::Commit();
}

int CCropToolCommand::Do() {
  const DocRecord* record = document->record;
  // A rectangle reaching outside the image is refused, not clipped, since nothing would fill the
  // uncovered part.
  if (toolRect.x0 < 0 || toolRect.bottom < 0 || toolRect.x1 > record->width - 1 ||
      toolRect.top > record->height - 1 || RectIsEmpty(&toolRect)) {
    return 0;
  }
  CropTo(toolRect);
  return CCropCommand::Do();
}

bool CCropToMaskCommand::CanRun(CImageDocument* doc) {
  return CWholeImageCommand::CanRun(doc) && doc->record->mask != nullptr;
}

bool CCropToMaskCommand::IsEnabled() { return CanRun(document); }

bool CCropToMaskCommand::AskParameters() { return CWholeImageCommand::AskParameters(); }

// Nothing to scale: the mask bounds are already in the document's own pixels.
void CCropToMaskCommand::ApplyArguments() {}

void CCropToMaskCommand::Commit() {
  WholeImageRecord(document, AUTO_ID_CROP_TO_MASK, {});
  CCommand::Commit();
}

// A mask can exist with empty bounds; CanRun lets that through and Do then returns 0.
bool CCropToMaskCommand::MaskHasArea(const DocRecord* record) {
  return record->mask && !RectIsEmpty(&record->maskBounds);
}

int CCropToMaskCommand::Do() {
  const DocRecord* record = document->record;
  if (!MaskHasArea(record)) return 0;
  undoTextId = STR_UNDO_CROP;
  CropTo(record->maskBounds);
  return CCropCommand::Do();
}
