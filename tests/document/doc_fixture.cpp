/*
 * Builds small records and objects for the tests, reads and writes their pixels, and logs the
 * calls that document code makes through its hooks. The hooks share one log, which SetUp clears;
 * they are installed only when a test calls Record, and TearDown removes them again. A test that
 * checks the log therefore calls Record before the action it watches. Colours go in and come out
 * as red, green, blue, while the colour records beneath hold blue first.
 */
#include "tests/document/doc_fixture.h"

#include <ostream>

#include "document/doc_mask.h"
#include "document/object_list.h"
#include "document/transform_steps.h"
#include "foundation/res_module.h"
#include "platform/base/msgbox_codes.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/kernels/engine.h"
#include "raster/pixel.h"
#include "raster/transfer.h"

namespace doc_test {

namespace {

// Kept at file scope because the hooks are lambdas without captures, which is what lets them
// convert to plain function pointers.
HookLog g_log;
// Only the address is used; reading a document through it would read past this int.
int g_document;

DocHooks RecordingHooks() {
  DocHooks h = {};
  h.setModified = [](CImageDocument*, int flag) { g_log.modified.push_back(flag); };
  h.getProgressBase = [](CImageDocument*) { return g_log.progressBase; };
  h.setProgressBase = [](CImageDocument*, double v) { g_log.progressBase = v; };
  h.getProgressSpan = [](CImageDocument*) { return g_log.progressSpan; };
  h.setProgressSpan = [](CImageDocument*, double v) { g_log.progressSpan = v; };
  h.objectModeFlags = [](CImageDocument*) { return g_log.objectModes; };
  h.setObjectModeFlags = [](CImageDocument*, int flags) { g_log.objectModes = flags; };
  h.takeObjectNumber = [](CImageDocument*) { return g_log.nextObjectNumber++; };
  // The comma counts the call first and then answers 1; the hooks below that both record and
  // return work the same way.
  h.freeUndoData = [](CImageDocument*) { return ++g_log.freedUndo, 1; };
  h.rebuildMarquee = [](CImageView*, int, const RectL*) { return ++g_log.marquees, 1; };
  h.toolAbort = [] { ++g_log.toolAborts; };
  h.setStatusTextId = [](UINT id) { g_log.statusTexts.push_back(id); };
  h.statusProgressStep = [](int percent) { return g_log.progress.push_back(percent), 1; };
  h.notifyPanels1233 = [] { ++g_log.panelNotices; };
  h.msgOkCancel = [](LPCSTR) { return ++g_log.questions, g_log.okCancelAnswer; };
  h.frameWarning = [](LPCSTR text) { g_log.warnings.push_back(text); };
  return h;
}

const DocHooks g_recording = RecordingHooks();

}  // namespace

CImageDocument* FakeDocument() { return reinterpret_cast<CImageDocument*>(&g_document); }

HookLog& Log() { return g_log; }

void DocTest::SetUp() {
  ASSERT_NE(ResLoadModule(RES_MODULE_NAME), 0u);
  ASSERT_EQ(ImgEngineStart(), 1);
  ASSERT_TRUE(cache_.Start("document"));
  // Answers such as okCancelAnswer are reset here too, so a test sets them in its own body, after
  // SetUp.
  g_log = HookLog{};
}

// The cache stops with the fixture, after the records a test keeps as members are freed.
void DocTest::TearDown() {
  DocSetHooks(nullptr);
  ImgEngineStop();
}

void DocTest::Record() { DocSetHooks(&g_recording); }

DocPtr NewRecord(int32_t width, int32_t height, int colorMode) {
  // The resolution follows from 72 dots per inch: 72 / 0.0254 is 2834.646 dots per metre, passed
  // here times 1000.
  return DocPtr(DocCreate(nullptr, DOC_FORMAT_DEFAULT, 0, colorMode, colorMode, width, height, 24,
                          1, int32_t(ImgRowBytesFor(width, 24)), 2834646, 2834646, nullptr,
                          nullptr));
}

ImageHeader* SolidImage(int32_t width, int32_t height, int red, int green, int blue) {
  const ColorRec color = ClrPlain(CLR_RGB, blue, green, red, 0);
  return ImgCreate(IMG_RGB24, width, height, 2834646, 2834646, IMG_STORE_TILES, &color, nullptr);
}

ObjectNode* AddObject(DocRecord* record, const RectL& rect, int red, int green, int blue,
                      int maskLevel) {
  ObjectNode* node = NodeCreate(SolidImage(RectWidth(rect), RectHeight(rect), red, green, blue));
  node->rect = rect;
  node->box = rect;
  // Level 0 still makes a mask, one filled with zeros; only a negative level leaves the object
  // without one.
  if (maskLevel >= 0) {
    node->nodeMask = ImgCreate(IMG_MASK8, RectWidth(rect), RectHeight(rect), 0, 0, IMG_STORE_TILES,
                               nullptr, nullptr);
    ImgFill(node->nodeMask, maskLevel);
  }
  DocAppendObject(record, node);
  DocAttachMask(record, node);
  return node;
}

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb PixelAt(const ImageHeader* image, int32_t x, int32_t y) {
  // Zeroed so that a failed read, which EXPECT_EQ reports without stopping, does not return
  // indeterminate values.
  ColorRec c = {};
  EXPECT_EQ(ImgGetPixel(&c, image, x, y), 1) << x << ", " << y;
  return {c.comp[2], c.comp[1], c.comp[0]};
}

int LevelAt(const ImageHeader* image, int32_t x, int32_t y) { return ImgGetByte(image, x, y); }

void SetLevels(ImageHeader* image, const RectL& rect, int level) {
  // One row is filled once and written for each y, with bottom and top both included: {5, 5, 5, 5}
  // sets a single pixel.
  std::vector<uint8_t> row(size_t(RectWidth(rect)), uint8_t(level));
  for (int32_t y = rect.bottom; y <= rect.top; ++y) {
    ASSERT_EQ(ImgWriteRect(image, rect.x0, y, RectWidth(rect), 1, RectWidth(rect), row.data(),
                           COMP_PLAIN),
              1);
  }
}

std::vector<uint8_t> BytesOf(ImageHeader* image) {
  // The used bytes of a row, packed pixels of fewer than 8 bits included.
  const int64_t used = (int64_t{image->width} * image->bitsPerPixel + 7) / 8;
  const int32_t stride = int32_t(ImgRowBytesFor(image->width, image->bitsPerPixel));
  std::vector<uint8_t> rows(size_t(stride) * image->height);
  ImgReadRequest request = {image, 0, 0, image->width, image->height, rows.data()};
  EXPECT_EQ(ImgReadRect(&request), 1);
  std::vector<uint8_t> out;
  // Copies only the used bytes, as padding could make equal images compare unequal. Ten pixels of
  // 1 bit use (10 + 7) / 8 = 2 bytes.
  for (int32_t y = 0; y < image->height; ++y) {
    const auto row = rows.begin() + int64_t{y} * stride;
    out.insert(out.end(), row, row + used);
  }
  return out;
}

Matrix2D ScaledTurn(double scale, int32_t angle) {
  Matrix2D m, turn;
  MtxIdentity(&m);
  MtxScaleAbout(&m, scale, scale, 0, 0);
  MtxIdentity(&turn);
  // The angle is in tenths of a degree, so 450 turns by 45 degrees.
  MtxRotate(&turn, AngleTenthsToMillionths(angle));
  MtxConcat(&m, &turn);
  return m;
}

}  // namespace doc_test
