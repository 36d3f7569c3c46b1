// A drawing view shows objects at partial opacity as the document's flattened picture (what a
// save and a merge into the base give), pixel for pixel, at every merge mode.
#include <string>
#include <vector>

#include "document/composite.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/view_map.h"
#include "tests/document/merge_mode_cases.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "ui/shell/accessors.h"

namespace {

// A w x h RGB image of varied bytes.
ImageHeader* Bytes(int32_t w, int32_t h, int salt) {
  const ColorRec black = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  ImageHeader* image = ImgCreate(IMG_RGB24, w, h, RES_96DPI, RES_96DPI, 2, &black, nullptr);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = ImgPixelAddress(image, x, y);
      for (int k = 0; k < 3; ++k) p[k] = uint8_t(x * (7 + k + salt) + y * (11 - k) + salt * 29);
    }
  return image;
}

// The base under two objects floated from rectangles, overlapping, at the opacity and mode.
DocRecord* TwoObjects(int opacity, int mode) {
  DocRecord* record = DocFromBitmap(Bytes(60, 40, 0));
  DocSetFileName(record, "objects.png");
  const RectL rects[] = {{4, 30, 36, 6}, {20, 36, 54, 12}};
  ObjectNode* last = record->objects;
  for (int k = 0; k < 2; ++k) {
    const RectL& r = rects[k];
    ObjectNode* node = NodeCreate(Bytes(RectWidth(r), RectHeight(r), k + 1));
    node->nodeMask = ImageNewFilled(IMG_MASK8, RectWidth(r), RectHeight(r), 255);
    node->rect = node->box = r;
    node->opacity = int16_t(opacity);
    node->mergeMode = mode;
    node->visible = 1;
    last->next = node;
    node->prev = last;
    last = node;
  }
  return record;
}

// The image pixels of a 1:1 paint of the whole view that differ from the flattened picture.
int DifferingPixels(CImageView* view, DocRecord* record) {
  int compositeUsed = 0, callerFrees = 0;
  ImageHeader* flat = DocGetOutputImage(record, &compositeUsed, &callerFrees);
  if (!flat) return -1;
  RECT client;
  view->GetClientRect(&client);
  const std::vector<uint32_t> pixels = Painted(view, client);
  int differ = 0;
  for (int32_t y = 0; y < flat->height; ++y)
    for (int32_t x = 0; x < flat->width; ++x) {
      POINT device;
      const POINT point = {x, y};
      CtxImageToDevice(&device, view->m_ctx, &point);
      const uint32_t shown = pixels[size_t(device.y) * size_t(client.right) + size_t(device.x)];
      const uint8_t* p = ImgPixelAddress(flat, x, y);
      differ += (shown & 0xFFFFFF) != ((uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0]);
    }
  if (callerFrees) ImgFree(flat);
  return differ;
}

TEST_F(DocWindowTest, AViewShowsObjectsAtPartialOpacityAsTheFlattenedPicture) {
  for (const MergeModeCase& m : kPartialOpacityModes) {
    for (int opacity : kPartialOpacities) {
      SCOPED_TRACE(std::string(m.mode) + " at " + std::to_string(opacity));
      ASSERT_EQ(OpenDocWindow(TwoObjects(opacity, m.code)), 1);
      CImageView* view = ActiveImageView();
      ASSERT_NE(view, nullptr);
      SetZoom(view, 1, 1, nullptr);
      EXPECT_EQ(DifferingPixels(view, view->GetRecord()), 0);
      static_cast<CImageDocument*>(view->GetDocument())->OnCloseDocument();
      Pump();
    }
  }
}

}  // namespace
