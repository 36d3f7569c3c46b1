// The masked area or the floating object made an object, a new empty object, and the links of
// the image map written back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "document/commands/image_map_command.h"
#include "document/commands/object_geometry_commands.h"
#include "document/commands/object_list_commands.h"
#include "document/commands/object_mode_commands.h"
#include "document/commands/undo_commands.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/docclass/menu_command.h"
#include "document/docclass/shell_hooks.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "tests/document/docclass/object_fixture.h"
#include "tests/raster/rect_print.h"

namespace cmd_test {
namespace {

// The flags for a command run as if chosen from the menu; tests that pass RUN_COMMIT alone leave
// out the interactive part.
constexpr int MENU = RUN_INTERACTIVE | RUN_COMMIT;
// The order is x0, top, x1, bottom with both edges inside and y rising upwards, so this is 20 wide
// (10 to 29) and 10 high (20 to 29).
const RectL AREA = {10, 29, 29, 20};

// Kept at namespace scope because the hook that fills it is a lambda without captures and cannot
// reach the fixture.
std::vector<UINT> g_frameCommands;

// Swaps one shell hook for a recorder, so a test can tell which frame commands a command sent
// without a frame being there.
class FloatToObject : public ObjectCommandTest {
 protected:
  void SetUp() override {
    ObjectCommandTest::SetUp();
    // Starting from the hooks in force keeps the others as the base fixture left them; only
    // sendFrameCommand is replaced.
    hooks_ = ShellHooksOf();
    hooks_.sendFrameCommand = [](UINT id) -> LRESULT {
      g_frameCommands.push_back(id);
      return 1;
    };
    // The shell is handed the address of a member, so TearDown has to put the former hooks back
    // before the fixture is destroyed.
    before_ = ShellSetHooks(&hooks_);
    g_frameCommands.clear();
  }
  void TearDown() override {
    ShellSetHooks(before_);
    ObjectCommandTest::TearDown();
  }

  // A document without objects whose mask is full over AREA.
  CImageDocument* Masked() {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 60, 40);
    DocRecord* record = doc->record;
    ImageHeader* mask = DocGetMask(record, 1, 0);
    EXPECT_NE(mask, nullptr);
    ImagePtr full(ImgCreate(IMG_MASK8, RectWidth(AREA), RectHeight(AREA), 0, 0, IMG_STORE_TILES,
                            nullptr, nullptr));
    ImgFillLevel(full.get(), 255);
    // A mask-sized piece at level 255 is laid with its lower left corner at AREA's x0 and bottom;
    // the rest of the mask is not touched.
    EXPECT_EQ(ImgComposite(nullptr, mask, AREA.x0, AREA.bottom, RectWidth(AREA),
                           RectHeight(AREA), nullptr, full.get(), 0, 0, RectWidth(AREA),
                           RectHeight(AREA), nullptr, COMP_PLAIN),
              1);
    // The pixels were written straight into the mask, so the document is told afterwards. The
    // tests count on maskBounds being AREA, which is not assigned here.
    DocRedrawMaskAnew(nullptr, record, 0);
    DocMaskChanged(record);
    return doc;
  }

  ShellHooks hooks_;
  const ShellHooks* before_ = nullptr;
};

// Compares bytes, not pixels, so 255 means white in an RGB image; an area that yields no bytes
// counts as uniform.
bool Uniform(ImageHeader* image, const RectL& rect, uint8_t value) {
  for (uint8_t b : AreaBytes(image, rect))
    if (b != value) return false;
  return true;
}

TEST_F(FloatToObject, ClearsTheAreaUnlessCopying) {
  for (const int copyMode : {0, 1}) {
    CImageDocument* doc = Masked();
    DocRecord* record = doc->record;
    ImageHeader* base = record->objects->bitmap;
    // Taken before the command runs, since a lift changes the base bitmap in place.
    const uint64_t area = AreaHash(base, AREA), all = ImageHash(base);
    ASSERT_EQ(RunMenuCommand(new CFloatToObjectCommand(doc, nullptr, copyMode), MENU), 1) << copyMode;
    ASSERT_EQ(DocCountObjects(record), 2);
    ObjectNode* made = record->objects->next;
    EXPECT_EQ(made->rect, AREA);
    // The object's bitmap has its own origin at 0, 0, so AREA becomes {0, 9, 19, 0} there and must
    // hold the very pixels that lay under the mask.
    EXPECT_EQ(AreaHash(made->bitmap, {0, RectHeight(AREA) - 1, RectWidth(AREA) - 1, 0}), area);
    // The mask is used up in both modes; the new object is selected in its stead.
    EXPECT_EQ(record->mask, nullptr);
    EXPECT_TRUE(made->selected && !record->objects->selected);
    if (copyMode) {
      EXPECT_EQ(ImageHash(base), all);
    } else {
      EXPECT_TRUE(Uniform(base, AREA, 255));  // the paper is white
    }
    EXPECT_EQ(g_frameCommands, std::vector<UINT>{});  // the pick tool is current already
    // Undo gives the mask and the pixels back.
    ASSERT_EQ(CUndoCommand(doc).Run(RUN_NO_PUSH), 1);
    EXPECT_EQ(DocCountObjects(record), 1);
    EXPECT_EQ(ImageHash(base), all);
    ASSERT_NE(record->mask, nullptr);
    EXPECT_EQ(record->maskBounds, AREA);
  }
}

// Lifted off a base under a soft-edged object, both editable: the area is paper in both, none
// of the base's old pixels left under the object's edge; undo gives every bitmap back.
TEST_F(FloatToObject, TheAreaLiftedUnderASoftEdgedObjectIsPaperInBoth) {
  CImageDocument* doc = Masked();
  DocRecord* record = doc->record;
  ObjectNode* soft = AddRandomObject(record, {20, 35, 45, 15}, 5, true);
  const uint64_t base = ImageHash(record->objects->bitmap), pixels = ImageHash(soft->bitmap);
  ASSERT_EQ(RunMenuCommand(new CFloatToObjectCommand(doc, nullptr, 0), MENU), 1);
  // The part of AREA that the object covers: x 20 to 29, y 20 to 29.
  const RectL under = {20, AREA.top, AREA.x1, AREA.bottom};
  EXPECT_TRUE(Uniform(record->objects->bitmap, under, 255));
  // The same part in the object's own coordinates, its corner (20, 15) subtracted: {0, 14, 9, 5}.
  EXPECT_TRUE(Uniform(soft->bitmap, {0, under.top - 15, under.x1 - 20, under.bottom - 15}, 255));
  ASSERT_EQ(CUndoCommand(doc).Run(RUN_NO_PUSH), 1);
  EXPECT_EQ(ImageHash(record->objects->bitmap), base);
  EXPECT_EQ(ImageHash(soft->bitmap), pixels);
}

// A turn undone puts a copy of the object back in its place: undoing the float then still
// takes the object out, and both redo.
TEST_F(FloatToObject, UndoesAfterATurnOfTheObjectIsUndone) {
  CImageDocument* doc = Masked();
  DocRecord* record = doc->record;
  const uint64_t all = ImageHash(record->objects->bitmap);
  // Copy mode leaves the base as it was, so its hash must be the same after the undos.
  ASSERT_EQ(RunMenuCommand(new CFloatToObjectCommand(doc, nullptr, 1), MENU), 1);
  auto* turn = new CRotateObjectsCommand(doc);
  turn->cx = 19;
  turn->cy = 24;
  // A quarter turn, in tenths of a degree.
  turn->angle = 900;
  ASSERT_EQ(RunMenuCommand(turn, RUN_COMMIT), 1);
  // The first undo takes back the turn, the second the float; the redos below run in the opposite
  // order.
  ASSERT_EQ(CUndoCommand(doc).Run(RUN_NO_PUSH), 1);
  ASSERT_EQ(CUndoCommand(doc).Run(RUN_NO_PUSH), 1);
  ASSERT_EQ(DocCountObjects(record), 1);  // a redo would link a node held elsewhere
  EXPECT_EQ(ImageHash(record->objects->bitmap), all);
  EXPECT_EQ(record->maskBounds, AREA);
  ASSERT_EQ(CRedoCommand(doc).Run(RUN_NO_PUSH), 1);
  ASSERT_EQ(CRedoCommand(doc).Run(RUN_NO_PUSH), 1);
  ASSERT_EQ(DocCountObjects(record), 2);
  // The turn swaps the sides: the object 20 wide and 10 high is now 10 wide.
  EXPECT_EQ(RectWidth(record->objects->next->rect), RectHeight(AREA));
}

TEST_F(FloatToObject, MakesThePickToolCurrent) {
  // Any tool but the pick tool will do; the command must then ask the frame for 34501, once.
  Shell().toolId = 34502;
  CImageDocument* doc = Masked();
  ASSERT_EQ(RunMenuCommand(new CFloatToObjectCommand(doc, nullptr, 0), MENU), 1);
  EXPECT_EQ(g_frameCommands, std::vector<UINT>{34501});
}

// The floating object becomes the object under a default name; undone it floats again under its
// own name, and redone it is the named object again.
TEST_F(FloatToObject, TheFloatingObjectGetsADefaultNameAndFloatsAgainWhenUndone) {
  CImageDocument* doc = Masked();
  DocRecord* record = doc->record;
  ObjectNode* floating = NodeCreateBlank(record->colorMode, 8, 8, 2834646, 2834646, nullptr);
  ASSERT_NE(floating, nullptr);
  NodeSetName(floating, ResLoadString(267));
  // An 8 x 8 box at (5, 5), clear of AREA, so the mask bounds checked after undo cannot have come
  // from the floating object.
  floating->rect = floating->box = {5, 12, 12, 5};
  // Attached by hand, so the command under test is the only step to undo.
  record->floating = floating;
  CFloatToObjectCommand* command = new CFloatToObjectCommand(doc, nullptr, 0);
  ASSERT_EQ(RunMenuCommand(command, RUN_COMMIT), 1);
  ASSERT_EQ(record->floating, nullptr);
  // The same node is linked into the list, not a copy of it; undo and redo are held to this too.
  ASSERT_EQ(record->objects->next, floating);
  // Copied as a string, because undo gives the node its old name back.
  const std::string made = floating->name;
  EXPECT_NE(made, ResLoadString(267));
  EXPECT_FALSE(made.empty());
  EXPECT_TRUE(floating->selected);
  ASSERT_EQ(CUndoCommand(doc).Run(RUN_NO_PUSH), 1);
  EXPECT_EQ(record->floating, floating);
  EXPECT_EQ(record->objects->next, nullptr);
  EXPECT_STREQ(floating->name, ResLoadString(267));
  ASSERT_NE(record->mask, nullptr);
  EXPECT_EQ(record->maskBounds, AREA);
  ASSERT_EQ(CRedoCommand(doc).Run(RUN_NO_PUSH), 1);
  EXPECT_EQ(record->floating, nullptr);
  ASSERT_EQ(record->objects->next, floating);
  EXPECT_EQ(floating->name, made);
  EXPECT_EQ(record->mask, nullptr);
}

using NewObject = ObjectCommandTest;

TEST_F(NewObject, OnlyInObjectModeAloneSelectedAndEditable) {
  CImageDocument* doc = Lettered("AB");
  // Refused until the object mode flags are set and an object is selected.
  EXPECT_FALSE(CNewObjectCommand::CanRun(doc));
  doc->objectModeFlags = 3;
  Select(doc, "A");
  ASSERT_TRUE(CNewObjectCommand::CanRun(doc));
  ASSERT_EQ(RunMenuCommand(new CNewObjectCommand(doc), MENU), 1);
  ObjectNode* made = NodeTop(doc->record->objects);
  // Lettered("AB") gives three nodes, the base and two objects; the new one on top makes four.
  ASSERT_EQ(DocCountObjects(doc->record), 4);
  EXPECT_TRUE(made->selected && made->editable);
  for (char c : std::string("AB"))
    EXPECT_FALSE(Named(doc, c)->selected || Named(doc, c)->editable) << c;
  ASSERT_EQ(CUndoCommand(doc).Run(RUN_NO_PUSH), 1);
  EXPECT_EQ(DocCountObjects(doc->record), 3);
}

using ImageMap = ObjectCommandTest;

TEST_F(ImageMap, WritesTheLinksBackOnlyOnOk) {
  CImageDocument* doc = Lettered("AB");
  ObjectNode* a = Named(doc, 'A');
  // Three letters and the terminating zero.
  a->linkAltText = static_cast<char*>(MemAlloc(4));
  std::strcpy(a->linkAltText, "old");
  // A is left unselected, yet its link is written below: the entries decide which objects change,
  // not the selection.
  Select(doc, "B");
  doc->record->modified = 0;
  // The pass without OK comes first, while modified is still 0, so a write in it would show in the
  // flag.
  for (const int ok : {0, 1}) {
    auto* command = new CImageMapCommand(doc);
    // Each entry gives the node, shape, address and alternative text. An empty string clears its
    // field to null instead of storing an empty text, as A's text and B's address show.
    command->entries = {{a, HOT_SPOT_CIRCLE, "http://a.example/", ""},
                        {Named(doc, 'B'), HOT_SPOT_RECT, "", "B"}};
    command->changed = ok;
    ASSERT_EQ(RunMenuCommand(command, RUN_COMMIT), 1);
    EXPECT_EQ(doc->record->modified, ok) << ok;
  }
  EXPECT_EQ(a->hotSpotShape, HOT_SPOT_CIRCLE);
  EXPECT_STREQ(a->linkUrl, "http://a.example/");
  EXPECT_EQ(a->linkAltText, nullptr);  // the cleared text is gone
  EXPECT_STREQ(Named(doc, 'B')->linkAltText, "B");
  EXPECT_EQ(Named(doc, 'B')->linkUrl, nullptr);
}

}  // namespace
}  // namespace cmd_test
