// The brush families' variant thumbnails: the variant's 32 x 32 cell of the family's strip
// (bitmaps 2843-2845) fitted to a button, kept in a thumbnail cache until the cache is freed.
// Three caches exist, list 200 (the brush page), list 201 (the brush stroke dialog) and list 202
// (the property bar's variant picker). GUI thread only.
#pragma once
#include "platform/base/types.h"

struct DRAWITEMSTRUCT;
struct ImageHeader;

inline constexpr int THUMBS_PAGE = 200, THUMBS_STROKE_DIALOG = 201, THUMBS_BAR_PICKER = 202;

// The cache `list` made with `count` empty slots (any it held freed first): false when memory
// runs out or the list is neither of the two.
bool ThumbCacheCreate(int list, int count);
// Slot `i`, null when empty or outside the cache.
ImageHeader* ThumbCacheGet(int list, int i);
// The cache takes the image into slot `i` (freeing what the slot held); an image for a slot
// outside the cache is freed at once.
void ThumbCachePut(int list, int i, ImageHeader* image);
// Frees every cached image, the slots and the strip the list drew from.
void ThumbCacheFree(int list);

// The strip bitmap of the brush family tool (34526-34528), 0 for another tool.
UINT VariantStripId(int tool);

// Draws variant `index` of the family of `tool` into the owner-drawn button `item` as a 3D
// well, pressed when `pressed`; an index at or past `count` is an empty light grey well. The
// thumbnail comes from, or goes into, cache `list`.
void DrawVariantThumb(const DRAWITEMSTRUCT* item, int list, int tool, int index, int count,
                      bool pressed);
// The same keeping the thumbnail in cache slot `slot` (a cache shared by two families).
void DrawVariantThumbAt(const DRAWITEMSTRUCT* item, int list, int slot, int tool, int index,
                        int count, bool pressed);
// The thumbnail alone fitted to `r`, kept in slot `slot` of cache `list`; a negative slot makes
// it for this drawing only, and a cache not made keeps not even the strip after it.
void DrawVariantImage(HDC dc, const RECT& r, int list, int slot, int tool, int index);
