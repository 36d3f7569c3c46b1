// The mask commands: their settings and replayed lengths, invert and remove with their undo,
// the deletes of the area, the edit-mode switch (no mask made beside the edited one), and the
// transforms' recorded and replayed values and refreshes, and the items of the turns and flips.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "automation/auto_errors.h"
#include "automation/automation_server.h"
#include "automation/command_history.h"
#include "automation/server_methods.h"
#include "document/commands/command_strings.h"
#include "document/commands/delete_commands.h"
#include "document/commands/floating_commands.h"
#include "document/commands/mask_commands.h"
#include "document/commands/mask_ids.h"
#include "document/commands/mask_methods.h"
#include "document/commands/mask_transform_commands.h"
#include "document/commands/mask_undo.h"
#include "document/doc_hooks.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/edit_modes.h"
#include "document/floating.h"
#include "document/object_node.h"
#include "document/render.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/masks/mask_region_utils.h"
#include "raster/painting/paint_rect.h"
#include "tools/tool_state.h"
#include "tests/document/docclass/menu_item.h"
#include "tests/document/docclass/pixel_fixture.h"
#include "tests/raster/rect_print.h"

namespace cmd_test {
namespace {

// Holds one text for each call of the invalidateViews hook, in call order: the rectangle as "x0
// top x1 bottom", or "all" when the hook gets no rectangle. SetUp empties it, so nothing carries
// over from an earlier test.
std::vector<std::string> g_invalidated;

// Gives each test its own copy of the document hooks, with the view invalidation caught.
// Rectangles in these tests are written x0, top, x1, bottom, with both ends included and rows
// counted upwards, so {5, 20, 14, 10} is 10 pixels wide and 11 high.
class MaskCommands : public PixelUndoTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, because the hooks are copied after it and would otherwise miss
    // whatever it put in place.
    PixelUndoTest::SetUp();
    hooks_ = DocHooksOf();
    // The lambda captures nothing, which lets it convert to a plain function pointer. A null
    // rectangle is a valid argument, so the text is formatted only when there is one.
    hooks_.invalidateViews = [](CImageDocument*, const RectL* rect, int) {
      char text[64];
      if (rect)
        std::snprintf(text, sizeof text, "%d %d %d %d", rect->x0, rect->top, rect->x1, rect->bottom);
      g_invalidated.push_back(rect ? text : "all");
      return 1;
    };
    DocSetHooks(&hooks_);
    g_invalidated.clear();
  }
  // A member rather than a local of SetUp, so that a test can change one more hook and hand the
  // set in again with DocSetHooks.
  DocHooks hooks_;
};

// Runs a heap-allocated command and settles who owns it. A result of 0 means the command was not
// taken, so it is deleted here and the caller must not touch it again. After any other result the
// pointer is left alone, and several tests go on reading fields of the command they ran.
int RunCommand(CCommand* command, int flags = RUN_COMMIT) {
  const int result = command->Run(flags);
  if (!result) delete command;
  return result;
}

// Gives the text of the last history entry, or an empty string when the history is empty, as index
// n - 1 would then be -1.
std::string Newest(CImageDocument* doc) {
  const INT_PTR n = doc->history->GetList().GetCount();
  return n ? std::string(doc->history->EntryAt(n - 1)->FormatText().GetString()) : "";
}

TEST_F(MaskCommands, SettingsAreHeldToTheirRanges) {
  // A writable array is needed because mkstemp puts the real name in place of the X characters.
  char path[] = "/tmp/limner-mask-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  // From here until the override is taken off, settings are read from and written to the temporary
  // file, not the user's own.
  IniSetPathOverride(path, 1);
  const CString section(ResLoadString(6400));
  // Holds the value expected when nothing is stored, then those expected after 500, 0 and 7 are
  // stored. 500 lies above the ranges tested here and so shows the upper end, 0 shows the lower
  // end, and 7 is in range for the lengths and levels but too high for modes, flags and kinds.
  struct Case {
    MaskSettingKey key;
    int32_t byDefault, from500, from0, from7;
  };
  // The feather amount shows how to read a row: 500 is held to 300, 0 is raised to 1 and 7 is
  // kept. For the feather mode, whose range is 0 to 3, both 500 and 7 give 3 while 0 stays 0.
  const Case cases[] = {
      {MASK_KEY_FEATHER_AMOUNT, 20, 300, 1, 7},   {MASK_KEY_FEATHER_MODE, 3, 3, 0, 3},
      {MASK_KEY_FEATHER_FLAG, 0, 1, 0, 1},        {MASK_KEY_THRESHOLD_LEVEL, 128, 255, 1, 7},
      {MASK_KEY_BORDER_WIDTH, 20, 300, 1, 7},     {MASK_KEY_BORDER_KIND, 0, 1, 0, 1},
      {MASK_KEY_DISTANCE, 10, 200, 1, 7},         {MASK_KEY_BLUR_RADIUS, 5, 50, 1, 7},
      {MASK_KEY_SPREAD_TOLERANCE, 20, 100, 1, 7},
  };
  for (const Case& c : cases) {
    const CString key(ResLoadString(c.key));
    // The default has to be checked before the inner loop stores anything under this key, since
    // the file is still without it at this point.
    EXPECT_EQ(MaskSettingLoad(c.key), c.byDefault) << c.key;
    for (const auto& [stored, held] : {std::pair{500, c.from500}, {0, c.from0}, {7, c.from7}}) {
      IniSetInt(section, key, stored);
      EXPECT_EQ(MaskSettingLoad(c.key), held) << c.key << " from " << stored;
    }
  }
  // Grow and shrink share their distance.
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  // The loop above left 7 stored as the distance, so reading 33 through the shrink command shows
  // that the grow command's save reached the same key.
  CMaskGrowCommand grow(doc, nullptr);
  grow.distance = 33;
  grow.SaveSettings();
  CMaskShrinkCommand shrink(doc, nullptr);
  shrink.LoadSettings();
  EXPECT_EQ(shrink.distance, 33);
  // A border kind of 2 runs as 2 and is saved; it reads back as 1.
  CMaskBorderCommand border(doc, nullptr);
  border.kind = 2;
  border.SaveSettings();
  border.LoadSettings();
  EXPECT_EQ(border.kind, 1);
  // Takes the override off again before the file is removed. The checks since it was set are
  // EXPECTs, which carry on after a failure, so a failed one cannot skip this line and leave later
  // tests on the temporary file.
  IniSetPathOverride(path, 0);
  std::remove(path);
}

TEST_F(MaskCommands, ReplayedLengthsTakeTheSmallerFactor) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  // The two factors differ so that the result tells which one was used: a distance of 10 gives 5
  // by the smaller factor 0.5 and would give 20 by the larger.
  doc->scaleX = 0.5;
  doc->scaleY = 2.0;
  CMaskGrowCommand grow(doc, nullptr);
  grow.distance = 10;
  grow.ApplyArguments();
  EXPECT_EQ(grow.distance, 5);
  doc->scaleX = 1.0;
  // Now the vertical factor is the smaller one, so the choice cannot simply be the horizontal one.
  // 7 times 0.3 is 2.1, which becomes the whole radius 2.
  doc->scaleY = 0.3;
  CMaskBlurCommand blur(doc, nullptr);
  blur.radius = 7;
  blur.ApplyArguments();
  EXPECT_EQ(blur.radius, 2);
  // Levels are used as given.
  CMaskThresholdCommand threshold(doc, nullptr);
  // The factors are still 1.0 and 0.3 here, so a level that was scaled like a length would come
  // out as 30.
  threshold.level = 100;
  threshold.ApplyArguments();
  EXPECT_EQ(threshold.level, 100);
}

TEST_F(MaskCommands, InvertingAFullMaskRemovesItAndUndoBringsItBack) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  DocRecord* record = doc->record;
  // Covers the whole 40 x 30 image, so that inverting leaves no pixel masked and the command has
  // to drop the mask altogether.
  MaskRect(record, {0, 29, 39, 0});
  ASSERT_EQ(RunCommand(new CMaskInvertCommand(doc, nullptr)), 1);
  EXPECT_EQ(record->mask, nullptr) << "nothing was left masked";
  EXPECT_EQ(doc->undoList.GetCount(), 1) << "the remove is not an entry of its own";
  ASSERT_EQ(doc->Undo(), 1);
  ASSERT_NE(record->mask, nullptr);
  // A mask holds one byte for each pixel, hence 40 * 30 values, with 255 for fully masked.
  EXPECT_EQ(AreaBytes(record->mask, {0, 29, 39, 0}), std::vector<uint8_t>(40 * 30, 255));
  EXPECT_EQ(doc->undoList.GetCount(), 0);
  EXPECT_EQ(doc->redoList.GetCount(), 1);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(record->mask, nullptr);

  // A partial mask: undo inverts again, without an entry of its own.
  MaskRect(record, {5, 20, 14, 10});
  // The whole image is compared, not just the masked rectangle, because inverting changes the
  // pixels outside it as well.
  const std::vector<uint8_t> before = AreaBytes(record->mask, {0, 29, 39, 0});
  ASSERT_EQ(RunCommand(new CMaskInvertCommand(doc, nullptr)), 1);
  EXPECT_NE(AreaBytes(record->mask, {0, 29, 39, 0}), before);
  ASSERT_NE(doc->GetUndoTop()->undoRecord, nullptr);
  // The partial case has an undo object of its own class, one that inverts once more instead of
  // holding a saved copy of the mask.
  EXPECT_TRUE(doc->GetUndoTop()->undoRecord->IsKindOf(RUNTIME_CLASS(CMaskInvertUndo)));
  // Counted after the run, so the undo must bring the count down by exactly one. If the second
  // inversion were listed as an entry too, the count would not drop.
  const INT_PTR entries = doc->undoList.GetCount();
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(AreaBytes(record->mask, {0, 29, 39, 0}), before);
  EXPECT_EQ(doc->undoList.GetCount(), entries - 1);
}

TEST_F(MaskCommands, RemoveParksTheMaskAndUndoRestoresIt) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  DocRecord* record = doc->record;
  MaskRect(record, {5, 20, 14, 10});
  const std::vector<uint8_t> before = AreaBytes(record->mask, {0, 29, 39, 0});
  // The pointer is kept to show that removing moves the very same image into parkedMask and does
  // not copy it.
  ImageHeader* mask = record->mask;
  ASSERT_EQ(RunCommand(new CMaskRemoveCommand(doc, nullptr)), 1);
  EXPECT_EQ(record->mask, nullptr);
  EXPECT_EQ(record->parkedMask, mask);
  // The method takes no arguments, but the formatted text still ends in the space that separates
  // the name from them.
  EXPECT_EQ(Newest(doc), "Method6 ");
  ASSERT_EQ(doc->Undo(), 1);
  ASSERT_NE(record->mask, nullptr);
  EXPECT_EQ(AreaBytes(record->mask, {0, 29, 39, 0}), before);
  // The bounds are stored beside the mask pixels, so the undo has to restore both; right pixels
  // with stale bounds would still be wrong.
  EXPECT_EQ(record->maskBounds, (RectL{5, 20, 14, 10}));
}

TEST_F(MaskCommands, ClearPaintsTheMaskedAreaWithPaperAndUndoGivesItBack) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  DocRecord* record = doc->record;
  const RectL area = {5, 20, 14, 10};
  MaskRect(record, area);
  ImageHeader* base = record->objects->bitmap;
  // Taken from the base bitmap before the run. It serves both as the expected value outside the
  // area and as what the undo must give back.
  const std::vector<uint8_t> before = AreaBytes(base, {0, 29, 39, 0});
  ASSERT_EQ(RunCommand(new CClearCommand(doc)), 1);
  const std::vector<uint8_t> cleared = AreaBytes(base, {0, 29, 39, 0});
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool inside = x >= 5 && x <= 14 && y >= 10 && y <= 20;
      for (int c = 0; c < 3; ++c) {
        // The bytes lie row by row from row 0 at the bottom, three to a pixel and without padding.
        // The area's lower left pixel, x 5 and y 10, therefore starts at (10 * 40 + 5) * 3 = 1215.
        const size_t at = size_t((y * 40 + x) * 3 + c);
        ASSERT_EQ(cleared[at], inside ? 255 : before[at]) << x << "," << y;
      }
    }
  }
  EXPECT_NE(record->mask, nullptr) << "the mask stays";
  CString text;
  // The menu text is put together from two string resources with a space between them, so the
  // expected text is built the same way and does not depend on the wording.
  doc->GetUndoTop()->undoRecord->GetMenuText(text);
  EXPECT_EQ(std::string(text.GetString()),
            std::string(ResLoadString(5100)) + " " + ResLoadString(5128));
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(AreaBytes(base, {0, 29, 39, 0}), before);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(AreaBytes(base, {0, 29, 39, 0}), cleared);
}

TEST_F(MaskCommands, DeleteChoosesByToolAndState) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  DocRecord* record = doc->record;
  MaskRect(record, {5, 20, 14, 10});
  // The same Delete item leads to different commands, and the tool has to be set before the call
  // because it takes part in the choice.
  Shell().toolId = TOOL_MASK_PICK;
  doc->OnEditDelete();
  EXPECT_EQ(record->mask, nullptr) << "the mask pick tool removes the mask";
  EXPECT_TRUE(doc->GetUndoTop()->IsKindOf(RUNTIME_CLASS(CMaskRemoveCommand)));
  Shell().toolId = TOOL_RECT_MASK;
  // The first delete took the mask away, so the second case needs a new one; otherwise there would
  // be no masked area to clear.
  MaskRect(record, {5, 20, 14, 10});
  doc->OnEditDelete();
  EXPECT_TRUE(doc->GetUndoTop()->IsKindOf(RUNTIME_CLASS(CClearCommand)));
  EXPECT_NE(record->mask, nullptr);
}

TEST_F(MaskCommands, DeletingTheMaskedAreaAlsoParksTheMask) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  DocRecord* record = doc->record;
  MaskRect(record, {5, 20, 14, 10});
  ImageHeader* base = record->objects->bitmap;
  const std::vector<uint8_t> before = AreaBytes(base, {0, 29, 39, 0});
  // Both the image and the mask are saved, since this command changes the two together and one
  // undo step must restore the two together.
  const std::vector<uint8_t> mask = AreaBytes(record->mask, {0, 29, 39, 0});
  ASSERT_EQ(RunCommand(new CDeleteMaskedAreaCommand(doc, nullptr)), 1);
  EXPECT_EQ(record->mask, nullptr);
  const std::vector<uint8_t> deleted = AreaBytes(base, {0, 29, 39, 0});
  EXPECT_NE(deleted, before);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(AreaBytes(base, {0, 29, 39, 0}), before);
  ASSERT_NE(record->mask, nullptr);
  EXPECT_EQ(AreaBytes(record->mask, {0, 29, 39, 0}), mask);
  // The redo has to park the mask that the undo just brought back, as well as repeat the change to
  // the pixels.
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(record->mask, nullptr);
  EXPECT_EQ(AreaBytes(base, {0, 29, 39, 0}), deleted);
}

// Base and a soft-edged object both editable: clearing or deleting the masked area leaves the
// paper alone there, none of the base's old pixels under the object's edge; undo gives every
// bitmap back and redo clears again.
TEST_F(MaskCommands, ClearingUnderASoftEdgedObjectLeavesOnlyThePaper) {
  // Both commands go through the same checks, each on a new document, so that nothing is left over
  // from the first round.
  for (const bool deleting : {false, true}) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
    DocRecord* record = doc->record;
    ObjectNode* object = AddRandomObject(record, {10, 24, 29, 5}, 5, true);
    object->visible = 1;
    // The object covers columns 10 to 29 and rows 5 to 24. Columns 5 to 9 of the area therefore
    // lie over the base alone and columns 10 to 24 under the object, so both situations are tested
    // at once.
    const RectL area = {5, 20, 24, 10};
    MaskRect(record, area);
    // Renders the document as it would be seen, objects included, over black. Any pixel that was
    // left partly transparent would come out darker than 255 and fail the comparison with the
    // paper.
    const auto shown = [&] {
      ImagePtr image(ImgCreate(IMG_RGB24, 40, 30, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
      EXPECT_EQ(DocRender(image.get(), 0, 0, record, nullptr, DOC_RENDER_VISIBLE, DOC_BACK_BLACK),
                1);
      return AreaBytes(image.get(), {0, 29, 39, 0});
    };
    // The bitmaps are hashed one by one because the rendered picture alone could look right while
    // a layer beneath it had changed.
    const uint64_t base = ImageHash(record->objects->bitmap), pixels = ImageHash(object->bitmap);
    CCommand* command = deleting
                            ? static_cast<CCommand*>(new CDeleteMaskedAreaCommand(doc, nullptr))
                            : new CClearCommand(doc);
    ASSERT_EQ(RunCommand(command), 1) << deleting;
    const std::vector<uint8_t> cleared = shown();
    for (int y = area.bottom; y <= area.top; ++y) {
      for (int x = area.x0; x <= area.x1; ++x) {
        // The rendered image is 40 pixels wide with three bytes to a pixel, so this is the offset
        // of the first of the three bytes compared.
        const size_t at = size_t((y * 40 + x) * 3);
        ASSERT_EQ(std::vector<uint8_t>(cleared.begin() + at, cleared.begin() + at + 3),
                  std::vector<uint8_t>(3, 255))
            << deleting << " " << x << "," << y;
      }
    }
    ASSERT_EQ(doc->Undo(), 1);
    EXPECT_EQ(ImageHash(record->objects->bitmap), base) << deleting;
    EXPECT_EQ(ImageHash(object->bitmap), pixels) << deleting;
    ASSERT_EQ(doc->Redo(), 1);
    EXPECT_EQ(shown(), cleared) << deleting;
  }
}

TEST_F(MaskCommands, EditModeGivenTheCurrentModeDoesNothing) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  DocRecord* record = doc->record;
  const INT_PTR entries = doc->history->GetList().GetCount();
  // Naming the mode the document is already in makes Run return 0. RunCommand then deletes the
  // command, and the history must not have grown.
  EXPECT_EQ(RunCommand(new CMaskEditModeCommand(doc, nullptr, DOC_EDIT_IMAGE)), 0);
  EXPECT_EQ(doc->history->GetList().GetCount(), entries) << "not committed";
  // Toggled: into mask editing and back.
  auto* toggle = new CMaskEditModeCommand(doc, nullptr);
  ASSERT_EQ(RunCommand(toggle), 1);
  EXPECT_EQ(record->editMode, DOC_EDIT_MASK);
  EXPECT_EQ(Newest(doc), "Method130 1");
  ASSERT_EQ(RunCommand(new CMaskEditModeCommand(doc, nullptr)), 1);
  EXPECT_EQ(record->editMode, DOC_EDIT_IMAGE);
}

// A floating object is merged where it stands before the mask is edited, as a step of its own:
// it floats neither over the mask nor again over the image afterwards.
TEST_F(MaskCommands, EditModeMergesTheFloatingObjectFirst) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  DocRecord* record = doc->record;
  ImageHeader* base = record->objects->bitmap;
  // Random pixels make each position distinct, so a merge that landed even one pixel off would be
  // noticed.
  FillRandom(base, 7);
  MaskRect(record, {5, 14, 14, 5});
  ASSERT_EQ(DocFloatSelection(record, 0), 1);
  // The lifted area is 10 x 10 pixels. With its lower left corner at 20, 10 it covers columns 20
  // to 29 and rows 10 to 19, which is the rectangle {20, 19, 29, 10} checked below.
  ASSERT_EQ(DocMoveFloating(record, 20, 10), 1);
  // Read in the floating bitmap's own coordinates, which start at 0, 0. It must be copied before
  // the switch, because the floating object is gone afterwards.
  const std::vector<uint8_t> floated = AreaBytes(record->floating->bitmap, {0, 9, 9, 0});
  auto* toggle = new CMaskEditModeCommand(doc, nullptr);
  ASSERT_EQ(RunCommand(toggle), 1);
  EXPECT_EQ(record->editMode, DOC_EDIT_MASK);
  EXPECT_EQ(record->floating, nullptr);
  // An ASSERT, because the next line follows the pointer.
  ASSERT_NE(toggle->mergeUndo, nullptr);
  EXPECT_EQ(toggle->mergeUndo->descriptionId, CMD_STR_MERGE_FLOATING);
  EXPECT_EQ(AreaBytes(base, {20, 19, 29, 10}), floated) << "stamped where it was moved to";
  ASSERT_EQ(RunCommand(new CMaskEditModeCommand(doc, nullptr)), 1);
  EXPECT_EQ(record->editMode, DOC_EDIT_IMAGE);
  EXPECT_EQ(record->floating, nullptr) << "nothing floats again";
  EXPECT_EQ(AreaBytes(base, {20, 19, 29, 10}), floated);
  EXPECT_EQ(record->maskBounds, (RectL{20, 19, 29, 10})) << "the selection stays where it went";

  // Outside a command the switch merges it too.
  MaskRect(record, {0, 4, 4, 0});
  // Floats a second selection, since the first one was merged for good, and then calls the
  // record's function directly with no command around it.
  ASSERT_EQ(DocFloatSelection(record, 0), 1);
  ASSERT_EQ(DocSetEditMode(record, DOC_EDIT_MASK), 1);
  EXPECT_EQ(record->floating, nullptr);
  ASSERT_EQ(DocSetEditMode(record, DOC_EDIT_IMAGE), 1);
  EXPECT_EQ(record->floating, nullptr);
}

// The switch keeps no undo data of its own, only the merge's: its Undo gives the floating
// object back over the image, edited as it was when the object was merged, and succeeds; its
// Redo merges again and edits the mask again. The history follows, and the items name the merge.
TEST_F(MaskCommands, EditModeOverAFloatingObjectUndoesToIt) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  DocRecord* record = doc->record;
  FillRandom(record->objects->bitmap, 7);
  MaskRect(record, {5, 14, 14, 5});
  // The selection is lifted by a command, not by DocFloatSelection as in the test above, so that
  // the lift has its own place in the history and undoing the switch must stop right after it.
  auto* lift = new CFloatSelectionCommand(doc);
  lift->x = 20;
  lift->y = 10;
  ASSERT_EQ(RunCommand(lift), 1);
  // The look of the document and the history's ids are both kept as text for each state, so each
  // undo and redo can be compared with a whole state instead of single fields.
  const std::string floated = DocumentLook(record), lifted = Ids(doc->history);
  ASSERT_EQ(RunCommand(new CMaskEditModeCommand(doc, nullptr)), 1);
  ASSERT_EQ(record->editMode, DOC_EDIT_MASK);
  const std::string merged = DocumentLook(record), switched = Ids(doc->history);
  const std::string undoMerge =
      std::string(ResLoadString(CMD_STR_UNDO)) + " " + ResLoadString(CMD_STR_MERGE_FLOATING);
  // Checked before the first undo, while the switch is still the newest step: the item is enabled
  // and carries the merge's name.
  EXPECT_EQ(UpdatedMenuItem(CMD_ID_UNDO, [&](CCmdUI* ui) { doc->OnUpdateEditUndo(ui); }),
            (MenuItem{true, undoMerge}));
  // The second round matters because the redo merges afresh and has to leave undo data that works
  // just as well as the first.
  for (int round = 1; round <= 2; ++round) {
    ASSERT_EQ(doc->Undo(), 1) << round;
    EXPECT_EQ(record->editMode, DOC_EDIT_IMAGE) << round;
    ASSERT_NE(record->floating, nullptr) << round;
    EXPECT_EQ(DocumentLook(record), floated) << round;
    EXPECT_EQ(Ids(doc->history), lifted) << round;
    ASSERT_EQ(doc->Redo(), 1) << round;
    EXPECT_EQ(record->editMode, DOC_EDIT_MASK) << round;
    EXPECT_EQ(record->floating, nullptr) << round;
    EXPECT_EQ(DocumentLook(record), merged) << round;
    EXPECT_EQ(Ids(doc->history), switched) << round;
  }
}

TEST_F(MaskCommands, MaskAllIsRefusedWhileTheMaskIsEditedAsAnImage) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  DocRecord* record = doc->record;
  MaskRect(record, {5, 20, 14, 10});
  const RectL all = {0, 29, 39, 0};
  const std::vector<uint8_t> before = AreaBytes(record->mask, all);
  // Asks for the item's state afresh at each call, since the answer changes with the edit mode.
  const auto item = [doc] {
    return UpdatedMenuItem(ID_CMD_MASK_ALL, [doc](CCmdUI* ui) { doc->OnUpdateMaskCommand(ui); });
  };
  EXPECT_TRUE(item().enabled);
  ASSERT_EQ(DocSetEditMode(record, DOC_EDIT_MASK), 1);
  EXPECT_FALSE(item().enabled);
  // Runs the command directly, past the greyed menu item, to show that the command itself refuses
  // as well. While the mask is edited as an image record->mask is null, so it would otherwise look
  // as if there were no mask yet.
  EXPECT_EQ(RunCommand(new CMaskAllCommand(doc, nullptr)), 0);
  EXPECT_EQ(record->mask, nullptr) << "no second mask beside the edited one";
  ASSERT_EQ(DocSetEditMode(record, DOC_EDIT_IMAGE), 1);
  EXPECT_TRUE(item().enabled);
  ASSERT_NE(record->mask, nullptr);
  EXPECT_EQ(AreaBytes(record->mask, all), before) << "the edited mask is the mask again";
  // The same command now runs and masks the whole image, so the refusal came from the edit mode
  // and not from the document.
  ASSERT_EQ(RunCommand(new CMaskAllCommand(doc, nullptr)), 1);
  EXPECT_EQ(AreaBytes(record->mask, all), std::vector<uint8_t>(40 * 30, 255));
}

TEST_F(MaskCommands, TransformsRecordScriptCoordinatesAndReplayThem) {
  CImageDocument* doc = NewImageDocument(IMG_GRAY8, 60, 100);
  DocRecord* record = doc->record;
  MaskRect(record, {10, 40, 29, 20});
  auto* move = new CMaskMoveCommand(doc, nullptr);
  move->dx = 10;
  move->dy = 5;
  ASSERT_EQ(RunCommand(move), 1);
  EXPECT_EQ(record->maskBounds, (RectL{20, 45, 39, 25}));
  // Script coordinates count rows downwards while the document counts them upwards, so a move up
  // by 5 is recorded as -5; the horizontal value is recorded as it is.
  EXPECT_EQ(Newest(doc), "Method64 10, -5");
  // The recorded centre y is taken from the top; a replay maps it back after the factor.
  doc->scaleX = 2.0;
  doc->scaleY = 0.25;
  // The rotate and scale commands each declare their own centre, so both are put through the same
  // mapping.
  for (CMaskTransformCommand* turn :
       std::vector<CMaskTransformCommand*>{new CMaskRotateCommand(doc, nullptr),
                                           new CMaskScaleCommand(doc, nullptr)}) {
    auto* rotate = dynamic_cast<CMaskRotateCommand*>(turn);
    auto* scale = dynamic_cast<CMaskScaleCommand*>(turn);
    // Exactly one of the two casts succeeds for each element. The references then reach the centre
    // of whichever command it is, and see the values that ApplyArguments writes back.
    int32_t& cx = rotate ? rotate->cx : scale->cx;
    int32_t& cy = rotate ? rotate->cy : scale->cy;
    cx = 11;
    // That cy ends at 79 again does not mean it was left alone. 79 rows from the top times 0.25 is
    // 19.75, and counted back from the last row, 99, that gives 79. Flipping first would give 20
    // and then 5.
    cy = 79;
    turn->ApplyArguments();
    EXPECT_EQ(cx, 22);
    EXPECT_EQ(cy, 79);
    // These commands are not run, so they never pass to the undo list and the test has to delete
    // them.
    delete turn;
  }
  doc->scaleX = doc->scaleY = 1.0;
  // Affine and perspective commands are never offered.
  EXPECT_FALSE(CMaskAffineCommand(doc, nullptr).IsEnabled());
  EXPECT_FALSE(CMaskPerspectiveCommand(doc, nullptr).IsEnabled());
  // The same document and mask allow a rotation, which shows that the two refusals above are not
  // for want of a mask.
  EXPECT_TRUE(CMaskRotateCommand(doc, nullptr).IsEnabled());
}

// The turn items go round the pixel the mask's bounds turn round, so that turns on to a whole
// turn, or back, bring the mask back for odd and even sizes.
TEST_F(MaskCommands, QuarterTurnsComeBackToTheMask) {
  CImageDocument* doc = NewImageDocument(IMG_GRAY8, 60, 60);
  DocRecord* record = doc->record;
  // Angles are in tenths of a degree and grow anticlockwise, so 900 is a quarter turn to the left
  // and 2700 one to the right.
  const std::pair<UINT, int32_t> turns[] = {{ID_MASK_TURN_FIRST, 2700},
                                            {ID_MASK_TURN_FIRST + 1, 900},
                                            {ID_MASK_TURN_LAST, 1800}};
  for (const auto& [id, angle] : turns) {
    MaskRect(record, {10, 40, 29, 31});  // 20 x 10: the middle falls between pixels
    doc->OnMaskCommand(id);
    auto* turn = dynamic_cast<CMaskRotateCommand*>(doc->GetUndoTop());
    ASSERT_NE(turn, nullptr) << id;
    EXPECT_EQ(turn->angle, angle) << id;
    // The middle of columns 10 to 29 is 19.5 and that of rows 31 to 40 is 35.5. Both are taken up
    // to the next pixel, giving 20 and 36.
    EXPECT_EQ(turn->cx, 20) << id;
    EXPECT_EQ(turn->cy, 36) << id;
  }
  const UINT ccw = ID_MASK_TURN_FIRST + 1, cw = ID_MASK_TURN_FIRST, half = ID_MASK_TURN_LAST;
  // Each run adds up to a whole turn or to none, so the mask must end where it started. An error
  // of one pixel in the centre would show as a shift.
  const std::vector<UINT> runs[] = {{ccw, ccw, ccw, ccw}, {cw, cw, cw, cw}, {half, half},
                                    {ccw, cw}, {cw, ccw}};
  // The first area is 20 x 10, with its middle between pixels; the others have odd sides, 21 x 11
  // and 19 x 11, with the middle on a pixel.
  const RectL areas[] = {{10, 40, 29, 31}, {10, 40, 30, 30}, {11, 40, 29, 30}, {10, 41, 30, 31}};
  for (const RectL& area : areas) {
    for (const std::vector<UINT>& run : runs) {
      MaskRect(record, area);
      ImgMaskFillRect(record->mask, area.x0, area.bottom, 2, 1, 90);  // shows which way it lies
      // Holds the marked corner too. A plain rectangle looks the same after a half turn, so
      // without the mark the bounds alone would decide.
      const std::vector<uint8_t> before = AreaBytes(record->mask, {0, 59, 59, 0});
      for (UINT id : run) doc->OnMaskCommand(id);
      EXPECT_EQ(record->maskBounds, area) << area << ", " << run.size() << " turns";
      EXPECT_EQ(AreaBytes(record->mask, {0, 59, 59, 0}), before) << area << ", " << run.size();
    }
  }
}

// The turn, mirror and flip items are greyed without a mask and while the document is busy; a
// turn, a mirror and a flip chosen from the menu record calls that replay to the same mask.
TEST_F(MaskCommands, TurnsAndFlipsNeedAnEditableMaskAndTheirRecordedRunsReplay) {
  const UINT ids[] = {ID_MASK_TURN_FIRST, ID_MASK_TURN_FIRST + 1, ID_MASK_TURN_LAST,
                      ID_MASK_MIRROR, ID_MASK_FLIP};
  // Goes through the document's command routing instead of calling the handler, so an item missing
  // from the routing fails as well. The ASSERT sits in the inner lambda because it returns without
  // a value, which the outer one, returning a bool, could not do.
  const auto enabled = [](CImageDocument* doc, UINT id) {
    return UpdatedMenuItem(id, [&](CCmdUI* ui) {
             ASSERT_TRUE(doc->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, ui, nullptr)) << id;
           }).enabled;
  };
  const RectL area = {10, 40, 29, 31};  // 20 x 10
  // Builds the same starting state each time it is called. The replay needs a second document
  // whose mask equals the first one's before the commands ran.
  const auto masked = [&] {
    CImageDocument* doc = NewImageDocument(IMG_GRAY8, 60, 60);
    MaskRect(doc->record, area);
    ImgMaskFillRect(doc->record->mask, area.x0, area.bottom, 3, 1, 90);  // shows which way
    return doc;
  };
  CImageDocument* bare = NewImageDocument(IMG_GRAY8, 60, 60);
  CImageDocument* doc = masked();
  for (UINT id : ids) {
    EXPECT_FALSE(enabled(bare, id)) << id << " without a mask";
    EXPECT_TRUE(enabled(doc, id)) << id;
    // Set and cleared within the round, so the next item is first checked on a document that is
    // not busy.
    doc->busy = 1;
    EXPECT_FALSE(enabled(doc, id)) << id << " while busy";
    doc->busy = 0;
  }
  const std::vector<uint8_t> start = AreaBytes(doc->record->mask, {0, 59, 59, 0});
  for (UINT id : {ID_MASK_TURN_FIRST + 1, ID_MASK_MIRROR, ID_MASK_FLIP})
    EXPECT_TRUE(doc->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id;
  EXPECT_EQ(doc->history->GetList().GetCount(), 3);
  // Guards the comparison below from passing for nothing. A mirror and a flip make a half turn,
  // and with the quarter turn before them the 20 x 10 mask ends up standing on its short side.
  EXPECT_NE(AreaBytes(doc->record->mask, {0, 59, 59, 0}), start);
  CImageDocument* again = masked();
  // Both sets of methods have to be registered before the replay, which finds the recorded calls
  // through them.
  AutoRegisterServerMethods();
  MaskRegisterMethods();
  ReplayFailure failure;
  EXPECT_TRUE(ReplayOnto(doc->history, again, &failure)) << failure.id << " " << failure.code;
  EXPECT_EQ(again->record->maskBounds, doc->record->maskBounds);
  EXPECT_EQ(AreaBytes(again->record->mask, {0, 59, 59, 0}),
            AreaBytes(doc->record->mask, {0, 59, 59, 0}));
}

TEST_F(MaskCommands, TransformsSetThePickToolsSettingsBack) {
  CImageDocument* doc = NewImageDocument(IMG_GRAY8, 60, 60);
  ToolState* state = GetToolState();
  // The tool settings are shared by the whole program, so they are kept here and put back at the
  // end of the test.
  const ToolState saved = *state;
  // Pairs a command with the settings expected after it has run; the skew and percent values each
  // stand for both directions.
  struct Case {
    CMaskTransformCommand* command;
    int handles, rotate, skew, sizeX, sizeY, percent;
  };
  auto* scale = new CMaskScaleCommand(doc, nullptr);
  scale->sx = 2.0;
  scale->sy = 0.5;
  auto* rotate = new CMaskRotateCommand(doc, nullptr);
  rotate->angle = 900;
  auto* skew = new CMaskSkewCommand(doc, nullptr);
  skew->skewX = 100;
  auto* move = new CMaskMoveCommand(doc, nullptr);
  move->dx = 2;
  // Before each run rotation is 30, skew 40, size 21 x 31 and percent 50. The scale by 2.0 and 0.5
  // makes the size 42 and 15.5, taken as 16, and sets the percent to 100. The rotation clears just
  // the angle and the skew just the skews.
  const Case cases[] = {{move, 1, 30, 40, 21, 31, 50},
                        {scale, 1, 30, 40, 42, 16, 100},
                        {rotate, 3, 0, 40, 21, 31, 50},
                        {skew, 3, 30, 0, 21, 31, 50}};
  for (const Case& c : cases) {
    MaskRect(doc->record, {10, 40, 29, 31});
    // Set again for each command, because the one before has changed some of them. The size of 21
    // x 31 differs from the mask's 20 x 10, so the expected 42 shows that the setting is scaled
    // and not the mask's width.
    state->pickMode = 8;
    state->transformRotate = 30;
    state->transformSkewX = state->transformSkewY = 40;
    state->transformSizeX = 21;
    state->transformSizeY = 31;
    state->transformScaleX = state->transformScaleY = 50;
    ASSERT_EQ(RunCommand(c.command), 1);
    EXPECT_EQ(state->pickMode, c.handles) << c.handles;
    EXPECT_EQ(state->transformRotate, c.rotate);
    EXPECT_EQ(state->transformSkewX, c.skew);
    EXPECT_EQ(state->transformSkewY, c.skew);
    EXPECT_EQ(state->transformSizeX, c.sizeX);
    EXPECT_EQ(state->transformSizeY, c.sizeY);
    EXPECT_EQ(state->transformScaleX, c.percent);
    EXPECT_EQ(state->transformScaleY, c.percent);
  }
  *state = saved;
}

TEST_F(MaskCommands, AFullRedrawInvalidatesTheWholeView) {
  CImageDocument* doc = NewImageDocument(IMG_GRAY8, 60, 60);
  DocRecord* record = doc->record;
  // The view's window is asked for only to invalidate all of it.
  static int windowAsked;
  hooks_.viewWindow = [](CImageView*) {
    ++windowAsked;
    return HWND(0);
  };
  // Handed in again because the hook was changed after SetUp had set them.
  DocSetHooks(&hooks_);
  // The hook above ignores which view it is given, so any address that is not null will do for it.
  auto* view = reinterpret_cast<CImageView*>(&hooks_);
  for (const int full : {0, 1}) {
    MaskRect(record, {10, 40, 29, 31});
    // Cleared in each round, because a static keeps its count between rounds.
    windowAsked = 0;
    auto* move = new CMaskMoveCommand(doc, view);
    move->dx = 3;
    move->fullRedraw = full;
    ASSERT_EQ(RunCommand(move), 1);
    // Checked in both directions: without the full redraw the window must not be asked for at all,
    // and with it at least once.
    EXPECT_EQ(windowAsked > 0, full == 1) << full;
  }
}

}  // namespace
}  // namespace cmd_test

namespace cmd_test {
namespace {

// A script's sizes, levels, modes and kinds outside what the commands' dialogs give refuse the
// call and leave the mask as it was; the dialogs' own ends still run.
TEST_F(MaskCommands, ScriptedValuesOutsideTheDialogsRangesRefuseTheCall) {
  // The values are the script's arguments in the order of the call, and the text names the case
  // when a check fails.
  struct Case {
    const char* what;
    DISPID id;
    std::vector<int32_t> values;
  };
  // The sizes sit just past the ends of the ranges, such as 301 where 300 still runs. The moves
  // use values near the ends of a 32-bit integer: INT32_MIN cannot be negated, and INT32_MAX added
  // to any column above 0 overflows.
  const Case refused[] = {
      {"feather by 0", AUTO_ID_MASK_FEATHER, {0, 3, 0}},
      {"feather by 301", AUTO_ID_MASK_FEATHER, {301, 3, 0}},
      {"feather mode 4", AUTO_ID_MASK_FEATHER, {20, 4, 0}},
      {"feather flag 2", AUTO_ID_MASK_FEATHER, {20, 0, 2}},
      {"border of -5", AUTO_ID_MASK_BORDER, {-5, 0}},
      {"border of kind 3", AUTO_ID_MASK_BORDER, {20, 3}},
      {"grow by 100000", AUTO_ID_MASK_GROW, {100000}},
      {"shrink by 0", AUTO_ID_MASK_SHRINK, {0}},
      {"blur by 51", AUTO_ID_MASK_BLUR, {51}},
      {"threshold at 0", AUTO_ID_MASK_THRESHOLD, {0}},
      {"threshold at 256", AUTO_ID_MASK_THRESHOLD, {256}},
      {"move down by the least integer", AUTO_ID_MASK_MOVE, {0, INT32_MIN}},
      {"move right by the greatest integer", AUTO_ID_MASK_MOVE, {INT32_MAX, 0}},
      {"move up past the image's height short of the greatest", AUTO_ID_MASK_MOVE,
       {0, INT32_MAX - 59}},
  };
  // A border of kind 2 is accepted here although the saved setting is held to 1, so a script's
  // limits are not simply those of the settings.
  const Case run[] = {
      {"feather by 300", AUTO_ID_MASK_FEATHER, {300, 0, 1}},
      {"grow by 200", AUTO_ID_MASK_GROW, {200}},
      {"border of kind 2", AUTO_ID_MASK_BORDER, {1, 2}},
      {"blur by 50", AUTO_ID_MASK_BLUR, {50}},
      {"threshold at 255", AUTO_ID_MASK_THRESHOLD, {255}},
  };
  CImageDocument* doc = NewImageDocument(IMG_GRAY8, 60, 60);
  MaskRect(doc->record, {10, 40, 29, 31});
  const std::vector<uint8_t> mask = AreaBytes(doc->record->mask, {0, 59, 59, 0});
  AutoRegisterServerMethods();
  MaskRegisterMethods();
  CAutomationServer* server = ProgramServer(doc);
  ASSERT_NE(server, nullptr);
  // The refused calls come before the ones that run, so that one comparison of the mask and one
  // empty history afterwards cover the whole list.
  for (const Case& c : refused)
    EXPECT_EQ(CallMethod(server, c.id, c.values), AUTO_ERROR_REFUSED) << c.what;
  EXPECT_EQ(AreaBytes(doc->record->mask, {0, 59, 59, 0}), mask);
  EXPECT_EQ(doc->history->GetCount(), 0);
  // These calls work one after another on the same mask, each on the result of the one before, and
  // each must add one history entry.
  for (const Case& c : run) EXPECT_EQ(CallMethod(server, c.id, c.values), 0) << c.what;
  EXPECT_EQ(doc->history->GetCount(), INT_PTR(std::size(run)));
  // A move that stays clear of overflow runs, however far it goes.
  EXPECT_EQ(CallMethod(server, AUTO_ID_MASK_MOVE, {-(INT32_MAX - 60), 0}), 0);
  // Passing FALSE takes the interface without adding a reference, so the Release gives up the one
  // that was already held.
  server->GetIDispatch(FALSE)->Release();
}

TEST_F(MaskCommands, GrowAndShrinkMoveTheEdgeByTheDistance) {
  // The image is large enough that the grown mask stays clear of its edges; otherwise it would be
  // cut off and the shrink could not give the first bounds back.
  CImageDocument* doc = NewImageDocument(IMG_GRAY8, 320, 240);
  DocRecord* record = doc->record;
  MaskRect(record, {100, 160, 199, 80});
  auto* grow = new CMaskGrowCommand(doc, nullptr);
  grow->distance = 10;
  ASSERT_EQ(RunCommand(grow), 1);
  // Each side moves outwards by 10: 100 to 90, 160 to 170, 199 to 209 and 80 to 70.
  EXPECT_EQ(record->maskBounds, (RectL{90, 170, 209, 70}));
  auto* shrink = new CMaskShrinkCommand(doc, nullptr);
  shrink->distance = 10;
  ASSERT_EQ(RunCommand(shrink), 1);
  EXPECT_EQ(record->maskBounds, (RectL{100, 160, 199, 80}));
}

// A shrink past the mask's middle leaves an empty mask, not none: undone it gives the mask back
// and redone the empty mask again, twice over, also when it merged a floating object first.
TEST_F(MaskCommands, AShrinkThatEmptiesTheMaskRedoesToTheEmptyMask) {
  for (const bool floating : {false, true}) {
    CImageDocument* doc = NewImageDocument(IMG_GRAY8, 60, 40);
    DocRecord* record = doc->record;
    MaskRect(record, {10, 25, 29, 10});
    if (floating) {
      auto* lift = new CFloatSelectionCommand(doc);
      lift->x = 30;
      lift->y = 12;
      ASSERT_EQ(RunCommand(lift), 1);
      ASSERT_NE(record->floating, nullptr);
    }
    // Taken after the lift, so in the second case the state to come back to includes the floating
    // object.
    const std::string before = DocumentLook(record);
    auto* shrink = new CMaskShrinkCommand(doc, nullptr);
    // The mask is 20 x 16, so anything beyond half of that leaves nothing, and 30 is well past it.
    shrink->distance = 30;
    ASSERT_EQ(RunCommand(shrink), 1);
    // The mask image must still exist although its bounds are empty. Code that tests for a mask
    // therefore cannot take a pointer that is not null as a sign that something is masked.
    ASSERT_NE(record->mask, nullptr) << floating;
    EXPECT_TRUE(RectIsEmpty(&record->maskBounds)) << floating;
    const std::string after = DocumentLook(record);
    for (int round = 1; round <= 2; ++round) {
      ASSERT_EQ(doc->Undo(), 1);
      EXPECT_EQ(DocumentLook(record), before) << floating << " " << round;
      ASSERT_EQ(doc->Redo(), 1);
      EXPECT_EQ(DocumentLook(record), after) << floating << " " << round;
      EXPECT_TRUE(RectIsEmpty(&record->maskBounds)) << floating << " " << round;
      EXPECT_TRUE(CanEditMask(doc)) << "the empty mask stays, " << floating << " " << round;
    }
  }
}

}  // namespace
}  // namespace cmd_test

namespace cmd_test {
namespace {

// A command undone back to its floating object and repeated: the command the repeat plays
// merges the floating object with an undo of its own, so that undoing the repeat floats it again
// and redoing it merges it again.
TEST_F(MaskCommands, ARepeatOverAFloatingObjectUndoesItsMerge) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  DocRecord* record = doc->record;
  MaskRect(record, {5, 20, 14, 10});
  auto* lift = new CFloatSelectionCommand(doc);
  lift->x = 20;
  lift->y = 12;
  ASSERT_EQ(RunCommand(lift), 1);
  // The grow needs a mask, so running it merges the floating object first, and its undo has to
  // float the object again.
  auto* grow = new CMaskGrowCommand(doc, nullptr);
  grow->distance = 2;
  ASSERT_EQ(RunCommand(grow), 1);
  ASSERT_EQ(doc->Undo(), 1);
  ASSERT_NE(record->floating, nullptr);
  const std::string floated = DocumentLook(record);
  // Fixes the starting point: the grow has been undone and is the next command to redo, with the
  // object floating.
  ASSERT_EQ(doc->GetRedoTop(), grow);
  // The program's own server plays the repeat.
  g_automationServerClass = nullptr;
  AutoRegisterServerMethods();
  MaskRegisterMethods();
  doc->OnEditRepeat();
  EXPECT_EQ(record->floating, nullptr);
  // The repeated state is taken from the document itself, as the rounds below need only show that
  // undo and redo move between these two states.
  const std::string repeated = DocumentLook(record);
  for (int round = 1; round <= 2; ++round) {
    ASSERT_EQ(doc->Undo(), 1) << round;
    EXPECT_EQ(DocumentLook(record), floated) << round;
    ASSERT_EQ(doc->Redo(), 1) << round;
    EXPECT_EQ(DocumentLook(record), repeated) << round;
  }
}

TEST_F(MaskCommands, DeletingTheFloatingObjectUndoes) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  DocRecord* record = doc->record;
  MaskRect(record, {5, 20, 14, 10});
  auto* lift = new CFloatSelectionCommand(doc);
  // Lifts a copy, placed at 5, 10, the lower left corner of the masked area, so the object floats
  // exactly over the pixels it came from.
  lift->copy = 1;
  lift->x = 5;
  lift->y = 10;
  ASSERT_EQ(RunCommand(lift), 1);
  ASSERT_NE(record->floating, nullptr);
  // Copied by value, because the floating object is gone after the delete and a reference into it
  // would no longer be valid.
  const RectL rect = record->floating->rect;
  // With this tool and an object floating, Delete takes the object away, and no mask is left
  // behind either.
  Shell().toolId = TOOL_RECT_MASK;
  doc->OnEditDelete();
  EXPECT_EQ(record->floating, nullptr);
  EXPECT_EQ(record->mask, nullptr);
  ASSERT_EQ(doc->Undo(), 1);
  ASSERT_NE(record->floating, nullptr);
  EXPECT_EQ(record->floating->rect, rect);
}

}  // namespace
}  // namespace cmd_test
