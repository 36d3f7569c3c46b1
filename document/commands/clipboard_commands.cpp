#include "document/commands/clipboard_commands.h"

#include <cstdio>
#include <new>
#include <utility>

#include "automation/recording_driver.h"
#include "document/commands/floating_commands.h"
#include "document/commands/floating_undo.h"
#include "document/commands/node_composite.h"
#include "document/commands/object_list_undo.h"
#include "document/commands/pending_paste.h"
#include "document/commands/record_selection.h"
#include "document/commands/text_tool_command.h"
#include "document/commands/undo_settings.h"
#include "document/composite.h"
#include "document/coverage.h"
#include "document/doc_hooks.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/doc_report.h"
#include "document/doc_strings.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/editable.h"
#include "document/floating.h"
#include "document/image_like.h"
#include "document/node_groups.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/outlines.h"
#include "document/selection.h"
#include "document/tool_ids.h"
#include "document/transfer/clip_owner.h"
#include "document/transfer/clip_reader.h"
#include "document/transfer/clip_record.h"
#include "document/transfer/copy_records.h"
#include "document/transfer/paste_place.h"
#include "document/transfer/paste_readers.h"
#include "document/transfer/paste_text.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "tools/text_layout.h"
#include "tools/tool_state.h"

IMPLEMENT_DYNAMIC(CCopyCommand, CDocCommand)
IMPLEMENT_DYNAMIC(CCutCommand, CCopyCommand)
IMPLEMENT_DYNAMIC(CPasteCommand, CDocCommand)
IMPLEMENT_DYNAMIC(CPasteAsNewCommand, CDocCommand)
IMPLEMENT_DYNAMIC(CPasteObjectCommand, CDocCommand)
IMPLEMENT_DYNAMIC(CPasteIntoCommand, CPasteObjectCommand)
IMPLEMENT_DYNAMIC(CPendingPasteUndo, CUndoRecord)

namespace {

constexpr UINT STR_PASTE = 5127;
constexpr UINT STR_PASTE_PAST_RANGE = 37520;  // ID_STR_PASTE_PAST_RANGE
constexpr int32_t TINY_OBJECT_PIXELS = 5;

// The record a cut or copy hands over and the area it comes from: the selected objects with the
// object pick tool, else the floating object (other tools), the masked area, and for a copy the
// whole image.
DocRecord* AreaRecord(DocRecord* record, int cut, RectL* bounds) {
  const bool pick = DocHooksOf().currentToolId() == TOOL_OBJECT_PICK;
  if (pick && DocCountSelected(record)) {
    DocSelectionBounds(bounds, record);
    return DocFromSelectedObjects(record, 0);
  }
  if (!pick && record->floating) {
    *bounds = record->floating->rect;
    return DocFromFloating(record, 0);
  }
  if (record->mask) {
    *bounds = record->maskBounds;
    return DocFromMaskArea(record, 0);
  }
  if (cut) return nullptr;
  *bounds = record->objects->rect;
  return DocCopyWholeImage(record);
}

// What the clipboard holds, read for the target, in a node holder (PasteHolder): the text
// given in place of the clipboard when there is one, else what the clipboard holds (a text
// pasted from there kept in `text`). Null when it cannot be opened or holds nothing to paste.
DocRecord* ReadClipboard(DocRecord* target, PastedText* text) {
  DocRecord* pasted = nullptr;
  ObjectNode* node = nullptr;
  if (!text->text.empty()) {
    node = PasteTextAsObject(TextCodesFromUtf8(text->text.c_str()), target, text->state);
  } else {
    CClipReader clip;
    if (!clip.IsOpen()) return nullptr;
    std::vector<uint16_t> codes;
    PasteFromDataObject(clip, 0, target, &pasted, &node, 0, text->state, &codes);
    if (node && !codes.empty()) text->text = TextCodesToUtf8(codes.data(), int(codes.size()));
  }
  return pasted || node ? PasteHolder(pasted, node) : nullptr;
}

// A paste of text records the paint colour (committed on its own) and the text tool's settings
// it laid the text out with, which the paste's own commit takes along.
void RecordTextLayout(CCommand* command, const PastedText& text) {
  RecordColorSelection(1, command->document, nullptr, 1);
  command->BeginRecording();
  RecordTextSettings(&command->document->recorder, text.state ? text.state : GetToolState());
}

// The paste's call, at the point (x, y from the top) when it has one, with the text when it
// pasted text (after the layout that text was set with).
void RecordPaste(CCommand* command, DISPID id, const POINT* at, const PastedText& text) {
  CRecordingDriver* recorder = &command->document->recorder;
  const bool withText = !text.text.empty();
  if (withText) RecordTextLayout(command, text);
  if (at && withText)
    AutoInvoke(recorder, id, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4 VTS_PSTR, at->x,
               at->y, text.text.c_str());
  else if (at)
    AutoInvoke(recorder, id, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4, at->x, at->y);
  else if (withText)
    AutoInvoke(recorder, id, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PSTR, text.text.c_str());
  else
    AutoInvoke(recorder, id, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

// The pasted objects, selected, in groups of this run's ids.
void RenumberGroups(DocRecord* holder) {
  NodeRenumberGroups(holder->objects);
  for (ObjectNode* n = holder->objects; n; n = n->next) n->selected = 1;
}

// The holder's objects as one node, taken out of the holder: its only node, or a new node of
// their bounds into which each is drawn through its mask; null when memory runs out (reported).
ObjectNode* OneNode(DocRecord* holder) {
  ObjectNode* first = holder->objects;
  if (!first->next) {
    DocDetachNode(holder, first);
    return first;
  }
  const RectL bounds = PasteBounds(holder);
  const int32_t w = RectWidth(bounds), h = RectHeight(bounds);
  ImageHeader* image = CreateImageLike(NodeTop(first)->bitmap, w, h);
  ObjectNode* made = image ? NodeCreate(image) : nullptr;
  if (!made) {
    if (image) ImgFree(image);
    DocNoMemory();
    return nullptr;
  }
  made->nodeMask = ImageNewFilled(IMG_MASK8, w, h, 0);
  DrawContext* ctx = made->nodeMask ? DocNewContext() : nullptr;
  bool drawn = ctx != nullptr;
  for (ObjectNode* n = first; drawn && n; n = n->next)
    drawn = CompositeNode(ctx, made->bitmap, made->nodeMask, n->rect.x0 - bounds.x0,
                          n->rect.bottom - bounds.bottom, n->bitmap, n, NodeOpacityCut(n), 0);
  if (ctx) CtxFree(ctx);
  if (!drawn) {
    NodeFree(&made);
    DocNoMemory();
    return nullptr;
  }
  made->rect = made->box = bounds;
  return made;
}

// A paste whose picture would reach past the furthest place an image holds (a script's far
// corner for a picture wider or higher than the image) fails before anything changes, and says
// so.
void PlacementFailed() { FrameError(ResLoadString(STR_PASTE_PAST_RANGE)); }

int32_t FromTop(const DocRecord* record, int32_t y) {
  return (record ? record->height : 0) - y - 1;
}

}  // namespace

CCopyCommand::CCopyCommand(CImageDocument* doc) : CDocCommand(doc) {
  // A copy changes nothing: it keeps the undo list as it is.
  unlisted = 1;
}

void CCopyCommand::Commit() {
  AutoInvoke(&document->recorder, cut ? AUTO_ID_CUT : AUTO_ID_COPY, DISPATCH_METHOD, VT_EMPTY,
             nullptr, nullptr);
  CDocCommand::Commit();
}

int CCopyCommand::Do() {
  DocRecord* record = document ? document->record : nullptr;
  if (!record || !record->objects) return 0;
  RectL bounds = {0, 0, -1, 0};
  DocRecord* copy = AreaRecord(record, cut, &bounds);
  if (!copy) return 0;
  if (!ClipOfferRecord(copy)) {
    DocFree(&copy);
    return 0;
  }
  POSITION pos = CImageDocument::GetFirstDocumentPosition();
  while (pos) CImageDocument::GetNextDocument(pos)->clipboardSource = 0;
  document->clipboardSource = 1;
  document->clipboardX = bounds.x0;
  document->clipboardY = bounds.bottom;
  return 1;
}

CCutCommand::CCutCommand(CImageDocument* doc) : CCopyCommand(doc) { cut = 1; }

bool CCutCommand::CanRun(CImageDocument* doc) {
  if (!CanEditDocument(doc) || !doc->record) return false;
  if (DocHooksOf().currentToolId() == TOOL_OBJECT_PICK && DocCountSelected(doc->record))
    return true;
  return doc->record->mask != nullptr;
}

bool CPasteCommand::CanRun(CImageDocument* doc) {
  return CanEditDocument(doc) && doc->record && ClipHasImage();
}

CPasteCommand::~CPasteCommand() { DocFree(&m_holder); }

bool CPasteCommand::Prepare() {
  DocRecord* record = document ? document->record : nullptr;
  if (!record || !CDocCommand::Prepare()) return false;
  DocFree(&m_holder);
  m_holder = ReadClipboard(record, &pastedText);
  if (!m_holder || !PasteMatchImageType(record, m_holder)) return false;
  if (!originGiven) sourceOrigin = CentreRectAt(PasteBounds(m_holder), centre);
  return true;
}

void CPasteCommand::ApplyArguments() {
  sourceOrigin.x = int32_t(sourceOrigin.x * document->scaleX);
  sourceOrigin.y = FromTop(document->record, int32_t(sourceOrigin.y * document->scaleY));
}

void CPasteCommand::Commit() {
  const POINT at = {sourceOrigin.x, FromTop(document->record, sourceOrigin.y)};
  RecordPaste(this, AUTO_ID_PASTE, &at, pastedText);
  CDocCommand::Commit();
}

int CPasteCommand::Do() {
  DocRecord* record = document ? document->record : nullptr;
  DocRecord* holder = m_holder;
  if (!record || !holder) return 0;
  if (!PastePlaceNodes(record, holder, sourceOrigin, &pastedArea)) {
    PlacementFailed();
    return 0;
  }
  m_holder = nullptr;
  RenumberGroups(holder);
  InsertPlacedObjects(this, holder, STR_PASTE, &pastedArea);
  return 1;
}

void InsertPlacedObjects(CCommand* command, DocRecord* holder, UINT undoText, RectL* area) {
  CImageDocument* document = command->document;
  DocRecord* record = document->record;
  CObjectTransferUndo* undo = nullptr;
  if (command->ReleaseUndo()) {
    undo = new (std::nothrow) CObjectTransferUndo(document, nullptr, undoText, holder, *area);
    command->undoRecord = undo;
    if (!undo)
      DocNoMemory();
    else if (!command->PrepareUndo())
      undo = nullptr;
  }
  // The undo record has kept the selection that its undo gives back.
  DocSelectAll(record, 0);
  DocMoveNodesFrom(record, holder, 0);
  // The emptied holder is the undo record's once it kept the ids.
  if (!undo) DocFree(&holder);
  if (DocObjectModes(record) & DOC_OBJECTS_SELECT_VISIBLE) {
    RectL given = {0, 0, -1, 0};
    DocMakeOnlyEditable(&given, record, DocObjectAtPoint(record, nullptr, 0));
    RectUnion(area, area, &given);
  }
  if (undo) undo->bounds = *area;
  DocUpdateCoverage(record, area);
  DocAttachMask(record, nullptr);
  DocSetModified(record, 1);
}

void CPasteCommand::Done(int value) {
  DocRecord* record = document ? document->record : nullptr;
  if (value && DocIsIdle(record)) {
    DocRefreshOutlines(DocGetActiveView(record), record, &pastedArea);
    DocHooksOf().notifyPanels1233();
    document->InvalidateViews(&pastedArea, 0);
    if (DocHooksOf().currentToolId() != TOOL_OBJECT_PICK)
      ShellHooksOf().sendFrameCommand(TOOL_OBJECT_PICK);
  }
  CDocCommand::Done(value);
}

int PasteAsNewDocument(const IDataObject* dropped) {
  DocRecord* record = nullptr;
  ObjectNode* node = nullptr;
  if (dropped) {
    PasteFromDataObject(*dropped, 1, nullptr, &record, &node, 1);
  } else {
    CClipReader clip;
    if (!clip.IsOpen()) return 0;
    PasteFromDataObject(clip, 0, nullptr, &record, &node, 1);
  }
  if (node) record = DocCreateFromNode(node);
  if (!record) return 0;
  // The copy's own base came along as the first object; a base of a few pixels is no content.
  if (ObjectNode* first = !dropped && g_clipRecord ? record->objects->next : nullptr;
      first && int64_t{RectWidth(first->rect)} * RectHeight(first->rect) < TINY_OBJECT_PIXELS) {
    DocUnlinkObject(record, first);
    NodeFree(&first);
  }
  char name[RES_STRING_MAX + 16];
  for (ObjectNode* n = record->objects; n; n = n->next) {
    snprintf(name, sizeof name, ResLoadString(DOC_STR_OBJECT_NAME), int(n->id));
    NodeSetName(n, name);
  }
  NodeSetName(record->objects, ResLoadString(DOC_STR_BASE_NAME));
  record->savedToFile = 0;
  record->fileName[0] = 0;
  DocMakeUntitledName(record->fileName);
  if (!ShellHooksOf().openDocWindow(record)) {
    DocFree(&record);
    return 0;
  }
  DocSetModified(record, 1);
  return 1;
}

CPasteAsNewCommand::CPasteAsNewCommand(CImageDocument* doc) : CDocCommand(doc) {
  // It opens another document and leaves this one's undo list alone.
  unlisted = 1;
}

void CPasteAsNewCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_PASTE_AS_NEW, DISPATCH_METHOD, VT_EMPTY, nullptr,
             nullptr);
  CDocCommand::Commit();
}

CPasteObjectCommand::~CPasteObjectCommand() { NodeFree(&pastedNode); }

bool CPasteObjectCommand::CanRun(CImageDocument* doc) { return CPasteCommand::CanRun(doc); }

bool CPasteObjectCommand::ReadNode() {
  DocRecord* record = document ? document->record : nullptr;
  if (!record) return false;
  NodeFree(&pastedNode);
  DocRecord* holder = ReadClipboard(record, &pastedText);
  if (!holder) return false;
  if (PasteMatchImageType(record, holder)) pastedNode = OneNode(holder);
  DocFree(&holder);
  if (!pastedNode) return false;
  // A group of its own: the copy's group id would join every paste of it into one group.
  pastedNode->groupId = pastedNode->id;
  return true;
}

bool CPasteObjectCommand::Prepare() {
  if (!CDocCommand::Prepare() || !ReadNode()) return false;
  // A paste where the copy came from is recorded by the centre that puts it there.
  const RectL& rect = pastedNode->rect;
  if (originGiven)
    centre = {sourceOrigin.x - (rect.x0 - rect.x1) / 2,
              sourceOrigin.y - (rect.bottom - rect.top) / 2};
  return true;
}

void CPasteObjectCommand::ApplyArguments() {
  centre.x = int32_t(centre.x * document->scaleX);
  centre.y = FromTop(document->record, int32_t(centre.y * document->scaleY));
}

void CPasteObjectCommand::Commit() {
  const POINT at = {centre.x, FromTop(document->record, centre.y)};
  RecordPaste(this, AUTO_ID_PASTE_OBJECT, &at, pastedText);
  CDocCommand::Commit();
}

int CPasteObjectCommand::Do() {
  DocRecord* record = document ? document->record : nullptr;
  if (!record || !pastedNode) return 0;
  RectL& rect = pastedNode->rect;
  int32_t dx, dy;
  if (!PasteMoveFor(rect, centre, true, &dx, &dy)) {
    PlacementFailed();
    return 0;
  }
  NodeMoveBy(pastedNode, dx, dy);
  pastedNode->box = rect;
  pastedArea = rect;
  if (ReleaseUndo()) {
    // The whole mask the floating object replaces comes back with the undo: what of it, and of
    // the pasted area, lies in the image.
    RectL kept;
    RectUnion(&kept, &pastedArea, &record->maskBounds);
    const RectL image = {0, record->height - 1, record->width - 1, 0};
    if (!RectIntersect(&kept, &kept, &image)) kept = {0, 0, -1, 0};
    undoRecord = new (std::nothrow) CFloatNodeUndo(document, nullptr, STR_PASTE, nullptr, kept);
    if (!undoRecord)
      DocNoMemory();
    else
      PrepareUndo();
  }
  ObjectNode* node = pastedNode;
  pastedNode = nullptr;
  if (!DocSetFloating(record, node)) {
    NodeFree(&node);
    return 0;
  }
  // The floating object shows there (an undo record marks only what it keeps of the image).
  DocAddDirtyRect(record, &pastedArea);
  return 1;
}

void CPasteObjectCommand::Done(int value) {
  DocRecord* record = document ? document->record : nullptr;
  if (value && DocIsIdle(record)) {
    DocRedrawMask(DocGetActiveView(record), record, &pastedArea, 0);
    document->InvalidateViews(&pastedArea, 0);
    DocHooksOf().notifyPanels1233();
    DocHooksOf().notifyPanels1250();
  }
  CDocCommand::Done(value);
}

bool CPasteIntoCommand::CanRun(CImageDocument* doc) {
  return CPasteObjectCommand::CanRun(doc) && doc->record->mask;
}

bool CPasteIntoCommand::Prepare() { return ReadNode() && CDocCommand::Prepare(); }

void CPasteIntoCommand::Commit() {
  RecordPaste(this, AUTO_ID_PASTE_INTO, nullptr, pastedText);
  CDocCommand::Commit();
}

int CPasteIntoCommand::Do() {
  DocRecord* record = document ? document->record : nullptr;
  if (!record || !record->mask || !pastedNode) return 0;
  if (!record->floating) {
    auto* lift = new (std::nothrow) CFloatSelectionCommand(document);
    if (lift) {
      lift->x = record->maskBounds.x0;
      lift->y = record->maskBounds.bottom;
    }
    // The lift is undone after the paste, as a merge before a command is, so that the undo
    // leaves no floating object behind.
    if (!RunStepFirst(lift, [&]() -> CUndoRecord* {
          DocAddDirtyRect(record, &record->maskBounds);
          return new (std::nothrow)
              CFloatNodeUndo(document, nullptr, STR_PASTE, nullptr, record->maskBounds);
        })) {
      return 0;
    }
  }
  if (!record->floating) return 0;
  pastedArea = record->maskBounds;
  if (ReleaseUndo()) {
    undoRecord = new (std::nothrow) CPendingPasteUndo(document, nullptr, STR_PASTE);
    if (!undoRecord)
      DocNoMemory();
    else
      PrepareUndo();
  }
  auto* place = new (std::nothrow) CPlacePasteCommand(document);
  if (!place) {
    DocNoMemory();
    return 0;
  }
  place->node = pastedNode;
  pastedNode = nullptr;
  if (!place->Run(0)) {
    delete place;
    return 0;
  }
  return 1;
}

void CPasteIntoCommand::Done(int value) {
  if (value && DocIsIdle(document->record)) DocRedrawPendingPaste(document);
  CPasteObjectCommand::Done(value);
}

CPendingPasteUndo::~CPendingPasteUndo() {
  NodeFree(&floatingCopy);
  PendingPasteFree(&pendingPaste);
}

bool CPendingPasteUndo::Save() {
  DocRecord* record = document->record;
  if (!record || !record->floating) return false;
  floatingCopy = NodeDuplicate(record->floating);
  if (!floatingCopy) {
    UndoOutOfMemory(record);
    return false;
  }
  pendingPaste = document->pendingPaste;
  document->pendingPaste = nullptr;
  return true;
}

bool CPendingPasteUndo::Restore(int fromState) {
  DocRecord* record = document->record;
  if (fromState == 0 || !record) return false;
  // The floating object's pixels change over the place it leaves and the one it takes.
  RectL changed = record->floating ? record->floating->rect : RectL{0, 0, -1, 0};
  std::swap(record->floating, floatingCopy);
  std::swap(document->pendingPaste, pendingPaste);
  if (record->floating) RectUnion(&changed, &changed, &record->floating->rect);
  if (RectIsEmpty(&changed)) return true;
  DocAddDirtyRect(record, &changed);
  if (DocIsIdle(record)) {
    document->InvalidateViews(&changed, 0);
    DocRedrawPendingPaste(document);
  }
  return true;
}
