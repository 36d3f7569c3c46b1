// The property bar's fields and sliders draw their icons from the image strip, bitmap 2930 of
// the program's resources, in 13 x 13 cells: every cell one of them asks for lies inside the
// strip and holds a picture.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/res_module.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/objects.h"
#include "platform/user/rect.h"
#include "tools/settings/geometry_fields.h"
#include "tools/settings/tool_fields.h"
#include "tools/settings/tool_sliders.h"

namespace {

constexpr int CELL = 13;
constexpr UINT IMAGE_STRIP = 2930;
constexpr uint32_t FACE = 0xC0C0C0;  // the resource colour drawn as the button face
constexpr int MIN_INK = 12;          // pixels of a picture, not of a stray line

// Row first, then column: {1, 4} is the second row's fifth cell.
struct Place {
  int row, column;
};

// The order of the places counts, since they are compared as a list: for a group the order of its
// labels, for a slider left before right. The item that create makes belongs to the caller, who
// ends it with Delete.
struct Asker {
  const char* sets;
  CBarItem* (*create)();
  std::vector<Place> places;
};

// Each field and slider with an icon: what it sets and the cells it asks for.
const Asker ASKERS[] = {
    {"nib size (slider)", CreateNibSizeSlider, {{1, 4}}},
    {"graded transparency start (slider)", CreateTool34530Slider1, {{1, 1}}},
    {"graded transparency end (slider)", CreateTool34530Slider2, {{1, 2}}},
    {"object brush level", CreateTool34533Slider, {{3, 3}}},
    {"object opacity", CreateObjectOpacitySlider, {{2, 5}}},
    {"frame", CreateFrameSlider, {{3, 4}}},
    {"transparency, softness", CreateAttr7102Attr7122Fields, {{1, 0}, {0, 4}}},
    {"angle, roundness", CreateAttr7109Attr7108Fields, {{0, 3}, {1, 5}}},
    {"paint transparency", CreateAttr7102Field, {{1, 0}}},
    {"angle, transparency", CreateAttr7109Attr7102Fields, {{0, 3}, {1, 0}}},
    {"size, roundness", CreateSizeAttr7108Fields, {{1, 4}, {1, 5}}},
    {"roundness, softness", CreateAttr7108Attr7122Fields, {{1, 5}, {0, 4}}},
    {"shape size, transparency", CreateSizeAttr7102Fields, {{0, 1}, {1, 0}}},
    {"shape width", CreateShapeWidthField, {{0, 1}}},
    {"brush amount", CreateBrushAmountField, {{2, 0}}},
    {"graded transparency start, end", CreateTransparencyFields, {{1, 1}, {1, 2}}},
    {"crop position", CreateCropPositionFields, {{0, 5}, {0, 6}}},
    {"crop size", CreateCropSizeFields, {{0, 1}, {0, 2}}},
    {"transform values", CreateTransformFields, {{0, 1}, {0, 2}}},
    {"mask width", CreateMaskWidthField, {{0, 1}}},
    {"mask height", CreateMaskHeightField, {{0, 2}}},
    {"mask feather", CreateMaskAttr7137Field, {{0, 4}}},
    {"softness", CreateAttr7122Field, {{0, 4}}},
    {"rectangle corners", CreateRectCornerField, {{1, 3}}},
    {"nib size (field)", CreateNibSizeField, {{1, 4}}},
    {"rotation angle", CreateRotateAngleField, {{2, 7}}},
    {"path edit value", CreatePathEditValueField, {{3, 1}}},
    {"stamp scale, its variation", CreateTool34529Fields1, {{1, 4}, {2, 1}}},
    {"stamp angle, its variation", CreateTool34529Fields2, {{2, 7}, {2, 1}}},
    {"stamp copies, angle step", CreateTool34529Fields3, {{2, 2}, {3, 2}}},
    {"scatter, fade", CreateBrushItem18Item19Fields, {{1, 8}, {1, 9}}},
    {"bristles, spacing", CreateBrushItem15Item16Fields, {{1, 6}, {1, 7}}},
    {"character and line spacing", CreateTextValueFields, {{0, 1}, {0, 2}}},
    {"size, amount", CreateSizeAmountFields, {{1, 4}, {2, 0}}},
    {"amount, softness", CreateAmountAttr7122Fields, {{2, 0}, {0, 4}}},
};

using Box = std::vector<LONG>;  // left, top, right, bottom

Box Of(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
// Right and bottom lie one past the cell, as in a RECT: {1, 4} gives 52, 13, 65, 26.
Box Of(Place p) {
  return {p.column * CELL, p.row * CELL, (p.column + 1) * CELL, (p.row + 1) * CELL};
}

// The strip's parts the item draws its icons from.
std::vector<Box> AskedParts(CBarItem* item) {
  // The parts are copied out, so they stay good after the item is deleted. An item of neither
  // class gives an empty list, which matches no entry of the table, as each has at least one
  // place.
  std::vector<Box> parts;
  if (auto* group = dynamic_cast<CBarFieldGroup*>(item)) {
    // A group keeps its rectangles by value and marks a field without an icon by an empty one; a
    // single control keeps pointers, null for no icon.
    for (const RECT& r : group->labelImages)
      if (!IsRectEmpty(&r)) parts.push_back(Of(r));
  } else if (auto* control = dynamic_cast<CPropBarItem*>(item)) {
    for (const RECT* r : {control->leftImage, control->rightImage})
      if (r) parts.push_back(Of(*r));
  }
  return parts;
}

struct Strip {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // top row first, 0xRRGGBB

  // Counts the pixels of the box that are not button face. The box must lie inside the strip, as
  // nothing is checked here. The mask drops the unused fourth byte of a 32-bit pixel, which need
  // not be 0.
  int Ink(const Box& b) const {
    int ink = 0;
    for (LONG y = b[1]; y < b[3]; ++y)
      for (LONG x = b[0]; x < b[2]; ++x)
        if ((pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF) != FACE) ++ink;
    return ink;
  }
};

// When the bitmap is not found the strip comes back with width 0, which the test checks first.
Strip LoadStrip() {
  Strip strip;
  const HBITMAP bitmap = LoadBitmapA(g_resModule, IMAGE_STRIP);
  if (bitmap == 0) return strip;
  BITMAP bm = {};
  GetObjectA(bitmap, sizeof bm, &bm);
  strip.width = bm.bmWidth;
  strip.height = bm.bmHeight;
  strip.pixels.resize(size_t(bm.bmWidth) * size_t(bm.bmHeight));
  BITMAPINFO info = {};
  // The negative height asks for the top row first. At 32 bits a pixel the rows need no padding,
  // so they fill the vector without gaps.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  const HDC dc = CreateCompatibleDC(0);
  // The bitmap must not be selected into a device context during this call; here it is in none.
  GetDIBits(dc, bitmap, 0, UINT(bm.bmHeight), strip.pixels.data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return strip;
}

TEST(PropBarIcons, EveryCellAFieldOrSliderAsksForHoldsAPictureInsideTheStrip) {
  const Strip strip = LoadStrip();
  // Stops the test, since without a strip every cell would be reported as lying beyond it.
  ASSERT_GT(strip.width, 0);
  for (const Asker& asker : ASKERS) {
    CBarItem* item = asker.create();
    ASSERT_NE(item, nullptr) << asker.sets;
    std::vector<Box> expected;
    for (Place p : asker.places) expected.push_back(Of(p));
    EXPECT_EQ(AskedParts(item), expected) << asker.sets;
    // The item is done with here; the checks that follow use the table's places and the strip.
    item->Delete();
    for (Place p : asker.places) {
      const Box b = Of(p);
      // Must come before the count, which would read past the pixels. The table's highest column
      // is 9 and highest row 3, so the strip has to be at least 130 x 52.
      if (b[2] > strip.width || b[3] > strip.height) {
        ADD_FAILURE() << asker.sets << ": cell " << p.row << ", " << p.column << " beyond the "
                      << strip.width << " x " << strip.height << " strip";
        continue;
      }
      EXPECT_GE(strip.Ink(b), MIN_INK) << asker.sets << ": cell " << p.row << ", " << p.column;
    }
  }
}

}  // namespace
