// The button glyphs of every bar: one renderer (g_glyphRenderer, made by the toolbar module's
// start) holds the glyph strips loaded with their greys and black mapped to the system button
// colours, and draws a cell into a button rectangle in the look of a button state. Every look
// is made with raster operations through a monochrome mask, in the system colours of now.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/ui/ui_kit.h"
#include "platform/base/types.h"

enum GlyphFlags : UINT {
  GLYPH_CHECKED = 0x0001,        // moved one pixel; background dithered unless disabled
  GLYPH_PRESSED = 0x0002,        // sunken frame, moved one pixel
  GLYPH_DISABLED = 0x0004,       // embossed in highlight and shadow
  GLYPH_INDETERMINATE = 0x0008,  // flat in the shadow colour
  GLYPH_FRAME = 0x0040,          // face and 3D frame first
  GLYPH_DROP_ARROW = 0x1000,     // the drop-down arrow in the bottom-right corner
};

inline constexpr UINT GLYPH_SET2_ROW = 1000;  // rows from here address the second set
inline constexpr int USER_GLYPH_BYTES = 128;  // 16 x 16 at 4 bits, top row first

// A bitmap of the resource module, loaded on demand.
class CGlyphBitmap {
 public:
  virtual ~CGlyphBitmap();
  virtual void Load() {}
  virtual void BuildColorMap();
  void Free();

  HBITMAP handle = 0;
  UINT resourceId = 0;
};

// A grid of equal cells; cell (row, column) is at (column x cellWidth, row x cellHeight).
class CGlyphStrip : public CGlyphBitmap {
 public:
  void Load() override;
  // Scale 2 when the rectangle is at least twice the cell both ways.
  void DrawCell(HDC dc, RECT rect, int row, int column, UINT flags);
  void DrawSplitCell(HDC dc, const RECT& rect, int row, int column, UINT upperFlags,
                     UINT lowerFlags);
  // The cell as a user glyph (USER_GLYPH_BYTES), indexed into the user glyph colours.
  void ExtractCell(uint8_t* buffer, int row, int column);

  int cellWidth = 0;
  int cellHeight = 0;
};

// A plain picture addressed by source rectangles.
class CImageStrip : public CGlyphBitmap {
 public:
  void Load() override;
};

class CGlyphRenderer {
 public:
  CGlyphRenderer();
  ~CGlyphRenderer();
  CGlyphRenderer(const CGlyphRenderer&) = delete;
  CGlyphRenderer& operator=(const CGlyphRenderer&) = delete;

  void SetCellSizes(int largeWidth, int largeHeight, int smallWidth, int smallHeight);
  // The second set defaults to 21763 / 21764; the image strip to large2, or 21764.
  void LoadBitmaps(UINT large, UINT small, UINT large2, UINT small2, UINT image, UINT unused);
  // The strip of `row`'s set and size (small cells: 16 x 16, else 24 x 24).
  CGlyphStrip* StripFor(UINT row, bool smallCells);
  void DrawGlyph(HDC dc, const RECT& rect, UINT row, int column, UINT flags, bool smallCells);
  void DrawSplitGlyph(HDC dc, const RECT& rect, UINT row, int column, UINT upperFlags,
                      UINT lowerFlags, bool smallCells);
  void DrawFrame(HDC dc, RECT& rect, UINT flags);
  void DrawImage(HDC dc, const RECT& rect, const RECT& source, bool enabled, bool skip);
  void DrawUserGlyph(HDC dc, const RECT& rect, const uint8_t* glyph, int size, UINT flags,
                     bool smallCells);
  void ExtractUserGlyph(uint8_t* buffer, int size, UINT row, int column);
  // After a system colour change: brushes, pens, colour map and every strip again.
  void ReloadAll();
  // Bitmap `resourceId` of the resource module as a strip of `cellWidth` x `cellHeight` cells
  // (a picture of a settings page that a bar button shows too), kept and reloaded with the
  // strips above; one strip a bitmap, its cell size that of the first call.
  CGlyphStrip* PictureStrip(UINT resourceId, int cellWidth, int cellHeight);

  CGlyphStrip largeStrip, smallStrip, largeStrip2, smallStrip2;
  CImageStrip imageStrip;
  std::vector<std::unique_ptr<CGlyphStrip>> pictureStrips;
  // The 16-colour top-down DIB header of user glyphs; entries 12-15 are the system's shadow,
  // highlight, face and button text.
  BITMAPINFO* userGlyphInfo = nullptr;
};

extern CGlyphRenderer* g_glyphRenderer;

// Resource colours black, 0xC0C0C0, 0x808080 and white to button text, face, shadow and
// highlight (in colour-table order); built by GlyphBuildColorMap.
inline constexpr int GLYPH_COLOR_MAP_COUNT = 4;
extern UiColorMapEntry g_glyphColorMap[GLYPH_COLOR_MAP_COUNT];
void GlyphBuildColorMap();

// Draws `source` of `bitmap` into `dest` in the look of `flags`, scaled by (scaleX, scaleY).
void GlyphDraw(CGlyphBitmap* bitmap, HDC dc, const RECT& dest, const RECT& source, UINT flags,
               int scaleX, int scaleY);
// Face and 3D frame (sunken when pressed or checked); `rect` shrinks inside it.
void GlyphDrawFrame(HDC dc, RECT& rect, UINT flags);
// Into the mask context: black where the glyph has ink (neither face nor highlight).
void GlyphBuildMask(int offsetX, int offsetY, int width, int height, int srcX, int srcY,
                    int srcWidth, int srcHeight, int scaleX, int scaleY);
// A checkerboard brush of button face and highlight; it replaces the previous one.
HBRUSH GlyphMakeHalftoneBrush();
void GlyphDrawDropArrow(HDC dc, const RECT& rect, bool enabled);
void GlyphSetPixel4(int index, int value, uint8_t* buffer);
int GlyphGetPixel4(int index, const uint8_t* buffer);
