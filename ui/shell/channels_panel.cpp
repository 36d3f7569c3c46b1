/*
 * Keeps an item list in step with the current document's display state and turns clicks in it into
 * changes of that document. ChannelsRollupProc receives the page's messages; Fill rebuilds the
 * rows, SetStates rewrites just their cells, and Follow compares a small snapshot of the document
 * to see whether anything is due. One global state holds the window handles and row counts. Rows
 * are told apart by position alone (colour rows, then the mask, then the mask channels), so the
 * counts must match the list before a row number is interpreted. The pencil, a rename and the
 * channel buttons run commands through Run; the eye sets the display mode directly.
 */
#include "ui/shell/channels_panel.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "document/commands/channel_commands.h"
#include "document/commands/channel_file_commands.h"
#include "document/doc_modes.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/edit_modes.h"
#include "document/docclass/image_document.h"
#include "document/docclass/menu_command.h"
#include "document/image_like.h"
#include "document/mask_channel_list.h"
#include "document/node_thumbnail.h"
#include "foundation/app_handles.h"
#include "foundation/report.h"
#include "foundation/shell_services.h"
#include "foundation/ui/owner_button.h"
#include "foundation/ui/ui_kit.h"
#include "foundation/ui/wait_cursor.h"
#include "platform/base/wsprintf.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/resource/resource.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "raster/image_rec.h"
#include "tools/settings/rollup_tips.h"
#include "ui/controls/item_list.h"
#include "ui/controls/rollup_access.h"
#include "ui/frame/rollups/tree_rollup_panel.h"
#include "ui/options/app_globals.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_app.h"
#include "ui/shell/row_thumbnail.h"
#include "ui/shell/view_paint.h"

namespace {

constexpr UINT EYE_BITMAP = 2830, PENCIL_BITMAP = 2929, BUTTONS_BITMAP = 2821;
constexpr UINT MASK_ROW_TEXT = 5275, CHANNEL_NAME_FORMAT = 6460, CHANNEL_FAILED = 2062;
constexpr UINT LOAD_TEXT = 6461, SAVE_TEXT = 6462, REBUILD_TEXT = 6481;
constexpr int MENU_LOAD = 120, MENU_SAVE = 121, MENU_REBUILD = 122;
constexpr UINT MSG_1229 = 1229, MSG_EDITED = 1249;

// The owner-drawn buttons and their pictures in bitmap 2821.
struct Glyph {
  int button, x;
};
// The pictures are 21 pixels wide and side by side, so x is a multiple of 21: button 111 takes the
// first at 0, button 109 the second at 21.
constexpr Glyph GLYPHS[] = {{109, 21}, {110, 42}, {111, 0}, {112, 63}};
// Ends with a 0, while TIPS runs in the same order without one. ChannelsPanelState has 4 attached
// places for these 4 controls, so one more button here needs one more place there.
constexpr int TIP_CONTROLS[] = {109, 110, 111, 112, 0};
constexpr UINT TIPS[] = {6670, 6672, 6671, 6673};
constexpr int TIP_COUNT = int(std::size(TIPS));

// Snapshot of what decides the cells. Follow compares it with the one last acted on to skip
// needless refreshes; the two pointers serve for comparison only.
struct Shown {
  const DocRecord* record = nullptr;
  int editMode = 0, displayMode = 0, shownChannel = 0;
  const ImageHeader* maskImage = nullptr;
  bool operator==(const Shown&) const = default;
};

// selectedRow is a list row, not a channel index, and is -1 when nothing is chosen. maskRow is a
// count of 0 or 1, so that it can be added to colourRows to find the first mask channel.
struct ChannelsPanelState {
  HWND page = 0;
  HWND list = 0;
  UiKit* kit = nullptr;
  HMENU menu = 0;
  int selectedRow = -1;
  int colourRows = 0;
  int maskRow = 0;
  int channelRows = 0;
  Shown shown;
  CWnd* attached[4] = {};
};
ChannelsPanelState g_channels;

// Modes that give 1 here have no composite row, which is why ChannelsNumberOfRow treats them
// apart.
int ColourChannels(int mode) {
  switch (mode) {
    case DOC_MODE_RGB: case DOC_MODE_LAB: return 3;
    case DOC_MODE_CMYK: return 4;
    default: return 1;
  }
}

bool Frozen(const DocRecord* record) { return record == nullptr; }

// The colour channel of a colour row: -1 the composite (or the one channel of a grey image),
// RGB rows 1 to 3 channel 3 - row (stored blue first), else row - 1.
int ColourChannelOfRow(const DocRecord* record, int row) {
  // Row 1 gives 2, row 2 gives 1 and row 3 gives 0; row 0 falls through to -1.
  if (record->colorMode == DOC_MODE_RGB && row >= 1 && row <= 3) return 3 - row;
  return row - 1;
}

Shown ShownOf(const DocRecord* record) {
  // The empty snapshot has a null record, so it differs from that of a real document and the next
  // one counts as a change.
  if (!record) return {};
  return {record, record->editMode, record->displayMode, record->shownChannel,
          MaskChannelShownImage(record)};
}

void SetCell(int row, UINT key, int value) {
  // The column key goes into the low word and the row into the high word, so callers must pass a
  // real row and not -1.
  SendMessageA(g_channels.list, ILM_SETCELL, MAKEWPARAM(key, row), value);
}

// An RGB document with a mask has 4 + 1 rows before its mask channels, so the first of them is row
// 5; without a mask it is row 4.
int FirstChannelRow() { return g_channels.colourRows + g_channels.maskRow; }

// The cells of every row from the document's modes.
void SetStates(const DocRecord* record, bool filling) {
  const int e = record->editMode, d = record->displayMode;
  int s = record->shownChannel;
  // Turns the stored channel into row order: stored channel 2 becomes 0, and the tests below then
  // match row 1, where i - s is 1. The value -1 is left alone and makes the same test match row 0,
  // the composite.
  if (record->colorMode == DOC_MODE_RGB && s != -1) s = 2 - s;
  for (int i = 0; i < g_channels.colourRows; ++i) {
    // With the composite shown each colour row has its eye open; with a single channel shown, just
    // that channel's row.
    SetCell(i, CHANNELS_COL_EYE, (d & DOC_SHOW_IMAGE) && (s == -1 || i - s == 1));
    SetCell(i, CHANNELS_COL_PENCIL, e == DOC_EDIT_IMAGE && i - s == 1);
  }
  if (g_channels.maskRow) {
    const int row = g_channels.colourRows;
    SetCell(row, CHANNELS_COL_EYE, (d & DOC_SHOW_MASK) != 0);
    SetCell(row, CHANNELS_COL_PENCIL, e == DOC_EDIT_MASK);
    // Fill clears this cell itself. On a later refresh it is cleared here, because the mask row
    // cannot carry the selection mark.
    if (!filling) SetCell(row, CHANNELS_COL_PICTURE, 0);
  }
  for (int k = 0; k < g_channels.channelRows; ++k) {
    // The channel is used without a null test: channelRows must still match the document's list,
    // so a change in the number of channels needs Fill before SetStates.
    const MaskChannel* c = MaskChannelAt(record, k);
    const int row = FirstChannelRow() + k;
    SetCell(row, CHANNELS_COL_EYE, (d & DOC_SHOW_CHANNEL) && c->shown);
    SetCell(row, CHANNELS_COL_PENCIL, e == DOC_EDIT_CHANNEL && c->shown);
  }
}

// Rebuilds the rows from the document, keeping the scroll position and, where it still fits, the
// selected row. Redrawing is off while rows come and go, and one invalidation at the end paints
// the result.
void Fill() {
  ChannelsPanelState& s = g_channels;
  const HWND list = s.list;
  const DocRecord* record = CurrentDocRecord();
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  const int top = (int)SendMessageA(list, ILM_GETTOPINDEX, 0, 0);
  SendMessageA(list, ILM_DELETEALLROWS, 0, 0);
  // Zeroed before rows are added: without a document the counts stay 0, and UpdateButtons then
  // finds no channels.
  s.colourRows = s.maskRow = s.channelRows = 0;
  if (!Frozen(record)) {
    UINT texts[5];
    const int n = ChannelsColourRowTexts(record->colorMode, texts);
    char text[64];
    for (int i = 0; i < n; ++i) {
      LoadStringA(AppGetResourceModule(), texts[i], text, sizeof text);
      const int row = (int)SendMessageA(list, ILM_ADDROW, 0, (LPARAM)text);
      // Colour rows and the mask row are closed to renaming, which leaves the mask channel rows
      // for Rename.
      SendMessageA(list, ILM_SETRENAMABLE, row, 0);
    }
    s.colourRows = n;
    // The row is also there while the mask is edited without a mask image, so that the edited
    // target has a row to carry the pencil.
    if (record->editMode == DOC_EDIT_MASK || record->mask) {
      LoadStringA(AppGetResourceModule(), MASK_ROW_TEXT, text, sizeof text);
      const int row = (int)SendMessageA(list, ILM_ADDROW, 0, (LPARAM)text);
      SendMessageA(list, ILM_SETRENAMABLE, row, 0);
      s.maskRow = 1;
    }
    for (const MaskChannel* c = record->maskChannels; c; c = c->next) {
      const int row = (int)SendMessageA(list, ILM_ADDROW, 0, (LPARAM)c->name);
      SetCell(row, CHANNELS_COL_PICTURE, 0);
      ++s.channelRows;
    }
    // Every new row carries the mark: it is the selected channel's alone.
    for (int row = 0; row < FirstChannelRow(); ++row) SetCell(row, CHANNELS_COL_PICTURE, 0);
    SetStates(record, true);
    if (s.channelRows == 0) {
      s.selectedRow = -1;
    } else {
      const int last = FirstChannelRow() + s.channelRows - 1;
      // The old row number is forced into the mask channel rows. With 5 rows before them and 2
      // channels the range is 5 to 6: -1 becomes 5 and 9 becomes 6.
      s.selectedRow = std::clamp(s.selectedRow, FirstChannelRow(), last);
      SetCell(s.selectedRow, CHANNELS_COL_PICTURE, 1);
    }
  }
  const int count = (int)SendMessageA(list, ILM_GETCOUNT, 0, 0);
  // An empty list gives count - 1 = -1, which max lifts to 0; in a list that became shorter the
  // old top is pulled back to the last row.
  SendMessageA(list, ILM_SETTOPINDEX, (WPARAM)std::max(0, std::min(top, count - 1)), 0);
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

void Enable(int id, bool on) { EnableWindow(GetDlgItem(g_channels.page, id), on); }

// Button 109 needs a channel and the mask not being edited, 112 a selected channel that is not
// being edited, 110 that and a mask, 111 just a mask. A missing or busy document turns the four
// off together with the load and save entries.
void UpdateButtons() {
  const DocRecord* record = CurrentDocRecord();
  const bool usable = record && !DocIsBusy(record) && !Frozen(record);
  const bool channels = usable && g_channels.channelRows > 0;
  const bool notEdited = channels && !ChannelsIsRowEdited(g_channels.selectedRow);
  Enable(109, channels && record->editMode != DOC_EDIT_MASK);
  Enable(112, notEdited);
  Enable(110, notEdited && record->mask);
  Enable(111, usable && record->mask);
  EnableMenuItem(g_channels.menu, MENU_LOAD, usable ? MF_ENABLED : MF_GRAYED);
  EnableMenuItem(g_channels.menu, MENU_SAVE, channels ? MF_ENABLED : MF_GRAYED);
}

// The mask channel index of the selected row.
int SelectedChannel() { return g_channels.selectedRow - FirstChannelRow(); }

// Callers allocate with the nothrow new and pass the result on unchecked: a null command is
// reported here and gives 0, which the callers that test for 1 take as a failure.
int Run(CCommand* command, int flags) {
  if (!command) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return 0;
  }
  return RunMenuCommand(command, flags);
}

// Rewrites the cells of the rows that are there. It adds and removes none, so a new or lost mask
// or channel needs Fill first.
void Refresh() {
  const DocRecord* record = CurrentDocRecord();
  if (record && !Frozen(record)) SetStates(record, false);
  UpdateButtons();
}

void SelectRow(int row) {
  // Colour rows and the mask cannot be selected: the mark set by the click is taken off again and
  // given back to the row that had it, if there is one.
  if (row < FirstChannelRow()) {
    SetCell(row, CHANNELS_COL_PICTURE, 0);
    if (g_channels.selectedRow >= 0) SetCell(g_channels.selectedRow, CHANNELS_COL_PICTURE, 1);
    return;
  }
  g_channels.selectedRow = row;
  SetCell(row, CHANNELS_COL_PICTURE, 1);
  UpdateButtons();
}

void ToggleEye(int row) {
  CImageDocument* doc = GetActiveDocument();
  DocRecord* record = doc ? doc->record : nullptr;
  if (!record) return;
  // What is being edited stays visible, so its eye cannot be closed; the cell the click changed is
  // set back.
  if (ChannelsIsRowEdited(row)) {
    SetCell(row, CHANNELS_COL_EYE, 1);
    return;
  }
  const int e = record->editMode, d = record->displayMode;
  if (row < g_channels.colourRows) {
    const int c = ColourChannelOfRow(record, row);
    // While the image itself is edited, a click on the eye of another colour row changes nothing,
    // and the Refresh at the end restores its cell.
    if (e != DOC_EDIT_IMAGE) {
      // A hidden image appears in the clicked channel, a click on the channel already shown hides
      // the image, and another channel replaces the shown one. Showing the image builds the mode
      // from the edit mode, not from the old display mode, so other things shown before are not
      // carried over.
      if (!(d & DOC_SHOW_IMAGE)) {
        if (record->shownChannel != c) DocShowChannel(record, c);
        DocSetDisplayMode(record, e | DOC_SHOW_IMAGE);
      } else if (c == record->shownChannel) {
        DocSetDisplayMode(record, d & ~DOC_SHOW_IMAGE);
      } else {
        DocShowChannel(record, c);
      }
      doc->InvalidateViews(nullptr, 0);
    }
  } else if (g_channels.maskRow && row == g_channels.colourRows) {
    if (e != DOC_EDIT_MASK) {
      DocSetDisplayMode(record, (d & DOC_SHOW_MASK) ? d & ~DOC_SHOW_MASK : e | DOC_SHOW_MASK);
      doc->InvalidateViews(nullptr, 0);
    }
  } else if (e != DOC_EDIT_CHANNEL) {
    if (d & DOC_SHOW_CHANNEL) {
      DocSetDisplayMode(record, d & ~DOC_SHOW_CHANNEL);
    } else {
      MaskChannelShow(record, row - FirstChannelRow());
      DocSetDisplayMode(record, e | DOC_SHOW_CHANNEL);
    }
    doc->InvalidateViews(nullptr, 0);
  }
  // With the new state recorded, a PANEL_OBJECTS_CHANGED that follows finds no difference and does
  // not refresh again for this click.
  g_channels.shown = ShownOf(record);
  Refresh();
}

void TogglePencil(int row) {
  CImageDocument* doc = GetActiveDocument();
  if (!doc || !doc->record) return;
  if (ChannelsIsRowEdited(row)) {
    SetCell(row, CHANNELS_COL_PENCIL, 1);
    return;
  }
  // The command takes channel numbers, not rows: in an RGB document with a mask, row 1 goes as 2
  // and the mask's row 4 as 3.
  Run(new (std::nothrow) CChannelShowCommand(doc, ChannelsNumberOfRow(doc->record, row)), RUN_COMMIT);
  g_channels.shown = ShownOf(doc->record);
  Refresh();
}

void Rename(ItemListNotify* n) {
  CImageDocument* doc = GetActiveDocument();
  const int index = n->row - FirstChannelRow();
  // Refused are rows before the first mask channel, a missing text and a text that does not fit
  // into MASK_CHANNEL_NAME_BYTES together with its closing zero.
  if (!doc || index < 0 || !n->text || std::strlen(n->text) >= MASK_CHANNEL_NAME_BYTES) {
    n->allow = 0;
    return;
  }
  // The list may keep the new text only if the command succeeded, so that row and document agree.
  n->allow = Run(new (std::nothrow) CChannelRenameCommand(doc, index, n->text), RUN_COMMIT) == 1;
}

// The thumbnail of a row: the first object's in the row's channel (tinted with the option), the
// mask, or the channel's image.
HBITMAP Thumbnail(int row) {
  DocRecord* record = CurrentDocRecord();
  if (!record) return 0;
  const int w = (int)SendMessageA(g_channels.list, ILM_GETCOLUMNWIDTH, CHANNELS_COL_PICTURE, 0);
  const int h = (int)SendMessageA(g_channels.list, ILM_GETROWHEIGHT, 0, 0);
  ImageHeader* image = nullptr;
  int channel = -1, tint = 0;
  if (row < g_channels.colourRows) {
    // The first object's picture serves all colour rows; channel says which part of it a row
    // shows, with -1 for the composite.
    image = NodeMakeThumbnail(record, record->objects, 0, 0);
    channel = ColourChannelOfRow(record, row);
    if (GetChannelTint()) tint = ChannelsThumbnailTint(record->colorMode, row);
  } else if (g_channels.maskRow && row == g_channels.colourRows) {
    image = record->mask;
  } else if (const MaskChannel* c = MaskChannelAt(record, row - FirstChannelRow())) {
    image = MaskChannelImage(c);
  }
  static constexpr RowThumbnailHalf HALVES[2] = {{6, 0}, {3, 0}};
  return RowThumbnailBitmap(w, h, image, channel, nullptr, HALVES, tint);
}

bool OnNotify(ItemListNotify* n) {
  switch (n->hdr.code) {
    case ILN_CELLCHANGED:
      // One channel is shown alone or all are, one is edited: a column set on every row at
      // once would show states the document does not have.
      if (n->row < 0) {
        n->allow = 0;
        return true;
      }
      if (n->key == CHANNELS_COL_PICTURE) SelectRow(n->row);
      if (n->key == CHANNELS_COL_EYE) ToggleEye(n->row);
      if (n->key == CHANNELS_COL_PENCIL) TogglePencil(n->row);
      return true;
    case ILN_RENAME: Rename(n); return true;
    case ILN_GETROWBITMAP:
      n->bitmap = n->key == CHANNELS_COL_PICTURE ? Thumbnail(n->row) : 0;
      return true;
    default: return false;
  }
}

void MakeList(HWND page) {
  RECT units = {1, 13, 119, 169};
  MapDialogRect(page, &units);
  // A row is an eighth of the list's height, and the picture column below is as wide as a row is
  // high, so its cells are square.
  const int height = (units.bottom - units.top) / 8;
  g_channels.list = ItemListCreate(page, units.left, units.top, units.right, units.bottom,
                                   CHANNELS_LIST, ILS_RENAME | ILS_SEPARATORS, height);
  const UINT keys[] = {CHANNELS_COL_PICTURE, CHANNELS_COL_EYE, CHANNELS_COL_PENCIL};
  const UINT bitmaps[] = {0, EYE_BITMAP, PENCIL_BITMAP};
  const int widths[] = {height, 22, 22};
  ItemListSetColumns(g_channels.list, keys, 3, bitmaps, widths);
  SendMessageA(g_channels.list, ILM_SETEXCLUSIVE, CHANNELS_COL_PICTURE, 0);
}

void Attach(HWND page) {
  RollUpAttachControls(GetParent(page), page, g_channels.attached, TIP_CONTROLS, TIPS);
}
void Detach() { RollUpDetachControls(g_channels.attached, TIP_COUNT); }

void AppendItem(HMENU menu, int id, UINT textId) {
  char text[64] = "";
  LoadStringA(AppGetResourceModule(), textId, text, sizeof text);
  AppendMenuA(menu, MF_STRING, id, text);
}

// Load and save a channel, then the thumbnails' rebuild; kept while the panel lives.
HMENU BuildMenu() {
  const HMENU menu = CreatePopupMenu();
  if (!menu) return 0;
  AppendItem(menu, MENU_LOAD, LOAD_TEXT);
  AppendItem(menu, MENU_SAVE, SAVE_TEXT);
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendItem(menu, MENU_REBUILD, REBUILD_TEXT);
  return menu;
}

// At the button's top-right corner, its items' states as they are now.
void ShowMenu(HWND page) {
  // BuildMenu may have failed, and the button then does nothing. Otherwise the chosen entry comes
  // back to the page as WM_COMMAND and reaches OnCommand like a button's id.
  if (!g_channels.menu) return;
  UpdateButtons();
  RECT button;
  GetWindowRect(GetDlgItem(page, 114), &button);
  TrackPopupMenu(g_channels.menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, button.right, button.top, 0,
                 page, nullptr);
}

// True means that the id belongs to this panel, even if nothing was done for want of a document.
bool OnCommand(HWND page, int id) {
  CImageDocument* doc = GetActiveDocument();
  switch (id) {
    case 109:
      if (doc) Run(new (std::nothrow) CChannelToMaskCommand(doc, SelectedChannel(), g_maskFromObjectsMode), RUN_COMMIT);
      return true;
    case 110:
      if (doc) Run(new (std::nothrow) CChannelReplaceCommand(doc, SelectedChannel()), RUN_COMMIT);
      return true;
    case 111: {
      if (!doc) return true;
      auto* command = new (std::nothrow) CMaskToChannelCommand(doc);
      // The name has to be in the command before it runs. A null command skips this and is
      // reported by Run, whose 0 then brings up the warning too.
      if (command) {
        char format[64] = "";
        LoadStringA(AppGetResourceModule(), CHANNEL_NAME_FORMAT, format, sizeof format);
        wsprintfA(command->name, format, MaskChannelNextNumber());
      }
      if (Run(command, RUN_COMMIT) != 1) {
        char warning[256] = "";
        LoadStringA(AppGetResourceModule(), CHANNEL_FAILED, warning, sizeof warning);
        FrameWarning(warning);
      }
      return true;
    }
    case 112:
      if (doc) Run(new (std::nothrow) CChannelDeleteCommand(doc, SelectedChannel()), RUN_COMMIT);
      // With -1 the next Fill chooses the first mask channel, since it clamps the value into the
      // channel rows.
      g_channels.selectedRow = -1;
      return true;
    case 114: ShowMenu(page); return true;
    case MENU_LOAD:
      if (doc) Run(new (std::nothrow) CChannelLoadCommand(doc), RUN_INTERACTIVE | RUN_COMMIT);
      return true;
    case MENU_SAVE:
      if (doc) {
        Run(new (std::nothrow) CChannelSaveCommand(doc, SelectedChannel()),
            RUN_INTERACTIVE | RUN_COMMIT);
      }
      return true;
    case MENU_REBUILD: {
      DocRecord* record = CurrentDocRecord();
      if (!record) return true;
      WaitCursorBegin();
      // Goes through the whole object list, though the colour rows show just the first object's
      // thumbnail.
      for (ObjectNode* n = record->objects; n; n = n->next) NodeMakeThumbnail(record, n, 1, 0);
      WaitCursorEnd();
      Refresh();
      InvalidateRect(g_channels.list, nullptr, TRUE);
      return true;
    }
    default: return false;
  }
}

// A change of the objects, the mask or the document: refreshed when what is shown changed.
void Follow(bool refill) {
  const DocRecord* record = CurrentDocRecord();
  if (!record) {
    g_channels.shown = {};
    if (refill) Fill();
    Refresh();
    return;
  }
  if (Frozen(record)) {
    g_channels.shown = {};
    EnableWindow(g_channels.list, FALSE);
    return;
  }
  const Shown now = ShownOf(record);
  if (!refill && now == g_channels.shown) return;
  g_channels.shown = now;
  EnableWindow(g_channels.list, TRUE);
  if (refill) Fill();
  Refresh();
}

}  // namespace

// The array needs room for 5 entries, the CMYK count. The count returned is also the number of
// colour rows that Fill adds, so texts and rows have to change together.
int ChannelsColourRowTexts(int mode, UINT* texts) {
  switch (mode) {
    case DOC_MODE_RGB: texts[0] = 5260, texts[1] = 5261, texts[2] = 5262, texts[3] = 5263; return 4;
    case DOC_MODE_CMYK:
      for (int i = 0; i < 5; ++i) texts[i] = 5264 + i;
      return 5;
    case DOC_MODE_LAB: texts[0] = 5271, texts[1] = 5272, texts[2] = 5273, texts[3] = 5274; return 4;
    case DOC_MODE_PALETTED: case DOC_MODE_INKS: texts[0] = 5270; return 1;
    default: texts[0] = 5269; return 1;
  }
}

// The indices run on from mode to mode: RGB rows 1 to 3 give 3, 2, 1, CMYK rows 1 to 3 give 4, 5,
// 6, and Lab rows 2 and 3 give 7 and 8. The composite, the fourth CMYK channel and the first Lab
// channel stay untinted.
int ChannelsThumbnailTint(int colourMode, int row) {
  if (colourMode == DOC_MODE_RGB && row >= 1 && row <= 3) return 4 - row;
  if (colourMode == DOC_MODE_CMYK && row >= 1 && row <= 3) return row + 3;
  if (colourMode == DOC_MODE_LAB && row >= 2 && row <= 3) return row + 5;
  return 0;
}

// Rows after the colours use the same formula: in an RGB document with a mask, rows 0 to 5 give
// -1, 2, 1, 0, 3, 4. A mode with one channel has no composite, so the row itself is the number: 0
// the image, 1 the mask if there is one.
int ChannelsNumberOfRow(const DocRecord* record, int row) {
  if (ColourChannels(record->colorMode) < 2) return row;
  if (record->colorMode == DOC_MODE_RGB && row >= 1 && row <= 3) return 3 - row;
  return row - 1;
}

// Relies on the row counts of the last Fill. A negative row, as when nothing is selected, counts
// as not edited; a mask channel row needs both the channel edit mode and its own shown flag.
bool ChannelsIsRowEdited(int row) {
  const DocRecord* record = CurrentDocRecord();
  if (!record || row < 0) return false;
  const int e = record->editMode;
  if (row < g_channels.colourRows) {
    return e == DOC_EDIT_IMAGE && record->shownChannel == ColourChannelOfRow(record, row);
  }
  if (g_channels.maskRow && row == g_channels.colourRows) return e == DOC_EDIT_MASK;
  const MaskChannel* c = MaskChannelAt(record, row - FirstChannelRow());
  return e == DOC_EDIT_CHANNEL && c && c->shown;
}

INT_PTR ChannelsRollupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      g_channels.page = window;
      g_channels.kit = UiKitCreate(AppGetResourceModule());
      g_channels.menu = BuildMenu();
      g_channels.selectedRow = -1;
      // The list must exist before Fill sends it rows, and page and menu must be set before
      // UpdateButtons, which uses both.
      MakeList(window);
      g_channels.shown = ShownOf(CurrentDocRecord());
      if (Frozen(CurrentDocRecord())) EnableWindow(g_channels.list, FALSE);
      Fill();
      UpdateButtons();
      Attach(window);
      return TRUE;
    case WM_DESTROY:
      if (g_channels.kit) UiKitDestroy(g_channels.kit);
      g_channels.kit = nullptr;
      if (g_channels.menu) DestroyMenu(g_channels.menu);
      g_channels.menu = 0;
      Detach();
      g_channels.page = g_channels.list = 0;
      return ROLLUP_NOT_CONSUMED;
    case WM_PAINT:
      SendMessageA(g_channels.list, WM_SETREDRAW, TRUE, 0);
      InvalidateRect(g_channels.list, nullptr, TRUE);
      return ROLLUP_NOT_CONSUMED;
    case WM_CANCELMODE:
      SetFocus(g_hwndMain);
      return 0;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      for (const Glyph& g : GLYPHS) {
        if ((int)item->CtlID != g.button) continue;
        DrawOwnerButton(g_channels.kit, item, BUTTONS_BITMAP, g.x, 0, 21, 21, 0);
        return TRUE;
      }
      return ROLLUP_NOT_CONSUMED;
    }
    case WM_NOTIFY: {
      auto* n = reinterpret_cast<ItemListNotify*>(lParam);
      // Other controls of the page notify as well, and their data is not an ItemListNotify; the
      // sender's id is in the common header, so it can be tested first.
      if (!n || n->hdr.idFrom != CHANNELS_LIST) return ROLLUP_NOT_CONSUMED;
      return OnNotify(n) ? 0 : ROLLUP_NOT_CONSUMED;
    }
    case WM_COMMAND:
      return OnCommand(window, LOWORD(wParam)) ? 0 : ROLLUP_NOT_CONSUMED;
    case PANEL_OBJECTS_CHANGED: Follow(false); return 0;
    case PANEL_DOCUMENT_CHANGED:
    case MSG_1229:
      // Detached first, because Attach writes to the same attached array again.
      Detach();
      Attach(window);
      Follow(true);
      UpdateButtons();
      return 0;
    case PANEL_MASK_CHANGED:
      // The mask row may have come or gone, which moves the mask channel rows, so new cells alone
      // would not do.
      Fill();
      UpdateButtons();
      return 0;
    case MSG_EDITED: {
      DocRecord* record = CurrentDocRecord();
      // The row height is also 0 when there is no list window, and then no thumbnail is made.
      if (record && SendMessageA(g_channels.list, ILM_GETROWHEIGHT, 0, 0) > 0)
        NodeMakeThumbnail(record, record->objects, 1, 0);
      InvalidateRect(g_channels.list, nullptr, TRUE);
      return 0;
    }
    default: return ROLLUP_NOT_CONSUMED;
  }
}
