/*
 * Builds an 8-bit mask of the pixels that lie within tolerance of a list of colours, or that are
 * out of gamut, and uses it either to change the document's mask or to add a mask channel. The
 * mask and channel commands pass their settings to a select command through Select, which runs it
 * at once and hands it back with the finished mask. The select command picks the pixels to read,
 * has ColorListRangeMask compare them, and owns the mask until it is deleted. For recording, a
 * command's own call goes first, then one call for each enabled slot, then an end call.
 */
#include "document/commands/color_list_commands.h"

#include <new>

#include "automation/recording_driver.h"
#include "color/convert.h"
#include "document/commands/mask_undo.h"
#include "document/dialogs/mask_dialogs.h"
#include "document/composite.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_modes.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/image_like.h"
#include "document/mask_channels.h"
#include "document/mask_edit.h"
#include "document/object_node.h"
#include "document/render.h"
#include "foundation/report.h"
#include "platform/base/codepage.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_color.h"
#include "raster/image_rec.h"
#include "raster/masks/color_range.h"
#include "raster/masks/color_range_tables.h"

IMPLEMENT_DYNAMIC(CColorListSelectCommand, CImageCommand)
IMPLEMENT_DYNAMIC(CColorListCommand, CDocCommand)
IMPLEMENT_DYNAMIC(CColorListMaskCommand, CColorListCommand)
IMPLEMENT_DYNAMIC(CColorListChannelCommand, CColorListCommand)

namespace {

constexpr UINT STR_COLOR_LIST_UNDO = 5142;
constexpr uint32_t MERGE_MULTIPLY = 1;
constexpr uint32_t RENDER_EDITABLE = 2;

// The comparison kind of the model choice.
int32_t RangeKindOf(int32_t choice) {
  // Choice 0 and values outside 1 to 4 compare in the image's own colour model; the four named
  // kinds all compare in HSB.
  switch (choice) {
    case 1: return RANGE_KIND_HSB;
    case 2: return RANGE_KIND_HUE;
    case 3: return RANGE_KIND_SATURATION;
    case 4: return RANGE_KIND_BRIGHTNESS;
    default: return RANGE_KIND_BY_TYPE;
  }
}

// The colour model of a tolerance in the image's own model.
int ToleranceModelOf(int32_t type) {
  // A tolerance must be in the model its centre is converted to; types without a case here are
  // measured as RGB.
  switch (ImgColorModelOf(type)) {
    case CLR_CMYK: return CLR_CMYK;
    case CLR_GRAY: return CLR_GRAY;
    case CLR_LAB_OFFSET: return CLR_LAB_OFFSET;
    default: return CLR_RGB;
  }
}

ColorListDialogRunner g_dialogRunner = nullptr;

// The first object in the list is taken as the base. One editable object above it is enough to
// answer false, and so is an empty list.
bool OnlyBaseEditable(const DocRecord* record) {
  if (!record->objects || !record->objects->editable) return false;
  for (const ObjectNode* n = record->objects->next; n; n = n->next) {
    if (n->editable) return false;
  }
  return true;
}

}  // namespace

ColorListEntry ColorListEntryNew() {
  ColorListEntry entry = {};
  entry.color = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  entry.color.kind = 5;
  for (int32_t& t : entry.tolerance) t = 10;
  return entry;
}

// The mask goes with the command, so callers must be done with `selection` before they delete it.
CColorListSelectCommand::~CColorListSelectCommand() { ImgFree(selection); }

// Packs the enabled slots to the front of the arrays, so slots 0 and 3 become entries 0 and 1.
// Returns 0 when no slot is enabled. The gamut kind ignores the slots and leaves enabledCount at 0
// even when it succeeds, so the count alone does not tell failure.
int ColorListRangeMask(DrawContext* ctx, ImageHeader* mask, ImageHeader* source,
                       const ColorListEntry* slots, int32_t modelChoice, int32_t rangeParam,
                       int32_t inside, int32_t selectKind, int32_t* enabledCount) {
  *enabledCount = 0;
  if (selectKind == COLOR_LIST_OUT_OF_GAMUT) return ImgGamutMask(ctx, mask, source, inside);
  ColorRec centres[COLOR_LIST_SLOTS], tolerances[COLOR_LIST_SLOTS];
  const int32_t kind = RangeKindOf(modelChoice);
  int32_t count = 0;
  for (int i = 0; i < COLOR_LIST_SLOTS; ++i) {
    const ColorListEntry& slot = slots[i];
    if (!slot.enabled) continue;
    ColorRec& centre = centres[count];
    ColorRec& tolerance = tolerances[count];
    if (kind == RANGE_KIND_BY_TYPE) {
      ClrToImageColor(&centre, source, &slot.color);
      // tolerance[0] is a percentage used for this kind only, spread equally over all components;
      // the default 10 gives 10 * 255 / 100 = 25, rounded down.
      const int level = slot.tolerance[0] * 255 / 100;
      tolerance = ClrPlain(ToleranceModelOf(source->type), level, level, level, level);
    } else {
      ClrConvert(&centre, CLR_HSB, &slot.color);
      // The HSB kinds use tolerance[1] to [3] instead. Saturation and brightness are scaled to
      // 255, while hue is left 0 here and filled in next.
      tolerance = ClrPlain(CLR_HSB, 0, 0, slot.tolerance[2] * 255 / 100,
                           slot.tolerance[3] * 255 / 100);
      // Hue is scaled to degrees and stored as a word, because 100 percent is 360, more than the
      // 255 the other components reach. The default 10 gives 36.
      ClrSetWord(&tolerance, 0, slot.tolerance[1] * 360 / 100);
    }
    ++count;
  }
  *enabledCount = count;
  if (count == 0) return 0;
  return ImgColorRangeMask(ctx, mask, source, tolerances, centres, tolerances, count, rangeParam,
                           inside, kind);
}

int CColorListSelectCommand::Do() {
  DocRecord* record = document ? document->record : nullptr;
  if (!record || !record->objects) return 0;
  const bool gamut = selectKind == COLOR_LIST_OUT_OF_GAMUT;
  // A colour selection without an enabled slot stops here, before a composite is built; a gamut
  // selection needs no slots.
  if (!gamut) {
    enabledCount = 0;
    for (const ColorListEntry& slot : slots) enabledCount += slot.enabled ? 1 : 0;
    if (enabledCount == 0) return 0;
  }
  // The source: the base image when only it is edited, else the editable objects' composite.
  const bool baseOnly = OnlyBaseEditable(record);
  // Building the composite for this selection may change its scope, so the old one is kept for the
  // rebuild at the end.
  const int scope = record->compositeScope;
  if (!baseOnly && !DocBuildComposite(record, 1)) return 0;
  ImageHeader* source = baseOnly ? record->objects->bitmap : record->composite;
  DrawContext* ctx = DocNewContext();
  int done = ctx != nullptr;
  if (ctx) {
    DocSetProgressBase(record, 0);
    // With a composite the range pass takes 75 percent of the progress, leaving the last 25 for
    // the cover pass below.
    DocSetProgressSpan(record, baseOnly ? 100 : 75);
    DocSetProgressMode(record, 2);
    ctx->progress = DocProgressCallbackPart;
    ctx->progressData = record;
  }
  // A mask that is already set is written into; otherwise one of the source's size is made.
  if (done && !selection) {
    selection = ImgCreate(IMG_MASK8, source->width, source->height, 0, 0, IMG_STORE_TILES,
                          nullptr, nullptr);
    if (!selection) DocNoMemory();
    done = selection != nullptr;
  }
  if (done) {
    int32_t count = 0;
    done = ColorListRangeMask(ctx, selection, source, slots, modelChoice, rangeParam, gamutParam,
                              selectKind, &count);
  }
  // Over objects above a base that is not edited only the editable objects' pixels stay.
  if (done && !record->objects->editable) {
    ImageHeader* cover = ImgCreate(IMG_MASK8, source->width, source->height, 0, 0,
                                   IMG_STORE_TILES, nullptr, nullptr);
    DocSetProgressBase(record, 75);
    DocSetProgressSpan(record, 25);
    // Multiplying keeps a selected pixel where the cover is 255 and clears it where the cover is
    // 0, so what shows only the uneditable base drops out.
    done = cover && DocRenderMaskUnion(cover, 0, 0, record, nullptr, RENDER_EDITABLE) &&
           ImgComposite(ctx, selection, 0, 0, selection->width, selection->height, nullptr,
                        cover, 0, 0, cover->width, cover->height, nullptr,
                        MERGE_MULTIPLY | COMP_PLAIN);
    ImgFree(cover);
    DocAddDirtyRect(record, nullptr);
  }
  if (ctx) {
    ctx->progress = nullptr;
    CtxFree(ctx);
  }
  // The composite goes back to its former scope whether or not the mask was made.
  if (!baseOnly) DocBuildComposite(record, scope);
  // A cancelled run also ends with done at 0, but it is not reported as an error.
  if (!done && !DocCheckCancel(record)) ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
  return done;
}

CColorListCommand::CColorListCommand(CImageDocument* doc) : CDocCommand(doc) {
  for (ColorListEntry& slot : slots) slot = ColorListEntryNew();
}

void CColorListCommand::RecordSlots() {
  CRecordingDriver* recorder = &document->recorder;
  if (selectKind != COLOR_LIST_OUT_OF_GAMUT) {
    for (int i = 0; i < COLOR_LIST_SLOTS; ++i) {
      const ColorListEntry& slot = slots[i];
      // The slot's own index is recorded, so gaps between enabled slots survive a replay.
      if (!slot.enabled) continue;
      ColorRec c = slot.color;
      // CMYK, black-and-white and gray colours are recorded as they are; others, such as HSB or
      // Lab, are converted to RGB first.
      if (c.model != CLR_CMYK && c.model != CLR_BW && c.model != CLR_GRAY) {
        ColorRec rgb;
        ClrConvert(&rgb, CLR_RGB, &c);
        c = rgb;
      }
      const int32_t word = c.model == CLR_BW ? ClrGetWord(c, 0) : c.comp[0];
      AutoInvoke(recorder, AUTO_ID_COLOR_LIST_ENTRY, DISPATCH_METHOD, VT_EMPTY, nullptr,
                 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, i,
                 c.model, word, c.comp[1], c.comp[2], c.comp[3], slot.tolerance[0],
                 slot.tolerance[1], slot.tolerance[2], slot.tolerance[3]);
    }
  }
  // Recorded for the gamut kind too, where no entries come before it.
  AutoInvoke(recorder, AUTO_ID_COLOR_LIST_END, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

// The caller owns the returned command and must delete it; null means that no mask was made, and
// nothing is left to free.
CColorListSelectCommand* CColorListCommand::Select() {
  auto* select = new (std::nothrow) CColorListSelectCommand(document);
  if (!select) {
    DocNoMemory();
    return nullptr;
  }
  select->selectKind = selectKind;
  if (selectKind != COLOR_LIST_OUT_OF_GAMUT) {
    for (int i = 0; i < COLOR_LIST_SLOTS; ++i) select->slots[i] = slots[i];
  }
  select->rangeParam = rangeParam;
  select->modelChoice = modelChoice;
  select->gamutParam = gamutParam;
  // Its Done takes its progress off the status bar.
  select->Done(select->Do());
  if (select->result && select->selection) return select;
  delete select;
  return nullptr;
}

CColorListMaskCommand::CColorListMaskCommand(CImageDocument* doc)
    : CColorListCommand(doc), maskMode(DocHooksOf().maskMode()) {}

// Needs an editable document in image editing mode, a colour mode other than bits or inks, and at
// least one visible object.
bool CColorListMaskCommand::CanRun(CImageDocument* doc) {
  if (!CanEditDocument(doc) || !doc->record) return false;
  const DocRecord* record = doc->record;
  if (record->colorMode == DOC_MODE_BITS || record->colorMode == DOC_MODE_INKS) return false;
  if (record->editMode != DOC_EDIT_IMAGE) return false;
  for (const ObjectNode* n = record->objects; n; n = n->next) {
    if (n->visible) return true;
  }
  return false;
}

// Answers false while no dialog runner is installed.
bool CColorListMaskCommand::AskParameters() {
  return g_dialogRunner && g_dialogRunner(this) != 0;
}

// Returns the former runner so that the caller can put it back.
ColorListDialogRunner ColorListSetDialogRunner(ColorListDialogRunner runner) {
  const ColorListDialogRunner previous = g_dialogRunner;
  g_dialogRunner = runner;
  return previous;
}

void CColorListMaskCommand::Commit() {
  // The mode is recorded as its distance from MASK_MODE_NEW, so that mode itself is recorded as 0.
  AutoInvoke(&document->recorder, AUTO_ID_COLOR_LIST_MASK, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, maskMode - MASK_MODE_NEW, gamutParam, rangeParam,
             modelChoice, selectKind == COLOR_LIST_OUT_OF_GAMUT ? 1 : 0);
  RecordSlots();
  CDocCommand::Commit();
}

int CColorListMaskCommand::Do() {
  DocRecord* record = document ? document->record : nullptr;
  if (!record) return 0;
  // The selection is made before the undo record and the mask are touched, so a failed or
  // cancelled selection leaves both as they were.
  CColorListSelectCommand* select = Select();
  if (!select) return 0;
  // The undo must be prepared before the mask is created or merged into, to hold the state from
  // before. If its record cannot be allocated, the command still goes on.
  if (ReleaseUndo()) {
    undoRecord = new (std::nothrow) CMaskUndo(document, nullptr, STR_COLOR_LIST_UNDO);
    if (undoRecord) PrepareUndo();
  }
  // Must be read before the next step, which creates the missing mask.
  const bool made = record->mask == nullptr;
  // Taking away from no mask takes away from everything.
  ImageHeader* mask = made && maskMode == MASK_MODE_SUBTRACT ? DocGetMask(record, 1, 255)
                                                             : DocEnsureMask(record);
  ImageHeader* selection = select->selection;
  const int done = mask && ImgComposite(nullptr, mask, 0, 0, mask->width, mask->height, nullptr,
                                        selection, 0, 0, selection->width, selection->height,
                                        nullptr, MaskModeMergeCode(maskMode) | COMP_PLAIN);
  if (made) DocMaskChanged(record);
  if (done) DocSetModified(record, 1);
  delete select;
  return done;
}

void CColorListMaskCommand::Done(int value) {
  DocRecord* record = document ? document->record : nullptr;
  if (record) {
    // Runs after a failure too, since Do may have created a mask before its merge failed; the
    // panels are told only after success on an idle document.
    DocAttachMask(record, nullptr);
    DocRedrawMaskAnew(DocGetActiveView(record), record, 0);
    if (value && DocIsIdle(record)) {
      ShellHooksOf().maskChanged();
      DocHooksOf().notifyPanels1233();
    }
  }
  CDocCommand::Done(value);
}

bool CColorListChannelCommand::AskParameters() {
  return MaskChannelNameDialog(channelName, sizeof channelName) != 0;
}

void CColorListChannelCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_COLOR_LIST_CHANNEL, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_I4 VTS_I4, gamutParam, rangeParam, modelChoice,
             selectKind == COLOR_LIST_OUT_OF_GAMUT ? 1 : 0);
  RecordSlots();
  CDocCommand::Commit();
}

int CColorListChannelCommand::Do() {
  DocRecord* record = document ? document->record : nullptr;
  if (!record) return 0;
  CColorListSelectCommand* select = Select();
  if (!select) return 0;
  // The selection becomes a channel of its own here and is not merged into the document's mask.
  MaskChannel* channel = MaskChannelAdd(record, select->selection);
  delete select;
  if (!channel) return 0;
  // An empty name leaves the one the new channel already has; a longer one is cut to fit, with its
  // closing zero.
  if (channelName[0]) lstrcpynA(channel->name, channelName, sizeof channel->name);
  return 1;
}

void CColorListChannelCommand::Done(int value) {
  DocRecord* record = document ? document->record : nullptr;
  // The value is tested first: Do returns 1 only when there is a record, so the record is not used
  // after a failure.
  if (value && DocIsIdle(record)) {
    DocRedrawMask(DocGetActiveView(record), record, nullptr, 0);
    MaskChannelsChanged(record);
    ShellHooksOf().maskChanged();
  }
  CDocCommand::Done(value);
}
