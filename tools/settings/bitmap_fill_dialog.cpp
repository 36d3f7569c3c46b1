/*
 * Edits a bitmap fill's pattern image and tile settings on a private copy, and writes them to the
 * caller's record only when the user confirms. Item notifications reach OnCommand, whose handlers
 * change m_work or m_image and then call Repaint; the preview and the list cells are painted
 * through free callbacks that find the dialog in g_dialog. ShowSettings carries m_work into the
 * controls and ReadFields carries the fields back, while m_initialising and m_editing keep the
 * dialog's own field writes from being taken as user input. Image ownership runs through
 * ReplaceImage, OnOK and the destructor, which leave a borrowed image alone.
 */
#include "tools/settings/bitmap_fill_dialog.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/placement.h"
#include "foundation/units.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "render/image_handle.h"
#include "render/image_ref.h"
#include "tools/settings/fill_context.h"
#include "tools/settings/fill_module.h"
#include "tools/settings/pattern_import.h"
#include "tools/settings/pattern_preview.h"
#include "tools/settings/pattern_sources.h"
#include "ui/controls/item_wnd.h"
#include "ui/controls/value_field_api.h"

namespace {

constexpr int32_t kTileMin = PATTERN_ONE_INCH / 10, kTileMax = 15 * PATTERN_ONE_INCH;
constexpr int kTileDecimals = 3;
constexpr uint32_t kListStyle = 520;
constexpr int kListColumns = 3, kListRows = 3;
constexpr int kCollapsedMargin = 21, kButtonGap = 8;

// Shown and hidden as one group by ShowTileFields: they are visible only when neither the fit nor
// the own-size flag decides the tile size.
constexpr int kTileFields[] = {BFD_WIDTH, BFD_WIDTH_UNITS, BFD_WIDTH + 2,
                               BFD_HEIGHT, BFD_HEIGHT_UNITS, BFD_HEIGHT + 2};
constexpr int kExtended[] = {BFD_OFFSET_X, BFD_OFFSET_Y, BFD_SHIFT, BFD_OFFSET_X_LABEL,
                             BFD_OFFSET_X_UNIT, BFD_OFFSET_Y_LABEL, BFD_OFFSET_Y_UNIT,
                             BFD_ROWS, BFD_COLUMNS, BFD_SHIFT_LABEL, BFD_SHIFT_UNIT,
                             BFD_ORIGIN_GROUP, BFD_SHIFT_GROUP, BFD_FIT, BFD_KEEP_PROPORTIONS};
constexpr int kButtons[] = {IDOK, IDCANCEL, BFD_HELP};

// Layout reads this on opening too, so a dialog opens expanded or collapsed as the previous one
// was left.
bool g_expanded = true;  // kept for the program's run

// An empty path, a failed stat and a directory all count as no file.
bool IsFile(const char* path) {
  struct stat info;
  return path[0] && stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

int32_t Rounded(double value) { return int32_t(std::lround(value)); }

// The draw callbacks are registered without a user pointer, so this is their only way to the
// dialog; they draw nothing while it is null.
CFillDlg* g_dialog = nullptr;  // one at a time

void DrawEntryCallback(HWND, HDC dc, int entry, const RECT* cell, void*) {
  if (g_dialog) g_dialog->DrawEntry(dc, entry, *cell);
}

void DrawPreviewCallback(HWND, HDC dc, int, const RECT* cell, void*) {
  if (g_dialog) g_dialog->DrawPreview(dc, *cell);
}

void Show(HWND dialog, int id, bool show) {
  ShowWindow(GetDlgItem(dialog, id), show ? SW_SHOW : SW_HIDE);
}

void Enable(HWND dialog, int id, bool enable) { EnableWindow(GetDlgItem(dialog, id), enable); }

// The item's rectangle in the dialog's client coordinates, which is what SetWindowPos expects when
// Layout moves a child window.
RECT ItemRect(HWND dialog, int id) {
  RECT r = {};
  GetWindowRect(GetDlgItem(dialog, id), &r);
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  ScreenToClient(dialog, &corners[0]);
  ScreenToClient(dialog, &corners[1]);
  return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

}  // namespace

int BitmapHistoryPrune() {
  // Going backwards keeps the entries still to be checked at their indexes: removing entry 3 moves
  // 4 to 3, but 4 has been looked at already.
  for (int i = PatternFileCount() - 1; i >= 0; --i) {
    char path[MAX_PATH];
    if (PatternFilePath(i, path, sizeof path) == 0 || !IsFile(path)) PatternFileRemove(i);
  }
  return PatternFileCount();
}

CFillDlg::CFillDlg(CWnd* parent, FillContext* context, BitmapFillParams* params)
    : CDialog(DLG_BITMAP_FILL, parent), m_context(context), m_params(params) {
  // Set before the window exists, so that the callbacks find the dialog from the first paint on.
  g_dialog = this;
}

CFillDlg::~CFillDlg() {
  // A borrowed image belongs to the caller's block and must survive the dialog. OnOK clears
  // m_image after handing it over, so it is not released a second time here.
  if (!m_borrowed) ImageRefRelease(m_image);
  for (ImageRef* thumb : m_thumbs) ImageRefRelease(thumb);
  if (g_dialog == this) g_dialog = nullptr;
}

BOOL CFillDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const HWND dialog = m_hWnd;
  DlgRestorePlacement(AppGetInstance(), dialog, int(DLG_BITMAP_FILL));
  // Without the list file there is nothing to choose from. Ending with 0 makes RunBitmapFillDialog
  // report the same result as a cancel.
  if (!IsFile(FillPatternListFile())) {
    FillMessage(ResLoadString(STR_BFD_NO_LIST), MB_OK | MB_ICONEXCLAMATION);
    EndDialog(0);
    return TRUE;
  }
  // The caller's image is borrowed; without one the list's current entry is read, and the
  // tiles start from the defaults (the caller's record stays as it is until OK).
  ImageRef* given = PatternImageOf(m_params->tempBlock);
  if (given) {
    // m_borrowed says who releases m_image, m_takenOver which image the record came with.
    // ReplaceImage clears the first; the second stays, so that OnOK can tell whether the image was
    // exchanged.
    m_image = m_takenOver = given;
    m_borrowed = true;
    m_work = *m_params;
    std::memcpy(m_fileName, m_context->patternFile, sizeof m_fileName);
    m_fileName[sizeof m_fileName - 1] = 0;
  } else {
    PatternSourceInit(&m_work);
    PatternFileLoadCurrent(&m_image, m_fileName, sizeof m_fileName);
  }
  // The working copy drops the caller's name and block, leaving OnOK as the one place that touches
  // the block, through m_params.
  m_work.name = nullptr;
  m_work.tempBlock = 0;
  if (m_image == nullptr) {
    EndDialog(0);
    return TRUE;
  }

  // From here until Layout has run, notifications from the fields being set up must not reach
  // ReadFields, which would overwrite m_work with half-prepared values.
  m_initialising = true;
  const int* lengths = UnitGetList(1);
  for (int id : {BFD_WIDTH, BFD_HEIGHT}) {
    VfAttach(dialog, id, 0, 0, 0, id + 1, nullptr);
    VfSetLimits(dialog, id, kTileMin, kTileMax, PATTERN_ONE_INCH, lengths, UNIT_INCH, 0,
                VF_NO_STEP, VF_INTERNAL);
    VfSetRounding(dialog, id, kTileDecimals);
  }
  const int percents[][2] = {{BFD_OFFSET_X, BFD_OFFSET_X_UNIT},
                             {BFD_OFFSET_Y, BFD_OFFSET_Y_UNIT},
                             {BFD_SHIFT, BFD_SHIFT_UNIT}};
  for (const auto& p : percents) {
    VfAttach(dialog, p[0], VF_NO_UNIT_MENU, 0, 0, 0, nullptr);
    VfSetLimits(dialog, p[0], 0, 100, 0, nullptr, UNIT_PLAIN_WHOLE, 0, 1, UNIT_PLAIN_WHOLE);
  }
  ShowSettings();
  Show(dialog, BFD_SPARE, false);
  for (int id : {BFD_FIT, BFD_KEEP_PROPORTIONS, BFD_OWN_SIZE}) Show(dialog, id, true);
  m_work.flags &= uint16_t(~PATTERN_WITH_OBJECT);

  RECT window;
  ::GetWindowRect(dialog, &window);
  // Both measures are taken before Layout first moves anything, because expanding again restores
  // the window height and the button row from them.
  m_fullHeight = window.bottom - window.top;
  m_okOffset = ItemRect(dialog, IDOK).top;
  ItemGridDesc desc = {};
  desc.drawFn = DrawEntryCallback;
  desc.cellSize = BFD_CELL;
  desc.flags = kListStyle;
  // Pruned before the count is handed over, so the list window starts without entries whose files
  // are gone.
  desc.itemCount = BitmapHistoryPrune();
  desc.rows = kListRows;
  desc.columns = kListColumns;
  ItemWndAttachCellDraw(&desc, dialog, BFD_LIST, DrawPreviewCallback, nullptr);
  Layout();
  m_initialising = false;
  return TRUE;
}

void CFillDlg::ImageTileSize(int32_t* width, int32_t* height) const {
  // The image's pixels are taken at 72 to the inch: 144 pixels across give a tile two inches wide.
  // Without an image, 100 by 100 pixels are assumed, so the size never becomes zero.
  ImgHandle* best = m_image ? ImageRefBestHandle(m_image) : nullptr;
  const int32_t w = best ? best->image->width : 100, h = best ? best->image->height : 100;
  *width = Rounded(double(w) * PATTERN_ONE_INCH / 72.0);
  *height = Rounded(double(h) * PATTERN_ONE_INCH / 72.0);
}

void CFillDlg::ShowTileFields(bool show) {
  for (int id : kTileFields) Show(m_hWnd, id, show);
}

// Brings the controls in line with m_work and also normalises m_work: fit forces 100 by 100 with
// no offsets or shift, and own size without fit recomputes the tile from the image. Callers that
// want other values under fit must set them afterwards, as OnFit does.
void CFillDlg::ShowSettings() {
  const HWND dialog = m_hWnd;
  // The earlier state is put back at the end rather than false, since OnInitDialog and Layout call
  // this while the guard must stay up.
  const bool wasInitialising = m_initialising;
  m_initialising = true;
  Enable(dialog, BFD_DELETE, m_listIndex >= 0);
  const uint16_t flags = m_work.flags;
  const bool fit = flags & PATTERN_RELATIVE, own = flags & PATTERN_IMAGE_SIZE;
  if (fit) {
    m_work.tileWidth = m_work.tileHeight = 100;
    m_work.offsetX = m_work.offsetY = m_work.shift = 0;
  }
  VfSetValue(dialog, BFD_OFFSET_X, m_work.offsetX, VF_INTERNAL);
  VfSetValue(dialog, BFD_OFFSET_Y, m_work.offsetY, VF_INTERNAL);
  VfSetValue(dialog, BFD_SHIFT, m_work.shift, VF_INTERNAL);
  CheckDlgButton(dialog, BFD_FIT, fit ? BST_CHECKED : BST_UNCHECKED);
  const bool plainSize = !fit && !own;
  // When fit or own size rules, the hidden fields are loaded with one inch. That is the size
  // ReadFields picks up once the flags are cleared.
  VfSetValue(dialog, BFD_WIDTH, plainSize ? m_work.tileWidth : PATTERN_ONE_INCH, VF_INTERNAL);
  VfSetValue(dialog, BFD_HEIGHT, plainSize ? m_work.tileHeight : PATTERN_ONE_INCH, VF_INTERNAL);
  if (!fit && own) ImageTileSize(&m_work.tileWidth, &m_work.tileHeight);
  ShowTileFields(plainSize);
  CheckDlgButton(dialog, BFD_KEEP_PROPORTIONS, (flags & PATTERN_COVER) ? BST_CHECKED : BST_UNCHECKED);
  // Keeping proportions has no meaning at the image's own size, so the box is greyed there unless
  // fit is on, which takes precedence.
  Enable(dialog, BFD_KEEP_PROPORTIONS, fit || !own);
  CheckDlgButton(dialog, BFD_OWN_SIZE, own ? BST_CHECKED : BST_UNCHECKED);
  const bool columns = flags & PATTERN_SHIFT_COLUMNS;
  CheckDlgButton(dialog, BFD_ROWS, columns ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(dialog, BFD_COLUMNS, columns ? BST_CHECKED : BST_UNCHECKED);
  m_initialising = wasInitialising;
}

// A pattern just imported or chosen tiles at its own size, the offsets and shift kept.
void CFillDlg::NewPattern() {
  m_work.flags = uint16_t((m_work.flags | PATTERN_IMAGE_SIZE) & ~(PATTERN_RELATIVE | PATTERN_COVER));
  ShowSettings();
}

// Takes ownership of the new image, which may be null, and releases the old one unless it was
// borrowed. What is set here always belongs to the dialog.
void CFillDlg::ReplaceImage(ImageRef* image) {
  if (!m_borrowed) ImageRefRelease(m_image);
  m_borrowed = false;
  m_image = image;
}

// Adjusts the tile to the image's proportions. Under fit the result is percentages measured
// against the preview box; with a plain size the height follows the width; at own size nothing
// changes.
void CFillDlg::Proportional() {
  ImgHandle* best = m_image ? ImageRefBestHandle(m_image) : nullptr;
  if (best == nullptr) return;
  const double iw = best->image->width, ih = best->image->height;
  const uint16_t flags = m_work.flags;
  if (flags & PATTERN_RELATIVE) {
    const RECT box = ItemRect(m_hWnd, BFD_LIST);
    const double w = box.right - box.left, h = box.bottom - box.top;
    if (w <= 0 || h <= 0) return;
    // The side the box is relatively longer on is whole, the other below 100.
    if (w / iw > h / ih) {
      // For a square box and an image of 200 by 400, w/iw is twice h/ih, so the width stays 100
      // and the height becomes 200/400 of it, 50. The conversion drops fractions.
      m_work.tileWidth = 100;
      m_work.tileHeight = int32_t(h * iw / (w * ih) * 100);
    } else {
      m_work.tileHeight = 100;
      m_work.tileWidth = int32_t(w * ih / (h * iw) * 100);
    }
  } else if (!(flags & PATTERN_IMAGE_SIZE)) {
    // The width leads: 300 wide with a 400 by 200 image gives a height of 150. m_editing is raised
    // around the write so that the field's notification does not start ReadFields.
    m_work.tileHeight = Rounded(m_work.tileWidth * ih / iw);
    m_editing = true;
    VfSetValue(m_hWnd, BFD_HEIGHT, m_work.tileHeight, VF_INTERNAL);
    m_editing = false;
  }
}

// Takes the field values into m_work. `changed` is the id of the field the user edited, and that
// side leads when proportions are kept; with 0 no side leads and both sizes are taken as they
// stand.
void CFillDlg::ReadFields(int changed) {
  const HWND dialog = m_hWnd;
  m_editing = true;
  const uint16_t flags = m_work.flags;
  // Under fit or own size the hidden size fields hold one inch, not the tile's size, so they must
  // not be read.
  if (!(flags & (PATTERN_IMAGE_SIZE | PATTERN_RELATIVE))) {
    m_work.tileWidth = Rounded(VfGetValue(dialog, BFD_WIDTH, VF_INTERNAL));
    m_work.tileHeight = Rounded(VfGetValue(dialog, BFD_HEIGHT, VF_INTERNAL));
    ImgHandle* best = m_image ? ImageRefBestHandle(m_image) : nullptr;
    if ((flags & PATTERN_COVER) && best && (changed == BFD_WIDTH || changed == BFD_HEIGHT)) {
      const double iw = best->image->width, ih = best->image->height;
      if (changed == BFD_WIDTH) {
        // With a 400 by 200 image, a width of 300 sets the height to 150; in the other branch a
        // height of 100 sets the width to 200.
        m_work.tileHeight = Rounded(m_work.tileWidth * ih / iw);
        VfSetValue(dialog, BFD_HEIGHT, m_work.tileHeight, VF_INTERNAL);
      } else {
        m_work.tileWidth = Rounded(m_work.tileHeight * iw / ih);
        VfSetValue(dialog, BFD_WIDTH, m_work.tileWidth, VF_INTERNAL);
      }
    }
  }
  // Fit fixes the offsets and shift at zero. Otherwise they are percentages limited to 0 to 100,
  // which fit the 16-bit members.
  if (!(flags & PATTERN_RELATIVE)) {
    m_work.offsetX = int16_t(Rounded(VfGetValue(dialog, BFD_OFFSET_X, VF_INTERNAL)));
    m_work.offsetY = int16_t(Rounded(VfGetValue(dialog, BFD_OFFSET_Y, VF_INTERNAL)));
    m_work.shift = int16_t(Rounded(VfGetValue(dialog, BFD_SHIFT, VF_INTERNAL)));
  }
  m_editing = false;
  Repaint();
}

void CFillDlg::Layout() {
  const HWND dialog = m_hWnd;
  for (int id : kExtended) Show(dialog, id, g_expanded);
  if (g_expanded) ShowSettings();  // the tile fields follow the flags again
  RECT window, client;
  ::GetWindowRect(dialog, &window);
  ::GetClientRect(dialog, &client);
  // The height of caption and borders. SetWindowPos takes the outer height, while item positions
  // are client coordinates, so the collapsed height needs it added: a More button ending at 200
  // with a frame of 30 gives 200 + 21 + 30 = 251.
  const int frame = (window.bottom - window.top) - (client.bottom - client.top);
  const RECT expand = ItemRect(dialog, BFD_EXPAND);
  const int height = g_expanded ? m_fullHeight : expand.bottom + kCollapsedMargin + frame;
  const int buttons = g_expanded ? m_okOffset : expand.bottom + kButtonGap;
  ::SetWindowPos(dialog, 0, 0, 0, window.right - window.left, height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The buttons keep their left edge and size and move only vertically, to 8 below the More button
  // when collapsed or back to the row measured at the start.
  for (int id : kButtons) {
    const RECT r = ItemRect(dialog, id);
    ::SetWindowPos(::GetDlgItem(dialog, id), 0, r.left, buttons, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SetDlgItemTextA(dialog, BFD_EXPAND, g_expanded ? "<< &Less" : "&More >>");
}

// Only marks the list window for painting. The preview is drawn later through DrawPreviewCallback
// with the image and settings of that moment, so several changes in a row can share one paint.
void CFillDlg::Repaint() {
  ::InvalidateRect(::GetDlgItem(m_hWnd, BFD_LIST), nullptr, FALSE);
}

void CFillDlg::DrawPreview(HDC dc, const RECT& cell) {
  // Drawing that leads back into this method is cut off instead of nesting.
  if (m_drawing) return;
  m_drawing = true;
  RECT r = cell;
  --r.right;
  --r.bottom;
  PatternPreviewDraw(dc, r, m_image, m_work, BFD_PREVIEW);
  m_drawing = false;
}

void CFillDlg::DrawEntry(HDC dc, int entry, const RECT& cell) {
  if (entry < 0) return;
  const bool cached = size_t(entry) < m_thumbs.size();
  ImageRef* thumb = cached ? m_thumbs[size_t(entry)] : PatternFileLoad(entry);
  // Thumbnails ignore the working settings: one whole tile is fitted to the cell.
  BitmapFillParams fitted = {};
  fitted.tileWidth = fitted.tileHeight = 100;
  fitted.flags = PATTERN_RELATIVE;
  PatternPreviewDraw(dc, cell, thumb, fitted, std::max(1, int(cell.right - cell.left)));
  if (cached || thumb == nullptr) return;
  // m_thumbs is indexed by entry and must have no gaps, so only the next one in order is kept, up
  // to 20. With three kept, drawing entry 5 loads it, draws it and releases it again, while entry
  // 3 is added.
  if (size_t(entry) == m_thumbs.size() && entry < BFD_THUMBS_KEPT) m_thumbs.push_back(thumb);
  else ImageRefRelease(thumb);
}

// Files may have vanished since the last look, so the list is pruned before an index from it is
// trusted to mean the same entry.
void CFillDlg::OnList(UINT code) {
  const HWND list = ::GetDlgItem(m_hWnd, BFD_LIST);
  const int before = PatternFileCount(), count = BitmapHistoryPrune();
  const bool pruned = count != before;
  if (pruned) {
    // Thumbnails are held by position, and a removal shifts the positions behind it, so all of
    // them are dropped and loaded again when next drawn.
    for (ImageRef* thumb : m_thumbs) ImageRefRelease(thumb);
    m_thumbs.clear();
    ItemWndSetCount(list, count);
  }
  if (code == ITEM_WND_BEFORE_POPUP) {
    ItemWndSetCount(list, count);
    return;
  }
  // The indexes have moved, so the user's click may point to another entry now. It is ignored and
  // the selection forgotten, while the current image stays.
  if (pruned) {
    Enable(m_hWnd, BFD_DELETE, false);
    m_listIndex = -1;
    Repaint();
    return;
  }
  const int index = ItemWndGetValue(list);
  if (index < 0 || index >= count) return;
  ImageRef* image = PatternFileLoad(index);
  // A failed load also replaces the image, leaving none. The branch below then clears the
  // selection and greys the delete button.
  ReplaceImage(image);
  if (image) {
    m_listIndex = index;
    PatternFilePath(index, m_fileName, sizeof m_fileName);
    NewPattern();
  } else {
    m_listIndex = -1;
    Enable(m_hWnd, BFD_DELETE, false);
  }
  Repaint();
}

void CFillDlg::OnImport() {
  char path[MAX_PATH] = "";
  ImageRef* image = nullptr;
  if (!PatternImportFile(PATTERN_IMPORT_PICTURE, nullptr, path, 1, m_hWnd, &image)) {
    // A failure that left a path behind is reported; with an empty path the handler returns
    // without a message.
    if (path[0]) FillMessage(ResLoadString(STR_BFD_IMPORT_FAILED), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const int index = PatternFileAdd(path);
  ItemWndSetCount(::GetDlgItem(m_hWnd, BFD_LIST), PatternFileCount());
  ReplaceImage(image);
  m_listIndex = index;
  std::memcpy(m_fileName, path, sizeof m_fileName);
  NewPattern();
  Repaint();
}

void CFillDlg::OnDelete() {
  if (m_listIndex < 0) return;
  const std::string caption = ResLoadString(STR_BFD_DELETE_CAPTION);
  if (FillMessageCaptioned(ResLoadString(STR_BFD_DELETE_TEXT), caption.c_str(),
                           MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  PatternFileRemove(m_listIndex);
  // The thumbnail leaves with its entry, so that the ones behind it move down together with the
  // list. An entry beyond the kept ones has nothing to remove.
  if (size_t(m_listIndex) < m_thumbs.size()) {
    ImageRefRelease(m_thumbs[size_t(m_listIndex)]);
    m_thumbs.erase(m_thumbs.begin() + m_listIndex);
  }
  ItemWndSetCount(::GetDlgItem(m_hWnd, BFD_LIST), PatternFileCount());
  // The first remaining entry becomes current. When the list is empty, the image is null, the
  // index -1 and the name empty, and NewPattern greys the delete button through ShowSettings.
  ImageRef* first = PatternFileLoad(0);
  ReplaceImage(first);
  m_listIndex = first ? 0 : -1;
  m_fileName[0] = 0;
  if (first) PatternFilePath(0, m_fileName, sizeof m_fileName);
  NewPattern();
  Repaint();
}

void CFillDlg::OnFit() {
  const HWND dialog = m_hWnd;
  if (IsDlgButtonChecked(dialog, BFD_FIT) == BST_CHECKED) {
    m_work.flags |= PATTERN_RELATIVE;
    ShowSettings();
    // Must follow ShowSettings, which sets both sides to 100 under fit and would undo the
    // proportions.
    if (m_work.flags & PATTERN_COVER) Proportional();
  } else {
    // The flag goes first, because ReadFields skips sizes and offsets while it is set. The fields
    // then supply the values, and ShowSettings makes the size fields visible again or applies the
    // image's own size.
    m_work.flags &= uint16_t(~PATTERN_RELATIVE);
    ReadFields(0);
    ShowSettings();
  }
  Repaint();
}

void CFillDlg::OnKeepProportions() {
  if (IsDlgButtonChecked(m_hWnd, BFD_KEEP_PROPORTIONS) == BST_CHECKED) {
    m_work.flags |= PATTERN_COVER;
    Proportional();
  } else {
    m_work.flags &= uint16_t(~PATTERN_COVER);
    // Under fit, letting go of the proportions returns to the full 100 by 100; a plain size stays
    // as it was last adjusted.
    if (m_work.flags & PATTERN_RELATIVE) m_work.tileWidth = m_work.tileHeight = 100;
  }
  Repaint();
}

// Own size off takes the size the fields kept, not the image's.
void CFillDlg::OnOwnSize() {
  const HWND dialog = m_hWnd;
  if (IsDlgButtonChecked(dialog, BFD_OWN_SIZE) == BST_CHECKED) {
    m_work.flags |= PATTERN_IMAGE_SIZE;
    // With fit on only the flag is recorded; the image's size is applied when fit is switched off
    // and ShowSettings runs.
    if (!(m_work.flags & PATTERN_RELATIVE)) {
      ShowTileFields(false);
      ImageTileSize(&m_work.tileWidth, &m_work.tileHeight);
    }
  } else {
    m_work.flags &= uint16_t(~PATTERN_IMAGE_SIZE);
    ReadFields(0);
    if (!(m_work.flags & PATTERN_RELATIVE)) ShowTileFields(true);
  }
  Enable(dialog, BFD_KEEP_PROPORTIONS,
         (m_work.flags & PATTERN_RELATIVE) || !(m_work.flags & PATTERN_IMAGE_SIZE));
  Repaint();
}

BOOL CFillDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  switch (id) {
    case BFD_LIST:
      if (code == ITEM_WND_SELECT || code == ITEM_WND_PICK || code == ITEM_WND_BEFORE_POPUP)
        OnList(code);
      return TRUE;
    case BFD_WIDTH:
    case BFD_HEIGHT:
    case BFD_OFFSET_X:
    case BFD_OFFSET_Y:
    case BFD_SHIFT:
      // Both guards are needed: one covers the setup and ShowSettings, the other the writes made
      // by ReadFields and Proportional.
      if ((code == VFN_COMMITTED || code == VFN_EDITED) && !m_initialising && !m_editing)
        ReadFields(id);
      return TRUE;
    case BFD_ROWS:
    case BFD_COLUMNS:
      if (code != BN_CLICKED) return TRUE;
      if (IsDlgButtonChecked(m_hWnd, BFD_COLUMNS) == BST_CHECKED)
        m_work.flags |= PATTERN_SHIFT_COLUMNS;
      else
        m_work.flags &= uint16_t(~PATTERN_SHIFT_COLUMNS);
      Repaint();
      return TRUE;
    case BFD_IMPORT: OnImport(); return TRUE;
    case BFD_DELETE: OnDelete(); return TRUE;
    case BFD_FIT: OnFit(); return TRUE;
    case BFD_KEEP_PROPORTIONS: OnKeepProportions(); return TRUE;
    case BFD_OWN_SIZE: OnOwnSize(); return TRUE;
    case BFD_EXPAND:
      g_expanded = !g_expanded;
      Layout();
      return TRUE;
    case BFD_HELP: {
      AppShowHelpTopic(m_hWnd, DLG_BITMAP_FILL);
      return TRUE;
    }
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

LRESULT CFillDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The window still exists at this message, so its position can be read however the dialog was
  // closed.
  if (message == WM_DESTROY) DlgSavePlacement(AppGetInstance(), m_hWnd, int(DLG_BITMAP_FILL));
  return CDialog::WindowProc(message, wParam, lParam);
}

// OK keeps the chosen entry current in the list and gives the record the tiles, and the image
// when it is not the one the record had.
void CFillDlg::OnOK() {
  if (m_listIndex >= 0) PatternFileSetCurrent(m_listIndex);
  BitmapFillParams& p = *m_params;
  PatternTilesCopy(&p, m_work);
  if (m_image && m_image != m_takenOver) {
    // The new block is made before the old one is freed, so when storing fails the record keeps
    // its former image and the context its file name. The tile values have been copied by then
    // either way.
    if (const TEMPID block = PatternImageStore(m_image)) {
      PatternImageFree(p.tempBlock);
      p.tempBlock = block;
      std::memcpy(m_context->patternFile, m_fileName, FILL_PATH_CHARS);
    }
    m_image = nullptr;  // the block holds it now, or it was released
  }
  EndDialog(IDOK);
}

void CFillDlg::OnCancel() {
  // Frees an image the dialog loaded and leaves the caller's alone. The record needs no restoring
  // because the edits went to m_work.
  ReplaceImage(nullptr);
  EndDialog(IDCANCEL);
}

int RunBitmapFillDialog(HWND frame, FillContext* context, BitmapFillParams* params) {
  if (context == nullptr || params == nullptr) return 0;
  CFillDlg dialog(frame ? CWnd::FromHandle(frame) : nullptr, context, params);
  // Ending with 0 during setup and cancelling both count as not confirmed.
  return dialog.DoModal() == IDOK ? 1 : 0;
}
