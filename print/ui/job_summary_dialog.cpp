/*
 * Runs the modal dialog that shows a job's summary and lets the user choose what to write or print
 * of it. OnInit builds the summary, hangs it on the window and fills the list; WM_DESTROY frees it
 * again. The choices live in the job's option block: the check boxes are stored there on OK, but a
 * chosen file or printer as soon as its own dialog is accepted. JobSummaryChooseFile, the save
 * dialog for print files and summary files, can also be called from outside.
 */
#include "print/ui/job_summary_dialog.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "foundation/app_handles.h"
#include "foundation/memory/mem_block.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/placement.h"
#include "foundation/ui/ui_resources.h"
#include "platform/base/codepage.h"
#include "platform/base/paths.h"
#include "platform/comdlg/commdlg.h"
#include "platform/controls/controls.h"
#include "platform/print/dev_mode.h"
#include "platform/user/dialog.h"
#include "platform/user/menu.h"
#include "platform/user/messages.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "print/print_job.h"
#include "print/print_strings.h"
#include "print/style_notes.h"
#include "print/ui/dialog_help.h"
#include "print/ui/dialog_items.h"
#include "print/ui/job_summary_build.h"
#include "print/ui/options_page.h"
#include "print/ui/print_options_dialog.h"
#include "print/ui/text_printer.h"

namespace {

constexpr int ID_HELP_BUTTON = 9;
// The check boxes of option bits 0 to 7, in bit order.
constexpr int OPTION_BOXES[] = {1008, 1009, 1010, 1011, 1012, 1013, JOB_SUMMARY_ID_WRITE_FILE, JOB_SUMMARY_ID_PRINT_PAGE};
// These are the entries for bits 3 and 5 of the table above, SUMMARY_OPT_PLATES and
// SUMMARY_OPT_FILES.
constexpr int BOX_PLATES = 1011, BOX_FILES = 1013;
// The print-style settings of the summary's options.
constexpr int STYLE_SETTINGS[] = {35, 36, 37};
constexpr int LIST_TAB_STOPS[] = {120, 160};
constexpr const char* CLOSING_LINE = "";

// The save dialog's texts by kind (0 the print file, 1 the summary text file).
constexpr UINT TITLE_OF[] = {12468, 12465}, EXTENSION_OF[] = {12469, 12466}, FILTER_OF[] = {12470, 12467};
// Kind 1 gives 12472, the same string from which JobSummaryDefaultFile takes its extension.
constexpr UINT STR_PROPOSED_EXTENSION = 12471;  // + kind
constexpr UINT STR_SUMMARY_DOCUMENT = 12561;
// OFN_NOCHANGEDIR keeps the program's current directory as it was, however far the user browses.
constexpr DWORD SAVE_FLAGS = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN;

// What the dialog holds in its window data.
struct SummaryDialogData {
  // Borrowed from the caller of the dialog; only the summary is owned and freed with this record.
  PrintJob* job;
  JobSummary summary;
};

// Null until OnInit has stored the record, when OnInit could not make it, and after WM_DESTROY.
SummaryDialogData* DataOf(HWND dialog) {
  return reinterpret_cast<SummaryDialogData*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// Filled in OnInit and read by the help button and the help messages; it is empty for messages
// that come before that.
char g_helpFile[MAX_PATH];

void FillList(HWND dialog, const PrintJob* job, const JobSummary* summary) {
  const HWND list = GetDlgItem(dialog, JOB_SUMMARY_ID_LIST);
  // The count of 2 must match the entries of LIST_TAB_STOPS. The stops are set before the lines,
  // whose labels and values are parted by tabs.
  SendMessageA(list, LB_SETTABSTOPS, 2, LPARAM(LIST_TAB_STOPS));
  for (int s = 0; s < SUMMARY_SECTIONS; ++s) {
    const SummarySection& section = summary->sections[s];
    if (!section.title || !JobSummaryListShows(job, s)) continue;
    SendMessageA(list, LB_ADDSTRING, 0, LPARAM(section.title));
    for (int i = 0; i < section.count; ++i) {
      const std::string line = std::string(JobSummaryLinePrefix()) + section.lines[i];
      SendMessageA(list, LB_ADDSTRING, 0, LPARAM(line.c_str()));
    }
    SendMessageA(list, LB_ADDSTRING, 0, LPARAM(CLOSING_LINE));
  }
}

// Returns TRUE even when the record cannot be made. The dialog then stays open without data, and
// JobSummaryDlgProc still lets OK and Cancel close it.
BOOL OnInit(HWND dialog, PrintJob* job) {
  UiSetFontAll(dialog);
  DlgRestorePlacement(AppGetInstance(), dialog, JOB_SUMMARY_DIALOG);
  PrnAddHelpToSystemMenu(dialog);
  AppGetHelpPath(g_helpFile, sizeof g_helpFile);
  JobOptionBlock* block = job->optionBlock;
  auto* data = block ? static_cast<SummaryDialogData*>(MemCalloc(1, sizeof(SummaryDialogData))) : nullptr;
  if (!data) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 1);
    return TRUE;
  }
  data->job = job;
  SetWindowLongPtrA(dialog, DWLP_USER, LONG_PTR(data));
  // Plates are a choice of separations only, image files of PostScript printers only.
  if (!(job->outputFlags & OUT_SEPARATIONS)) block->optionBits &= ~SUMMARY_OPT_PLATES;
  // The bits are cleared in the job's own block, so they stay cleared even when the dialog is
  // cancelled.
  if (!(job->deviceFlags & DEV_POSTSCRIPT)) block->optionBits &= ~SUMMARY_OPT_FILES;
  // The position in the table is the bit number: bit 3 belongs to box 1011. OnOk reads the boxes
  // back by the same rule.
  for (int bit = 0; bit < int(std::size(OPTION_BOXES)); ++bit) CheckItem(dialog, OPTION_BOXES[bit], block->optionBits & (1u << bit));
  EnableItem(dialog, BOX_PLATES, job->outputFlags & OUT_SEPARATIONS);
  EnableItem(dialog, BOX_FILES, job->deviceFlags & DEV_POSTSCRIPT);
  // The two choose buttons are usable only while their check box is ticked; OnCommand keeps this
  // up on each click.
  EnableItem(dialog, JOB_SUMMARY_ID_CHOOSE_FILE, block->optionBits & SUMMARY_OPT_WRITE_FILE);
  EnableItem(dialog, JOB_SUMMARY_ID_CHOOSE_PRINTER, block->optionBits & SUMMARY_OPT_PRINT_PAGE);
  // After a failed build the list stays empty, and the part that was built is freed with the
  // window.
  if (JobSummaryBuild(&data->summary, job)) FillList(dialog, job, &data->summary);
  else ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 1);
  if (data->summary.title) SetWindowTextA(dialog, data->summary.title);
  // Tells the parent which help topic now applies; WM_DESTROY sends 0 to end it.
  SendMessageA(GetParent(dialog), UI_MSG_HELP_CONTEXT, WPARAM(dialog), JOB_SUMMARY_HELP_CONTEXT);
  return TRUE;
}

// Keeps `text` in the option block's text `index`, made when missing.
bool Keep(JobOptionBlock* block, int index, const char* text) {
  // Each text has the full path size from the start, so a later and longer text fits the same
  // buffer.
  if (!block->texts[index]) block->texts[index] = static_cast<char*>(MemCalloc(1, PRN_PATH_BYTES));
  // False when there was no memory or the copy did not succeed; OnChoosePrinter relies on this for
  // the print file.
  return block->texts[index] && PathCopy(block->texts[index], PRN_PATH_BYTES, text);
}

void OnChooseFile(HWND dialog, PrintJob* job) {
  char folder[PRN_PATH_BYTES] = "", path[PRN_PATH_BYTES] = "";
  // A cancelled choice leaves the earlier file and folder as they were.
  if (!JobSummaryChooseFile(dialog, job, 1, folder, path)) return;
  Keep(job->optionBlock, SUMMARY_FILE_PATH, path);
  Keep(job->optionBlock, SUMMARY_FOLDER, folder);
}

void Forget(JobOptionBlock* block, int index) {
  MemFree(block->texts[index]);
  // The null marks the text as absent, which makes Keep allocate anew and tells OnChoosePrinter
  // that there is no print file.
  block->texts[index] = nullptr;
}

// The printer the page prints on, chosen in the print dialog: its names and settings, and the
// print file with its folder, which are forgotten when the page goes to the printer itself.
void OnChoosePrinter(HWND dialog, PrintJob* job) {
  JobOptionBlock* block = job->optionBlock;
  // Holds the block's own pointers, not copies, so the block must not change until the print
  // dialog has returned.
  const TextPrinterStart start = {block->texts[SUMMARY_DEVICE], block->texts[SUMMARY_DRIVER], block->deviceMode,
                                  block->texts[SUMMARY_PRINT_FILE] != nullptr};
  TextPrinterChoice choice;
  if (!PrnChooseTextPrinter(dialog, ResLoadString(STR_SUMMARY_DOCUMENT), start, &choice)) return;
  Keep(block, SUMMARY_DEVICE, choice.device);
  Keep(block, SUMMARY_DRIVER, choice.driver);
  // A print file that could not be stored is treated like none: both the file and its folder are
  // forgotten. The folder text is the same one that OnChooseFile fills, so the later choice
  // determines it.
  if (choice.printFile[0] && Keep(block, SUMMARY_PRINT_FILE, choice.printFile)) {
    Keep(block, SUMMARY_FOLDER, choice.printFolder);
  } else {
    Forget(block, SUMMARY_FOLDER);
    Forget(block, SUMMARY_PRINT_FILE);
  }
  // The fixed part of the printer's settings, in a block of their size.
  MemBlockFree(block->deviceMode);
  // Cleared at once because the copy below can fail, and the block must not keep a pointer to
  // freed settings.
  block->deviceMode = nullptr;
  if (choice.deviceMode) {
    const size_t size = MemBlockSize(choice.deviceMode);
    MemBlock* kept = MemBlockAlloc(size);
    const void* from = MemBlockLock(choice.deviceMode);
    void* to = kept ? MemBlockLock(kept) : nullptr;
    // The smaller size bounds the copy, so a short block is not read past its end; bytes that a
    // driver keeps after the fixed part are not copied.
    if (from && to) std::memcpy(to, from, std::min(size, sizeof(DEVMODEA)));
    if (to) MemBlockUnlock(kept);
    if (from) MemBlockUnlock(choice.deviceMode);
    // The new block passes to the option block only when both locks succeeded, otherwise it is
    // freed here. The dialog's own block is freed in either case.
    if (from && to) block->deviceMode = kept;
    else MemBlockFree(kept);
    MemBlockFree(choice.deviceMode);
  }
}

void OnOk(HWND dialog, PrintJob* job) {
  uint32_t& bits = job->optionBlock->optionBits;
  for (int bit = 0; bit < int(std::size(OPTION_BOXES)); ++bit) {
    // Sets or clears each bit by its box and leaves bits above 7 alone.
    if (ItemChecked(dialog, OPTION_BOXES[bit])) bits |= 1u << bit;
    else bits &= ~(1u << bit);
  }
  // Writing the summary turns on the summary box of the options page it was opened from.
  const HWND page = PageWindowOfKind(GetParent(dialog), PRN_PAGE_OPTIONS);
  if ((bits & (SUMMARY_OPT_WRITE_FILE | SUMMARY_OPT_PRINT_PAGE)) && page && GetDlgItem(page, OPT_ID_JOB_SUMMARY))
    CheckItem(page, OPT_ID_JOB_SUMMARY, true);
  // The three settings are noted as changed on every OK, whether or not a box differs from before.
  for (int setting : STYLE_SETTINGS) PrnNoteSettingChanged(job, dialog, setting);
  EndDialog(dialog, 1);
}

BOOL OnCommand(HWND dialog, SummaryDialogData* data, int id, UINT code) {
  switch (id) {
    case IDOK: OnOk(dialog, data->job); return TRUE;
    // Cancel leaves the check box bits unread, but a file or printer already chosen stays in the
    // option block.
    case IDCANCEL: EndDialog(dialog, 2); return TRUE;
    case ID_HELP_BUTTON: HelpShowTopic(g_helpFile, dialog, JOB_SUMMARY_DIALOG); return TRUE;
    case JOB_SUMMARY_ID_WRITE_FILE:
      // Only the button follows the click; the option bit itself waits for OnOk.
      if (code == BN_CLICKED) EnableItem(dialog, JOB_SUMMARY_ID_CHOOSE_FILE, ItemChecked(dialog, id));
      return TRUE;
    case JOB_SUMMARY_ID_CHOOSE_FILE:
      if (code == BN_CLICKED) OnChooseFile(dialog, data->job);
      return TRUE;
    case JOB_SUMMARY_ID_PRINT_PAGE:
      if (code == BN_CLICKED) EnableItem(dialog, JOB_SUMMARY_ID_CHOOSE_PRINTER, ItemChecked(dialog, id));
      return TRUE;
    case JOB_SUMMARY_ID_CHOOSE_PRINTER:
      if (code == BN_CLICKED) OnChoosePrinter(dialog, data->job);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

int JobSummaryChooseFile(HWND dialog, const PrintJob* job, int kind, char* folder, char* path) {
  // Any non-zero kind counts as 1, since the value indexes tables of two entries.
  kind = kind ? 1 : 0;
  std::string name = PathFileName(job->documentPath);
  const std::string extension = ResLoadString(STR_PROPOSED_EXTENSION + UINT(kind));
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  // "report.doc" becomes "report" plus the proposed extension. A name with nothing before its last
  // dot stays empty, so that a bare extension is not proposed.
  if (!name.empty()) name += extension;
  char chosen[PRN_PATH_BYTES] = "";
  PathCopy(chosen, PRN_PATH_BYTES, name.c_str());
  std::string start = job->outputFolder;
  while (start.size() > 1 && PathIsSeparator(start.back())) start.pop_back();
  std::string filter = ResLoadString(FILTER_OF[kind]);
  if (filter.size() > 80) filter.resize(80);
  // The resource text uses bars where the save dialog wants null characters between its parts.
  for (char& c : filter)
    if (c == '|') c = '\0';
  // The filter must end in two nulls: this is the first, and the string's own terminator is the
  // second.
  filter.push_back('\0');
  std::string defaultExtension = ResLoadString(EXTENSION_OF[kind]);
  if (defaultExtension.size() > 4) defaultExtension.resize(4);
  const std::string title = ResLoadString(TITLE_OF[kind]);

  OPENFILENAMEA block{};
  block.lStructSize = sizeof block;
  block.hwndOwner = dialog;
  block.hInstance = AppGetResourceModule();
  block.lpstrFilter = filter.c_str();
  block.nFilterIndex = 1;
  block.lpstrFile = chosen;
  block.nMaxFile = PRN_PATH_BYTES;
  // A null folder leaves the choice of the starting place to the save dialog.
  block.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
  block.lpstrTitle = title.c_str();
  block.Flags = SAVE_FLAGS;
  block.lpstrDefExt = defaultExtension.c_str();
  // Cancelling and failing both end here with 0, and the caller's buffers are not touched.
  if (!GetSaveFileNameA(&block)) {
    CommDlgExtendedError();
    return 0;
  }
  // For "/out/a.txt" the file name starts at 5, so the folder is "/out/" and loses its last
  // separator below. An offset outside the text gives an empty folder.
  const size_t nameAt = block.nFileOffset < std::strlen(chosen) ? block.nFileOffset : 0;
  std::string where(chosen, nameAt);
  while (where.size() > 1 && PathIsSeparator(where.back())) where.pop_back();
  // Non-zero only when both copies succeed; `path` holds the full path, with the folder in it.
  return PathCopy(path, PRN_PATH_BYTES, chosen) && PathCopy(folder, PRN_PATH_BYTES, where.c_str());
}

INT_PTR CALLBACK JobSummaryDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // This comes first because only this message carries the job in lParam and the window data is
  // not yet set.
  if (message == WM_INITDIALOG) return OnInit(dialog, reinterpret_cast<PrintJob*>(lParam));
  if (INT_PTR answer = 0; PrnDialogHelpMessage(dialog, message, wParam, lParam, g_helpFile, JOB_SUMMARY_DIALOG, &answer))
    return answer;
  switch (message) {
    case WM_DESTROY:
      DlgSavePlacement(AppGetInstance(), dialog, JOB_SUMMARY_DIALOG);
      if (SummaryDialogData* data = DataOf(dialog)) {
        JobSummaryFree(&data->summary);
        MemFree(data);
      }
      // Later messages to the dying window then find no record, in place of a freed one.
      SetWindowLongPtrA(dialog, DWLP_USER, 0);
      SendMessageA(GetParent(dialog), UI_MSG_HELP_CONTEXT, WPARAM(dialog), 0);
      return FALSE;
    default: break;
  }
  SummaryDialogData* data = DataOf(dialog);
  if (!data) {
    // Without its summary the dialog still closes.
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
      // Answers 2, as for Cancel, because no option was stored.
      EndDialog(dialog, 2);
      return TRUE;
    }
    return FALSE;
  }
  return message == WM_COMMAND ? OnCommand(dialog, data, LOWORD(wParam), HIWORD(wParam)) : FALSE;
}

INT_PTR JobSummaryDialogRun(HWND owner, PrintJob* job) {
  const INT_PTR answer = DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(JOB_SUMMARY_DIALOG), owner,
                                         JobSummaryDlgProc, LPARAM(job));
  // Only 1 means accepted; a dialog that could not be opened gives 2, the same as a cancelled one.
  return answer == 1 ? 1 : 2;
}
