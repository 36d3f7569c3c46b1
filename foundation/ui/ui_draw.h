// Drawing the program's own 3D buttons and arrow glyphs in the current system colours, read at
// each call: borders, faces, small and large arrows, text buttons. Every area and line is
// filled with UiFillSolidRect in the context's background colour, which each drawing function
// saves first and restores at the end. Rectangles are left, top, right, bottom, right and
// bottom exclusive. GUI thread only.
#pragma once
#include "platform/gdi/gdi_types.h"

// The button state word.
inline constexpr UINT UIB_LATCHED = 0x1;      // latched down (a toggle that is on)
inline constexpr UINT UIB_PUSHED = 0x2;       // pushed (a momentary press)
inline constexpr UINT UIB_DISABLED = 0x4;
inline constexpr UINT UIB_GREYGLYPH = 0x8;    // a bitmap glyph drawn as a shadow silhouette
inline constexpr UINT UIB_PLAINFACE = 0x10;   // latched keeps the face, dithers the glyph's back
inline constexpr UINT UIB_SQUARE = 0x20;      // the default frame has square corners
inline constexpr UINT UIB_DEFAULT = 0x40;     // default-button frame
inline constexpr UINT UIB_GLYPH_RIGHT = 0x100;
inline constexpr UINT UIB_GLYPH_DOWN = 0x200;
inline constexpr UINT UIB_GLYPH_LEFT = 0x400;
inline constexpr UINT UIB_GLYPH_UP = 0x800;
inline constexpr UINT UIB_GLYPH_CORNER = 0x1000;
inline constexpr UINT UIB_GLYPH_MASK = 0x1F00;
inline constexpr UINT UIB_KEEPDARK = 0x2000;  // grey reduction keeps dark red and dark magenta
inline constexpr UINT UIB_GLYPH_BAR = 0x4000;  // an arrow glyph gets a bar beyond its tip

// A disabled latched state becomes disabled pushed.
UINT UiNormalizeState(UINT state);
// Latched, not plain-faced, and the context tells button shadow from button text.
bool UiIsDarkLatched(HDC dc, UINT state);

// Fills the box with the context's background colour (an opaque text-out of no text).
void UiFillSolidRect(HDC dc, int x, int y, int width, int height);

// A picture of a strip of 16-pixel cells drawn over whatever lies under it: in row `row`, the
// third cell black where the picture covers (filled with the context's brush), the second black
// where its dark pixels go, the first its light pixels on black.
void UiDrawMaskedCell(HDC dc, int x, int y, int width, int height, HDC cells, int row);

// The raised or sunken border with its face filled; `innerOut` (may be null) gets the inside.
void UiDrawBorder3D(HDC dc, const RECT* rect, RECT* innerOut, UINT state);
// The border, then the inside filled once more in the face colour.
void UiDrawButtonFace(HDC dc, const RECT* rect, RECT* innerOut, UINT state);
// The face, then the small arrow of the state's glyph kind inside it.
void UiDrawButton(HDC dc, const RECT* rect, UINT state);
// The face, the text in the shared UI font (which stays selected) left in the inside, and a
// small arrow in an 8 x 8 box at the inside's right.
void UiDrawTextButton(HDC dc, const RECT* rect, UINT state, LPCSTR text);
// A small arrow (right, down, left or up) centred in the rectangle, with a bar beyond its tip
// for UIB_GLYPH_BAR, embossed when disabled; other glyph kinds draw nothing.
void UiDrawButtonGlyph(HDC dc, const RECT* rect, UINT state);
// The flyout mark: a square in the bottom-right corner sized from the UI font, filled by
// UiDrawLargeGlyph.
void UiDrawArrowGlyph(HDC dc, const RECT* rect, UINT state);
// A large arrow or corner triangle filling the square: an outer shape in the highlight colour
// and an inner one in the ink colour.
void UiDrawLargeGlyph(HDC dc, const RECT* square, UINT state);
