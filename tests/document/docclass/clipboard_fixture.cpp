/*
 * Clipboard tests share these helpers, which build documents with copied areas, selections or a
 * floating paste, and compare a document's look before and after each command. Copies travel from
 * one document to another through global clipboard state, so teardown has to clear it along with
 * the undo depth. The longest helper pastes whatever the caller has already put on the clipboard,
 * through automation and then through the edit handler, and checks each result by string snapshots
 * across undo and redo.
 */
#include "tests/document/docclass/clipboard_fixture.h"

#include <gtest/gtest.h>

#include <string>

#include "automation/automation_server.h"
#include "document/change_type.h"
#include "document/commands/clipboard_commands.h"
#include "document/commands/clipboard_methods.h"
#include "document/commands/floating_commands.h"
#include "document/commands/pending_paste.h"
#include "document/commands/undo_settings.h"
#include "document/doc_info.h"
#include "document/doc_record.h"
#include "document/object_node.h"
#include "document/transfer/clip_record.h"
#include "foundation/report.h"
#include "raster/image.h"
#include "raster/image_rec.h"

namespace cmd_test {

// The list's head node is left out, so a document with nothing pasted counts 0.
int ObjectCount(const DocRecord* record) { return DocCountObjects(record) - 1; }

// Converting to RGB24 first lets areas of images with different pixel types be compared byte for
// byte. A failed conversion records a test failure and yields an empty vector.
std::vector<uint8_t> AreaColours(ImageHeader* image, const RectL& rect) {
  ImageHeader* rgb = ImgChangeType(image, IMG_RGB24, 0, nullptr);
  EXPECT_NE(rgb, nullptr);
  const std::vector<uint8_t> bytes = rgb ? AreaBytes(rgb, rect) : std::vector<uint8_t>{};
  ImgFree(rgb);
  return bytes;
}

// Both globals outlive the document, so they are reset here or the next test would start with this
// one's clip and undo depth.
void ClipboardCommands::TearDown() {
  if (g_clipRecord) DocFree(&g_clipRecord);
  g_undoDepth = UNDO_DEFAULT_DEPTH;
  PixelUndoTest::TearDown();
}

CImageDocument* ClipboardCommands::CopiedToSelection() {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  MaskRect(doc->record, kArea);
  doc->OnEditCopy();
  CImageDocument* into = NewImageDocument(IMG_RGB24, 60, 50, 2);
  MaskRect(into->record, kSelection);
  return into;
}

CImageDocument* ClipboardCommands::FloatingCopy() {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  MaskRect(doc->record, kArea);
  doc->OnEditCopy();
  doc->OnEditPasteObject();
  return doc;
}

// Needs a filled clipboard, since nothing is copied here; source only labels failure messages. A
// failed ASSERT leaves this function alone, not the calling test.
void ClipboardCommands::ExpectPastesBeyondTheEdgesUndoAndRedoInPlace(const char* source,
                                                                      bool emptySelection) {
  struct Place {
    const char* edge;
    int32_t x, y;  // the object's centre, y from the image's top
  };
  // With x0 at INT32_MAX - 51, an object up to 52 pixels wide still has an inclusive right edge
  // that fits in int32_t.
  const Place places[] = {
      {"partly right", 40, 15}, {"wholly right", 80, 15}, {"far right", INT32_MAX - 51, 15},
      {"partly left", 0, 15},   {"wholly left", -40, 15}, {"partly below", 20, 30},
      {"wholly below", 20, 60}, {"partly above", 20, 0},  {"wholly above", 20, -40},
  };
  ClipboardRegisterMethods();
  g_undoDepth = 4;
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30, 2);
  DocRecord* record = doc->record;
  if (emptySelection) {
    MaskRect(record, {0, 0, -1, 0});
    ASSERT_TRUE(RectIsEmpty(&record->maskBounds));
  }
  CAutomationServer* server = ProgramServer(doc);
  ASSERT_NE(server, nullptr);
  const std::string look = DocumentLook(record);
  // The objects' selected, editable and visible flags beside their look.
  const auto flagsLook = [&] {
    std::string flags;
    for (const ObjectNode* n = record->objects; n; n = n->next)
      flags += std::to_string(n->selected) + std::to_string(n->editable) +
               std::to_string(n->visible) + " ";
    return DocumentLook(record) + "; flags " + flags;
  };
  const std::string flat = flagsLook();
  for (const Place& p : places) {
    const std::string what =
        std::string(source) + (emptySelection ? ", nothing selected, " : " ") + p.edge;
    const unsigned reports = ReportErrorCount();
    // Pasted as objects of the image, their bounds' lower-left corner at the point.
    EXPECT_EQ(CallMethod(server, AUTO_ID_PASTE, {p.x, p.y}), 0) << what;
    ASSERT_GT(ObjectCount(record), 0) << what;
    RectL placed = {0, 0, -1, 0};
    // The union starts from an empty rectangle and skips the head node, so a paste of several
    // objects is measured as one block.
    for (const ObjectNode* n = record->objects->next; n; n = n->next)
      RectUnion(&placed, &placed, &n->rect);
    EXPECT_EQ(placed.x0, p.x) << what;
    // Rectangles count y up from the bottom row while the call counts down from the top: in this
    // 30-row image y 15 becomes 29 - 15 = 14.
    EXPECT_EQ(placed.bottom, 29 - p.y) << what;
    const std::string merged = flagsLook();
    for (int round = 1; round <= 2; ++round) {
      ASSERT_EQ(doc->Undo(), 1) << what;
      EXPECT_EQ(flagsLook(), flat) << what << " paste undone " << round;
      // Stopping after the second undo leaves the document flat again for the floating paste
      // below.
      if (round == 2) break;
      ASSERT_EQ(doc->Redo(), 1) << what;
      EXPECT_EQ(flagsLook(), merged) << what << " paste redone";
    }
    EXPECT_EQ(CallMethod(server, AUTO_ID_PASTE_OBJECT, {p.x, p.y}), 0) << what;
    EXPECT_EQ(ReportErrorCount(), reports) << what;
    ASSERT_NE(record->floating, nullptr) << what;
    const RectL& rect = record->floating->rect;
    // Here the point is the centre, and halves round down: a 4-pixel-wide object at x 40 gets x0 =
    // 40 - 3 / 2 = 39 and ends at 42.
    EXPECT_EQ(rect.x0, p.x - (RectWidth(rect) - 1) / 2) << what;
    EXPECT_EQ(rect.bottom, 29 - p.y - (RectHeight(rect) - 1) / 2) << what;
    const std::string pasted = DocumentLook(record);
    for (int round = 1; round <= 2; ++round) {
      ASSERT_EQ(doc->Undo(), 1) << what;
      EXPECT_EQ(DocumentLook(record), look) << what << " undone " << round;
      ASSERT_EQ(doc->Redo(), 1) << what;
      EXPECT_EQ(DocumentLook(record), pasted) << what << " redone " << round;
    }
    // Each move is undone before the next, so both start from the same floating paste, and the
    // undo after the loop then removes the paste itself.
    for (const int32_t copy : {0, 1}) {
      auto* move = new CFloatSelectionCommand(doc);
      move->copy = copy;
      move->x = 3;
      move->y = 4;
      ASSERT_EQ(move->Run(RUN_COMMIT), 1) << what;
      ASSERT_EQ(doc->Undo(), 1) << what << ", stamped " << copy;
      EXPECT_EQ(DocumentLook(record), pasted) << what << " moved back, stamped " << copy;
    }
    ASSERT_EQ(doc->Undo(), 1) << what;
    EXPECT_EQ(DocumentLook(record), look) << what;
  }
  // GetIDispatch(FALSE) adds no reference, so this Release drops one already held; the server must
  // not be used afterwards.
  server->GetIDispatch(FALSE)->Release();

  // Into a selection at the corner the pending paste is held inside the image.
  MaskRect(record, {30, 29, 39, 22});
  // With no paste pending an empty rectangle is written instead, so the snapshots also show
  // whether undo removed the pending paste and redo restored it at the same place.
  const auto intoLook = [&] {
    const PendingPaste* pending = doc->pendingPaste;
    const RectL r = pending ? pending->node->rect : RectL{0, 0, -1, 0};
    return DocumentLook(record) + "; pending " + std::to_string(r.x0) + "," +
           std::to_string(r.top) + "," + std::to_string(r.x1) + "," + std::to_string(r.bottom);
  };
  const std::string selected = intoLook();
  doc->OnEditPasteInto();
  ASSERT_NE(doc->pendingPaste, nullptr) << source;
  const std::string into = intoLook();
  ASSERT_EQ(doc->Undo(), 1) << source;
  EXPECT_EQ(intoLook(), selected) << source;
  ASSERT_EQ(doc->Redo(), 1) << source;
  EXPECT_EQ(intoLook(), into) << source;
  ASSERT_EQ(doc->Undo(), 1) << source;
  EXPECT_EQ(intoLook(), selected) << source;
}

}  // namespace cmd_test
