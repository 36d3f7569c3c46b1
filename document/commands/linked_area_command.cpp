/*
 * Swaps the loaded part of a linked image for another part of it. The area comes from the dialog
 * or from a script's four numbers; Do writes the present area back and loads the new one into the
 * document's incoming record, and Done either puts that record in place or frees it. Two records
 * can refer to the same linked image meanwhile, so Done clears the pointer in the one that is to
 * be freed.
 */
#include "document/commands/linked_area_command.h"

#include <cstdlib>
#include <new>

#include "automation/auto_arguments.h"
#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/recording_driver.h"
#include "document/commands/auto_protocol.h"
#include "document/commands/whole_image_command.h"
#include "document/doc_info.h"
#include "document/doc_modes.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/linked_image.h"
#include "document/linked_record.h"

IMPLEMENT_DYNAMIC(CLinkedAreaCommand, CImageCommand)

namespace {

constexpr DISPID AUTO_ID_LINKED_AREA = 147;

// The values of the linked image a choice or a load changes.
struct AreaValues {
  // The brace lists in ValuesOf and Do fill these by position; as all are int32_t, a changed order
  // would still compile and mix up the values.
  int32_t left, top, right, bottom, wantWidth, wantHeight, originX, originY;
};

AreaValues ValuesOf(const LinkedImage* l) {
  return {l->areaLeft, l->areaTop, l->areaRight, l->areaBottom, l->wantWidth, l->wantHeight, l->originX, l->originY};
}

void PutValues(LinkedImage* l, const AreaValues& v) {
  l->areaLeft = v.left;
  l->areaTop = v.top;
  l->areaRight = v.right;
  l->areaBottom = v.bottom;
  l->wantWidth = v.wantWidth;
  l->wantHeight = v.wantHeight;
  l->originX = v.originX;
  l->originY = v.originY;
}

void LinkedArea(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  auto* command = AutoMade(new (std::nothrow) CLinkedAreaCommand(doc));
  // Script arguments set the area alone; the load size and origin stay 0 for Do to derive.
  AutoTakeOrAsk(server, command, 4, [&] { command->area = {args.Int(0), args.Int(1), args.Int(2), args.Int(3)}; });
  AutoRunCommand(server, command);
}

// The type string, the count 4 and the indexes LinkedArea reads must agree.
const AutoMethodRow kRows[] = {
    {AUTO_ID_LINKED_AREA, "LinkedArea", VTS_I4 VTS_I4 VTS_I4 VTS_I4, 4, LinkedArea},
};

}  // namespace

CLinkedAreaCommand::CLinkedAreaCommand(CImageDocument* doc) : CImageCommand(doc) { unlisted = 1; }

bool CLinkedAreaCommand::CanRun(CImageDocument* doc) {
  return CanEditDocument(doc) && doc->record && doc->record->linkedImage &&
         doc->record->editMode == DOC_EDIT_IMAGE;
}

bool CLinkedAreaCommand::AskParameters() {
  DocRecord* record = document->record;
  LinkedImage* linked = record ? record->linkedImage : nullptr;
  // The question about losses comes first, so a false answer ends the command before anything is
  // written back.
  if (linked == nullptr || !AskLinkedImageLosses(document) || !DocWriteBackLinked(record)) return false;
  const AreaValues kept = ValuesOf(linked);
  const bool chosen = LinkedImageChooseArea(linked, record->fileName) != 0;
  // The chooser leaves its result in the linked image itself. It is copied into the command and
  // the former values are put back below, chosen or not, so that the linked image goes on
  // describing the area still loaded until Do runs.
  if (chosen) {
    area = {linked->areaLeft, linked->areaTop, linked->areaRight, linked->areaBottom};
    loadWidth = linked->wantWidth;
    loadHeight = linked->wantHeight;
    loadX = linked->originX;
    loadY = linked->originY;
  }
  PutValues(linked, kept);
  return chosen;
}

void CLinkedAreaCommand::Commit() {
  // Only the corners are recorded; a replay therefore gets its load size and origin from them in
  // Do.
  AutoInvoke(&document->recorder, AUTO_ID_LINKED_AREA, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_I4 VTS_I4, area.x0, area.top, area.x1, area.bottom);
  CCommand::Commit();
}

int CLinkedAreaCommand::Do() {
  DocRecord* record = document->record;
  LinkedImage* linked = record ? record->linkedImage : nullptr;
  if (linked == nullptr || !DocWriteBackLinked(record)) return 0;
  // Zero means that no dialog gave a size. The corners are inclusive, so x0 100 and x1 299 load
  // 200 columns from 100, one image pixel to each loaded one.
  if (loadWidth == 0) {
    loadWidth = std::abs(area.x1 - area.x0) + 1;
    loadX = area.x0;
  }
  if (loadHeight == 0) {
    loadHeight = std::abs(area.bottom - area.top) + 1;
    loadY = area.top;
  }
  const AreaValues kept = ValuesOf(linked);
  PutValues(linked, {area.x0, area.top, area.x1, area.bottom, loadWidth, loadHeight, loadX, loadY});
  // Both the check and the load read the values from the linked image, so these must be put in
  // first and taken out again on failure.
  DocRecord* incoming = LinkedImageAreaValid(linked) ? DocFromLinkedImage(linked) : nullptr;
  if (incoming == nullptr) {
    PutValues(linked, kept);
    return 0;
  }
  incoming->xResolution = record->xResolution;
  incoming->yResolution = record->yResolution;
  document->incomingRecord = incoming;
  return 1;
}

void CLinkedAreaCommand::Done(int value) {
  CImageCommand::Done(value);
  DocRecord* incoming = document->incomingRecord;
  document->incomingRecord = nullptr;
  if (incoming == nullptr) return;
  if (!value) {
    // The linked image stays the current record's.
    incoming->linkedImage = nullptr;
    DocFree(&incoming);
    return;
  }
  // The entries of the undo list belong to the area that went.
  document->ClearUndo(0);
  // Detached from the old record before the exchange, so that freeing the replaced record leaves
  // the linked image to the incoming one. If the exchange fails, the pointer goes back and the
  // incoming record is freed without it.
  LinkedImage* linked = document->record->linkedImage;
  document->record->linkedImage = nullptr;
  DocRecord* replaced = nullptr;
  if (!document->ReplaceRecordKeepName(incoming, &replaced)) {
    document->record->linkedImage = linked;
    incoming->linkedImage = nullptr;
    DocFree(&incoming);
    return;
  }
  DocFree(&replaced);
  DocSetModified(document->record, 0);
}

void LinkedAreaRegisterMethods() { AutoRegisterMethods(kRows); }
