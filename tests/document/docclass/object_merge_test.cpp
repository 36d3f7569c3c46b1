// Objects turned into pixels: merged into the base image, combined into one new object, cut
// down to the mask; their undo, a failed run taken back, the recorded calls replayed and the
// Object menu's items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "document/commands/object_ids.h"
#include "document/commands/object_merge_commands.h"
#include "document/commands/object_methods.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/menu_command.h"
#include "document/object_node.h"
#include "document/render.h"
#include "framework/wnd/cmd_ui.h"
#include "raster/cache/image_fill.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"
#include "raster/palettes/palette.h"
#include "tests/document/docclass/object_fixture.h"
#include "tests/raster/rect_print.h"

namespace cmd_test {
namespace {

constexpr int MENU = RUN_INTERACTIVE | RUN_COMMIT;
constexpr RectL WHOLE = {0, 39, 59, 0};

class ObjectMerge : public ObjectCommandTest {
 protected:
  // Three masked objects over a 60 x 40 RGB document, named A, B, C from the bottom up: B and C
  // overlap each other and A.
  CImageDocument* Overlapping() {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 60, 40);
    const RectL rects[] = {{4, 20, 20, 6}, {12, 28, 34, 14}, {26, 34, 50, 10}};
    for (int k = 0; k < 3; ++k) {
      ObjectNode* node = AddRandomObject(doc->record, rects[k], 20 + k, true);
      const char name[2] = {char('A' + k), 0};
      NodeSetName(node, name);
      node->visible = 1;
    }
    return doc;
  }
};

// What the visible objects look like over the base.
std::vector<uint8_t> Rendered(CImageDocument* doc) {
  ImageHeader* out = ImgCreate(IMG_RGB24, 60, 40, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  EXPECT_EQ(DocRenderNodes(out, 0, 0, doc->record, nullptr, DOC_RENDER_VISIBLE, 0), 1);
  std::vector<uint8_t> bytes = AreaBytes(out, WHOLE);
  ImgFree(out);
  return bytes;
}

std::vector<int32_t> Ids(CImageDocument* doc) {
  std::vector<int32_t> ids;
  for (ObjectNode* n = doc->record->objects->next; n; n = n->next) ids.push_back(n->id);
  return ids;
}

struct MergeCase {
  const char* what;
  int opacityB, opacityC, modeC;
  const char* selected;
  int32_t mergeAll;
  const char* left;  // the objects the merge leaves
};

TEST_F(ObjectMerge, MergedObjectsBecomeTheBasesPixelsAndComeBackOnUndo) {
  const MergeCase cases[] = {
      {"two, one at half strength", 100, 50, MERGE_MULTIPLY, "BC", 0, "A"},
      {"one of no opacity", 100, 0, 0, "C", 0, "A|B"},
      {"one at half strength", 100, 50, 0, "C", 0, "A|B"},
      {"one at 90 percent", 100, 90, 0, "C", 0, "A|B"},
      {"one whole", 100, 100, 0, "C", 0, "A|B"},
      {"all, one selected", 100, 50, 0, "B", 1, ""},
  };
  for (const MergeCase& c : cases) {
    CImageDocument* doc = Overlapping();
    Named(doc, 'B')->opacity = int16_t(c.opacityB);
    Named(doc, 'C')->opacity = int16_t(c.opacityC);
    Named(doc, 'C')->mergeMode = c.modeC;
    Select(doc, c.selected);
    ImageHeader* base = doc->record->objects->bitmap;
    const std::vector<uint8_t> before = AreaBytes(base, WHOLE);
    const std::vector<int32_t> ids = Ids(doc);
    // What the merged objects look like over the base, the others hidden.
    for (ObjectNode* n = doc->record->objects->next; n; n = n->next)
      n->visible = c.mergeAll || n->selected;
    const std::vector<uint8_t> look = Rendered(doc);
    for (ObjectNode* n = doc->record->objects->next; n; n = n->next) n->visible = 1;

    ASSERT_EQ(RunMenuCommand(new CMergeIntoBaseCommand(doc, c.mergeAll), MENU), 1) << c.what;
    EXPECT_EQ(Order(doc), c.left) << c.what;
    const std::vector<uint8_t> merged = AreaBytes(base, WHOLE);
    // The merge lays the objects down at the opacity the document is drawn with.
    EXPECT_EQ(MaxDifference(merged, look), 0) << c.what;
    if (c.opacityC == 0) {
      EXPECT_TRUE(merged == before) << c.what;
    }

    ASSERT_EQ(doc->Undo(), 1) << c.what;
    EXPECT_TRUE(AreaBytes(base, WHOLE) == before) << c.what;
    EXPECT_EQ(Ids(doc), ids) << c.what;
    EXPECT_EQ(Selected(doc), c.selected) << c.what;
    ASSERT_EQ(doc->Redo(), 1) << c.what;
    EXPECT_TRUE(AreaBytes(base, WHOLE) == merged) << c.what;
    EXPECT_EQ(Order(doc), c.left) << c.what;
  }
}

// A paletted base keeps the pixels under the merged objects as its own indices, over a palette
// of their own, so that undo gives the indices back.
TEST_F(ObjectMerge, APalettedBaseMergesAndComesBackOnUndo) {
  CImageDocument* doc = NewImageDocument(IMG_PALETTED, 60, 40);
  ImageHeader* base = doc->record->objects->bitmap;
  // An RGB object and one in the base's palette.
  AddRandomObject(doc->record, {4, 20, 20, 6}, 20, true)->visible = 1;
  ObjectNode* own = AddRandomObject(doc->record, {12, 28, 34, 14}, 21, false);
  own->visible = 1;
  ImgFree(own->bitmap);
  own->bitmap = ImgCreatePaletted(base->palette, 23, 15, 8, 1, 0, 0, IMG_STORE_TILES, nullptr,
                                  nullptr);
  ASSERT_NE(own->bitmap, nullptr);
  FillRandom(own->bitmap, 22);
  const std::vector<uint8_t> before = AreaBytes(base, WHOLE);
  ASSERT_EQ(RunMenuCommand(new CMergeIntoBaseCommand(doc, 1), MENU), 1);
  EXPECT_EQ(Shell().warnings.size(), 0u);
  EXPECT_EQ(doc->record->objects->next, nullptr);
  const std::vector<uint8_t> merged = AreaBytes(base, WHOLE);
  EXPECT_FALSE(merged == before);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_TRUE(AreaBytes(base, WHOLE) == before);
  ASSERT_NE(doc->record->objects->next, nullptr);
  EXPECT_EQ(doc->record->objects->next->next, own);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_TRUE(AreaBytes(base, WHOLE) == merged);
}

TEST_F(ObjectMerge, CombineMakesOneObjectAtTheTopmostsPlace) {
  CImageDocument* doc = Overlapping();
  Named(doc, 'B')->opacity = 50;
  Select(doc, "AB");
  const int32_t topId = Named(doc, 'B')->id;
  const std::vector<int32_t> ids = Ids(doc);
  const std::vector<uint8_t> look = Rendered(doc);
  ASSERT_TRUE(CCombineToNewObjectCommand::CanRun(doc));
  ASSERT_EQ(RunMenuCommand(new CCombineToNewObjectCommand(doc), MENU), 1);
  ASSERT_EQ(DocCountObjects(doc->record), 3);
  ObjectNode* made = doc->record->objects->next;
  EXPECT_EQ(made->id, topId);
  EXPECT_EQ(made->next, Named(doc, 'C'));
  EXPECT_EQ(made->rect, (RectL{4, 28, 34, 6}));
  EXPECT_TRUE(made->selected && !made->next->selected);
  // Seen over the base it is the two objects as they were.
  EXPECT_LE(MaxDifference(Rendered(doc), look), 2);

  const std::vector<uint8_t> combined = Rendered(doc);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(Ids(doc), ids);
  EXPECT_EQ(Order(doc), "A|B|C");
  EXPECT_EQ(Selected(doc), "AB");
  EXPECT_TRUE(Rendered(doc) == look);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(Ids(doc), (std::vector<int32_t>{topId, ids[2]}));
  EXPECT_TRUE(Rendered(doc) == combined);
  ASSERT_EQ(doc->Undo(), 1);
  // One group is not enough.
  Select(doc, "A");
  EXPECT_FALSE(CCombineToNewObjectCommand::CanRun(doc));
}

// Objects of a paletted document over a palette of their own, owned by the lower one: the
// combined object, made over the top one's palette, takes it on as the objects are freed.
TEST_F(ObjectMerge, CombinedObjectsPassTheirOwnPaletteOn) {
  CImageDocument* doc = NewImageDocument(IMG_PALETTED, 60, 40);
  PaletteRec* own = PalCopy(doc->record->palette);
  ASSERT_NE(own, nullptr);
  const int count = PalGetCount(own);
  const RectL rects[] = {{4, 20, 20, 6}, {12, 28, 34, 14}};
  for (int k = 0; k < 2; ++k) {
    ObjectNode* node = AddRandomObject(doc->record, rects[k], 20 + k, false);
    ImgFree(node->bitmap);
    node->bitmap = ImgCreatePaletted(own, RectWidth(rects[k]), RectHeight(rects[k]), 8, 1, 0, 0,
                                     IMG_STORE_TILES, nullptr, nullptr);
    ASSERT_NE(node->bitmap, nullptr);
    FillRandom(node->bitmap, 22 + k);
    node->visible = node->selected = 1;
    const char name[2] = {char('A' + k), 0};
    NodeSetName(node, name);
  }
  doc->record->objects->next->bitmap->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;  // A owns it
  ASSERT_EQ(RunMenuCommand(new CCombineToNewObjectCommand(doc), MENU), 1);
  ObjectNode* made = doc->record->objects->next;
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(made->next, nullptr);
  EXPECT_EQ(made->bitmap->palette, own);
  EXPECT_FALSE(made->bitmap->flags & IMG_FLAG_PALETTE_NOT_OWNED);
  EXPECT_EQ(PalGetCount(made->bitmap->palette), count);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(Order(doc), "A|B");
  for (const ObjectNode* n = doc->record->objects->next; n; n = n->next)
    EXPECT_EQ(PalGetCount(n->bitmap->palette), count) << n->name;
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(PalGetCount(doc->record->objects->next->bitmap->palette), count);
  ASSERT_EQ(doc->Undo(), 1);
  for (const ObjectNode* n = doc->record->objects->next; n; n = n->next)
    EXPECT_EQ(PalGetCount(n->bitmap->palette), count) << n->name;
}

TEST_F(ObjectMerge, ClipCutsTheObjectsToTheMask) {
  CImageDocument* doc = Overlapping();
  // A meets the mask but has nothing to show there; C lies wholly outside it.
  ImgFill(Named(doc, 'A')->nodeMask, 0);
  ObjectNode* b = Named(doc, 'B');
  const RectL kept = {12, 20, 16, 14};
  const std::vector<uint8_t> pixels = AreaBytes(b->bitmap, {0, 6, 4, 0});
  Select(doc, "ABC");
  EXPECT_FALSE(CClipObjectsToMaskCommand::CanRun(doc));
  MaskRect(doc->record, {0, 20, 16, 0});
  ASSERT_TRUE(CClipObjectsToMaskCommand::CanRun(doc));
  ASSERT_EQ(RunMenuCommand(new CClipObjectsToMaskCommand(doc), MENU), 1);
  EXPECT_EQ(Order(doc), "B");
  EXPECT_EQ(b->rect, kept);
  EXPECT_TRUE(AreaBytes(b->bitmap, {0, 6, 4, 0}) == pixels);
  ASSERT_NE(b->nodeMask, nullptr);
  EXPECT_EQ(b->nodeMask->width, 5);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(Order(doc), "A|B|C");
  EXPECT_EQ(Named(doc, 'B')->rect, (RectL{12, 28, 34, 14}));
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(Order(doc), "B");
  EXPECT_EQ(Named(doc, 'B')->rect, kept);
}

// The status bar's Esc, pressed as soon as a phase reports.
DocHooks g_cancelling;

TEST_F(ObjectMerge, ACancelledRunLeavesTheDocumentAsItWas) {
  const DocHooks* was = DocSetHooks(nullptr);
  g_cancelling = *was;
  g_cancelling.statusProgressStep = [](int) { return 0; };
  g_cancelling.statusProgressCancelled = [] { return 1; };
  for (int kind = 0; kind < 2; ++kind) {
    DocSetHooks(was);
    CImageDocument* doc = Overlapping();
    MaskRect(doc->record, {0, 39, 59, 0});
    Select(doc, "BC");
    ImageHeader* base = doc->record->objects->bitmap;
    const uint64_t before = ImageHash(base);
    const std::vector<uint8_t> look = Rendered(doc);
    MaskRec* coverage = ImgGetTransparency(base);
    DocSetHooks(&g_cancelling);
    CCommand* command = nullptr;
    if (kind == 0) command = new CMergeIntoBaseCommand(doc, 1);
    if (kind == 1) command = new CCombineToNewObjectCommand(doc);
    EXPECT_EQ(command->Run(MENU), 0) << kind;
    delete command;
    DocSetHooks(was);
    EXPECT_EQ(ImageHash(base), before) << kind;
    EXPECT_EQ(ImgGetMask(base), doc->record->mask) << kind;
    EXPECT_EQ(ImgGetTransparency(base), coverage) << kind;
    EXPECT_EQ(Order(doc), "A|B|C") << kind;
    EXPECT_EQ(Selected(doc), "BC") << kind;
    EXPECT_TRUE(Rendered(doc) == look) << kind;
    EXPECT_EQ(doc->GetUndoTop(), nullptr) << kind;
  }
  DocSetHooks(was);
}

TEST_F(ObjectMerge, RecordedRunsReplayToTheSamePixels) {
  ObjectCommandsRegisterMethods();
  for (int kind = 0; kind < 3; ++kind) {
    CImageDocument* doc = Overlapping();
    CImageDocument* again = Overlapping();
    for (CImageDocument* d : {doc, again}) {
      Select(d, "BC");
      MaskRect(d->record, {0, 24, 30, 0});
    }
    CCommand* command = nullptr;
    if (kind == 0) command = new CMergeIntoBaseCommand(doc, 0);
    if (kind == 1) command = new CCombineToNewObjectCommand(doc);
    if (kind == 2) command = new CClipObjectsToMaskCommand(doc);
    ASSERT_EQ(RunMenuCommand(command, MENU), 1) << kind;
    Select(again, "");
    ReplayFailure failure;
    ASSERT_TRUE(ReplayOnto(doc->history, again, &failure)) << failure.id << " " << failure.code;
    EXPECT_EQ(Order(again), Order(doc)) << kind;
    EXPECT_TRUE(Rendered(again) == Rendered(doc)) << kind;
  }
}

// Whether the document's command routing enables the item (-1: no handler said).
struct State : CCmdUI {
  int enabled = -1;
  void Enable(BOOL on) override { enabled = on ? 1 : 0; }
};

int Enabled(CImageDocument* doc, UINT id) {
  State ui;
  ui.m_nID = id;
  doc->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
  return ui.enabled;
}

TEST_F(ObjectMerge, TheObjectMenuRunsTheMergesAndTheDelete) {
  CImageDocument* doc = Overlapping();
  Select(doc, "C");
  for (UINT id : {OBJ_ID_MENU_DELETE, OBJ_ID_MERGE_SELECTED, OBJ_ID_MERGE_ALL})
    EXPECT_EQ(Enabled(doc, id), 1) << id;
  ASSERT_TRUE(doc->OnCmdMsg(OBJ_ID_MENU_DELETE, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(Order(doc), "A|B");
  Select(doc, "A");
  ASSERT_TRUE(doc->OnCmdMsg(OBJ_ID_MERGE_SELECTED, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(Order(doc), "B");
  ASSERT_TRUE(doc->OnCmdMsg(OBJ_ID_MERGE_ALL, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(Order(doc), "");
  for (UINT id : {OBJ_ID_MENU_DELETE, OBJ_ID_MERGE_SELECTED, OBJ_ID_MERGE_ALL})
    EXPECT_EQ(Enabled(doc, id), 0) << id;
}

// Clip to Mask is greyed until an object is selected and the document has a mask, and cuts the
// selected objects down to the mask as one step of the history.
TEST_F(ObjectMerge, TheObjectMenuClipsToTheMask) {
  struct Case {
    const char* selected;
    bool masked;
    int enabled;
  };
  const Case cases[] = {{"", true, 0}, {"B", false, 0}, {"B", true, 1}};
  for (const Case& c : cases) {
    CImageDocument* doc = Overlapping();
    Select(doc, c.selected);
    if (c.masked) MaskRect(doc->record, {0, 20, 16, 0});
    EXPECT_EQ(Enabled(doc, OBJ_ID_CLIP_TO_MASK), c.enabled) << c.selected << c.masked;
  }
  CImageDocument* doc = Overlapping();
  Select(doc, "BC");
  MaskRect(doc->record, {0, 20, 16, 0});
  ASSERT_TRUE(doc->OnCmdMsg(OBJ_ID_CLIP_TO_MASK, CN_COMMAND, nullptr, nullptr));
  EXPECT_NE(dynamic_cast<CClipObjectsToMaskCommand*>(doc->GetUndoTop()), nullptr);
  EXPECT_EQ(Order(doc), "A|B");  // C lies wholly outside the mask
  EXPECT_EQ(Named(doc, 'B')->rect, (RectL{12, 20, 16, 14}));
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(Order(doc), "A|B|C");
}

}  // namespace
}  // namespace cmd_test
