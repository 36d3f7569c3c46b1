// The clipboard commands: a copy pasted back as a new object at its place or centred in
// another document, a cut cleared to the paper and undone, pictures of other programs read by
// their type (damaged ones refused), and the Edit items enabled by what they can do.
#include "document/commands/clipboard_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "automation/auto_errors.h"
#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/command_history.h"
#include "document/change_type.h"
#include "document/commands/clipboard_methods.h"
#include "document/commands/command_methods.h"
#include "document/commands/floating_commands.h"
#include "document/commands/pending_paste.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/floating.h"
#include "document/commands/object_ids.h"
#include "document/commands/undo_settings.h"
#include "document/composite.h"
#include "document/object_node.h"
#include "document/selection.h"
#include "document/tool_ids.h"
#include "document/transfer/clip_owner.h"
#include "document/transfer/clip_record.h"
#include "document/transfer/paste_readers.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/base/bytes.h"
#include "platform/gdi/bitmap.h"
#include "platform/kernel/memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/menu.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/palettes/palette.h"
#include "tests/document/docclass/menu_item.h"
#include "tests/document/docclass/opened_windows.h"
#include "tests/document/docclass/clipboard_fixture.h"

namespace cmd_test {
namespace {

// A packed bottom-up DIB: header fields as given, the table, then `rows` (padded rows).
std::vector<uint8_t> Dib(int32_t width, int32_t height, int bits,
                         const std::vector<uint32_t>& table, const std::vector<uint8_t>& rows,
                         uint32_t colorsUsed, uint32_t compression = 0) {
  std::vector<uint8_t> dib(40 + 4 * table.size());
  LePutU32(&dib[0], 40);
  LePutU32(&dib[4], uint32_t(width));
  LePutU32(&dib[8], uint32_t(height));
  LePutU16(&dib[12], 1);
  LePutU16(&dib[14], uint32_t(bits));
  LePutU32(&dib[16], compression);
  LePutU32(&dib[24], 3780);
  LePutU32(&dib[28], 3780);
  LePutU32(&dib[32], colorsUsed);
  for (size_t i = 0; i < table.size(); ++i) LePutU32(&dib[40 + 4 * i], table[i]);
  dib.insert(dib.end(), rows.begin(), rows.end());
  return dib;
}

std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

uint32_t RowBytes(int32_t width, int bits) { return (uint32_t(width) * bits + 31) / 32 * 4; }

// Rows of `bits` with pixel byte values counting up from `start`.
std::vector<uint8_t> CountingRows(int32_t width, int32_t height, int bits, uint8_t start) {
  const uint32_t stride = RowBytes(width, bits);
  std::vector<uint8_t> rows(stride * height, 0);
  uint8_t v = start;
  for (int32_t y = 0; y < height; ++y)
    for (uint32_t i = 0; i < (uint32_t(width) * bits + 7) / 8; ++i) rows[y * stride + i] = v++;
  return rows;
}

std::vector<uint32_t> GreyRamp() {
  std::vector<uint32_t> t(256);
  for (uint32_t i = 0; i < 256; ++i) t[i] = i * 0x010101;
  return t;
}

TEST_F(ClipboardCommands, ACopyPastesBackAtItsPlaceAndCentredInAnotherDocument) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  DocRecord* record = doc->record;
  MaskRect(record, kArea);
  const std::vector<uint8_t> source = AreaBytes(record->objects->bitmap, kArea);
  doc->OnEditCopy();
  ASSERT_NE(g_clipRecord, nullptr);
  EXPECT_TRUE(ClipOwnsClipboard());
  EXPECT_EQ(doc->clipboardSource, 1);
  EXPECT_EQ(doc->clipboardX, kArea.x0);
  EXPECT_EQ(doc->clipboardY, kArea.bottom);
  EXPECT_EQ(doc->GetUndoTop(), nullptr) << "a copy keeps the undo list as it is";

  doc->OnEditPaste();
  ASSERT_EQ(ObjectCount(record), 1);
  const ObjectNode* pasted = record->objects->next;
  EXPECT_EQ(pasted->rect.x0, kArea.x0);
  EXPECT_EQ(pasted->rect.bottom, kArea.bottom);
  EXPECT_EQ(pasted->rect.x1, kArea.x1);
  EXPECT_EQ(pasted->rect.top, kArea.top);
  EXPECT_TRUE(pasted->selected);
  EXPECT_EQ(AreaBytes(pasted->bitmap, {0, 9, 9, 0}), source);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(ObjectCount(record), 0);
  ASSERT_EQ(doc->Redo(), 1);
  ASSERT_EQ(ObjectCount(record), 1);
  EXPECT_EQ(AreaBytes(record->objects->next->bitmap, {0, 9, 9, 0}), source);

  // Another document takes the copy centred on its middle (no view) in its own pixel type.
  CImageDocument* grey = NewImageDocument(IMG_GRAY8, 60, 50);
  EXPECT_EQ(grey->clipboardSource, 0);
  grey->OnEditPaste();
  ASSERT_EQ(ObjectCount(grey->record), 1);
  const ObjectNode* centred = grey->record->objects->next;
  EXPECT_EQ(centred->rect.x0, 26);
  EXPECT_EQ(centred->rect.bottom, 21);
  EXPECT_EQ(centred->bitmap->type, IMG_GRAY8);
}

// The copy's record once took the palette of the image it copied, and a paste freed the
// palette its nodes showed: the first paste drew black, the next read freed memory.
TEST_F(ClipboardCommands, PastesOfAPalettedCopyLeaveTheClipboardsPaletteWhole) {
  CImageDocument* doc = NewImageDocument(IMG_PALETTED, 40, 30);
  DocRecord* record = doc->record;
  MaskRect(record, kArea);
  const std::vector<uint8_t> source = AreaColours(record->objects->bitmap, kArea);
  doc->OnEditCopy();
  ASSERT_NE(g_clipRecord, nullptr);
  const int colours = PalGetCount(g_clipRecord->palette);
  for (int paste = 1; paste <= 2; ++paste) {
    doc->OnEditPaste();
    ASSERT_EQ(ObjectCount(record), paste);
    EXPECT_EQ(PalGetCount(g_clipRecord->palette), colours);
    const ObjectNode* pasted = record->objects->next;
    for (int k = 1; k < paste; ++k) pasted = pasted->next;
    EXPECT_EQ(pasted->bitmap->palette, record->palette);
    EXPECT_EQ(AreaColours(pasted->bitmap, {0, 9, 9, 0}), source) << "paste " << paste;
  }
  ASSERT_EQ(doc->Undo(), 1);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(ObjectCount(record), 2);
}

TEST_F(ClipboardCommands, ACutClearsTheAreaToThePaperAndUndoBringsItBack) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  DocRecord* record = doc->record;
  ImageHeader* base = record->objects->bitmap;
  const uint64_t before = ImageHash(base);
  const std::vector<uint8_t> area = AreaBytes(base, kArea);
  // Without mask or selection there is nothing to cut.
  doc->OnEditCut();
  EXPECT_EQ(g_clipRecord, nullptr);
  EXPECT_EQ(ImageHash(base), before);

  MaskRect(record, kArea);
  doc->OnEditCut();
  ASSERT_NE(g_clipRecord, nullptr);
  EXPECT_EQ(AreaBytes(base, kArea), std::vector<uint8_t>(area.size(), 255)) << "white paper";
  EXPECT_EQ(record->mask, nullptr);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(ImageHash(base), before);
  ASSERT_NE(record->mask, nullptr);

  // The cut area pastes back as it was.
  doc->OnEditPaste();
  ASSERT_EQ(ObjectCount(record), 1);
  EXPECT_EQ(AreaBytes(record->objects->next->bitmap, {0, 9, 9, 0}), area);
}

TEST_F(ClipboardCommands, PasteIntoShowsTheCopyInsideTheSelectionAndPasteAsObjectFloatsIt) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  MaskRect(doc->record, kArea);
  const std::vector<uint8_t> source = AreaBytes(doc->record->objects->bitmap, kArea);
  doc->OnEditCopy();

  CImageDocument* into = NewImageDocument(IMG_RGB24, 60, 50, 2);
  DocRecord* record = into->record;
  const RectL selection = {20, 39, 39, 20};
  const RectL centred = {25, 34, 34, 25};
  const std::vector<uint8_t> under = AreaBytes(record->objects->bitmap, centred);
  MaskRect(record, selection);
  into->OnEditPasteInto();
  ASSERT_NE(record->floating, nullptr);
  ASSERT_NE(into->pendingPaste, nullptr);
  const RectL placed = into->pendingPaste->node->rect;
  EXPECT_EQ(placed.x0, centred.x0);
  EXPECT_EQ(placed.top, centred.top);
  EXPECT_EQ(AreaBytes(record->floating->bitmap, {5, 14, 14, 5}), source);
  // Undone, the document is as it was: the selection in the image, nothing floating.
  ASSERT_EQ(into->Undo(), 1);
  EXPECT_EQ(into->pendingPaste, nullptr);
  EXPECT_EQ(record->floating, nullptr);
  EXPECT_EQ(AreaBytes(record->objects->bitmap, centred), under);
  EXPECT_TRUE(RectEqual(&record->maskBounds, &selection));
  ASSERT_EQ(into->Redo(), 1);
  ASSERT_NE(into->pendingPaste, nullptr);
  ASSERT_NE(record->floating, nullptr);
  EXPECT_EQ(into->pendingPaste->node->rect.x0, centred.x0);
  // Merged, the pasted pixels stay in the image inside the selection.
  auto* merge = new CMergeFloatingCommand(into);
  ASSERT_EQ(merge->Run(RUN_COMMIT), 1);
  EXPECT_EQ(record->floating, nullptr);
  EXPECT_EQ(AreaBytes(record->objects->bitmap, centred), source);

  CImageDocument* floated = NewImageDocument(IMG_RGB24, 60, 50, 3);
  floated->OnEditPasteObject();
  ASSERT_NE(floated->record->floating, nullptr);
  EXPECT_EQ(floated->record->floating->rect.x0, 26);
  EXPECT_EQ(floated->record->floating->rect.bottom, 21);
  EXPECT_EQ(AreaBytes(floated->record->floating->bitmap, {0, 9, 9, 0}), source);
  EXPECT_EQ(floated->record->maskBounds.x0, 26);
  ASSERT_EQ(floated->Undo(), 1);
  EXPECT_EQ(floated->record->floating, nullptr);
  EXPECT_EQ(ObjectCount(floated->record), 0);
}

// The undo record of the pending paste, toggled alone, marks the floating object's place
// dirty: the composite shows the object as it was before the paste again, then as pasted.
TEST_F(ClipboardCommands, ThePendingPastesUndoRecordDrawsTheFloatingObjectsPlaceAnew) {
  CImageDocument* into = CopiedToSelection();
  DocRecord* record = into->record;
  const RectL selection = kSelection;
  ASSERT_EQ(DocBuildComposite(record, 0), 1);
  const std::vector<uint8_t> before = AreaBytes(record->composite, selection);
  into->OnEditPasteInto();
  ASSERT_NE(into->pendingPaste, nullptr);
  ASSERT_EQ(DocBuildComposite(record, 0), 1);
  const std::vector<uint8_t> pasted = AreaBytes(record->composite, selection);
  ASSERT_NE(pasted, before);
  CUndoRecord* pending = into->GetUndoTop()->MainRecord();
  ASSERT_TRUE(pending->IsKindOf(RUNTIME_CLASS(CPendingPasteUndo)));
  ASSERT_TRUE(pending->Restore(UNDO_STATE_DONE));
  ASSERT_EQ(DocBuildComposite(record, 0), 1);
  EXPECT_EQ(AreaBytes(record->composite, selection), before);
  ASSERT_TRUE(pending->Restore(UNDO_STATE_UNDONE));
  ASSERT_EQ(DocBuildComposite(record, 0), 1);
  EXPECT_EQ(AreaBytes(record->composite, selection), pasted);
}

// Delete while a paste is pending cancels the paste: the floating object shows the selection
// it lifted again, without the pasted pixels, and still floats. The cancel once only dropped
// the pending paste, and the pasted pixels stayed in the floating object.
TEST_F(ClipboardCommands, CancellingAPasteIntoTheSelectionTakesThePastedPixelsBack) {
  CImageDocument* into = CopiedToSelection();
  DocRecord* record = into->record;
  const RectL selection = kSelection;
  const std::vector<uint8_t> lifted = AreaBytes(record->objects->bitmap, selection);
  into->OnEditPasteInto();
  ASSERT_NE(into->pendingPaste, nullptr);
  ASSERT_NE(AreaBytes(record->floating->bitmap, {0, 19, 19, 0}), lifted);
  into->OnEditDelete();
  EXPECT_EQ(into->pendingPaste, nullptr);
  ASSERT_NE(record->floating, nullptr);
  EXPECT_TRUE(RectEqual(&record->floating->rect, &selection));
  EXPECT_EQ(AreaBytes(record->floating->bitmap, {0, 19, 19, 0}), lifted);
}

// A paste over a floating object merges that object first, where it was moved to: undone, it
// floats again without the pasted one; redone, it is merged again under the pasted one, twice
// over.
TEST_F(ClipboardCommands, APasteOverAFloatingObjectUndoesAndRedoesItsMergeEachTime) {
  CImageDocument* doc = FloatingCopy();
  DocRecord* record = doc->record;
  ASSERT_NE(record->floating, nullptr);
  ASSERT_EQ(DocMoveFloating(record, 24, 2), 1);
  const std::string before = DocumentLook(record);
  doc->OnEditPasteObject();
  ASSERT_NE(record->floating, nullptr);
  const std::string after = DocumentLook(record);
  ASSERT_NE(after, before);
  for (int round = 1; round <= 2; ++round) {
    ASSERT_EQ(doc->Undo(), 1);
    EXPECT_EQ(DocumentLook(record), before) << round;
    ASSERT_EQ(doc->Redo(), 1);
    EXPECT_EQ(DocumentLook(record), after) << round;
  }
}

// One copy pasted as an object twice gives two objects of their own, each its own group, so
// that aligning them moves one onto the other.
TEST_F(ClipboardCommands, EachPasteAsObjectIsAnObjectOfItsOwn) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  MaskRect(doc->record, kArea);
  doc->OnEditCopy();
  for (int i = 0; i < 2; ++i) {
    doc->OnEditPasteObject();
    ASSERT_NE(doc->record->floating, nullptr);
    doc->OnObjectCommand(OBJ_ID_FLOAT_TO_OBJECT);
    ASSERT_EQ(doc->record->floating, nullptr);
  }
  ASSERT_EQ(ObjectCount(doc->record), 2);
  const ObjectNode* first = doc->record->objects->next;
  const ObjectNode* second = first->next;
  EXPECT_NE(first->id, second->id);
  EXPECT_NE(first->groupId, second->groupId);
  DocSelectAll(doc->record, 1);
  EXPECT_EQ(DocCountSelectedGroups(doc->record), 2);
}

TEST_F(ClipboardCommands, SelectedObjectsCopyToTheOriginAndPasteAsOneObject) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 60, 40);
  DocRecord* record = doc->record;
  ObjectNode* left = AddRandomObject(record, {10, 19, 29, 10}, 7, false);
  ObjectNode* right = AddRandomObject(record, {40, 24, 49, 5}, 8, true);
  left->selected = right->selected = 1;
  Shell().toolId = TOOL_OBJECT_PICK;
  doc->OnEditCopy();
  ASSERT_NE(g_clipRecord, nullptr);
  EXPECT_EQ(g_clipRecord->width, 40);
  EXPECT_EQ(g_clipRecord->height, 20);
  EXPECT_EQ(g_clipRecord->objects->bitmap->width, 2) << "a 2 x 2 base";
  ASSERT_EQ(ObjectCount(g_clipRecord), 2);
  const RectL a = g_clipRecord->objects->next->rect, b = g_clipRecord->objects->next->next->rect;
  EXPECT_EQ((std::vector<int32_t>{a.x0, a.bottom, a.x1, a.top}),
            (std::vector<int32_t>{0, 5, 19, 14}));
  EXPECT_EQ((std::vector<int32_t>{b.x0, b.bottom, b.x1, b.top}),
            (std::vector<int32_t>{30, 0, 39, 19}));

  // Pasted back, both land on their sources; as an object, one node of their bounds.
  doc->OnEditPaste();
  ASSERT_EQ(ObjectCount(record), 4);
  EXPECT_EQ(NodeTop(record->objects)->rect.x0, 40);
  EXPECT_EQ(AreaBytes(NodeTop(record->objects)->bitmap, {0, 19, 9, 0}),
            AreaBytes(right->bitmap, {0, 19, 9, 0}));
  // The pasted pair is the selection; undone, the sources are selected again.
  EXPECT_EQ(DocCountSelected(record), 2);
  EXPECT_FALSE(left->selected || right->selected);
  ASSERT_EQ(doc->Undo(), 1);
  ASSERT_EQ(ObjectCount(record), 2);
  EXPECT_TRUE(left->selected && right->selected);
  ASSERT_EQ(doc->Redo(), 1);
  ASSERT_EQ(ObjectCount(record), 4);
  EXPECT_EQ(DocCountSelected(record), 2);
  EXPECT_FALSE(left->selected || right->selected);
  CImageDocument* other = NewImageDocument(IMG_RGB24, 80, 60);
  other->OnEditPasteObject();
  ASSERT_NE(other->record->floating, nullptr);
  EXPECT_EQ(RectWidth(other->record->floating->rect), 40);
  EXPECT_EQ(RectHeight(other->record->floating->rect), 20);
  EXPECT_EQ(ObjectCount(other->record), 0);
}

TEST_F(ClipboardCommands, CopyAndPasteRecordAndAPlayedPasteLandsAtItsPlace) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  MaskRect(doc->record, kArea);
  doc->OnEditCopy();
  doc->OnEditPaste();
  ASSERT_EQ(doc->history->GetCount(), 2);
  EXPECT_EQ(doc->history->GetList().GetHead()->DispatchId(), AUTO_ID_COPY);
  CRecordedCommand* paste = doc->history->GetList().GetTail();
  ASSERT_EQ(paste->DispatchId(), AUTO_ID_PASTE);
  int32_t args[2];
  for (UINT i = 0; i < 2; ++i) {
    VARIANT v;
    VariantInit(&v);
    ASSERT_TRUE(paste->GetArgument(i, &v));
    args[i] = v.lVal;
  }
  EXPECT_EQ(args[0], kArea.x0);
  EXPECT_EQ(args[1], 30 - kArea.bottom - 1) << "counted from the top";

  g_automationServerClass = nullptr;  // the real server
  ClipboardRegisterMethods();
  CImageDocument* again = NewImageDocument(IMG_RGB24, 40, 30, 4);
  CAutomationServer* server = AutoServerCreate();
  ASSERT_NE(server, nullptr);
  server->SetDocument(again);
  server->SetExternal(0);
  EXPECT_EQ(CallMethod(server, AUTO_ID_PASTE, {args[0], args[1]}), 0);
  ASSERT_EQ(ObjectCount(again->record), 1);
  EXPECT_EQ(again->record->objects->next->rect.x0, kArea.x0);
  EXPECT_EQ(again->record->objects->next->rect.bottom, kArea.bottom);
  server->GetIDispatch(FALSE)->Release();

  // A paste centred in another document records where it went.
  CImageDocument* centred = NewImageDocument(IMG_RGB24, 60, 50, 5);
  centred->OnEditPaste();
  ASSERT_EQ(centred->history->GetCount(), 1);
  VARIANT v;
  VariantInit(&v);
  ASSERT_TRUE(centred->history->GetList().GetTail()->GetArgument(1, &v));
  EXPECT_EQ(v.lVal, 50 - 21 - 1);
}

// A script's paste point is held clear of overflow beside the image's sides, but a picture wider
// and higher than the image, put at the far end, would reach past 32 bits: the paste fails with
// its message before anything changes (the floating object it merged floats again) and nothing
// is recorded, at the image's own size and replayed at twice it; a picture that ends a pixel
// short of the range still lands there.
TEST_F(ClipboardCommands, APictureWiderThanTheImagePastedAtTheFarEndFailsUnchanged) {
  struct Case {
    const char* what;
    DISPID id;
    int32_t recordedWidth;  // the image is 40 x 30, recorded at 40 x 30 or 20 x 15
    int32_t x, y;
  };
  constexpr int32_t top = 59 - INT32_MAX;  // y counted down: the corner's bottom at max - 30
  const Case refused[] = {
      {"paste at the furthest corner right", AUTO_ID_PASTE, 40, INT32_MAX - 40, 0},
      {"paste at the furthest corner up", AUTO_ID_PASTE, 40, 0, top},
      {"paste a pixel past the range's end", AUTO_ID_PASTE, 40, INT32_MAX - 99, 0},
      {"paste an object about the furthest centre left", AUTO_ID_PASTE_OBJECT, 40,
       40 - INT32_MAX, 0},
      {"paste an object about the furthest centre up", AUTO_ID_PASTE_OBJECT, 40, 0, top},
      {"paste at twice the furthest corner right", AUTO_ID_PASTE, 20, (INT32_MAX - 40) / 2, 0},
      {"paste an object about twice the furthest centre up", AUTO_ID_PASTE_OBJECT, 20, 0,
       top / 2},
  };
  const Case run[] = {
      {"paste ending a pixel short of the range", AUTO_ID_PASTE, 40, INT32_MAX - 100, 0},
      {"paste an object ending there", AUTO_ID_PASTE_OBJECT, 40, INT32_MAX - 51, 0},
      {"paste at twice the corner ending two pixels short", AUTO_ID_PASTE, 20,
       (INT32_MAX - 100) / 2, 0},
  };
  ClipboardRegisterMethods();
  CommandsRegisterMethods();
  CImageDocument* doc = FloatingCopy();
  DocRecord* record = doc->record;
  ASSERT_NE(record->floating, nullptr);
  ClipboardOffer(CF_DIB, Dib(100, 80, 24, {}, CountingRows(100, 80, 24, 1), 0));
  CAutomationServer* server = ProgramServer(doc);
  ASSERT_NE(server, nullptr);
  server->SetFailedRunsRaise(1);
  const std::string look = DocumentLook(record);
  const int recorded = doc->history->GetCount();
  const CCommand* undoTop = doc->GetUndoTop();
  const auto recordedAt = [&](int32_t width) {
    ASSERT_EQ(CallMethod(server, 344, {width, width * 3 / 4}), 0);
  };
  for (const Case& c : refused) {
    recordedAt(c.recordedWidth);
    const unsigned reports = ReportErrorCount();
    EXPECT_EQ(CallMethod(server, c.id, {c.x, c.y}), AUTO_ERROR_REFUSED) << c.what;
    EXPECT_EQ(ReportErrorCount(), reports + 1) << c.what;
    EXPECT_EQ(DocumentLook(record), look) << c.what;
    EXPECT_EQ(doc->history->GetCount(), recorded) << c.what;
    EXPECT_EQ(doc->GetUndoTop(), undoTop) << c.what;
  }
  for (const Case& c : run) {
    recordedAt(c.recordedWidth);
    EXPECT_EQ(CallMethod(server, c.id, {c.x, c.y}), 0) << c.what;
    const ObjectNode* pasted = c.id == AUTO_ID_PASTE ? NodeTop(record->objects) : record->floating;
    ASSERT_NE(pasted, nullptr) << c.what;
    EXPECT_EQ(pasted->rect.x1, c.recordedWidth == 40 ? INT32_MAX - 1 : INT32_MAX - 2) << c.what;
    EXPECT_EQ(RectWidth(pasted->rect), 100) << c.what;
  }
  EXPECT_EQ(ObjectCount(record), 2);
  server->GetIDispatch(FALSE)->Release();
}

// A picture of another program pasted as an object beyond the image's edges, partly or wholly,
// where a script may put it: its redo put it back held partly inside the image, and so did the
// undo of a move from there. Wholly outside, and with nothing selected, the paste and a stamp
// there found nothing of the image to keep for their undo and kept no undo.
TEST_F(ClipboardCommands, APictureSetBeyondTheImagesEdgesUndoesAndRedoesInPlace) {
  ClipboardOffer(CF_DIB, Dib(12, 10, 24, {}, CountingRows(12, 10, 24, 1), 0));
  for (const bool emptySelection : {false, true})
    ExpectPastesBeyondTheEdgesUndoAndRedoInPlace("picture", emptySelection);
}

TEST_F(ClipboardCommands, PasteAsNewOpensAnUntitledModifiedDocumentOfTheCopy) {
  OpenedWindows windows;
  std::vector<DocRecord*>& opened = OpenedWindows::Records();
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  MaskRect(doc->record, kArea);
  const std::vector<uint8_t> source = AreaBytes(doc->record->objects->bitmap, kArea);
  doc->OnEditCopy();
  ASSERT_EQ(PasteAsNewDocument(), 1);
  ASSERT_EQ(opened.size(), 1u);
  DocRecord* made = opened[0];
  EXPECT_EQ(made->width, 10);
  EXPECT_EQ(made->objects->bitmap->width, 10) << "a base of the copy's size";
  EXPECT_STREQ(made->objects->name, ResLoadString(6474));
  ASSERT_EQ(ObjectCount(made), 1) << "the copy's 2 x 2 base left out";
  EXPECT_EQ(AreaBytes(made->objects->next->bitmap, {0, 9, 9, 0}), source);
  EXPECT_EQ(std::string(made->objects->next->name).rfind("Object ", 0), 0u);
  EXPECT_TRUE(DocIsModified(made));
  EXPECT_EQ(std::string(made->fileName).find("Untitled-") != std::string::npos, true);

  // A picture of another program becomes the new document's image.
  ClipboardOffer(CF_DIB, Dib(7, 5, 24, {}, CountingRows(7, 5, 24, 1), 0));
  ASSERT_EQ(PasteAsNewDocument(), 1);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1]->width, 7);
  EXPECT_EQ(ObjectCount(opened[1]), 0);
}

TEST_F(ClipboardCommands, ThePictureStaysOnTheClipboardWhenItsOwnerGoes) {
  CImageDocument* doc = NewImageDocument(IMG_GRAY8, 40, 30);
  MaskRect(doc->record, kArea);
  const std::vector<uint8_t> source = AreaBytes(doc->record->objects->bitmap, kArea);
  doc->OnEditCopy();
  ClipOwnerClose();
  EXPECT_FALSE(ClipOwnsClipboard());
  ASSERT_TRUE(OpenClipboard(0));
  const HGLOBAL dib = GetClipboardData(CF_DIB);
  ASSERT_NE(dib, 0u);
  const auto* p = static_cast<const uint8_t*>(GlobalLock(dib));
  EXPECT_EQ(LeGetU16(p + 14), 8) << "grey goes over as 8 bits";
  EXPECT_EQ(LeGetU32(p + 32), 256u);
  std::vector<uint8_t> rows;
  for (int y = 0; y < 10; ++y)
    rows.insert(rows.end(), p + 40 + 1024 + y * 12, p + 40 + 1024 + y * 12 + 10);
  EXPECT_EQ(rows, source);
  GlobalUnlock(dib);
  CloseClipboard();

  // CMYK goes over as 24 bits.
  CImageDocument* cmyk = NewImageDocument(IMG_CMYK32, 20, 10);
  cmyk->OnEditCopy();
  ASSERT_TRUE(OpenClipboard(0));
  const HGLOBAL rgb = GetClipboardData(CF_DIB);
  ASSERT_NE(rgb, 0u);
  EXPECT_EQ(LeGetU16(static_cast<const uint8_t*>(GlobalLock(rgb)) + 14), 24);
  GlobalUnlock(rgb);
  CloseClipboard();
}

struct DibCase {
  const char* name;
  std::vector<uint8_t> dib;
  int32_t type;  // 0: refused
};

TEST_F(ClipboardCommands, PicturesOfOtherProgramsAreReadByTheirTypeAndDamagedOnesRefused) {
  std::vector<uint32_t> sixteen(16);
  for (uint32_t i = 0; i < 16; ++i) sixteen[i] = 0x102030 * (i + 1);
  std::vector<uint32_t> blackWhite = GreyRamp();
  blackWhite[1] = 0xFFFFFF;
  const std::vector<uint8_t> rows8 = CountingRows(7, 5, 8, 0);
  const DibCase cases[] = {
      {"24 bits", Dib(7, 5, 24, {}, CountingRows(7, 5, 24, 1), 0), IMG_RGB24},
      {"32 bits", Dib(7, 5, 32, {}, CountingRows(7, 5, 32, 1), 0), IMG_RGB24},
      {"8-bit grey ramp", Dib(7, 5, 8, GreyRamp(), rows8, 0), IMG_GRAY8},
      {"4 bits of 16 colours", Dib(7, 5, 4, sixteen, CountingRows(7, 5, 4, 0), 16), IMG_PALETTED},
      {"1 bit black, white", Dib(7, 5, 1, {0, 0xFFFFFF}, CountingRows(7, 5, 1, 0), 2), IMG_BITS1},
      {"8 bits starting black, white", Dib(7, 5, 8, blackWhite, rows8, 0), IMG_PALETTED},
      {"colours used past the block", Dib(7, 5, 8, sixteen, rows8, 200), 0},
      {"rows cut short", Dib(7, 5, 24, {}, CountingRows(7, 4, 24, 1), 0), 0},
      {"run-length coded", Dib(7, 5, 8, GreyRamp(), rows8, 0, 1), 0},
      {"no width", Dib(0, 5, 24, {}, {}, 0), 0},
      {"a header cut short", Truncated(Dib(7, 5, 24, {}, CountingRows(7, 5, 24, 1), 0), 30), 0},
  };
  for (const DibCase& c : cases) {
    ImageHeader* image = ImageFromDib(c.dib.data(), c.dib.size());
    EXPECT_EQ(image ? image->type : 0, c.type) << c.name;
    if (!image) continue;
    EXPECT_EQ(image->width, 7) << c.name;
    EXPECT_EQ(image->resolutionX, 3780000) << c.name;
    if (c.type == IMG_PALETTED && c.dib[14] == 4) {
      EXPECT_EQ(PalGetCount(image->palette), 16);
    }
    ImgFree(image);
  }

  // The 24-bit picture pastes into an RGB document with its pixels; a damaged one adds nothing.
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  const std::vector<uint8_t> rows = CountingRows(7, 5, 24, 1);
  ClipboardOffer(CF_DIB, Dib(7, 5, 24, {}, rows, 0));
  EXPECT_FALSE(ClipOwnsClipboard());
  doc->OnEditPaste();
  ASSERT_EQ(ObjectCount(doc->record), 1);
  std::vector<uint8_t> packed;
  for (int y = 0; y < 5; ++y)
    packed.insert(packed.end(), rows.begin() + y * RowBytes(7, 24),
                  rows.begin() + y * RowBytes(7, 24) + 21);
  EXPECT_EQ(AreaBytes(doc->record->objects->next->bitmap, {0, 4, 6, 0}), packed);
  ClipboardOffer(CF_DIB, cases[6].dib);
  doc->OnEditPaste();
  EXPECT_EQ(ObjectCount(doc->record), 1);

  // A device bitmap given as CF_BITMAP pastes through the CF_DIB the clipboard makes of it.
  const uint32_t pixels[4 * 3] = {0x102030, 0x102030, 0x102030, 0x102030, 0x102030, 0x102030,
                                  0x102030, 0x102030, 0x102030, 0x102030, 0x102030, 0x102030};
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  SetClipboardData(CF_BITMAP, CreateBitmap(4, 3, 1, 32, pixels));
  CloseClipboard();
  doc->OnEditPaste();
  ASSERT_EQ(ObjectCount(doc->record), 2);
  const std::vector<uint8_t> blue_green_red = {0x30, 0x20, 0x10};
  EXPECT_EQ(AreaBytes(NodeTop(doc->record->objects)->bitmap, {1, 1, 1, 1}), blue_green_red);
}

// What the user sees of a record: per node its place, flags, pixels and mask, the floating
// object and the record's mask.
std::vector<uint64_t> Snapshot(DocRecord* record) {
  std::vector<uint64_t> s = {uint64_t(DocCountObjects(record)), record->floating != nullptr,
                             record->mask ? ImageHash(record->mask) : 0};
  for (ObjectNode* n = record->objects; n; n = n->next) {
    s.insert(s.end(), {uint64_t(uint32_t(n->rect.x0)), uint64_t(uint32_t(n->rect.top)),
                       uint64_t(uint32_t(n->rect.x1)), uint64_t(uint32_t(n->rect.bottom)),
                       uint64_t(n->selected), uint64_t(n->editable), uint64_t(n->visible),
                       ImageHash(n->bitmap), n->nodeMask ? ImageHash(n->nodeMask) : 0});
  }
  return s;
}

// Two undoable steps led from `first` over `middle` to `last`: undone twice the document is
// `first`, redone twice `last`, and so a second time.
void ExpectTwoStepsRoundTrip(CImageDocument* doc, const std::vector<uint64_t>& first,
                             const std::vector<uint64_t>& middle,
                             const std::vector<uint64_t>& last) {
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(doc->Undo(), 1);
    EXPECT_EQ(Snapshot(doc->record), middle) << round;
    ASSERT_EQ(doc->Undo(), 1);
    EXPECT_EQ(Snapshot(doc->record), first) << round;
    ASSERT_EQ(doc->Redo(), 1);
    EXPECT_EQ(Snapshot(doc->record), middle) << round;
    ASSERT_EQ(doc->Redo(), 1);
    EXPECT_EQ(Snapshot(doc->record), last) << round;
  }
}

// A paste and a cut of what was pasted; a cut of the masked area and its paste.
TEST_F(ClipboardCommands, UndoAndRedoOfAPasteAndACutGiveTheDocumentBackExactly) {
  g_undoDepth = 4;
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 60, 40);
  DocRecord* record = doc->record;
  ObjectNode* object = AddRandomObject(record, {10, 19, 29, 10}, 7, true);
  object->selected = 1;
  Shell().toolId = TOOL_OBJECT_PICK;
  doc->OnEditCopy();
  DocSelectAll(record, 0);
  const std::vector<uint64_t> start = Snapshot(record);
  CImageDocument* other = NewImageDocument(IMG_RGB24, 50, 30);
  other->OnEditPaste();
  doc->OnEditPaste();
  ASSERT_EQ(ObjectCount(record), 2);
  const std::vector<uint64_t> pasted = Snapshot(record);
  EXPECT_EQ(ImageHash(NodeTop(record->objects)->nodeMask), ImageHash(object->nodeMask))
      << "the copy keeps its mask";
  doc->OnEditCut();
  ASSERT_EQ(ObjectCount(record), 1);
  const std::vector<uint64_t> cut = Snapshot(record);
  ExpectTwoStepsRoundTrip(doc, start, pasted, cut);

  // A cut of the masked area, pasted back in another pixel type.
  CImageDocument* grey = NewImageDocument(IMG_GRAY8, 40, 30);
  Shell().toolId = 0;
  MaskRect(grey->record, kArea);
  const std::vector<uint64_t> masked = Snapshot(grey->record);
  grey->OnEditCut();
  const std::vector<uint64_t> cleared = Snapshot(grey->record);
  ASSERT_NE(cleared, masked);
  grey->OnEditPaste();
  ASSERT_EQ(ObjectCount(grey->record), 1);
  ExpectTwoStepsRoundTrip(grey, masked, cleared, Snapshot(grey->record));
  g_undoDepth = UNDO_DEFAULT_DEPTH;
}

// Whether the item is enabled after the document's update handler.
bool Enabled(CImageDocument* doc, UINT id) {
  return UpdatedMenuItem(id, [&](CCmdUI* ui) {
           if (id == CMD_ID_EDIT_CUT) doc->OnUpdateEditCut(ui);
           if (id == CMD_ID_EDIT_COPY) doc->OnUpdateEditCopy(ui);
           if (id == CMD_ID_EDIT_PASTE) doc->OnUpdateEditPaste(ui);
         }).enabled;
}

TEST_F(ClipboardCommands, TheItemsAreEnabledByWhatTheyCanDo) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_TRUE(Enabled(doc, CMD_ID_EDIT_COPY));
  EXPECT_FALSE(Enabled(doc, CMD_ID_EDIT_CUT)) << "no mask, no selection";
  EXPECT_FALSE(Enabled(doc, CMD_ID_EDIT_PASTE)) << "an empty clipboard";
  MaskRect(doc->record, kArea);
  EXPECT_TRUE(Enabled(doc, CMD_ID_EDIT_CUT));
  doc->OnEditCopy();
  EXPECT_TRUE(Enabled(doc, CMD_ID_EDIT_PASTE));
  doc->busy = 1;
  EXPECT_FALSE(Enabled(doc, CMD_ID_EDIT_COPY));
  EXPECT_FALSE(Enabled(doc, CMD_ID_EDIT_CUT));
  EXPECT_FALSE(Enabled(doc, CMD_ID_EDIT_PASTE));
  doc->busy = 0;
}

}  // namespace
}  // namespace cmd_test
