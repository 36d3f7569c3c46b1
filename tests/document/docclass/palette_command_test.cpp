// The palette edit of a paletted image: its enable rule, the palette set on the record and its
// objects with undo and redo, the colours recorded entry by entry and replayed onto another
// image, and the script's call that sets a staged palette.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/auto_errors.h"
#include "automation/automation_server.h"
#include "color/color_rec.h"
#include "document/commands/palette_command.h"
#include "document/commands/whole_image_methods.h"
#include "document/doc_info.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "tests/document/docclass/command_fixture.h"
#include "tests/document/docclass/whole_image_fixture.h"
#include "tests/raster/raster_test_util.h"

namespace cmd_test {
namespace {

class PaletteEdit : public WholeImageTest {
 protected:
  CImageDocument* Paletted() { return NewImageDocument(IMG_PALETTED, 12, 8); }
  // A copy of the record's palette with entries 0 and 7 changed.
  static PaletteRec* Edited(const DocRecord* record) {
    PaletteRec* palette = PalCopy(record->palette);
    PalSetEntry(palette, 0, 1, 2, 3);
    PalSetEntry(palette, 7, 250, 128, 9);
    return palette;
  }
};

TEST_F(PaletteEdit, OfferedForPalettedImagesOnly) {
  EXPECT_FALSE(CSetPaletteCommand::CanRun(NewImageDocument(IMG_RGB24, 12, 8)));
  EXPECT_FALSE(CSetPaletteCommand::CanRun(NewImageDocument(IMG_GRAY8, 12, 8)));
  EXPECT_TRUE(CSetPaletteCommand::CanRun(Paletted()));
}

// The edited palette becomes the record's and every object bitmap's; undo gives the old one
// back, redo the edited one, and the recorded calls set it on another image.
TEST_F(PaletteEdit, SetsThePaletteUndoablyAndReplays) {
  CImageDocument* doc = Paletted();
  const std::vector<int> before = PaletteColours(doc->record->palette);
  auto* command = new CSetPaletteCommand(doc);
  command->palette = Edited(doc->record);
  const std::vector<int> edited = PaletteColours(command->palette);
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  EXPECT_EQ(PaletteColours(doc->record->palette), edited);
  EXPECT_EQ(doc->record->objects->bitmap->palette, doc->record->palette);
  EXPECT_TRUE(DocIsModified(doc->record));

  std::string expected = "175[";
  for (int i = 0; i < 236; ++i) expected += i ? " 169" : "169";
  expected += " 316]";
  EXPECT_EQ(Ids(doc->history), expected);

  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(PaletteColours(doc->record->palette), before);
  EXPECT_EQ(doc->record->objects->bitmap->palette, doc->record->palette);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(PaletteColours(doc->record->palette), edited);

  WholeImageRegisterMethods();
  CImageDocument* again = Paletted();
  ReplayFailure failure;
  EXPECT_TRUE(ReplayOnto(doc->history, again, &failure)) << failure.id << " " << failure.code;
  EXPECT_EQ(PaletteColours(again->record->palette), edited);
  ASSERT_EQ(again->Undo(), 1);
  EXPECT_EQ(PaletteColours(again->record->palette), before);
}

// The script's call: 1002 on an image without a palette; a staged palette shorter than the
// record's replaces only its first entries, a longer one the whole palette; without one staged
// the palette stays as it is.
TEST_F(PaletteEdit, TheScriptSetsTheStagedPalette) {
  WholeImageRegisterMethods();
  CImageDocument* rgb = NewImageDocument(IMG_RGB24, 12, 8);
  CAutomationServer* server = ProgramServer(rgb);
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(CallMethod(server, 316, {}), AUTO_ERROR_NO_DOCUMENT);
  server->GetIDispatch(FALSE)->Release();

  CImageDocument* doc = Paletted();
  PalFree(DocSetPalette(doc->record, PalCreate(PAL_GRAY_RAMP, 0)));
  server = ProgramServer(doc);
  ASSERT_NE(server, nullptr);
  server->SetExternal(0);
  const std::vector<int> greys = PaletteColours(doc->record->palette);
  ASSERT_EQ(CallMethod(server, 316, {}), 0);
  EXPECT_EQ(PaletteColours(doc->record->palette), greys);

  const auto stage = [&](int count) {
    ASSERT_EQ(CallMethod(server, 175, {count}), 0);
    for (int i = 0; i < count; ++i)
      ASSERT_EQ(CallMethod(server, 169, {CLR_RGB, 200, i, 7, 0, i}), 0);
  };
  stage(16);
  ASSERT_EQ(CallMethod(server, 316, {}), 0);
  std::vector<int> expected = greys;
  for (int i = 0; i < 16; ++i) {
    expected[size_t(3 * i)] = 200;
    expected[size_t(3 * i + 1)] = i;
    expected[size_t(3 * i + 2)] = 7;
  }
  EXPECT_EQ(PaletteColours(doc->record->palette), expected);
  EXPECT_EQ(PalGetCount(server->StagedPalette()), 16) << "the palette stays staged";

  stage(256);
  ASSERT_EQ(CallMethod(server, 316, {}), 0);
  EXPECT_EQ(PaletteColours(doc->record->palette), PaletteColours(server->StagedPalette()));
  server->GetIDispatch(FALSE)->Release();
}

}  // namespace
}  // namespace cmd_test
