// The fill tool on whole objects: a click where the active object shows fills its bitmap inside
// its shape alone; a click on its transparent pixels grows its shape over them and fills there;
// both undo, redo and play back from their recorded calls, and the base stays as it was.
#include <memory>
#include <vector>

#include "document/coverage.h"
#include "document/image_like.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/tool_ids.h"
#include "raster/painting/pixel_paint.h"
#include "tests/ui/shell/app/mask_tools_fixture.h"
#include "tools/fill_tool.h"
#include "tools/settings/fill_settings.h"

namespace {

const ColorRec kRed = ClrPlain(CLR_RGB, 0, 0, 255, 0);

class ObjectFill : public MaskTools {
 protected:
  // A black object over 40..59 whose left half (x < 50) is its shape, edited whole, and the
  // fill tool filling red.
  void SetUp() override {
    MaskTools::SetUp();
    doc_->objectModeFlags = DOC_OBJECTS_WHOLE;
    Record()->objects->editable = 0;
    node_ = NodeCreate(ImageNewFilled(IMG_RGB24, 20, 20, 0));
    node_->rect = node_->box = {40, 59, 59, 40};
    node_->editable = node_->visible = 1;
    node_->nodeMask = ImageNewFilled(IMG_MASK8, 20, 20, 0);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 10; ++x) {
        const ColorRec full = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
        ImgPutPixel(node_->nodeMask, x, y, &full, 255, 0);
      }
    DocAppendObject(Record(), node_);
    DocUpdateCoverage(Record(), nullptr);
    SetCurrentFillColor(&kRed);
    Select(TOOL_FILL);
    ToolStateSetAttr7102(GetToolState(), 0);
    ToolStateSetTolerance(GetToolState(), 10);
  }
  // The object's pixel and shape at a document pixel.
  ColorRec ObjectPixel(int x, int y) const {
    ColorRec c = {};
    ImgGetPixel(&c, node_->bitmap, x - 40, y - 40);
    return c;
  }
  int ShapeAt(int x, int y) const {
    ColorRec c = {};
    ImgGetPixel(&c, node_->nodeMask, x - 40, y - 40);
    return c.comp[0];
  }
  bool Red(const ColorRec& c) const { return c.comp[0] == 0 && c.comp[1] == 0 && c.comp[2] == 255; }
  bool Black(const ColorRec& c) const { return c.comp[0] == 0 && c.comp[1] == 0 && c.comp[2] == 0; }
  // What a fill may change that shows: the object's shape and its pixels inside it, and the
  // base image's pixels.
  std::vector<uint8_t> State() const {
    std::vector<uint8_t> out = Pixels();
    for (int y = 40; y < 60; ++y)
      for (int x = 40; x < 60; ++x) {
        const int shape = ShapeAt(x, y);
        const ColorRec c = shape ? ObjectPixel(x, y) : ColorRec{};
        out.insert(out.end(), {c.comp[0], c.comp[1], c.comp[2], uint8_t(shape)});
      }
    return out;
  }
  // A click over the point, then undo, redo and the recorded calls played back on the state
  // before: each gives the state the click left.
  void ClickUndoRedoReplay(POINT p) {
    const std::vector<uint8_t> before = State();
    const INT_PTR first = doc_->history->GetCount();
    ClickAt(p);
    const std::unique_ptr<CCommandHistory> script = Script(first);
    const std::vector<uint8_t> after = State();
    ASSERT_NE(after, before);
    EXPECT_EQ(Pixels(), std::vector<uint8_t>(before.begin(), before.begin() + 30000))
        << "the base keeps its pixels";
    ASSERT_EQ(doc_->Undo(), 1);
    EXPECT_EQ(State(), before);
    ASSERT_EQ(doc_->Redo(), 1);
    EXPECT_EQ(State(), after);
    ASSERT_EQ(doc_->Undo(), 1);
    PlayBack(*script);
    EXPECT_EQ(State(), after);
  }
  ObjectNode* node_ = nullptr;
};

TEST_F(ObjectFill, AClickOnTheShapeFillsTheObjectInsideItsShape) {
  ClickUndoRedoReplay({45, 50});
  ClickAt({45, 50});
  EXPECT_TRUE(Red(ObjectPixel(45, 50)));
  EXPECT_TRUE(Red(ObjectPixel(49, 59)));
  EXPECT_TRUE(Black(ObjectPixel(55, 50))) << "the transparent half keeps its pixels";
  EXPECT_EQ(ShapeAt(55, 50), 0);
}

TEST_F(ObjectFill, AClickBesideTheShapeGrowsItThere) {
  ClickUndoRedoReplay({55, 50});
  ClickAt({55, 50});
  EXPECT_EQ(ShapeAt(55, 50), 255);
  EXPECT_EQ(ShapeAt(59, 40), 255);
  EXPECT_TRUE(Red(ObjectPixel(55, 50)));
  EXPECT_TRUE(Black(ObjectPixel(45, 50))) << "the shape that was there keeps its pixels";
}

TEST_F(ObjectFill, TheDocumentMaskHoldsTheGrowth) {
  // The mask lets through the rows below 50 alone.
  Record()->mask = ImageNewFilled(IMG_MASK8, 100, 100, 0);
  const ColorRec full = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) ImgPutPixel(Record()->mask, x, y, &full, 255, 0);
  Record()->maskBounds = {0, 49, 99, 0};
  ClickAt({55, 45});
  ClickAt({45, 45});
  EXPECT_EQ(ShapeAt(55, 45), 255);
  EXPECT_EQ(ShapeAt(55, 55), 0);
  EXPECT_TRUE(Red(ObjectPixel(45, 45)));
  EXPECT_TRUE(Black(ObjectPixel(45, 55)));
}

}  // namespace
