// The Object menu's commands on grey and CMYK documents as on RGB ones: each step leaves the
// objects of the document's own type, its undo gives back the document as it was before and
// its redo as it was after, and a merge puts into the base what the objects looked like.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "document/commands/mask_transform_commands.h"
#include "document/commands/object_ids.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/render.h"
#include "framework/wnd/cmd_ui.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"
#include "tests/document/docclass/object_fixture.h"
#include "tests/raster/rect_print.h"

namespace cmd_test {
namespace {

constexpr int32_t WIDTH = 60, HEIGHT = 40;
constexpr RectL WHOLE = {0, HEIGHT - 1, WIDTH - 1, 0};

class ObjectColourModes : public ObjectCommandTest {
 protected:
  // Three masked objects of the base's type, A, B, C from the bottom up, overlapping; B at half
  // strength, C multiplied.
  CImageDocument* Overlapping(int32_t type) {
    CImageDocument* doc = NewImageDocument(type, WIDTH, HEIGHT);
    const RectL rects[] = {{4, 20, 20, 6}, {12, 28, 34, 14}, {26, 34, 50, 10}};
    for (int k = 0; k < 3; ++k) {
      const int32_t w = RectWidth(rects[k]), h = RectHeight(rects[k]);
      ImageHeader* image = CreateImageLike(doc->record->objects->bitmap, w, h);
      FillRandom(image, 20 + k);
      ObjectNode* node = NodeCreate(image);
      node->rect = node->box = rects[k];
      node->editable = node->visible = 1;
      node->nodeMask = ImgCreate(IMG_MASK8, w, h, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
      FillRandom(node->nodeMask, 30 + k);
      DocAppendObject(doc->record, node);
      const char name[2] = {char('A' + k), 0};
      NodeSetName(node, name);
    }
    Named(doc, 'B')->opacity = 50;
    Named(doc, 'C')->mergeMode = MERGE_MULTIPLY;
    return doc;
  }
};

// Everything a step may change: the order and groups, then each node's place, flags, opacity,
// merge mode, image type and pixels.
std::string State(CImageDocument* doc) {
  std::ostringstream out;
  out << ObjectCommandTest::Order(doc) << " sel " << ObjectCommandTest::Selected(doc)
      << " editable " << ObjectCommandTest::Editable(doc) << " visible "
      << ObjectCommandTest::Visible(doc);
  for (ObjectNode* n = doc->record->objects; n; n = n->next) {
    out << " [" << n->name << n->rect << " " << n->opacity << " " << n->mergeMode << " t"
        << n->bitmap->type << " " << ImageHash(n->bitmap) << " "
        << (n->nodeMask ? ImageHash(n->nodeMask) : 0) << "]";
  }
  return out.str();
}

// What the visible objects look like over the base, in the base's type.
std::vector<uint8_t> Rendered(CImageDocument* doc) {
  ImageHeader* out = CreateImageLike(doc->record->objects->bitmap, WIDTH, HEIGHT);
  EXPECT_EQ(DocRenderNodes(out, 0, 0, doc->record, nullptr, DOC_RENDER_VISIBLE, 0), 1);
  std::vector<uint8_t> bytes = AreaBytes(out, WHOLE);
  ImgFree(out);
  return bytes;
}

// Whether the document's command routing enables the item (-1: no handler said).
struct ItemState : CCmdUI {
  int enabled = -1;
  void Enable(BOOL on) override { enabled = on ? 1 : 0; }
};

int Enabled(CImageDocument* doc, UINT id) {
  ItemState ui;
  ui.m_nID = id;
  doc->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
  return ui.enabled;
}

// A step is an Object menu item or a transform as the pick tool runs it.
struct Step {
  UINT id;
  int (*run)(DocRecord* record);
  const char* selected;
};

TEST_F(ObjectColourModes, EachStepUndoesAndRedoesInEveryColourMode) {
  const Step steps[] = {
      {OBJ_ID_GROUP, nullptr, "AC"},
      {OBJ_ID_UNGROUP, nullptr, "AC"},
      {OBJ_ID_DUPLICATE, nullptr, "B"},
      {OBJ_ID_TO_FRONT, nullptr, "A"},
      {OBJ_ID_TO_BACK, nullptr, "C"},
      {OBJ_ID_FORWARD, nullptr, "C"},
      {OBJ_ID_BACKWARD, nullptr, "A"},
      {OBJ_ID_REVERSE, nullptr, "ABC"},
      {OBJ_ID_FLIP_HORIZONTAL, nullptr, "BC"},
      {OBJ_ID_FLIP_VERTICAL, nullptr, "A"},
      {0, [](DocRecord* r) { return DocRunMove(r, 0, 5, -3, 0); }, "AB"},
      {0, [](DocRecord* r) { return DocRunScale(r, 0, 20, 20, 1.5, 0.5); }, "C"},
      {0, [](DocRecord* r) { return DocRunRotate(r, 0, 30, 20, 300, 1); }, "B"},
      {0, [](DocRecord* r) { return DocRunSkew(r, 0, 150, 0, 1); }, "A"},
      {OBJ_ID_MENU_DELETE, nullptr, "B"},
      {OBJ_ID_MERGE_SELECTED, nullptr, "BC"},
      {OBJ_ID_MERGE_ALL, nullptr, "A"},
  };
  for (int32_t type : {IMG_RGB24, IMG_GRAY8, IMG_CMYK32}) {
    CImageDocument* doc = Overlapping(type);
    if (type == IMG_GRAY8) Group(doc, "AB");
    for (const Step& s : steps) {
      const std::string what = "type " + std::to_string(type) + " step " +
                               std::to_string(&s - steps);
      Select(doc, s.selected);
      const std::string before = State(doc);
      const std::vector<uint8_t> look = Rendered(doc);
      if (s.run) {
        ASSERT_EQ(s.run(doc->record), 1) << what;
      } else {
        ASSERT_EQ(Enabled(doc, s.id), 1) << what;
        ASSERT_TRUE(doc->OnCmdMsg(s.id, CN_COMMAND, nullptr, nullptr)) << what;
      }
      const std::string after = State(doc);
      EXPECT_NE(after, before) << what;
      for (ObjectNode* n = doc->record->objects; n; n = n->next)
        EXPECT_EQ(n->bitmap->type, type) << what << " " << n->name;
      // Merging all cuts the opacity byte where the display rounds it: one level apart at most.
      if (s.id == OBJ_ID_MERGE_ALL) {
        EXPECT_LE(MaxDifference(Rendered(doc), look), 1) << what;
      }
      ASSERT_EQ(doc->Undo(), 1) << what;
      EXPECT_EQ(State(doc), before) << what;
      EXPECT_TRUE(Rendered(doc) == look) << what;
      ASSERT_EQ(doc->Redo(), 1) << what;
      EXPECT_EQ(State(doc), after) << what;
    }
    EXPECT_EQ(Order(doc), "") << type;
  }
}

}  // namespace
}  // namespace cmd_test
