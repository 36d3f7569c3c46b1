/*
 * Sets up, scrolls, selects in and paints the palette view, and paints the blend grid of mode 13
 * with the same cell drawing. PalViewSetup picks the palette, then works out counts, sizes,
 * selection and first line in that order, since each step uses the ones before it. From then on
 * firstLine, thumb and selection are the shared state: scrolling and presses change them and
 * invalidate, and PalViewPaint derives the entry in each cell from them. The picker owns its
 * private context, cell images and drawing context, which PalViewFree releases; a palette given by
 * the caller is only borrowed.
 */
#include "color/ui/picker_palette_view.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "color/cms_context.h"
#include "color/cms_convert.h"
#include "color/cms_table.h"
#include "color/convert.h"
#include "color/model_convert.h"
#include "color/pal_file.h"
#include "color/pal_kind.h"
#include "color/ui/context_palette.h"
#include "color/ui/picker_blend.h"
#include "color/ui/picker_geometry.h"
#include "color/ui/picker_marks.h"
#include "color/ui/picker_palette_msgs.h"
#include "color/ui/picker_palette.h"
#include "color/ui/picker_wnd.h"
#include "foundation/res_string.h"
#include "foundation/ui/ui_draw.h"
#include "foundation/ui/ui_resources.h"
#include "platform/controls/controls.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text.h"
#include "platform/base/codepage.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/scroll.h"
#include "platform/user/window.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "raster/screen/display_draw.h"

namespace {

constexpr UINT STR_SHOW_NAMES = 14645;
constexpr int CHECK_BOX_HEIGHT = 16;
// The limit under which DarkSwatch calls a swatch dark.
constexpr int NAME_CONTRAST = 170;

// Indexes into cellImages, one image for each family of colour models.
enum : int { IMAGE_RGB = 0, IMAGE_CMYK = 1, IMAGE_LAB = 2 };

// Made on first need and kept until PalViewFree. The allocation does not throw, so callers must be
// ready for null.
ColorContext* PrivateContext(PickerState* state) {
  if (!state->privateContext) {
    state->privateContext = new (std::nothrow) ColorContext{};
    if (state->privateContext) {
      state->privateContext->owner = state->window;
      state->privateContext->currentKind = 7;
    }
  }
  return state->privateContext;
}

// The kinds loaded into the picker's private context, which leaves the caller's own lists alone.
bool LoadedKind(int kind) { return (kind >= 1 && kind <= 3) || (kind >= 7 && kind <= 16); }

// Which palette the view shows, loaded for the picker where the record asks.
void ShowPalette(PickerState* state, const PickerSetup& s) {
  // The record's context wins; without one the picker's owner supplies the lists.
  ColorContext* given = s.context ? s.context : state->owner;
  if (LoadedKind(s.kind) || s.kind == PAL_KIND_SHARED) {
    ColorContext* own = PrivateContext(state);
    // Without a private context the view goes on showing what it showed before.
    if (!own) return;
    if (s.kind == PAL_KIND_SHARED) {
      // The picker keeps the colours it was given until it is given others.
      if (s.appendCount > 0 || own->sharedList.kind != PAL_KIND_SHARED) {
        // The old list is released before a new one takes its place in the same context.
        PalKindFree(&own->sharedList);
        own->currentKind = PAL_KIND_SHARED;
        if (s.appendCount > 0 && s.appendColors)
          PalKindAppendColors(own, s.appendColors, s.appendCount);
      }
    } else {
      PalKindFree(&own->sharedList);
      PalKindLoad(own, s.kind, nullptr);
    }
    state->shown = own;
    state->shownKind = s.kind;
  } else if (s.kind == PAL_KIND_CUSTOM || s.kind == PAL_KIND_DOCUMENT) {
    // Borrowed: edits made through the view reach the caller's own list, and PalViewFree does not
    // release it.
    state->shown = given;
    state->shownKind = s.kind;
  } else if (!state->shown) {
    // Reached for a kind not handled above when nothing is shown yet; a palette already on view
    // would simply stay.
    state->shown = given;
    state->shownKind = PAL_KIND_CUSTOM;
  }
}

void MakeCheckBox(PickerState* state) {
  // Set-up can run repeatedly, so the earlier box goes first, also when the new settings ask for
  // none.
  PickerRemoveCheckBox(state);
  if (!state->settings.checkBox) return;
  // The box is a child of the parent, thus a sibling of the picker, and is not destroyed along
  // with the picker's own children. It is created hidden; PlaceCheckBox shows it.
  const HWND parent = GetParent(state->window);
  state->checkBox = CreateWindowExA(0, "Button", ResLoadString(STR_SHOW_NAMES),
                                    WS_CHILD | BS_AUTOCHECKBOX, 0, 0, state->width,
                                    CHECK_BOX_HEIGHT, parent, HMENU(0), state->resources, nullptr);
  if (!state->checkBox) return;
  // Stores the picker's window on the box before the procedure is replaced, so that it is there
  // from the first message the new procedure gets.
  SetPropA(state->checkBox, PICKER_CHECK_BOX_PROPERTY, HANDLE(state->window));
  SetWindowLongPtrA(state->checkBox, GWLP_WNDPROC, LONG_PTR(PickerCheckBoxProc));
  SendMessageA(state->checkBox, WM_SETFONT, WPARAM(UiGetFont()), 0);
}

void PlaceCheckBox(PickerState* state) {
  if (!state->checkBox) return;
  const RECT& l = state->layout;
  // Takes the bottom 16 pixels of the layout rectangle: with a bottom of 200 the box starts at
  // 184.
  SetWindowPos(state->checkBox, 0, l.left, l.bottom - CHECK_BOX_HEIGHT, state->width,
               CHECK_BOX_HEIGHT, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // BM_SETCHECK sends no click notification, so showing the current state does not start another
  // layout change.
  SendMessageA(state->checkBox, BM_SETCHECK, state->settings.listLayout ? BST_CHECKED : 0, 0);
}

void FreeCellImages(PickerState* state) {
  // The loop variable refers to the array slot itself, so each slot is cleared and a second call
  // finds nothing to free.
  for (ImageHeader*& image : state->cellImages) {
    ImgFree(image);
    image = nullptr;
  }
}

// Three images of one cell, painted whole through the cell drawing context.
void MakeCellImages(PickerState* state, int width, int height) {
  FreeCellImages(state);
  // Keeps the images at least one pixel each way when a cell size comes out as 0.
  const int w = std::max(1, width), h = std::max(1, height);
  state->cellImages[IMAGE_RGB] = ImgCreate(IMG_RGB24, w, h, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  state->cellImages[IMAGE_CMYK] = ImgCreate(IMG_CMYK32, w, h, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  state->cellImages[IMAGE_LAB] = ImgCreate(IMG_LAB24, w, h, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  // The drawing context outlives the images: it is made once and reused whenever they are
  // replaced.
  if (!state->cellCtx) state->cellCtx = CtxCreate();
  if (state->cellCtx) CtxSetScale(state->cellCtx, 1, 1, 1, 1);
}

// Used as a divisor when an entry number becomes a line, so across and down must be at least 1.
int PerLine(const PickerState* state) {
  return state->settings.scrollAcross ? state->down : state->across;
}

// The cell area: the client rectangle inset by one, as many cells as the view shows.
RECT CellArea(const PickerState* state) {
  RECT client;
  GetClientRect(state->window, &client);
  // The one-pixel inset leaves room for the frame that PalViewPaint draws just outside the cells.
  const int left = client.left + 1, top = client.top + 1;
  return {left, top, left + state->across * state->viewCellWidth,
          top + state->down * state->viewCellHeight};
}

// The first line, in list layout at the start of its page.
int FirstShown(const PickerState* state) {
  const int first = state->firstLine;
  return state->settings.listLayout ? first - first % state->down : first;
}

RECT CellRect(const PickerState* state, int row, int column) {
  const RECT area = CellArea(state);
  const int x = area.left + column * state->viewCellWidth;
  const int y = area.top + row * state->viewCellHeight;
  return {x, y, x + state->viewCellWidth, y + state->viewCellHeight};
}

// The visible cell (row, column) of an entry; false when it is out of view.
bool CellOf(const PickerState* state, int entry, int* row, int* column) {
  const int first = FirstShown(state);
  if (state->settings.scrollAcross) {
    *row = entry % state->down;
    *column = entry / state->down - first;
  } else {
    *row = entry / state->across - first;
    *column = entry % state->across;
  }
  return *row >= 0 && *row < state->down && *column >= 0 && *column < state->across;
}

void Lines(HDC dc, int colour, std::initializer_list<POINT> points) {
  const HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colour));
  const HGDIOBJ old = SelectObject(dc, pen);
  Polyline(dc, points.begin(), int(points.size()));
  // The old pen goes back first, as a pen must not be deleted while it is selected into a device
  // context.
  SelectObject(dc, old);
  DeleteObject(pen);
}

// The swatch's raised frame: light upper left, dark lower right, two pixels wide outside it.
void Bevel(HDC dc, const RECT& s) {
  // The swatch's right and bottom are exclusive, hence +1 against -2. A swatch from 10 to 20 gets
  // its outer ring at 8 and 21 and its inner ring at 9 and 20.
  const int l = s.left - 2, t = s.top - 2, r = s.right + 1, b = s.bottom + 1;
  Lines(dc, COLOR_BTNHIGHLIGHT, {{l, b}, {l, t}, {r, t}});
  // Ends one pixel beyond the corner because the last point of a polyline is not drawn.
  Lines(dc, COLOR_3DDKSHADOW, {{r, t}, {r, b}, {l - 1, b}});
  Lines(dc, COLOR_BTNFACE, {{l + 1, b - 1}, {l + 1, t + 1}, {r - 1, t + 1}});
  Lines(dc, COLOR_BTNSHADOW, {{r - 1, t + 1}, {r - 1, b - 1}, {l, b - 1}});
}

void Outline(HDC dc, COLORREF colour, RECT r) {
  const HBRUSH brush = CreateSolidBrush(colour);
  FrameRect(dc, &r, brush);
  DeleteObject(brush);
}

// The selection: black two pixels outside the swatch, white one pixel outside.
void SelectionFrame(HDC dc, const RECT& s) {
  // These two rectangles fall on the same pixels as the bevel's rings, so the selection has to be
  // drawn after Bevel or it would be covered.
  Outline(dc, RGB(0, 0, 0), {s.left - 2, s.top - 2, s.right + 2, s.bottom + 2});
  Outline(dc, RGB(255, 255, 255), {s.left - 1, s.top - 1, s.right + 1, s.bottom + 1});
}

COLORREF ScreenColor(const ColorRec& colour) {
  ColorRec rgb = colour;
  // Black stands in when the colour has no RGB conversion.
  return ClrConvertPlain(&rgb, CLR_RGB, &colour) ? CmsPackRgb(rgb) : RGB(0, 0, 0);
}

// White names on dark swatches.
bool DarkSwatch(const ColorRec& colour) {
  ColorRec rgb = colour, hsb = colour;
  if (!ClrConvertPlain(&rgb, CLR_RGB, &colour)) return false;
  // The HSB value is made from the RGB copy, so the RGB conversion has to succeed first.
  const bool darkHsb = ClrConvertPlain(&hsb, CLR_HSB, &rgb) && hsb.comp[3] < NAME_CONTRAST;
  // Either test is enough: RGB components 1 and 2 of 100 and 60 add up to 160, below 170, so the
  // name turns white even if the HSB test says otherwise.
  return darkHsb || rgb.comp[2] + rgb.comp[1] < NAME_CONTRAST;
}

void DrawName(HDC dc, const RECT& swatch, const ColorRec& colour, const char* name) {
  char text[PAL_NAME_BYTES];
  lstrcpynA(text, name, sizeof text);
  const int room = swatch.right - swatch.left;
  // Drops one byte at a time from the end until the name fits the swatch. A swatch narrower than
  // the first character ends with an empty text.
  for (size_t n = strlen(text); n > 0 && TextWidth(dc, text) > room; --n) text[n - 1] = '\0';
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(dc, DarkSwatch(colour) ? RGB(255, 255, 255) : RGB(0, 0, 0));
  // With this alignment the point given to TextOutA is the middle of the text's bottom edge, so
  // the name sits at the foot of the swatch.
  const UINT oldAlign = SetTextAlign(dc, TA_CENTER | TA_BOTTOM);
  TextOutA(dc, (swatch.left + swatch.right) / 2, swatch.bottom, text, int(strlen(text)));
  SetTextAlign(dc, oldAlign);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
}

// The name list layout shows for an entry.
void EntryName(PickerState* state, int entry, const PalEntry& stored, char out[PAL_NAME_BYTES]) {
  out[0] = '\0';
  // For these two kinds the name is asked for through PalKindEntry instead of being read from the
  // stored entry; if that fails the name stays empty.
  if (state->shownKind == PAL_KIND_TINTS || state->shownKind == 3) {
    char name[PAL_NAME_BYTES] = {};
    if (PalKindEntry(state->shown, state->shownKind, entry, nullptr, name)) lstrcpynA(out, name, PAL_NAME_BYTES);
    return;
  }
  lstrcpynA(out, stored.name, PAL_NAME_BYTES);
}

// Draws the whole palette in small along the strip, one line of colour for each pixel of its
// length.
void DrawMiniature(PickerState* state, HDC dc, const PalEntry* entries) {
  const RECT& r = state->strip;
  const bool bottom = state->settings.stripAlongBottom != 0;
  const int length = bottom ? r.right - r.left : r.bottom - r.top;
  if (length <= 0) return;
  // With nothing to scroll the strip is filled with the button colour, which also covers a
  // miniature drawn earlier.
  if (!PickerPaletteScrolls(state) || !entries) {
    const HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    FillRect(dc, &r, face);
    return;
  }
  for (int i = 0; i < length; ++i) {
    // The product is taken in 64 bits so that it cannot overflow. With 500 entries on 200 pixels
    // the last pixel, 199, shows entry 497; since i stays below length, the result stays below the
    // count.
    const int entry = int(int64_t(i) * state->entryCount / length);
    // Each colour goes through CMYK before it becomes a screen colour.
    ColorRec cmyk = entries[entry].color;
    ClrConvertPlain(&cmyk, CLR_CMYK, &entries[entry].color);
    const HPEN pen = CreatePen(PS_SOLID, 1, ScreenColor(cmyk));
    const HGDIOBJ old = SelectObject(dc, pen);
    if (bottom) {
      MoveToEx(dc, r.left + i, r.top, nullptr);
      // LineTo leaves out its end point, so the line stops inside the strip.
      LineTo(dc, r.left + i, r.bottom);
    } else {
      MoveToEx(dc, r.left, r.top + i, nullptr);
      LineTo(dc, r.right, r.top + i);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
  }
}

}  // namespace

// Must follow a change of the list and come before firstLine or selection is clamped. It corrects
// neither itself; callers do.
void PalViewRecount(PickerState* state) {
  state->entryCount = state->shown ? PalKindCount(state->shown, state->shownKind) : 0;
  PalViewScrollMax(state);
}

void PalViewSetup(PickerState* state, const PickerSetup* setup, SIZE* size) {
  // Comes first because the default cell counts depend on the kind of palette shown.
  ShowPalette(state, *setup);
  PalViewCounts(state, setup);
  state->convert = false;
  state->settings = *setup;
  // The strip is allowed only when the system scroll bar is switched off. Measuring below
  // therefore reads the adjusted settings and not the caller's record.
  if (!setup->noScrollBar) state->settings.scrollStrip = 0;
  MakeCheckBox(state);
  PalViewMeasure(state, &state->settings, size, 1);
  PalViewRecount(state);
  // A selection of -1 keeps the current one.
  const int wanted = setup->selection == -1 ? state->selection : setup->selection;
  // For an empty palette the upper limit is -1, and the outer max turns that into 0.
  state->selection = std::max(0, std::min(wanted, state->entryCount - 1));
  // A first entry of -1 means that the view should find its place from the selection.
  if (setup->firstVisible == -1) PalViewFirstFromSelection(state, 0);
  else PickerSetScrollIndex(state, setup->firstVisible);
  PalViewSetScrollPos(state);
  PlaceCheckBox(state);
  // The images match the size of a cell, so they have to wait for the measuring.
  MakeCellImages(state, state->viewCellWidth, state->viewCellHeight);
  ColorRec colour;
  if (PalKindEntry(state->shown, state->shownKind, state->selection, &colour, nullptr)) {
    colour.name = nullptr;
    // Current and previous colour start out equal, both taken from the selected entry.
    state->color = state->previous = colour;
  }
}

void PalViewFree(PickerState* state) {
  FreeCellImages(state);
  CtxFree(state->cellCtx);
  state->cellCtx = nullptr;
  // Only the private context is deleted, and its lists go before it.
  if (ColorContext* own = state->privateContext) {
    PalKindFree(&own->customList);
    PalKindFree(&own->sharedList);
    PalKindFree(&own->kind4List);
    delete own;
    state->privateContext = nullptr;
  }
}

// Takes and returns entry numbers, while the state holds lines. The answer is the first visible
// entry before the change.
int PickerSetScrollIndex(PickerState* state, int index) {
  const int previous = state->firstLine * PerLine(state);
  int line = std::max(0, index) / PerLine(state);
  if (state->settings.listLayout && !state->settings.scrollAcross) line -= line % state->down;
  state->firstLine = std::min(line, std::max(0, state->scrollMax));
  state->thumb = state->entryCount - state->firstLine * PerLine(state);
  PalViewRefresh(state);
  return previous;
}

void PalViewSetScrollPos(PickerState* state) {
  // Without a system scroll bar, or before the window exists, there is no position to set.
  if (state->settings.noScrollBar || !state->window) return;
  const int bar = state->settings.scrollAcross ? SB_HORZ : SB_VERT;
  SetScrollPos(state->window, bar, FirstShown(state), TRUE);
}

void PalViewRefresh(PickerState* state) {
  PalViewSetScrollPos(state);
  // No background erase is asked for, as painting also fills the cells that hold no entry.
  if (state->window) InvalidateRect(state->window, nullptr, FALSE);
}

// Moves the pixels already on screen instead of repainting every cell, so firstLine and thumb are
// updated here directly.
void PalViewScrollLine(PickerState* state, int forward) {
  const bool list = state->settings.listLayout != 0;
  // With a strip down the side the last row may travel up to the top: 100 entries at 8 across give
  // a limit of 99 / 8 = 12. Otherwise the usual maximum holds.
  const int limit = state->settings.scrollStrip && !state->settings.scrollAcross
                        ? std::max(0, state->entryCount - 1) / state->across
                        : state->scrollMax;
  const int step = list ? state->down : 1;
  int line = state->firstLine;
  if (forward) {
    if (line + step > limit) return;
    line += step;
  } else {
    if (line <= 0) return;
    line = std::max(0, line - step);
  }
  // Positive when moving forward; the content then shifts the opposite way, hence the minus signs
  // below.
  const int moved = line - state->firstLine;
  state->firstLine = line;
  state->thumb = state->entryCount - line * PerLine(state);
  const RECT area = CellArea(state);
  if (state->settings.scrollAcross)
    ScrollWindow(state->window, -moved * state->viewCellWidth, 0, &area, &area);
  else
    ScrollWindow(state->window, 0, -moved * state->viewCellHeight, &area, &area);
  // The strip's pointer moves with the view.
  if (state->settings.scrollStrip) InvalidateRect(state->window, nullptr, FALSE);
  // Paints the uncovered part at once, so that the next scroll in a quick series shifts finished
  // pixels.
  UpdateWindow(state->window);
  PalViewSetScrollPos(state);
}

void PalViewInvalidateCell(PickerState* state, int entry) {
  if (state->mode == 13) {
    // Guards the division below as well as the missing selection.
    if (state->columns <= 0 || entry < 0) return;
    const RECT area = CellArea(state);
    const int x = area.left + entry % state->columns * state->cellWidth;
    const int y = area.top + entry / state->columns * state->cellHeight;
    const RECT cell = {x, y, x + state->cellWidth, y + state->cellHeight};
    InvalidateRect(state->window, &cell, FALSE);
    return;
  }
  // In list layout with a strip the whole window is repainted in place of the single cell.
  if (state->settings.listLayout && state->settings.scrollStrip) {
    InvalidateRect(state->window, nullptr, FALSE);
    return;
  }
  int row, column;
  // An entry scrolled out of view needs no repaint.
  if (entry < 0 || !CellOf(state, entry, &row, &column)) return;
  const RECT cell = CellRect(state, row, column);
  InvalidateRect(state->window, &cell, FALSE);
}

void PalViewSelect(PickerState* state, int entry) {
  if (entry < 0 || entry >= state->entryCount) return;
  const bool loaded = state->shown && state->shown->customList.loadResult != 0;
  // Choosing the current entry again does nothing, except for entry 0 or when the custom list has
  // a non-zero loadResult; then the colour is read afresh.
  if (entry == state->selection && entry != 0 && !loaded) return;
  state->selection = entry;
  ColorRec colour;
  if (PalKindEntry(state->shown, state->shownKind, entry, &colour, nullptr)) {
    colour.name = nullptr;
    // Converts to the model the picker is using now. This must precede the assignment below, which
    // overwrites the colour that model is read from.
    if (state->convert) PickerConvertColor(state->owner, &colour, state->color.model, &colour);
    state->color = state->previous = colour;
  }
  // Outside list layout the entry is centred; a list settles on whole pages. Repainting is left to
  // the caller.
  PalViewFirstFromSelection(state, !state->settings.listLayout);
  PalViewSetScrollPos(state);
}

// Tests the strip, then the thumb and pointer, then the arrows and last the cells. What was hit is
// left in tracking for the later moves and the release.
void PalViewOnPress(PickerState* state, HWND window, WPARAM keys, LPARAM point) {
  const int x = GET_X_LPARAM(point), y = GET_Y_LPARAM(point);
  if (state->mode == 13) {
    const int cell = BlendGridHitCell(state, x, y);
    if (cell < 0 || cell >= state->cells) return;
    if (cell != state->selectedCell) {
      // The old cell is invalidated before selectedCell changes, the new one after, so that both
      // frames are redrawn.
      PalViewInvalidateCell(state, state->selectedCell);
      state->selectedCell = cell;
      PalViewInvalidateCell(state, cell);
    }
    if (state->cellColors) PickerSetColorEx(state, &state->cellColors[cell], 1, keys, 1, 0);
    state->tracking = 1;
    return;
  }
  if (state->mode != 4) return;
  const bool strip = state->settings.scrollStrip != 0;
  const bool scrolls = PickerPaletteScrolls(state);
  const POINT p = {x, y};
  if (strip && scrolls && PtInRect(&state->strip, p)) {
    const int entry = PalViewStripValue(state, x, y);
    // The thumb goes straight to the pressed place and the drag starts from there.
    state->thumb = state->entryCount - entry;
    int line = entry / PerLine(state);
    line = std::min(line, state->scrollMax);
    if (state->settings.listLayout) line -= line % state->down;
    state->firstLine = std::max(0, line);
    PalViewRefresh(state);
    state->tracking = 2;
    return;
  }
  // A palette that fits has no thumb to drag: the press is on its cells.
  if (strip && scrolls && (PickerHitTest(state, 2, x, y) || PickerHitTest(state, 6, x, y))) {
    state->tracking = 2;
    return;
  }
  for (int forward = 0; forward <= 1; ++forward) {
    if (strip && scrolls && PickerHitTest(state, 3 + forward, x, y)) {
      // Set before PickerStartRepeat, whose first tick is dropped unless tracking is 3 or 4.
      state->tracking = 3 + forward;
      const HDC dc = GetDC(window);
      PickerDrawArrow(state, dc, forward, 1);
      ReleaseDC(window, dc);
      PickerStartRepeat(state);
      return;
    }
  }
  const int entry = PalViewHitCell(state, x, y);
  if (entry < 0) return;
  state->pressed = entry;
  if (entry != state->selection) {
    PalViewInvalidateCell(state, state->selection);
    state->selection = entry;
    PalViewInvalidateCell(state, entry);
  }
  ColorRec colour;
  // An entry that cannot be read stays selected but starts no drag, as tracking is not set.
  if (!PalKindEntry(state->shown, state->shownKind, entry, &colour, nullptr)) return;
  // The colour leaves this function without its name pointer.
  colour.name = nullptr;
  if (state->shownKind == PAL_KIND_CUSTOM)
    SendMessageA(GetParent(window), PICKER_CUSTOM_COLOR, 0, LPARAM(&colour));
  // A pressed entry is a choice even when it is the colour last chosen: the parent's colour
  // may have changed since.
  state->previous.model = CLR_NONE;
  PickerSetColorEx(state, &colour, 1, keys, 1, 0);
  state->tracking = 1;
}

void PalViewPaint(PickerState* state, HDC dc) {
  // The entries may be used only until the unlock near the end, which the miniature drawing also
  // depends on. An empty palette is never locked.
  PalEntry* entries = state->entryCount > 0 ? PalKindLock(state->shown, state->shownKind) : nullptr;
  const HGDIOBJ oldFont = SelectObject(dc, UiGetFont());
  const HPALETTE oldPalette = CmsSelectScreenPalette(state->owner, dc);
  const bool list = state->settings.listLayout != 0;
  const int first = FirstShown(state);
  for (int row = 0; row < state->down; ++row) {
    for (int column = 0; column < state->across; ++column) {
      const RECT cell = CellRect(state, row, column);
      // The visibility test leaves out the cell's last column of pixels and, except in list
      // layout, its last row.
      const RECT shown = {cell.left, cell.top, cell.right - 1, list ? cell.bottom : cell.bottom - 1};
      if (!RectVisible(dc, &shown)) continue;
      const int entry = state->settings.scrollAcross ? (column + first) * state->down + row
                                                     : (row + first) * state->across + column;
      if (entries && entry < state->entryCount) {
        char name[PAL_NAME_BYTES] = {};
        if (list) EntryName(state, entry, entries[entry], name);
        PalViewDrawCell(state, dc, &cell, &entries[entry].color, entry == state->selection,
                        list ? name : nullptr, 1);
      } else {
        // Cells past the last entry are painted blank, which removes swatches left from an earlier
        // scroll place.
        PalViewDrawCell(state, dc, &cell, nullptr, 0, nullptr, 1);
      }
    }
  }
  const RECT area = CellArea(state);
  // One pixel wider on each side than the cells, within the inset that CellArea leaves.
  const RECT around = {area.left - 1, area.top - 1, area.right + 1, area.bottom + 1};
  DrawFrame(dc, &around, GetSysColor(COLOR_BTNFACE), 0);
  if (state->settings.scrollStrip) {
    DrawMiniature(state, dc, entries);
    PalViewDrawStrip(state, dc, 0);
    for (int forward = 0; forward <= 1; ++forward)
      PickerDrawArrow(state, dc, forward, state->tracking == 3 + forward);
  }
  if (entries) PalKindUnlock(state->shown, state->shownKind);
  // The palette and the font go back into the context before it returns to the caller.
  if (oldPalette) SelectPalette(dc, oldPalette, FALSE);
  SelectObject(dc, oldFont);
}

void PalViewDrawStrip(PickerState* state, HDC dc, int erase) {
  if (!PickerPaletteScrolls(state)) return;
  // Erasing uses the value last drawn, since the thumb may have moved on in the meantime.
  const int thumb = erase ? state->thumbDrawn : state->thumb;
  const RECT pointer = PalViewPointerRect(state, thumb);
  const bool bottom = state->settings.stripAlongBottom != 0;
  DrawPointer(dc, &pointer, bottom ? POINTER_UP : POINTER_LEFT, erase);
  if (!erase) state->thumbDrawn = thumb;
  const RECT& r = state->strip;
  // Widened by one pixel on the long sides, so those frame lines run beside the miniature and not
  // over it.
  const RECT frame = bottom ? RECT{r.left, r.top - 1, r.right, r.bottom + 1}
                            : RECT{r.left - 1, r.top, r.right + 1, r.bottom};
  DrawFrame(dc, &frame, RGB(0, 0, 0), 0);
}

void PickerDrawArrow(PickerState* state, HDC dc, int forward, int pressed) {
  const bool bottom = state->settings.stripAlongBottom != 0;
  UINT look = forward ? (bottom ? UIB_GLYPH_RIGHT : UIB_GLYPH_DOWN)
                      : (bottom ? UIB_GLYPH_LEFT : UIB_GLYPH_UP);
  // Disabled takes precedence over pressed when the palette fits the view.
  if (!PickerPaletteScrolls(state)) look |= UIB_DISABLED;
  else if (pressed) look |= UIB_PUSHED;
  const RECT button = PickerStripArrow(state, forward);
  UiDrawButton(dc, &button, look);
}

void PalViewDrawCell(PickerState* state, HDC dc, const RECT* rect, const ColorRec* colour,
                     int selected, const char* name, int bevel) {
  const RECT& c = *rect;
  if (!colour) {
    // An empty cell is filled one pixel further right and down than its rectangle.
    const RECT face = {c.left, c.top, c.right + 1, c.bottom + 1};
    FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
    return;
  }
  ImageHeader** images = state->cellImages;
  const bool frames = !state->settings.noSelectionFrame;
  if (state->settings.listLayout && state->mode == 4) {
    FillRect(dc, rect, HBRUSH(GetStockObject(WHITE_BRUSH)));
    // Of the 4 pixels around the swatch the bevel takes the inner 2, which leaves 2 white pixels
    // to the cell's edge.
    const RECT swatch = {c.left + 4, c.top + 4, c.right - 4, c.bottom - 4};
    PalViewPaintColor(images[0], images[1], images[2], state->cellCtx, state->display, dc, &swatch, colour);
    Bevel(dc, swatch);
    if (name && *name) DrawName(dc, swatch, *colour, name);
    if (selected && frames) SelectionFrame(dc, swatch);
    return;
  }
  if (bevel && state->mode != 13) {
    // An inset of 2 is just what the bevel needs, so its outer ring lies on the cell's edge
    // pixels.
    const RECT swatch = {c.left + 2, c.top + 2, c.right - 2, c.bottom - 2};
    PalViewPaintColor(images[0], images[1], images[2], state->cellCtx, state->display, dc, &swatch, colour);
    Bevel(dc, swatch);
    if (selected && frames) SelectionFrame(dc, swatch);
    return;
  }
  PalViewPaintColor(images[0], images[1], images[2], state->cellCtx, state->display, dc, rect, colour);
  if (!selected || !frames) return;
  // In the blend grid the frame inverts what is below it, so it also shows on a black cell; the
  // pen colour then has no effect.
  const int oldMode = state->mode == 13 ? SetROP2(dc, R2_NOT) : 0;
  DrawFrame(dc, rect, RGB(0, 0, 0), 0);
  if (state->mode == 13) SetROP2(dc, oldMode);
}

void PalViewPaintColor(ImageHeader* rgb, ImageHeader* cmyk, ImageHeader* lab, DrawContext* ctx,
                       DisplayContext* display, HDC dc, const RECT* rect, const ColorRec* colour) {
  // Models not named in the switch use the RGB image.
  ImageHeader* image = rgb;
  switch (colour->model) {
    case CLR_CMYK_PERCENT:
    case CLR_CMYK:
    case CLR_CMYK_ALT: image = cmyk; break;
    case CLR_LAB:
    case CLR_LAB_OFFSET: image = lab; break;
  }
  // Small cells can leave no room once the swatch is inset; nothing is drawn then.
  if (rect->right <= rect->left || rect->bottom <= rect->top) return;
  if (!image || !ctx || !display) {
    // Without the images the colour goes to the screen as plain RGB.
    const HBRUSH brush = CreateSolidBrush(ScreenColor(*colour));
    FillRect(dc, rect, brush);
    DeleteObject(brush);
    return;
  }
  // The image is filled with the one colour and then drawn to the screen through the display
  // context, so its old content does not matter.
  ImgPaintBox(ctx, image, 0, 0, image->width, image->height, colour);
  // Right and bottom are each lowered by one here: 10 to 30 is passed on as 10 to 29, while the
  // FillRect branch takes the rectangle unchanged.
  const RECT dest = {rect->left, rect->top, rect->right - 1, rect->bottom - 1};
  ImgDisplayDraw(display, dc, image, &dest, nullptr);
}

void BlendGridPaint(PickerState* state, HDC dc) {
  // The grid is built on first paint; if that yields no cells, nothing is drawn.
  if (state->cells <= 0 || !state->cellColors) PickerBuildBlendGrid(state);
  if (state->cells <= 0 || !state->cellColors) return;
  // The palette view shares these images and may have left them at another size, so they are
  // remade for the grid's cells.
  MakeCellImages(state, state->cellWidth, state->cellHeight);
  const HGDIOBJ oldFont = SelectObject(dc, UiGetFont());
  const HPALETTE oldPalette = CmsSelectScreenPalette(state->owner, dc);
  const bool corrected = state->displayOption == PICKER_DISPLAY_CORRECTED && state->owner;
  int before = 0;
  if (corrected) {
    // The answer is kept and handed back after the loop. The profile is deselected before that, in
    // reverse order of setting up.
    before = PickerSetCorrection(state, 1, 0);
    CmsSelectProfile(state->owner->table);
  }
  RECT client;
  GetClientRect(state->window, &client);
  for (int cell = 0; cell < state->cells; ++cell) {
    const int x = client.left + 1 + cell % state->columns * state->cellWidth;
    const int y = client.top + 1 + cell / state->columns * state->cellHeight;
    const RECT r = {x, y, x + state->cellWidth, y + state->cellHeight};
    if (!RectVisible(dc, &r)) continue;
    PalViewDrawCell(state, dc, &r, &state->cellColors[cell], cell == state->selectedCell, nullptr, 0);
  }
  if (corrected) {
    CmsDeselectProfile();
    PickerSetCorrection(state, 0, before);
  }
  // The 2 extra pixels are the frame's own: 10 columns of 12 pixels give a width of 122, with the
  // cells starting one pixel in.
  const RECT grid = {client.left, client.top, client.left + 2 + state->columns * state->cellWidth,
                     client.top + 2 + state->rows * state->cellHeight};
  DrawFrame(dc, &grid, RGB(0, 0, 0), 0);
  if (oldPalette) SelectPalette(dc, oldPalette, FALSE);
  SelectObject(dc, oldFont);
}

// Measures with the font selected in dc, so the drawing font must be selected beforehand.
int TextWidth(HDC dc, const char* text) {
  SIZE size = {};
  GetTextExtentPoint32A(dc, text, int(strlen(text)), &size);
  return size.cx;
}

void DrawPointer(HDC dc, const RECT* rect, int direction, int erase) {
  const RECT& r = *rect;
  const int w = r.right - r.left, h = r.bottom - r.top;
  const bool vertical = direction == POINTER_UP || direction == POINTER_DOWN;
  // Each line is 2 pixels wider than the last, so half the breadth limits the depth. A rectangle
  // 11 wide and 7 high gives 5 lines, 1, 3, 5, 7 and 9 pixels across.
  const int depth = vertical ? std::min(h, w / 2) : std::min(w, h / 2);
  // Erasing draws the same lines in the button face colour, so it needs the same rectangle as the
  // drawing did.
  const HPEN pen = CreatePen(PS_SOLID, 1, erase ? GetSysColor(COLOR_BTNFACE) : RGB(0, 0, 0));
  const HGDIOBJ old = SelectObject(dc, pen);
  // Line i from the tip: 2i + 1 pixels across, centred.
  for (int i = 0; i < depth; ++i) {
    if (vertical) {
      const int cx = r.left + w / 2;
      const int y = direction == POINTER_UP ? r.top + i : r.bottom - 1 - i;
      MoveToEx(dc, cx - i, y, nullptr);
      // The extra 1 makes up for the end point that LineTo leaves out.
      LineTo(dc, cx + i + 1, y);
    } else {
      const int cy = r.top + h / 2;
      const int x = direction == POINTER_LEFT ? r.left + i : r.right - 1 - i;
      MoveToEx(dc, x, cy - i, nullptr);
      LineTo(dc, x, cy + i + 1);
    }
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

void DrawFrame(HDC dc, const RECT* rect, COLORREF colour, int cross) {
  const RECT& r = *rect;
  const HPEN pen = CreatePen(PS_SOLID, 1, colour);
  const HGDIOBJ old = SelectObject(dc, pen);
  if (cross) {
    MoveToEx(dc, r.left, r.top, nullptr);
    LineTo(dc, r.right, r.bottom);
    MoveToEx(dc, r.right - 1, r.top, nullptr);
    // Goes one pixel past the left edge so that the corner pixel itself is drawn.
    LineTo(dc, r.left - 1, r.bottom);
  } else {
    // The lines lie on the rectangle's outermost pixels, with right and bottom exclusive, and the
    // inside is left as it was.
    const POINT outline[5] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1},
                              {r.left, r.bottom - 1}, {r.left, r.top}};
    Polyline(dc, outline, 5);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}
