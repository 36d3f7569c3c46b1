/*
 * Serves fonts through GDI, from face names to ids, font instances, advances and outlines. A face
 * must first be given an id by FsFaceId, which FsCreateFont turns back into a name. An instance
 * keeps its font selected in a memory device context of its own, and the measuring calls read from
 * that context at a fixed em of 2048 pixels, then scale to drawing units. The face table is shared
 * by all callers and guarded by one lock; instances have no lock.
 */
#include "render/fonts/font_service.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/memory/mem_block.h"
#include "geometry/matrix.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "render/output_device.h"

namespace {

// Outlines and advances are read at this em in pixels and scaled to the instance's size.
constexpr int kEmPixels = 2048;
// The outline block stores its point count in 16 bits, so this is the largest count that fits.
constexpr int kMaxOutlinePoints = 65535;

std::mutex& FaceLock() {
  static std::mutex lock;
  return lock;
}
// An id is the index plus 1. Names are appended and not removed or reordered, which keeps ids
// valid for the life of the process. Callers hold FaceLock while they use the reference.
std::vector<std::string>& Faces() {
  static std::vector<std::string> faces;
  return faces;
}

// Copies the name out under the lock, since another thread adding a face could move the strings in
// the vector.
bool FaceName(int32_t id, std::string* out) {
  std::lock_guard<std::mutex> hold(FaceLock());
  if (id < 1 || size_t(id) > Faces().size()) return false;
  *out = Faces()[id - 1];
  return true;
}

// The fraction counts 65536ths and adds to a signed whole part: value -1 with fract 32768 is -0.5.
double Fixed(const FIXED& f) { return f.value + f.fract / 65536.0; }

}  // namespace

// Owns the context and the font; previous is the object the context came with, kept so that it can
// be selected back before the font is deleted.
struct FsFont {
  HDC dc;
  HFONT font;
  HGDIOBJ previous;
  int32_t size;
  uint32_t pitchAndFamily;
  double scale;  // drawing units per pixel of the em
};

int32_t FsFaceId(const char* faceName) {
  if (!faceName || !*faceName || std::strlen(faceName) >= LF_FACESIZE) return 0;
  std::lock_guard<std::mutex> hold(FaceLock());
  std::vector<std::string>& faces = Faces();
  // The comparison is exact, so "Arial" and "arial" get different ids.
  for (size_t i = 0; i < faces.size(); ++i)
    if (faces[i] == faceName) return int32_t(i + 1);
  faces.emplace_back(faceName);
  return int32_t(faces.size());
}

int FsFaceNameOfId(int32_t id, char* out, int bytes) {
  std::string face;
  if (!out || bytes < 1 || !FaceName(id, &face)) return 0;
  const size_t keep = std::min(face.size(), size_t(bytes - 1));
  std::memcpy(out, face.data(), keep);
  out[keep] = 0;
  return 1;
}

FsFont* FsCreateFont(int32_t fontId, uint32_t styleBits, int32_t size) {
  std::string face;
  if (size < 1 || !FaceName(fontId, &face)) return nullptr;
  const bool bold = styleBits & (FS_STYLE_BOLD | FS_STYLE_BOLD_ITALIC);
  const bool italic = styleBits & (FS_STYLE_ITALIC | FS_STYLE_BOLD_ITALIC);
  // A negative height asks GDI for an em of that many pixels; a positive one would set the cell
  // height and make the scale wrong.
  HFONT font = CreateFontA(-kEmPixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, 0, 0,
                           ANSI_CHARSET, OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS,
                           ANTIALIASED_QUALITY, VARIABLE_PITCH, face.c_str());
  if (!font) return nullptr;
  HDC dc = CreateCompatibleDC(0);
  if (!dc) {
    DeleteObject(font);
    return nullptr;
  }
  TEXTMETRICA metrics{};
  HGDIOBJ previous = SelectObject(dc, font);
  if (!GetTextMetricsA(dc, &metrics)) {
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(font);
    return nullptr;
  }
  // A size of 1024 drawing units gives a scale of 0.5, so 300 pixels measured at the fixed em
  // become 150 units.
  return new FsFont{dc, font, previous, size, metrics.tmPitchAndFamily, double(size) / kEmPixels};
}

void FsReleaseFont(FsFont* font) {
  if (!font) return;
  // GDI does not delete a font properly while it is selected in a context, so the previous object
  // goes back first.
  SelectObject(font->dc, font->previous);
  DeleteDC(font->dc);
  DeleteObject(font->font);
  delete font;
}

int FsIsOutlineFont(const FsFont* font) {
  return font && (font->pitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) ? 1 : 0;
}

int FsGetFaceName(const FsFont* font, char* out, int bytes) {
  if (!out || bytes < 1) return 0;
  *out = 0;
  if (!font) return 0;
  char face[LF_FACESIZE + 1] = {};
  // Asks for the face GDI really selected, which can differ from the name requested when the font
  // was substituted.
  GetTextFaceA(font->dc, sizeof face, face);
  // The tighter of the two buffer limits applies: with 100 bytes given, at most 59 characters are
  // copied.
  const int keep = std::min<int>(std::min(bytes, FS_FACE_NAME_BYTES) - 1, int(std::strlen(face)));
  std::memcpy(out, face, size_t(keep));
  out[keep] = 0;
  return keep;
}

int32_t FsTransformSize(int32_t size, const Matrix2D* matrix) {
  const double scale = matrix ? MtxGetMaxScale(matrix) : 1.0;
  return int32_t(std::lround(size * scale));
}

int FsCharAdvance(FsFont* font, uint16_t code, int32_t* advance) {
  if (advance) *advance = 0;
  if (!font) return 0;
  GLYPHMETRICS metrics{};
  // FIXED holds its fraction before its whole part, so {0, 1} is 1.0 and this is the identity
  // matrix.
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  if (GetGlyphOutlineA(font->dc, code, GGO_METRICS, &metrics, 0, nullptr, &identity) == GDI_ERROR)
    return 0;
  // A cell increment of 1000 pixels at scale 0.5 is an advance of 500 drawing units.
  if (advance) *advance = int32_t(std::lround(metrics.gmCellIncX * font->scale));
  return 1;
}

MemBlock* FsGlyphOutline(FsFont* font, uint16_t code) {
  if (!font) return nullptr;
  GLYPHMETRICS metrics{};
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  // The first call, without a buffer, returns the size needed. A blank such as a space yields 0
  // bytes, skips the second call and ends as null because no points are collected.
  const DWORD bytes = GetGlyphOutlineA(font->dc, code, GGO_BEZIER, &metrics, 0, nullptr, &identity);
  if (bytes == GDI_ERROR) return nullptr;
  std::vector<uint8_t> data(bytes);
  if (bytes &&
      GetGlyphOutlineA(font->dc, code, GGO_BEZIER, &metrics, bytes, data.data(), &identity) != bytes)
    return nullptr;

  std::vector<PointL> points;
  std::vector<uint8_t> types;
  // Adds a point and its type together, so the two vectors stay of equal length and index.
  auto put = [&](const POINTFX& p, uint8_t type) {
    points.push_back(PointL{int32_t(std::lround(Fixed(p.x) * font->scale)),
                            int32_t(std::lround(Fixed(p.y) * font->scale))});
    types.push_back(type);
  };
  // Contours: a header, then lines and cubic curves (two controls and an end each).
  size_t at = 0;
  while (at + sizeof(TTPOLYGONHEADER) <= data.size()) {
    TTPOLYGONHEADER header;
    std::memcpy(&header, data.data() + at, sizeof header);
    // A size smaller than the header, such as 0, would keep the loop from advancing, and one past
    // the data would read beyond it; either ends parsing with the contours gathered so far.
    if (header.cb < sizeof header || header.cb > data.size() - at) break;
    const size_t end = at + header.cb;
    const size_t first = points.size();
    put(header.pfxStart, uint8_t(NODE_MOVE | (first == 0 ? NODE_GROUP : 0)));
    for (size_t c = at + sizeof header; c + 4 <= end;) {
      WORD kind, count;
      std::memcpy(&kind, data.data() + c, 2);
      std::memcpy(&count, data.data() + c + 2, 2);
      c += 4;
      if (size_t(count) * sizeof(POINTFX) > end - c) break;
      for (WORD i = 0; i < count; ++i) {
        POINTFX p;
        std::memcpy(&p, data.data() + c + i * sizeof(POINTFX), sizeof p);
        const bool curve = kind == TT_PRIM_CSPLINE;
        // Curve points come in threes: indexes 0 and 1 are controls and 2 is an end, then 3 and 4
        // are controls and 5 is an end.
        put(p, curve ? uint8_t(i % 3 == 2 ? NODE_CURVE_END : NODE_CONTROL) : uint8_t(NODE_LINE));
      }
      c += size_t(count) * sizeof(POINTFX);
    }
    // Every contour ends back on its start.
    if (points.back().x != points[first].x || points.back().y != points[first].y ||
        points.size() == first + 1) {
      // A contour of a lone start point gets this line too, so that the closing flag below lands
      // on a line or curve end and not on the move.
      points.push_back(points[first]);
      types.push_back(NODE_LINE);
    }
    types.back() |= NODE_CLOSED;
    at = end;
  }
  if (points.empty() || points.size() > size_t(kMaxOutlinePoints)) return nullptr;

  const uint16_t n = uint16_t(points.size());
  // Each point takes 8 bytes of coordinates and 1 of type. With 4 points the block is 38 bytes:
  // the count at 0, coordinates from 2, types from 34.
  MemBlock* block = MemBlockAlloc(2 + size_t(n) * 9);
  auto* out = static_cast<uint8_t*>(MemBlockLock(block));
  if (!out) {
    MemBlockFree(block);
    return nullptr;
  }
  std::memcpy(out, &n, 2);
  for (uint16_t i = 0; i < n; ++i) {
    // The coordinates start at offset 2, which is not aligned for 32-bit values, hence the byte
    // copies.
    std::memcpy(out + 2 + i * 8, &points[i].x, 4);
    std::memcpy(out + 2 + i * 8 + 4, &points[i].y, 4);
  }
  std::memcpy(out + 2 + size_t(n) * 8, types.data(), n);
  return block;
}
