// What the tests of the pixel and mask undo records share: documents over a base bitmap of any
// pixel type filled with seeded random pixels, objects with random pixels and masks, and the
// bytes and hashes of areas of images, and a line to compare whole documents by.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "raster/rect.h"
#include "tests/document/docclass/command_fixture.h"

struct ObjectNode;

namespace cmd_test {

// Seeded random bytes into the whole image; paletted indices stay below the palette's count.
void FillRandom(ImageHeader* image, uint32_t seed);
// The bytes of a rect of an image, its rows packed from the bottom up.
std::vector<uint8_t> AreaBytes(ImageHeader* image, const RectL& rect);
uint64_t AreaHash(ImageHeader* image, const RectL& rect);
uint64_t ImageHash(ImageHeader* image);
// The document in a line: each object's place and pixels, the mask, and the floating object's
// place, pixels and mask.
std::string DocumentLook(DocRecord* record);
// The largest difference of two byte strings of one length.
int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);
// The record's mask (made when missing) 255 over the rect and 0 elsewhere, with its bounds and
// outline made and attached to the nodes.
void MaskRect(DocRecord* record, const RectL& rect);

class PixelUndoTest : public CommandTest {
 protected:
  // A document whose record's base bitmap is a tiled image of the type over random pixels.
  CImageDocument* NewImageDocument(int32_t type, int32_t width, int32_t height,
                                   uint32_t seed = 1);
  // An editable RGB object of random pixels over the rect, with a mask of random levels when
  // asked; the record's mask is attached to it and the coverage made anew.
  static ObjectNode* AddRandomObject(DocRecord* record, const RectL& rect, uint32_t seed,
                                     bool masked);
};

}  // namespace cmd_test
