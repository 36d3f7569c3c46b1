/*
 * Checks picture files held in memory and cuts out the part that a resource stores. Both
 * converters test the file's own header, have the DIB helpers measure the picture, keep its bytes
 * within the file and then build the result. `out` is assigned only on success and `error` only on
 * failure.
 */
#include "platform/rc/images.h"

#include "platform/base/bytes.h"
#include "platform/resource/dib.h"

namespace {

constexpr size_t BMP_FILE_HEADER_BYTES = 14;
constexpr size_t ICON_DIR_BYTES = 6;
constexpr size_t ICON_ENTRY_BYTES = 16;
constexpr uint16_t ICON_DIR_ICON = 1;
constexpr uint16_t ICON_DIR_CURSOR = 2;

bool Fail(std::string* error, const char* message) {
  *error = message;
  return false;
}

}  // namespace

bool RcBitmapFromBmp(const std::vector<uint8_t>& file, std::vector<uint8_t>* out,
                     std::string* error) {
  if (file.size() < BMP_FILE_HEADER_BYTES || file[0] != 'B' || file[1] != 'M') {
    return Fail(error, "not a BMP file");
  }
  const uint8_t* dib = file.data() + BMP_FILE_HEADER_BYTES;
  const size_t dibBytes = file.size() - BMP_FILE_HEADER_BYTES;
  ResDibLayout layout;
  if (!ResDibHeaderLayout(dib, dibBytes, false, &layout)) {
    return Fail(error, "unsupported BMP (an uncompressed bottom-up picture is needed)");
  }

  // The rows start at the file's pixel offset, which may leave a gap after the colour table;
  // the stored DIB has them right after it.
  const uint64_t bitsAt = LeGetU32(file.data() + 10);
  // The end of the rows is summed in 64 bits, since a 32-bit sum could wrap. With a bitsOffset of
  // 1064 the rows may begin at byte 1078 at the earliest; less would overlap the header or the
  // colour table.
  if (bitsAt < BMP_FILE_HEADER_BYTES + layout.bitsOffset ||
      bitsAt + layout.bitsBytes > file.size()) {
    return Fail(error, "BMP pixel rows lie outside the file");
  }
  std::vector<uint8_t> packed(dib, dib + layout.bitsOffset);
  packed.insert(packed.end(), file.begin() + bitsAt, file.begin() + bitsAt + layout.bitsBytes);
  *out = std::move(packed);
  return true;
}

bool RcIconFromFile(const std::vector<uint8_t>& file, bool cursor, std::vector<uint8_t>* out,
                    std::string* error) {
  const uint16_t kind = cursor ? ICON_DIR_CURSOR : ICON_DIR_ICON;
  // Room for one whole entry is required here, so the entry reads below stay inside the file.
  if (file.size() < ICON_DIR_BYTES + ICON_ENTRY_BYTES || LeGetU16(file.data()) != 0 ||
      LeGetU16(file.data() + 2) != kind || LeGetU16(file.data() + 4) == 0) {
    return Fail(error, cursor ? "not a .cur file" : "not an .ico file");
  }

  // The first picture of the directory.
  const uint8_t* entry = file.data() + ICON_DIR_BYTES;
  // A .cur entry keeps its hot spot in these two fields; for an icon they are read but not used.
  const uint16_t hotX = LeGetU16(entry + 4);
  const uint16_t hotY = LeGetU16(entry + 6);
  const uint64_t size = LeGetU32(entry + 8);
  const uint64_t offset = LeGetU32(entry + 12);
  if (offset + size > file.size()) return Fail(error, "picture lies outside the file");
  const uint8_t* dib = file.data() + offset;
  ResDibLayout layout;
  if (!ResDibCheck(dib, size, true, &layout)) {
    return Fail(error, "unsupported picture (an uncompressed DIB with its mask is needed)");
  }

  std::vector<uint8_t> stored;
  if (cursor) {
    // The hot spot counts from zero, so 32 is already outside a picture 32 wide.
    if (hotX >= layout.width || hotY >= layout.height) return Fail(error, "hot spot outside");
    stored = {static_cast<uint8_t>(hotX), static_cast<uint8_t>(hotX >> 8),
              static_cast<uint8_t>(hotY), static_cast<uint8_t>(hotY >> 8)};
  }
  // Copies the measured size, not the size the entry claims, so bytes beyond the picture are left
  // out.
  stored.insert(stored.end(), dib, dib + layout.totalBytes);
  *out = std::move(stored);
  return true;
}
