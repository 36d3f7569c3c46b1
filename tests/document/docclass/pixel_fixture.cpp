/*
 * Builds documents with repeatable pixels and reduces images to values that tests can compare.
 * FillRandom supplies the content of base bitmaps, objects and object masks, so the same seeds and
 * sizes give the same document. On the reading side AreaBytes feeds AreaHash, which feeds
 * ImageHash, and DocumentLook joins those hashes with positions into one string. Equal strings
 * before a command and after its undo thus stand for an unchanged document.
 */
#include "tests/document/docclass/pixel_fixture.h"

#include <algorithm>
#include <cstdlib>

#include "document/coverage.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/painting/paint_rect.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/transfer.h"

namespace cmd_test {

// The generator also runs over the padding at the end of each row, so the pixels depend on the
// stride as well as the seed. Its arithmetic wraps at 32 bits by design.
void FillRandom(ImageHeader* image, uint32_t seed) {
  const int32_t stride = int32_t(ImgRowBytesFor(image->width, image->bitsPerPixel));
  std::vector<uint8_t> bytes(size_t(stride) * image->height);
  const int limit = image->type == IMG_PALETTED && image->palette ? image->palette->count : 256;
  uint32_t state = seed * 2654435761u + 1;
  for (uint8_t& b : bytes) {
    state = state * 1664525u + 1013904223u;
    // The top byte of the state is reduced to the limit: with 236 palette entries, 240 becomes
    // index 4.
    b = uint8_t((state >> 24) % uint32_t(limit));
  }
  // A failed assertion leaves only this function; the caller carries on.
  ASSERT_EQ(ImgWriteRect(image, 0, 0, image->width, image->height, stride, bytes.data(),
                         COMP_PLAIN),
            1);
}

std::vector<uint8_t> AreaBytes(ImageHeader* image, const RectL& rect) {
  const int32_t w = RectWidth(rect), h = RectHeight(rect);
  // Bits are rounded up to whole bytes: 10 pixels of 1 bit use 2 bytes. Only these are copied from
  // each row, so padding never affects a comparison or a hash.
  const int64_t used = (int64_t{w} * image->bitsPerPixel + 7) / 8;
  const int32_t stride = int32_t(ImgRowBytesFor(w, image->bitsPerPixel));
  std::vector<uint8_t> rows(size_t(stride) * h), out;
  const ImgReadRequest request = {image, rect.x0, rect.bottom, w, h, rows.data()};
  EXPECT_EQ(ImgReadRect(&request), 1);
  for (int32_t y = 0; y < h; ++y) {
    const auto row = rows.begin() + int64_t{y} * stride;
    out.insert(out.end(), row, row + used);
  }
  return out;
}

// Each byte is mixed in by exclusive or and then a multiplication, so order matters. The area's
// size is not mixed in; compare hashes of areas with equal dimensions.
uint64_t AreaHash(ImageHeader* image, const RectL& rect) {
  uint64_t hash = 1469598103934665603ull;
  for (uint8_t b : AreaBytes(image, rect)) hash = (hash ^ b) * 1099511628211ull;
  return hash;
}

uint64_t ImageHash(ImageHeader* image) {
  RectL all;
  RectOfImage(&all, image);
  return AreaHash(image, all);
}

std::string DocumentLook(DocRecord* record) {
  const auto place = [](const ObjectNode* n) {
    return std::to_string(n->rect.x0) + "," + std::to_string(n->rect.bottom) + " " +
           std::to_string(ImageHash(n->bitmap)) +
           (n->nodeMask ? " " + std::to_string(ImageHash(n->nodeMask)) : std::string());
  };
  std::string out;
  for (const ObjectNode* n = record->objects; n; n = n->next) out += place(n) + "; ";
  out += "mask " + (record->mask ? std::to_string(ImageHash(record->mask)) : std::string("none"));
  if (const ObjectNode* f = record->floating) out += "; floating " + place(f);
  return out;
}

int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  EXPECT_EQ(a.size(), b.size());
  int most = 0;
  // A size mismatch is reported but does not stop the test, so the loop ends with the shorter
  // string. Bytes are subtracted as int: 3 and 250 differ by 247.
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    most = std::max(most, std::abs(a[i] - b[i]));
  return most;
}

CImageDocument* PixelUndoTest::NewImageDocument(int32_t type, int32_t width, int32_t height,
                                                uint32_t seed) {
  // A paletted image shows the standard palette, which its record takes.
  ImageHeader* image =
      type == IMG_PALETTED
          ? ImgCreatePaletted(PalCreate(PAL_STD236, 0), width, height, 8, 1, 2834646,
                              2834646, IMG_STORE_TILES, nullptr, nullptr)
          : ImgCreate(type, width, height, 2834646, 2834646, IMG_STORE_TILES, nullptr, nullptr);
  EXPECT_NE(image, nullptr);
  FillRandom(image, seed);
  auto* doc = new CImageDocument;
  doc->record = DocFromBitmap(image);
  doc->record->document = doc;
  documents_.push_back(doc);
  return doc;
}

ObjectNode* PixelUndoTest::AddRandomObject(DocRecord* record, const RectL& rect, uint32_t seed,
                                           bool masked) {
  const int32_t w = RectWidth(rect), h = RectHeight(rect);
  ImageHeader* image = ImgCreate(IMG_RGB24, w, h, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  FillRandom(image, seed);
  ObjectNode* node = NodeCreate(image);
  node->rect = node->box = rect;
  node->editable = 1;
  if (masked) {
    node->nodeMask = ImgCreate(IMG_MASK8, w, h, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
    // The next seed keeps the mask's levels from repeating the pixel sequence.
    FillRandom(node->nodeMask, seed + 1);
  }
  DocAppendObject(record, node);
  DocAttachMask(record, node);
  // Coverage comes last, once the node is in the list with its rect and mask set.
  DocUpdateCoverage(record, nullptr);
  return node;
}

void MaskRect(DocRecord* record, const RectL& rect) {
  DrawContext* ctx = CtxCreate();
  const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  ImgPaintRect(ctx, DocGetMask(record, 1, 0), &rect, &open);
  CtxFree(ctx);
  // The outline is redrawn only after the new levels are painted, since it is derived from them.
  DocRedrawMaskAnew(nullptr, record, 0);
  DocMaskChanged(record);
}

}  // namespace cmd_test
