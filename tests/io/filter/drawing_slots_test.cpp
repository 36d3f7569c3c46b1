// A format module that reads a drawing draws through the host service table's pipeline slots:
// the probe's drawing, imported whole with the rasterising choice given unseen, has the pixels
// of the same calls made on a raster target directly, and reaches a hook chain call by call; a
// stray or destroyed chain, or a missing argument, gets the engine's answer and is never used.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "document/doc_record.h"
#include "io/filter/filter_api.h"
#include "io/filter/filter_manager.h"
#include "io/filter/host_slots.h"
#include "io/filter/raster_options.h"
#include "io/import/import_run.h"
#include "raster/image.h"
#include "render/fonts/font_service.h"
#include "render/hook_target.h"
#include "render/image_ref.h"
#include "render/devices/target_device.h"
#include "render/rp_calls.h"
#include "tests/io/filter/probe.h"
#include "tests/io/filter/probe_module/probe_drawing.h"

namespace {

// Points, boxes and glyph positions below are integers counted in this unit, so a half inch is I /
// 2 and the two-inch side of the small target is 2 * I.
constexpr int32_t I = PROBE_INCH;
// The target type RpCreate is given together with a HookRecord; the chain it makes calls the
// record's functions instead of filling an image.
constexpr int32_t kHookTarget = 12;
// The page of an area-less drawing, 8 by 11 inches, at 40 pixels to the inch.
constexpr int kDpi = 40, kWidth = 8 * kDpi, kHeight = 11 * kDpi;

// Answers the layer's question about size and resolution without a window: 320 by 440 pixels at 40
// to the inch. DrawDirectly puts the same constants into its request; if the two differ, the row
// comparison sets images of different sizes against each other.
int Choose(FilterRequest*, int, int, FltRasterChoice* out) {
  *out = {double(kWidth), double(kHeight), double(kDpi), double(kDpi), 4, 0, 0};
  return 1;
}

// The script is copied by its stated length, so a zero byte inside it does not end it. The four
// bytes of the face id follow in the machine's own byte order, because the id is only known once
// the font service has looked the face up.
std::string DrawingFile(int32_t font) {
  std::string bytes(PROBE_DRAW_SCRIPT, PROBE_SCRIPT_BYTES);
  bytes.append(reinterpret_cast<const char*>(&font), 4);
  return bytes;
}

// The three bytes of the pixel at a point of the page (inches from its centre).
std::vector<uint8_t> At(const ImageHeader* image, double x, double y) {
  // The page centre is (0, 0), so half the page size is added before scaling: (1.5, -3) gives
  // column 5.5 * 40 = 220 and row 2.5 * 40 = 100. The product is cut to a whole number, not
  // rounded, and nothing checks the range, so a point must lie inside the page.
  const int px = int((x + 4) * kDpi), py = int((y + 5.5) * kDpi);
  const uint8_t* p = ImgPixelAddress(image, px, 0) + int64_t(py) * image->rowBytes;
  return {p[0], p[1], p[2]};
}

// Joins the pixel bytes of all rows, width * 3 from each, and leaves out whatever fills a row up
// to rowBytes, so that two images compare by their pixels alone. It fits 24-bit images only; the
// import test checks the type first.
std::vector<uint8_t> Rows(const ImageHeader* image) {
  std::vector<uint8_t> bytes;
  for (int y = 0; y < image->height; ++y) {
    const uint8_t* row = ImgPixelAddress(image, 0, 0) + int64_t(y) * image->rowBytes;
    bytes.insert(bytes.end(), row, row + image->width * 3);
  }
  return bytes;
}

std::vector<uint8_t> Three(const uint8_t* c) { return {c[0], c[1], c[2]}; }

// The probe's drawing made with the pipeline's own calls on a raster target described as the
// layer describes the one it reads the drawing into.
ImageHeader* DrawDirectly(int32_t font) {
  // The request serves only to work out the target's description through the layer's own
  // functions. Size, depth and resolution have to be set before FltDefaultDrawingArea and
  // FltRasterTargetParams read the request.
  FilterRequest r = IoRequest();
  r.width = kWidth;
  r.height = kHeight;
  r.bitsPerPixel = 24;
  r.xResolution = r.yResolution = FltResolutionFromDpi(kDpi);
  FltDefaultDrawingArea(&r);
  RasterTargetData data = FltRasterTargetData(FltRasterTargetParams(&r, 0, 0, 0));
  IoFreeRequest(&r);
  // The target hands its image back in data.image, so data has to stay in place while the chain
  // lives.
  COutputDevice* chain = RpCreate(RP_TARGET_RASTER, &data);
  if (chain == nullptr) return nullptr;
  const ProbeDrawCalls direct = {RpIsVisible, RpDrawPath, RpPushClip,  RpPopClip,
                                 RpDrawRasterImage, RpDrawText, ImgCreate, ImgFree};
  // The same drawing routine runs here with the engine's functions in its table. The check is a
  // non-fatal one because gtest's ASSERT macros cannot be used in a function that returns a value,
  // and the chain must still be destroyed after a failure.
  EXPECT_EQ(ProbeDraw(direct, chain, font), RP_OK);
  RpDestroy(chain);
  // The image outlives the chain that drew it and belongs to the caller, who frees it with
  // ImgFree.
  return data.image;
}

// Starts the layer, then looks up the face and writes its id into the drawing file, so the module
// and DrawDirectly draw their text with the same face.
class DrawingSlots : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(StartProbeDrawingLayer(), 1);
    font_ = FsFaceId("DejaVu Sans");
    path_ = IoWriteFile("slots.prd", DrawingFile(font_));
  }
  // The procedure is set for the whole layer, not for one request; without this reset the choice
  // made by one test would still answer in the next.
  void TearDown() override { FltSetRasterOptionsProc(nullptr); }

  int32_t font_ = 0;
  std::string path_;
};

TEST_F(DrawingSlots, AnImportedDrawingHasThePixelsOfTheSameCallsOnARasterTarget) {
  FltSetRasterOptionsProc(Choose);
  DocRecord* record = ImportFile(nullptr, path_.c_str(), IMPORT_PROGRESS_WAIT);
  ASSERT_NE(record, nullptr);
  // Borrowed from the record, so every look at these pixels has to come before DocFree.
  const ImageHeader* read = record->objects->bitmap;
  ASSERT_EQ((std::vector<int32_t>{read->type, read->width, read->height}),
            (std::vector<int32_t>{IMG_RGB24, kWidth, kHeight}));
  ImageHeader* direct = DrawDirectly(font_);
  ASSERT_NE(direct, nullptr);
  EXPECT_TRUE(Rows(read) == Rows(direct)) << "the module's slots draw what the calls draw";

  const std::vector<uint8_t> white = {255, 255, 255};
  // Equal rows alone would also hold for two blank pages. These samples show that each kind of
  // call left its mark: the clipped path is blue at x = 1.5 but white at 0.5 and 2.5 on the same
  // row.
  EXPECT_EQ(At(read, -2, -3.3), Three(PROBE_RED)) << "the filled path";
  EXPECT_EQ(At(read, 1.5, -3), Three(PROBE_BLUE)) << "inside the clip";
  EXPECT_EQ(At(read, 0.5, -3), white) << "the clipped path left of its clip";
  EXPECT_EQ(At(read, 2.5, -3), white) << "and right of it";
  EXPECT_EQ(At(read, -2, 2), Three(PROBE_GREEN)) << "the image";
  // Where the ink of a glyph falls depends on the font, so no single pixel is named. The loops
  // step one pixel at a time through a box of 2 by 0.6 inches, about 80 by 24 pixels, and keep the
  // lowest middle byte; bare white paper would leave it at 255.
  int darkest = 255;
  for (double x = 0; x < 2; x += 1.0 / kDpi)
    for (double y = 2; y < 2.6; y += 1.0 / kDpi) darkest = std::min<int>(darkest, At(read, x, y)[1]);
  EXPECT_LT(darkest, 64) << "the text's glyphs";
  ImgFree(direct);
  DocFree(&record);
}

using Trace = std::vector<std::string>;

// The user pointer is the Trace that TracingRecord stored. RP_OK tells the engine that the call
// succeeded, so the drawing goes on to its next step.
int32_t Note(void* user, const std::string& line) {
  static_cast<Trace*>(user)->push_back(line);
  return RP_OK;
}

// The lambdas capture nothing, which lets them become plain function pointers; the trace reaches
// them through userData and so must outlive the chain. Functions not set here stay null.
HookRecord TracingRecord(Trace* trace) {
  HookRecord r = {};
  r.userData = trace;
  r.queryCapability = [](void*, int32_t, intptr_t) { return int32_t(1); };
  // The comma keeps the note's RP_OK from becoming the answer: the line is recorded, then 1 says
  // that the box is visible.
  r.isVisible = [](void* u, const RectL*) { return Note(u, "visible"), int32_t(1); };
  r.drawPath = [](void* u, StyleRec*, uint16_t count, const PointL*, const uint8_t*, const RectL*,
                  int32_t) { return Note(u, "path " + std::to_string(count)); };
  r.pushClip = [](void* u, ClipShape* shape, int32_t) {
    return Note(u, "push clip " + std::to_string(shape->state));
  };
  r.popClip = [](void* u) { return Note(u, "pop clip"); };
  r.drawImage = [](void* u, StyleRec*, ImageRef*, int32_t mode, const RectL*, const Matrix2D*,
                   const RectL*, intptr_t, intptr_t) {
    return Note(u, "image mode " + std::to_string(mode));
  };
  r.drawText = [](void* u, StyleRec*, int32_t, int32_t, int32_t, int32_t, const Matrix2D*,
                  const int32_t*, const uint16_t* text, int32_t length, const RectL*) {
    // Each 16-bit unit is narrowed to one char, which is enough for the plain Latin letters of
    // this drawing.
    return Note(u, "text " + std::string(text, text + length));
  };
  return r;
}

// With a chain in the request the module draws straight into it, and no rasterising choice is
// installed here. The expected trace also fixes the nesting: the five-point path has to come
// between the push and the pop of the clip.
TEST_F(DrawingSlots, AHookChainGivenToTheReadTracesTheCallsInOrder) {
  Trace trace;
  HookRecord record = TracingRecord(&trace);
  COutputDevice* chain = RpCreate(kHookTarget, &record);
  ASSERT_NE(chain, nullptr);
  FilterRequest r = IoRequest();
  r.fileName = path_.data();
  r.drawing = chain;
  ASSERT_EQ(FltBegin(&r), 1) << std::hex << r.errorCode;
  EXPECT_EQ(FltImport(&r), 1) << std::hex << r.errorCode;
  FltEnd(&r);
  IoFreeRequest(&r);
  // The chain belongs to the test, not to the request, and is destroyed only after FltEnd has
  // finished with it.
  RpDestroy(chain);
  EXPECT_EQ(trace, (Trace{"visible", "path 4", "push clip 3", "path 5", "pop clip", "image mode 5",
                          "text Limn"}));
}

// Each slot's call on a chain with its arguments whole, and the calls with one left out.
struct SlotCase {
  const char* name;
  std::function<int32_t(COutputDevice*)> whole;
  std::vector<std::function<int32_t(COutputDevice*)>> lacking;
  // The expected answers: for a null, stray or destroyed chain, for a live chain with an argument
  // left out, and for a complete call on the live chain.
  int32_t onBadChain, onLacking, onLive;  // on the live chain, the cases in their order
};

TEST_F(DrawingSlots, StrayChainsAndMissingArgumentsGetTheEnginesAnswer) {
  // The slots are taken from the table that the running layer gives to modules, so the calls below
  // go the way a module's calls go.
  const HostServiceTable* host = g_filterManager.hostServices;
  auto create = HostService<HostRpCreateProc>(host, HOST_RP_CREATE);
  auto destroy = HostService<HostRpDestroyProc>(host, HOST_RP_DESTROY);
  auto stream = HostService<HostRpPlayExchangeStreamProc>(host, HOST_RP_PLAY_EXCHANGE_STREAM);
  auto type = HostService<HostRpGetTargetTypeProc>(host, HOST_RP_GET_TARGET_TYPE);
  auto visible = HostService<HostRpIsVisibleProc>(host, HOST_RP_IS_VISIBLE);
  auto raster = HostService<HostRpDrawRasterProc>(host, HOST_RP_DRAW_RASTER);
  auto push = HostService<HostRpPushClipProc>(host, HOST_RP_PUSH_CLIP);
  auto pop = HostService<HostRpPopClipProc>(host, HOST_RP_POP_CLIP);
  auto text = HostService<HostRpDrawTextProc>(host, HOST_RP_DRAW_TEXT);
  auto path = HostService<HostRpDrawPathProc>(host, HOST_RP_DRAW_PATH);
  auto image = HostService<HostRpDrawImageProc>(host, HOST_RP_DRAW_IMAGE);
  ASSERT_TRUE(create && destroy && stream && type && visible && raster && push && pop && text && path &&
              image);

  // A small target, 20 pixels across 2 inches, which is ten to the inch. Only return codes are
  // checked on it, never its pixels.
  RasterTargetData data = {};
  data.makeImage = 1;
  data.kind = 4;
  data.width = data.height = 20;
  data.rect = {0, 2 * I, 2 * I, 0};
  data.defaultAngle = RASTER_DEFAULT_ANGLE;
  data.greekSize = RASTER_GREEK_SIZE;
  COutputDevice* live = create(RP_TARGET_RASTER, &data);
  ASSERT_NE(live, nullptr);
  RasterTargetData goneData = data;
  // The pointer is kept after the destroy to serve as a stale chain. No later call of the create
  // slot follows in this test, since a new chain could be given the same address and make the
  // stale pointer valid again.
  COutputDevice* gone = create(RP_TARGET_RASTER, &goneData);
  ASSERT_NE(gone, nullptr);
  EXPECT_EQ(destroy(gone), 0);
  ImgFree(goneData.image);
  // Not a chain at all: the slots must not look into it.
  int64_t stray[2] = {};
  auto* strayChain = reinterpret_cast<COutputDevice*>(stray);

  FillDesc fill = ProbeSolid(ProbeColor(PROBE_RED));
  StyleRec style = {&fill, nullptr, nullptr, 0, nullptr, nullptr};
  const GeoPoint points[2] = {{0, 0}, {I, I}};
  const uint8_t types[2] = {NODE_MOVE, NODE_LINE};
  const RectL box = {0, I, I, 0};
  const uint16_t word[2] = {'a', 'b'};
  const int32_t positions[4] = {0, 0, I / 2, 0};
  ClipShape rect = {};
  rect.state = CLIP_RECT;
  rect.left = 0, rect.right = I, rect.top = I, rect.bottom = 0;
  // Says it has three points but brings none, as its pointers are still null; this counts as a
  // missing argument although the shape itself is given.
  ClipShape hollow = {};
  hollow.state = CLIP_POLYGON;
  hollow.count = 3;
  ImageHeader* picture = ImgCreate(IMG_RGB24, 2, 2, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ImageRef* ref = ImageRefFromImage(picture);
  ASSERT_NE(ref, nullptr);
  // A stream pointer that is not null but leads to no usable stream: it passes the argument check,
  // and the live chain then answers RP_EXCHANGE_ERROR.
  int32_t streamWord = 0;

  using Call = std::function<int32_t(COutputDevice*)>;
  // The order matters on the live chain: the pop clip case takes off the rectangle that the push
  // clip case put on. Target type and visible have no error code and answer 0 for a bad chain.
  // Where the list of lacking calls is empty, onLacking is not looked at.
  const SlotCase cases[] = {
      {"exchange stream", [&](COutputDevice* c) { return stream(c, &streamWord); },
       {[&](COutputDevice* c) { return stream(c, nullptr); }}, RP_NO_DEVICE, RP_MISSING, RP_EXCHANGE_ERROR},
      {"target type", [&](COutputDevice* c) { return type(c); }, {}, 0, 0, RP_TARGET_RASTER},
      {"visible", [&](COutputDevice* c) { return visible(c, &box); },
       {[&](COutputDevice* c) { return visible(c, nullptr); }}, 0, 0, 1},
      {"raster", [&](COutputDevice* c) { return raster(c, picture, &box); },
       {[&](COutputDevice* c) { return raster(c, nullptr, &box); },
        [&](COutputDevice* c) { return raster(c, picture, nullptr); }},
       RP_NO_DEVICE, RP_MISSING, RP_OK},
      {"push clip", [&](COutputDevice* c) { return push(c, &rect, 0); },
       {[&](COutputDevice* c) { return push(c, nullptr, 0); },
        [&](COutputDevice* c) { return push(c, &hollow, 0); }},
       RP_NO_DEVICE, RP_MISSING, RP_OK},
      {"pop clip", [&](COutputDevice* c) { return pop(c); }, {}, RP_NO_DEVICE, 0, RP_OK},
      {"text",
       [&](COutputDevice* c) { return text(c, &style, font_, 0, I / 2, 0, nullptr, positions, word, 2, nullptr); },
       {[&](COutputDevice* c) { return text(c, nullptr, font_, 0, I / 2, 0, nullptr, positions, word, 2, nullptr); },
        [&](COutputDevice* c) { return text(c, &style, font_, 0, I / 2, 0, nullptr, nullptr, word, 2, nullptr); },
        [&](COutputDevice* c) { return text(c, &style, font_, 0, I / 2, 0, nullptr, positions, nullptr, -1, nullptr); }},
       RP_NO_DEVICE, RP_MISSING, RP_OK},
      {"path", [&](COutputDevice* c) { return path(c, &style, 2, points, types, &box, 0); },
       {[&](COutputDevice* c) { return path(c, nullptr, 2, points, types, &box, 0); },
        [&](COutputDevice* c) { return path(c, &style, 2, nullptr, types, &box, 0); },
        [&](COutputDevice* c) { return path(c, &style, 2, points, nullptr, &box, 0); }},
       RP_NO_DEVICE, RP_MISSING, RP_OK},
      {"image", [&](COutputDevice* c) { return image(c, &style, ref, 5, &box, nullptr, &box, 0, 0); },
       {[&](COutputDevice* c) { return image(c, nullptr, ref, 5, &box, nullptr, &box, 0, 0); },
        [&](COutputDevice* c) { return image(c, &style, nullptr, 5, &box, nullptr, &box, 0, 0); },
        [&](COutputDevice* c) { return image(c, &style, ref, 5, nullptr, nullptr, &box, 0, 0); },
        [&](COutputDevice* c) { return image(c, &style, ref, 5, &box, nullptr, nullptr, 0, 0); }},
       RP_NO_DEVICE, RP_MISSING, RP_OK},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.whole(nullptr), c.onBadChain);
    EXPECT_EQ(c.whole(strayChain), c.onBadChain);
    EXPECT_EQ(c.whole(gone), c.onBadChain);
    // Incomplete calls come before the complete one, and a refused push leaves nothing behind, so
    // the push clip case adds exactly one clip for the pop to remove.
    for (const Call& lacking : c.lacking) EXPECT_EQ(lacking(live), c.onLacking);
    EXPECT_EQ(c.whole(live), c.onLive);
  }
  // The destroy slot leaves alone what it did not make, or made and already destroyed.
  EXPECT_EQ(destroy(strayChain), 0);
  EXPECT_EQ(destroy(gone), 0);
  // Made by the engine directly and not by the slot. The destroy slot returns 0 whether it
  // destroys or refuses, so only asking for the target type afterwards shows that the chain
  // survived.
  COutputDevice* own = RpCreate(RP_TARGET_RASTER, &goneData);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(destroy(own), 0);
  EXPECT_EQ(RpGetTargetType(own), RP_TARGET_RASTER) << "still there";
  RpDestroy(own);
  ImgFree(goneData.image);
  EXPECT_EQ(destroy(live), 0);
  EXPECT_EQ(type(live), 0) << "destroyed";
  ImgFree(data.image);
  // The reference was made from the picture, so it is released before the picture is freed.
  ImageRefRelease(ref);
  ImgFree(picture);
}

}  // namespace
