#include "document/commands/channel_file_commands.h"

#include "automation/recording_driver.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/mask_channel_list.h"
#include "document/mask_channels.h"
#include "document/mask_edit.h"
#include "document/outlines.h"
#include "document/render.h"
#include "io/export/export_run.h"
#include "raster/image.h"
#include "raster/image_rec.h"

IMPLEMENT_DYNAMIC(CChannelSaveCommand, CImageCommand)
IMPLEMENT_DYNAMIC(CChannelLoadCommand, CMaskFileLoadCommand)

namespace {

constexpr UINT STR_LOAD_CHANNEL_TITLE = 3007, STR_SAVE_CHANNEL_TITLE = 3009;

}  // namespace

CChannelSaveCommand::CChannelSaveCommand(CImageDocument* doc, int32_t at)
    : CImageCommand(doc), index(at) {
  // Writing the file changes nothing to take back: an entry without undo data would stand
  // above the last edit and block its undo.
  unlisted = 1;
}

bool CChannelSaveCommand::AskParameters() {
  DocRecord* record = document ? document->record : nullptr;
  return AskMaskFileSave(record, STR_SAVE_CHANNEL_TITLE, path, &formatId, &option);
}

void CChannelSaveCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_CHANNEL_SAVE, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_PSTR VTS_I4 VTS_I4, index, path, formatId, option);
  CImageCommand::Commit();
}

int CChannelSaveCommand::Do() {
  DocRecord* record = document ? document->record : nullptr;
  MaskChannel* channel = record ? MaskChannelAt(record, index) : nullptr;
  if (!channel || !path[0]) return 0;
  // A record of its own for the export, around a header over the channel's pixels: the channel
  // keeps its image whatever becomes of the record.
  DocRecord* picture = DocFromBitmap(ImgCloneHeader(MaskChannelImage(channel)));
  if (!picture) {
    DocNoMemory();
    return 0;
  }
  const int written = ExportFile(path, nullptr, formatId, option, picture, 0, 1);
  if (written) SetMaskFilePath(path);
  DocFree(&picture);
  return written;
}

CChannelLoadCommand::CChannelLoadCommand(CImageDocument* doc, const char* file)
    : CMaskFileLoadCommand(doc, file, STR_LOAD_CHANNEL_TITLE, AUTO_ID_CHANNEL_LOAD) {}

int CChannelLoadCommand::Do() {
  DocRecord* record = document ? document->record : nullptr;
  if (!record) return 0;
  DocRecord* incoming = ReadIncoming();
  if (!incoming) return 0;
  // The file's objects flattened into its image; the channel takes a grey copy of it.
  ImageHeader* image = incoming->objects->bitmap;
  if (incoming->objects->next) DocRender(image, 0, 0, incoming, nullptr, 24, 4);
  const int added = MaskChannelAdd(record, image) != nullptr;
  DocFree(&incoming);
  return added;
}

void CChannelLoadCommand::Done(int value) {
  DocRecord* record = document ? document->record : nullptr;
  if (value && DocIsIdle(record)) {
    MaskChannelsChanged(record);
    RectL bounds = record->maskBounds;
    DocRectAddHandleMargin(&bounds, DocGetActiveView(record));
    document->InvalidateViews(&bounds, 0);
  }
  CFileCommand::Done(value);
}
