// The preview's commands: what each does, when it is enabled and checked, and how the states
// reach the menu and the bars.
#include "print/preview/ui/preview_commands.h"

#include <cstring>
#include <string>

#include "foundation/memory/mem_block.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "print/plate_list.h"
#include "print/print_job.h"
#include "print/printer_caps.h"
#include "print/print_style.h"
#include "print/style_notes.h"
#include "print/ui/print_options_dialog.h"
#include "print/ui/print_style_combo.h"
#include "print/ui/screens_dialog.h"
#include "print/ui/style_save_dialog.h"
#include "print/preview/ui/goto_dialog.h"
#include "print/preview/ui/marks_dlg.h"
#include "print/preview/ui/preview_bars.h"
#include "print/preview/ui/preview_frame.h"
#include "print/preview/ui/preview_menu.h"
#include "print/preview/ui/preview_status_bar.h"
#include "print/preview/ui/print_preview.h"
#include "print/preview/ui/zoom_dlg.h"

namespace {

// Toggled option bits with the print setting each one tells printing about (-1 none).
struct ToggleRow {
  UINT id;
  // Names the PrintJob word the bit lives in, so one table serves both markFlags and colorFlags;
  // it is applied as job->*t->word.
  uint32_t PrintJob::*word;
  uint32_t bit;
  // Handed to NoteOptionChanged after the flip. A negative value skips that call, so such a toggle
  // does not touch the print style's modified state.
  int32_t setting;
};
// A row here is all a toggle needs to be flipped and checked: ExecuteCommand and IsCommandChecked
// look in this table before their switches, so a case for the same id there would not be reached.
// Command 53647, for instance, flips bit 17 of markFlags and notes setting 10.
const ToggleRow kToggles[] = {
    {53618, &PrintJob::markFlags, 1u << 28, -1}, {53619, &PrintJob::markFlags, 1u << 29, -1},
    {53620, &PrintJob::markFlags, 1u << 30, -1}, {53621, &PrintJob::markFlags, 1u << 31, -1},
    {53647, &PrintJob::markFlags, 1u << 17, 10}, {53648, &PrintJob::markFlags, 1u << 18, 9},
    {53649, &PrintJob::markFlags, 1u << 11, 8},  {53650, &PrintJob::markFlags, 1u << 7, 6},
    {53651, &PrintJob::markFlags, 1u << 9, 5},   {53652, &PrintJob::markFlags, 1u << 8, 2},
    {53659, &PrintJob::colorFlags, PRV_COLOR_MARGINS, -1},
};

// The row lies in the static table, so the pointer stays valid. Null means the id is no toggle and
// sends the callers on to their switches.
const ToggleRow* ToggleOf(UINT id) {
  for (const ToggleRow& t : kToggles)
    if (t.id == id) return &t;
  return nullptr;
}

// The prompts of the commands: string ids are the command ids, whose strings hold the status
// text before a new line and the tool tip after it.
const UINT kPromptIds[] = {
    53601, 53602, 53603, 53604, 53605, 53606, 53607, 53608, 53609, 53610, 53611, 53612, 53613,
    53614, 53615, 53616, 53618, 53619, 53620, 53621, 53624, 53625, 53626, 53627, 53628, 53629,
    53630, 53631, 53632, 53633, 53634, 53635, 53636, 53637, 53639, 53640, 53641, 53642, 53643,
    53644, 53645, 53646, 53647, 53648, 53649, 53650, 53651, 53652, 53655, 53656, 53657, 53658,
    53659, 53660, 53701, 53702, 53703, 53704, 53705,
};

// The order in which every command's state is pushed out.
const UINT kUpdateOrder[] = {
    53601, 53602, 53611, 53603, 53655, 53656, 53610, 53604, 53605, 53606, 53607, 53608, 53609,
    53612, 53613, 53614, 53615, 53616, 53618, 53619, 53620, 53621, 53659, 53624, 53658, 53625,
    53626, 53627, 53628, 53629, 53630, 53631, 53632, 53633, 53634, 53635, 53636, 53639, 53640,
    53641, 53642, 53643, 53644, 53645, 53646, 53647, 53648, 53649, 53650, 53651, 53652, 53657,
    53660,
};

bool Bit(uint32_t word, uint32_t bit) { return (word & bit) != 0; }

void Toggle(uint32_t* word, uint32_t bit) { *word ^= bit; }

// The plate list of the job's separations, locked, with its count; null when it has none.
const PlateListData* LockPlates(const PrintJob* job) {
  // Without a list nothing is locked. After a non-null result the caller has to unlock the same
  // plateList block, as SelectPlate does.
  if (!job->outputState || !job->outputState->plateList) return nullptr;
  return static_cast<const PlateListData*>(MemBlockLock(job->outputState->plateList));
}

}  // namespace

// For "Prints the pages\nPrint", part 0 gives "Prints the pages" and part 1 gives "Print". Only
// the first new line splits. A prompt without one is all status text and has an empty tool tip.
// The prompt must not be null.
std::string PrvPromptPart(const char* prompt, int part) {
  const char* split = std::strchr(prompt, '\n');
  if (part == 0) return split ? std::string(prompt, split) : std::string(prompt);
  return split ? std::string(split + 1) : std::string();
}

int32_t PrvPlateField(const PrintJob* job) {
  return int32_t((job->deviceFlags & DEV_PLATE_FILTER_MASK) >> DEV_PLATE_FILTER_SHIFT);
}

void PrvSetPlateField(PrintJob* job, int32_t field) {
  // The old field is cleared before the new one is put in. The second mask keeps a value too large
  // for the field from spilling into the neighbouring deviceFlags bits; such a value is cut, not
  // refused.
  job->deviceFlags = (job->deviceFlags & ~DEV_PLATE_FILTER_MASK) |
                     ((uint32_t(field) << DEV_PLATE_FILTER_SHIFT) & DEV_PLATE_FILTER_MASK);
}

// The rows are filled on the first call and live as long as the program, so callers may keep the
// pointer. Tool tip and status get the same string id because one string holds both texts. Of the
// single plates only 53703 to 53705 have rows; 53706 gives null.
const PreviewCommandText* PrvCommandText(UINT id) {
  static PreviewCommandText rows[sizeof kPromptIds / sizeof kPromptIds[0]];
  static bool made = false;
  if (!made) {
    for (size_t i = 0; i < sizeof kPromptIds / sizeof kPromptIds[0]; ++i)
      rows[i] = {kPromptIds[i], kPromptIds[i], kPromptIds[i]};
    made = true;
  }
  for (const PreviewCommandText& row : rows)
    if (row.id == id) return &row;
  return nullptr;
}

bool CPrintPreview::IsCommandEnabled(UINT id) {
  const uint32_t a = job->outputFlags, b = job->markFlags, d = job->deviceFlags;
  const bool items = !noItems;
  // Single plates and the all-plates command need the plates switched on and a job with
  // separations. The composite command, 53701, lies just below this range and is decided in the
  // switch by the first condition alone.
  if (id >= PRV_CMD_ALL_PLATES && id <= PRV_CMD_PLATE_LAST) return Bit(b, PRV_MARK_PLATES_ON) && Bit(a, OUT_SEPARATIONS);
  switch (id) {
    case PRV_CMD_PRINT_DIALOG:
    case PRV_CMD_PRINT_NOW:
    case PRV_CMD_FULL_SCREEN: return items;
    case PRV_CMD_GO_TO: return items;
    case PRV_CMD_PREV: return CurrentEntry() > 0;
    case PRV_CMD_NEXT: {
      const INT_PTR at = CurrentEntry();
      // With three entries this holds at entries 0 and 1 but not at 2. The test against 0 keeps a
      // negative entry, meaning no current one, from passing.
      return at >= 0 && at < EntryCount() - 1;
    }
    // Only a named style that is unchanged and still exists can be deleted. The stored styles are
    // asked last, once the cheap tests have passed.
    case PRV_CMD_DELETE_STYLE: return job->styleName[0] && !(d & DEV_STYLE_MODIFIED) && PrintStyleExists(job, job->styleName);
    case PRV_CMD_PLATES_AUTO:
    case PRV_CMD_PLATES_MANUAL:
    case PRV_CMD_COMPOSITE: return Bit(b, PRV_MARK_PLATES_ON);
    case PRV_CMD_LAYOUT_5258:
    case PRV_CMD_LAYOUT_5266: return job->layoutKind != PRV_LAYOUT_KIND_9;
    case PRV_CMD_SCREENS: return Bit(d, DEV_POSTSCRIPT) && Bit(a, OUT_SEPARATIONS);
    // The marks and request dialogs, help and the companion program are not part of this
    // preview.
    case PRV_CMD_REQUEST_DIALOG:
    case PRV_CMD_MARKS_DIALOG:
    case PRV_CMD_HELP:
    case PRV_CMD_NOTHING:
    case PRV_CMD_COMPANION: return false;
    default: break;
  }
  // Whatever the switch did not decide is enabled if it lies in the main command range. The four
  // numbers left out belong to no command in the tables above.
  return (id >= PRV_CMD_CLOSE && id <= PRV_CMD_AUTO_PLATES) && id != 53617 && id != 53622 && id != 53623 &&
         id != 53638;
}

bool CPrintPreview::IsCommandChecked(UINT id) {
  const uint32_t a = job->outputFlags, b = job->markFlags, d = job->deviceFlags;
  if (id >= PRV_CMD_PLATE_FIRST && id <= PRV_CMD_PLATE_LAST) {
    // 53703 becomes plate 0 and 53715 becomes plate 12.
    const int32_t n = int32_t(id - PRV_CMD_PLATE_FIRST);
    // While all plates are shown no single plate is checked, although the plate field may still
    // hold one.
    if (Bit(d, DEV_ALL_PLATES)) return false;
    if (n < PLATE_SLOT_SPOT) return PrvPlateField(job) == n;
    // All spot plates share one field value, so singlePlate has to tell them apart: command 53715
    // is checked only when singlePlate is 12.
    return PrvPlateField(job) == PLATE_SLOT_SPOT && job->singlePlate == n;
  }
  if (const ToggleRow* t = ToggleOf(id)) return Bit(job->*t->word, t->bit);
  switch (id) {
    // PLATES_ON is tested first in this group, so exactly one of shown, mixed and off is checked,
    // even when the mixed bit is left over from before the plates were switched off.
    case PRV_CMD_PLATES_SHOWN: return Bit(b, PRV_MARK_PLATES_ON) && !Bit(b, PRV_MARK_PLATES_MIXED);
    case PRV_CMD_PLATES_MIXED: return Bit(b, PRV_MARK_PLATES_ON) && Bit(b, PRV_MARK_PLATES_MIXED);
    case PRV_CMD_PLATES_OFF: return !Bit(b, PRV_MARK_PLATES_ON);
    case PRV_CMD_PLATES_AUTO: return !Bit(b, PRV_MARK_PLATES_MANUAL);
    case PRV_CMD_PLATES_MANUAL: return Bit(b, PRV_MARK_PLATES_MANUAL);
    case PRV_CMD_TOOL_BAR:
      // This query also writes: it takes the flag from the window itself, so that the next toggle
      // starts from what is really on the screen.
      toolBarVisible = toolBar->m_hWnd && (toolBar->GetStyle() & WS_VISIBLE);
      return toolBarVisible;
    case PRV_CMD_OPTION_BAR:
      // Without separations the bar is not asked, and the flag alone remembers the user's choice.
      if (HasSeparations()) optionBarVisible = optionBar->m_hWnd && (optionBar->GetStyle() & WS_VISIBLE);
      return optionBarVisible;
    case PRV_CMD_STATUS_BAR: return statusBarVisible;
    case PRV_CMD_RULERS: return rulersVisible;
    case PRV_CMD_PICK: return mouseMode == 0;
    case PRV_CMD_ZOOM_TOOL: return mouseMode == 1;
    case PRV_CMD_MIRROR: return Bit(a, OUT_MIRROR);
    case PRV_CMD_NEGATIVE: return Bit(a, OUT_NEGATIVE);
    case PRV_CMD_AUTO_PLATES: return Bit(d, PRV_DEV_AUTO_PLATES);
    case PRV_CMD_COMPOSITE: return PrvPlateField(job) == PLATE_SLOT_COMPOSITE;
    case PRV_CMD_ALL_PLATES: return Bit(d, DEV_ALL_PLATES);
    default: return false;
  }
}

// Both states are worked out once and then given to the menu and the bars, so these agree. A
// missing menu does not keep the bars from being updated.
void CPrintPreview::UpdateCommand(UINT id) {
  const bool enabled = IsCommandEnabled(id);
  const bool checked = IsCommandChecked(id);
  if (const HMENU bar = menu->Handle()) {
    CheckMenuItem(bar, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
    EnableMenuItem(bar, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  }
  toolBar->SetButtonState(id, enabled, checked);
  if (HasSeparations()) optionBar->SetButtonState(id, enabled, checked);
}

// Covers the 27 ids from 53701 to 53727, which kUpdateOrder does not hold. Only the menu is
// changed; CheckMenuItem and EnableMenuItem do nothing for an id the menu lacks.
void CPrintPreview::UpdatePlateCommands() {
  const HMENU bar = menu->Handle();
  if (!bar) return;
  for (UINT id = PRV_CMD_COMPOSITE; id <= PRV_CMD_PLATE_LAST; ++id) {
    CheckMenuItem(bar, id, MF_BYCOMMAND | (IsCommandChecked(id) ? MF_CHECKED : MF_UNCHECKED));
    EnableMenuItem(bar, id, MF_BYCOMMAND | (IsCommandEnabled(id) ? MF_ENABLED : MF_GRAYED));
  }
}

void CPrintPreview::UpdateAllCommands() {
  for (UINT id : kUpdateOrder) UpdateCommand(id);
  UpdatePlateCommands();
  // The state picture is no button, so SetButtonState does not reach it and it has to be repainted
  // separately.
  if (HasSeparations()) optionBar->RepaintState();
}

void CPrintPreview::SelectPlate(int32_t plate) {
  job->singlePlate = plate;
  // Plates 0 to 9 are their own field value. Plate 12 is stored as the spot slot, with the 12 kept
  // in singlePlate.
  PrvSetPlateField(job, plate <= 9 ? plate : PLATE_SLOT_SPOT);
  // A plate the list does not hold shows the composite.
  bool found = false;
  if (const PlateListData* plates = LockPlates(job)) {
    const size_t bytes = MemBlockSize(job->outputState->plateList);
    // The count is checked against the block's real size, so that a block too short for its count
    // is not read past its end.
    if (plate >= 0 && uint32_t(plate) < plates->count && bytes >= PlateListBytes(plates->count)) {
      job->outputState->plateColor = plates->entries[plate].color;
      found = true;
    }
    // The entries may not be used after this, which is why the colour is copied while the block is
    // locked.
    MemBlockUnlock(job->outputState->plateList);
  }
  if (!found) PrvSetPlateField(job, PLATE_SLOT_COMPOSITE);
}

void CPrintPreview::SelectPlateCommand(UINT id) {
  // Choosing a plate by hand ends the automatic choice, and does so even when the chosen view is
  // already shown and the function returns early.
  job->deviceFlags &= ~PRV_DEV_AUTO_PLATES;
  if (id == PRV_CMD_COMPOSITE) {
    if (PrvPlateField(job) == PLATE_SLOT_COMPOSITE) return;
    job->deviceFlags &= ~DEV_ALL_PLATES;
    PrvSetPlateField(job, PLATE_SLOT_COMPOSITE);
    job->singlePlate = PRV_PLATE_NUMBER_COMPOSITE;
  } else if (id == PRV_CMD_ALL_PLATES) {
    if (job->deviceFlags & DEV_ALL_PLATES) return;
    job->deviceFlags |= DEV_ALL_PLATES;
    // Composite is no plate to start from, so one is picked: the first ink with six colours, else
    // the first spot plate when only spot plates are wanted, else cyan. A plate that was already
    // selected stays.
    if (PrvPlateField(job) == PLATE_SLOT_COMPOSITE)
      SelectPlate((job->markFlags & PRV_MARK_SIX_COLOUR) ? PLATE_FIRST_INK
                  : (job->deviceFlags & DEV_SPOT_PLATES_ONLY) ? PLATE_FIRST_SPOT
                                                              : PLATE_CYAN);
  } else {
    job->deviceFlags &= ~DEV_ALL_PLATES;
    SelectPlate(int32_t(id - PRV_CMD_PLATE_FIRST));
  }
  RefreshItems();
  RepaintClient();
}

void CPrintPreview::ExecuteCommand(uint32_t code) {
  // The code is packed like the wParam of WM_COMMAND, with the id in the low word and the
  // notification in the high one: 0x0009D18A is command 53642 with notification 9.
  const UINT id = code & 0xFFFF;
  const UINT note = code >> 16;
  if (id >= PRV_CMD_COMPOSITE && id <= PRV_CMD_PLATE_LAST) {
    // The state is worked out afresh here, so a disabled plate command has no effect whatever sent
    // it.
    if (IsCommandEnabled(id)) SelectPlateCommand(id);
    return;
  }
  if (const ToggleRow* t = ToggleOf(id)) {
    Toggle(&(job->*t->word), t->bit);
    if (t->setting >= 0) NoteOptionChanged(t->setting);
    UpdateCommand(id);
    RepaintClient();
    return;
  }
  switch (id) {
    case PRV_CMD_CLOSE: EndPreview(PRV_RESULT_CLOSED); return;
    case PRV_CMD_PRINT: EndPreview(PRV_RESULT_PRINT); return;
    case PRV_CMD_PRINT_DIALOG:
      if (!noItems) PrintWithDialog();
      return;
    case PRV_CMD_PRINT_NOW:
      if (!noItems) PrintNow();
      return;
    case PRV_CMD_PRINTER_SETUP: PrinterSetup(); return;
    case PRV_CMD_OPTIONS_PAGE: ShowDialogBarPage(3); return;
    case PRV_CMD_LAYOUT_PAGE: ShowDialogBarPage(1); return;
    case PRV_CMD_SEPARATIONS_PAGE:
      if (HasSeparations()) ShowDialogBarPage(2);
      return;
    case PRV_CMD_REQUEST_PAGE:
      // The request may be null, so it is tested before its options are read.
      if (request && (request->callerOptions & PRV_CALLER_OWN_PAGE)) ShowDialogBarPage(4);
      return;
    case PRV_CMD_SHOW_BAR: ShowDialogBar(); return;
    case PRV_CMD_BAR_TO_VIEW: MoveDialogBarToView(); return;
    case PRV_CMD_PREV: PrevItem(); return;
    case PRV_CMD_NEXT: NextItem(); return;
    // Whether the chosen style can be deleted follows every change of the style.
    case PRV_CMD_SAVE_STYLE:
      PrintStyleSave(job, ClientWindow(), job->styleName);
      UpdateCommand(PRV_CMD_DELETE_STYLE);
      return;
    case PRV_CMD_SAVE_STYLE_AS:
      // The dialog bar is disabled while a modal dialog runs, so the job cannot be changed from
      // there meanwhile. Each path that disables it must enable it again.
      EnableDialogBar(false);
      PrnStyleSaveDialogRun(job, ClientWindow());
      EnableDialogBar(true);
      UpdateCommand(PRV_CMD_DELETE_STYLE);
      return;
    case PRV_CMD_DELETE_STYLE:
      // Returns before the dialog bar is disabled, so it is not left that way.
      if (!IsCommandEnabled(id)) return;
      EnableDialogBar(false);
      PrintStyleDelete(job, FrameWindow());
      EnableDialogBar(true);
      UpdateCommand(PRV_CMD_DELETE_STYLE);
      return;
    case PRV_CMD_PLATES_SHOWN:
    case PRV_CMD_PLATES_MIXED:
    case PRV_CMD_PLATES_OFF:
      if (id == PRV_CMD_PLATES_OFF) {
        // The mixed bit is left as it is; switching the plates on again sets or clears it by the
        // command chosen.
        job->markFlags &= ~PRV_MARK_PLATES_ON;
      } else {
        job->markFlags |= PRV_MARK_PLATES_ON;
        PrnSetBits(&job->markFlags, PRV_MARK_PLATES_MIXED, id == PRV_CMD_PLATES_MIXED);
      }
      RepaintClient();
      // These five and the plate items are the commands whose state depends on PLATES_ON; the
      // others need no update.
      for (UINT other : {53612u, 53613u, 53614u, 53616u, 53615u}) UpdateCommand(other);
      UpdatePlateCommands();
      return;
    case PRV_CMD_PLATES_AUTO:
    case PRV_CMD_PLATES_MANUAL: {
      job->deviceFlags &= ~PRV_DEV_AUTO_PLATES;
      const bool manual = id == PRV_CMD_PLATES_MANUAL;
      if (Bit(job->markFlags, PRV_MARK_PLATES_MANUAL) == manual) return;
      PrnSetBits(&job->markFlags, PRV_MARK_PLATES_MANUAL, manual);
      RepaintClient();
      UpdateAllCommands();
      return;
    }
    case PRV_CMD_TOOL_BAR:
      toolBarVisible = !toolBarVisible;
      frame->ShowControlBar(toolBar, toolBarVisible, FALSE);
      // Must follow ShowControlBar: the update reads the visibility back from the window, and
      // before the change it would overwrite the new flag with the old state.
      UpdateCommand(id);
      return;
    case PRV_CMD_OPTION_BAR:
      optionBarVisible = !optionBarVisible;
      if (HasSeparations()) frame->ShowControlBar(optionBar, optionBarVisible, FALSE);
      UpdateCommand(id);
      return;
    case PRV_CMD_STATUS_BAR:
      statusBarVisible = !statusBarVisible;
      UpdateCommand(id);
      statusBar->ShowWindow(statusBarVisible ? SW_SHOW : SW_HIDE);
      // Comes after ShowWindow so that the frame shares out its space by the status bar's new
      // visibility.
      frame->RecalcLayout(FALSE);
      return;
    case PRV_CMD_RULERS:
      rulersVisible = !rulersVisible;
      UpdateCommand(id);
      ShowRulers(rulersVisible);
      InvalidateView();
      return;
    case PRV_CMD_FULL_SCREEN:
      if (!noItems) ToggleFullScreen();
      return;
    case PRV_CMD_ZOOM_DIALOG: {
      EnableDialogBar(false);
      CPreviewDlg12309 dialog(this, layout);
      if (dialog.DoModal() == IDOK) InvalidateView();
      EnableDialogBar(true);
      return;
    }
    case PRV_CMD_GO_TO: {
      if (noItems) return;
      EnableDialogBar(false);
      CPreviewDlg12308 dialog(this);
      dialog.DoModal();
      EnableDialogBar(true);
      return;
    }
    case PRV_CMD_LAYOUT_5258:
    case PRV_CMD_LAYOUT_5266:
      // The layout is not changed here; the command presses the matching button on the dialog
      // bar's layout page.
      if (IsCommandEnabled(id))
        ClickLayoutButton(id == PRV_CMD_LAYOUT_5258 ? 5258 : 5266);
      return;
    case PRV_CMD_PLATES_DIALOG:
      if (!HasSeparations()) return;
      EnableDialogBar(false);
      if (PrnRunMarksDialog(frame, job) == IDOK) {
        RepaintClient();
        UpdateAllCommands();
      }
      EnableDialogBar(true);
      return;
    case PRV_CMD_SCREENS:
      if (!HasSeparations() || !IsCommandEnabled(id)) return;
      EnableDialogBar(false);
      ScreensDialogRun(FrameWindow(), job);
      EnableDialogBar(true);
      return;
    case PRV_CMD_PICK:
    case PRV_CMD_ZOOM_TOOL:
      mouseMode = id == PRV_CMD_PICK ? 0 : 1;
      UpdateAllCommands();
      return;
    case PRV_CMD_STYLE_LIST:
      // A combo box sends other notifications too, such as for opening its list or gaining the
      // focus; only an accepted choice may act.
      if (note != PRV_NOTE_ACCEPTED) return;
      PrintStyleSelect(job, FrameWindow(), toolBar->StyleList());
      UpdateCommand(PRV_CMD_DELETE_STYLE);
      // Gives the keyboard back to the view, which would otherwise stay with the combo box.
      FocusClient();
      return;
    case PRV_CMD_ZOOM_BOX:
      if (note != PRV_NOTE_ACCEPTED) return;
      // True takes the list's selection rather than the edit field's text.
      toolBar->ApplyZoomText(true);
      InvalidateView();
      FocusClient();
      return;
    case PRV_CMD_MIRROR:
      Toggle(&job->outputFlags, OUT_MIRROR);
      UpdateAllCommands();
      NoteOptionChanged(1);
      InvalidateView();
      return;
    case PRV_CMD_NEGATIVE:
      Toggle(&job->outputFlags, OUT_NEGATIVE);
      UpdateAllCommands();
      NoteOptionChanged(0);
      // Switching negative on also clears the colour option, which is noted as a change of its
      // own, setting 25. Switching it off again does not bring the option back.
      if (job->outputFlags & OUT_NEGATIVE) {
        job->outputFlags &= ~OUT_COLOR_OPTION;
        PrnUpdateColorOutput(job);
        NoteOptionChanged(25);
      }
      InvalidateView();
      return;
    case PRV_CMD_AUTO_PLATES:
      Toggle(&job->deviceFlags, PRV_DEV_AUTO_PLATES);
      // Only switching on brings the separations into line; switching off leaves the plates as
      // they stand.
      if (job->deviceFlags & PRV_DEV_AUTO_PLATES) {
        SyncSeparations();
        PrnUpdateColorOutput(job);
      }
      UpdateAllCommands();
      return;
    default: return;
  }
}

void CPrintPreview::NoteOptionChanged(int32_t setting) {
  // Has to be read before the call below, which may set the bit. Only the change from unmodified
  // to modified goes on past the test; later changes return there.
  const bool wasModified = job->deviceFlags & DEV_STYLE_MODIFIED;
  PrnNoteSettingChanged(job, ClientWindow(), setting);
  if (wasModified || !(job->deviceFlags & DEV_STYLE_MODIFIED)) return;
  // An index of -1 clears the selection, as the job no longer matches the listed style.
  // CB_SETCURSEL sends no selection notification, so this does not come back as a style command.
  SendMessageA(toolBar->StyleList(), CB_SETCURSEL, WPARAM(-1), 0);
  // The delete command in particular becomes disabled once the style is modified.
  UpdateAllCommands();
}

// The message is posted, not sent, so the command that ends the preview finishes before it is
// handled.
void CPrintPreview::EndPreview(int32_t result) {
  // The loop that runs the preview ends on this message only when it comes to the preview's
  // own windows.
  PostMessageA(DialogBar() ? DialogBar() : FrameWindow(), PRV_MSG_END, WPARAM(result), 0);
}

void CPrintPreview::RepaintClient() {
  // The test matters: InvalidateRect with a null window would repaint every window on the screen.
  // The background is not erased.
  if (const HWND view = ClientWindow()) InvalidateRect(view, nullptr, FALSE);
}

void CPrintPreview::FocusClient() {
  // SetFocus with null would take the keyboard from all windows, so without a view the focus stays
  // where it is.
  if (const HWND view = ClientWindow()) SetFocus(view);
}

void CPrintPreview::ClickLayoutButton(int button) {
  const HWND page = PageWindowOfKind(DialogBar(), PRN_PAGE_LAYOUT);
  // Built like the message a real click sends to the button's parent. It is sent, so the page has
  // handled it on return; without a layout page nothing happens.
  if (page) SendMessageA(page, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), LPARAM(GetDlgItem(page, button)));
}

void CPrintPreview::PrevItem() {
  const INT_PTR at = CurrentEntry();
  // The same bound as in IsCommandEnabled, kept here too because ExecuteCommand calls this without
  // asking for the state.
  if (at > 0) GoToEntry(at - 1);
}

void CPrintPreview::NextItem() {
  const INT_PTR at = CurrentEntry();
  // Without the first test, an entry of -1 in a list that is not empty would move to entry 0.
  if (at >= 0 && at < EntryCount() - 1) GoToEntry(at + 1);
}
