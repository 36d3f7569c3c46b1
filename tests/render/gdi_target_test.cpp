#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "render/dev/dev_calls.h"
#include "render/devices/clip_shape.h"
#include "render/pipeline.h"
#include "render/rp_engine.h"
#include "render/targets/gdi_target.h"
#include "tests/render/white_dc.h"

namespace {

// Logs the paths and boxes the target draws, then draws them.
class CLoggedGdiTarget : public CGdiTarget {
 public:
  using CGdiTarget::CGdiTarget;
  int32_t DrawPath(StyleRec* style, uint16_t count, const PointL* points, const uint8_t* types,
                   const RectL* bounds, int32_t flag) override {
    // Logged before forwarding, so the first entry names the route chosen even if the base class
    // makes further calls on this object.
    log.push_back("path");
    return CGdiTarget::DrawPath(style, count, points, types, bounds, flag);
  }
  int32_t DrawBox(StyleRec* style, int32_t cx, int32_t cy, int32_t w, int32_t h, const RectL* bounds,
                  int32_t ellipse) override {
    log.push_back(ellipse ? "ellipse box" : "box");
    return CGdiTarget::DrawBox(style, cx, cy, w, h, bounds, ellipse);
  }
  std::vector<std::string> log;
};

const COLORREF kWhite = RGB(255, 255, 255);

// A red fill and a red one-pixel pen on the white DC.
class GdiTargetTest : public WhiteDcTest {
 protected:
  // A fatal failure in the base SetUp merely returns from it, so the macro is needed to stop here
  // as well.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(WhiteDcTest::SetUp());
    red.uniform.color = ClrPlain(CLR_RGB, 0, 0, 255, 0);
    red.kind = FILL_DESC_UNIFORM;
    pen.flags = PEN_PLAIN;
    pen.stretch = 100;
    pen.width = 1;
    MtxIdentity(&pen.matrix);
    // Components run blue, green, red, so this pen paints RGB(0, 0, 255), the colour the outline
    // checks look for.
    pen.color = ClrPlain(CLR_RGB, 255, 0, 0, 0);
  }
  // Counts the pixels of the 32 x 32 area that are no longer white; anything painted in white goes
  // unseen.
  int Painted() {
    int n = 0;
    for (int i = 0; i < 32 * 32; ++i) n += At(i % 32, i / 32) != kWhite;
    return n;
  }
  FillDesc red = {};
  PenDesc pen = {};
};

TEST_F(GdiTargetTest, CapabilitiesAsTheTargetAnswersThem) {
  CGdiTarget target(nullptr, &data);
  for (int32_t n : {1, 2, 4, 6, 13, 14, 22}) EXPECT_EQ(target.QueryCapability(n, 0), 0) << n;
  for (int32_t n : {3, 7, 8, 9, 11, 12, 15, 24}) EXPECT_EQ(target.QueryCapability(n, 0), 1) << n;
  // For a fill kind the parameter is a pointer to the fill passed as an integer, and without a
  // fill the answer is 0.
  EXPECT_EQ(target.QueryCapability(RP_CAP_FILL_KIND, 0), 0);
  FillDesc postscript = {};
  postscript.kind = FILL_DESC_POSTSCRIPT;
  const auto param = reinterpret_cast<intptr_t>(&postscript);
  EXPECT_NE(target.QueryCapability(RP_CAP_FILL_KIND, param), 0);
  // The same PostScript fill is turned down once the data restricts it, while the uniform fill
  // still passes.
  data.postscriptRestricted = 1;
  EXPECT_EQ(target.QueryCapability(RP_CAP_FILL_KIND, param), 0);
  EXPECT_NE(target.QueryCapability(RP_CAP_FILL_KIND, reinterpret_cast<intptr_t>(&red)), 0);
}

// The box is the short route for shapes without rotation, rounding or missing arc. One unit short
// of 360 degrees, a radius of 3 or any of the angles listed is enough to send the shape through a
// path.
TEST_F(GdiTargetTest, WholeUnrotatedEllipsesAndRectanglesGoToTheBox) {
  struct {
    bool ellipse;
    int32_t end, radius, angle;
    const char* route;
  } cases[] = {
      {true, 360000000, 0, 0, "ellipse box"},
      {true, 359999999, 0, 0, "path"},
      {true, 360000000, 0, 90000000, "path"},
      {false, 0, 0, 0, "box"},
      {false, 0, 3, 0, "path"},
      {false, 0, 0, 45000000, "path"},
  };
  for (const auto& c : cases) {
    // A new target for each case gives an empty log, so entry 0 belongs to this shape.
    CLoggedGdiTarget target(nullptr, &data);
    StyleRec style = {&red, nullptr, nullptr, 0, nullptr, nullptr};
    if (c.ellipse)
      target.DrawEllipse(&style, 16, 16, 20, 10, 0, c.end, 0, c.angle, nullptr, 0);
    else
      target.DrawRectangle(&style, 16, 16, 20, 10, c.radius, c.angle, nullptr, 0);
    ASSERT_FALSE(target.log.empty());
    EXPECT_EQ(target.log[0], c.route) << c.end << " " << c.radius << " " << c.angle;
  }
}

TEST_F(GdiTargetTest, FillRectColorIncludesTheRightAndBottomEdges) {
  CGdiTarget target(nullptr, &data);
  const RectL rect = {4, 4, 8, 8};
  ASSERT_EQ(target.FillRectColor(&rect, &red.uniform.color), RP_OK);
  EXPECT_EQ(At(4, 4), RGB(255, 0, 0));
  EXPECT_EQ(At(7, 7), RGB(255, 0, 0));
  EXPECT_EQ(At(9, 9), kWhite);
}

// Two points enclose nothing, and the second path is left open. With a fill alone both succeed
// without painting; with a pen added, the line along y = 2 appears.
TEST_F(GdiTargetTest, PathsThatCannotFillStillDrawTheirOutline) {
  const PointL two[] = {{2, 2}, {20, 2}};
  const uint8_t twoTypes[] = {NODE_MOVE, NODE_LINE};
  const PointL open[] = {{2, 2}, {20, 2}, {20, 20}};
  const uint8_t openTypes[] = {NODE_MOVE, NODE_LINE, NODE_LINE};
  struct {
    const PointL* points;
    const uint8_t* types;
    uint16_t count;
  } cases[] = {{two, twoTypes, 2}, {open, openTypes, 3}};
  for (const auto& c : cases) {
    // The cases share one DC, and the outline of the first would spoil the count of the second.
    PatBlt(rec->dc, 0, 0, 32, 32, WHITENESS);
    CGdiTarget target(nullptr, &data);
    StyleRec fillOnly = {&red, nullptr, nullptr, 0, nullptr, nullptr};
    EXPECT_EQ(target.DrawPath(&fillOnly, c.count, c.points, c.types, nullptr, 0), RP_OK);
    EXPECT_EQ(Painted(), 0) << c.count;
    StyleRec both = {&red, &pen, nullptr, 0, nullptr, nullptr};
    EXPECT_EQ(target.DrawPath(&both, c.count, c.points, c.types, nullptr, 0), RP_OK);
    EXPECT_EQ(At(10, 2), RGB(0, 0, 255)) << c.count;
    // This point lies on the line from (20, 20) back to (2, 2), so white here means that the open
    // path was neither filled nor closed.
    EXPECT_EQ(At(10, 10), kWhite) << c.count;
  }
}

TEST_F(GdiTargetTest, ClipStackHoldsTenAndRefusesTheRest) {
  CGdiTarget target(nullptr, &data);
  EXPECT_EQ(target.ResetClipShape(), RP_OK);  // empty stack
  ClipShape band = {};
  band.state = CLIP_YBAND;
  // The refused band takes no place on the stack, since ten rectangles still fit after it.
  EXPECT_EQ(target.SetClipShape(&band), RP_NO_CLIP);
  ClipShape rect = {};
  rect.state = CLIP_RECT;
  rect.left = 4, rect.top = 4, rect.right = 12, rect.bottom = 12;
  for (int i = 0; i < 10; ++i) ASSERT_EQ(target.SetClipShape(&rect), RP_OK) << i;
  // The eleventh clip is refused and the count stays at 10, so ten resets empty the stack.
  EXPECT_EQ(target.SetClipShape(&rect), RP_NO_CLIP);
  EXPECT_EQ(target.SavedClipCount(), 10);
  // Clipped drawing stays inside; popping every clip lifts it.
  const RectL all = {0, 0, 31, 31};
  // Asks for the whole DC, but the clips let through just the area from 4 to 12.
  target.FillRectColor(&all, &red.uniform.color);
  for (int i = 0; i < 10; ++i) target.ResetClipShape();
  EXPECT_EQ(At(8, 8), RGB(255, 0, 0));
  EXPECT_EQ(At(20, 20), kWhite);
  target.FillRectColor(&all, &red.uniform.color);
  EXPECT_EQ(At(20, 20), RGB(255, 0, 0));
}

TEST_F(GdiTargetTest, TextAndMetafilesWaitForTheirServices) {
  CGdiTarget target(nullptr, &data);
  const uint16_t code = 'a';
  const PointL at = {1, 1};
  EXPECT_EQ(target.DrawCharCodes(1, &code, &at), RP_UNHANDLED);
  EXPECT_EQ(target.DrawWinMetafile(nullptr, 0, nullptr, 0), RP_UNHANDLED);
}

TEST_F(GdiTargetTest, MappingAndPixelSnapping) {
  CGdiTarget target(nullptr, &data);
  // 254000 units span 100 pixels, so a pixel is 2540 units.
  const int32_t mapping[8] = {0, 0, 254000, -254000, 0, 0, 100, 100};
  target.SetMapping(mapping);
  int32_t back[8];
  target.GetMapping(back);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(back[i], mapping[i]) << i;
  const PointL origin = {0, 0};
  PointL p = {3000, 100};  // 1.18 pixels across, 0.04 down
  // Across, 3000 / 2540 rounds to one pixel, or 2540 units. Down, 100 units would round to none
  // but are raised to one pixel, so that a short line does not vanish.
  target.SnapToPixels(&origin, &p);
  EXPECT_EQ(p.x, 2540);
  EXPECT_EQ(p.y, 2540);  // a nonzero difference keeps one pixel
}

TEST_F(GdiTargetTest, TheFactoryBuildsTypeOne) {
  CDevicePipeline chain(1, &data);
  ASSERT_NE(chain.next, nullptr);
  EXPECT_NE(chain.GetTargetDevice(), nullptr);
  // Building the chain puts its last device into the data as the callback context.
  EXPECT_EQ(data.callbacks.context, chain.DevPipelineLast());
}

}  // namespace

#include "../platform/gdi/golden.h"
#include "gdi_drawing.h"

namespace {

// The drawing through a type-1 chain on a 400 x 300 memory DC.
struct DrawingCanvas {
  DevRecord* rec;
  HBITMAP bitmap;
  HGDIOBJ old;
  GdiTargetData data = {};
  // Draws the whole picture during construction, so a test just reads the DC afterwards. The chain
  // ends with the constructor, while the data and the device record stay for tests that build
  // another chain on them.
  explicit DrawingCanvas(int zoom, int table = DEV_TABLE_CLIP) {
    RpEngineStart();
    rec = DevCreateCompatibleDC(nullptr);
    bitmap = CreateBitmap(kDrawingWidth, kDrawingHeight, 1, 32, nullptr);
    old = SelectObject(rec->dc, bitmap);
    data.device = rec;
    data.flatness = 1;
    CDevicePipeline chain(1, &data);
    // The table is a global choice, so the direct one is selected for the drawing alone and the
    // clipping one put back.
    if (table == DEV_TABLE_DIRECT) DevSelectTable(rec, DEV_TABLE_DIRECT);
    DrawFixedDrawing(&chain, rec, zoom);
    if (table == DEV_TABLE_DIRECT) DevSelectTable(rec, DEV_TABLE_CLIP);
  }
  ~DrawingCanvas() {
    // GDI will not delete a bitmap that is selected into a DC, so the old one goes back first.
    SelectObject(rec->dc, old);
    DeleteObject(bitmap);
    DevDeleteDC(rec);
    RpEngineStop();
  }
};

TEST(GdiTargetDrawing, FixedDrawingMatchesItsGolden) {
  DrawingCanvas canvas(1);
  // CompareGolden answers an empty text for a match; otherwise the text appears in the failure.
  EXPECT_EQ(CompareGolden(canvas.rec->dc, "gdi_drawing", "render"), "");
}

TEST(GdiTargetDrawing, ZoomedFarBeyondSixteenBitsStillDrawsTheVisiblePartWhole) {
  // At zoom 400 the drawing measures 160000 x 120000 pixels, past what 16-bit coordinates hold,
  // while the DC shows the 400 x 300 about its centre, where the bow tie's edges cross.
  DrawingCanvas canvas(400);
  EXPECT_EQ(CompareGolden(canvas.rec->dc, "gdi_drawing_zoomed", "render"), "");
}

// Draws the picture once with each table and allows a difference only at a pixel whose
// surroundings are not of one colour in the clipped picture. Shapes may thus differ along their
// outlines, but not inside.
TEST(GdiTargetDrawing, DirectTableDiffersOnlyNextToEdges) {
  DrawingCanvas clip(1), direct(1, DEV_TABLE_DIRECT);
  const RgbImage a = DcImage(clip.rec->dc), b = DcImage(direct.rec->dc);
  // Packs a pixel's three bytes into one number, so that a single comparison covers the colour.
  auto pixel = [](const RgbImage& image, int x, int y) {
    const uint8_t* p = &image.rgb[3 * (y * image.width + x)];
    return (p[0] << 16) | (p[1] << 8) | p[2];
  };
  int differing = 0, awayFromEdges = 0;
  for (int y = 0; y < kDrawingHeight; ++y) {
    for (int x = 0; x < kDrawingWidth; ++x) {
      if (pixel(a, x, y) == pixel(b, x, y)) continue;
      ++differing;
      // An edge pixel has a neighbour of another colour in the first picture.
      bool edge = false;
      // Looks at the 3 x 3 block about the pixel, leaving out places beyond the picture. The pixel
      // itself is in the block but never differs from itself.
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx >= 0 && ny >= 0 && nx < kDrawingWidth && ny < kDrawingHeight &&
              pixel(a, nx, ny) != pixel(a, x, y))
            edge = true;
        }
      awayFromEdges += !edge;
    }
  }
  EXPECT_EQ(awayFromEdges, 0) << differing << " pixels differ";
}

}  // namespace

#include "render/targets/gdi16_target.h"

namespace {

TEST_F(GdiTargetTest, SixteenBitTargetKeepsTheClippingTableAndDeclinesMost) {
  // Starts from the other table, so that the change made by the chain, and its undoing, can be
  // seen.
  DevSelectTable(rec, DEV_TABLE_DIRECT);
  {
    CDevicePipeline chain(2, &data);
    COutputDevice* target = chain.GetTargetDevice();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(DevGetTable(), DEV_TABLE_CLIP);
    EXPECT_EQ(target->QueryCapability(RP_CAP_TEXT_OUTLINE, 0), 0);
    EXPECT_EQ(target->QueryCapability(RP_CAP_WIN_METAFILES, 0), 1);
    // A quarter turn, which the text matrix query accepts; the next matrix stretches x by 2 and y
    // by 1 and is refused.
    Matrix2D turned = {0, 1, 0, -1, 0, 0};
    EXPECT_EQ(target->QueryCapability(RP_CAP_TEXT_MATRIX, reinterpret_cast<intptr_t>(&turned)), 1);
    Matrix2D stretched = {2, 0, 0, 0, 1, 0};
    EXPECT_EQ(target->QueryCapability(RP_CAP_TEXT_MATRIX, reinterpret_cast<intptr_t>(&stretched)), 0);
    // A rotated image draws nothing and answers 0.
    const RectL box = {0, 10, 10, 0};
    StyleRec style = {};
    // The image is null here: the turned placement is declined without one being needed.
    EXPECT_EQ(target->DrawImage(&style, nullptr, 0, &box, &turned, &box, 0, 0), RP_OK);
    EXPECT_EQ(Painted(), 0);
    // Polygons filled by colour.
    const PointL square[] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}, {2, 2}};
    const uint8_t types[] = {NODE_MOVE | NODE_CLOSED, NODE_LINE, NODE_LINE, NODE_LINE, NODE_LINE | NODE_CLOSED};
    EXPECT_EQ(target->FillPathColor(square, types, 5, &red.uniform.color), RP_OK);
    EXPECT_EQ(At(6, 6), RGB(255, 0, 0));
  }
  EXPECT_EQ(DevGetTable(), DEV_TABLE_DIRECT);  // restored when the target goes
  // Leaves the table as later cases expect it.
  DevSelectTable(rec, DEV_TABLE_CLIP);
}

TEST_F(GdiTargetTest, TypeTwentyOneIsBuilt) {
  CDevicePipeline chain(21, &data);
  // The cast yields null for a target of another class, so this checks the class and not merely
  // that something was built.
  EXPECT_NE(dynamic_cast<CGdiTarget21*>(chain.GetTargetDevice()), nullptr);
}

}  // namespace

namespace {

// Carries the value received by the callback back to the test.
struct ClientRun {
  int32_t value = 0;
};

// Fills the whole of a small square through the chain it is given, noting the chain's device.
int32_t PaintThroughChain(intptr_t chain, intptr_t value, void* context) {
  auto* run = static_cast<ClientRun*>(context);
  // The chain arrives as an integer holding the head device's address. The square is centred on
  // (8, 8) and 8 wide, so it covers 4 to 12.
  auto* head = reinterpret_cast<COutputDevice*>(chain);
  FillDesc blue = {};
  blue.kind = FILL_DESC_UNIFORM;
  blue.uniform.color = ClrPlain(CLR_RGB, 255, 0, 0, 0);
  StyleRec style = {&blue, nullptr, nullptr, 0, nullptr, nullptr};
  head->DrawRectangle(&style, 8, 8, 8, 8, 0, 0, nullptr, 0);
  run->value = static_cast<int32_t>(value);
  // A number of its own, which RunClientCallback has to hand back unchanged.
  return 7;
}

TEST_F(GdiTargetTest, ClientCallbackDrawsThroughAFreshChainOnTheGivenDevice) {
  ClientRun run;
  // The paint callback sits in the first slot, with the test's own context beside it.
  data.callbacks = {{PaintThroughChain, nullptr, nullptr, nullptr}, &run};
  // A second white DC, 16 x 16, so that drawing on the wrong device shows up on one side or the
  // other.
  DevRecord* other = DevCreateCompatibleDC(rec);
  HBITMAP otherBitmap = CreateBitmap(16, 16, 1, 32, nullptr);
  HGDIOBJ otherOld = SelectObject(other->dc, otherBitmap);
  PatBlt(other->dc, 0, 0, 16, 16, WHITENESS);
  {
    CDevicePipeline chain(1, &data);
    // The data now reaches this target's callback record.
    EXPECT_EQ(data.callbacks.context, chain.GetTargetDevice());
    // Although the data's callback context now names the target, PaintThroughChain must still
    // receive its own ClientRun and the value 42.
    EXPECT_EQ(chain.GetTargetDevice()->RunClientCallback(other, 42), 7);
  }
  EXPECT_EQ(run.value, 42);
  EXPECT_EQ(GetPixel(other->dc, 8, 8), RGB(0, 0, 255));
  EXPECT_EQ(Painted(), 0);  // the main device is untouched
  // The chain made for the callback used the other device; the data must still name the main one.
  EXPECT_EQ(data.device, rec);
  SelectObject(other->dc, otherOld);
  DeleteObject(otherBitmap);
  DevDeleteDC(other);
}

}  // namespace

#include "raster/image.h"
#include "render/image_ref.h"

namespace {

TEST_F(GdiTargetTest, ImagesDrawWhenAxisAlignedAndUnmasked) {
  CGdiTarget target(nullptr, &data);
  ImageRef* image = ImageRefCreateAuto(IMG_RGB24, nullptr, 4, 4, 0, 0);
  ASSERT_NE(image, nullptr);
  // The top is 12 and the bottom 4, so the upright image covers 8 x 8 pixels.
  const RectL place = {4, 12, 12, 4};
  StyleRec style = {nullptr, nullptr, nullptr, 0, nullptr, nullptr};
  // Has no x-to-x or y-to-y part, so it turns the image; the draw answers RP_OK but paints
  // nothing.
  Matrix2D turned = {0, 1, 0, -1, 0, 0};
  EXPECT_EQ(target.DrawImage(&style, image, 0, &place, &turned, &place, 0, 0), RP_OK);
  EXPECT_EQ(Painted(), 0);
  EXPECT_EQ(target.DrawImage(&style, image, 0, &place, nullptr, &place, 0, 0), RP_OK);
  EXPECT_EQ(Painted(), 64);  // the new image is black: 8 x 8 device pixels
  // Wiped so that the masked draw is judged on a white DC.
  PatBlt(rec->dc, 0, 0, 32, 32, WHITENESS);
  ImageRef* mask = ImageRefCreateAuto(IMG_GRAY8, nullptr, 4, 4, 0, 0);
  ASSERT_TRUE(ImageRefSetMask(image, mask));
  EXPECT_EQ(target.DrawImage(&style, image, 0, &place, nullptr, &place, 0, 0), RP_OK);
  EXPECT_EQ(Painted(), 0);
  ImageRefRelease(mask);
  ImageRefRelease(image);
}

}  // namespace

#include "color/cms_context.h"
#include "color/cms_module.h"

namespace {

// A type-1 target noting whether colour correction is on whenever a pass draws.
std::vector<int> g_correctionSeen;

class CCorrectionTarget : public CGdiTarget {
 public:
  using CGdiTarget::CGdiTarget;
  int32_t DrawRectangle(StyleRec* style, int32_t cx, int32_t cy, int32_t w, int32_t h, int32_t radius,
                        int32_t angle, const RectL* bounds, int32_t flag) override {
    // Read at the moment of drawing, because RenderToBitmaps changes the correction between
    // passes.
    g_correctionSeen.push_back(CmsIsCorrecting(m_data->colorContext));
    return CGdiTarget::DrawRectangle(style, cx, cy, w, h, radius, angle, bounds, flag);
  }
  int32_t DrawImage(StyleRec* style, ImageRef* image, int32_t mode, const RectL* source, const Matrix2D* placement,
                    const RectL* destination, intptr_t a, intptr_t b) override {
    g_correctionSeen.push_back(CmsIsCorrecting(m_data->colorContext));
    return CGdiTarget::DrawImage(style, image, mode, source, placement, destination, a, b);
  }
};

// Matches the factory form that RpRegisterTarget takes, which is why the data comes in untyped.
// The new target belongs to whoever called the factory.
COutputDevice* CorrectionTargetMake(COutputDevice* owner, void* data) {
  return new CCorrectionTarget(owner, static_cast<GdiTargetData*>(data));
}

// What the preview callback was given. The words are kept as a pointer and not copied, so the test
// reads them while the request still exists.
struct PreviewClient {
  intptr_t head = 0;
  const intptr_t* words = nullptr;
};

// Fills a square in the middle of the preview and one near its upper left corner (the device's
// y grows downwards) through the chain head it is given.
int32_t DrawPreviewPicture(intptr_t head, intptr_t words, void* context) {
  auto* client = static_cast<PreviewClient*>(context);
  client->head = head;
  client->words = reinterpret_cast<const intptr_t*>(words);
  FillDesc green = {};
  green.kind = FILL_DESC_UNIFORM;
  green.uniform.color = ClrPlain(CLR_RGB, 0, 255, 0, 0);
  StyleRec style = {&green, nullptr, nullptr, 0, nullptr, nullptr};
  // The squares are 4 wide: this one covers 6 to 10 and the next 10 to 14 on both axes.
  reinterpret_cast<COutputDevice*>(head)->DrawRectangle(&style, 8, 8, 4, 4, 0, 0, nullptr, 0);
  return reinterpret_cast<COutputDevice*>(head)->DrawRectangle(&style, 12, 12, 4, 4, 0, 0, nullptr, 0);
}

// Reads a 24-bit pixel, stored blue first, as 0xRRGGBB. Row 0 is the bottom row.
uint32_t PixelOf(const ImageHeader* image, int x, int y) {
  const uint8_t* p = ImgPixelAddress(image, x, y);
  return (p[2] << 16) | (p[1] << 8) | p[0];
}

// Follows one preview from the client's picture through its four passes. The target logs the
// correction state on each rectangle or image it draws, and the pixels of each output show what
// that pass added to the ones before it.
TEST_F(GdiTargetTest, RenderToBitmapsMakesTheDeviceRectanglePlusOneAndPassesTwoAndThreeUncorrected) {
  ColorContext context = {};
  ASSERT_TRUE(CmsContextSetupTable(&context));
  context.correctionFlags = CMS_CORRECT_EXACT;
  data.colorContext = &context;
  PreviewClient client;
  data.callbacks = {{nullptr, nullptr, DrawPreviewPicture, nullptr}, &client};
  // Replaces the factory for type 1, and so has to come before the chain is built. The usual
  // factory is registered again at the end, because the registration outlives the case.
  ASSERT_TRUE(RpRegisterTarget(1, CorrectionTargetMake, GdiTargetAngle));
  FillDesc blue = {};
  blue.kind = FILL_DESC_UNIFORM;
  blue.uniform.color = ClrPlain(CLR_RGB, 255, 0, 0, 0);
  ImageRef* black = ImageRefCreateAuto(IMG_RGB24, nullptr, 4, 4, 0, 0);
  ASSERT_NE(black, nullptr);
  {
    CDevicePipeline chain(1, &data);
    auto* target = static_cast<CGdiTarget*>(chain.GetTargetDevice());
    PreviewRequest request = {};
    request.clientWords[0] = 5, request.clientWords[1] = 6;
    request.background = ClrPlain(CLR_RGB, 0, 0, 255, 0);  // red
    request.rect = {4, 20, 20, 4};
    // The first and last passes place an image, the two between them fill a rectangle.
    request.passes[0] = {1, nullptr, nullptr, {}, black};
    request.passes[1] = {1, nullptr, &blue, {4, 20, 20, 4}, nullptr};
    request.passes[2] = {1, nullptr, &blue, {4, 20, 20, 4}, nullptr};
    request.passes[3] = {1, nullptr, nullptr, {}, black};
    // Equal rectangles and an identity matrix keep the picture at its own size and place.
    request.source = request.destination = {8, 16, 16, 8};
    MtxIdentity(&request.matrix);
    g_correctionSeen.clear();
    ASSERT_EQ(target->RenderToBitmaps(&request), 1);

    // Device pixels 4..20 widened by two each side: 21 pixels across and down.
    ASSERT_NE(request.mainOutput, nullptr);
    EXPECT_EQ(request.mainOutput->width, 21);
    EXPECT_EQ(request.mainOutput->height, 21);
    // The bitmap starts at device pixel 2 and ends at 22. Device (12, 12) is thus (10, 10), and
    // the square that begins at device 6 begins at column 4; its rows, counted from the bottom,
    // are 12 to 16.
    EXPECT_EQ(PixelOf(request.mainOutput, 0, 0), 0xFF0000u);    // the background
    EXPECT_EQ(PixelOf(request.mainOutput, 10, 10), 0x00FF00u);  // the client's square at (12, 12)
    EXPECT_EQ(PixelOf(request.mainOutput, 5, 15), 0x00FF00u);   // the image's rows count upwards
    EXPECT_EQ(PixelOf(request.mainOutput, 5, 5), 0xFF0000u);
    EXPECT_EQ(client.head, reinterpret_cast<intptr_t>(&chain));
    EXPECT_EQ(client.words[0], 5);
    EXPECT_EQ(client.words[1], 6);
    // Each pass draws over what the one before left, on the same bitmap.
    for (const PreviewPass& pass : request.passes) ASSERT_NE(pass.output, nullptr);
    EXPECT_EQ(PixelOf(request.passes[0].output, 0, 0), 0xFF0000u);
    EXPECT_EQ(PixelOf(request.passes[0].output, 8, 8), 0x000000u);  // the new image is black
    // The fill starts at device 4, which is column 2 here, so (4, 4) is inside it and (0, 0) keeps
    // the background.
    EXPECT_EQ(PixelOf(request.passes[1].output, 4, 4), 0x0000FFu);  // the fill's rectangle
    EXPECT_EQ(PixelOf(request.passes[1].output, 0, 0), 0xFF0000u);
    EXPECT_EQ(PixelOf(request.passes[3].output, 0, 0), 0x000000u);  // cleared to black first
    EXPECT_EQ(PixelOf(request.passes[3].output, 4, 4), 0x000000u);
    // The client's two squares, then passes 0 to 3: correction off for the last two.
    EXPECT_EQ(g_correctionSeen,
              (std::vector<int>{CMS_CORRECT_EXACT, CMS_CORRECT_EXACT, CMS_CORRECT_EXACT, CMS_CORRECT_EXACT, 0, 0}));
    // The request is used again below, so the first run's bitmaps are freed before new ones take
    // their place.
    PreviewFreeOutputs(&request);
    // The main picture alone.
    request.mainOnly = 1;
    g_correctionSeen.clear();
    ASSERT_EQ(target->RenderToBitmaps(&request), 1);
    EXPECT_NE(request.mainOutput, nullptr);
    EXPECT_EQ(request.passes[0].output, nullptr);
    EXPECT_EQ(g_correctionSeen.size(), 2u);  // the client's picture alone
    PreviewFreeOutputs(&request);
  }
  RpRegisterTarget(1, GdiTargetMake, GdiTargetAngle);
  ImageRefRelease(black);
  // Freed after the chain is gone, as the target reads the colour context through the data.
  CmsTableFree(context.table);
  EXPECT_EQ(Painted(), 0);  // the target's own device is untouched
}

}  // namespace

#include "foundation/app_handles.h"
#include "platform/base/handles.h"
#include "render/devices/dev_polygons.h"

namespace {

// Whether pixel (x, y) of the 8 x 8 pattern bitmap `id` is ink (a 0 bit).
bool PatternInk(int id, int x, int y) {
  // Loaded anew on each call from the module set by UseProgramResources(), which must therefore
  // have run before.
  const HBITMAP bitmap = LoadBitmapA(AppGetResourceModule(), id);
  HDC dc = CreateCompatibleDC(0);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  const bool ink = GetPixel(dc, x % 8, y % 8) == RGB(0, 0, 0);
  // The bitmap has to leave the DC before either can be deleted cleanly.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return ink;
}

// Fills a 16 x 16 square with each kind that is replaced by a two-colour pattern, then compares
// its 256 pixels with the pattern bitmap repeated from the corner of the DC.
TEST_F(GdiTargetTest, StandInFillsPaintTheirPatternsInTheFillsColours) {
  UseProgramResources();
  const ColorRec green = ClrPlain(CLR_RGB, 0, 200, 0, 0), blue = ClrPlain(CLR_RGB, 200, 0, 0, 0);
  const COLORREF greenRef = RGB(0, 200, 0), blueRef = RGB(0, 0, 200), black = RGB(0, 0, 0);
  FillDesc fountain = {};
  fountain.kind = FILL_DESC_FOUNTAIN;
  fountain.fountain.stopCount = 3;
  fountain.fountain.stops[0] = {green, 0};
  // Belongs to neither end: the pattern takes its colours from the first and last stops, so this
  // one must not appear.
  fountain.fountain.stops[1] = {ClrPlain(CLR_RGB, 9, 9, 9, 0), 50};
  fountain.fountain.stops[2] = {blue, 100};
  FillDesc pattern = {};
  pattern.kind = FILL_DESC_PATTERN;
  pattern.pattern.color0 = green, pattern.pattern.color1 = blue;
  FillDesc fixed = pattern;
  fixed.kind = FILL_DESC_PATTERN_FIXED;
  FillDesc texture = {}, opaque = {}, whole = {}, postscript = {};
  texture.kind = FILL_DESC_TEXTURE, opaque.kind = FILL_DESC_TEXTURE_OPAQUE;
  whole.kind = FILL_DESC_TEXTURE_WHOLE, postscript.kind = FILL_DESC_POSTSCRIPT;
  struct {
    const FillDesc* fill;
    int bitmap;
    COLORREF ink, back;  // the text and background colours the pattern takes
  } cases[] = {
      {&fountain, 12325, greenRef, blueRef}, {&pattern, 12321, greenRef, blueRef}, {&fixed, 12321, greenRef, blueRef},
      {&texture, 12323, black, kWhite},      {&opaque, 12322, black, kWhite},      {&whole, 12324, black, kWhite},
      {&postscript, 12300, black, kWhite},
  };
  const PointL square[] = {{0, 0}, {16, 0}, {16, 16}, {0, 16}, {0, 0}};
  const uint8_t types[] = {NODE_MOVE | NODE_CLOSED, NODE_LINE, NODE_LINE, NODE_LINE, NODE_LINE | NODE_CLOSED};
  for (const auto& c : cases) {
    PatBlt(rec->dc, 0, 0, 32, 32, WHITENESS);
    CGdiTarget target(nullptr, &data);
    ASSERT_EQ(target.FillPathFill(square, types, 5, c.fill, nullptr), RP_OK) << c.fill->kind;
    int wrong = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) wrong += At(x, y) != (PatternInk(c.bitmap, x, y) ? c.ink : c.back);
    EXPECT_EQ(wrong, 0) << c.fill->kind;
    // GDI paints a monochrome pattern in the DC's text and background colours, so the fill has to
    // set them and then put the old ones back.
    EXPECT_EQ(GetTextColor(rec->dc), black) << "restored";
  }
  // One kind-6 brush for every target, gone when the engine stops.
  const HBRUSH shared = DevSharedPatternBrush();
  EXPECT_NE(shared, 0u);
  EXPECT_EQ(DevSharedPatternBrush(), shared);
  // Counted with the shared brush alive. The extra start and stop leave it alone, the last stop
  // takes it away, and the count drops by exactly one.
  const int brushes = HandleCount(HK_BRUSH);
  ASSERT_TRUE(RpEngineStart());
  RpEngineStop();
  EXPECT_EQ(HandleCount(HK_BRUSH), brushes);  // still in use
  RpEngineStop();
  EXPECT_EQ(HandleCount(HK_BRUSH), brushes - 1);
  // Gives back the engine user that the last stop above used up, so the fixture ends as it began.
  ASSERT_TRUE(RpEngineStart());
}

}  // namespace

namespace {

// Refuses the nth brush or region made while it is hooked; counts them.
int g_refuseAt = 0, g_brushesAndRegions = 0;

// Lets other kinds of object through uncounted. With g_refuseAt at 3, the first two brushes or
// regions are made, the third is refused, and the fourth is made again.
BOOL RefuseTheNth(DWORD type) {
  if (type != OBJ_BRUSH && type != OBJ_REGION) return TRUE;
  return ++g_brushesAndRegions != g_refuseAt;
}

// Adds up the live handles of seven kinds, so that a leak of any of them changes the sum.
int LiveObjects() {
  int n = 0;
  for (HandleKind kind : {HK_DC, HK_PEN, HK_BRUSH, HK_FONT, HK_BITMAP, HK_REGION, HK_PALETTE}) n += HandleCount(kind);
  return n;
}

// The fixed drawing and a preview with its four passes, with each brush and region the targets
// make refused in turn: whatever fails, every object made is gone again afterwards.
TEST(GdiTargetFailures, EveryObjectMadeIsDeletedWhicheverCreationFails) {
  // Draws once without the hook, so what a first drawing makes and keeps is already there when the
  // counting starts.
  DrawingCanvas canvas(1);
  UseProgramResources();
  FillDesc fountain = {};
  fountain.kind = FILL_DESC_FOUNTAIN;
  fountain.fountain.stopCount = 2;
  fountain.fountain.stops[1].position = 100;
  ImageRef* image = ImageRefCreateAuto(IMG_RGB24, nullptr, 4, 4, 0, 0);
  ASSERT_NE(image, nullptr);
  int run = 1;
  for (;; ++run) {
    // The count starts over for each run, while the refused position moves on by one.
    g_refuseAt = run, g_brushesAndRegions = 0;
    const int before = LiveObjects();
    GdiSetCreateHook(RefuseTheNth);
    {
      CDevicePipeline chain(1, &canvas.data);
      DrawFixedDrawing(&chain, canvas.rec, 1);
      PreviewRequest request = {};
      request.background = ClrPlain(CLR_RGB, 0, 0, 255, 0);
      // 50800 units are 0.2 inch, or 20 pixels under the mapping the drawing has just set at zoom
      // 1.
      request.rect = {0, 50800, 50800, 0};
      request.passes[0] = {1, nullptr, nullptr, {}, image};
      request.passes[1] = {1, nullptr, &fountain, request.rect, nullptr};
      request.passes[2] = {1, nullptr, &fountain, request.rect, nullptr};
      request.passes[3] = {1, nullptr, nullptr, {}, image};
      request.source = request.destination = request.rect;
      static_cast<CGdiTarget*>(chain.GetTargetDevice())->RenderToBitmaps(&request);
      // Called whether or not the preview succeeded, so bitmaps from a run that failed halfway go
      // too.
      PreviewFreeOutputs(&request);
    }
    GdiSetCreateHook(nullptr);
    // Compared after the block has ended, since the chain and its target may hold objects until
    // they are destroyed.
    EXPECT_EQ(LiveObjects(), before) << "refusing brush or region " << run;
    // If a drawing makes 5 such objects, runs 1 to 5 refuse one each; run 6 counts 5, which is
    // less than 6, and ends the loop.
    if (g_brushesAndRegions < run) break;  // nothing was refused: every creation has had its turn
  }
  EXPECT_GT(run, 1);  // the hook met the drawing's brushes and regions
  ImageRefRelease(image);
}

}  // namespace

// A view map is the device's mapping while it is pushed: its source lands on its destination.
TEST_F(GdiTargetTest, AViewMapMapsItsSourceOntoItsDestination) {
  CGdiTarget target(nullptr, &data);
  // The source is 8 x 8 and the destination 16 x 16, so drawing is doubled in size and moved.
  const RectL source = {0, 8, 8, 0}, destination = {16, 16, 32, 32};
  ASSERT_EQ(target.PushViewMap(&source, &destination), RP_OK);
  // Covers the whole source and so has to fill 16 to 32: (24, 24) is its new middle, and (4, 4),
  // where it would lie without the map, stays white.
  const RectL box = {0, 0, 8, 8};
  target.FillRectColor(&box, &red.uniform.color);
  EXPECT_EQ(At(24, 24), RGB(255, 0, 0));
  EXPECT_EQ(At(4, 4), kWhite);
  ASSERT_EQ(target.PopViewMap(), RP_OK);
  // The same corner that stayed white above is now painted, at its unmapped place.
  const RectL corner = {0, 0, 4, 4};
  target.FillRectColor(&corner, &red.uniform.color);
  EXPECT_EQ(At(2, 2), RGB(255, 0, 0)) << "the mapping from before is back";
}
