// The data behind the pixel editor of a tool button's image: the 48 x 48 canvas that the
// 16 x 16 image is a window onto, the 16 colours of the button glyphs, and the undo history of
// whole strokes. Plain records; no windows.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/dib.h"
#include "platform/gdi/gdi_types.h"

inline constexpr int BUTTON_IMAGE_SIDE = 16, BUTTON_IMAGE_PIXELS = 256;
inline constexpr int BUTTON_CANVAS_SIDE = 48, BUTTON_CANVAS_BYTES = 48 * 48 / 2;
// The view offset runs 0..32 in both directions and starts with the image centred.
inline constexpr int BUTTON_VIEW_MAX = 32, BUTTON_VIEW_START = 16;
// Undo actions beside a cell index: the vertical and the horizontal view offset.
inline constexpr int32_t BUTTON_STEP_VIEW_Y = 10000, BUTTON_STEP_VIEW_X = 10001;

// The image into the canvas at (x, y), and back.
void ButtonCanvasWrite(uint8_t* canvas, const uint8_t* image, int x, int y);
void ButtonCanvasRead(const uint8_t* canvas, uint8_t* image, int x, int y);
// Every one of `pixels` 4-bit pixels set to `value`.
void ButtonImageFill(uint8_t* buffer, int pixels, int value);

// The 16 colours of a glyph header's colour table, in order.
struct CGlyphPalette {
  COLORREF colors[16];
};
void GlyphPaletteMake(CGlyphPalette* palette, const RGBQUAD* entries);
COLORREF GlyphPaletteColor(const CGlyphPalette& palette, int index);
// The first entry equal to `color`, 0 when none is.
int GlyphPaletteFindColor(const CGlyphPalette& palette, COLORREF color);

// A bitmap file of `bytes` bytes: the file header's type and size, an information header we
// take, and its rows inside the file. Gives the layout and the offset of the rows; false for
// anything else.
bool ButtonBitmapFileCheck(const uint8_t* file, size_t bytes, DibLayout* layout,
                           uint32_t* dataOffset);

struct ButtonUndoStep {
  int32_t action;  // a cell 0..255, or BUTTON_STEP_VIEW_Y / _X
  int16_t oldValue, newValue;
  int32_t strokeStart;  // the first step of a stroke
};

// Steps oldest first; the first `applied` of them are in effect.
class CButtonPageList {
 public:
  using Apply = std::function<void(int32_t action, int value)>;
  // Drops every step that could be redone, then adds `step` as the newest applied one.
  void Add(const ButtonUndoStep& step);
  // Takes back the newest stroke: old values, newest first, down to its first step.
  void UndoStroke(const Apply& apply);
  // Applies the next stroke again: new values, oldest first, up to the next stroke's start.
  void RedoStroke(const Apply& apply);
  void RemoveAll();
  size_t Applied() const { return applied; }
  size_t Count() const { return steps.size(); }

 private:
  std::vector<ButtonUndoStep> steps;
  size_t applied = 0;
};
