// The brush family page's variant choice: the sixteen variant buttons of the grid, the four
// buttons of the recently used variants, the grid toggle and the layout it sets. GUI thread only.
#pragma once
#include "platform/base/types.h"

struct ToolState;
struct DRAWITEMSTRUCT;

inline constexpr int PAGE_VARIANT_FIRST = 510, PAGE_VARIANT_LAST = 525, PAGE_VARIANT_LAST_ROW = 522,
                     PAGE_RECENT_FIRST = 340, PAGE_RECENT_LAST = 343, PAGE_GRID_TOGGLE = 526,
                     PAGE_NIB_FRAME = 527, PAGE_GRID_FRAME = 528;

// The family's recent variants into the property bar's shared state, the buttons' faces, the
// grid toggle (disabled for the clone brushes) and the layout of the state's grid mode.
void BrushVariantRowInit(HWND page, const ToolState* state);
// The faces again from the shared state: the recent row and the pressed variant button.
void BrushVariantRowRead(HWND page);
// Draws a variant button as a well, pressed for the current variant and light grey past the
// family's count, or a recent button raised; false for another item.
bool BrushVariantRowDraw(const DRAWITEMSTRUCT* item);
// A WM_COMMAND of a variant, recent or grid button: true when it was one of them.
bool BrushVariantRowCommand(HWND page, WPARAM wParam, ToolState* state);
// In grid mode the variant buttons show and the nib controls hide, outside it the reverse;
// the controls below then move together so that their top lies 5 pixels below the grid's
// last row, or 2 pixels below the grid's frame.
void BrushPageLayout(HWND page, int grid);
