// The records that swap a whole part of the document: its resolution, its palette, its record
// and the area a filter wrote back.
#include <gtest/gtest.h>

#include <cstring>

#include "document/commands/apply_masked.h"
#include "document/commands/swap_undo.h"
#include "document/doc_record.h"
#include "document/object_node.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "tests/document/docclass/pixel_fixture.h"

namespace cmd_test {
namespace {

class SwapUndo : public PixelUndoTest {};

TEST_F(SwapUndo, TheResolutionGoesAndComesBack) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 8, 8);
  doc->record->xResolution = 100;
  doc->record->yResolution = 200;
  CResolutionUndo undo(doc, "Resolution", 0, 300, 400);
  ASSERT_TRUE(undo.Toggle());
  EXPECT_EQ(doc->record->xResolution, 300);
  EXPECT_EQ(doc->record->yResolution, 400);
  ASSERT_TRUE(undo.Toggle());
  EXPECT_EQ(doc->record->xResolution, 100);
  EXPECT_EQ(doc->record->yResolution, 200);
}

TEST_F(SwapUndo, ThePaletteGoesAndComesBack) {
  CImageDocument* doc = NewImageDocument(IMG_PAL8_STD, 8, 8);
  DocRecord* record = doc->record;
  PaletteRec* edited = PalCopy(record->palette);
  PalSetEntry(edited, 0, 1, 2, 3);
  PaletteRec* original = DocSetPalette(record, edited);
  const auto entries = [](const PaletteRec* p) {
    return std::vector<uint8_t>(PalEntries(p), PalEntries(p) + p->count * 3);
  };
  const std::vector<uint8_t> before = entries(original), after = entries(edited);
  ASSERT_NE(before, after);
  CPaletteUndo undo(doc, "Palette", 0, original);
  ASSERT_TRUE(undo.Toggle());
  EXPECT_EQ(entries(record->palette), before);
  EXPECT_EQ(record->objects->bitmap->palette, record->palette);
  ASSERT_TRUE(undo.Toggle());
  EXPECT_EQ(entries(record->palette), after);
  EXPECT_EQ(record->palette, edited);
}

// Undo brings back the record before the edit under the document's present name and format;
// redo the edited one.
TEST_F(SwapUndo, TheRecordBeforeTheEditComesBackUnderThePresentName) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 8, 8, 1);
  DocRecord* before = doc->record;
  DocSetFileName(before, "before.png");
  const uint64_t beforeHash = ImageHash(before->objects->bitmap);
  ImageHeader* image = ImgCreate(IMG_RGB24, 16, 4, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  FillRandom(image, 2);
  DocRecord* edited = DocFromBitmap(image);
  DocRecord* replaced = nullptr;
  ASSERT_EQ(doc->ReplaceRecordKeepName(edited, &replaced), 1);
  ASSERT_EQ(replaced, before);
  EXPECT_EQ(before->document, nullptr);
  CRecordUndo undo(doc, "Crop", 0, replaced);
  // The document is saved under another name and format meanwhile.
  DocSetFileName(edited, "renamed.tif");
  edited->formatId = 7;

  ASSERT_TRUE(undo.Toggle());
  EXPECT_EQ(doc->record, before);
  EXPECT_EQ(before->document, doc);
  EXPECT_STREQ(before->fileName, "renamed.tif");
  EXPECT_EQ(before->formatId, 7);
  EXPECT_EQ(before->width, 8);
  EXPECT_EQ(ImageHash(before->objects->bitmap), beforeHash);
  EXPECT_EQ(undo.record, edited);
  EXPECT_EQ(edited->document, nullptr);
  ASSERT_TRUE(undo.Toggle());
  EXPECT_EQ(doc->record, edited);
  EXPECT_STREQ(edited->fileName, "renamed.tif");
  EXPECT_EQ(edited->width, 16);
}

// A new record of the active document (a conversion to grey, its undo) reaches the panels and
// the palette bar, which showed the old record's palette; another document's does not.
TEST_F(SwapUndo, TheActiveDocumentsNewRecordIsToldToThePanels) {
  CImageDocument* doc = NewImageDocument(IMG_PAL8_STD, 8, 8);
  const auto replace = [doc] {
    DocRecord* replaced = nullptr;
    ASSERT_EQ(doc->ReplaceRecordKeepName(DocFromBitmap(ImgCreate(IMG_GRAY8, 8, 8, 0, 0,
                                                                 IMG_STORE_TILES, nullptr,
                                                                 nullptr)),
                                         &replaced),
              1);
    DocFree(&replaced);
  };
  replace();
  EXPECT_TRUE(Shell().panelNotices.empty());
  EXPECT_EQ(Shell().paletteChanged, 0);
  Shell().active = doc;
  replace();
  EXPECT_EQ(Shell().panelNotices, (std::vector<UINT>{1227, 1226}));
  EXPECT_EQ(Shell().paletteChanged, 1);
}

// A filter's pixels written back by exchange: the record's undo exchanges them again.
TEST_F(SwapUndo, TheFilteredAreaGoesAndComesBack) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 100, 80, 1);
  DocRecord* record = doc->record;
  const RectL area = {20, 59, 69, 10};
  ImageHeader* filtered = ImgCreate(IMG_RGB24, 50, 50, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  FillRandom(filtered, 5);
  DocRecord* work = DocFromBitmap(filtered);
  const uint64_t before = AreaHash(record->objects->bitmap, area), result = ImageHash(filtered);
  ASSERT_EQ(DocPutImage(record, {filtered, nullptr}, &area, 1, 1), 1);
  ASSERT_EQ(AreaHash(record->objects->bitmap, area), result);
  CPutImageUndo undo(doc, "Filter", 0, work, 0, area, PUT_PIXELS);
  ASSERT_TRUE(undo.Toggle());
  EXPECT_EQ(AreaHash(record->objects->bitmap, area), before);
  EXPECT_EQ(ImageHash(work->objects->bitmap), result);
  ASSERT_TRUE(undo.Toggle());
  EXPECT_EQ(AreaHash(record->objects->bitmap, area), result);
}

}  // namespace
}  // namespace cmd_test
