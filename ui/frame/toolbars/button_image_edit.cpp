#include "ui/frame/toolbars/button_image_edit.h"

#include "ui/frame/toolbars/glyph_renderer.h"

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
  return palette.colors[index & 0x0F];
}

int GlyphPaletteFindColor(const CGlyphPalette& palette, COLORREF color) {
  for (int i = 0; i < 16; ++i)
    if (palette.colors[i] == color) return i;
  return 0;
}

void CButtonPageList::Add(const ButtonUndoStep& step) {
  steps.resize(applied);
  steps.push_back(step);
  applied = steps.size();
}

void CButtonPageList::UndoStroke(const Apply& apply) {
  while (applied > 0) {
    const ButtonUndoStep& step = steps[--applied];
    apply(step.action, step.oldValue);
    if (step.strokeStart) break;
  }
}

void CButtonPageList::RedoStroke(const Apply& apply) {
  if (applied == steps.size()) return;
  do {
    const ButtonUndoStep& step = steps[applied++];
    apply(step.action, step.newValue);
  } while (applied < steps.size() && !steps[applied].strokeStart);
}

void CButtonPageList::RemoveAll() {
  steps.clear();
  applied = 0;
}
