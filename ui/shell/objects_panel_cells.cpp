// The objects panel's cells, rows and buttons acting on the active document: selection by
// groups, visibility and editability through the object commands, dragged rows, renaming, the
// thumbnails and group links the list draws, and the merge mode and opacity of the selection.
#include <cstring>
#include <new>
#include <vector>

#include "document/commands/command_tool.h"
#include "document/commands/object_command.h"
#include "document/commands/object_attribute_commands.h"
#include "document/commands/object_move_command.h"
#include "document/commands/object_state_commands.h"
#include "document/coverage.h"
#include "document/doc_info.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/menu_command.h"
#include "document/node_thumbnail.h"
#include "document/object_node.h"
#include "document/selection.h"
#include "foundation/ui/wait_cursor.h"
#include "framework/wnd/wnd.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "raster/image_rec.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/tool_base.h"
#include "tools/tool_state.h"
#include "ui/controls/item_list.h"
#include "ui/options/app_globals.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_app.h"
#include "ui/shell/image_view.h"
#include "ui/shell/objects_panel_internal.h"
#include "ui/shell/row_thumbnail.h"
#include "ui/shell/tools.h"

namespace {

constexpr uint32_t TOUCHED_SELECTED = 1, TOUCHED_VISIBLE = 2, TOUCHED_EDITABLE = 4;

CImageView* ActiveImageView() {
  CView* view = GetActiveView();
  return view && view->IsKindOf(RUNTIME_CLASS(CImageView)) ? static_cast<CImageView*>(view)
                                                           : nullptr;
}

int FloatingRows(const DocRecord* record) { return record && record->floating ? 1 : 0; }

void SetCell(int row, UINT key, int value) {
  SendMessageA(ObjectsList(), ILM_SETCELL, MAKEWPARAM(key, row), value);
}

// The rows the change words name: the flags the command touched with their new values.
void ApplyWords(const std::vector<uint32_t>& words, int firstRow) {
  for (size_t i = 0; i < words.size(); ++i) {
    const uint32_t w = words[i];
    const int row = int(i) + firstRow;
    if (w & TOUCHED_SELECTED) SetCell(row, OBJECTS_COL_PICTURE, (w >> 16) & 1);
    if (w & TOUCHED_VISIBLE) SetCell(row, OBJECTS_COL_VISIBLE, (w >> 17) & 1);
    if (w & TOUCHED_EDITABLE) SetCell(row, OBJECTS_COL_EDITABLE, (w >> 18) & 1);
  }
}

// Runs a state command over the panel's change words and shows what it changed.
bool RunState(CObjectStateCommand* command, ObjectNode* node, int row, int index, int value) {
  DocRecord* record = CurrentDocRecord();
  std::vector<uint32_t> words(size_t(DocCountObjects(record)), 0);
  command->objectIndex = index;
  command->rowIndex = row - FloatingRows(record);
  command->newValue = value;
  command->targetNode = node;
  command->changeWords = words.data();
  command->objectCount = int32_t(words.size());
  if (RunMenuCommand(command, RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND) != 1) return false;
  ApplyWords(words, FloatingRows(record));
  ObjectsUpdateControls();
  return true;
}

void SetVisible(CImageDocument* doc, ObjectNode* node, int row, int value) {
  auto* command = new (std::nothrow) CSetVisibleCommand(doc);
  if (!command) return;
  if (RunState(command, node, row, ObjectsIndexOfRow(doc->record, row), value) &&
      ToolTableFlag(g_currentToolId))
    RefreshCurrentTool();
}

void SetEditable(CImageDocument* doc, ObjectNode* node, int row, int value) {
  auto* command = new (std::nothrow) CSetEditableCommand(doc, ActiveImageView());
  if (!command) return;
  if (RunState(command, node, row, ObjectsIndexOfRow(doc->record, row), value))
    DocSetModified(doc->record, 1);
}

// Selects or deselects the node's whole group, its rows following. A node made editable by
// being selected is shown too, as an editable object always is (and as the recorded selection
// does when a script plays it).
void Select(CImageDocument* doc, ObjectNode* node, int row, int value) {
  DocRecord* record = doc->record;
  RectL before = {0, 0, -1, 0};
  DocSelectionBounds(&before, record);
  const bool oneEditable = (DocObjectModes(record) & DOC_OBJECTS_SELECT_VISIBLE) != 0;
  if (oneEditable && value && !node->editable) SetEditable(doc, node, row, 1);
  ObjectNode* first = node;
  while (first->prev && first->prev != record->objects && first->prev->groupId == node->groupId) {
    first = first->prev;
    ++row;
  }
  for (ObjectNode* n = first; n && n->groupId == node->groupId; n = n->next, --row) {
    n->selected = value;
    SetCell(row, OBJECTS_COL_PICTURE, value);
    if (!oneEditable && value && !n->editable) {
      n->editable = 1;
      SetCell(row, OBJECTS_COL_EDITABLE, 1);
      if (!n->visible) {
        n->visible = 1;
        SetCell(row, OBJECTS_COL_VISIBLE, 1);
        DocUpdateCoverage(record, &n->rect);
      }
    }
  }
  RectL after = {0, 0, -1, 0};
  DocSelectionBounds(&after, record);
  RectUnion(&after, &after, &before);
  doc->InvalidateViews(&after, 0);
  // The property bar's transform fields show the selection's bounds: they read it again.
  g_propBarState.OnObjectsChanged();
  ObjectsUpdateControls();
}

// A click on a node's selection cell.
void SelectCell(CImageDocument* doc, int row, int value) {
  DocRecord* record = doc->record;
  ObjectNode* node = ObjectsNodeAtRow(record, row);
  if (!node || node == record->objects) {
    if (node) node->selected = 0;
    SetCell(row, OBJECTS_COL_PICTURE, 0);
    return;
  }
  if (node == record->floating) {
    SetCell(row, OBJECTS_COL_PICTURE, 0);
    return;
  }
  Select(doc, node, row, value);
  RecordSelectObject(doc, ObjectsIndexOfRow(record, row), value);
}

void ApplyToAll(CImageDocument* doc, UINT key, int value) {
  if (key == OBJECTS_COL_EDITABLE) {
    ObjectsSetAllEditable(value);
    return;
  }
  DocRecord* record = doc->record;
  const int rows = (int)SendMessageA(ObjectsList(), ILM_GETCOUNT, 0, 0);
  for (int row = rows - 1; row >= 0; --row) {
    ObjectNode* node = ObjectsNodeAtRow(record, row);
    if (!node) continue;
    if (key == OBJECTS_COL_PICTURE) {
      SelectCell(doc, row, node == record->objects || node == record->floating ? 0 : value);
    } else if (key == OBJECTS_COL_VISIBLE && node != record->floating) {
      SetVisible(doc, node, row, value);
    }
  }
}

// A cell the user changed, inside the tool's consent.
void OnCell(ItemListNotify* n) {
  // A column set on every row is the document's to apply: the cells then show what the
  // commands did (the base, the floating object and a refusal keep theirs).
  if (n->row < 0) n->allow = 0;
  CImageDocument* doc = GetActiveDocument();
  if (!doc || !doc->record) return;
  CToolBase* tool = GetCurrentTool();
  DocRecord* record = doc->record;
  ObjectNode* node = ObjectsNodeAtRow(record, n->row);
  if (tool && !tool->MayEnd(0)) {
    if (node) ObjectsFill();
    return;
  }
  const int value = n->value ? 1 : 0;
  if (n->row < 0) {
    if (!(DocObjectModes(record) & DOC_OBJECTS_SELECT_VISIBLE)) ApplyToAll(doc, n->key, value);
  } else if (n->key == OBJECTS_COL_PICTURE) {
    SelectCell(doc, n->row, value);
  } else if (n->key == OBJECTS_COL_VISIBLE) {
    if (node == record->floating) SetCell(n->row, OBJECTS_COL_VISIBLE, 1);
    else if (node) SetVisible(doc, node, n->row, value);
  } else if (n->key == OBJECTS_COL_EDITABLE) {
    if (node == record->floating) SetCell(n->row, OBJECTS_COL_EDITABLE, 1);
    else if (node) SetEditable(doc, node, n->row, value);
  }
  if (tool) tool->OnCommandDone();
  SetFocus(g_hwndMain);
}

// A row dropped on another: the dragged node's group moves there as one undoable step.
void OnMove(ItemListNotify* n) {
  n->allow = 0;  // the list is filled again from the document
  CImageDocument* doc = GetActiveDocument();
  if (!doc || !doc->record || n->row == n->targetRow) return;
  DocRecord* record = doc->record;
  ObjectNode* dragged = ObjectsNodeAtRow(record, n->row);
  ObjectNode* target = ObjectsNodeAtRow(record, n->targetRow);
  if (!CMoveObjectGroupCommand::CanMove(doc, dragged, target)) return;
  auto* command = new (std::nothrow) CMoveObjectGroupCommand(doc, dragged, target, n->row < n->targetRow);
  if (!command || RunMenuCommand(command, RUN_COMMIT) != 1) return;
  ObjectsFill();
  if (ToolTableFlag(g_currentToolId)) RefreshCurrentTool();
}

void OnRename(ItemListNotify* n) {
  CImageDocument* doc = GetActiveDocument();
  DocRecord* record = doc ? doc->record : nullptr;
  ObjectNode* node = record ? ObjectsNodeAtRow(record, n->row) : nullptr;
  // The node keeps 39 characters and a terminator: longer names are refused, not cut.
  if (!node || node == record->floating || !n->text || std::strlen(n->text) > OBJECTS_NAME_MOST) {
    n->allow = 0;
    return;
  }
  auto* command = new (std::nothrow) CRenameObjectCommand(doc, ObjectsIndexOfRow(record, n->row), n->text);
  n->allow = command && RunMenuCommand(command, RUN_COMMIT) == 1 ? 1 : 0;
}

// The thumbnail of a row's node over the cell, its upper half for a selected row.
HBITMAP Thumbnail(int row) {
  DocRecord* record = CurrentDocRecord();
  ObjectNode* node = ObjectsNodeAtRow(record, row);
  if (!node) return 0;
  const int w = (int)SendMessageA(ObjectsList(), ILM_GETCOLUMNWIDTH, OBJECTS_COL_PICTURE, 0);
  const int h = (int)SendMessageA(ObjectsList(), ILM_GETROWHEIGHT, 0, 0);
  ImageHeader* image = NodeMakeThumbnail(record, node, 0, 0);
  static constexpr RowThumbnailHalf HALVES[2] = {{7, 0}, {0, 3}};
  return RowThumbnailBitmap(w, h, image, record->shownChannel, image ? image->mask : nullptr,
                            HALVES, 0);
}

// The group link of a row: a line up to the node above and down to the node below when they
// are of its group, and across to the right.
HBITMAP GroupLink(int row) {
  DocRecord* record = CurrentDocRecord();
  const ObjectNode* node = ObjectsNodeAtRow(record, row);
  if (!node) return 0;
  const int w = (int)SendMessageA(ObjectsList(), ILM_GETCOLUMNWIDTH, OBJECTS_COL_LINK, 0);
  const int h = (int)SendMessageA(ObjectsList(), ILM_GETROWHEIGHT, 0, 0);
  const HDC screen = GetDC(0);
  const HDC dc = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, w, 2 * h);
  ReleaseDC(0, screen);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT all = {0, 0, w, 2 * h};
  FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
  const bool up = node != record->floating && node->next && node->next->groupId == node->groupId;
  const bool down = node != record->floating && node->prev && node->prev != record->objects &&
                    node->prev->groupId == node->groupId;
  if (up || down) {
    const HGDIOBJ oldPen = SelectObject(dc, CreatePen(PS_SOLID, 2, GetSysColor(COLOR_WINDOWTEXT)));
    const int x = w / 2, middle = h / 2;
    if (up) {
      MoveToEx(dc, x, 0, nullptr);
      LineTo(dc, x, middle);
    }
    if (down) {
      MoveToEx(dc, x, middle, nullptr);
      LineTo(dc, x, h);
    }
    MoveToEx(dc, x, middle, nullptr);
    LineTo(dc, w, middle);
    DeleteObject(SelectObject(dc, oldPen));
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

}  // namespace

bool ObjectsOnListNotify(ItemListNotify* n) {
  switch (n->hdr.code) {
    case ILN_CELLCHANGED: OnCell(n); return true;
    case ILN_MOVEROW: OnMove(n); return true;
    case ILN_RENAME: OnRename(n); return true;
    case ILN_GETROWBITMAP:
      n->bitmap = n->key == OBJECTS_COL_PICTURE ? Thumbnail(n->row) : GroupLink(n->row);
      return true;
    default: return false;
  }
}

void ObjectsUpdateCells() {
  const DocRecord* record = CurrentDocRecord();
  const int rows = (int)SendMessageA(ObjectsList(), ILM_GETCOUNT, 0, 0);
  for (int row = 0; row < rows; ++row) {
    const ObjectNode* node = ObjectsNodeAtRow(record, row);
    if (!node || node == record->floating) continue;
    SetCell(row, OBJECTS_COL_PICTURE, node->selected ? 1 : 0);
    SetCell(row, OBJECTS_COL_EDITABLE, node->editable ? 1 : 0);
  }
}

void ObjectsSetAllEditable(int value) {
  CImageDocument* doc = GetActiveDocument();
  if (!doc || !doc->record) return;
  std::vector<uint32_t> words(size_t(DocCountObjects(doc->record)), 0);
  auto* command = new (std::nothrow) CSetAllEditableCommand(doc, ActiveImageView(), value);
  if (!command) return;
  command->changeWords = words.data();
  command->objectCount = int32_t(words.size());
  if (RunMenuCommand(command, RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND) != 1) return;
  ApplyWords(words, FloatingRows(doc->record));
  ObjectsUpdateControls();
}

void ObjectsLockUnselected() {
  CImageDocument* doc = GetActiveDocument();
  if (!doc || !doc->record) return;
  WaitCursorBegin();
  const bool changed = DocLockUnselected(doc->record);
  WaitCursorEnd();
  if (changed) {
    ObjectsFill();
    doc->InvalidateViews(nullptr, 0);
  }
  RecordLockUnselected(doc);
}

void ObjectsApplyMergeMode(UINT nameId) {
  CImageDocument* doc = GetActiveDocument();
  if (!doc || !nameId) return;
  RunMenuCommand(new (std::nothrow) CSetMergeModeCommand(doc, (int)nameId), RUN_INTERACTIVE | RUN_COMMIT);
}

void ObjectsApplyOpacity(int opacity) {
  CImageDocument* doc = GetActiveDocument();
  if (!doc) return;
  RunMenuCommand(new (std::nothrow) CSetOpacityCommand(doc, opacity), RUN_INTERACTIVE | RUN_COMMIT);
}

bool ObjectsToolDragging(CToolBase* tool) { return tool->IsDragging() != 0; }

void ObjectsRebuildThumbnails() {
  DocRecord* record = CurrentDocRecord();
  if (!record) return;
  for (ObjectNode* n = record->objects; n; n = n->next) NodeMakeThumbnail(record, n, 1, 0);
}
