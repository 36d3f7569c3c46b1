/*
 * Builds a second record from the document's present one, with a size, colour type, palette and
 * inks of its own, and swaps it in. Do prepares the palette and inks, makes the base image or the
 * frames, then adds the upper objects, the mask and the saved mask channels, and leaves the result
 * in the document's incomingRecord. Done takes it from there, replaces the document's record and
 * keeps the old one for undo. The steps between share sourceRecord, workContext and the progress
 * shares, which are set only while Do runs, and report a lack of memory through noMemory.
 */
#include "document/commands/whole_image_command.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <string>

#include "automation/recording_driver.h"
#include "color/convert.h"
#include "color/tone_curves.h"
#include "document/commands/swap_undo.h"
#include "document/coverage.h"
#include "document/doc_hooks.h"
#include "document/doc_mask.h"
#include "document/doc_modes.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/frame_seq.h"
#include "document/frame_seq_record.h"
#include "document/image_like.h"
#include "document/mask_channel_list.h"
#include "document/node_fit.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/selection.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "framework/thread/thread.h"
#include "framework/wnd/wnd.h"
#include "platform/base/bytes.h"
#include "platform/base/msgbox_codes.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/workers.h"

IMPLEMENT_DYNAMIC(CWholeImageCommand, CImageCommand)

namespace {

constexpr UINT MSG_RESCALE_ITEMS = 1247;  // to the frame: the document's image has a new size
// The questions for a record on a linked image: objects and a mask, objects, a mask alone.
constexpr UINT STR_LINKED_OBJECTS_MASK = 1316;
constexpr UINT STR_LINKED_OBJECTS = 1314;
constexpr UINT STR_LINKED_MASK = 1315;

void ReportNoMemory(const char* file, int line) {
  ReportError(REPORT_CODE_GENERAL, file, line, g_errorText, 1);
}

// A stretch of the whole source over the whole destination, in bands of the destination's tile
// rows on the worker threads. Each band maps the same whole rects, so the bytes are those of
// one composite; the context's progress callback is called on the calling thread only.
struct Stretch {
  DrawContext* ctx;
  ImageHeader* dst;
  ImageHeader* src;
  RectL dstMap, srcMap;
  int32_t bandRows;
  int32_t bands;
  // Workers write both values while StretchPoll reads them, hence atomics: done counts the bands
  // for the progress, and stop is raised by a failed band or a cancelling callback.
  std::atomic<int32_t> done{0};
  std::atomic<int> stop{0};
};

int StretchBand(int32_t index, int32_t, void* data) {
  auto* s = static_cast<Stretch*>(data);
  // A band that starts after a stop gives up at once; bands already running finish their rows.
  if (s->stop.load()) return 1;
  // Each band works on its own copy of the context, so clearing the callback here leaves the
  // shared context intact for StretchPoll.
  DrawContext band = *s->ctx;
  band.progress = nullptr;
  const int32_t y = index * s->bandRows;
  const int32_t rows = std::min(s->bandRows, s->dst->height - y);
  const int ok = ImgComposite(&band, s->dst, 0, y, s->dst->width, rows, &s->dstMap, s->src, 0, 0,
                              s->src->width, s->src->height, &s->srcMap, COMP_PLAIN);
  // Failed bands count too: this number only feeds the progress, and stop carries the failure.
  s->done.fetch_add(1);
  if (ok) return 0;
  s->stop.store(1);
  return 1;
}

// A callback that answers 0 asks to cancel, which stops the bands not yet started.
void StretchPoll(void* data) {
  auto* s = static_cast<Stretch*>(data);
  if (s->ctx->progress &&
      !s->ctx->progress(uint32_t(s->done.load()), uint32_t(s->bands), s->ctx->progressData)) {
    s->stop.store(1);
  }
}

bool StretchInBands(DrawContext* ctx, ImageHeader* dst, ImageHeader* src) {
  Stretch s;
  s.ctx = ctx;
  s.dst = dst;
  s.src = src;
  RectOfImage(&s.dstMap, dst);
  RectOfImage(&s.srcMap, src);
  // At least 1, or the division below would fail for an image with a tile height of 0.
  s.bandRows = std::max(1, dst->tileHeight);
  // Rounded up so that a partial last row of tiles gets a band: height 600 with tile rows of 256
  // gives (600 + 255) / 256 = 3 bands, the last with 600 - 512 = 88 rows.
  s.bands = (dst->height + s.bandRows - 1) / s.bandRows;
  const int answer = ImgWorkersRun(s.bands, StretchBand, &s, StretchPoll, &s);
  // Reports the final count after the run. The callback can still cancel here, so stop is tested
  // beside the workers' answer.
  StretchPoll(&s);
  return answer == 0 && !s.stop.load();
}

}  // namespace

// The target starts out equal to the present record, so a command has to change only the values it
// is about. Without a record the size and resolution are 0 and the mode is RGB.
CWholeImageCommand::CWholeImageCommand(CImageDocument* doc) : CImageCommand(doc) {
  const DocRecord* record = doc ? doc->record : nullptr;
  newWidth = record ? record->width : 0;
  newHeight = record ? record->height : 0;
  newResolutionX = record ? record->xResolution : 0;
  newResolutionY = record ? record->yResolution : 0;
  newColorMode = record ? int32_t(record->colorMode) : int32_t(DOC_MODE_RGB);
  newUserColorMode = record ? int32_t(record->originalColorMode) : int32_t(DOC_MODE_RGB);
}

// Frees what the command still owns. Do clears newPalette once the new record has it; newCurves
// stay the command's, because the record gets a copy.
CWholeImageCommand::~CWholeImageCommand() {
  CtxFree(workContext);
  PalFree(newPalette);
  ToneCurvesFree(newCurves);
}

bool CWholeImageCommand::CanRun(CImageDocument* doc) {
  if (!doc || !doc->record || !CanEditDocument(doc)) return false;
  const DocRecord* record = doc->record;
  // The area of a linked image stays the size and kind of its place in the whole image: a new
  // record would leave the linked image, and a save would put the area alone into its file.
  return DocGetEditMode(record) == DOC_EDIT_IMAGE && DocGetShownChannel(record) == -1 &&
         (record->frames == nullptr || !record->frames->partial) && record->linkedImage == nullptr;
}

bool CWholeImageCommand::IsEnabled() { return CanRun(document); }

// True means go on. Nothing is asked when there is no record, no linked image or nothing to lose.
// A count of 2 objects without a mask asks STR_LINKED_OBJECTS; a count of 1 with a mask asks
// STR_LINKED_MASK.
bool AskLinkedImageLosses(CImageDocument* document) {
  const DocRecord* record = document ? document->record : nullptr;
  if (!record || !record->linkedImage) return true;
  const bool objects = DocCountObjects(record) >= 2, mask = record->mask != nullptr;
  if (!objects && !mask) return true;
  const UINT id = objects ? (mask ? STR_LINKED_OBJECTS_MASK : STR_LINKED_OBJECTS) : STR_LINKED_MASK;
  return DocHooksOf().msgOkCancel(ResLoadString(id)) == IDOK;
}

bool CWholeImageCommand::AskParameters() { return AskLinkedImageLosses(document); }

bool CWholeImageCommand::NeedsFloatingMerged() { return true; }

// Fills in only what has not been chosen yet, so a palette or inks set beforehand win over the
// source's. Failure shows only in noMemory, which Do tests right after the call.
void CWholeImageCommand::PrepareTarget() {
  if (sourceRecord->palette && !newPalette) {
    newPalette = PalCopy(sourceRecord->palette);
    if (!newPalette) noMemory = 1;
  }
  if (sourceRecord->toneCurves && !newCurves) {
    newCurves = ToneCurvesCopy(sourceRecord->toneCurves);
    if (!newCurves) noMemory = 1;
  }
}

// Used for the base image and for each object's bitmap, so all get the same type and resolution.
// Paletted mode without a palette takes the plain ImgCreate path.
ImageHeader* CWholeImageCommand::NewTargetImage(int32_t width, int32_t height) {
  ImageHeader* image =
      newColorMode == DOC_MODE_PALETTED && newPalette
          ? ImgCreatePaletted(newPalette, width, height, 8, 1, newResolutionX, newResolutionY,
                              IMG_STORE_TILES, nullptr, nullptr)
          : ImgCreate(ColorModeToImageType(newColorMode), width, height, newResolutionX,
                      newResolutionY, IMG_STORE_TILES, nullptr, nullptr);
  if (!image) noMemory = 1;
  return image;
}

DocRecord* CWholeImageCommand::NewRecordAround(ImageHeader* base) {
  DocRecord* made = DocFromBitmap(base);
  if (!made) {
    noMemory = 1;
    return nullptr;
  }
  made->objects->editable = sourceRecord->objects->editable;
  // A record of inks stays one: a copy of the inks and the target palette.
  if (newCurves) {
    made->toneCurves = ToneCurvesCopy(newCurves);
    if (!made->toneCurves) {
      noMemory = 1;
      FreeMade(&made);
      return nullptr;
    }
    made->colorMode = made->originalColorMode = DOC_MODE_INKS;
    // The record now points at newPalette while the command still owns it; FreeMade and the end of
    // Do both allow for that.
    if (newPalette) PalFree(DocSetPalette(made, newPalette));
  }
  return made;
}

// A step that failed without a cancel is taken for a lack of memory. A cancel must leave noMemory
// alone, or Done would show an error for something the user asked for.
void CWholeImageCommand::NoteFailure() {
  if (!DocCheckCancel(sourceRecord)) noMemory = 1;
}

// After false the destination may be partly drawn; the callers free it or the record that holds
// it.
bool CWholeImageCommand::TransformImage(ImageHeader* dst, ImageHeader* src) {
  // A copy of the same size shares the source's tiles; a stretch is shared by the workers.
  const bool same = dst->width == src->width && dst->height == src->height;
  const bool done = same ? ImgComposite(workContext, dst, 0, 0, dst->width, dst->height, nullptr,
                                        src, 0, 0, src->width, src->height, nullptr,
                                        COMP_PLAIN) != 0
                         : StretchInBands(workContext, dst, src);
  if (!done) NoteFailure();
  return done;
}

bool CWholeImageCommand::TransformMask(ImageHeader* dst, ImageHeader* src) {
  return TransformImage(dst, src);
}

// TransformNode sizes the new bitmap from this rect. Left unchanged, it makes an object a plain
// copy if its shown image has the rect's size; another size makes it a stretch.
void CWholeImageCommand::MapNodeRect(RectL* out, const ObjectNode* node) { *out = node->rect; }

// Makes only the base image or the frames; the upper objects and masks follow in
// TransformObjectsAndMask.
DocRecord* CWholeImageCommand::MakeRecord() {
  if (sourceRecord->frames) return MakeFrameRecord();
  ImageHeader* base = NewTargetImage(newWidth, newHeight);
  DocRecord* made = base ? NewRecordAround(base) : nullptr;
  if (!made) return nullptr;
  if (!TransformImage(made->objects->bitmap, DocNodeShownImage(sourceRecord, sourceRecord->objects))) {
    FreeMade(&made);
    return nullptr;
  }
  DocAdvanceProgress(sourceRecord, DocGetProgressSpan(sourceRecord));
  return made;
}

DocRecord* CWholeImageCommand::MakeFrameRecord() {
  FrameSeq* old = sourceRecord->frames;
  // The stores are proved first; no room shows message 2044.
  const int32_t type = ColorModeToImageType(newColorMode);
  FrameSeq* made = FrameSeqCreate(old->frameCount, type, type == IMG_PALETTED ? newPalette : nullptr,
                                  newWidth, newHeight, 0);
  // noMemory stays as it is, since the user has already seen the message and Done would report a
  // second time.
  if (!made) return nullptr;
  made->frameDelay = old->frameDelay;
  made->document = document;
  // Each frame gets an equal part of the base share: a span of 40 over 8 frames advances by 5 a
  // frame.
  const double span = DocGetProgressSpan(sourceRecord) / old->frameCount;
  DocSetProgressSpan(sourceRecord, span);
  // The old frames are read beside the current one, which the views go on drawing.
  bool ok = true;
  for (int32_t i = 0; ok && i < old->frameCount; ++i) {
    FrameOpened opened;
    ImageHeader* from = FrameSeqOpenFrame(old, FrameSeqNumberOf(old, i), &opened);
    ImageHeader* into = from ? FrameSeqGoTo(made, FrameSeqNumberOf(made, i)) : nullptr;
    if (!into) noMemory = 1;
    ok = into && TransformImage(into, from);
    // Closed on each pass, also when the frame could not be transformed, before the next one is
    // opened.
    FrameSeqCloseOpened(&opened);
    DocAdvanceProgress(sourceRecord, span);
  }
  // The new record opens on the same frame position as the old one.
  DocRecord* record = ok ? DocFromFrameSeq(made, FrameSeqNumberOf(made, old->current)) : nullptr;
  if (!record) {
    if (ok) noMemory = 1;
    FrameSeqFree(&made);
    return nullptr;
  }
  record->xResolution = newResolutionX;
  record->yResolution = newResolutionY;
  record->objects->editable = sourceRecord->objects->editable;
  return record;
}

// On true, work is the node to read from: the node itself, or the box copy when it is the active
// object and NodeCopyToBox made one. A null copy tells the caller that work is the original.
bool CWholeImageCommand::ActiveBoxCopy(ObjectNode* node, ObjectNode** copy, ObjectNode** work) {
  *copy = nullptr;
  *work = node;
  if (node != DocActiveObjectNode(sourceRecord)) return true;
  if (!NodeCopyToBox(copy, sourceRecord, node)) {
    noMemory = 1;
    return false;
  }
  if (*copy) *work = *copy;
  return true;
}

bool CWholeImageCommand::TransformNode(ObjectNode** out, ObjectNode* node) {
  *out = nullptr;
  RectL rect;
  MapNodeRect(&rect, node);
  ImageHeader* bitmap = NewTargetImage(RectWidth(rect), RectHeight(rect));
  if (!bitmap) return false;
  // Until the node exists the bitmap has no owner and is freed by hand; after that, freeing the
  // node is enough.
  ObjectNode* made = NodeCreate(bitmap);
  if (!made) {
    ImgFree(bitmap);
    noMemory = 1;
    return false;
  }
  bool ok = NodeCopyAttributes(made, node) != 0;
  // Set after the attributes are copied, so the mapped rect stands whatever they brought along.
  made->rect = rect;
  made->box = rect;
  // With a mask, the image takes part of objectShare and the mask the remainder, so the object
  // advances the progress by objectShare either way.
  const double share = node->nodeMask ? objectShare * WHOLE_IMAGE_NODE_IMAGE_SHARE : objectShare;
  DocSetProgressSpan(sourceRecord, share);
  ok = ok && TransformImage(bitmap, DocNodeShownImage(sourceRecord, node));
  DocAdvanceProgress(sourceRecord, share);
  if (ok && node->nodeMask) {
    made->nodeMask = ImgCreate(IMG_MASK8, bitmap->width, bitmap->height, bitmap->resolutionX,
                               bitmap->resolutionY, IMG_STORE_TILES, nullptr, nullptr);
    if (!made->nodeMask) noMemory = 1;
    DocSetProgressSpan(sourceRecord, objectShare - share);
    ok = made->nodeMask && TransformMask(made->nodeMask, node->nodeMask);
    DocAdvanceProgress(sourceRecord, objectShare - share);
  }
  if (!ok) {
    // Also catches a failed attribute copy, which does not pass through NoteFailure.
    if (!noMemory && !DocCheckCancel(sourceRecord)) noMemory = 1;
    NodeFree(&made);
    return false;
  }
  *out = made;
  return true;
}

bool CWholeImageCommand::TransformObjectsAndMask(DocRecord* made) {
  // Starts at the second node, as the first is the base image that MakeRecord has already made.
  for (ObjectNode* node = sourceRecord->objects->next; node; node = node->next) {
    DocSetProgressSpan(sourceRecord, objectShare);
    ObjectNode* copy = nullptr;
    if (!TransformNode(&copy, node)) return false;
    // True without a copy leaves this object out of the new record and does not fail the run.
    if (!copy) continue;
    DocAppendObject(made, copy);
    // Paletted objects share the one target palette. The flag keeps their bitmaps from freeing it,
    // as the record is to own it.
    if (newPalette && copy->bitmap->type == IMG_PALETTED) {
      copy->bitmap->palette = newPalette;
      copy->bitmap->flags |= IMG_FLAG_PALETTE_NOT_OWNED;
    }
  }
  if (sourceRecord->mask) {
    DocSetProgressSpan(sourceRecord, maskShare);
    ImageHeader* mask = DocGetMask(made, 1, 0);
    if (!mask) {
      noMemory = 1;
      return false;
    }
    if (!TransformMask(mask, sourceRecord->mask)) return false;
    DocAdvanceProgress(sourceRecord, maskShare);
  }
  // The saved mask channels go the way of the mask, with their names.
  for (int i = 0; const MaskChannel* channel = MaskChannelAt(sourceRecord, i); ++i) {
    DocSetProgressSpan(sourceRecord, maskShare);
    ImageHeader* image = CreateImageLike(MaskChannelImage(channel), newWidth, newHeight);
    // Filled with 0 first, so pixels that a transform does not reach stay 0.
    const bool ok = image && ImgFill(image, 0) && TransformMask(image, MaskChannelImage(channel));
    if (!image) noMemory = 1;
    MaskChannel* copy = ok ? MaskChannelAdd(made, image) : nullptr;
    ImgFree(image);
    if (!copy) return false;
    std::memcpy(copy->name, channel->name, sizeof copy->name);
    DocAdvanceProgress(sourceRecord, maskShare);
  }
  DocRedrawMaskAnew(nullptr, made, 0);
  DocMaskChanged(made);
  // Comes last, when the objects and the mask are in place; a failure here makes Do drop the whole
  // record.
  return DocUpdateCoverage(made, nullptr) != 0;
}

// Takes the command's palette out of the record first, or freeing the record would leave
// newPalette dangling for the destructor. Do counts on the pointer being null afterwards.
void CWholeImageCommand::FreeMade(DocRecord** made) {
  if (*made && (*made)->palette == newPalette) (*made)->palette = nullptr;
  DocFree(made);
}

// Returns 1 with the new record in incomingRecord, or 0 with nothing handed over. The document's
// own record is not replaced here, so a cancel needs no rollback.
int CWholeImageCommand::Do() {
  DocRecord* record = document->record;
  noMemory = 0;
  CtxFree(workContext);
  workContext = CtxCreate();
  if (!workContext) {
    noMemory = 1;
    return 0;
  }
  // A record on a linked image would be read through a record of its own; the record holds
  // its pixels itself until linked images come.
  sourceRecord = record;
  PrepareTarget();
  if (noMemory) return 0;
  double baseShare = 100;
  DocProgressShares(record, &baseShare, &objectShare, &maskShare);
  workContext->progress = DocProgressCallbackPart;
  workContext->progressData = record;
  DocSetProgressMode(record, 1);
  DocSetProgressBase(record, 0);
  DocSetProgressSpan(record, baseShare);
  DocRecord* made = MakeRecord();
  if (made && !TransformObjectsAndMask(made)) FreeMade(&made);
  CtxFree(workContext);
  workContext = nullptr;
  sourceRecord = nullptr;
  if (!made) return 0;
  if (newPalette) {
    // Every node's bitmap, the objects' too, shows through the palette.
    PaletteRec* previous = DocSetPalette(made, newPalette);
    // For inks NewRecordAround has already set this palette, so the previous one may be newPalette
    // itself and must not be freed. Clearing the member passes ownership to the record.
    if (previous != newPalette) PalFree(previous);
    newPalette = nullptr;
  }
  document->incomingRecord = made;
  return 1;
}

void CWholeImageCommand::Done(int value) {
  if (noMemory) ReportNoMemory(__FILE__, __LINE__);
  DocRecord* incoming = document->incomingRecord;
  // Taken out of the document at once, so each path below must either install the record or free
  // it.
  document->incomingRecord = nullptr;
  if (value && incoming) {
    // The old record is kept for undo; the record undo is made here, on the GUI thread.
    CRecordUndo* keeper = nullptr;
    if (ReleaseUndo()) {
      // Made before the swap and still without a record, so it can be deleted if the replacement
      // fails. If it cannot be allocated, the edit goes ahead without undo and the old record is
      // freed.
      keeper = new (std::nothrow) CRecordUndo(document, nullptr, undoTextId, nullptr);
      if (!keeper) ReportNoMemory(__FILE__, __LINE__);
    }
    DocRecord* replaced = nullptr;
    if (!document->ReplaceRecordKeepName(incoming, &replaced)) {
      DocFree(&incoming);
      delete keeper;
      // The base Done below then sees a failed command, and the frame is not told of a new size.
      value = 0;
    } else if (keeper) {
      // From here the undo record holds the old document record, which must not be freed here any
      // more.
      keeper->record = replaced;
      undoRecord = keeper;
      PrepareUndo();
    } else {
      DocFree(&replaced);
    }
  } else {
    DocFree(&incoming);
  }
  CImageCommand::Done(value);
  if (value) {
    if (CWnd* frame = AfxGetMainWnd(); frame && frame->m_hWnd)
      frame->SendMessage(MSG_RESCALE_ITEMS, 0, LPARAM(document));
  }
}

// Flattens a colour into a model and four integers for the recorded calls. Models without a case
// of their own are converted to RGB, whose components are stored blue first: comp {30, 20, 10}
// gives {10, 20, 30, 0}.
WholeImageColorArgs WholeImageColorArgsOf(const ColorRec& color) {
  const uint8_t* c = color.comp;
  switch (color.model) {
    case CLR_NONE: return {CLR_NONE, {0, 0, 0, 0}};
    case CLR_CMYK: return {CLR_CMYK, {c[0], c[1], c[2], c[3]}};
    // The four component bytes are read as one little-endian number: 1, 0, 0, 0 gives 1.
    case CLR_BW: return {CLR_BW, {int32_t(LeGetU32(c)), 0, 0, 0}};
    case CLR_GRAY: return {CLR_GRAY, {c[0], 0, 0, 0}};
    case CLR_LAB_OFFSET: return {CLR_LAB_OFFSET, {c[0], c[1], c[2], 0}};
    default: {
      ColorRec rgb = {};
      ClrConvert(&rgb, CLR_RGB, &color);
      return {CLR_RGB, {rgb.comp[2], rgb.comp[1], rgb.comp[0], 0}};
    }
  }
}

// Records a call with up to ten integers; further ones are dropped. All ten slots are passed, but
// the format holds one character per value given, so {7, 8} sends two arguments and the eight
// zeros go unread.
void WholeImageRecord(CImageDocument* doc, DISPID id, std::initializer_list<int32_t> values) {
  int32_t v[10] = {};
  const size_t count = std::min(values.size(), std::size(v));
  std::copy_n(values.begin(), count, v);
  const std::string format(count, VTS_I4[0]);
  AutoInvoke(&doc->recorder, id, DISPATCH_METHOD, VT_EMPTY, nullptr, format.c_str(), v[0], v[1],
             v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
}

// Records the entry count first, then one call per entry with its colour and index, so a palette
// of 2 entries makes three calls. The fixed 0 fills the fourth component, which RGB does not use.
void WholeImageRecordPalette(CImageDocument* doc, DISPID beginId, const PaletteRec* palette) {
  constexpr DISPID AUTO_ID_PALETTE_ENTRY = 169;
  WholeImageRecord(doc, beginId, {palette->count});
  for (int i = 0; i < palette->count; ++i) {
    int red = 0, green = 0, blue = 0;
    PalGetEntry(palette, &red, &green, &blue, i);
    WholeImageRecord(doc, AUTO_ID_PALETTE_ENTRY, {CLR_RGB, red, green, blue, 0, i});
  }
}
