/*
 * Fills a settings page's item list with cells drawn from one shared library. ShowBrushLibraryList
 * comes first: it makes the library, fills the record and hands the record's address to the list,
 * so a later SetBrushLibraryValue changes what the cells are drawn from without a new set-up.
 */
#include "tools/settings/brush_library_list.h"

#include <algorithm>
#include <new>

#include "foundation/report.h"
#include "platform/user/dialog.h"
#include "tools/brushes/brush_library.h"
#include "tools/settings/brush_library_commands.h"
#include "ui/controls/item_wnd.h"

CBrushLibrary* g_panelLibrary = nullptr;

namespace {

constexpr int CELL_SIZE = 40;
constexpr uint32_t LIST_FLAGS = 520;
constexpr int VISIBLE_ROWS = 3, VISIBLE_COLUMNS = 3;

BrushLibraryListCtx g_defaultCtx = {nullptr, 0, nullptr};

// Callers that pass null share one static record, so a value set through one of them applies to
// the others too.
BrushLibraryListCtx* RecordOf(BrushLibraryListCtx* ctx) { return ctx ? ctx : &g_defaultCtx; }

void DrawEntry(HWND, HDC dc, int item, const RECT* cell, void* data) {
  LibraryDrawEntry(dc, cell, item, data);
}

int EntryCount(const CBrushLibrary* library) {
  // An empty or absent library still gives one cell, which stays blank because index 0 is not
  // below the count.
  return std::max(1, library ? library->GetCount() : 0);
}

}  // namespace

int ShowBrushLibraryList(HWND window, int value, ToolState* state, BrushLibraryListCtx* ctx) {
  if (g_panelLibrary == nullptr) {
    g_panelLibrary = new (std::nothrow) CBrushLibrary(1);
    if (g_panelLibrary == nullptr) {
      ReportNoMemoryAt(__FILE__, __LINE__);
      return 0;
    }
  }
  BrushLibraryListCtx* record = RecordOf(ctx);
  *record = {g_panelLibrary, value, state};
  ItemGridDesc desc = {};
  desc.drawFn = DrawEntry;
  // A caller's own record has to outlive the list that draws from it.
  desc.drawData = record;
  desc.cellSize = CELL_SIZE;
  desc.flags = LIST_FLAGS;
  desc.itemCount = EntryCount(g_panelLibrary);
  desc.rows = VISIBLE_ROWS;
  desc.columns = VISIBLE_COLUMNS;
  const HWND list = GetDlgItem(window, BRUSH_LIBRARY_LIST);
  // A page shown again keeps its list window and takes the new description.
  if (CItemListWnd* shown = ItemWndFromHandle(list)) {
    shown->Setup(desc);
    shown->Invalidate(TRUE);
    return 1;
  }
  return ItemWndAttach(&desc, window, BRUSH_LIBRARY_LIST);
}

void SetBrushLibraryValue(int value, BrushLibraryListCtx* ctx) { RecordOf(ctx)->value = value; }

void ReloadBrushLibraryList(HWND window, BrushLibraryListCtx* ctx) {
  CBrushLibrary* library = RecordOf(ctx)->library;
  if (library == nullptr) return;
  char path[MAX_PATH];
  if (library->GetPath(path)) library->Open(path);
  ItemWndSetCount(GetDlgItem(window, BRUSH_LIBRARY_LIST), EntryCount(library));
}

void BrushLibraryListFree() {
  // The default record lets go of the library before the delete, so a later reload through it
  // returns early.
  if (g_defaultCtx.library == g_panelLibrary) g_defaultCtx.library = nullptr;
  delete g_panelLibrary;
  g_panelLibrary = nullptr;
}
