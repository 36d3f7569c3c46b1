/*
 * Carries out the menu commands of a tool that stamps cells from an image list: load a list file,
 * reset the tool, make a list from the active document or its selected objects, or open the list's
 * file. Making a list ends in SaveAsList, which saves the document under a chosen name and reads
 * that file back. Both ways of getting a list go through ImageListLoad, which swaps the tool's
 * image and passes the grid to TakeGrid. The tool state is the shared target; the active document
 * comes from the shell hooks.
 */
#include "tools/settings/pages/image_lists.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "document/commands/command.h"
#include "document/commands/open_file_command.h"
#include "document/commands/save_command.h"
#include "document/doc_list_grid.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/image_like.h"
#include "document/selection.h"
#include "foundation/app_handles.h"
#include "foundation/install.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "io/import/open_dialog.h"
#include "platform/base/codepage.h"
#include "platform/kernel/files.h"
#include "platform/user/menu.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "tools/settings/pages/brush_name_dialog.h"
#include "tools/settings/pages/image_list_dialogs.h"
#include "tools/settings/pages/image_list_make.h"
#include "tools/settings/panel_notify.h"
#include "tools/tool_images.h"
#include "tools/tool_settings_io.h"
#include "tools/tool_state.h"

namespace {

constexpr UINT STR_LIST_EXTENSION = 1006;
constexpr int ERROR_NO_MEMORY = 1000;
constexpr int ORDER_RANDOM = 0, ORDER_BY_DIRECTION = 2;
constexpr int TURNS_FIRST_OFFERED = 4;

void Refresh() { ShellHooksOf().refreshCurrentTool(); }

DocRecord* ActiveRecord() {
  CImageDocument* doc = ShellHooksOf().activeDocument();
  return doc ? doc->record : nullptr;
}

// The grid is the tool's, every cell of it used.
void TakeGrid(ToolState* state, const DocListGrid& grid) {
  state->stampRows = grid.rows;
  state->stampColumns = grid.columns;
  state->stampCount = grid.count;
  state->stampFirst = 1;
  state->stampLast = grid.count;
  state->presetChanged = 1;
  // Panels and the current tool are told last, when the new grid is already in the state.
  NotifyPanelsObjectsChanged(1);
  Refresh();
}

// The presets folder of the configuration folder, made when it is not there yet, so that the
// list dialogs start in it and a list saved there finds its folder. False without one.
bool PresetsFolder(char* out) {
  if (PathConfigSubfolder(out) <= 0) return false;
  // The result is ignored because the call fails when the folder already exists; true means only
  // that `out` holds a path.
  CreateDirectoryA(out, nullptr);
  return true;
}

// A grid the image can be cut into: no more rows or columns than it has pixels.
bool Fits(const DocListGrid& grid, const ImageHeader* image) {
  return grid.rows > 0 && grid.columns <= image->width && grid.rows <= image->height;
}

// The list file's name for a document named `name`: the presets folder, the name without its
// folder and extension, the list files' extension. False when it does not fit a path.
bool ListPathFor(LPCSTR name, char* out) {
  if (PathConfigSubfolder(out) <= 0) return false;
  const char* slash = std::strrchr(name, '/');
  const char* base = slash ? slash + 1 : name;
  if (!base[0]) base = ResLoadString(STR_LIST_TITLE);
  const size_t at = std::strlen(out);
  // Leaves room for the closing null: with MAX_PATH 260 and a folder of 100 characters, a base of
  // 159 fits and one of 160 is refused.
  if (at + std::strlen(base) >= MAX_PATH) return false;
  std::strcpy(out + at, base);
  return ToolPathSetExtension(out, STR_LIST_EXTENSION);
}

// The document saved as a list file (the save dialog proposing it) and taken by the tool in
// the cells' order `order` (-1: as it was). A cancelled or failed save gives the document its
// name and format back.
bool SaveAsList(HWND owner, CImageDocument* doc, ToolState* state, LPCSTR name, int order) {
  DocRecord* record = doc->record;
  char path[MAX_PATH];
  if (!ListPathFor(name, path)) return false;
  char folder[MAX_PATH];
  PresetsFolder(folder);
  char keptName[DOC_NAME_BYTES];
  std::memcpy(keptName, record->fileName, sizeof keptName);
  const int16_t keptFormat = record->formatId;
  lstrcpynA(record->fileName, path, sizeof record->fileName);
  record->formatId = DOC_FORMAT_NATIVE;
  auto* save = new (std::nothrow) CSaveCommand(doc, SAVE_KIND_SAVE_AS);
  if (save == nullptr) ReportError(ERROR_NO_MEMORY, __FILE__, __LINE__, nullptr, 0);
  const int saved = save ? save->Run(RUN_INTERACTIVE | RUN_COMMIT) : 0;
  if (!saved) {
    delete save;
    std::memcpy(record->fileName, keptName, sizeof keptName);
    record->formatId = keptFormat;
    return false;
  }
  // The saved document's name: the one chosen in the dialog.
  if (doc->record) lstrcpynA(path, doc->record->fileName, sizeof path);
  if (!ImageListLoad(owner, state, path)) return false;
  if (order >= 0) state->stampMode = order;
  return true;
}

}  // namespace

bool ImageListLoad(HWND owner, ToolState* state, LPCSTR path) {
  // The old list stays until the new one has been read.
  char kept[sizeof state->imagePath34531];
  std::memcpy(kept, state->imagePath34531, sizeof kept);
  ImageHeader* old = state->image34531;
  // `old` is now the only hold on the previous image: a failed load puts it back, a successful one
  // frees it.
  state->image34531 = nullptr;
  lstrcpynA(state->imagePath34531, path, sizeof state->imagePath34531);
  DocListGrid grid;
  if (!Image34531Load(state, 0, &grid)) {
    state->image34531 = old;
    std::memcpy(state->imagePath34531, kept, sizeof kept);
    return false;
  }
  ImgFree(old);
  if (!Fits(grid, state->image34531)) {
    // The file's grid does not suit the image, for instance 20 rows on 16 pixels of height, so the
    // tool's present grid is offered. Cancelling leaves `grid` as filled here, and the load goes
    // on with it.
    grid = {state->stampRows, state->stampColumns, state->stampCount, LIST_KIND_PLAIN};
    ImageListAskGrid(owner, &grid);
  }
  TakeGrid(state, grid);
  return true;
}

bool BrowseImageFile(HWND owner, ToolState* state) {
  ImportDialogSpec spec = {};
  spec.titleId = STR_LIST_TITLE;
  spec.setupFlag1 = 1;
  if (!PresetsFolder(spec.initialPath)) spec.initialPath[0] = 0;
  char path[MAX_PATH] = "";
  int32_t area[4] = {};
  int mode = 0;
  if (!ImportOpenDialog(nullptr, &spec, path, area, &mode) || !path[0]) return false;
  return ImageListLoad(owner, state, path);
}

// Restores the drawing settings but keeps the loaded image and its grid; the range of cells again
// covers 1 to stampCount.
void ImageListReset(ToolState* state) {
  state->presetChanged = 1;
  ToolStateSetAttr7102(state, 0);
  ToolStateSetMergeModeId(state, MERGE_NAME_NORMAL);
  state->stampMode = ORDER_RANDOM;
  state->nib.scatter = 0;
  state->nib.fade = 0;
  state->nib.bristles = 1;
  state->nib.spacing = 25;
  state->stampFirst = 1;
  state->stampLast = state->stampCount;
  Refresh();
}

// ImageListMenu greys the command by this test, and ImageListFromDocument repeats it because
// ImageListCommand does not check. A document with frames is refused here, though not for a list
// made from objects.
bool ImageListFromDocumentAllowed() {
  const DocRecord* record = ActiveRecord();
  return record && record->colorMode != DOC_MODE_INKS && record->frames == nullptr;
}

bool ImageListFromObjectsAllowed() {
  const DocRecord* record = ActiveRecord();
  return record && record->colorMode != DOC_MODE_INKS && DocCountSelected(record) > 0;
}

bool ImageListFromDocument(HWND owner, ToolState* state) {
  if (!ImageListFromDocumentAllowed()) return false;
  CImageDocument* doc = ShellHooksOf().activeDocument();
  DocListGrid grid;
  DocGetListGrid(doc->record, &grid);
  if (!ImageListAskGrid(owner, &grid)) return false;
  // Set before saving, because the tool afterwards takes its grid from the saved file.
  DocSetListGrid(doc->record, grid);
  // Copied because SaveAsList overwrites the record's own name with the proposed path.
  char name[DOC_NAME_BYTES];
  std::memcpy(name, doc->record->fileName, sizeof name);
  return SaveAsList(owner, doc, state, name, -1);
}

bool ImageListFromObjects(HWND owner, ToolState* state) {
  if (!ImageListFromObjectsAllowed()) return false;
  // Taken before the list's window opens, since the active document may be another one afterwards;
  // its name is needed for the last call.
  DocRecord* source = ActiveRecord();
  const std::vector<RectL> boxes = ImageListGroupBoxes(source);
  // One group may give turned copies of itself.
  int turns = 0;
  // `turns` stays 0, one cell a group, unless there is exactly one group and the user answers yes;
  // cancelling the number then gives up the whole command.
  if (boxes.size() == 1 &&
      BrushNameBox(owner, STR_LIST_TURNED, nullptr, MB_YESNO | MB_ICONQUESTION) == IDYES) {
    turns = TURNS_FIRST_OFFERED;
    if (!ImageListAskTurns(owner, &turns)) return false;
  }
  const ImageListLayout layout = ImageListLayoutOf(boxes, turns);
  DocRecord* list = ImageListFromGroups(source, layout);
  // Without a window the record still belongs to this function and is freed here. The next step
  // reads `list` again, so it relies on DocFree clearing the pointer it is given by address.
  if (list && !ShellHooksOf().openDocWindow(list)) {
    DocFree(&list);
    ReportError(ERROR_NO_MEMORY, __FILE__, __LINE__, nullptr, 0);
  }
  CImageDocument* made = list ? list->document : nullptr;
  if (made == nullptr) {
    Refresh();
    return false;
  }
  // Turned copies are to be picked by direction; a plain list keeps the tool's present order.
  return SaveAsList(owner, made, state, source->fileName, layout.turned ? ORDER_BY_DIRECTION : -1);
}

bool ImageListOpenFile(const ToolState* state) {
  if (!state->image34531 || !state->imagePath34531[0]) return false;
  auto* open = new (std::nothrow) COpenFileCommand(nullptr, state->imagePath34531);
  if (open == nullptr) {
    ReportError(ERROR_NO_MEMORY, __FILE__, __LINE__, nullptr, 0);
    return false;
  }
  if (open->Run(RUN_COMMIT | RUN_BACKGROUND)) return true;
  delete open;
  return false;
}

// The caller gets the bar to destroy and the popup to show; destroying the bar also destroys its
// submenu, so the popup must not be destroyed by itself. Both are 0 on failure.
HMENU ImageListMenu(const ToolState* state, HMENU* popup) {
  const HMENU bar = LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(MENU_IMAGE_LIST));
  *popup = bar ? GetSubMenu(bar, 0) : 0;
  if (*popup == 0) {
    if (bar) DestroyMenu(bar);
    return 0;
  }
  const bool loaded = state->image34531 != nullptr;
  const struct { UINT id; bool allowed; } items[] = {
      {CMD_LIST_RESET, loaded},
      {CMD_LIST_FROM_IMAGE, ImageListFromDocumentAllowed()},
      {CMD_LIST_FROM_OBJECTS, ImageListFromObjectsAllowed()},
      {CMD_LIST_OPEN, loaded},
  };
  // CMD_LIST_LOAD is not in the table and so is not greyed here.
  for (const auto& item : items)
    if (!item.allowed) EnableMenuItem(*popup, item.id, MF_BYCOMMAND | MF_GRAYED);
  return bar;
}

// True says that the id is one of this menu's commands, not that it succeeded; a cancelled dialog
// also gives true.
bool ImageListCommand(HWND owner, UINT id, ToolState* state) {
  switch (id) {
    case CMD_LIST_LOAD: BrowseImageFile(owner, state); return true;
    case CMD_LIST_RESET: ImageListReset(state); return true;
    case CMD_LIST_FROM_IMAGE: ImageListFromDocument(owner, state); return true;
    case CMD_LIST_FROM_OBJECTS: ImageListFromObjects(owner, state); return true;
    case CMD_LIST_OPEN: ImageListOpenFile(state); return true;
    default: return false;
  }
}
