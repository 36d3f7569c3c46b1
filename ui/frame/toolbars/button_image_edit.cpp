/*
 * Moves 4-bit pixels between a button image and its editing canvas, looks up colours among 16,
 * keeps the undo history and checks bitmap files before their rows are used. The history is one
 * vector with a count of applied steps: undo walks the count down, redo walks it up, and adding a
 * step cuts off whatever lies beyond it. Each step is carried out by the caller's function, so the
 * list itself gives no meaning to an action.
 */
#include "ui/frame/toolbars/button_image_edit.h"

#include <cstring>

#include "ui/frame/toolbars/glyph_renderer.h"

namespace {

constexpr size_t FILE_HEADER_BYTES = 14;
constexpr uint16_t BITMAP_FILE_TYPE = 0x4D42;

uint32_t Read32(const uint8_t* p) {
  // Assembled low byte first from single bytes, so p needs no alignment.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

// x and y must lie in 0..32, since nothing here checks them: at 32 the last column is 47, and one
// more would spill into the next row. At (16, 16) the first pixel goes to index 16 * 48 + 16 =
// 784.
void ButtonCanvasWrite(uint8_t* canvas, const uint8_t* image, int x, int y) {
  for (int r = 0; r < BUTTON_IMAGE_SIDE; ++r)
    for (int c = 0; c < BUTTON_IMAGE_SIDE; ++c)
      GlyphSetPixel4((y + r) * BUTTON_CANVAS_SIDE + x + c,
                     GlyphGetPixel4(r * BUTTON_IMAGE_SIDE + c, image), canvas);
}

void ButtonCanvasRead(const uint8_t* canvas, uint8_t* image, int x, int y) {
  for (int r = 0; r < BUTTON_IMAGE_SIDE; ++r)
    for (int c = 0; c < BUTTON_IMAGE_SIDE; ++c)
      GlyphSetPixel4(r * BUTTON_IMAGE_SIDE + c,
                     GlyphGetPixel4((y + r) * BUTTON_CANVAS_SIDE + x + c, canvas), image);
}

void ButtonImageFill(uint8_t* buffer, int pixels, int value) {
  for (int i = 0; i < pixels; ++i) GlyphSetPixel4(i, value, buffer);
}

void GlyphPaletteMake(CGlyphPalette* palette, const RGBQUAD* entries) {
  for (int i = 0; i < 16; ++i)
    palette->colors[i] = RGB(entries[i].rgbRed, entries[i].rgbGreen, entries[i].rgbBlue);
}

COLORREF GlyphPaletteColor(const CGlyphPalette& palette, int index) {
  // The mask keeps the index inside the table: 17 reads entry 1.
  return palette.colors[index & 0x0F];
}

int GlyphPaletteFindColor(const CGlyphPalette& palette, COLORREF color) {
  for (int i = 0; i < 16; ++i)
    if (palette.colors[i] == color) return i;
  return 0;
}

void CButtonPageList::Add(const ButtonUndoStep& step) {
  // applied never exceeds the size, so this can only shorten the list.
  steps.resize(applied);
  steps.push_back(step);
  applied = steps.size();
}

void CButtonPageList::UndoStroke(const Apply& apply) {
  while (applied > 0) {
    // `step` refers into the vector and is read again after the call, so apply must not add to the
    // list or clear it. With stroke starts 1,0,0,1,0 and all five applied, one undo leaves 3
    // applied and the next leaves 0.
    const ButtonUndoStep& step = steps[--applied];
    apply(step.action, step.oldValue);
    if (step.strokeStart) break;
  }
}

void CButtonPageList::RedoStroke(const Apply& apply) {
  if (applied == steps.size()) return;
  // The first step is itself a stroke start, so the test for a start comes only after it has been
  // applied.
  do {
    const ButtonUndoStep& step = steps[applied++];
    apply(step.action, step.newValue);
  } while (applied < steps.size() && !steps[applied].strokeStart);
}

void CButtonPageList::RemoveAll() {
  steps.clear();
  applied = 0;
}

bool ButtonBitmapFileCheck(const uint8_t* file, size_t bytes, DibLayout* layout,
                           uint32_t* dataOffset) {
  if (bytes < FILE_HEADER_BYTES + sizeof(BITMAPINFOHEADER)) return false;
  if ((file[0] | file[1] << 8) != BITMAP_FILE_TYPE || Read32(file + 2) != bytes) return false;
  const uint32_t offset = Read32(file + 10);
  BITMAPINFOHEADER header;
  std::memcpy(&header, file + FILE_HEADER_BYTES, sizeof header);
  // The subtraction cannot wrap, because the size check at the top guarantees more bytes than the
  // file header.
  if (header.biSize < sizeof header || header.biSize > bytes - FILE_HEADER_BYTES) return false;
  // The masks of a bit-field image follow the header.
  if (header.biCompression == BI_BITFIELDS &&
      FILE_HEADER_BYTES + (header.biSize > 40 ? header.biSize : 40) + 12 > bytes)
    return false;
  // The header with the masks that may follow it, aligned.
  uint32_t aligned[40] = {};
  const size_t take = bytes - FILE_HEADER_BYTES < sizeof aligned ? bytes - FILE_HEADER_BYTES
                                                                 : sizeof aligned;
  std::memcpy(aligned, file + FILE_HEADER_BYTES, take);
  // The buffer holds 160 bytes and the masks take 12, so headers above 148 bytes are refused.
  if (header.biSize + 12 > sizeof aligned) return false;
  if (!DibReadHeader(reinterpret_cast<const BITMAPINFOHEADER*>(aligned), DIB_RGB_COLORS, layout))
    return false;
  // The colour table lies before the rows, and the rows inside the file.
  if (uint64_t(FILE_HEADER_BYTES) + layout->headerBytes + layout->colorBytes > offset) return false;
  // Summed in 64 bits, so a huge offset cannot wrap round and pass. A refusal here leaves layout
  // filled in but dataOffset untouched.
  if (uint64_t(offset) + layout->imageBytes > bytes) return false;
  *dataOffset = offset;
  return true;
}
