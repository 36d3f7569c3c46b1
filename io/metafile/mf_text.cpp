/*
 * Turns a logical font record into a measuring engine and lays out runs of text with it.
 * MfTextEngineOpen has to run first, because it fills in the size, style and service font that the
 * advances and positions are read from; MfTextEngineClose gives the font back. A missing font or a
 * failed platform measurement does not stop the text, since each has a substitute taken from the
 * size.
 */
#include "io/metafile/mf_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "render/fonts/font_service.h"

namespace {

// Answers 0 when the display context, the font or its metrics cannot be had; the caller then takes
// the size instead.
int32_t PlatformAscent(const MfFontRec* font) {
  const HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  if (dc == 0) return 0;
  int32_t ascent = 0;
  const HFONT handle = CreateFontIndirectA(font);
  if (handle != 0) {
    const HGDIOBJ old = SelectObject(dc, handle);
    TEXTMETRICA metrics;
    if (GetTextMetricsA(dc, &metrics)) ascent = metrics.tmAscent;
    // GDI does not delete a font that is still selected, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(handle);
  }
  DeleteDC(dc);
  return ascent;
}

}  // namespace

void MfTextEngineOpen(MfTextEngine* engine, const MfFontRec* font) {
  *engine = {};
  // Heights beyond a million units are held there.
  const int64_t height = std::llabs(static_cast<int64_t>(font->lfHeight));
  engine->size = height == 0 ? 333 : static_cast<int32_t>(std::min<int64_t>(height, 1 << 20));
  engine->styleBits = 0;
  const bool bold = font->lfWeight >= 700;
  if (bold && font->lfItalic) engine->styleBits = FS_STYLE_BOLD_ITALIC;
  else if (bold) engine->styleBits = FS_STYLE_BOLD;
  else if (font->lfItalic) engine->styleBits = FS_STYLE_ITALIC;
  char face[LF_FACESIZE];
  // The record's name may fill all its bytes without a terminator, so a copy is cut at its last
  // byte.
  std::memcpy(face, font->lfFaceName, LF_FACESIZE);
  face[LF_FACESIZE - 1] = 0;
  engine->fontId = FsFaceId(face[0] ? face : "Arial");
  engine->font = FsCreateFont(engine->fontId, engine->styleBits, engine->size);
  engine->ascent = PlatformAscent(font);
  if (engine->ascent <= 0) engine->ascent = engine->size;
}

void MfTextEngineClose(MfTextEngine* engine) {
  if (engine->font != nullptr) FsReleaseFont(engine->font);
  engine->font = nullptr;
}

int32_t MfTextAdvance(const MfTextEngine* engine, uint16_t code) {
  int32_t advance = 0;
  if (engine->font == nullptr || !FsCharAdvance(engine->font, code, &advance))
    return engine->size / 2;
  return advance;
}

uint16_t MfCodeOf1252(uint8_t byte) {
  static const uint16_t k80[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  // Bytes outside 0x80 to 0x9F have the same code in Unicode: 0x80 becomes 0x20AC, 0xE9 stays
  // 0xE9.
  return byte >= 0x80 && byte < 0xA0 ? k80[byte - 0x80] : byte;
}

void MfTextPositions(const MfTextEngine* engine, const uint16_t* codes, int32_t count,
                     int32_t charExtra, int32_t breakExtra, int32_t breakRemainder,
                     int32_t* positions) {
  if (count <= 0) return;
  positions[0] = 0;
  int64_t base = 0, running = 0;
  int32_t breaks = 0;
  const int32_t space = MfTextAdvance(engine, ' ');
  for (int32_t i = 1; i < count; ++i) {
    const uint16_t previous = codes[i - 1];
    if (previous == ' ' || previous == '\r') {
      ++breaks;
      // With advances of 10 for A and 5 for a space and breakExtra 2, "A B" gets 0, 10 and 10 + 2
      // + 5 = 17; the run then counts on from 17.
      int64_t at = static_cast<int64_t>(positions[i - 1]) + charExtra + breakExtra + space +
                   (previous == ' ' ? 0 : MfTextAdvance(engine, previous));
      if (breaks < breakRemainder) ++at;
      positions[i] = MfClampCoord(static_cast<double>(at));
      base = at;
      running = 0;
    } else {
      running += MfTextAdvance(engine, previous);
      positions[i] = MfClampCoord(static_cast<double>(base + running));
    }
  }
}
