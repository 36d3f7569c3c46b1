/*
 * Writes the mask to an image file and fills it from one. Saving copies the mask into a temporary
 * grey record for the export driver; loading imports the file into a record of its own, flattens
 * it and composites it onto the mask. Both directions share the remembered mask file path, which
 * fills their dialogs and is replaced after a successful export or import. Commit records the
 * parameters, so they must be set before it runs.
 */
#include "document/commands/mask_file_commands.h"

#include <cstdio>
#include <new>

#include "automation/recording_driver.h"
#include "document/commands/rect_undo.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_modes.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "document/outlines.h"
#include "document/render.h"
#include "foundation/report.h"
#include "io/export/export_run.h"
#include "io/export/save_dialog.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/image_rec.h"

IMPLEMENT_DYNAMIC(CMaskSaveCommand, CMaskCommand)
IMPLEMENT_DYNAMIC(CMaskFileLoadCommand, CFileCommand)
IMPLEMENT_DYNAMIC(CMaskLoadCommand, CMaskFileLoadCommand)

namespace {

constexpr UINT STR_LOAD_MASK_TITLE = 3005, STR_SAVE_MASK_TITLE = 3011;

// `out` needs room for MAX_PATH characters. A longer path is cut and still terminated; a null one
// becomes an empty string.
void CopyPath(char* out, const char* path) { std::snprintf(out, MAX_PATH, "%s", path ? path : ""); }

}  // namespace

// The outputs are also the dialog's starting values and are written before it opens, so after a
// cancel they may have changed and the caller must go by the result.
bool AskMaskFileSave(DocRecord* record, UINT titleId, char* path, int32_t* formatId,
                     int32_t* option) {
  if (!record) return false;
  *formatId = record->formatId;
  *option = record->formatOptions;
  CopyPath(path, GetMaskFilePath());
  FilterRequest request = {};
  int32_t backup = 0;
  return ExportSaveDialog(&request, DOC_MODE_GRAY, titleId, 0, 1, path, formatId, option,
                          &backup) != 0;
}

CMaskSaveCommand::CMaskSaveCommand(CImageDocument* doc, CImageView* view)
    : CMaskCommand(doc, view) {
  unlisted = 1;
}

bool CMaskSaveCommand::AskParameters() {
  return AskMaskFileSave(Record(), STR_SAVE_MASK_TITLE, path, &formatId, &option);
}

void CMaskSaveCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_MASK_SAVE, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_PSTR VTS_I4 VTS_I4, path, formatId, option);
  CMaskCommand::Commit();
}

int CMaskSaveCommand::Do() {
  DocRecord* record = Record();
  if (!record || !record->mask || !path[0]) return 0;
  // A grey picture of the mask in a record of its own, written and dropped.
  ImageHeader* mask = record->mask;
  ImageHeader* grey = UndoCopyPart(IMG_GRAY8, mask, 0, 0, mask->width, mask->height);
  DocRecord* picture = DocFromBitmap(grey);
  if (!picture) {
    DocNoMemory();
    return 0;
  }
  const int written = ExportFile(path, nullptr, formatId, option, picture, 0, 1);
  if (written) SetMaskFilePath(path);
  DocFree(&picture);
  return written;
}

CMaskFileLoadCommand::CMaskFileLoadCommand(CImageDocument* doc, const char* file, UINT title,
                                           DISPID recordAs)
    : CFileCommand(doc, file), titleId(title), recordId(recordAs) {}

// The remembered path replaces the one given to the constructor, which therefore counts when no
// dialog is asked. All fields are set before the base class runs, as it works from them.
bool CMaskFileLoadCommand::AskParameters() {
  allowPartial = 0;
  dialogOption2 = 0;
  dialogTitleId = titleId;
  CopyPath(path, GetMaskFilePath());
  return CFileCommand::AskParameters();
}

void CMaskFileLoadCommand::Commit() {
  AutoInvoke(&document->recorder, recordId, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_PSTR VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, path, area.x0, area.top, area.x1,
             area.bottom, openKind);
  CFileCommand::Commit();
}

DocRecord* CMaskFileLoadCommand::ReadIncoming() {
  if (!ImportFile()) return nullptr;
  DocRecord* incoming = document->incomingRecord;
  // The document lets go of the record, so the caller owns it and must free it without leaving the
  // document a stale pointer.
  document->incomingRecord = nullptr;
  if (!incoming || !incoming->objects || !incoming->objects->bitmap) {
    DocFree(&incoming);
    return nullptr;
  }
  SetMaskFilePath(path);
  return incoming;
}

bool CMaskLoadCommand::CanRun(CImageDocument* doc) {
  return CanEditDocument(doc) && doc->record && doc->record->editMode != DOC_EDIT_MASK;
}

CMaskLoadCommand::CMaskLoadCommand(CImageDocument* doc, CImageView* target, const char* file)
    : CMaskFileLoadCommand(doc, file, STR_LOAD_MASK_TITLE, AUTO_ID_MASK_LOAD), view(target) {}

// The file is read before the mask is asked for, so a failed import leaves no newly made mask
// behind. `made` is taken before DocGetMask, after which a new mask looks like an old one.
int CMaskLoadCommand::Do() {
  DocRecord* record = document ? document->record : nullptr;
  if (!record || record->editMode == DOC_EDIT_MASK) return 0;
  // A file that brought no record changes nothing.
  DocRecord* incoming = ReadIncoming();
  if (!incoming) return 0;
  const bool made = record->mask == nullptr;
  ImageHeader* mask = DocGetMask(record, 0, 0);
  if (!mask) {
    DocFree(&incoming);
    return 0;
  }
  // The file's objects flattened into its image first.
  ImageHeader* image = incoming->objects->bitmap;
  // The first node carries the picture's own image; later nodes are objects, which the composite
  // below would miss.
  if (incoming->objects->next) {
    DocRender(image, 0, 0, incoming, nullptr, 24, 4);
  }
  // Corners are inclusive and the bottom row is 0: an 800 by 600 mask gives x 0 to 799 and y 599
  // down to 0. The two rectangles may differ in size, which scales the picture: 400 by 300 is
  // doubled both ways.
  const RectL to = {0, mask->height - 1, mask->width - 1, 0};
  const RectL from = {0, image->height - 1, image->width - 1, 0};
  const int done = ImgComposite(nullptr, mask, 0, 0, mask->width, mask->height, &to, image, 0, 0,
                                image->width, image->height, &from, COMP_PLAIN);
  DocFree(&incoming);
  if (!done) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return 0;
  }
  if (made) DocMaskChanged(record);
  DocSetModified(record, 1);
  return 1;
}

void CMaskLoadCommand::Done(int value) {
  DocRecord* record = document ? document->record : nullptr;
  if (value && record) {
    DocRedrawMaskAnew(view, record, 0);
    if (DocIsIdle(record)) {
      // A copy, so that the handle margin does not grow the record's own mask bounds.
      RectL bounds = record->maskBounds;
      DocRectAddHandleMargin(&bounds, view);
      document->InvalidateViews(&bounds, 0);
      ShellHooksOf().maskChanged();
    }
  }
  CFileCommand::Done(value);
}
