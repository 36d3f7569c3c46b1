/*
 * Lays out a text buffer with GDI, draws it on a device and renders it into a coverage mask or a
 * text object of the document. TextSelectFont has to come before measuring, placing or drawing on
 * a device and TextDeselectFont after, because the buffer holds the font and the device's old
 * settings in between. Measuring, drawing and caret positions share the one layout cached in the
 * buffer, so they agree with each other. Rendering runs from TextRenderObject through
 * TextRenderNode to TextRenderCoverage, which draws on a memory device of its own.
 */
#include "tools/text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "document/coverage.h"
#include "document/doc_modes.h"
#include "document/image_like.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_types.h"
#include "document/editable.h"
#include "document/node_fit.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/selection.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "platform/base/codepage.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/font.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "raster/view_map.h"
#include "tools/tool_state.h"

namespace {

// Four by four samples make one pixel, which gives 17 possible levels of coverage.
constexpr int SUPERSAMPLE = 4;

bool IsLineBreak(uint16_t c) { return c == TEXT_LINE_BREAK; }

int WidestCharacter(HDC dc) {
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  return tm.tmMaxCharWidth;
}

// The spacing is a percentage of the font's widest character: 10 with a width of 20 gives 2. The
// division cuts towards zero, so small spacings can vanish in small fonts.
int Spacing(HDC dc, const TextEditBuffer* b) { return b->charSpacing * WidestCharacter(dc) / 100; }

// A logical length as the device maps it.
POINT DeviceLength(HDC dc, int x, int y) {
  // Mapping the origin too and subtracting it takes the device's offset out, so the result is a
  // pure length wherever the viewport lies.
  POINT p[2] = {{0, 0}, {x, y}};
  LPtoDP(dc, p, 2);
  return {p[1].x - p[0].x, p[1].y - p[0].y};
}

// The line spacing is left out on purpose, since the layout holds only horizontal measures and
// TextLineStep is worked out at each use. The four-iterator compare also checks the length, so a
// text that merely got shorter counts as changed.
bool LayoutIsFor(const TextLayout& l, const LOGFONTA* font, SIZE windowExt, SIZE viewportExt,
                 const TextEditBuffer* b) {
  return l.valid && std::memcmp(&l.font, font, sizeof *font) == 0 &&
         l.windowExt.cx == windowExt.cx && l.windowExt.cy == windowExt.cy &&
         l.viewportExt.cx == viewportExt.cx && l.viewportExt.cy == viewportExt.cy &&
         l.align == b->align && l.charSpacing == b->charSpacing &&
         std::equal(l.text.begin(), l.text.end(), b->chars, b->chars + b->count);
}

// The advances as drawn, the lines with their overhangs, and each line's start: at the left
// overhang, ending at the frame's width less the right overhang, or centred between the two.
int MeasureLayout(HDC dc, const TextEditBuffer* b, TextLayout* l) {
  const int spacing = Spacing(dc, b);
  l->advances.assign(size_t(b->count), 0);
  for (int i = 0; i < b->count; ++i) {
    const uint16_t c = b->chars[i];
    if (IsLineBreak(c)) continue;
    int width = 0;
    if (!GetCharWidth32A(dc, c, c, &width)) return 0;
    l->advances[size_t(i)] = width + spacing;
  }
  l->lines.clear();
  l->overhangLeft = l->overhangRight = 0;
  int widest = 0;
  // The loop runs one past the end so that the last line is closed without a break. An empty text
  // thus has one empty line, and a text ending in a break has an empty line after it.
  for (int first = 0, i = 0; i <= b->count; ++i) {
    if (i < b->count && !IsLineBreak(b->chars[i])) continue;
    TextLine line = {first, i, 0, 0};
    int width = 0;
    if (i > first) {
      // Negative spacing is taken back from the last character, which has no neighbour to move
      // closer to: three widths of 10 at spacing -2 become 8, 8 and 10.
      if (spacing < 0) l->advances[size_t(i - 1)] -= spacing;
      for (int k = first; k < i; ++k) line.total += l->advances[size_t(k)];
      ABC head = {}, tail = {};
      GetCharABCWidthsA(dc, b->chars[first], b->chars[first], &head);
      GetCharABCWidthsA(dc, b->chars[i - 1], b->chars[i - 1], &tail);
      width = line.total + std::max(0, -tail.abcC);
      // A negative A width means the glyph begins left of its pen position; -3 needs 3 units of
      // room. The widest need of all lines counts, so the lines keep a common edge.
      l->overhangLeft = std::max(l->overhangLeft, -head.abcA);
      if (b->align != TEXT_ALIGN_LEFT) l->overhangRight = std::max(l->overhangRight, -tail.abcC);
    }
    widest = std::max(widest, width);
    l->lines.push_back(line);
    first = i + 1;
  }
  l->width = widest + l->overhangLeft + l->overhangRight;
  // With a width of 100 and overhangs of 2 and 3, a line of 40 starts at 57 when right-aligned, at
  // 49 - 20 = 29 when centred and at 2 when left-aligned.
  const int leftX = l->overhangLeft, rightX = l->width - l->overhangRight;
  for (TextLine& line : l->lines)
    line.start = b->align == TEXT_ALIGN_RIGHT    ? rightX - line.total
                 : b->align == TEXT_ALIGN_CENTRE ? (leftX + rightX) / 2 - line.total / 2
                                                 : leftX;
  return 1;
}

// The block's layout with the selected font, measured again only when it has changed: null
// when a width cannot be read.
const TextLayout* Layout(HDC dc, const LOGFONTA* font, TextEditBuffer* b) {
  SIZE windowExt = {}, viewportExt = {};
  GetWindowExtEx(dc, &windowExt);
  GetViewportExtEx(dc, &viewportExt);
  TextLayout& l = b->layout;
  if (LayoutIsFor(l, font, windowExt, viewportExt, b)) return &l;
  // A failed measurement leaves valid at 0, so the next call measures again even with the same
  // key. The pointer returned leads into the buffer and is good only until the layout is measured
  // again or freed.
  l.valid = MeasureLayout(dc, b, &l);
  l.font = *font;
  l.windowExt = windowExt;
  l.viewportExt = viewportExt;
  l.align = b->align;
  l.charSpacing = b->charSpacing;
  l.text.assign(b->chars, b->chars + b->count);
  return l.valid ? &l : nullptr;
}

}  // namespace

// A code that cannot be encoded becomes one question mark, so the characters stay in step with the
// advances TextDrawLines passes along.
std::string TextCodesToUtf8(const uint16_t* codes, int count) {
  std::string out;
  for (int i = 0; i < count; ++i)
    if (!CharAppendUtf8(codes[i], &out)) out.push_back('?');
  return out;
}

std::vector<uint16_t> TextCodesFromUtf8(const char* text) {
  std::vector<uint16_t> codes;
  const std::string_view s = text ? text : "";
  for (size_t i = 0; i < s.size() && codes.size() < size_t(TEXT_MAX_CHARS);) {
    uint32_t code = 0;
    const size_t length = CharDecodeUtf8(s, i, &code);
    // A well-formed character above 0xFFFF becomes one question mark and is skipped whole, while a
    // malformed byte becomes one question mark by itself and decoding goes on at the next byte.
    codes.push_back(length && code <= 0xFFFF ? uint16_t(code) : uint16_t('?'));
    i += length ? length : 1;
  }
  return codes;
}

// Returns 0 while the character still lacks bytes and leaves the code unset; 1 means a code is
// ready, a question mark if the bytes were malformed or the character does not fit 16 bits.
int TextTakeTypedByte(CharTypedUtf8* p, unsigned byte, uint16_t* code) {
  std::string_view whole;
  const int step = CharTakeTypedUtf8(p, uint8_t(byte), &whole);
  if (step == CHAR_TYPED_WAITING) return 0;
  uint32_t decoded = 0;
  const bool sound = step == CHAR_TYPED_WHOLE &&
                     CharDecodeUtf8(whole, 0, &decoded) == whole.size() && decoded <= 0xFFFF;
  *code = sound ? uint16_t(decoded) : uint16_t('?');
  return 1;
}

// The capacity is in bytes but the count in 16-bit codes. The old block is freed only after its
// codes are copied, and when memory runs out it stays as it was.
int TextBlockReserve(TextEditBuffer* b, int32_t bytes) {
  if (bytes <= b->capacity) return 1;
  auto* grown = static_cast<uint16_t*>(MemAlloc(size_t(bytes)));
  if (!grown) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return 0;
  }
  std::memset(grown, 0, size_t(bytes));
  if (b->chars) std::memcpy(grown, b->chars, size_t(b->count) * sizeof(uint16_t));
  MemFree(b->chars);
  b->chars = grown;
  b->capacity = bytes;
  return 1;
}

void TextBlockClear(TextEditBuffer* b) {
  b->count = b->caret = 0;
  if (b->chars) b->chars[0] = 0;
}

void TextBlockSetSpacings(TextEditBuffer* b, int32_t charSpacing, int32_t lineSpacing) {
  b->charSpacing = std::clamp(charSpacing, TEXT_CHAR_SPACING_MIN, TEXT_CHAR_SPACING_MAX);
  // A line spacing of 0 stands for the normal 100 percent and so is not clamped to the minimum.
  b->lineSpacing =
      lineSpacing ? std::clamp(lineSpacing, TEXT_LINE_SPACING_MIN, TEXT_LINE_SPACING_MAX) : 100;
}

// Deletes the cached font too, so the font must be deselected from its device before. All fields
// are reset, so the buffer can be filled again.
void TextBlockFree(TextEditBuffer* b) {
  MemFree(b->chars);
  b->chars = nullptr;
  b->capacity = 0;
  b->count = 0;
  b->caret = 0;
  if (b->font) DeleteObject(b->font);
  b->font = 0;
  b->fontFrom = {};
  b->layout = {};
}

// Returns how many codes went in, which is fewer than asked near TEXT_MAX_CHARS, 0 when there is
// no room and -1 when memory ran out. The codes must not lie in the buffer itself, since growing
// frees its block and the shift below moves its contents.
int TextBlockInsert(TextEditBuffer* b, const uint16_t* codes, int n) {
  if (!codes || n <= 0) return 0;
  n = std::min(n, TEXT_MAX_CHARS - b->count);
  if (n <= 0) return 0;
  const int32_t need = (b->count + n) * 2 + 2;
  // Grows in steps of 128 codes, with room for the closing zero: 127 codes need 256 bytes and get
  // 256, 128 need 258 and get 512.
  if (need > b->capacity && !TextBlockReserve(b, ((b->count + n) / 128 + 1) * 256)) return -1;
  b->caret = std::clamp(b->caret, 0, b->count);
  std::memmove(b->chars + b->caret + n, b->chars + b->caret,
               size_t(b->count - b->caret) * sizeof(uint16_t));
  std::memcpy(b->chars + b->caret, codes, size_t(n) * sizeof(uint16_t));
  b->count += n;
  b->caret += n;
  b->chars[b->count] = 0;
  return n;
}

// The move takes the closing zero along. A caret behind the erased code steps back with the text;
// one at or before it stays.
void TextBlockErase(TextEditBuffer* b, int index) {
  if (index < 0 || index >= b->count) return;
  std::memmove(b->chars + index, b->chars + index + 1,
               size_t(b->count - index) * sizeof(uint16_t));
  --b->count;
  if (b->caret > index) --b->caret;
}

// Changes the buffer itself, so the count and caret can be smaller after a render than before it.
void TextTrimEnd(TextEditBuffer* b) {
  while (b->count > 0) {
    const uint16_t c = b->chars[b->count - 1];
    if (c != ' ' && c != '\t' && !IsLineBreak(c)) break;
    b->chars[--b->count] = 0;
  }
  b->caret = std::min(b->caret, b->count);
}

// The index is a caret position, and one right before a break belongs to the line the break ends.
// With codes a, b, break, c, d, index 2 gives start 0 and end 2, index 3 gives start 3 and end 5.
int TextLineStart(const TextEditBuffer* b, int index) {
  while (index > 0 && !IsLineBreak(b->chars[index - 1])) --index;
  return index;
}

int TextLineEnd(const TextEditBuffer* b, int index) {
  while (index < b->count && !IsLineBreak(b->chars[index])) ++index;
  return index;
}

// The resolution is in thousandths of a pixel per metre: 11811024 is 300 dpi, where 12 points
// become 50 pixels. With 0 or less, 72 dpi is taken and a point is a pixel.
int TextFontHeight(LOGFONTA* font, int pointSize, int32_t resolution) {
  const double dpi = resolution > 0 ? resolution * 0.0254 / 1000.0 : 72.0;
  font->lfHeight = LONG(std::lround(pointSize * dpi / 72.0));
  return int(font->lfHeight);
}

int TextSelectFont(HDC dc, const DrawContext* ctx, const LOGFONTA* font, TextEditBuffer* b) {
  if (!b->font || std::memcmp(&b->fontFrom, font, sizeof *font) != 0) {
    // The new font is made before the old one is deleted, so a failure leaves the buffer with a
    // working font.
    HFONT made = CreateFontIndirectA(font);
    if (!made) {
      ReportNoMemoryAt(__FILE__, __LINE__);
      return 0;
    }
    if (b->font) DeleteObject(b->font);
    b->font = made;
    b->fontFrom = *font;
  }
  // The buffer remembers one device only, so each selection has to be undone before the next, or
  // the first device's old font and map mode are lost.
  b->fontDc = dc;
  b->oldFont = SelectObject(dc, b->font);
  // The map mode comes first because GDI ignores extents set in the MM_TEXT mode. The extents then
  // scale image units to device pixels, the abs dropping any mirroring.
  b->oldMapMode = SetMapMode(dc, MM_ANISOTROPIC);
  if (ctx) {
    SetWindowExtEx(dc, std::abs(ctx->imageExtentX), std::abs(ctx->imageExtentY), nullptr);
    SetViewportExtEx(dc, std::abs(ctx->deviceExtentX), std::abs(ctx->deviceExtentY), nullptr);
  } else {
    SetWindowExtEx(dc, 1, 1, nullptr);
    SetViewportExtEx(dc, 1, 1, nullptr);
  }
  return 1;
}

void TextDeselectFont(HDC dc, TextEditBuffer* b) {
  // Acts only on the device the font was selected into, so a second call does nothing.
  if (!dc || b->fontDc != dc) return;
  SetMapMode(dc, b->oldMapMode ? b->oldMapMode : MM_TEXT);
  SelectObject(dc, b->oldFont);
  b->fontDc = 0;
  b->oldFont = 0;
}

// Works in logical units: a font height of 50 at 120 percent steps by 60.
int TextLineStep(const LOGFONTA* font, const TextEditBuffer* b) {
  const int spacing = b->lineSpacing ? b->lineSpacing : 100;
  return int(std::abs(font->lfHeight)) * spacing / 100;
}

SIZE TextMeasure(HDC dc, const LOGFONTA* font, TextEditBuffer* b, int* overhangLeft,
                 int* overhangRight) {
  *overhangLeft = *overhangRight = 0;
  const TextLayout* l = Layout(dc, font, b);
  if (!l) return {0, 0};
  *overhangLeft = l->overhangLeft;
  *overhangRight = l->overhangRight;
  // The last line counts with the font height, not the step: three lines of height 50 and step 60
  // make 170. The layout has at least one line, so an empty text is still one line high.
  const int height =
      int(l->lines.size() - 1) * TextLineStep(font, b) + int(std::abs(font->lfHeight));
  return {l->width, height};
}

// With a context the frame is in device pixels at the mapped anchor. Without one it is relative to
// an anchor at 0, 0 in logical units, which is what RenderedArea needs.
void TextPlaceFrame(HDC dc, const LOGFONTA* font, TextEditBuffer* b, const DrawContext* ctx) {
  int left = 0, right = 0;
  const SIZE size = TextMeasure(dc, font, b, &left, &right);
  b->overhangLeft = left;
  b->overhangRight = right;
  POINT a = b->anchor;
  int width = size.cx, height = size.cy, over = left;
  if (ctx) {
    // The device maps the lengths as it maps the drawn glyphs (TextSelectFont set it so).
    CtxImageToDevice(&a, ctx, &b->anchor);
    const POINT extent = DeviceLength(dc, size.cx, size.cy);
    width = extent.x;
    height = extent.y;
    over = DeviceLength(dc, left, 0).x;
  } else {
    a.y = 0;
    a.x = 0;
  }
  // Moving left by the overhang puts the anchor on the pen's start rather than the frame's edge. A
  // frame 100 wide with overhang 2 and anchor 0 runs from -2 to 98 left-aligned and from -52 to 48
  // centred.
  int x = a.x - over;
  if (b->align == TEXT_ALIGN_CENTRE) x -= width / 2;
  if (b->align == TEXT_ALIGN_RIGHT) x -= width;
  b->frame = {x, a.y, x + width, a.y + height};
}

// Needs the font selected on the device. The measured advances go to the output call, so the
// glyphs land where the layout and the caret expect them; the device's origin, background mode and
// alignment are put back at the end.
void TextDrawLines(HDC dc, POINT origin, const LOGFONTA* font, TextEditBuffer* b) {
  const TextLayout* l = b->count > 0 ? Layout(dc, font, b) : nullptr;
  if (!l) return;
  // Lengths below are logical: the origin goes into the viewport.
  POINT oldOrigin = {};
  OffsetViewportOrgEx(dc, origin.x, origin.y, &oldOrigin);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_TOP);
  const int step = TextLineStep(font, b);
  int y = 0;
  for (const TextLine& line : l->lines) {
    const std::string bytes = TextCodesToUtf8(b->chars + line.first, line.end - line.first);
    if (!bytes.empty())
      ExtTextOutA(dc, line.start, y, 0, nullptr, bytes.c_str(), UINT(bytes.size()),
                  l->advances.data() + line.first);
    y += step;
  }
  SetTextAlign(dc, oldAlign);
  SetBkMode(dc, oldMode);
  SetViewportOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
}

int TextLinePens(HDC dc, const LOGFONTA* font, TextEditBuffer* b, int index,
                 std::vector<int>* x, int* y) {
  const TextLayout* l = Layout(dc, font, b);
  if (!l) return 0;
  // Takes the first line whose end reaches the index, so a caret just before a break stays on the
  // line it ends. The pens number one more than the line's codes, and the caret's x is the entry
  // at index - first.
  size_t k = 0;
  while (k + 1 < l->lines.size() && l->lines[k].end < index) ++k;
  const TextLine& line = l->lines[k];
  // The device advances each glyph from where the line starts, as the text output does.
  const int start = DeviceLength(dc, line.start, 0).x;
  x->assign(1, start);
  // The running sum is mapped, not each advance, so rounding does not pile up: at half size four
  // advances of 3 end at 6, while rounding each up to 2 would end at 8.
  int sum = 0;
  for (int i = line.first; i < line.end; ++i) {
    sum += l->advances[size_t(i)];
    x->push_back(start + DeviceLength(dc, sum, 0).x);
  }
  *y = DeviceLength(dc, 0, int(k) * TextLineStep(font, b)).y;
  return 1;
}

int TextLineAt(HDC dc, const LOGFONTA* font, const TextEditBuffer* b, int y) {
  const int step = TextLineStep(font, b);
  if (step <= 0) return 0;
  int k = 0;
  while (k <= b->count && DeviceLength(dc, 0, (k + 1) * step).y <= y) ++k;
  return k;
}

namespace {

// A memory device with the block's font selected, without anti-aliasing of its own, at the
// supersampling scale, and the frame placed there; 0 when it cannot be made (reported).
HDC BeginRenderDc(const LOGFONTA* font, TextEditBuffer* b, int scale, LOGFONTA* hard) {
  *hard = *font;
  // The averaging of samples does the smoothing, so the glyphs themselves must be hard. Later
  // calls on this device need this changed font, because the layout cache compares the whole
  // record.
  hard->lfQuality = NONANTIALIASED_QUALITY;
  HDC dc = CreateCompatibleDC(0);
  if (!dc) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return 0;
  }
  if (!TextSelectFont(dc, nullptr, hard, b)) {
    DeleteDC(dc);
    return 0;
  }
  // Must follow TextSelectFont, which sets the scale to 1. Only the viewport grows, so the layout
  // and frame stay in image pixels while the glyphs are drawn larger.
  SetViewportExtEx(dc, scale, scale, nullptr);
  TextPlaceFrame(dc, hard, b, nullptr);
  return dc;
}

void EndRenderDc(HDC dc, TextEditBuffer* b) {
  // The font belongs to the buffer, so it is taken out of the device before the device goes.
  TextDeselectFont(dc, b);
  DeleteDC(dc);
}

// Image rows count upwards and the anchor is the top row: anchor y 100 with height 20 covers rows
// 81 to 100. Needs the frame placed without a context.
RectL RenderedArea(const TextEditBuffer* b) {
  return RectOfBox(b->anchor.x + b->frame.left, b->anchor.y - (b->frame.bottom - b->frame.top) + 1,
                   b->frame.right - b->frame.left, b->frame.bottom - b->frame.top);
}

}  // namespace

// Partial coverage needs colours in between, which a 1-bit image or a palette cannot supply, so
// the text is rendered hard there.
int TextAntiAliasFor(int32_t topImageType, int32_t colorMode, int32_t editMode, int antiAlias) {
  if (topImageType == IMG_BITS1 || (colorMode == DOC_MODE_PALETTED && editMode == 0)) return 0;
  return antiAlias;
}

// Finds the area TextRenderCoverage would fill without drawing anything; it trims the buffer in
// the same way, so both give the same box.
int TextRenderArea(const LOGFONTA* font, TextEditBuffer* b, int antiAlias, RectL* where) {
  TextTrimEnd(b);
  if (b->count == 0) return 0;
  LOGFONTA hard;
  HDC dc = BeginRenderDc(font, b, antiAlias ? SUPERSAMPLE : 1, &hard);
  if (!dc) return 0;
  *where = RenderedArea(b);
  EndRenderDc(dc, b);
  return where->x1 >= where->x0 && where->top >= where->bottom;
}

// The caller owns the mask returned. It is null for a text that is empty after trimming, for an
// empty frame and on failure, and the area is written only along with a mask.
ImageHeader* TextRenderCoverage(const LOGFONTA* font, TextEditBuffer* b, int antiAlias,
                                RectL* where) {
  TextTrimEnd(b);
  if (b->count == 0) return nullptr;
  const int scale = antiAlias ? SUPERSAMPLE : 1;
  LOGFONTA hard;
  HDC dc = BeginRenderDc(font, b, scale, &hard);
  if (!dc) return nullptr;
  ImageHeader* coverage = nullptr;
  const int width = b->frame.right - b->frame.left;
  const int height = b->frame.bottom - b->frame.top;
  // Rounds the row up to a multiple of 32 pixels: a width of 45 at scale 4 is 180 and becomes 192.
  // The extra columns are never read.
  const int deviceWidth = (width * scale + 31) / 32 * 32;
  const int deviceHeight = height * scale;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = deviceWidth;
  // A negative height makes the rows run from the top down, the way the text is drawn; the copy
  // below turns them over.
  info.bmiHeader.biHeight = -deviceHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap =
      width > 0 && height > 0 ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, 0, 0) : 0;
  if (bitmap) coverage = ImageNewFilled(IMG_MASK8, width, height, 0);
  if (bitmap && coverage) {
    HGDIOBJ old = SelectObject(dc, bitmap);
    std::memset(bits, 0, size_t(deviceWidth) * size_t(deviceHeight) * 4);
    // White on black puts the coverage into each colour channel alike, so reading one byte of
    // every pixel is enough.
    SetTextColor(dc, RGB(255, 255, 255));
    TextDrawLines(dc, {0, 0}, &hard, b);
    SelectObject(dc, old);
    // Each scale x scale block averaged into a level; engine rows run bottom-up.
    const auto* pixels = static_cast<const uint8_t*>(bits);
    const int area = scale * scale;
    for (int y = 0; y < height; ++y) {
      uint8_t* row = ImgPixelAddress(coverage, 0, height - 1 - y);
      for (int x = 0; x < width; ++x) {
        int sum = 0;
        for (int dy = 0; dy < scale; ++dy)
          for (int dx = 0; dx < scale; ++dx)
            sum += pixels[(size_t(y * scale + dy) * size_t(deviceWidth) +
                           size_t(x * scale + dx)) * 4 + 1];
        // Half the area is added to round to the nearest level: 5 of 16 samples set give (1275 +
        // 8) / 16 = 80. At scale 1 the sample passes unchanged.
        row[x] = uint8_t((sum + area / 2) / area);
      }
    }
    *where = RenderedArea(b);
  } else if (width > 0 && height > 0) {
    ImgFree(coverage);
    coverage = nullptr;
    ReportNoMemoryAt(__FILE__, __LINE__);
  }
  if (bitmap) DeleteObject(bitmap);
  EndRenderDc(dc, b);
  return coverage;
}

// The caller gets a node not yet in the document. The coverage is rendered first because it trims
// the buffer, and the codes are sized and copied from the trimmed count.
ObjectNode* TextRenderNode(DocRecord* record, DrawContext* ctx, const LOGFONTA* font,
                           TextEditBuffer* b, int family, int pointSize, int antiAlias) {
  if (!record) return nullptr;
  const ImageHeader* top = NodeTop(record->objects)->bitmap;
  antiAlias = TextAntiAliasFor(top ? top->type : 0, record->colorMode, record->editMode, antiAlias);
  RectL where = {};
  ImageHeader* coverage = TextRenderCoverage(font, b, antiAlias, &where);
  if (!coverage) return nullptr;
  ObjectNode* node = NodeCreateLike(record, NodeTop(record->objects), &where, 1);
  auto* style = static_cast<TextObjectRec*>(MemAlloc(sizeof(TextObjectRec)));
  auto* codes = static_cast<uint16_t*>(MemAlloc((size_t(b->count) + 1) * sizeof(uint16_t)));
  // The mask is laid on the node pixel for pixel, so a node of another size is refused like a
  // failed allocation, and everything made so far is freed.
  if (!node || !style || !codes || RectWidth(node->rect) != coverage->width ||
      RectHeight(node->rect) != coverage->height) {
    NodeFree(&node);
    ImgFree(coverage);
    MemFree(style);
    MemFree(codes);
    ReportNoMemoryAt(__FILE__, __LINE__);
    return nullptr;
  }
  ColorRec paint = {};
  CtxGetForeColor(&paint, ctx);
  // The whole bitmap gets the foreground colour; the glyph shapes come from the mask alone, which
  // the node owns from here on.
  ImgPaintBox(ctx, node->bitmap, 0, 0, coverage->width, coverage->height, &paint);
  ImgFree(node->nodeMask);
  node->nodeMask = coverage;
  node->box = node->rect;
  NodeComputeBox(node, record->width, record->height);

  std::memset(style, 0, sizeof *style);
  // Keeps the caller's font, not the hard one used for rendering. With the codes and anchor it
  // holds what is needed to lay the text out again.
  style->font = *font;
  style->family = family;
  style->pointSize = pointSize;
  style->align = b->align;
  style->charSpacing = b->charSpacing;
  style->lineSpacing = b->lineSpacing;
  std::memcpy(codes, b->chars, size_t(b->count) * sizeof(uint16_t));
  codes[b->count] = 0;
  node->textStyle = style;
  node->textStyleBytes = int32_t(sizeof *style);
  node->textCodes = codes;
  node->textValue1 = b->anchor.x;
  node->textValue2 = b->anchor.y;
  // The name: the text on one line, at most 39 characters.
  std::vector<uint16_t> flat(b->chars, b->chars + std::min(b->count, 39));
  for (uint16_t& c : flat) c = IsLineBreak(c) ? uint16_t(' ') : c;
  NodeSetName(node, TextCodesToUtf8(flat.data(), int(flat.size())).c_str());
  return node;
}

// On failure it returns null before touching the document or the out area.
ObjectNode* TextRenderObject(DocRecord* record, DrawContext* ctx, const LOGFONTA* font,
                             TextEditBuffer* b, int family, int pointSize, int antiAlias,
                             RectL* out) {
  ObjectNode* node = TextRenderNode(record, ctx, font, b, family, pointSize, antiAlias);
  if (!node) return nullptr;
  DocAppendObject(record, node);
  DocAttachMask(record, node);
  // Clears the selection of all objects first, so the new one ends up as the only one selected.
  DocSelectAll(record, 0);
  node->selected = 1;
  DocSetModified(record, 1);
  RectL changed = node->rect;
  RectL taken;
  // Making the node the only editable one can affect another area, which is joined to the node's
  // own so that one coverage update covers both.
  if (DocMakeOnlyEditable(&taken, record, node)) RectUnion(&changed, &changed, &taken);
  DocUpdateCoverage(record, &changed);
  *out = changed;
  return node;
}
