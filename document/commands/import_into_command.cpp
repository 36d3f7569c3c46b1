#include "document/commands/import_into_command.h"

#include <cstdint>

#include "automation/recording_driver.h"
#include "document/commands/clipboard_commands.h"
#include "document/commands/rect_undo.h"
#include "document/commands/view_centre.h"
#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/object_list.h"
#include "document/outlines.h"
#include "document/tool_ids.h"
#include "document/transfer/copy_records.h"
#include "document/transfer/paste_place.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "raster/image.h"
#include "raster/image_rec.h"

IMPLEMENT_DYNAMIC(CImportIntoCommand, CFileCommand)

namespace {

constexpr UINT STR_IMPORT_TITLE = 3004;  // also the undo's text
constexpr UINT STR_PLACE_PAST_RANGE = 37520;
constexpr int32_t IMPORT_DITHER = 2;  // error diffusion

int32_t FromTop(const DocRecord* record, int32_t y) { return record->height - y - 1; }

// The file's record as a holder of objects for the target: its image first, a node of its own
// (with a full mask when it has none), then its objects, each converted to the target's image
// type and its own group; the record freed. Null when memory runs out (reported) or a
// conversion fails.
DocRecord* ImportedObjects(DocRecord* target, DocRecord* imported) {
  DocRecord* holder = DocNewNodeHolder();
  ObjectNode* base = imported->objects;
  bool ok = holder != nullptr && base != nullptr && base->bitmap != nullptr &&
            imported->ownList == base;
  if (holder == nullptr) DocNoMemory();
  if (ok) {
    // The image leaves the record's mask behind; a frame's image stays with its sequence.
    ImgSetMask(nullptr, nullptr, base->bitmap, nullptr, nullptr);
    if (imported->frames) {
      ImageHeader* frame = base->bitmap;
      base->bitmap = UndoCopyPart(frame->type, frame, 0, 0, frame->width, frame->height);
      ok = base->bitmap != nullptr;
      if (!ok) DocNoMemory();
    }
  }
  while (ok && imported->objects) {
    ObjectNode* node = imported->objects;
    DocDetachNode(imported, node);
    DocAppendObject(holder, node);
  }
  if (ok && !base->nodeMask) {
    base->nodeMask = MakeFullMask(base->bitmap);
    ok = base->nodeMask != nullptr;
  }
  // Converted while the record's palette, which a paletted file's images show, is still there.
  for (ObjectNode* n = ok ? holder->objects : nullptr; n; n = n->next) {
    if (!PasteConvertNode(target, IMPORT_DITHER, n)) {
      DocNoMemory();
      ok = false;
      break;
    }
    n->groupId = n->id;
    n->selected = 1;
  }
  // The record's own list was the one its nodes left: they are the holder's now.
  if (holder && holder->objects) imported->ownList = nullptr;
  DocFree(&imported);
  if (!ok) DocFree(&holder);
  return holder;
}

// The lower-left corner of the holder's bounds that centres its first node (the file's image) on
// the point; false when it lies outside 32 bits.
bool CornerCentringBase(const DocRecord* holder, POINT point, POINT* corner) {
  const RectL& image = holder->objects->rect;
  const RectL bounds = PasteBounds(holder);
  const POINT at = CentreRectAt(image, point);
  const int64_t x = int64_t{at.x} + bounds.x0 - image.x0;
  const int64_t y = int64_t{at.y} + bounds.bottom - image.bottom;
  if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return false;
  *corner = {int32_t(x), int32_t(y)};
  return true;
}

}  // namespace

CImportIntoCommand::CImportIntoCommand(CImageDocument* doc) : CFileCommand(doc, "") {
  dialogTitleId = STR_IMPORT_TITLE;
}

void CImportIntoCommand::ApplyArguments() {
  dropPoint.x = int32_t(dropPoint.x * document->scaleX);
  dropPoint.y = FromTop(document->record, int32_t(dropPoint.y * document->scaleY));
}

bool CImportIntoCommand::AskParameters() {
  allowPartial = 0;
  dialogOption2 = 0;
  dialogTitleId = STR_IMPORT_TITLE;
  const DocRecord* record = document ? document->record : nullptr;
  if (record == nullptr || DocGetActiveView(record) == nullptr) return false;
  dropPoint = ViewClientCentre(record);
  return CFileCommand::AskParameters();
}

void CImportIntoCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_IMPORT_INTO, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_PSTR VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, path, area.x0, area.top,
             area.x1, area.bottom, openKind, dropPoint.x, FromTop(document->record, dropPoint.y));
  CFileCommand::Commit();
}

int CImportIntoCommand::Do() {
  DocRecord* record = document ? document->record : nullptr;
  if (record == nullptr || record->objects == nullptr || !ImportFile()) return 0;
  DocRecord* imported = document->incomingRecord;
  document->incomingRecord = nullptr;
  DocRecord* holder = imported ? ImportedObjects(record, imported) : nullptr;
  if (holder == nullptr) return 0;
  POINT corner;
  if (!CornerCentringBase(holder, dropPoint, &corner) ||
      !PastePlaceNodes(record, holder, corner, &insertedArea)) {
    DocFree(&holder);
    FrameError(ResLoadString(STR_PLACE_PAST_RANGE));
    return 0;
  }
  InsertPlacedObjects(this, holder, STR_IMPORT_TITLE, &insertedArea);
  return 1;
}

void CImportIntoCommand::Done(int value) {
  DocRecord* record = document ? document->record : nullptr;
  if (value && DocIsIdle(record)) {
    DocHooksOf().notifyPanels1233();
    DocRefreshOutlines(DocGetActiveView(record), record, &insertedArea);
    if (DocHooksOf().currentToolId() == TOOL_OBJECT_PICK)
      ShellHooksOf().refreshCurrentTool();
    else
      ShellHooksOf().notifyToolSettingsChanged(0);
    document->InvalidateViews(&insertedArea, 0);
  }
  CImageCommand::Done(value);
}
