// The geometry of dragging the preview's current item: the new rectangle for a mouse offset by
// the handle held (symmetric and proportional resizing, the minimum size, the bounds on the
// sheet, Ctrl snapping), and the turn of a colour bar between the side and the top and bottom
// margins. The caller writes the rectangle into the layout page; nothing here changes the job
// except the bar's orientation.
#pragma once
#include <cstdint>

#include "print/preview/placed_items.h"

// The smallest width or height an item is resized to: 0.01 inch.
inline constexpr int32_t ITEM_MIN_SIZE = 2540;
// How far short of the printable area's far edge an item stays while the job tiles.
inline constexpr int32_t ITEM_TILE_INSET = 20320;

struct ItemDragInput {
  int32_t handle;  // the code of the handle held
  int32_t dx, dy;  // the mouse offset from the drag's start in layout units, y down
  int shift;
  int ctrl;
};

// Left, top, width and height in sheet coordinates (from the sheet's top-left corner, y down).
struct ItemBox {
  int32_t x, y, width, height;
};

// The current item's rectangle for the offset, from the edit state's dragRect; 0 when this
// mouse position breaks a bound in a constrained mode and nothing is to be written.
int DragItem(const PreviewEditState* state, const PrintJob* job, const ItemDragInput& input,
             ItemBox* out);

// When the current item is a colour bar and the layout point (sheet coordinates, y down) lies in
// a margin strip that asks for the other orientation: turns the bar through the job, turns
// dragRect about its centre and sets `*start` to that centre (sheet coordinates, y down), the
// point the drag now counts from, so that the bar stays centred under the pointer. 1 when the
// bar turned.
int TurnColourBar(PreviewEditState* state, PrintJob* job, const POINT& layoutPoint, POINT* start);
