// The raster target: a fixed drawing rendered into a new image of every pixel kind, the
// caller's image drawn into and written back, the visibility and mapping of its rectangle, and
// starts that fail leaving nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/install.h"
#include "foundation/memory/memory.h"
#include "geometry/matrix.h"
#include "raster/image.h"
#include "raster/kernels/engine.h"
#include "raster/palettes/palette.h"
#include "render/devices/clip_shape.h"
#include "render/fonts/font_service.h"
#include "render/image_ref.h"
#include "render/pipeline.h"
#include "render/rp_calls.h"
#include "render/rp_engine.h"
#include "render/targets/raster_target.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "tests/platform/gdi/golden.h"

namespace {

// Units per inch. The image has 100 pixels to the inch, so one pixel is 2540 units, and inches
// times 100 give the pixel positions probed below.
constexpr int32_t kInch = 254000;
constexpr int kWidth = 200, kHeight = 150;  // 2 by 1.5 inches

// The cast cuts towards zero, so a fraction without an exact binary form may land one unit short,
// far less than a pixel.
int32_t In(double inches) { return int32_t(inches * kInch); }

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

// The weights add up to 1000, so white gives 255. The drawing's colours give blue 65, red 80 and
// yellow 224, which puts them clearly on either side of 128.
int Luma(const Rgb& c) { return (c.r * 299 + c.g * 587 + c.b * 114) / 1000; }

FillDesc Solid(const Rgb& c) {
  FillDesc fill = {};
  fill.kind = FILL_DESC_UNIFORM;
  // ClrPlain takes the channels as blue, green, red, the reverse of Rgb.
  fill.uniform.color = ClrPlain(CLR_RGB, uint8_t(c.b), uint8_t(c.g), uint8_t(c.r), 0);
  return fill;
}

// The width stays 0 from the initialisation, and that is what makes it a hairline; a test wanting
// a broad pen sets the width afterwards.
PenDesc Hairline() {
  PenDesc pen = {};
  pen.flags = PEN_PLAIN;
  pen.stretch = 100;
  MtxIdentity(&pen.matrix);
  pen.color = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  return pen;
}

RasterTargetData NewImageData(int32_t kind, int32_t width = kWidth, int32_t height = kHeight) {
  RasterTargetData data = {};
  data.makeImage = 1;
  data.kind = kind;
  data.width = width;
  data.height = height;
  // Left, top, right, bottom with y running upwards, so top is the larger number. The rectangle
  // stays 2 by 1.5 inches whatever pixel size is asked for.
  data.rect = {0, In(1.5), In(2), 0};
  data.defaultAngle = RASTER_DEFAULT_ANGLE;
  data.greekSize = RASTER_GREEK_SIZE;
  return data;
}

// The colours of the fixed drawing, far apart in lightness so that one bit tells the light
// from the dark ones.
const Rgb kWhite = {255, 255, 255}, kBlue = {30, 60, 190}, kYellow = {255, 235, 90};
const Rgb kRed = {200, 30, 30}, kBlack = {0, 0, 0};

// A square with a hairline outline, a full circle, a triangle and a large "H".
void DrawFixedDrawing(COutputDevice* chain) {
  // The styles below hold pointers to these descriptions, which therefore have to live until the
  // last drawing call. A failing ASSERT leaves just this function; the caller goes on.
  FillDesc blue = Solid(kBlue), red = Solid(kRed), yellow = Solid(kYellow), black = Solid(kBlack);
  PenDesc hairline = Hairline();
  StyleRec square = {&blue, &hairline, nullptr, 0, nullptr, nullptr};
  // The position is the centre: (0.5, 1.0) with sides of 0.6 covers pixels 20 to 80 across and 70
  // to 130 up.
  ASSERT_EQ(chain->DrawRectangle(&square, In(0.5), In(1.0), In(0.6), In(0.6), 0, 0, nullptr, 0), RP_OK);
  StyleRec circle = {&red, nullptr, nullptr, 0, nullptr, nullptr};
  ASSERT_EQ(chain->DrawEllipse(&circle, In(1.5), In(1.0), In(0.6), In(0.6), 0, 0, 0, 0, nullptr, 0), RP_OK);
  StyleRec triangle = {&yellow, nullptr, nullptr, 0, nullptr, nullptr};
  const PointL points[4] = {{In(0.2), In(0.1)}, {In(0.8), In(0.1)}, {In(0.5), In(0.6)}, {In(0.2), In(0.1)}};
  const uint8_t types[4] = {NODE_MOVE | NODE_CLOSED, NODE_LINE, NODE_LINE, NODE_LINE | NODE_CLOSED};
  ASSERT_EQ(chain->DrawPath(&triangle, 4, points, types, nullptr, 0), RP_OK);
  StyleRec text = {&black, nullptr, nullptr, 0, nullptr, nullptr};
  const uint16_t letter = 'H';
  const int32_t position[2] = {In(1.25), In(0.1)};
  const int32_t font = FsFaceId("DejaVu Sans");
  ASSERT_EQ(chain->DrawText(&text, font, 0, In(0.6), 0, nullptr, position, &letter, 1, nullptr), RP_OK);
}

// The colour of a pixel of any kind the target makes.
Rgb At(const ImageHeader* image, int x, int y) {
  // Row 0 is the bottom row, so y counts upwards as in the drawing. This address serves the kinds
  // with whole bytes per pixel; the packed kinds work out their own from the start of the row.
  const uint8_t* p = ImgPixelAddress(image, x, 0) + int64_t(y) * image->rowBytes;
  switch (image->type) {
    case IMG_RGB24: return {p[2], p[1], p[0]};
    case IMG_GRAY8: return {p[0], p[0], p[0]};
    case IMG_CMYK32: {
      // Ink and black are both taken from white and the result is held at 0: ink 200 with black
      // 100 would otherwise give -45.
      auto channel = [&](int c) { return std::max(0, 255 - p[c] - p[3]); };
      return {channel(0), channel(1), channel(2)};
    }
    case IMG_BITS1: {
      // The leftmost pixel is the highest bit. For x = 10 that is byte 1, shifted right by 7 - 2 =
      // 5.
      const int level = (*(ImgPixelAddress(image, 0, 0) + int64_t(y) * image->rowBytes + x / 8) >> (7 - x % 8)) & 1 ? 255 : 0;
      return {level, level, level};
    }
    default: {
      const uint8_t* row = ImgPixelAddress(image, 0, 0) + int64_t(y) * image->rowBytes;
      // With four bits an even x sits in the upper half of its byte and an odd x in the lower: x =
      // 5 reads the low half of byte 2. The index is then looked up in the image's own palette.
      const int index = image->bitsPerPixel == 4 ? (row[x / 2] >> (x % 2 ? 0 : 4)) & 15 : row[x];
      Rgb c = {};
      PalGetEntry(image->palette, &c.r, &c.g, &c.b, index);
      return c;
    }
  }
}

// The darkest lightness in a box of pixels.
int DarkestIn(const ImageHeader* image, int x0, int y0, int x1, int y1) {
  // The box includes both its end row and end column. Starting at 255 means that an all-white box
  // answers 255.
  int darkest = 255;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) darkest = std::min(darkest, Luma(At(image, x, y)));
  return darkest;
}

class RasterTarget : public ::testing::Test {
 protected:
  // Start and stop are paired around every test of this fixture, so a test has to destroy its
  // chains before it ends.
  void SetUp() override { ASSERT_EQ(RpEngineStart(), 1); }
  void TearDown() override { RpEngineStop(); }
};

// Renders the fixed drawing into a new image of the kind; the image, or null.
ImageHeader* Render(RasterTargetData* data) {
  COutputDevice* chain = RpCreate(RP_TARGET_RASTER, data);
  if (chain == nullptr) return nullptr;
  DrawFixedDrawing(chain);
  // The chain is destroyed before the image is handed out, because the target may finish its
  // output at that point. The image outlives the chain and the caller must free it.
  RpDestroy(chain);
  return data->image;
}

// The image compared with its golden picture through a memory context of its size.
std::string CompareImageGolden(const ImageHeader* image, const std::string& name) {
  HDC dc = CreateCompatibleDC(0);
  HBITMAP bitmap = CreateBitmap(image->width, image->height, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // Contexts run top-down, images bottom-up.
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) {
      // Turned upside down: in an image 150 rows high, context row 0 reads image row 149.
      const Rgb c = At(image, x, image->height - 1 - y);
      SetPixel(dc, x, y, RGB(c.r, c.g, c.b));
    }
  const std::string result = CompareGolden(dc, name, "render");
  // GDI does not delete a bitmap that is still selected into a context, so the old one goes back
  // first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return result;
}

TEST_F(RasterTarget, TheFixedDrawingInEveryPixelKind) {
  struct Case {
    int32_t kind;
    int32_t type, bits;
    int tolerance;  // per channel against the drawn colour; -1: light or dark only
  } cases[] = {{RASTER_KIND_BITS1, IMG_BITS1, 1, -1},      {RASTER_KIND_GREY4, IMG_PALETTED, 4, 9},
               {RASTER_KIND_GREY8, IMG_GRAY8, 8, 1},       {RASTER_KIND_COLOR4, IMG_PALETTED, 4, -1},
               {RASTER_KIND_COLOR8, IMG_PALETTED, 8, 30},  {RASTER_KIND_RGB24, IMG_RGB24, 24, 0},
               {RASTER_KIND_CMYK32, IMG_CMYK32, 32, 2}};
  struct Probe {
    int x, y;
    Rgb color;
  } probes[] = {{50, 100, kBlue}, {150, 100, kRed}, {124, 126, kWhite}, {50, 25, kYellow},
                {190, 140, kWhite}, {5, 5, kWhite}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    RasterTargetData data = NewImageData(c.kind);
    ImageHeader* image = Render(&data);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ((std::vector<int32_t>{image->type, image->bitsPerPixel, image->width, image->height}),
              (std::vector<int32_t>{c.type, c.bits, kWidth, kHeight}));
    for (const Probe& p : probes) {
      const Rgb got = At(image, p.x, p.y);
      SCOPED_TRACE(testing::Message() << p.x << "," << p.y << " " << got.r << " " << got.g << " " << got.b);
      if (c.tolerance < 0) {
        // One bit and the small colour palette cannot hold the drawn colours, so the pixel just
        // has to fall on the same side of 128.
        EXPECT_EQ(Luma(got) >= 128, Luma(p.color) >= 128);
      } else if (c.type == IMG_GRAY8 || (image->palette && image->palette->kind == PAL_GRAYS)) {
        // One channel is enough for greys, compared with the lightness of the drawn colour and not
        // with its red.
        EXPECT_NEAR(got.r, Luma(p.color), c.tolerance);
      } else {
        EXPECT_NEAR(got.r, p.color.r, c.tolerance);
        EXPECT_NEAR(got.g, p.color.g, c.tolerance);
        EXPECT_NEAR(got.b, p.color.b, c.tolerance);
      }
    }
    // The square's outline lies on its edge; the letter's strokes are dark.
    EXPECT_LT(DarkestIn(image, 18, 98, 22, 102), 60);
    EXPECT_LT(DarkestIn(image, 125, 10, 175, 65), 60);
    if (c.kind == RASTER_KIND_RGB24) {
      EXPECT_EQ(CompareImageGolden(image, "raster_target"), "");
    }
    ImgFree(image);
  }
}

TEST_F(RasterTarget, KindsWithoutPixelsAndEmptySizesGiveNoChain) {
  for (int32_t kind : {0, 5, 7, 8, 11}) {
    RasterTargetData data = NewImageData(kind);
    EXPECT_EQ(RpCreate(RP_TARGET_RASTER, &data), nullptr) << kind;
    // A refused start must leave the image pointer null, so the caller has nothing to free.
    EXPECT_EQ(data.image, nullptr);
  }
  RasterTargetData empty = NewImageData(RASTER_KIND_RGB24, 0, 10);
  EXPECT_EQ(RpCreate(RP_TARGET_RASTER, &empty), nullptr);
  RasterTargetData none = NewImageData(RASTER_KIND_RGB24);
  // With no image to make and none supplied, the target has nothing to draw into.
  none.makeImage = 0;
  EXPECT_EQ(RpCreate(RP_TARGET_RASTER, &none), nullptr);
}

// The refusals are provoked on purpose, so this hook stands in for the usual one and does nothing
// with them.
int QuietMemoryErrors(const MemErrorInfo*) { return 0; }

// The raster engine runs and the settings are read for the whole case, so that only the
// target's own blocks are counted.
TEST(RasterTargetMemory, AStartThatRunsOutOfMemoryLeavesNothingMade) {
  // The case does without the fixture, which starts the render engine itself, because the number
  // of engine users is expected to be 0 after a failure.
  ASSERT_EQ(ImgEngineStart(), 1);
  InstGetFlagSetting();
  InstGetEngineSetting();
  MemArena* arena = MemDefaultArena();
  const MemErrorHook previous = MemSetErrorHook(QuietMemoryErrors);
  // Taken after the engine start and the settings, whose blocks stay for the whole case. A failed
  // start must come back to exactly this number.
  const int64_t blocks = MemArenaBlockCount(arena);
  int failures = 0;
  COutputDevice* chain = nullptr;
  RasterTargetData data = {};
  // The ceiling rises by 4096 bytes a round, up to 4 MiB or 1024 rounds. Each start gets a little
  // further before memory runs out, so the clean-up is tried from many points.
  for (uint64_t extra = 0; extra < 4u << 20 && chain == nullptr; extra += 4096) {
    data = NewImageData(RASTER_KIND_COLOR8, 300, 300);
    MemArenaSetLimit(arena, uint64_t(MemArenaCommitted(arena)) + extra);
    chain = RpCreate(RP_TARGET_RASTER, &data);
    // Replaced straight after the attempt, so that neither the checks nor the later destruction
    // run under the tight ceiling.
    MemArenaSetLimit(arena, MEM_REFUSED);
    if (chain != nullptr) break;
    ++failures;
    EXPECT_EQ(data.image, nullptr);
    EXPECT_EQ(RpEngineUsers(), 0);
    EXPECT_EQ(MemArenaBlockCount(arena), blocks) << "ceiling + " << extra;
  }
  MemSetErrorHook(previous);
  // At least two rounds must have failed; a start that succeeded at once would have tested no
  // clean-up.
  EXPECT_GT(failures, 1);
  ASSERT_NE(chain, nullptr);
  RpDestroy(chain);
  EXPECT_EQ(RpEngineUsers(), 0);
  // Destroying the chain leaves the finished image with the caller.
  ImgFree(data.image);
  ImgEngineStop();
}

TEST_F(RasterTarget, ACallersImageIsDrawnIntoAndWrittenBackAtTheEnd) {
  // A one-bit image is drawn through a grey copy; the result arrives at destruction.
  ImageHeader* bits = ImgCreate(IMG_BITS1, kWidth, kHeight, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ASSERT_NE(bits, nullptr);
  // Kind 0 is refused when an image is to be made, but here makeImage is 0 and the caller's image
  // is used.
  RasterTargetData data = NewImageData(0);
  data.makeImage = 0;
  data.image = bits;
  COutputDevice* chain = RpCreate(RP_TARGET_RASTER, &data);
  ASSERT_NE(chain, nullptr);
  const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  // The image given is not white to begin with, so the background is painted before the drawing.
  EXPECT_EQ(chain->FillTargetColor(0, &white), RP_OK);
  DrawFixedDrawing(chain);
  EXPECT_EQ(Luma(At(bits, 50, 100)), 0) << "nothing written before the end";
  RpDestroy(chain);
  EXPECT_EQ(data.image, bits);
  EXPECT_EQ(Luma(At(bits, 50, 100)), 0);
  // Cut down to one bit, yellow with lightness 224 becomes white, while blue with 65 becomes
  // black.
  EXPECT_EQ(Luma(At(bits, 50, 25)), 255);
  EXPECT_EQ(Luma(At(bits, 5, 5)), 255);
  ImgFree(bits);
}

TEST_F(RasterTarget, OutlinesFollowOpenSubpathsAndThePensWidth) {
  RasterTargetData data = NewImageData(RASTER_KIND_RGB24);
  COutputDevice* chain = RpCreate(RP_TARGET_RASTER, &data);
  ASSERT_NE(chain, nullptr);
  // An open V of a hairline: nothing joins its two upper ends.
  PenDesc hairline = Hairline();
  StyleRec hairStyle = {nullptr, &hairline, nullptr, 0, nullptr, nullptr};
  // In pixels the arms run from (20, 120) and (80, 120) down to (50, 30). Halfway, at y = 75, they
  // pass x = 35 and x = 65, where the boxes below look.
  const PointL v[3] = {{In(0.2), In(1.2)}, {In(0.5), In(0.3)}, {In(0.8), In(1.2)}};
  const uint8_t vTypes[3] = {NODE_MOVE, NODE_LINE, NODE_LINE};
  ASSERT_EQ(chain->DrawPath(&hairStyle, 3, v, vTypes, nullptr, 0), RP_OK);
  // A tenth of an inch (10 pixels) wide along y = 75 from x = 120 to 180, its ends round.
  PenDesc wide = Hairline();
  wide.width = In(0.1);
  StyleRec wideStyle = {nullptr, &wide, nullptr, 0, nullptr, nullptr};
  const PointL line[2] = {{In(1.2), In(0.75)}, {In(1.8), In(0.75)}};
  const uint8_t lineTypes[2] = {NODE_MOVE, NODE_LINE};
  ASSERT_EQ(chain->DrawPath(&wideStyle, 2, line, lineTypes, nullptr, 0), RP_OK);
  RpDestroy(chain);
  const ImageHeader* image = data.image;
  EXPECT_LT(DarkestIn(image, 34, 74, 36, 76), 60) << "the left arm";
  EXPECT_LT(DarkestIn(image, 64, 74, 66, 76), 60) << "the right arm";
  // A closing line would run along y = 120 between the two upper ends. The box stays clear of the
  // arms, which are still left of 30 and right of 70 at this height.
  EXPECT_EQ(DarkestIn(image, 30, 118, 70, 122), 255) << "no closing line";
  struct Probe {
    int x, y;
    Rgb color;
  } probes[] = {{150, 75, kBlack}, {150, 71, kBlack}, {150, 79, kBlack}, {150, 68, kWhite},
                {150, 82, kWhite}, {116, 75, kBlack}, {113, 75, kWhite}, {184, 75, kBlack}};
  for (const Probe& p : probes) EXPECT_EQ(At(image, p.x, p.y), p.color) << p.x << "," << p.y;
  ImgFree(data.image);
}

// A 2 x 2 picture: its bottom row yellow, its top row blue on the left and red on the right.
ImageRef* Picture() {
  ImageHeader* image = ImgCreate(IMG_RGB24, 2, 2, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  uint8_t* bottom = ImgPixelAddress(image, 0, 0);
  uint8_t* top = bottom + image->rowBytes;
  // The bytes are stored blue, green, red, so 90, 235, 255 is yellow.
  const uint8_t rows[2][6] = {{90, 235, 255, 90, 235, 255}, {190, 60, 30, 30, 30, 200}};
  std::copy(rows[0], rows[0] + 6, bottom);
  std::copy(rows[1], rows[1] + 6, top);
  ImageRef* ref = ImageRefFromImage(image);
  // The reference is drawn from after this, so from here on the caller has just the reference to
  // release.
  ImgFree(image);
  return ref;
}

TEST_F(RasterTarget, ImagesArePlacedUprightAndCutToTheirDestination) {
  ImageRef* picture = Picture();
  ASSERT_NE(picture, nullptr);
  StyleRec style = {nullptr, nullptr, nullptr, 0, nullptr, nullptr};
  // The picture over 80 x 40 pixels at (50, 60); the destination its left half.
  const RectL source = {In(0.5), In(1.0), In(1.3), In(0.6)}, left = {In(0.5), In(1.0), In(0.9), In(0.6)};
  // Top and bottom are exchanged, yet the picture must come out upright and not mirrored.
  const RectL upsideDown = {In(0.5), In(0.6), In(1.3), In(1.0)};
  struct Case {
    const RectL* source;
    const RectL* destination;
    Rgb topLeft, topRight, bottomLeft;
  } cases[] = {{&source, &source, kBlue, kRed, kYellow},
               {&upsideDown, &source, kBlue, kRed, kYellow},
               {&source, &left, kBlue, kWhite, kYellow}};
  for (const Case& c : cases) {
    RasterTargetData data = NewImageData(RASTER_KIND_RGB24);
    COutputDevice* chain = RpCreate(RP_TARGET_RASTER, &data);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->DrawImage(&style, picture, 0, c.source, nullptr, c.destination, 0, 0), RP_OK);
    RpDestroy(chain);
    // Three points inside the picture, then one to its left and one just above its top edge at
    // 100. In the cut case the destination ends at x = 90, so the point at x = 120 stays white.
    EXPECT_EQ((std::vector<Rgb>{At(data.image, 60, 95), At(data.image, 120, 95), At(data.image, 60, 65),
                                At(data.image, 45, 80), At(data.image, 60, 101)}),
              (std::vector<Rgb>{c.topLeft, c.topRight, c.bottomLeft, kWhite, kWhite}));
    ImgFree(data.image);
  }
  ImageRefRelease(picture);
}

TEST_F(RasterTarget, AClipLimitsTheDrawingToItsInsideUntilItIsPopped) {
  RasterTargetData data = NewImageData(RASTER_KIND_RGB24);
  COutputDevice* chain = RpCreate(RP_TARGET_RASTER, &data);
  ASSERT_NE(chain, nullptr);
  FillDesc blue = Solid(kBlue), red = Solid(kRed);
  StyleRec blueStyle = {&blue, nullptr, nullptr, 0, nullptr, nullptr};
  StyleRec redStyle = {&red, nullptr, nullptr, 0, nullptr, nullptr};
  // The lower left inch by half an inch.
  ClipShape clip = {};
  clip.state = CLIP_RECT;
  // In pixels, 0 to 100 across and 0 to 50 up.
  clip.left = 0, clip.bottom = 0, clip.right = In(1), clip.top = In(0.5);
  ASSERT_EQ(chain->PushClip(&clip, 0, 0, 0, 0), RP_OK);
  EXPECT_NE(data.image->transparency, nullptr) << "the target clips itself";
  // This rectangle covers the whole image, so any white that remains is the work of the clip:
  // right of it at (150, 25) and above it at (50, 100).
  EXPECT_EQ(chain->DrawRectangle(&blueStyle, In(1), In(0.75), In(2), In(1.5), 0, 0, nullptr, 0), RP_OK);
  EXPECT_EQ(At(data.image, 50, 25), kBlue);
  EXPECT_EQ(At(data.image, 150, 25), kWhite);
  EXPECT_EQ(At(data.image, 50, 100), kWhite);
  EXPECT_EQ(chain->PopClip(), RP_OK);
  EXPECT_EQ(data.image->transparency, nullptr);
  // Drawn outside the former clip, so the red shows that the pop really lifted it.
  EXPECT_EQ(chain->DrawRectangle(&redStyle, In(1.5), In(1), In(0.2), In(0.2), 0, 0, nullptr, 0), RP_OK);
  EXPECT_EQ(At(data.image, 150, 100), kRed);
  RpDestroy(chain);
  EXPECT_EQ(data.image->transparency, nullptr) << "the image leaves as it came, without a clip";
  ImgFree(data.image);
}

TEST_F(RasterTarget, VisibilityMappingAndAnswers) {
  RasterTargetData data = NewImageData(RASTER_KIND_GREY8);
  data.deviceValue = 77;
  COutputDevice* chain = RpCreate(RP_TARGET_RASTER, &data);
  ASSERT_NE(chain, nullptr);
  // Mapping and answers are asked of the last device in the chain directly, so that no device in
  // front can alter them.
  COutputDevice* target = chain->DevPipelineLast();
  // Bounds that only touch the rectangle's edge are not visible.
  const RectL touching = {In(2), In(1), In(3), 0}, inside = {In(1), In(1), In(1.5), In(0.5)};
  EXPECT_EQ(chain->IsVisible(&touching), 0);
  EXPECT_NE(chain->IsVisible(&inside), 0);
  const PointL corners[2] = {{0, 0}, {In(2), In(1.5)}};
  PointL pixels[2] = {};
  // 2 inches are 508000 units, and 508000 / 2540 = 200 pixels.
  EXPECT_EQ(target->MapPoints(2, corners, pixels), RP_OK);
  EXPECT_EQ((std::vector<int32_t>{pixels[0].x, pixels[0].y, pixels[1].x, pixels[1].y}),
            (std::vector<int32_t>{0, 0, kWidth, kHeight}));
  // Pixels map back inside themselves.
  PointL back[2] = {}, again[2] = {};
  EXPECT_EQ(target->UnmapPoints(2, pixels, back), RP_OK);
  target->MapPoints(2, back, again);
  // The pixels are compared, not the unmapped points: a pixel covers 2540 units, so a point may
  // come back anywhere inside it and still be right.
  EXPECT_EQ((std::vector<int32_t>{again[0].x, again[0].y, again[1].x, again[1].y}),
            (std::vector<int32_t>{0, 0, kWidth, kHeight}));
  EXPECT_EQ((std::vector<int32_t>{target->GetDeviceValue(), target->GetFlatness(), target->StartChain(),
                                  target->QueryCapability(RP_CAP_CLIP_STACK, 0),
                                  target->QueryCapability(RP_CAP_PIXEL_GRID, 0)}),
            (std::vector<int32_t>{77, 2, 1, 0, 1}));
  RpDestroy(chain);
  ImgFree(data.image);
}

}  // namespace
