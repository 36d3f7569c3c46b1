/*
 * Maps clipboard formats to the MIME types programs exchange and turns another program's bytes
 * into clipboard handles. A registered format is CLIP_FIRST_REGISTERED plus its index in `names`,
 * so callers must pass the names in registration order. ClipReadForeign chooses a type, reads it
 * through the backend, converts it and wraps the result as a memory block or bitmap, which the
 * caller then owns. Nothing is stored or locked here, so the clipboard can call it with its store
 * unlocked.
 */
#include "platform/user/clipboard_formats.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/kernel/memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/clipboard_mime.h"

namespace {

constexpr char MIME_OWN_PREFIX[] = "application/x-limner-";

bool Offered(const std::vector<std::string>& types, const std::string& type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

// Reads the first of `wanted` that is offered and comes; false when none does.
bool ReadFirst(BackendSelection selection, const std::vector<std::string>& offered,
               const std::vector<std::string>& wanted, std::string* type,
               std::vector<uint8_t>* bytes) {
  // The order of `wanted` is the preference, and a failed read moves on to the next type: with PNG
  // and BMP offered, BMP is read only if PNG does not come.
  for (const std::string& t : wanted)
    if (Offered(offered, t) && BackendGet()->ReadSelection(selection, t, bytes)) {
      *type = t;
      return true;
    }
  return false;
}

}  // namespace

std::string ClipOwnType(const std::string& name) { return MIME_OWN_PREFIX + name; }

// Both picture types give CF_DIB, never CF_BITMAP, because ClipSource::Render feeds the bytes of
// that format to its PNG and BMP converters. 0 means no format matches.
UINT ClipFormatOfType(const std::string& type, const std::vector<std::string>& names) {
  if (type == MIME_PNG || type == MIME_BMP) return CF_DIB;
  if (type == MIME_UTF8 || type == MIME_TEXT) return CF_TEXT;
  for (UINT i = 0; i < names.size(); ++i)
    if (ClipOwnType(names[i]) == type) return CLIP_FIRST_REGISTERED + i;
  return 0;
}

std::vector<UINT> ClipFormatsOfTypes(const std::vector<std::string>& types,
                                     const std::vector<std::string>& names) {
  std::vector<UINT> formats;
  // Either picture type yields both formats, as each can be made from it. EnumClipboardFormats
  // walks this list by position, so the order must not vary between calls.
  if (Offered(types, MIME_PNG) || Offered(types, MIME_BMP)) {
    formats.push_back(CF_DIB);
    formats.push_back(CF_BITMAP);
  }
  if (Offered(types, MIME_UTF8) || Offered(types, MIME_TEXT)) formats.push_back(CF_TEXT);
  for (UINT i = 0; i < names.size(); ++i)
    if (Offered(types, ClipOwnType(names[i]))) formats.push_back(CLIP_FIRST_REGISTERED + i);
  return formats;
}

HANDLE ClipReadForeign(BackendSelection selection, const std::vector<std::string>& types,
                       const std::vector<std::string>& names, UINT format) {
  std::string type;
  std::vector<uint8_t> bytes;
  if (format == CF_DIB || format == CF_BITMAP) {
    std::vector<uint8_t> dib;
    // The fallback covers reading only: a PNG that arrives but does not decode gives 0 without
    // trying BMP.
    if (!ReadFirst(selection, types, {MIME_PNG, MIME_BMP}, &type, &bytes) ||
        !(type == MIME_PNG ? ClipPngToDib(bytes.data(), bytes.size(), &dib)
                           : ClipBmpToDib(bytes.data(), bytes.size(), &dib)))
      return 0;
    return format == CF_DIB ? ClipBlockOf(dib.data(), dib.size()) : ClipBitmapOfDib(dib);
  }
  if (format == CF_TEXT) {
    if (!ReadFirst(selection, types, {MIME_UTF8, MIME_TEXT}, &type, &bytes)) return 0;
    const std::string text = ClipTextFromUtf8(bytes.data(), bytes.size());
    // The extra byte takes in the terminating null, so "Hi" becomes a block of 3 bytes.
    return ClipBlockOf(text.c_str(), text.size() + 1);
  }
  // The lower bound is tested first because the unsigned subtraction would wrap for a smaller
  // format such as CF_PALETTE.
  if (format >= CLIP_FIRST_REGISTERED && format - CLIP_FIRST_REGISTERED < names.size() &&
      ReadFirst(selection, types, {ClipOwnType(names[format - CLIP_FIRST_REGISTERED])}, &type,
                &bytes))
    return ClipBlockOf(bytes.data(), bytes.size());
  return 0;
}

HGLOBAL ClipBlockOf(const void* bytes, size_t size) {
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (block == 0) return 0;
  if (void* p = GlobalLock(block)) {
    if (size) std::memcpy(p, bytes, size);
    GlobalUnlock(block);
    return block;
  }
  // Reached when the block could not be locked; it is freed so that failure leaves nothing
  // allocated.
  GlobalFree(block);
  return 0;
}

HBITMAP ClipBitmapOfDib(const std::vector<uint8_t>& dib) {
  DibLayout l;
  // This check comes before the header is used, since the bytes may be another program's, and it
  // fills in the offsets needed below.
  if (!DibCheckPacked(dib.data(), dib.size(), DIB_RGB_COLORS, &l)) return 0;
  const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
  const HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  // The pixels start after the header and colour table: 40 + 2 * 4 = 48 bytes in for the 1-bit DIB
  // that DibOfBitmap builds.
  const HBITMAP bitmap =
      CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, dib.data() + l.headerBytes + l.colorBytes,
                     info, DIB_RGB_COLORS);
  DeleteDC(screen);
  return bitmap;
}
