/*
 * Turns the whole document, straightens it and cuts it to its content, or copies it into a new
 * window, each by overriding steps of the base's whole-image run. The rotation fixes the target
 * size first, then turns the image, the mask and the objects separately and places each object
 * where the canvas turn takes it. The straightening builds a record around one image and fails
 * when there is no tilt. The duplicate passes its record through the document's incomingRecord,
 * from which its Done takes it into the new window.
 */
#include "document/commands/rotate_commands.h"

#include <cmath>
#include <cstring>
#include <new>

#include "automation/recording_driver.h"
#include "document/commands/object_mode_commands.h"
#include "document/dialogs/duplicate_dialog.h"
#include "document/dialogs/rotate_dialog.h"
#include "document/doc_hooks.h"
#include "document/doc_modes.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/doc_report.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/image_like.h"
#include "document/node_fit.h"
#include "document/object_node.h"
#include "document/render.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/base/msgbox_codes.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/transforms/rotate.h"
#include "raster/transforms/straighten.h"

IMPLEMENT_DYNAMIC(CRotateImageCommand, CWholeImageCommand)
IMPLEMENT_DYNAMIC(CCropToContentCommand, CWholeImageCommand)
IMPLEMENT_DYNAMIC(CDuplicateCommand, CWholeImageCommand)

namespace {

constexpr DISPID AUTO_ID_ROTATE = 3;
constexpr DISPID AUTO_ID_DUPLICATE = 86;
constexpr DISPID AUTO_ID_CROP_TO_CONTENT = 105;
constexpr UINT STR_UNDO_ROTATE = 5175;
constexpr UINT STR_UNDO_STRAIGHTEN = 5178;
constexpr UINT STR_STRAIGHTEN_OBJECTS = 1326;  // the objects stay where they are: go on?
constexpr double PI = 3.14159265358979323846;

// The % operator keeps the sign of the angle, so 360 is added to bring the result into 0 to 359:
// -90 gives 270, and 450 gives 90.
int32_t Degrees(int32_t angle) { return ((angle % 360) + 360) % 360; }

// What `turn` gives for a header over the image's pixels without the selection the document
// attaches to its bitmaps (a turn of the whole image takes every pixel, and the mask turns on
// its own), the image itself left as it is for the views that draw it meanwhile; null or false
// when the header cannot be made.
template <class Turn>
auto WithoutSelection(ImageHeader* image, Turn turn) -> decltype(turn(image)) {
  ImageHeader* alone = ImgCloneHeader(image);
  if (!alone) return {};
  const auto result = turn(alone);
  // The header is gone before the result is returned, so `turn` must give back a new image or a
  // flag, never the header it was passed.
  ImgFree(alone);
  return result;
}

}  // namespace

// Rotation.

CRotateImageCommand::CRotateImageCommand(CImageDocument* doc, int askFlag)
    : CWholeImageCommand(doc), ask(askFlag) {
  undoTextId = STR_UNDO_ROTATE;
  rotate = {0, 0, 0, {}};
  DocHooksOf().getCurrentColor(0, &rotate.background);
}

bool CRotateImageCommand::AskParameters() {
  if (!CWholeImageCommand::AskParameters()) return false;
  if (!ask) return true;
  return RotateImageDialog(&rotate.angle, &rotate.keepSize, &rotate.smooth, 0,
                           &rotate.background) != 0;
}

void CRotateImageCommand::Commit() {
  const WholeImageColorArgs c = WholeImageColorArgsOf(rotate.background);
  WholeImageRecord(document, AUTO_ID_ROTATE,
                   {rotate.angle, rotate.keepSize, rotate.smooth, c.model, c.values[0],
                    c.values[1], c.values[2], c.values[3]});
  CCommand::Commit();
}

void CRotateImageCommand::PrepareTarget() {
  int64_t width = 0, height = 0;
  ImgRotatedSize(&width, &height, sourceRecord->width, sourceRecord->height, rotate.angle,
                 rotate.keepSize);
  // The size is computed in 64 bits and checked before it is narrowed. One that does not fit is
  // signalled through noMemory, and the base's preparation is skipped.
  if (width < 1 || height < 1 || width > INT32_MAX || height > INT32_MAX) {
    noMemory = 1;
    return;
  }
  newWidth = int32_t(width);
  newHeight = int32_t(height);
  CWholeImageCommand::PrepareTarget();
}

bool CRotateImageCommand::TransformImage(ImageHeader* dst, ImageHeader* src) {
  CtxSetResampleMode(workContext, rotate.smooth ? CTX_RESAMPLE_SMOOTH : CTX_RESAMPLE_POINT);
  const bool done = WithoutSelection(src, [&](ImageHeader* alone) {
    return ImgRotateInto(workContext, dst, alone, rotate.angle, rotate.keepSize,
                         &rotate.background) != 0;
  });
  if (!done) NoteFailure();
  return done;
}

bool CRotateImageCommand::TransformMask(ImageHeader* dst, ImageHeader* src) {
  // TransformImage takes its background from rotate.background, so gray 0 is put there while the
  // mask turns. The colour is restored on success and failure alike, because other images and
  // Commit read the same field.
  const ColorRec background = rotate.background;
  rotate.background = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  const bool done = TransformImage(dst, src);
  rotate.background = background;
  return done;
}

RectL CRotateImageCommand::PlaceTurned(const RectL& r, int32_t width, int32_t height) const {
  const int32_t w = sourceRecord->width, h = sourceRecord->height;
  const int32_t degrees = Degrees(rotate.angle);
  int32_t left = r.x0, bottom = r.bottom;
  // Quarter turns on a canvas that turns along need whole-number arithmetic only. In a 100 x 50
  // image, an object at x 10 to 29, y 5 to 14 turned by 90 degrees gets left 49 - 14 = 35 and
  // bottom 10; with its turned size of 10 x 20 it spans x 35 to 44, y 10 to 29.
  if (degrees != 0 && !rotate.keepSize && degrees % 90 == 0) {
    switch (degrees) {
      case 90: left = h - 1 - r.top, bottom = r.x0; break;
      case 180: left = w - 1 - r.x1, bottom = h - 1 - r.top; break;
      default: left = r.bottom, bottom = w - 1 - r.x1; break;
    }
  } else if (degrees != 0) {
    // The node's centre, from the image's centre, turned with the image; quarter turns on a
    // kept canvas turn it exactly.
    const int32_t cx = RectWidth(r) / 2 + r.x0 - w / 2;
    const int32_t cy = RectHeight(r) / 2 + r.bottom - h / 2;
    double c = std::cos(degrees * PI / 180), s = std::sin(degrees * PI / 180);
    if (degrees % 90 == 0) {
      // The computed cosine of 270 degrees is about -1.8e-16 instead of 0, and the conversion
      // below truncates: with cx 20 and cy 5 the sum would fall just under 5 and become 4.
      c = degrees == 180 ? -1 : 0;
      s = degrees == 90 ? 1 : degrees == 270 ? -1 : 0;
    }
    // The centre is turned with y pointing up, then moved to the new canvas's centre. In a 100 x
    // 100 image on a kept canvas, a 20 x 20 object at x0 60, bottom 40 has cx 20 and cy 0; 45
    // degrees makes tx and ty 14 + 50 = 64, and a turned size of 28 x 28 puts left and bottom at
    // 50.
    const int32_t tx = int32_t(c * cx - s * cy) + newWidth / 2;
    const int32_t ty = int32_t(s * cx + c * cy) + newHeight / 2;
    left = tx - width / 2;
    bottom = ty - height / 2;
  }
  return {left, bottom + height - 1, left + width - 1, bottom};
}

bool CRotateImageCommand::TransformNode(ObjectNode** out, ObjectNode* node) {
  *out = nullptr;
  ObjectNode *boxCopy = nullptr, *work = nullptr;
  // The pixels, mask and rect are read from `work`, the attributes from `node`; of the two
  // pointers filled here only boxCopy is freed.
  if (!ActiveBoxCopy(node, &boxCopy, &work)) return false;
  CtxSetResampleMode(workContext, rotate.smooth ? CTX_RESAMPLE_SMOOTH : CTX_RESAMPLE_POINT);
  // A node turned by an angle between the quarters needs a mask for its new corners, which a
  // node without one is given.
  const bool quarter = Degrees(rotate.angle) % 90 == 0;
  const bool masked = work->nodeMask || !quarter;
  const double share = masked ? objectShare * WHOLE_IMAGE_NODE_IMAGE_SHARE : objectShare;
  DocSetProgressSpan(sourceRecord, share);
  ImageHeader* shown = DocNodeShownImage(sourceRecord, work);
  ImageHeader* turned =
      WithoutSelection(shown, [&](ImageHeader* alone) {
        // rotate.keepSize is not passed on: the object takes its own turned bounds, and a kept
        // canvas matters only to PlaceTurned.
        return ImgRotate(workContext, alone, rotate.angle, 0);
      });
  DocAdvanceProgress(sourceRecord, share);
  ImageHeader* mask = nullptr;
  bool ok = turned != nullptr;
  if (ok && masked) {
    DocSetProgressSpan(sourceRecord, objectShare - share);
    // The full mask has the bitmap's size and is turned by the same angle, so it matches the
    // turned picture. Only `whole` is freed below, because `source` may be the object's own mask.
    ImageHeader* whole = work->nodeMask ? nullptr
                                        : ImageNewFilled(IMG_MASK8, work->bitmap->width,
                                                         work->bitmap->height, 255);
    ImageHeader* source = work->nodeMask ? work->nodeMask : whole;
    mask = source ? ImgRotate(workContext, source, rotate.angle, 0) : nullptr;
    ImgFree(whole);
    ok = mask != nullptr;
    DocAdvanceProgress(sourceRecord, objectShare - share);
  }
  ObjectNode* made = ok ? NodeCreate(turned) : nullptr;
  if (made) {
    // The object holds the image from here on; clearing the pointer keeps the common cleanup below
    // from freeing it a second time, and the mask is handled likewise.
    turned = nullptr;
    ok = NodeCopyAttributes(made, node) != 0;
    made->rect = PlaceTurned(work->rect, made->bitmap->width, made->bitmap->height);
    made->box = made->rect;
    made->nodeMask = mask;
    mask = nullptr;
    NodeComputeBox(made, newWidth, newHeight);
  }
  NodeFree(&boxCopy);
  ImgFree(turned);
  ImgFree(mask);
  if (!made || !ok) {
    NodeFree(&made);
    NoteFailure();
    return false;
  }
  *out = made;
  return true;
}

// Straightening.

CCropToContentCommand::CCropToContentCommand(CImageDocument* doc) : CWholeImageCommand(doc) {
  undoTextId = STR_UNDO_STRAIGHTEN;
  DocHooksOf().getCurrentColor(0, &background);
}

bool CCropToContentCommand::CanRun(CImageDocument* doc) {
  return CWholeImageCommand::CanRun(doc) && doc->record->frames == nullptr;
}

bool CCropToContentCommand::IsEnabled() { return CanRun(document); }

bool CCropToContentCommand::AskParameters() {
  if (!CWholeImageCommand::AskParameters()) return false;
  const DocRecord* record = document->record;
  if (DocCountObjects(record) >= 2 &&
      DocHooksOf().msgOkCancel(ResLoadString(STR_STRAIGHTEN_OBJECTS)) != IDOK) {
    return false;
  }
  if (CImageView* view = DocGetActiveView(record)) {
    if (DrawContext* ctx = DocHooksOf().viewContext(view)) CtxGetBackColor(&background, ctx);
  }
  return true;
}

void CCropToContentCommand::Commit() {
  const WholeImageColorArgs c = WholeImageColorArgsOf(background);
  WholeImageRecord(document, AUTO_ID_CROP_TO_CONTENT,
                   {c.model, c.values[0], c.values[1], c.values[2], c.values[3]});
  CCommand::Commit();
}

DocRecord* CCropToContentCommand::MakeRecord() {
  // A sequence (played from a script) keeps its frames; content that stands upright already
  // has nothing to straighten.
  if (sourceRecord->frames) return nullptr;
  ImageHeader* shown = DocNodeShownImage(sourceRecord, sourceRecord->objects);
  ContentTilt tilt;
  if (!shown || !ImgContentTilt(shown, &background, &background, &tilt) || tilt.angle == 0) {
    return nullptr;
  }
  CtxSetResampleMode(workContext, CTX_RESAMPLE_SMOOTH);
  ImageHeader* upright = WithoutSelection(shown, [&](ImageHeader* alone) {
    return ImgCropToContent(workContext, alone, &background, &background);
  });
  // The mode is set back before the result is tested, so a failed cut also leaves the context in
  // point mode.
  CtxSetResampleMode(workContext, CTX_RESAMPLE_POINT);
  if (!upright) return nullptr;
  // The run's palette replaces the image's own, which is freed first if the image owned it. The
  // flag then keeps the image from freeing newPalette along with itself.
  if (newPalette && upright->type == IMG_PALETTED) {
    if (!(upright->flags & IMG_FLAG_PALETTE_NOT_OWNED)) PalFree(upright->palette);
    upright->palette = newPalette;
    upright->flags |= IMG_FLAG_PALETTE_NOT_OWNED;
  }
  DocRecord* made = NewRecordAround(upright);
  if (!made) return nullptr;
  made->xResolution = sourceRecord->xResolution;
  made->yResolution = sourceRecord->yResolution;
  made->originalColorMode = sourceRecord->originalColorMode;
  DocAdvanceProgress(sourceRecord, DocGetProgressSpan(sourceRecord));
  return made;
}

// Duplication.

namespace {

bool NameIsOpen(const char* path) {
  for (POSITION pos = CImageDocument::GetFirstDocumentPosition(); pos;) {
    const CImageDocument* doc = CImageDocument::GetNextDocument(pos);
    if (doc->record && std::strcmp(doc->record->fileName, path) == 0) return true;
  }
  return false;
}

}  // namespace

CDuplicateCommand::CDuplicateCommand(CImageDocument* doc) : CWholeImageCommand(doc) {
  unlisted = 1;
}

bool CDuplicateCommand::CanRun(CImageDocument* doc) { return CWholeImageCommand::CanRun(doc); }

bool CDuplicateCommand::IsEnabled() { return CanRun(document); }

bool CDuplicateCommand::AskParameters() {
  if (!CWholeImageCommand::AskParameters()) return false;
  return RunDuplicateDialog(document->record, duplicate.name, &duplicate.mergeToOneImage,
                            NameIsOpen) != 0;
}

void CDuplicateCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_DUPLICATE, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_PSTR VTS_I4, duplicate.name, duplicate.mergeToOneImage);
  CCommand::Commit();
}

int CDuplicateCommand::Do() {
  if (!duplicate.mergeToOneImage) {
    if (!CWholeImageCommand::Do()) return 0;
    DocSetFileName(document->incomingRecord, duplicate.name);
    return 1;
  }
  // One flat image of the document becomes the base of the copy.
  noMemory = 0;
  // This path bypasses the base's Do, so it sets sourceRecord itself and clears it again before
  // returning. noMemory was reset first because the test after PrepareTarget and the report in
  // Done would otherwise see an earlier run's failure.
  sourceRecord = document->record;
  PrepareTarget();
  ImageHeader* flat = noMemory ? nullptr : NewTargetImage(newWidth, newHeight);
  DocRecord* made = nullptr;
  if (flat && DocRender(flat, 0, 0, sourceRecord, nullptr, DOC_RENDER_VISIBLE | DOC_RENDER_FULL_COLOR,
                        DOC_BACK_BLACK)) {
    made = NewRecordAround(flat);
    flat = nullptr;
  }
  ImgFree(flat);
  sourceRecord = nullptr;
  if (!made) return 0;
  // The flat image is all the copy holds: it stays editable whatever the source's base was.
  made->objects->editable = 1;
  // A palette the new record uses now goes with that record, so the command drops its own pointer
  // to it.
  if (made->palette == newPalette) newPalette = nullptr;
  DocSetFileName(made, duplicate.name);
  document->incomingRecord = made;
  return 1;
}

void CDuplicateCommand::Done(int value) {
  if (noMemory) ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
  noMemory = 0;
  // The record leaves the document before the base's Done runs, since it belongs in a new window
  // and must not replace the source's. For the same reason CImageCommand::Done is called below,
  // passing over the one of CWholeImageCommand.
  DocRecord* made = document->incomingRecord;
  document->incomingRecord = nullptr;
  CImageDocument* copy = nullptr;
  if (value && made) {
    DocSetModified(made, 1);
    if (ShellHooksOf().openDocWindow(made)) {
      copy = ShellHooksOf().activeDocument();
    } else {
      DocFree(&made);
      value = 0;
    }
  } else {
    DocFree(&made);
  }
  CImageCommand::Done(value);
  if (copy && copy != document) TakeObjectModes(copy);
}

// The copy enters the source's object modes through their commands, so that its objects follow
// them (one editable, boxes fitted) and its own history and undo list hold the step.
void CDuplicateCommand::TakeObjectModes(CImageDocument* copy) {
  const int32_t modes =
      document->objectModeFlags & (DOC_OBJECTS_SELECT_VISIBLE | DOC_OBJECTS_WHOLE);
  CPickObjectCommand* enter = nullptr;
  // DOC_OBJECTS_WHOLE is tested first; with both flags set, a single command gets both in `modes`.
  if (modes & DOC_OBJECTS_WHOLE)
    enter = new (std::nothrow) CPickObjectCommand(copy, modes);
  else if (modes & DOC_OBJECTS_SELECT_VISIBLE)
    enter = new (std::nothrow) CTogglePickObjectCommand(copy, modes);
  else
    return;
  if (!enter) {
    DocNoMemory();
    return;
  }
  // A command whose run fails is still held here and is deleted; after a successful run the
  // pointer is not touched again.
  if (!enter->Run(RUN_INTERACTIVE | RUN_COMMIT)) delete enter;
}
