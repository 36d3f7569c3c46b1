// Reads any bytes as a document block and as an object block of each format, in a buffer of
// exactly their size with the size word made to fit it (and, a second time, as given), and
// applies what was read to a record and a node.
#include <cstdint>
#include <cstring>
#include <vector>

#include "document/doc_record.h"
#include "document/object_node.h"
#include "io/filter/filter_request.h"
#include "io/filter/native_blocks.h"
#include "io/import/native_block.h"
#include "io/import/object_block.h"
#include "platform/base/bytes.h"
#include "raster/image.h"

namespace {

void ReadBlock(std::vector<uint8_t>& block) {
  NativeDocBlock doc;
  NativeDocBlockRead(block.data(), &doc);
  DocRecord* record = DocFromBitmap(ImgCreate(IMG_GRAY8, 2, 2, 0, 0, 2, nullptr, nullptr));
  if (record) {
    FilterRequest r = {};
    r.extraBlock = block.data();
    ImportApplyNativeBlock(nullptr, record, &r, 1);
    DocFree(&record);
  }
  for (int32_t format : {NB_FORMAT_NATIVE, NB_FORMAT_OWN_TIFF}) {
    ObjectBlock object;
    if (!ObjectBlockRead(block.data(), format, &object)) continue;
    ImageHeader* image = ImgCreate(IMG_RGB24, 2, 2, 0, 0, 2, nullptr, nullptr);
    ObjectNode* node = image ? NodeCreate(image) : nullptr;
    if (node == nullptr) {
      ImgFree(image);
      continue;
    }
    ObjectBlockApply(object, node);
    NodeFree(&node);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8 || size > (1u << 20)) return 0;
  std::vector<uint8_t> block(data, data + size);
  // The size word as the module would give it, and as the bytes give it when it claims less.
  LePutU32(block.data(), uint32_t(size));
  ReadBlock(block);
  const uint32_t claimed = LeGetU32(data);
  if (claimed < size) {
    std::vector<uint8_t> shorter(data, data + size);
    ReadBlock(shorter);
  }
  return 0;
}
