/*
 * Ties each split menu id to the colour modes it accepts, the kind number recorded for scripts and
 * the function that makes the channel documents. Do wraps the document's output image in a
 * temporary record, runs the split on it and then gives the image back. CanRun, Commit and Do each
 * switch on the same ids, so a new split needs its case in all three.
 */
#include "document/commands/split_channels_command.h"

#include "document/commands/channel_split.h"
#include "document/commands/whole_image_command.h"
#include "document/composite.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "raster/image.h"

IMPLEMENT_DYNAMIC(CSplitChannelsCommand, CImageCommand)

namespace {

constexpr DISPID AUTO_ID_SPLIT = 5;
constexpr UINT STR_CURRENT_FRAME_ONLY = 1329;

}  // namespace

CSplitChannelsCommand::CSplitChannelsCommand(CImageDocument* doc, UINT id)
    : CImageCommand(doc), splitId(id) {
  unlisted = 1;
}

bool CSplitChannelsCommand::CanRun(CImageDocument* doc, UINT id) {
  // Never active in place nor embedded: neither exists here.
  if (!CWholeImageCommand::CanRun(doc)) return false;
  const int mode = doc->record->colorMode;
  switch (id) {
    case CMD_ID_SPLIT_CMYK: return mode == DOC_MODE_RGB || mode == DOC_MODE_CMYK;
    case CMD_ID_SPLIT_LAB: return mode == DOC_MODE_LAB;
    case CMD_ID_SPLIT_RGB:
    case CMD_ID_SPLIT_HSB:
    case CMD_ID_SPLIT_HLS:
    case CMD_ID_SPLIT_YIQ: return mode == DOC_MODE_RGB;
    default: return false;
  }
}

bool CSplitChannelsCommand::IsEnabled() { return CanRun(document, splitId); }

void CSplitChannelsCommand::Commit() {
  int32_t kind = 0;
  switch (splitId) {
    case CMD_ID_SPLIT_CMYK: kind = 1; break;
    case CMD_ID_SPLIT_HSB: kind = 2; break;
    case CMD_ID_SPLIT_HLS: kind = 3; break;
    case CMD_ID_SPLIT_YIQ: kind = 4; break;
    case CMD_ID_SPLIT_LAB: kind = 5; break;
    default: break;
  }
  WholeImageRecord(document, AUTO_ID_SPLIT, {kind});
  CCommand::Commit();
}

int CSplitChannelsCommand::Do() {
  DocRecord* record = document->record;
  // The warning does not stop the command: the split goes on with the image fetched next.
  if (record->frames) FrameWarning(ResLoadString(STR_CURRENT_FRAME_ONLY));
  int compositeUsed = 0, callerFrees = 0;
  // The two flags say what is owed after the split: callerFrees that the image is freed here,
  // compositeUsed that the record's composite is built again.
  ImageHeader* image = DocGetOutputImage(record, &compositeUsed, &callerFrees);
  if (!image) return 0;
  // The splits read a record of the whole document's image that reports to the document.
  ObjectNode base = {};
  base.bitmap = image;
  base.visible = base.editable = 1;
  RectOfImage(&base.rect, image);
  base.box = base.rect;
  DocRecord whole = {};
  // Both lists point at the one node on the stack, and that node only borrows the image, so
  // neither may be used after Do returns.
  whole.objects = whole.ownList = &base;
  whole.colorMode = record->colorMode;
  whole.originalColorMode = record->originalColorMode;
  whole.width = image->width;
  whole.height = image->height;
  whole.xResolution = record->xResolution;
  whole.yResolution = record->yResolution;
  whole.editMode = record->editMode;
  whole.shownChannel = -1;
  whole.document = document;
  int done = 0;
  switch (splitId) {
    case CMD_ID_SPLIT_CMYK: done = SplitChannelsCmyk(&whole); break;
    case CMD_ID_SPLIT_HSB: done = SplitChannelsHsb(&whole); break;
    case CMD_ID_SPLIT_HLS: done = SplitChannelsHls(&whole); break;
    case CMD_ID_SPLIT_YIQ: done = SplitChannelsModel11(&whole); break;
    // RGB and Lab share this function. It is not given the id, so the colour mode copied into the
    // record is what tells them apart.
    default: done = SplitChannelsRgbLab(&whole); break;
  }
  // The temporary record points at the image until here, so it can be freed only after the split
  // has returned.
  if (callerFrees) ImgFree(image);
  if (compositeUsed) DocBuildComposite(record, record->compositeScope);
  return done;
}
