/*
 * Draws the brush library's cells and carries out its commands for two kinds of dialog, one
 * showing the library in an item list and one in a scroll panel; usePanel picks between them.
 * Choosing an entry reads it into the library object and applies it to the tool state, after which
 * the property bar, the current tool and the panels are told. Commands that change the library go
 * through AfterChange, which refreshes the dialog's own list first and then sends the library's
 * path to the other views. Drawing uses the same library object as scratch space, so painting a
 * cell changes which brush it holds.
 */
#include "tools/settings/brush_library_commands.h"

#include <algorithm>
#include <cstdio>

#include "document/docclass/shell_hooks.h"
#include "document/doc_types.h"
#include "document/frame_seq.h"
#include "foundation/app_handles.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "framework/doc/app.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/text.h"
#include "platform/help/help.h"
#include "platform/user/dialog.h"
#include "platform/user/menu.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"
#include "raster/screen/display_context.h"
#include "raster/screen/display_draw.h"
#include "tools/brushes/brush_library.h"
#include "tools/settings/brush_library_list.h"
#include "tools/settings/nib_size_dialog.h"
#include "tools/settings/nib_threshold_dialog.h"
#include "tools/settings/panel_notify.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/tool_state.h"
#include "ui/options/app_globals.h"
#include "ui/controls/item_wnd.h"
#include "ui/controls/rollup_access.h"
#include "ui/controls/scroll_panel.h"

namespace {

constexpr UINT MENU_PAGE_LIBRARY = 10217;
constexpr UINT STR_MERGE_FAILED = 2052, STR_RESTORE_FAILED = 2053, STR_OPEN_FAILED = 2054,
               STR_DELETE_FAILED = 2055;
constexpr int CELL_MARGIN = 4;  // the nib keeps 2 pixels from each edge
constexpr int LABEL_MIN_HEIGHT = 25;
constexpr int DRAWN_MIN = 10, DRAWN_MAX = 999;

// The path the last change told the views of (their messages point here).
char g_toldPath[MAX_PATH] = "";

CScrollPanel* PanelOf(HWND dialog) {
  // Null when the control is missing, has no permanent window object or is of another class; the
  // callers check for it.
  return dynamic_cast<CScrollPanel*>(CWnd::FromHandlePermanent(GetDlgItem(dialog, LIBRARY_PANEL)));
}

int Selected(HWND dialog, int usePanel) {
  if (!usePanel) return ItemWndGetValue(GetDlgItem(dialog, BRUSH_LIBRARY_LIST));
  const CScrollPanel* panel = PanelOf(dialog);
  return panel ? panel->GetPos() : -1;
}

void Select(HWND dialog, int usePanel, int index) {
  if (!usePanel) {
    ItemWndSetCurrent(GetDlgItem(dialog, BRUSH_LIBRARY_LIST), index);
  } else if (CScrollPanel* panel = PanelOf(dialog)) {
    panel->SelectItem(index);
  }
}

// An empty library still shows one cell. This also keeps count - 1 from going below zero where the
// selection is clamped.
int ShownCount(const CBrushLibrary* library) { return std::max(1, library->GetCount()); }

void ShowMessage(UINT id) { FrameError(ResLoadString(id)); }

// Every view of the library reads it again from its path.
void TellViews(const CBrushLibrary* library) {
  // The messages carry the buffer's address, not the text, so it must outlive this call, and a
  // later change overwrites it. Without a path nobody is told.
  if (!library->GetPath(g_toldPath)) return;
  for (int panel : {PANEL_TOOL_SETTINGS, PANEL_LIBRARY})
    RollupPostMessage(g_rollupHost, panel, LIBRARY_MSG_CHANGED, 0, LPARAM(g_toldPath));
  g_propBarState.SetLibraryPath(g_toldPath);
}

void AfterChange(HWND dialog, int usePanel, const CBrushLibrary* library) {
  LibraryUpdateList(dialog, usePanel, library);
  TellViews(library);
}

// The size the nib is drawn at in a room of `room`: its own when it fits, else scaled by the
// ratio of the side that passes the room by more (the height's on a tie).
SIZE FittedSize(int width, int height, SIZE room, bool* scaled) {
  *scaled = width > room.cx || height > room.cy;
  if (!*scaled) return {width, height};
  // The comparison is by pixels over, not by ratio. A nib of 100 by 60 in a room of 50 by 50 is 50
  // too wide and 10 too high, so the width's ratio of 0.5 gives 50 by 30. The lower bound of 1
  // keeps a very thin nib from vanishing.
  const bool byWidth = width - room.cx > height - room.cy;
  const double ratio = byWidth ? double(room.cx) / width : double(room.cy) / height;
  return {std::max(1, int(width * ratio)), std::max(1, int(height * ratio))};
}

// The cell's picture: white, the inverted nib centred on it at the fitted size.
ImageHeader* CellPicture(CBrushLibrary* library, int form, int width, int height, bool* scaled) {
  *scaled = false;
  ImageHeader* picture = ImgCreate(IMG_GRAY8, width, height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  DrawContext* ctx = picture ? CtxCreate() : nullptr;
  if (ctx == nullptr) {
    ImgFree(picture);
    ReportNoMemoryAt(__FILE__, __LINE__);
    return nullptr;
  }
  ImgFill(picture, 255);
  // When no nib can be rendered, the cell stays white. The picture returned is the caller's to
  // free.
  if (ImageHeader* nib = library->RenderNib(form)) {
    const int nw = nib->width, nh = nib->height;
    ImgComposite(ctx, nib, 0, 0, nw, nh, nullptr, nullptr, 0, 0, nw, nh, nullptr, MERGE_INVERT);
    const SIZE room = {std::max(1, width - CELL_MARGIN), std::max(1, height - CELL_MARGIN)};
    const SIZE drawn = FittedSize(nw, nh, room, scaled);
    CtxSetResampleMode(ctx, CTX_RESAMPLE_SMOOTH);
    // In a cell of 54 by 54 the room is 50 by 50, so a nib drawn at 50 by 30 starts at (54 - 50) /
    // 2 = 2 and (54 - 30) / 2 = 12.
    ImgComposite(ctx, picture, (width - drawn.cx) / 2, (height - drawn.cy) / 2, drawn.cx,
                 drawn.cy, nullptr, nib, 0, 0, nw, nh, nullptr, MERGE_NORMAL);
    ImgFree(nib);
  }
  CtxFree(ctx);
  return picture;
}

// The tool state takes the brush of a picture: the list shows it and the tool and panels follow.
void TakeBrush(HWND dialog, CBrushLibrary* source, ToolState* state) {
  if (!source->ApplyToToolState(state)) return;
  state->presetChanged = 1;
  ShellHooksOf().refreshCurrentTool();
  // The cell for the current brush is drawn from the tool state, so the list has to be painted
  // again after the state has changed.
  InvalidateRect(GetDlgItem(dialog, BRUSH_LIBRARY_LIST), nullptr, TRUE);
  NotifyPanelsObjectsChanged(1);
}

// Needs a mask and a document without frames. Here it only decides whether the menu entry is
// enabled.
bool MayLiftMask(const DocRecord* record) {
  return record && record->mask && !(record->frames && record->frames->frameCount > 0);
}

}  // namespace

void LibraryDrawEntry(HDC dc, const RECT* cell, int index, void* record) {
  const auto* ctx = static_cast<const BrushLibraryListCtx*>(record);
  CBrushLibrary* library = ctx ? ctx->library : nullptr;
  if (library == nullptr || cell == nullptr) return;
  // Both ways of getting a brush load it into the library object, from which CellPicture renders
  // the nib and the label takes m_size. An entry that cannot be read leaves the cell undrawn.
  if (index == LIBRARY_CURRENT_BRUSH) {
    if (ctx->state == nullptr) return;
    library->TakeFromToolState(ctx->state);
  } else if (index < -1 || index >= library->GetCount() ||
             (index >= 0 && !library->ReadEntry(index))) {
    return;
  }
  const int width = cell->right - cell->left, height = cell->bottom - cell->top;
  // Cells under 10 or over 999 pixels on either side are not drawn at all.
  if (width < DRAWN_MIN || height < DRAWN_MIN || width > DRAWN_MAX || height > DRAWN_MAX) return;
  bool scaled = false;
  ImageHeader* picture = CellPicture(library, ctx->value, width, height, &scaled);
  if (picture == nullptr) return;
  DisplayContext* display = ImgDisplayCreate();
  const RECT dest = {cell->left, cell->top, cell->right - 1, cell->bottom - 1};
  if (display) ImgDisplayDraw(display, dc, picture, &dest, nullptr);
  ImgDisplayFree(display);
  ImgFree(picture);
  // A nib drawn smaller than it is says its size.
  if (scaled && height >= LABEL_MIN_HEIGHT) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", library->m_size);
    RECT line = *cell;
    // The device context is the caller's, so its background mode and text colour are put back
    // after the label.
    const int mode = SetBkMode(dc, TRANSPARENT);
    const COLORREF colour = SetTextColor(dc, RGB(255, 0, 0));
    DrawTextA(dc, text, -1, &line, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
    SetTextColor(dc, colour);
    SetBkMode(dc, mode);
  }
}

void LibrarySelect(HWND dialog, int notification, int usePanel, CBrushLibrary* library,
                   ToolState* state) {
  if (notification != LIBRARY_NOTIFY_SELECTED || library == nullptr || state == nullptr) return;
  const int index = Selected(dialog, usePanel);
  // Nothing is announced unless the entry was both read and applied, so a failure leaves the
  // property bar on its former entry.
  if (!library->ReadEntry(index) || !library->ApplyToToolState(state)) return;
  g_propBarState.SetLibraryEntry(index);
  state->presetChanged = 1;
  ShellHooksOf().refreshCurrentTool();
  NotifyPanelsObjectsChanged(1);
}

void LibraryUpdateList(HWND dialog, int usePanel, const CBrushLibrary* library) {
  // The selection is read before the count changes and then clamped to the new range: with the
  // last of five entries selected, deleting it leaves a count of 4 and selects index 3.
  const int selected = Selected(dialog, usePanel), count = ShownCount(library);
  if (!usePanel) {
    ItemWndSetCount(GetDlgItem(dialog, BRUSH_LIBRARY_LIST), count);
  } else if (CScrollPanel* panel = PanelOf(dialog)) {
    panel->SetItemCount(count);
  }
  Select(dialog, usePanel, std::clamp(selected, 0, count - 1));
}

int LibraryMoveEntry(HWND dialog, int usePanel, CBrushLibrary* library, int from, int to) {
  // Moving an entry onto itself succeeds without touching the library or telling the views.
  if (from == to) return 1;
  if (library == nullptr || !library->MoveEntry(from, to)) return 0;
  AfterChange(dialog, usePanel, library);
  // AfterChange keeps the selected position, not the entry, so the selection is moved to where the
  // entry went.
  Select(dialog, usePanel, to);
  return 1;
}

// The result says whether the id belongs to this set, not whether the command succeeded. A failure
// is shown to the user or ignored, and the id still counts as handled.
bool LibraryCommand(HWND dialog, UINT id, int usePanel, CBrushLibrary* library,
                    ToolState* state) {
  if (library == nullptr) return false;
  switch (id) {
    case LIBRARY_CMD_ADD:
      if (state == nullptr || !library->AddFromToolState(state)) return true;
      AfterChange(dialog, usePanel, library);
      // Selected only after AfterChange has raised the list's count, since the new last index did
      // not exist in the list before.
      Select(dialog, usePanel, library->GetCount() - 1);
      return true;
    case LIBRARY_CMD_DELETE:
      // The views are refreshed after a failure too, so they show whatever state the library is
      // in.
      if (!library->DeleteEntry(Selected(dialog, usePanel))) ShowMessage(STR_DELETE_FAILED);
      AfterChange(dialog, usePanel, library);
      return true;
    // A library opened, saved under a new name or restored is another file: every view of it
    // follows, as after an edit.
    case LIBRARY_CMD_OPEN:
      if (!library->OpenWithDialog()) ShowMessage(STR_OPEN_FAILED);
      AfterChange(dialog, usePanel, library);
      return true;
    case LIBRARY_CMD_SAVE_AS:
      library->SaveAs();
      AfterChange(dialog, usePanel, library);
      return true;
    case LIBRARY_CMD_MERGE:
      if (!library->Merge()) ShowMessage(STR_MERGE_FAILED);
      AfterChange(dialog, usePanel, library);
      return true;
    case LIBRARY_CMD_RESTORE:
      if (!library->RestoreDefault()) ShowMessage(STR_RESTORE_FAILED);
      AfterChange(dialog, usePanel, library);
      return true;
    case LIBRARY_CMD_HELP: {
      const HWND list = GetDlgItem(dialog, usePanel ? LIBRARY_PANEL : BRUSH_LIBRARY_LIST);
      // WinHelp expects pairs of control id and help topic here, ended by a pair of zeros.
      const DWORD pairs[] = {DWORD(GetDlgCtrlID(list)), DWORD(PANEL_LIBRARY), 0, 0};
      const CWinApp* app = AfxGetApp();
      WinHelpA(list, app ? app->m_pszHelpFilePath : nullptr, HELP_WM_HELP, ULONG_PTR(pairs));
      return true;
    }
    default: return false;
  }
}

bool LibraryContextCommand(HWND dialog, UINT id, ToolState* state) {
  if (id == LIBRARY_CMD_FROM_MASK) {
    // The brush is captured into a temporary library object, so the library shown in the dialog is
    // not disturbed; the object is gone when the block ends.
    CBrushLibrary picture(1);
    if (state && picture.CaptureFromSelection(CurrentDocRecord(), NibSizeDialog,
                                              reinterpret_cast<void*>(uintptr_t(dialog))))
      TakeBrush(dialog, &picture, state);
    return true;
  }
  if (id == LIBRARY_CMD_THRESHOLD) {
    if (NibThresholdDialog(dialog, state))
      InvalidateRect(GetDlgItem(dialog, BRUSH_LIBRARY_LIST), nullptr, TRUE);
    return true;
  }
  if (id != UINT(LIBRARY_PAGE_BUTTON)) return false;
  const HMENU menu = LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(MENU_PAGE_LIBRARY));
  const HMENU popup = menu ? GetSubMenu(menu, 0) : 0;
  // A menu that cannot be loaded still counts as handled. Destroying the loaded menu also destroys
  // its submenu, so the popup is never freed by itself.
  if (popup == 0) {
    if (menu) DestroyMenu(menu);
    return true;
  }
  // The menu is loaded afresh for each click, so greying or deleting an entry affects this one
  // showing only.
  EnableMenuItem(popup, LIBRARY_CMD_FROM_MASK,
                 MF_BYCOMMAND | (MayLiftMask(CurrentDocRecord()) ? MF_ENABLED : MF_GRAYED));
  // Tools that paint with the nib settings draw no thresholded nib.
  if (state && ToolUsesNib(state)) DeleteMenu(popup, LIBRARY_CMD_THRESHOLD, MF_BYCOMMAND);
  RECT button = {};
  GetWindowRect(GetDlgItem(dialog, LIBRARY_PAGE_BUTTON), &button);
  // The menu opens at the button's top right corner in screen coordinates. The chosen id is not
  // returned here but arrives at the dialog as a WM_COMMAND message.
  TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, button.right, button.top, 0, dialog,
                 nullptr);
  DestroyMenu(menu);
  return true;
}
