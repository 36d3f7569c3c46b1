// The items the preview places on the sheet: the pages (image items) and the plates' colour
// bars (colour-bar items), rebuilt by every layout pass of the sheet painter, with their handles,
// their selection and the reference rectangles the layout page edits. The edit state owns its
// item array; the preview that opens on a job makes the state and frees it when it closes.
#pragma once
#include <cstdint>

#include "platform/gdi/gdi_types.h"
#include "print/print_rect.h"

struct DevRecord;
struct PrintJob;
struct PrintPageRec;

inline constexpr int ITEM_HANDLES = 17;
inline constexpr int32_t ITEM_HANDLE_SIZE = 9;

// Handle codes: edge bits (window orientation, y down), corners combine two; the body is all
// four; a code + 16 is an inactive marker at the place of the active handle.
inline constexpr int32_t HANDLE_BOTTOM = 1;
inline constexpr int32_t HANDLE_RIGHT = 2;
inline constexpr int32_t HANDLE_TOP = 4;
inline constexpr int32_t HANDLE_LEFT = 8;
inline constexpr int32_t HANDLE_BODY = 15;
inline constexpr int32_t HANDLE_MARKER = 16;

enum : int32_t { ITEM_IMAGE = 0, ITEM_COLOUR_BAR = 1 };

struct ItemHandle {
  int32_t code;
  RECT rect;  // window pixels
  int32_t enabled;
};

struct PlacedItemRec {
  RECT pixelRect;      // normalised, right and bottom one past the item
  RECT outlineRect;    // the outline last drawn; the old place while a drag moves the item
  PrnRect layoutRect;  // sheet units, y up from the sheet's centre
  PrnRect lastOutline;  // the tracked outline drawn last (sheet units), empty when none
  int32_t selected;
  ItemHandle handles[ITEM_HANDLES];
  int32_t kind;
  int32_t tag;        // image item: the sheet slot it fills
  int32_t pageIndex;  // image item: the index into the job's page list
  int32_t plateIndex;  // colour-bar item: the plate
};

struct PreviewEditState {
  // The current item: left, top, right, bottom from the sheet's top-left corner, y down; and
  // the page's own placement or the bar, the same way.
  PrnRect refRect;
  PrnRect nativeRect;
  int32_t count;
  int32_t capacity;
  int32_t current;  // -1 when none
  PlacedItemRec* items;
  POINT dragStart;     // pixels
  PrnRect dragRect;    // left, top, width, height of refRect when the drag began
  int32_t dragMoved;
  int32_t outlineSetting;
  int32_t outlineOff;
  int32_t dragPending;
  int32_t changed;   // the selection or the reference rectangles changed since the page showed them
  int32_t tracking;  // a drag is under way: paints draw the outlines only
  PrnRect printedArea;  // the sheet slot's rectangle of the last layout (sheet units, y up)
};

// A zeroed state with no current item, or null.
PreviewEditState* PreviewEditStateCreate();
void PreviewEditStateFree(PreviewEditState* state);

void ClearPlacedItems(PreviewEditState* state);
// Appends an item of the layout rectangle (sheet units) converted through the device; null when
// the array cannot grow.
PlacedItemRec* AddImageItem(PreviewEditState* state, const PrnRect& layoutRect, DevRecord* device,
                            int32_t tag, int32_t pageIndex);
// Appends the colour bar of the plate where the job places it, only its body and markers enabled.
PlacedItemRec* AddColourBarItem(PreviewEditState* state, PrintJob* job, DevRecord* device,
                                int32_t plateIndex);
// A sheet rectangle (y up, centred) measured from the sheet's top-left corner, y down, and back.
PrnRect PreviewToSheetCorner(const PrintJob* job, const PrnRect& rect);
PrnRect PreviewFromSheetCorner(const PrintJob* job, const PrnRect& rect);
// The record of the page at a position of the job's page list (its own rectangle is the page at
// 100 per cent, sheet units, y up); null without a page.
const PrintPageRec* PreviewPageRecAt(const PrintJob* job, int32_t position);
// Where the page at a position of the job's page list is placed (sheet units, y up): its
// placement, or its own rectangle while the placement is empty, where the tiles print it when the
// job tiles; zero without a page.
PrnRect PreviewPagePlacement(const PrintJob* job, int32_t position);
// The placement flags (PLACE_*) of the page at a position of the job's page list; 0 without one.
uint32_t PreviewPagePlacementFlags(const PrintJob* job, int32_t position);
// The handle squares of an item from its pixel rectangle.
void PlacedItemPlaceHandles(PlacedItemRec* item);

// The current item's rectangles for the layout page (item 0 first becomes current for a job of
// one page a sheet); nothing without an item.
void UpdateReferenceRects(PreviewEditState* state, PrintJob* job);
// Which handles of every item answer the mouse, by the job's layout and its pages' placement flags.
void UpdateHandleStates(PreviewEditState* state, PrintJob* job);
// The code of the enabled handle of a selected item under the point, 0 when none.
int32_t HitHandle(const PreviewEditState* state, POINT point);
// Selects the topmost item under the point (toggling it with `toggle`); whether a selection
// changed.
int SelectAtPoint(PreviewEditState* state, POINT point, int toggle);
// Selects every item wholly inside the band (pixels); whether one was selected.
int SelectInBand(PreviewEditState* state, const RECT& band);
// Tab and Shift+Tab: the next or previous item becomes current and the only one selected;
// whether anything changed.
int SelectNext(PreviewEditState* state, int backwards);
void DeselectAll(PreviewEditState* state);
