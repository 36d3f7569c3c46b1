// The dialogs of the object-mask commands, driven by keys: the repair strength and the feather
// amount held to their limits, the repair dialog named after its command, the feather method by its entry, Cancel writing nothing; the
// feather preview over the selection's box grown and clipped, into one image however often it
// runs, every object keeping its own mask after it, after Cancel and after a failing feather.
#include <string>
#include <vector>

#include "document/commands/object_ids.h"
#include "document/dialogs/object_mask_dialogs.h"
#include "document/doc_record.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "foundation/res_string.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/dialog_keys.h"
#include "tests/ui/shell/app/shell_fixture.h"

namespace {

class ObjectMaskDialogs : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(Start());
  }
  void TearDown() override {
    FeatherPreviewFree();
    if (record_) DocFree(&record_);
    ShellTest::TearDown();
  }
  // A 200 x 150 image with two selected objects whose masks are half open.
  void MakeRecord() {
    record_ = DocFromBitmap(
        ImgCreate(IMG_RGB24, 200, 150, 2834646, 2834646, IMG_STORE_TILES, nullptr, nullptr));
    for (const RectL& rect : {RectL{10, 69, 49, 30}, RectL{150, 140, 199, 120}}) {
      const ColorRec grey = ClrPlain(CLR_RGB, 90, 90, 90, 0);
      ObjectNode* node = NodeCreate(ImgCreate(IMG_RGB24, RectWidth(rect), RectHeight(rect),
                                              2834646, 2834646, IMG_STORE_TILES, &grey, nullptr));
      node->rect = node->box = rect;
      node->nodeMask = ImgCreate(IMG_MASK8, RectWidth(rect), RectHeight(rect), 0, 0,
                                 IMG_STORE_TILES, nullptr, nullptr);
      const RectL half = {0, RectHeight(rect) - 1, RectWidth(rect) / 2, 0};
      const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
      ImgPaintRectSolid(nullptr, node->nodeMask, &half, &open);
      node->selected = 1;
      DocAppendObject(record_, node);
      masks_.push_back(node->nodeMask);
      nodes_.push_back(node);
    }
  }
  bool OwnMasks() const {
    for (size_t i = 0; i < nodes_.size(); ++i)
      if (nodes_[i]->nodeMask != masks_[i]) return false;
    return true;
  }
  DocRecord* record_ = nullptr;
  std::vector<ObjectNode*> nodes_;
  std::vector<ImageHeader*> masks_;
};

TEST_F(ObjectMaskDialogs, TheValuesAreHeldToTheirLimits) {
  struct Case {
    const char* typed;
    int32_t strength, amount;
  };
  for (const Case& c : {Case{"150", 100, 150}, Case{"0", 1, 1}, Case{"999", 100, 300}}) {
    int32_t strength = 50;
    Steps({Retype(c.typed), Press(VK_RETURN)});
    ASSERT_EQ(RunRepairDialog(&strength), 1) << c.typed;
    EXPECT_EQ(strength, c.strength) << c.typed;
    FeatherObjectsParams params = {nullptr, 10, 0, 0};
    Steps({Retype(c.typed), Press(VK_RETURN)});
    ASSERT_EQ(RunFeatherObjectsDialog(&params), 1) << c.typed;
    EXPECT_EQ(params.amount, c.amount) << c.typed;
  }
  // The methods by their entries; Cancel writes nothing.
  FeatherObjectsParams params = {nullptr, 10, 0, 0};
  Steps({Choose(101, 1), Press(VK_RETURN)});
  ASSERT_EQ(RunFeatherObjectsDialog(&params), 1);
  EXPECT_EQ(params.method, 1);
  Steps({Choose(101, 0), Press(VK_RETURN)});
  ASSERT_EQ(RunFeatherObjectsDialog(&params), 1);
  EXPECT_EQ(params.method, 0);
  Steps({Retype("77"), Choose(101, 1), Press(VK_ESCAPE)});
  EXPECT_EQ(RunFeatherObjectsDialog(&params), 0);
  EXPECT_EQ(params.amount, 10);
  EXPECT_EQ(params.method, 0);
  int32_t strength = 42;
  std::string caption;
  Steps({NoteCaption(&caption), Retype("7"), Press(VK_ESCAPE)});
  EXPECT_EQ(RunRepairDialog(&strength), 0);
  EXPECT_EQ(strength, 42);
  // Object > Repair Masked Areas... asks its strength in a dialog of its own name.
  const std::string prompt = ResLoadString(OBJ_ID_REPAIR_AREAS);
  EXPECT_EQ(caption, prompt.substr(prompt.find('\n') + 1));
}

TEST_F(ObjectMaskDialogs, ThePreviewCoversTheSelectionGrownAndClippedInOneImage) {
  MakeRecord();
  FeatherObjectsParams params = {record_, 6, 0, 0};
  ASSERT_EQ(FeatherPreviewRender(&params, 0), 1);
  ImageHeader* image = FeatherPreviewImage();
  ASSERT_NE(image, nullptr);
  // Objects over x 10..199 and y 30..140, grown by 25 and clipped: x 0..199, y 5..149.
  EXPECT_EQ(image->width, 200);
  EXPECT_EQ(image->height, 145);
  EXPECT_TRUE(OwnMasks());
  // A second preview after a larger amount renders into the same image.
  nodes_[1]->selected = 0;
  params.amount = 40;
  ASSERT_EQ(FeatherPreviewRender(&params, 0), 1);
  EXPECT_EQ(FeatherPreviewImage(), image);
  EXPECT_EQ(image->width, 200);
  EXPECT_TRUE(OwnMasks());
}

int g_feathers = 0;
int FailSecond(DrawContext*, ImageHeader*, int32_t, int32_t, int32_t, int32_t, const RectL*) {
  return ++g_feathers < 2 ? 1 : 0;
}

TEST_F(ObjectMaskDialogs, AFailingFeatherRendersNothingAndGivesEveryMaskBack) {
  MakeRecord();
  const FeatherProc before = g_featherPreviewFeather;
  g_featherPreviewFeather = FailSecond;
  g_feathers = 0;
  FeatherObjectsParams params = {record_, 6, 0, 0};
  EXPECT_EQ(FeatherPreviewRender(&params, 0), 0);
  g_featherPreviewFeather = before;
  EXPECT_EQ(g_feathers, 2);
  EXPECT_TRUE(OwnMasks());
  // Previewed in the dialog, then cancelled: the masks are the objects' own.
  Steps({[](HWND dialog) { SendMessageA(dialog, WM_COMMAND, 103, 0); }, Press(VK_ESCAPE)});
  EXPECT_EQ(RunFeatherObjectsDialog(&params), 0);
  EXPECT_TRUE(OwnMasks());
  EXPECT_EQ(FeatherPreviewImage(), nullptr);  // freed with the dialog
}

}  // namespace
