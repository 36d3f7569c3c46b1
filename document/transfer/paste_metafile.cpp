/*
 * Rasterises an enhanced metafile by playing it into a 32-bit DIB section and copying the result
 * behind a header as a packed DIB. From there it takes the same way as a clipboard bitmap, through
 * ImageFromDib and NodeFromPastedImage. The size is checked before any buffer is made, because it
 * comes from the metafile's own header.
 */
#include "document/transfer/paste_metafile.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "document/doc_hooks.h"
#include "document/doc_report.h"
#include "document/image_like.h"
#include "document/transfer/paste_readers.h"
#include "foundation/res_string.h"
#include "foundation/sys_util.h"
#include "platform/base/dib.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/user/clipboard.h"
#include "platform/user/data_object.h"

namespace {

constexpr UINT STR_PICTURE_UNREADABLE = 2015;
constexpr UINT STR_PICTURE_TOO_LARGE = 2039;
// Keeps a row of 4-byte pixels within 32 bits: 536870911 * 4 = 2147483644.
constexpr int64_t MAX_SIDE = INT32_MAX / 4;

}  // namespace

ObjectNode* NodeFromEnhMetafile(HENHMETAFILE metafile) {
  ENHMETAHEADER header = {};
  // The call returns the number of bytes it filled in, so a result short of rclFrame means that
  // rclBounds was not read.
  if (GetEnhMetaFileHeader(metafile, sizeof header, &header) < offsetof(ENHMETAHEADER, rclFrame))
    return nullptr;
  // The bounds come from outside: their size is held to what an image can be before anything
  // is made of it.
  const RECTL& b = header.rclBounds;
  // Both edges belong to the picture: left 10 and right 19 make 10 pixels. The absolute value
  // accepts reversed bounds, and 64 bits hold the difference of any two edges.
  const int64_t width = std::llabs(int64_t{b.right} - b.left) + 1;
  const int64_t height = std::llabs(int64_t{b.bottom} - b.top) + 1;
  if (width > MAX_SIDE || height > MAX_SIDE ||
      MemImageTooLarge(int(width), int(height), DOC_MODE_RGB, nullptr)) {
    DocHooksOf().frameWarning(ResLoadString(STR_PICTURE_TOO_LARGE));
    return nullptr;
  }
  // Played on white into a packed bottom-up DIB: its header, then the section's rows.
  std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + size_t(width) * size_t(height) * 4);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = LONG(width);
  info.bmiHeader.biHeight = LONG(height);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC dc = CreateCompatibleDC(0);
  void* bits = nullptr;
  HBITMAP bitmap = dc ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, 0, 0) : 0;
  if (!bitmap) {
    if (dc) DeleteDC(dc);
    DocNoMemory();
    return nullptr;
  }
  HGDIOBJ old = SelectObject(dc, bitmap);
  PatBlt(dc, 0, 0, int(width), int(height), WHITENESS);
  // Points on the rectangle's edges are drawn, so a width of 100 ends at 99.
  const RECT area = {0, 0, LONG(width) - 1, LONG(height) - 1};
  const BOOL played = PlayEnhMetaFile(dc, metafile, &area);
  // A bitmap must be out of its device context before DeleteObject can delete it.
  SelectObject(dc, old);
  std::memcpy(dib.data(), &info.bmiHeader, sizeof info.bmiHeader);
  // Rows of 32-bit pixels need no padding, so one copy moves them all; it has to come before the
  // section and its bits are deleted.
  std::memcpy(dib.data() + sizeof info.bmiHeader, bits, dib.size() - sizeof info.bmiHeader);
  DeleteObject(bitmap);
  DeleteDC(dc);
  if (!played) DocHooksOf().frameWarning(ResLoadString(STR_PICTURE_UNREADABLE));
  ImageHeader* image = ImageFromDib(dib.data(), dib.size());
  return image ? NodeFromPastedImage(image) : nullptr;
}

ObjectNode* PasteReadEnhMetafile(const IDataObject& clip) {
  const HANDLE metafile = clip.Get(CF_ENHMETAFILE);
  return metafile ? NodeFromEnhMetafile(metafile) : nullptr;
}
