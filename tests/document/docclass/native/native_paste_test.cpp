// Objects another copy of the program leaves on the clipboard in the program's own format: of a
// paletted document, read, they show the record's own palette; pasted by each paste command
// they keep their colours, and pasted beyond the image's edges they undo and redo in place; the
// tone curves that come with them make the record multi-ink where its objects can show inks.
#include <gtest/gtest.h>

#include <vector>

#include "color/tone_curves.h"
#include "document/commands/clipboard_commands.h"
#include "document/commands/pending_paste.h"
#include "document/doc_record.h"
#include "document/image_like.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/transfer/clip_native.h"
#include "document/transfer/clip_reader.h"
#include "document/transfer/clip_record.h"
#include "foundation/res_string.h"
#include "platform/user/clipboard.h"
#include "raster/image.h"
#include "tests/document/docclass/clipboard_fixture.h"
#include "tests/document/docclass/opened_windows.h"
#include "tests/io/io_fixture.h"

namespace cmd_test {
namespace {

constexpr UINT STR_CLIP_FORMAT_125 = 125;  // the name of the program's own format

class NativeClipboard : public ClipboardCommands {
 protected:
  void SetUp() override {
    ClipboardCommands::SetUp();
    ASSERT_TRUE(StartShippedLayer());
    g_clipFormat125 = RegisterClipboardFormatA(ResLoadString(STR_CLIP_FORMAT_125));
  }
  void TearDown() override {
    g_clipFormat125 = 0;
    ClipboardCommands::TearDown();
  }

  // A 40 x 30 document of the type with two objects apart, which go on the clipboard in the
  // program's own format as another copy of the program leaves them there, with the curves
  // given (null: none) as the record's.
  CImageDocument* OfferObjects(int32_t type, ToneCurveSet* curves = nullptr) {
    CImageDocument* doc = NewImageDocument(type, 40, 30, 6);
    MaskRect(doc->record, kArea);
    doc->OnEditCopy();
    doc->OnEditPaste();
    doc->OnEditPaste();
    EXPECT_EQ(ObjectCount(doc->record), 2);
    NodeMoveBy(NodeTop(doc->record->objects), 15, -6);
    ToneCurvesFree(doc->record->toneCurves);
    doc->record->toneCurves = curves;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ClipWriteNativeObjects(doc->record, &bytes));
    DocFree(&g_clipRecord);
    ClipboardOffer(g_clipFormat125, bytes);
    return doc;
  }
  CImageDocument* OfferPalettedObjects() { return OfferObjects(IMG_PALETTED); }
};

// Read over a small base or as a whole document, each object shows the record's one palette,
// which only the record frees. The small base showed the first object's palette and the record
// took it over as well, so that it was freed twice; the whole document's objects kept palettes
// of their own.
TEST_F(NativeClipboard, PalettedObjectsReadShowTheRecordsOwnPalette) {
  OfferPalettedObjects();
  for (const int whole : {0, 1}) {
    CClipReader clip;
    ASSERT_TRUE(clip.IsOpen());
    DocRecord* read = PasteReadNative(clip, whole);
    ASSERT_NE(read, nullptr) << whole;
    EXPECT_EQ(ObjectCount(read), 2) << whole;
    ASSERT_NE(read->palette, nullptr) << whole;
    for (const ObjectNode* n = read->objects; n; n = n->next) {
      EXPECT_EQ(n->bitmap->palette, read->palette) << whole;
      EXPECT_NE(n->bitmap->flags & IMG_FLAG_PALETTE_NOT_OWNED, 0u) << whole;
    }
    DocFree(&read);
  }
}

// Pasted into a paletted document by each paste command, and as a new document, the objects
// show the document's palette in their colours; everything closes cleanly.
TEST_F(NativeClipboard, PalettedObjectsPasteByEveryCommandInTheirColours) {
  OpenedWindows windows;
  CImageDocument* doc = OfferPalettedObjects();
  DocRecord* record = doc->record;
  const ObjectNode* first = record->objects->next;
  const std::vector<uint8_t> colours = AreaColours(first->bitmap, {0, 9, 9, 0});
  const auto expectShown = [&](const ObjectNode* node, const DocRecord* owner, const char* what) {
    ASSERT_NE(node, nullptr) << what;
    EXPECT_EQ(node->bitmap->palette, owner->palette) << what;
    EXPECT_EQ(AreaColours(node->bitmap, {0, 9, 9, 0}), colours) << what;
  };
  doc->OnEditPaste();
  ASSERT_EQ(ObjectCount(record), 4);
  expectShown(first->next->next, record, "pasted");
  ASSERT_EQ(doc->Undo(), 1);
  ASSERT_EQ(doc->Redo(), 1);
  ASSERT_EQ(ObjectCount(record), 4);
  expectShown(first->next->next, record, "redone");
  doc->OnEditPasteObject();
  ASSERT_NE(record->floating, nullptr);
  EXPECT_EQ(record->floating->bitmap->palette, record->palette);
  ASSERT_EQ(doc->Undo(), 1);
  MaskRect(record, kArea);
  doc->OnEditPasteInto();
  ASSERT_NE(doc->pendingPaste, nullptr);
  EXPECT_EQ(doc->pendingPaste->node->bitmap->palette, record->palette);
  ASSERT_EQ(PasteAsNewDocument(), 1);
  ASSERT_EQ(OpenedWindows::Records().size(), 1u);
  DocRecord* made = OpenedWindows::Records()[0];
  ASSERT_EQ(ObjectCount(made), 2);
  expectShown(made->objects->next, made, "as a new document");
}

// Curves that come with the objects make the record read multi-ink over grey objects, and are
// dropped over objects of another type, which read as they are over a small base as over a
// whole one: over the small base the paste of such objects failed, nothing read.
TEST_F(NativeClipboard, CurvesComeWithGreyObjectsAndAreDroppedWithOthers) {
  struct Case {
    int32_t type;
    bool inks;
  };
  for (const Case c : {Case{IMG_GRAY8, true}, Case{IMG_RGB24, false}}) {
    OfferObjects(c.type, ToneCurvesCreate());
    for (const int whole : {0, 1}) {
      CClipReader clip;
      ASSERT_TRUE(clip.IsOpen());
      DocRecord* read = PasteReadNative(clip, whole);
      ASSERT_NE(read, nullptr) << c.type << " whole " << whole;
      EXPECT_EQ(ObjectCount(read), 2) << c.type << " whole " << whole;
      EXPECT_EQ(read->objects->bitmap->type, c.type) << whole;
      EXPECT_EQ(read->toneCurves != nullptr, c.inks) << c.type << " whole " << whole;
      EXPECT_EQ(read->colorMode == DOC_MODE_INKS, c.inks) << c.type << " whole " << whole;
      DocFree(&read);
    }
  }
}

// Flattened into one object and pasted beyond the image's edges, they undo and redo in place.
TEST_F(NativeClipboard, ObjectsSetBeyondTheImagesEdgesUndoAndRedoInPlace) {
  OfferPalettedObjects();
  ExpectPastesBeyondTheEdgesUndoAndRedoInPlace("objects", false);
}

}  // namespace
}  // namespace cmd_test
