/*
 * Runs the Edit Fill sheet and makes the transparency mask the fill command uses. The two panes
 * and the sheet share one block of words: a control's handler writes its word at once, then tells
 * the sheet, which hands the preview a new fill or marks its mask out of date. OK turns the
 * preview's state into a mask and document handles in the block. ApplyFillSheet later makes the
 * mask again from those words, without showing a window. The sheet owns its panes and the fill
 * made for a paint or paper source; the current fill is lent, and the mask stays with the block.
 */
#include "tools/settings/fill_sheet.h"

#include <algorithm>
#include <new>

#include "color/color_rec.h"
#include "color/convert.h"
#include "document/commands/fill_command.h"
#include "document/doc_hooks.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "foundation/app_handles.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/ui/owner_button.h"
#include "foundation/units.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/dialog.h"
#include "platform/user/frame_draw.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/msgbox.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "raster/fill.h"
#include "raster/image.h"
#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/palettes/palette.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/pages/glyph_buttons.h"
#include "tools/settings/pages/page_previews.h"
#include "tools/settings/tool_panel.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"
#include "ui/controls/value_field.h"
#include "ui/controls/value_field_api.h"

IMPLEMENT_DYNAMIC(CFillPane, CHelpPage)
IMPLEMENT_DYNAMIC(CTransparencyPane, CHelpPage)
IMPLEMENT_DYNAMIC(CFillSheet, CHelpSheet)

namespace {

// The radio buttons' control ids are also the source codes kept in the block, so an id can be
// compared with the stored word and stored as it is.
constexpr int SOURCES[] = {FILL_SOURCE_CURRENT, FILL_SOURCE_PAINT, FILL_SOURCE_PAPER};
// SWATCH_BORDER comes off the whole width and the whole height: a 60 by 40 well gets a 56 by 36
// image.
constexpr int THUMB_BACKGROUND = 5, THUMB_STYLE = 2, SWATCH_BORDER = 4;
// The preview's size beside the tabs, in dialog units.
constexpr int PREVIEW_CX = 120, PREVIEW_MARGIN = 7;
// Handle coordinates a played block may give are held this far out, which keeps the gradient
// arithmetic in range.
constexpr int32_t HANDLE_LIMIT = 1 << 24;

// The pick button's glyph, in its bitmap's own size.
constexpr UINT PICK_GLYPH = 2913;

// The pixel type of the first object's bitmap, which decides the merge modes offered; -5 stands
// for no document, no record, no object or an object without a bitmap.
int BaseImageType(CImageDocument* document) {
  const DocRecord* record = document ? document->record : nullptr;
  const ObjectNode* base = record ? record->objects : nullptr;
  return base && base->bitmap ? base->bitmap->type : -5;
}

// The background is not erased first, because the owner-draw handlers paint over the control and
// an erase would flicker.
void Redraw(HWND page, int id) { InvalidateRect(GetDlgItem(page, id), nullptr, FALSE); }

// The paint or paper colour as the document shows it: a grey document shown through ink curves
// shows the palette's colour at the colour's grey level.
ColorRec ShownSourceColour(const CImageDocument* document, int32_t source) {
  ColorRec colour;
  DocHooksOf().getCurrentColor(source == FILL_SOURCE_PAPER ? 0 : 1, &colour);
  const DocRecord* record = document ? document->record : nullptr;
  if (!record || record->colorMode != DOC_MODE_INKS || !record->palette) return colour;
  ColorRec grey;
  // The converted colour's first component is its grey level and serves as the index into the
  // document's palette. If the entry cannot be read, the colour is returned unconverted.
  ClrConvert(&grey, CLR_GRAY, &colour);
  int red, green, blue;
  if (!PalGetEntry(record->palette, &red, &green, &blue, grey.comp[0])) return colour;
  // RGB components are passed blue first, the reverse of the order PalGetEntry returns them in.
  return ClrPlain(CLR_RGB, uint8_t(blue), uint8_t(green), uint8_t(red), 0);
}

// A swatch of one colour over the well's inner size.
void PaintColourSwatch(const DRAWITEMSTRUCT* item, const ColorRec& colour) {
  const int32_t w = item->rcItem.right - item->rcItem.left - SWATCH_BORDER;
  const int32_t h = item->rcItem.bottom - item->rcItem.top - SWATCH_BORDER;
  // The image is created already filled with the colour. A well 4 pixels or less wide or high
  // leaves no room for one, and the thumbnail is then drawn with a null image.
  ImageHeader* image =
      w > 0 && h > 0 ? ImgCreate(IMG_RGB24, w, h, 0, 0, IMG_STORE_STRIP, &colour, nullptr)
                     : nullptr;
  // The item's right and bottom edges lie just outside it, so one less names its last column and
  // row.
  const RECT box = {item->rcItem.left, item->rcItem.top, item->rcItem.right - 1,
                    item->rcItem.bottom - 1};
  ToolShell().drawThumbnail(item->hDC, &box, image, THUMB_BACKGROUND, THUMB_STYLE);
  ImgFree(image);
}

// No transparency: a sunken well crossed from corner to corner.
void PaintNoTransparency(const DRAWITEMSTRUCT* item) {
  RECT box = item->rcItem;
  FillRect(item->hDC, &box, GetSysColorBrush(COLOR_BTNFACE));
  // BF_ADJUST shrinks the box to the inside of the sunken edge, which keeps the cross off the
  // frame.
  DrawEdge(item->hDC, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  const HGDIOBJ before = SelectObject(item->hDC, GetStockObject(BLACK_PEN));
  MoveToEx(item->hDC, box.left, box.top, nullptr);
  LineTo(item->hDC, box.right, box.bottom);
  MoveToEx(item->hDC, box.right - 1, box.top, nullptr);
  // LineTo leaves out its end point, so the line aims one pixel past the left edge to reach the
  // corner. In an inner box from 2 to 42 it starts at x 41 and heads for x 1, and the last pixel
  // drawn is at x 2.
  LineTo(item->hDC, box.left - 1, box.bottom);
  SelectObject(item->hDC, before);
}

}  // namespace

// ---- The fill pane ----

CFillPane::CFillPane(FillSheetBlock* block, CFillSheet* sheet)
    : CHelpPage(FILL_PANE, 0, nullptr, FILL_PANE, 0), m_block(block), m_sheet(sheet) {}

// The Edit button works for the current fill alone, since a paint or paper source has no fill
// dialog here.
void CFillPane::ShowSource() {
  const int32_t source = m_block->words[FILL_WORD_SOURCE];
  for (int id : SOURCES) CheckDlgButton(m_hWnd, id, id == source ? BST_CHECKED : BST_UNCHECKED);
  ::EnableWindow(::GetDlgItem(m_hWnd, FSP_EDIT), source == FILL_SOURCE_CURRENT);
  Redraw(m_hWnd, FSP_SWATCH);
}

void CFillPane::ShowKind() {
  // Kinds 1 to 4 map onto buttons 1013 to 1016, so kind 3 highlights 1015. The two-colour kind, 5,
  // has no button and gives 0, as kind 0 does.
  const int kind = CurrentFillSettings().GetKind();
  const int highlighted = kind >= 1 && kind <= FSP_KIND_LAST - FSP_KIND_FIRST + 1
                              ? FSP_KIND_FIRST + kind - 1
                              : 0;  // a fill not loaded yet: no kind
  if (highlighted == m_highlighted) return;
  // Both the button losing the highlight and the one gaining it are repainted; 0 is no control and
  // is skipped.
  for (int id : {m_highlighted, highlighted})
    if (id) Redraw(m_hWnd, id);
  // Invalidating merely queues the paint, so the draw handler already sees this new value when it
  // runs.
  m_highlighted = highlighted;
}

// Filling the merge list can change the block: the mode that comes back, possibly replaced because
// the image does not allow the stored one, is written over the old word.
void CFillPane::Show() {
  int32_t& merge = m_block->words[FILL_WORD_MERGE];
  merge = FillMergeModeIds(::GetDlgItem(m_hWnd, FSP_MERGE), BaseImageType(m_sheet->m_document),
                           merge);
  ShowSource();
  ShowKind();
}

BOOL CFillPane::OnInitDialog() {
  CHelpPage::OnInitDialog();
  m_kit = UiKitCreate(AppGetResourceModule());
  Show();
  return TRUE;
}

BOOL CFillPane::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  int32_t& source = m_block->words[FILL_WORD_SOURCE];
  if (id == FSP_PICK) {
    SetPicking(!m_picking);
    return TRUE;
  }
  if (id == FILL_SOURCE_CURRENT || id == FILL_SOURCE_PAINT || id == FILL_SOURCE_PAPER) {
    // A picked colour goes into the current fill, so choosing that source can leave pick mode on,
    // while paint or paper ends it.
    if (id != FILL_SOURCE_CURRENT) SetPicking(false);
    source = id;
    ShowSource();
    m_sheet->FillChanged();
    return TRUE;
  }
  if (id >= FSP_KIND_FIRST && id <= FSP_KIND_LAST) {
    SetPicking(false);
    // Pressing a kind button also makes the current fill the source, even when that kind is
    // already current; the program is notified just when the kind differs.
    source = FILL_SOURCE_CURRENT;
    const int kind = id - FSP_KIND_FIRST + 1;
    if (kind != CurrentFillSettings().GetKind()) {
      CurrentFillSettings().SetKind(kind);
      NotifyFillChanged();
    }
    ShowKind();
    ShowSource();
    m_sheet->FillChanged();
    return TRUE;
  }
  if (id == FSP_EDIT) {
    SetPicking(false);
    // The result is not used. The uniform colour may have been converted to the document's colour
    // model even when its dialog was cancelled, so the kind, swatch and preview are refreshed
    // either way.
    EditCurrentFill();
    ShowKind();
    Redraw(m_hWnd, FSP_SWATCH);
    m_sheet->FillChanged();
    return TRUE;
  }
  if (id == FSP_MERGE) {
    if (code != CBN_SELCHANGE) return TRUE;
    const HWND combo = ::GetDlgItem(m_hWnd, FSP_MERGE);
    const LRESULT at = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    // The mode is read from the item's data, not its position, because the list varies with the
    // image type and a position does not identify a mode.
    if (at >= 0) m_block->words[FILL_WORD_MERGE] = int32_t(SendMessageA(combo, CB_GETITEMDATA, WPARAM(at), 0));
    // Merge mode is among the choices Reset takes back; source and kind are not, so their handlers
    // leave the button alone.
    m_sheet->EnableReset();
    m_sheet->FillChanged();
    return TRUE;
  }
  return CHelpPage::OnCommand(wParam, lParam);
}

LRESULT CFillPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM && wParam == WPARAM(FSP_SWATCH)) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    const int32_t source = m_block->words[FILL_WORD_SOURCE];
    if (source == FILL_SOURCE_CURRENT)
      PaintFillSwatch(item, false);
    else
      PaintColourSwatch(item, ShownSourceColour(m_sheet->m_document, source));
    return TRUE;
  }
  if (message == WM_DRAWITEM && lParam) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    const int id = int(item->CtlID);
    if (id >= FSP_KIND_FIRST && id <= FSP_KIND_LAST) {
      DrawOwnerButton(m_kit, item, GLYPHS_TOOL_TABS, FILL_FACE_X[id - FSP_KIND_FIRST], 0,
                      TAB_FACE_SIZE, TAB_FACE_SIZE, id == m_highlighted ? 1 : 0);
      return TRUE;
    }
    if (id == FSP_PICK) {
      DrawOwnerButton(m_kit, item, PICK_GLYPH, 0, 0, 0, 0, m_picking ? 1 : 0);
      return TRUE;
    }
  }
  // The message is not consumed here: it still has to end pick mode below and reach the base
  // class.
  if (message == WM_DESTROY && m_kit) {
    UiKitDestroy(m_kit);
    m_kit = nullptr;
  }
  if (m_picking) {
    // While the mouse is held, points left of or above the pane come as negative client
    // coordinates, which the signed GET_X_LPARAM and GET_Y_LPARAM keep. The handlers want screen
    // points because the document's view is another window.
    POINT screen = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::ClientToScreen(m_hWnd, &screen);
    switch (message) {
      case WM_MOUSEMOVE: PickMove(screen); return 0;
      case WM_LBUTTONDOWN: PickPress(UINT(wParam), screen); return 0;
      case WM_LBUTTONUP: PickRelease(screen); return 0;
      // These end pick mode and then go on to the base class, unlike the three mouse messages,
      // which are used up here.
      case WM_CAPTURECHANGED:
      case WM_CANCELMODE:
      case WM_DESTROY: SetPicking(false); break;
      default: break;
    }
  }
  return CHelpPage::WindowProc(message, wParam, lParam);
}

// ---- The transparency pane ----

CTransparencyPane::CTransparencyPane(FillSheetBlock* block, CFillSheet* sheet)
    : CHelpPage(TRANSPARENCY_PANE, 0, nullptr, TRANSPARENCY_PANE, 0),
      m_block(block),
      m_sheet(sheet) {}

// None uses neither level, uniform the start level alone, and the other types both.
void CTransparencyPane::EnableLevels() {
  const int32_t type = m_sheet->TransparencyType();
  ::EnableWindow(::GetDlgItem(m_hWnd, TSP_START), type != FILL_TRANSPARENCY_NONE);
  ::EnableWindow(::GetDlgItem(m_hWnd, TSP_END),
                 type != FILL_TRANSPARENCY_NONE && type != FILL_TRANSPARENCY_UNIFORM);
}

LRESULT CTransparencyPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM && wParam == WPARAM(TSP_SWATCH)) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (m_sheet->TransparencyType() == FILL_TRANSPARENCY_NONE) {
      PaintNoTransparency(item);
      return TRUE;
    }
    // The type's own gradient between the levels, over the well less its frame.
    const int32_t w = item->rcItem.right - item->rcItem.left - 1;
    const int32_t h = item->rcItem.bottom - item->rcItem.top - 1;
    const ColorRec clear = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
    // The swatch is a grey image cleared to 0, over which the type's gradient is rendered between
    // the two levels.
    ImageHeader* swatch =
        w > 0 && h > 0 ? ImgCreate(IMG_GRAY8, w, h, 0, 0, IMG_STORE_STRIP, &clear, nullptr)
                       : nullptr;
    if (swatch)
      m_sheet->m_preview.RenderSwatch(swatch, FillTransparencyLevel(m_block->words[FILL_WORD_START]),
                                      FillTransparencyLevel(m_block->words[FILL_WORD_END]));
    const RECT box = {item->rcItem.left, item->rcItem.top, item->rcItem.right - 1,
                      item->rcItem.bottom - 1};
    ToolShell().drawThumbnail(item->hDC, &box, swatch, THUMB_BACKGROUND, THUMB_STYLE);
    ImgFree(swatch);
    return TRUE;
  }
  return CHelpPage::WindowProc(message, wParam, lParam);
}

void CTransparencyPane::Show() {
  int32_t* words = m_block->words;
  for (int id : {TSP_START, TSP_END}) {
    // The clamp applies to the value handed to the field and does not write to the block: a stored
    // 130 is shown as 100. The type below is treated differently, and its replacement is stored.
    const int32_t value = words[id == TSP_START ? FILL_WORD_START : FILL_WORD_END];
    VfSetValue(m_hWnd, id, value < 0 ? 0 : value > 100 ? 100 : value, UNIT_COUNT_WHOLE);
  }
  // A type the pane does not offer becomes none.
  if (words[FILL_WORD_TYPE] < 0 || words[FILL_WORD_TYPE] >= TRANSPARENCY_TYPES_OFFERED)
    words[FILL_WORD_TYPE] = FILL_TRANSPARENCY_NONE;
  SendDlgItemMessageA(m_hWnd, TSP_TYPE, CB_SETCURSEL, WPARAM(words[FILL_WORD_TYPE]), 0);
  EnableLevels();
  Redraw(m_hWnd, TSP_SWATCH);
}

BOOL CTransparencyPane::OnInitDialog() {
  CHelpPage::OnInitDialog();
  for (int id : {TSP_START, TSP_END}) {
    VfAttach(m_hWnd, id, VF_NO_UNIT_MENU, 0, 0, 0, nullptr);
    // Limits of 0 to 100 in whole steps, and three characters of text, just enough for 100.
    VfSetLimits(m_hWnd, id, 0, 100, 0, nullptr, UNIT_COUNT_WHOLE, 0, 1, UNIT_COUNT_WHOLE);
    VfSetRounding(m_hWnd, id, 0);
    VfLimitText(m_hWnd, id, 3);
  }
  const HWND combo = ::GetDlgItem(m_hWnd, TSP_TYPE);
  // The names are added in type order, so a list position is the type itself. Show and OnCommand
  // rely on this, and a sorted list would break it.
  for (int32_t type = 0; type < TRANSPARENCY_TYPES_OFFERED; ++type)
    SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(ResLoadString(STR_TRANSPARENCY_FIRST + UINT(type))));
  // Show comes last because it sets values in the fields attached above and selects an entry in
  // the list just filled.
  Show();
  return TRUE;
}

BOOL CTransparencyPane::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == TSP_TYPE) {
    if (code != CBN_SELCHANGE) return TRUE;
    const LRESULT at = SendDlgItemMessageA(m_hWnd, TSP_TYPE, CB_GETCURSEL, 0, 0);
    if (at >= 0 && at < TRANSPARENCY_TYPES_OFFERED) m_block->words[FILL_WORD_TYPE] = int32_t(at);
    EnableLevels();
    Redraw(m_hWnd, TSP_SWATCH);
    m_sheet->EnableReset();
    // A new type starts from fresh gradient handles; a change of level, below, leaves the handles
    // where the user put them.
    m_sheet->m_preview.ResetHandles(0);
    // The mark has to be set before the render call, or the preview could go on using the mask of
    // the old settings.
    m_sheet->m_maskStale = 1;
    m_sheet->m_preview.RenderTransparency();
    return TRUE;
  }
  if (id == TSP_START || id == TSP_END) {
    if (code == VFN_COMMITTED || code == VFN_EDITED) {
      m_block->words[id == TSP_START ? FILL_WORD_START : FILL_WORD_END] =
          int32_t(VfGetValue(m_hWnd, id, UNIT_COUNT_WHOLE));
      Redraw(m_hWnd, TSP_SWATCH);
      m_sheet->EnableReset();
      m_sheet->m_maskStale = 1;
      m_sheet->m_preview.RenderTransparency();
    }
    return TRUE;
  }
  return CHelpPage::OnCommand(wParam, lParam);
}

// ---- The sheet ----

CFillSheet::CFillSheet(CImageDocument* document, LPCSTR caption, CWnd* parent, int startPage,
                       FillSheetBlock* block)
    : CHelpSheet(caption, 0, nullptr, FILL_SHEET_HELP, 0, parent, startPage),
      m_fillPane(new (std::nothrow) CFillPane(block, this)),
      m_transparencyPane(new (std::nothrow) CTransparencyPane(block, this)),
      m_block(block),
      m_document(document) {
  // An allocation that failed leaves a null pane and no page; RunFillSheet checks for this before
  // showing the sheet.
  if (m_fillPane) AddPage(m_fillPane);
  if (m_transparencyPane) AddPage(m_transparencyPane);
  m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

CFillSheet::CFillSheet(CImageDocument* document, FillSheetBlock* block)
    : CHelpSheet(ResLoadString(FILL_SHEET_HELP), 0, nullptr, FILL_SHEET_HELP, 0,
                 CWnd::FromHandle(::GetActiveWindow()), 0),
      m_fillPane(nullptr),
      m_transparencyPane(nullptr),
      m_block(block),
      m_document(document) {}

CFillSheet::~CFillSheet() {
  // The block's mask is deliberately not freed here, since it has to outlive the sheet for the
  // command that owns the block.
  delete m_fillPane;
  delete m_transparencyPane;
  ImgFillFree(m_colourFill);
}

BOOL CFillSheet::OnInitDialog() {
  CHelpSheet::OnInitDialog();
  const HWND ok = ::GetDlgItem(m_hWnd, IDOK);
  RECT okBox, tabBox;
  ::GetWindowRect(ok, &okBox);
  ::GetWindowRect(GetTabControl(), &tabBox);
  // A RECT is mapped as two points, from the screen to the sheet's client area. Both boxes are
  // measured before anything moves, and the preview and Reset are placed from them.
  MapWindowPoints(0, m_hWnd, reinterpret_cast<LPPOINT>(&okBox), 2);
  MapWindowPoints(0, m_hWnd, reinterpret_cast<LPPOINT>(&tabBox), 2);
  // The preview to the right of the tabs, as high as they are; the sheet and its buttons make
  // room for it.
  RECT units = {PREVIEW_CX, PREVIEW_MARGIN, 0, 0};
  ::MapDialogRect(m_hWnd, &units);
  // After the mapping, left holds the preview's width and top its margin, in pixels; left is
  // scaled by the horizontal dialog unit and top by the vertical one. With base units of 6 by 13,
  // 120 becomes 180 and 7 becomes 11, so the sheet grows by 191.
  const int wider = units.left + units.top;
  RECT sheetBox;
  ::GetWindowRect(m_hWnd, &sheetBox);
  ::SetWindowPos(m_hWnd, 0, 0, 0, sheetBox.right - sheetBox.left + wider,
                 sheetBox.bottom - sheetBox.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The buttons move right by as much as the sheet grew, which keeps their distance from its right
  // edge. A button the sheet lacks is skipped.
  for (int id : {IDOK, IDCANCEL, int(IDHELP)}) {
    const HWND button = ::GetDlgItem(m_hWnd, id);
    if (!button) continue;
    RECT box;
    ::GetWindowRect(button, &box);
    MapWindowPoints(0, m_hWnd, reinterpret_cast<LPPOINT>(&box), 2);
    ::SetWindowPos(button, 0, box.left + wider, box.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // SS_NOTIFY is needed for the mouse: a static control without it lets clicks fall through to its
  // parent, and the gradient handles could not be dragged.
  const HWND preview = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE | SS_NOTIFY,
                                       tabBox.right + units.top, tabBox.top, units.left,
                                       tabBox.bottom - tabBox.top, m_hWnd, HMENU(FS_PREVIEW), 0,
                                       nullptr);
  // The right edge starts left of the left edge, so without a document the preview is given an
  // empty area.
  RectL area = {0, 0, -1, 0};
  if (m_document && m_document->record) FillArea(&area, m_document->record);
  // This gives the preview its first fill before SetUp attaches it to the window.
  FillChanged();
  m_preview.SetUp(this, preview, area);
  // Reset takes the size and row of OK, at the left edge of the tabs.
  const HWND reset = CreateWindowExA(0, "Button", ResLoadString(FS_RESET),
                                     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                     tabBox.left, okBox.top, okBox.right - okBox.left,
                                     okBox.bottom - okBox.top, m_hWnd, HMENU(FS_RESET), 0, nullptr);
  if (reset) {
    // A window made by hand starts with the system font, so it is given the sheet's.
    SendMessageA(reset, WM_SETFONT, SendMessageA(m_hWnd, WM_GETFONT, 0, 0), FALSE);
    ::EnableWindow(reset, FALSE);
  }
  return TRUE;
}

void CFillSheet::EnableReset() { ::EnableWindow(::GetDlgItem(m_hWnd, FS_RESET), TRUE); }

int32_t CFillSheet::TransparencyType() const {
  const int32_t type = m_block->words[FILL_WORD_TYPE];
  // The range here is wider than the pane's list of 8. A stored type 8 passes this test, but the
  // pane's Show turns it into none.
  return type >= 0 && type < FILL_TRANSPARENCY_TYPES ? type : FILL_TRANSPARENCY_NONE;
}

void CFillSheet::SetTransparencyType(int32_t type) {
  m_block->words[FILL_WORD_TYPE] = type;
  m_maskStale = 1;
  // A property page gets its window when it is first selected. Until then there is nothing to
  // refresh, and its OnInitDialog will read the word just stored.
  if (m_transparencyPane && m_transparencyPane->m_hWnd) m_transparencyPane->Show();
}

void CFillSheet::FillChanged() {
  // A colour source shows a uniform fill of its colour, made here; the current fill is lent.
  const int32_t source = m_block->words[FILL_WORD_SOURCE];
  // Nothing may repaint the preview between this free and SetFill below, which replaces the fill
  // it was given before.
  ImgFillFree(m_colourFill);
  m_colourFill = nullptr;
  m_keepsFill = source == FILL_SOURCE_PAINT || source == FILL_SOURCE_PAPER;
  const FillRec* fill = m_keepsFill ? nullptr : DocHooksOf().currentFill();
  // A current source with no fill loaded also ends here and is shown as a uniform fill of the
  // paint colour, with m_keepsFill still 0.
  if (!fill) {
    ColorRec colour;
    DocHooksOf().getCurrentColor(source == FILL_SOURCE_PAPER ? 0 : 1, &colour);
    m_colourFill = ImgFillCreate(FILL_UNIFORM, 0, 1, &colour, nullptr, &colour, &colour, 0, 0, 0,
                                 0, nullptr, nullptr, 0);
    fill = m_colourFill;
  }
  m_preview.SetFill(fill);
  if (m_preview.m_hWnd) ::InvalidateRect(m_preview.m_hWnd, nullptr, FALSE);
}

ImageHeader* CFillSheet::ApplyFill(int replay) {
  // The old mask goes first, so each early return below leaves the block with null rather than a
  // mask of earlier settings.
  ImgFree(m_block->textureImage);
  m_block->textureImage = nullptr;
  RectL area;
  if (!m_document || !m_document->record || !FillArea(&area, m_document->record)) return nullptr;
  const ColorRec clear = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  ImageHeader* mask = ImgCreate(IMG_MASK8, RectWidth(area), RectHeight(area), 0, 0,
                                IMG_STORE_STRIP, &clear, nullptr);
  if (!mask) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return nullptr;
  }
  // The type and handles the block recorded, or the preview's brought to the document.
  const int32_t* words = m_block->words;
  const int32_t type = replay ? words[FILL_WORD_TYPE] : TransparencyType();
  POINT handles[3];
  if (replay) {
    // Handles are stored as x, y pairs, so handle 2 lies at offsets 4 and 5. An x of 2,000,000,000
    // is held to 16,777,216.
    for (int i = 0; i < 3; ++i)
      handles[i] = {std::clamp(words[FILL_WORD_HANDLES + 2 * i], -HANDLE_LIMIT, HANDLE_LIMIT),
                    std::clamp(words[FILL_WORD_HANDLES + 2 * i + 1], -HANDLE_LIMIT, HANDLE_LIMIT)};
  } else {
    m_preview.HandlesToDocument(handles);
  }
  // A played block's image types take the fill itself as the transparency.
  DrawContext* ctx = m_preview.m_ctx;
  if (replay && ctx) CtxSetFill(ctx, m_block->fill);
  const int ok = FillRenderTransparency(ctx, mask, type, area, handles,
                                        FillTransparencyLevel(words[FILL_WORD_START]),
                                        FillTransparencyLevel(words[FILL_WORD_END]));
  // The fill belongs to the block and was lent for this one rendering, so the context lets go of
  // it whether or not the rendering worked.
  if (replay && ctx) CtxSetFill(ctx, nullptr);
  if (!ok) {
    ImgFree(mask);
    return nullptr;
  }
  // The block now owns the mask. The returned pointer is the same image and must not be freed by
  // the caller.
  m_block->textureImage = mask;
  return mask;
}

LRESULT CFillSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    int32_t* words = m_block->words;
    // Everything from the handle count to the last word is cleared, so handles of an earlier type
    // cannot stay behind. With two handles the third pair remains 0.
    for (int word = FILL_WORD_HANDLE_COUNT; word < FILL_WORDS; ++word) words[word] = 0;
    const int32_t type = TransparencyType();
    words[FILL_WORD_TYPE] = type;
    if (type != FILL_TRANSPARENCY_NONE) {
      ApplyFill(0);
      POINT handles[3];
      // The handles are stored in document coordinates, not the preview's, so that ApplyFill can
      // replay them without a preview window.
      m_preview.HandlesToDocument(handles);
      words[FILL_WORD_HANDLE_COUNT] = m_preview.m_handleCount;
      for (int i = 0; i < m_preview.m_handleCount; ++i) {
        words[FILL_WORD_HANDLES + 2 * i] = handles[i].x;
        words[FILL_WORD_HANDLES + 2 * i + 1] = handles[i].y;
      }
    } else {
      // Without transparency there is no mask, and one left from an earlier use of the block must
      // not be applied.
      ImgFree(m_block->textureImage);
      m_block->textureImage = nullptr;
    }
  } else if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    // The words the panes changed are not put back. As with OK, the message then goes on to the
    // base class.
    m_preview.FreeMask();
  } else if (message == WM_COMMAND && LOWORD(wParam) == FS_RESET) {
    m_block->words[FILL_WORD_MERGE] = MERGE_NAME_NORMAL;
    m_block->words[FILL_WORD_START] = 0;
    m_block->words[FILL_WORD_END] = 100;
    m_block->words[FILL_WORD_TYPE] = FILL_TRANSPARENCY_NONE;
    // A pane never opened has no window and no controls to refresh; it will read the reset words
    // when it is created.
    if (m_fillPane->m_hWnd) m_fillPane->Show();
    if (m_transparencyPane->m_hWnd) m_transparencyPane->Show();
    m_preview.ResetHandles(0);
    m_maskStale = 1;
    m_preview.RenderTransparency();
    const HWND reset = ::GetDlgItem(m_hWnd, FS_RESET);
    // The focus moves to OK before the button is disabled, because a disabled window holding the
    // focus would leave the keyboard dead.
    if (::GetFocus() == reset) ::SetFocus(::GetDlgItem(m_hWnd, IDOK));
    ::EnableWindow(reset, FALSE);
    return 0;
  }
  return CHelpSheet::WindowProc(message, wParam, lParam);
}

int RunFillSheet(CImageDocument* document, FillSheetBlock* block) {
  CFillSheet sheet(document, ResLoadString(FILL_SHEET_HELP), CWnd::FromHandle(GetActiveWindow()),
                   0, block);
  // A pane that could not be allocated gives the same 0 as Cancel, so the caller cannot tell the
  // two apart.
  if (!sheet.m_fillPane || !sheet.m_transparencyPane) return 0;
  return sheet.DoModal() == IDOK ? 1 : 0;
}

int ApplyFillSheet(CImageDocument* document, FillSheetBlock* block) {
  // The sheet here is just a holder for the document, block and drawing context and is never
  // shown; the mask survives it in the block.
  CFillSheet sheet(document, block);
  return sheet.ApplyFill(1) != nullptr;
}
