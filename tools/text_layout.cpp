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

constexpr int SUPERSAMPLE = 4;

bool IsLineBreak(uint16_t c) { return c == TEXT_LINE_BREAK; }

int WidestCharacter(HDC dc) {
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  return tm.tmMaxCharWidth;
}

// Each line as its first index and its end (the break or the count).
struct LineSpan {
  int first, end;
};

std::vector<LineSpan> Lines(const TextEditBuffer* b) {
  std::vector<LineSpan> lines;
  int first = 0;
  for (int i = 0; i < b->count; ++i)
    if (IsLineBreak(b->chars[i])) {
      lines.push_back({first, i});
      first = i + 1;
    }
  lines.push_back({first, b->count});
  return lines;
}

// The width of a line: its advances, less the spacing after its last character when the
// spacing is negative, plus the overhang of that character.
int LineWidth(HDC dc, const TextEditBuffer* b, const int* advances, LineSpan line, int spacing) {
  int width = 0;
  for (int i = line.first; i < line.end; ++i) width += advances[i];
  if (line.end > line.first) {
    if (spacing < 0) width -= spacing;
    ABC abc = {};
    if (GetCharABCWidthsA(dc, b->chars[line.end - 1], b->chars[line.end - 1], &abc) &&
        abc.abcC < 0)
      width -= abc.abcC;
  }
  return width;
}

int Spacing(HDC dc, const TextEditBuffer* b) { return b->charSpacing * WidestCharacter(dc) / 100; }

}  // namespace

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
    codes.push_back(length && code <= 0xFFFF ? uint16_t(code) : uint16_t('?'));
    i += length ? length : 1;
  }
  return codes;
}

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

void TextBlockFree(TextEditBuffer* b) {
  MemFree(b->chars);
  b->chars = nullptr;
  b->capacity = 0;
  b->count = 0;
  b->caret = 0;
}

int TextBlockInsert(TextEditBuffer* b, const uint16_t* codes, int n) {
  if (!codes || n <= 0) return 0;
  n = std::min(n, TEXT_MAX_CHARS - b->count);
  if (n <= 0) return 0;
  const int32_t need = (b->count + n) * 2 + 2;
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

void TextBlockErase(TextEditBuffer* b, int index) {
  if (index < 0 || index >= b->count) return;
  std::memmove(b->chars + index, b->chars + index + 1,
               size_t(b->count - index) * sizeof(uint16_t));
  --b->count;
  if (b->caret > index) --b->caret;
}

void TextTrimEnd(TextEditBuffer* b) {
  while (b->count > 0) {
    const uint16_t c = b->chars[b->count - 1];
    if (c != ' ' && c != '\t' && !IsLineBreak(c)) break;
    b->chars[--b->count] = 0;
  }
  b->caret = std::min(b->caret, b->count);
}

int TextLineStart(const TextEditBuffer* b, int index) {
  while (index > 0 && !IsLineBreak(b->chars[index - 1])) --index;
  return index;
}

int TextLineEnd(const TextEditBuffer* b, int index) {
  while (index < b->count && !IsLineBreak(b->chars[index])) ++index;
  return index;
}

int TextFontHeight(LOGFONTA* font, int pointSize, int32_t resolution) {
  const double dpi = resolution > 0 ? resolution * 0.0254 / 1000.0 : 72.0;
  font->lfHeight = LONG(std::lround(pointSize * dpi / 72.0));
  return int(font->lfHeight);
}

int TextSelectFont(HDC dc, const DrawContext* ctx, const LOGFONTA* font, TextEditBuffer* b) {
  b->font = CreateFontIndirectA(font);
  if (!b->font) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return 0;
  }
  b->oldFont = SelectObject(dc, b->font);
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
  if (!b->font) return;
  SetMapMode(dc, b->oldMapMode ? b->oldMapMode : MM_TEXT);
  SelectObject(dc, b->oldFont);
  DeleteObject(b->font);
  b->font = 0;
  b->oldFont = 0;
}

int TextAdvances(HDC dc, const TextEditBuffer* b, int* advances) {
  const int spacing = Spacing(dc, b);
  for (int i = 0; i < b->count; ++i) {
    const uint16_t c = b->chars[i];
    if (IsLineBreak(c)) {
      advances[i] = 0;
      continue;
    }
    int width = 0;
    if (!GetCharWidth32A(dc, c, c, &width)) return 0;
    advances[i] = width + spacing;
  }
  return 1;
}

int TextLineStep(const LOGFONTA* font, const TextEditBuffer* b) {
  const int spacing = b->lineSpacing ? b->lineSpacing : 100;
  return int(std::abs(font->lfHeight)) * spacing / 100;
}

SIZE TextMeasure(HDC dc, const LOGFONTA* font, const TextEditBuffer* b, int* overhangLeft,
                 int* overhangRight) {
  *overhangLeft = *overhangRight = 0;
  std::vector<int> advances(size_t(b->count) + 1);
  if (!TextAdvances(dc, b, advances.data())) return {0, 0};
  const int spacing = Spacing(dc, b);
  const std::vector<LineSpan> lines = Lines(b);
  int widest = 0;
  for (const LineSpan& line : lines) {
    widest = std::max(widest, LineWidth(dc, b, advances.data(), line, spacing));
    if (line.end == line.first) continue;
    ABC first = {}, last = {};
    GetCharABCWidthsA(dc, b->chars[line.first], b->chars[line.first], &first);
    GetCharABCWidthsA(dc, b->chars[line.end - 1], b->chars[line.end - 1], &last);
    *overhangLeft = std::max(*overhangLeft, -first.abcA);
    if (b->align != TEXT_ALIGN_LEFT) *overhangRight = std::max(*overhangRight, -last.abcC);
  }
  const int height =
      int(lines.size() - 1) * TextLineStep(font, b) + int(std::abs(font->lfHeight));
  return {widest + *overhangLeft + *overhangRight, height};
}

void TextPlaceFrame(HDC dc, const LOGFONTA* font, TextEditBuffer* b, const DrawContext* ctx) {
  int left = 0, right = 0;
  const SIZE size = TextMeasure(dc, font, b, &left, &right);
  b->overhangLeft = left;
  b->overhangRight = right;
  POINT a = b->anchor;
  int width = size.cx, height = size.cy, over = left;
  if (ctx) {
    CtxImageToDevice(&a, ctx, &b->anchor);
    width = CtxLenToDeviceX(ctx, size.cx);
    height = CtxLenToDeviceY(ctx, size.cy);
    over = CtxLenToDeviceX(ctx, left);
  } else {
    a.y = 0;
    a.x = 0;
  }
  int x = a.x - over;
  if (b->align == TEXT_ALIGN_CENTRE) x -= width / 2;
  if (b->align == TEXT_ALIGN_RIGHT) x -= width;
  b->frame = {x, a.y, x + width, a.y + height};
}

void TextDrawLines(HDC dc, POINT origin, const LOGFONTA* font, const TextEditBuffer* b) {
  std::vector<int> advances(size_t(b->count) + 1);
  if (b->count == 0 || !TextAdvances(dc, b, advances.data())) return;
  const int spacing = Spacing(dc, b);
  // Lengths below are logical: the origin goes into the viewport.
  POINT oldOrigin = {};
  OffsetViewportOrgEx(dc, origin.x, origin.y, &oldOrigin);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  int unusedLeft = 0, unusedRight = 0;
  const int frameWidth = TextMeasure(dc, font, b, &unusedLeft, &unusedRight).cx;
  const int leftX = b->overhangLeft, rightX = frameWidth - b->overhangRight;
  UINT align = TA_LEFT;
  int x = leftX;
  if (b->align == TEXT_ALIGN_RIGHT) {
    align = TA_RIGHT;
    x = rightX;
  } else if (b->align == TEXT_ALIGN_CENTRE) {
    align = TA_CENTER;
    x = (leftX + rightX) / 2;
  }
  const UINT oldAlign = SetTextAlign(dc, align | TA_TOP);
  const int step = TextLineStep(font, b);
  int y = 0;
  for (const LineSpan& line : Lines(b)) {
    const std::string bytes = TextCodesToUtf8(b->chars + line.first, line.end - line.first);
    std::vector<int> lineAdvances(advances.begin() + line.first, advances.begin() + line.end);
    if (!lineAdvances.empty() && spacing < 0) lineAdvances.back() -= spacing;
    if (!bytes.empty())
      ExtTextOutA(dc, x, y, 0, nullptr, bytes.c_str(), UINT(bytes.size()), lineAdvances.data());
    y += step;
  }
  SetTextAlign(dc, oldAlign);
  SetBkMode(dc, oldMode);
  SetViewportOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
}

ImageHeader* TextRenderCoverage(const LOGFONTA* font, TextEditBuffer* b, int antiAlias,
                                RectL* where) {
  TextTrimEnd(b);
  if (b->count == 0) return nullptr;
  const int scale = antiAlias ? SUPERSAMPLE : 1;
  LOGFONTA hard = *font;
  hard.lfQuality = NONANTIALIASED_QUALITY;
  HDC dc = CreateCompatibleDC(0);
  if (!dc) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return nullptr;
  }
  ImageHeader* coverage = nullptr;
  if (TextSelectFont(dc, nullptr, &hard, b)) {
    SetViewportExtEx(dc, scale, scale, nullptr);
    TextPlaceFrame(dc, &hard, b, nullptr);
    const int width = b->frame.right - b->frame.left;
    const int height = b->frame.bottom - b->frame.top;
    const int deviceWidth = (width * scale + 31) / 32 * 32;
    const int deviceHeight = height * scale;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = deviceWidth;
    info.bmiHeader.biHeight = -deviceHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = width > 0 && height > 0
                         ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, 0, 0)
                         : 0;
    if (bitmap) coverage = ImageNewFilled(IMG_MASK8, width, height, 0);
    if (bitmap && coverage) {
      HGDIOBJ old = SelectObject(dc, bitmap);
      std::memset(bits, 0, size_t(deviceWidth) * size_t(deviceHeight) * 4);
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
          row[x] = uint8_t((sum + area / 2) / area);
        }
      }
      *where = RectOfBox(b->anchor.x + b->frame.left, b->anchor.y - height + 1, width, height);
    } else if (width > 0 && height > 0) {
      ImgFree(coverage);
      coverage = nullptr;
      ReportNoMemoryAt(__FILE__, __LINE__);
    }
    if (bitmap) DeleteObject(bitmap);
    TextDeselectFont(dc, b);
  }
  DeleteDC(dc);
  return coverage;
}

ObjectNode* TextRenderObject(DocRecord* record, DrawContext* ctx, const LOGFONTA* font,
                             TextEditBuffer* b, int family, int pointSize, int antiAlias,
                             RectL* out) {
  if (!record) return nullptr;
  const ImageHeader* top = NodeTop(record->objects)->bitmap;
  if ((top && top->type == IMG_BITS1) ||
      (record->colorMode == DOC_MODE_PALETTED && record->editMode == 0))
    antiAlias = 0;
  RectL where = {};
  ImageHeader* coverage = TextRenderCoverage(font, b, antiAlias, &where);
  if (!coverage) return nullptr;
  ObjectNode* node = NodeCreateLike(record, NodeTop(record->objects), &where, 1);
  auto* style = static_cast<TextObjectRec*>(MemAlloc(sizeof(TextObjectRec)));
  auto* codes = static_cast<uint16_t*>(MemAlloc((size_t(b->count) + 1) * sizeof(uint16_t)));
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
  ImgPaintBox(ctx, node->bitmap, 0, 0, coverage->width, coverage->height, &paint);
  ImgFree(node->nodeMask);
  node->nodeMask = coverage;
  node->box = node->rect;
  NodeComputeBox(node, record->width, record->height);

  std::memset(style, 0, sizeof *style);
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

  DocAppendObject(record, node);
  DocAttachMask(record, node);
  DocSelectAll(record, 0);
  node->selected = 1;
  DocSetModified(record, 1);
  RectL changed = node->rect;
  RectL taken;
  if (DocMakeOnlyEditable(&taken, record, node)) RectUnion(&changed, &changed, &taken);
  DocUpdateCoverage(record, &changed);
  *out = changed;
  return node;
}
