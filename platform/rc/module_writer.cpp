/*
 * Builds a resource module in memory and stores byte buffers on disk. RcBuildModule sorts pointers
 * to the resources, gives each an aligned offset, then fills header, directory and data into one
 * buffer; `order` and `offsets` share their index, which ties a directory entry to its bytes.
 * RcWriteFile goes through a temporary file beside the target.
 */
#include "platform/rc/module_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/base/bytes.h"
#include "platform/resource/format.h"

namespace {

// Rounds up to a multiple and leaves multiples alone: were RES_ALIGN 8, 13 would give 16 and 16
// would stay 16.
size_t AlignUp(size_t n) { return (n + RES_ALIGN - 1) / RES_ALIGN * RES_ALIGN; }

}  // namespace

bool RcBuildModule(const RcScript& script, std::vector<uint8_t>* out, std::string* error) {
  std::vector<const RcResource*> order;
  for (const RcResource& r : script.resources) order.push_back(&r);
  std::sort(order.begin(), order.end(), [](const RcResource* a, const RcResource* b) {
    return a->type != b->type ? a->type < b->type : a->id < b->id;
  });

  // Offsets first, so that the size is known before anything is written.
  const size_t directoryEnd = RES_HEADER_BYTES + order.size() * RES_ENTRY_BYTES;
  std::vector<size_t> offsets;
  size_t end = directoryEnd;
  for (const RcResource* r : order) {
    end = AlignUp(end);
    offsets.push_back(end);
    end += r->bytes.size();
  }
  // Past this check the casts to 32 bits below lose nothing, as no offset, size or count is larger
  // than `end`.
  if (end > 0xFFFFFFFFu) {
    *error = "the module would exceed 4 GiB";
    return false;
  }

  // Zero-filled, so the gaps left by the alignment need no writing of their own.
  std::vector<uint8_t> bytes(end, 0);
  std::memcpy(bytes.data(), RES_MAGIC, sizeof RES_MAGIC);
  LePutU16(bytes.data() + 4, RES_VERSION);
  LePutU16(bytes.data() + 6, RES_HEADER_BYTES);
  LePutU32(bytes.data() + 8, static_cast<uint32_t>(end));
  LePutU32(bytes.data() + 12, static_cast<uint32_t>(order.size()));
  LePutU32(bytes.data() + 16, RES_HEADER_BYTES);
  for (size_t i = 0; i < order.size(); ++i) {
    const size_t at = RES_HEADER_BYTES + i * RES_ENTRY_BYTES;
    LePutU32(bytes.data() + at, order[i]->type);
    LePutU32(bytes.data() + at + 4, order[i]->id);
    LePutU32(bytes.data() + at + 8, static_cast<uint32_t>(offsets[i]));
    LePutU32(bytes.data() + at + 12, static_cast<uint32_t>(order[i]->bytes.size()));
    std::copy(order[i]->bytes.begin(), order[i]->bytes.end(), bytes.begin() + offsets[i]);
  }
  *out = std::move(bytes);
  return true;
}

bool RcWriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  const std::string temp = path + ".new";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) {
    *error = "cannot create " + temp;
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered bytes may reach the file only at fclose, so a failed close counts as a failed write.
  // The file is closed after a short write too.
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    *error = "cannot write " + path;
    return false;
  }
  return true;
}
