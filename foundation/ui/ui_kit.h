// The drawing kit: a cache of a module's 16-colour bitmap resources whose colour tables were
// mapped to the system colours when they were loaded, and the drawing of those bitmaps as
// button glyphs (embossed when disabled, on a checkerboard when latched). A kit is a tagged
// record list: tag 0 holds its module, the system colours of its bitmaps and the reduction
// mode; every other tag is a bitmap resource id holding the loaded bitmap's handle (0 after a
// purge). Bitmaps are reloaded only after the system colours or the mode changed. The kit owns
// its bitmaps; UiKitDestroy deletes them. GUI thread only.
#pragma once
#include <cstdint>

#include "foundation/memory/mem_block.h"
#include "foundation/ui/ui_draw.h"

using UiKit = MemBlock;

// One entry of a colour map. Colours are in colour-table order (0x00RRGGBB); `source` is a
// system colour index, or with a literal load a colour in 0x00BBGGRR order.
struct UiColorMapEntry {
  uint32_t from;
  uint32_t to;  // written by the loader
  uint32_t source;
};

// The tag-0 record of a kit.
struct UiKitColors {
  HINSTANCE module;
  uint32_t colors[6];  // button text, shadow, face, highlight, highlight, window
  int32_t mapMode;
};

// The program's reduction switch: UI_KIT_REDUCE_GREYS reduces bitmap colour tables to greys
// before mapping; the program keeps the bitmaps' colours.
inline constexpr int UI_KIT_REDUCE_GREYS = 0;
inline constexpr int UI_KIT_KEEP_COLORS = 1;
extern int g_uiKitMapMode;
// The default map: black, dark grey, light grey and white to button text, shadow, face and
// highlight. The glyph map of centred glyphs: dark magenta to the face, dark red to the
// highlight colour.
inline constexpr int UI_KIT_SYS_MAP_COUNT = 4;
inline constexpr int UI_KIT_GLYPH_MAP_COUNT = 2;
extern UiColorMapEntry g_uiKitSysColorMap[UI_KIT_SYS_MAP_COUNT];
extern UiColorMapEntry g_uiKitGlyphColorMap[UI_KIT_GLYPH_MAP_COUNT];

// A kit of `module`'s bitmaps; the first kit also makes the two memory contexts and the
// halftone brush that all kits share (null when a context cannot be made).
UiKit* UiKitCreate(HINSTANCE module);
// Deletes the kit's bitmaps and the kit; the last kit also deletes the shared objects. 1.
int UiKitDestroy(UiKit* kit);
bool UiKitIsValid(UiKit* kit);
HINSTANCE UiKitGetInstance(UiKit* kit);

// 1 when bitmap `id` is in the kit afterwards (loaded with the default map if it was not).
int UiKitLoadBitmap(UiKit* kit, UINT id);
void UiKitFreeBitmap(UiKit* kit, UINT id);
// The cached bitmap of `id`, else `id` loaded with the map given and kept. The cache is keyed
// by id alone: another map gets the bitmap of the first until the next purge.
HBITMAP UiKitGetBitmap(UiKit* kit, UINT id, UiColorMapEntry* map, int count, UINT reduceFlags,
                       int literal);
// Purge the bitmaps when the system colours (UiKitSyncColors, which also remakes the halftone
// brush) or the reduction mode (UiKitSyncMapMode, 1 when it purged) changed.
void UiKitSyncColors(UiKit* kit);
int UiKitSyncMapMode(UiKit* kit);
void UiKitSetMapMode(UiKit* kit);

// Loads bitmap `id` of `module` with its 16 colour-table entries reduced (in the reducing mode)
// and mapped; null when it is missing or damaged.
HBITMAP UiLoadMappedBitmap(HINSTANCE module, UINT id, UiColorMapEntry* map, int count,
                           UINT reduceFlags, int literal);
// Black, dark grey, light grey, white (and dark red and magenta with UIB_KEEPDARK) stay; any
// other colour becomes black, dark grey or white by red + 2 x green + blue.
uint32_t UiReduceToGreys(uint32_t colour, UINT flags);
// An 8 x 8 checkerboard of button face and button highlight.
HBITMAP UiMakeCheckerBitmap();
void UiKitMakeHalftoneBrush();
void UiKitFreeHalftoneBrush();
HBRUSH UiKitHalftoneBrush();

// A button face with the glyph (srcX, srcY, width, height) of bitmap `id` in it (0 width or
// height: the bitmap's own).
void UiKitDrawButton(UiKit* kit, HDC dc, const RECT* rect, UINT id, int srcX, int srcY,
                     int width, int height, UINT state);
// The glyph centred in the button's inside `rect`, magnified twice when the inside is at least
// twice its size; embossed when disabled, a silhouette with UIB_GREYGLYPH, on the face
// checkerboard (or in the shadow colour) when latched; with a glyph kind the flyout mark.
void UiKitDrawGlyph(UiKit* kit, HDC dc, const RECT* rect, UINT id, int srcX, int srcY,
                    int width, int height, UINT state);
// A glyph of a two-row strip (the first row, else the second) centred in `rect`, doubled when
// it fits twice, with the glyph map.
void UiKitDrawGlyphCentered(UiKit* kit, HDC dc, const RECT* rect, UINT id, int srcX, int srcY,
                            int width, int height, int firstRow);
// Copies part of bitmap `id`, loaded with `fromColour` turned into a system colour, to (x, y).
void UiKitBlit(UiKit* kit, HDC dc, int x, int y, int width, int height, UINT id, int srcX,
               int srcY, uint32_t fromColour, int sysColourIndex);
