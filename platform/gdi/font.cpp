/*
 * Creates logical font objects and answers questions about metrics, widths, face names and
 * families from the font engine. Creating a font only stores its LOGFONTA; a face is loaded when a
 * query asks FontFor for an instance at the context's scale. Such a query holds FontLock() from
 * that lookup until it is done with the instance. The metric and width queries then turn device
 * pixels back into logical units.
 */
#include "platform/gdi/font.h"

#include <cstring>

#include "platform/gdi/font_engine.h"

namespace {

// Metrics in logical units of the context.
void ToLogical(const DeviceContext* d, TEXTMETRICA* tm) {
  // A mapping may flip an axis, which would turn a converted size negative, so only magnitudes are
  // kept.
  auto y = [&](LONG v) { return std::abs(DcUnscaleY(d, v)); };
  auto x = [&](LONG v) { return std::abs(DcUnscaleX(d, v)); };
  tm->tmHeight = y(tm->tmHeight);
  tm->tmAscent = y(tm->tmAscent);
  tm->tmDescent = y(tm->tmDescent);
  tm->tmInternalLeading = y(tm->tmInternalLeading);
  tm->tmExternalLeading = y(tm->tmExternalLeading);
  tm->tmAveCharWidth = x(tm->tmAveCharWidth);
  tm->tmMaxCharWidth = x(tm->tmMaxCharWidth);
}

}  // namespace

HFONT CreateFontIndirectA(const LOGFONTA* font) {
  GdiEnsureStarted();
  if (font == nullptr) return 0;
  auto* object = new FontObject;
  object->logFont = *font;
  // The caller may have filled all LF_FACESIZE bytes, so the copy gets its own terminator.
  object->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
  return GdiAddObject(object, HK_FONT);
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight,
                  DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                  DWORD outPrecision, DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily,
                  LPCSTR face) {
  LOGFONTA lf = {};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // The zeroed structure and the byte held back keep the name terminated. A null face leaves it
  // empty, and the engine then picks a family from lfPitchAndFamily.
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || metrics == nullptr) return FALSE;
  std::lock_guard<std::mutex> guard(FontLock());
  FontInstance* f = FontFor(d);
  if (f == nullptr) return FALSE;
  *metrics = f->metrics;
  ToLogical(d, metrics);
  return TRUE;
}

int GetTextFaceA(HDC dc, int count, LPSTR face) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr) return 0;
  std::lock_guard<std::mutex> guard(FontLock());
  FontInstance* f = FontFor(d);
  if (f == nullptr) return 0;
  const int length = static_cast<int>(f->family.size());
  // The size query counts the terminator, a copy does not: Liberation Sans answers 16 for a null
  // buffer, 15 with ample room and 9 with a count of 10.
  if (face == nullptr) return length + 1;
  if (count <= 0) return 0;
  const int n = length < count - 1 ? length : count - 1;
  std::memcpy(face, f->family.data(), static_cast<size_t>(n));
  face[n] = 0;
  return n;
}

// The array needs last - first + 1 entries: 65 to 67 fills three, with the width of 65 at index 0.
BOOL GetCharWidth32A(HDC dc, UINT first, UINT last, LPINT widths) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || widths == nullptr || last < first) return FALSE;
  std::lock_guard<std::mutex> guard(FontLock());
  FontInstance* f = FontFor(d);
  if (f == nullptr) return FALSE;
  for (UINT c = first; c <= last; ++c)
    widths[c - first] = std::abs(DcUnscaleX(d, FontGlyph(f, c).advance));
  return TRUE;
}

BOOL GetCharWidthA(HDC dc, UINT first, UINT last, LPINT widths) {
  return GetCharWidth32A(dc, first, last, widths);
}

BOOL GetCharABCWidthsA(HDC dc, UINT first, UINT last, ABC* widths) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || widths == nullptr || last < first) return FALSE;
  std::lock_guard<std::mutex> guard(FontLock());
  FontInstance* f = FontFor(d);
  if (f == nullptr) return FALSE;
  for (UINT c = first; c <= last; ++c) {
    const GlyphImage& g = FontGlyph(f, c);
    // A and C keep their signs, since a negative bearing means that the glyph reaches outside its
    // advance.
    widths[c - first] = {DcUnscaleX(d, g.abcA), static_cast<UINT>(DcUnscaleX(d, static_cast<int>(g.abcB))),
                         DcUnscaleX(d, g.abcC)};
  }
  return TRUE;
}

// Lists the names or styles, measures each one, and only then calls proc. The lock is free while
// proc runs, so the callback can make font calls that take it.
int EnumFontFamiliesA(HDC dc, LPCSTR family, FONTENUMPROCA proc, LPARAM data) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || proc == nullptr) return 0;
  // Each entry is described by the face at the default cell height.
  struct Entry {
    LOGFONTA font;
    TEXTMETRICA metrics;
  };
  std::vector<Entry> entries;
  std::vector<std::pair<std::string, FontStyle>> list;
  {
    std::lock_guard<std::mutex> guard(FontLock());
    if (family == nullptr) {
      for (const std::string& name : FontFamilies()) list.push_back({name, {FW_NORMAL, false}});
    } else {
      for (const FontStyle& style : FontFamilyStyles(family)) list.push_back({family, style});
    }
  }
  for (const auto& [name, style] : list) {
    Entry e = {};
    std::strncpy(e.font.lfFaceName, name.c_str(), LF_FACESIZE - 1);
    e.font.lfWeight = style.weight;
    e.font.lfItalic = style.italic ? 1 : 0;
    // Declared before the guard so that it is destroyed after the guard lets go: ~FontObject takes
    // FontLock() itself, and the mutex is not recursive.
    FontObject probe;  // its instance goes with it
    probe.logFont = e.font;
    std::lock_guard<std::mutex> guard(FontLock());
    // Height 0 selects the default cell height and width 0 the face's natural proportions.
    FontInstance* f = FontInstanceOf(&probe, 0, 0);
    if (f == nullptr) continue;
    e.metrics = f->metrics;
    e.font.lfHeight = f->metrics.tmHeight;
    e.font.lfWidth = f->metrics.tmAveCharWidth;
    // The metrics bit and the LOGFONTA pitch values run opposite ways: a proportional sans face
    // with 0x27 in its metrics becomes 0x20 | VARIABLE_PITCH, 0x22.
    e.font.lfPitchAndFamily = static_cast<BYTE>(
        (f->metrics.tmPitchAndFamily & 0xF0) |
        (f->metrics.tmPitchAndFamily & TMPF_FIXED_PITCH ? VARIABLE_PITCH : FIXED_PITCH));
    e.font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    e.font.lfQuality = PROOF_QUALITY;
    entries.push_back(e);
  }
  int answer = 0;
  for (const Entry& e : entries) {
    answer = proc(&e.font, &e.metrics, TRUETYPE_FONTTYPE, data);
    if (answer == 0) break;
  }
  return answer;
}
