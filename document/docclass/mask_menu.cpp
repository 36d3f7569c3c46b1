// The Mask menu's commands and their items, the lists of saved channels it rebuilds as it opens,
// the quarter turns and mirrors of the mask, and the Edit menu's Delete when it takes the
// selected area away (the selected objects are the Object menu's). The commands run with the
// active view of the record.
#include <algorithm>
#include <new>

#include "document/commands/channel_commands.h"
#include "document/commands/color_list_commands.h"
#include "document/commands/delete_commands.h"
#include "document/commands/floating_commands.h"
#include "document/commands/mask_color_commands.h"
#include "document/commands/mask_commands.h"
#include "document/commands/mask_file_commands.h"
#include "document/commands/mask_from_objects.h"
#include "document/commands/mask_ids.h"
#include "document/commands/mask_transform_commands.h"
#include "document/commands/path_stroke_commands.h"
#include "document/doc_hooks.h"
#include "document/doc_modes.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "document/mask_channel_list.h"
#include "document/mask_edit.h"
#include "document/docclass/image_document.h"
#include "document/docclass/menu_command.h"
#include "document/docclass/shell_hooks.h"
#include "document/tool_ids.h"
#include "foundation/res_string.h"
#include "framework/core/fw_string.h"
#include "framework/wnd/cmd_ui.h"
#include "framework/wnd/menu.h"

namespace {

constexpr int RUN_PLAIN = RUN_INTERACTIVE | RUN_COMMIT;
constexpr int RUN_ASKED = RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND;
constexpr UINT STR_FLOAT_ITEM = 6427, STR_MERGE_ITEM = 6428, STR_FLOAT_UNDO = 5107;
constexpr UINT STR_NO_CHANNEL_TO_REPLACE = 279, STR_NO_CHANNEL_TO_LOAD = 280;
// The other tool whose drags keep the float and merge item greyed.
constexpr int TOOL_MASK_DRAG = 34507;

// One item: how its command is made and the flags it runs with.
struct MaskMenuRow {
  UINT id;
  CCommand* (*make)(CImageDocument* doc, CImageView* view);
  int flags;
};

template <class Command>
CCommand* Make(CImageDocument* doc, CImageView* view) {
  return new (std::nothrow) Command(doc, view);
}

// Its dialog reaches the active view itself.
CCommand* MakeColorList(CImageDocument* doc, CImageView*) {
  return new (std::nothrow) CColorListMaskCommand(doc);
}

const MaskMenuRow kRows[] = {
    {ID_CMD_MASK_ALL, Make<CMaskAllCommand>, RUN_PLAIN},
    {ID_CMD_MASK_INVERT, Make<CMaskInvertCommand>, RUN_PLAIN},
    {ID_CMD_MASK_REMOVE, Make<CMaskRemoveCommand>, RUN_PLAIN},
    {ID_CMD_MASK_BORDER, Make<CMaskBorderCommand>, RUN_ASKED},
    {ID_CMD_MASK_GROW, Make<CMaskGrowCommand>, RUN_ASKED},
    {ID_CMD_MASK_SHRINK, Make<CMaskShrinkCommand>, RUN_ASKED},
    {ID_CMD_MASK_BY_COLOR, Make<CMaskColorCommand5158>, RUN_ASKED},
    {ID_CMD_MASK_SIMILAR, Make<CMaskColorCommand5159>, RUN_ASKED},
    {ID_CMD_MASK_FEATHER, Make<CMaskFeatherCommand>, RUN_ASKED},
    {ID_CMD_MASK_BLUR, Make<CMaskBlurCommand>, RUN_ASKED},
    {ID_CMD_MASK_THRESHOLD, Make<CMaskThresholdCommand>, RUN_ASKED},
    {ID_CMD_MASK_FILL_HOLES, Make<CMaskFillHolesCommand>, RUN_ASKED},
    {ID_CMD_MASK_EDIT, Make<CMaskEditModeCommand>, RUN_COMMIT},
    {ID_CMD_MASK_LOAD, Make<CMaskLoadCommand>, RUN_ASKED},
    {ID_CMD_MASK_SAVE, Make<CMaskSaveCommand>, RUN_ASKED},
    {ID_CMD_MASK_COLOR_LIST, MakeColorList, RUN_PLAIN},
};

const MaskMenuRow* RowOf(UINT id) {
  for (const MaskMenuRow& row : kRows) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

// The display mode the overlay item switches to.
int ToggledDisplay(const DocRecord* record) {
  const int shown = record->displayMode;
  if (record->editMode == DOC_EDIT_MASK) return (shown & DOC_SHOW_IMAGE) ? DOC_SHOW_MASK : 3;
  return (shown & DOC_SHOW_MASK) ? record->editMode : record->editMode | DOC_SHOW_MASK;
}

// A list of saved channels: an item is enabled while the channel at its place in the list
// exists (one that replaces a channel only while the mask can be edited, one that loads one
// only while the mask is not edited as an image); as the menu opens, its placeholder item
// rebuilds the list in its place, one item for each of the first channels with the channel's
// name, or a disabled placeholder.
void UpdateChannelItems(CImageDocument* doc, CCmdUI* ui) {
  const UINT id = ui->m_nID;
  const bool replace = id >= ID_CHANNEL_REPLACE_FIRST;
  const UINT first = replace ? ID_CHANNEL_REPLACE_FIRST : ID_CHANNEL_TO_MASK_FIRST;
  DocRecord* record = doc->record;
  if (!CCommand::CanEditDocument(doc) || !record) {
    ui->Enable(FALSE);
    return;
  }
  const BOOL enabled = MaskChannelAt(record, int(id - first)) &&
                       (replace ? CanEditMask(doc) : record->editMode != DOC_EDIT_MASK);
  CMenu* menu = ui->m_pMenu;
  if (id != first || !menu || ui->m_pSubMenu) {
    ui->Enable(enabled);
    return;
  }
  for (int i = menu->GetMenuItemCount() - 1; i >= 0; --i) {
    const UINT item = menu->GetMenuItemID(i);
    if (item >= first && item < first + CHANNEL_MENU_ITEMS)
      menu->DeleteMenu(UINT(i), MF_BYPOSITION);
  }
  const int count = std::min(MaskChannelCount(record), CHANNEL_MENU_ITEMS);
  if (count == 0) {
    menu->InsertMenu(ui->m_nIndex, MF_BYPOSITION | MF_STRING, first,
                     ResLoadString(replace ? STR_NO_CHANNEL_TO_REPLACE : STR_NO_CHANNEL_TO_LOAD));
    ui->Enable(FALSE);
    return;
  }
  for (int k = 0; k < count; ++k) {
    menu->InsertMenu(ui->m_nIndex + UINT(k), MF_BYPOSITION | MF_STRING, first + UINT(k),
                     MaskChannelAt(record, k)->name);
  }
  ui->Enable(enabled);
}

}  // namespace

void CImageDocument::OnMaskCommand(UINT id) {
  CImageView* view = DocGetActiveView(record);
  if (const MaskMenuRow* row = RowOf(id)) {
    RunMenuCommand(row->make(this, view), row->flags);
    return;
  }
  if (id >= ID_CHANNEL_REPLACE_FIRST && id <= ID_CHANNEL_MENU_LAST) {
    const int32_t index = int32_t(id - ID_CHANNEL_REPLACE_FIRST);
    RunMenuCommand(new (std::nothrow) CChannelReplaceCommand(this, index), RUN_ASKED);
    return;
  }
  if (id >= ID_CHANNEL_TO_MASK_FIRST && id < ID_CHANNEL_REPLACE_FIRST) {
    RunMenuCommand(new (std::nothrow) CChannelToMaskCommand(
                       this, int32_t(id - ID_CHANNEL_TO_MASK_FIRST), DocHooksOf().maskMode()),
                   RUN_ASKED);
    return;
  }
  switch (id) {
    case ID_CMD_MASK_FLOAT_MERGE:
      if (!record) return;
      if (record->floating) {
        RunMenuCommand(new (std::nothrow) CMergeFloatingCommand(this), RUN_PLAIN);
      } else if (auto* lift = new (std::nothrow) CFloatSelectionCommand(this, STR_FLOAT_UNDO)) {
        // A copy floats in place: the picture stays as it was, soft edges and all.
        lift->copy = 1;
        lift->x = record->maskBounds.x0;
        lift->y = record->maskBounds.bottom;
        RunMenuCommand(lift, RUN_PLAIN);
      } else {
        RunMenuCommand(nullptr, 0);
      }
      return;
    case ID_CMD_MASK_TO_CHANNEL:
      RunMenuCommand(new (std::nothrow) CMaskToChannelCommand(this), RUN_ASKED);
      return;
    case ID_CMD_MASK_FROM_OBJECTS:
      RunMenuCommand(new (std::nothrow) CMaskFromObjectsCommand(
                         this, view, ShellHooksOf().objectOption(), DocHooksOf().maskMode()),
                     RUN_PLAIN);
      return;
    case ID_CMD_MASK_STROKE_PATH:
      // The stroke asks where and with what brush; its view is the document's.
      RunMenuCommand(new (std::nothrow) CMaskOutlineStrokeCommand(this, nullptr, nullptr),
                     RUN_ASKED);
      return;
    case ID_CMD_MASK_OVERLAY:
      if (!record || record->colorMode == DOC_MODE_BITS) return;
      DocSetDisplayMode(record, ToggledDisplay(record));
      InvalidateViews(nullptr, 0);
      return;
    case ID_MASK_MIRROR:
    case ID_MASK_FLIP:
      if (record && !RectIsEmpty(&record->maskBounds))
        DocRunFlip(record, id == ID_MASK_MIRROR, id == ID_MASK_FLIP, 1, &record->maskBounds);
      return;
    default:
      if (id >= ID_MASK_TURN_FIRST && id <= ID_MASK_TURN_LAST) DocRunQuarterTurn(this, id);
      return;
  }
}

void CImageDocument::OnUpdateMaskCommand(CCmdUI* ui) {
  const UINT id = ui->m_nID;
  if (id >= ID_CHANNEL_TO_MASK_FIRST && id <= ID_CHANNEL_MENU_LAST) {
    UpdateChannelItems(this, ui);
    return;
  }
  switch (id) {
    case ID_CMD_MASK_ALL: ui->Enable(CMaskAllCommand::CanRun(this)); return;
    case ID_CMD_MASK_COLOR_LIST: ui->Enable(CColorListMaskCommand::CanRun(this)); return;
    case ID_CMD_MASK_LOAD: ui->Enable(CMaskLoadCommand::CanRun(this)); return;
    case ID_CMD_MASK_FROM_OBJECTS: ui->Enable(CMaskFromObjectsCommand::CanRun(this)); return;
    case ID_CMD_MASK_EDIT:
      ui->Enable(CMaskEditModeCommand::CanRun(this) && record);
      ui->SetCheck(record && record->editMode == DOC_EDIT_MASK ? 1 : 0);
      return;
    case ID_CMD_MASK_FLOAT_MERGE: {
      const int tool = DocHooksOf().currentToolId();
      if (!CanEditMask(this) || tool == TOOL_MASK_PICK || tool == TOOL_MASK_DRAG) {
        ui->Enable(FALSE);
        return;
      }
      CString text(ResLoadString(record->floating ? STR_MERGE_ITEM : STR_FLOAT_ITEM));
      CString keys;
      ShellHooksOf().shortcutText(id, &keys);
      if (!keys.IsEmpty()) text += CString("\t") + keys;
      ui->SetText(text);
      ui->Enable(TRUE);
      return;
    }
    case ID_CMD_MASK_OVERLAY: {
      const bool editable = CCommand::CanEditDocument(this) && record;
      if (!editable || (record->editMode == DOC_EDIT_IMAGE && record->colorMode == DOC_MODE_BITS)) {
        ui->Enable(FALSE);
        ui->SetCheck(0);
      } else if (record->editMode != DOC_EDIT_MASK) {
        ui->Enable(record->mask != nullptr);
        ui->SetCheck((record->displayMode & DOC_SHOW_MASK) ? 1 : 0);
      } else {
        const bool either = record->displayMode == DOC_SHOW_MASK || record->displayMode == 3;
        ui->Enable(either);
        ui->SetCheck(either && (record->displayMode & DOC_SHOW_IMAGE) ? 1 : 0);
      }
      return;
    }
    default:
      ui->Enable(CanEditMask(this));
      return;
  }
}

void CImageDocument::OnEditDelete() {
  if (!record) return;
  CImageView* view = DocGetActiveView(record);
  CCommand* command;
  if (DocHooksOf().currentToolId() == TOOL_MASK_PICK && record->mask) {
    command = new (std::nothrow) CMaskRemoveCommand(this, view);
  } else if (CCancelPasteCommand::CanRun(this)) {
    // A pending paste whose floating object went (a cut) has nothing left to cancel: Delete
    // clears the area instead of leaving a step that undoes nothing.
    command = new (std::nothrow) CCancelPasteCommand(this);
  } else if (record->floating) {
    command = new (std::nothrow) CDeleteFloatingCommand(this);
  } else {
    command = new (std::nothrow) CClearCommand(this);
  }
  RunMenuCommand(command, RUN_PLAIN);
}
