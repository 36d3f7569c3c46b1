/*
 * Routes the application's command ids to the handlers of CImageApp and runs the commands that
 * open or create documents. File Open takes one filter request through the dialog, splits the
 * answer into paths and runs one open command for each path with that same request's choices. The
 * filter layer is started before the dialog and ended after the last of these opens. The runs here
 * keep one ownership rule: a command whose run returns false is deleted by its maker, and one
 * whose run succeeds is not touched again.
 */
#include "ui/shell/file_commands.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "document/commands/new_document_command.h"
#include "document/commands/open_corrected_command.h"
#include "document/commands/open_file_command.h"
#include "document/docclass/image_document.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "framework/doc/recent_files.h"
#include "framework/wnd/fw_ids.h"
#include "io/dialogs/file_dialogs.h"
#include "io/dialogs/open_preview.h"
#include "io/filter/filter_api.h"
#include "io/import/filter_layer.h"
#include "io/import/import_run.h"
#include "io/import/open_dialog.h"
#include "platform/user/paint.h"
#include "ui/frame/toolbars/launcher_button.h"
#include "ui/shell/accessors.h"
#include "ui/shell/app_commands.h"
#include "ui/shell/image_app.h"
#include "ui/shell/range_slider.h"
#include "ui/shell/rollup_commands.h"
#include "ui/shell/tool_commands.h"
#include "tools/settings/bar_nib_list_commands.h"
#include "tools/settings/bar_option_commands.h"
#include "tools/settings/path_stroke_commands.h"
#include "tools/settings/brush_variants.h"
#include "tools/settings/font_combos.h"
#include "tools/settings/text_commands.h"
#include "tools/settings/toolbox.h"
#include "tools/settings/zoom_combo.h"
#include "document/commands/channel_combine_dialog.h"
#include "document/tool_ids.h"

// Many single ids stand here as ranges with equal ends, because a range handler is passed the id
// while a plain ON_COMMAND handler is not; AppCommand and the panel handlers serve several ids and
// need it to tell them apart. An update range may reach further than its command range: the
// tolerance entries update up to CMD_TOLERANCE_FIELD_LAST but run only up to CMD_TOLERANCE_EACH.
BEGIN_MESSAGE_MAP(CImageApp, CWinApp)
  ON_COMMAND(ID_FILE_NEW, &CImageApp::FileNewCommand)
  ON_COMMAND(34299, &CImageApp::RunStartupScript)
  ON_COMMAND(ID_FILE_OPEN, &CImageApp::FileOpenCommand)
  ON_COMMAND(ID_FILE_BATCH_PLAYBACK, &CImageApp::OnBatchPlayback)
  ON_COMMAND_RANGE(USER_COMMAND_FIRST, USER_COMMAND_LAST, &CImageApp::UserCommand)
  ON_UPDATE_COMMAND_UI_RANGE(USER_COMMAND_FIRST, USER_COMMAND_LAST, &CImageApp::UpdateUserCommand)
  ON_COMMAND_RANGE(APP_COMMAND_FIRST, APP_COMMAND_LAST, &CImageApp::AppCommand)
  ON_UPDATE_COMMAND_UI_RANGE(APP_COMMAND_FIRST, APP_COMMAND_LAST, &CImageApp::UpdateAppCommand)
  ON_COMMAND_RANGE(ID_MASK_MODE_FIRST, ID_MASK_MODE_LAST, &CImageApp::AppCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_MASK_MODE_FIRST, ID_MASK_MODE_LAST, &CImageApp::UpdateAppCommand)
  ON_COMMAND_RANGE(ID_APP_ABOUT, ID_APP_ABOUT, &CImageApp::AppCommand)
  ON_COMMAND_RANGE(ID_APP_TOOLBARS, ID_APP_TOOLBARS, &CImageApp::AppCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_APP_TOOLBARS, ID_APP_TOOLBARS, &CImageApp::UpdateAppCommand)
  ON_COMMAND_RANGE(ID_APP_PREVIEW, ID_APP_PREVIEW, &CImageApp::AppCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_APP_PREVIEW, ID_APP_PREVIEW, &CImageApp::UpdateAppCommand)
  ON_COMMAND_RANGE(ID_APP_PAINT_COLOR, ID_APP_PREFERENCES, &CImageApp::AppCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_APP_PAINT_COLOR, ID_APP_PREFERENCES, &CImageApp::UpdateAppCommand)
  ON_COMMAND_RANGE(ID_FILE_PRINT_SETUP, ID_FILE_PRINT_SETUP, &CImageApp::AppCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_FILE_PRINT_SETUP, ID_FILE_PRINT_SETUP, &CImageApp::UpdateAppCommand)
  ON_COMMAND_RANGE(ID_APP_JOB_LIST, ID_APP_JOB_LIST, &CImageApp::AppCommand)
  ON_COMMAND_RANGE(CMD_ID_FILE_OPEN_CORRECTED, CMD_ID_FILE_OPEN_CORRECTED, &CImageApp::AppCommand)
  ON_UPDATE_COMMAND_UI_RANGE(CMD_ID_FILE_OPEN_CORRECTED, CMD_ID_FILE_OPEN_CORRECTED, &CImageApp::UpdateAppCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_APP_JOB_LIST, ID_APP_JOB_LIST, &CImageApp::UpdateAppCommand)
  ON_COMMAND_RANGE(CMD_ID_COMBINE_CHANNELS, CMD_ID_COMBINE_CHANNELS, &CImageApp::AppCommand)
  ON_UPDATE_COMMAND_UI_RANGE(CMD_ID_COMBINE_CHANNELS, CMD_ID_COMBINE_CHANNELS, &CImageApp::UpdateAppCommand)
  ON_COMMAND_RANGE(ID_LAUNCHER, ID_LAUNCHER, &CImageApp::AppCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_LAUNCHER, ID_LAUNCHER, &CImageApp::UpdateAppCommand)
  ON_COMMAND_RANGE(ID_APP_STROKE_VARIATION, ID_APP_STROKE_VARIATION, &CImageApp::AppCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_APP_STROKE_VARIATION, ID_APP_STROKE_VARIATION, &CImageApp::UpdateAppCommand)
  ON_COMMAND_RANGE(TOOL_FIRST, TOOL_LAST, &CImageApp::ToolCommand)
  ON_UPDATE_COMMAND_UI_RANGE(TOOL_FIRST, TOOL_LAST, &CImageApp::UpdateToolCommand)
  ON_COMMAND_RANGE(ID_TOOL_GROUP_FIRST, ID_TOOL_GROUP_LAST, &CImageApp::ToolGroupCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_GROUP_FIRST, ID_TOOL_GROUP_LAST, &CImageApp::UpdateToolGroupCommand)
  ON_COMMAND_RANGE(ID_SUBTOOL_FIRST, ID_SUBTOOL_LAST, &CImageApp::SubToolCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_SUBTOOL_FIRST, ID_SUBTOOL_LAST, &CImageApp::UpdateSubToolCommand)
  ON_COMMAND_RANGE(ID_APP_PROPERTY_BAR, ID_APP_PROPERTY_BAR, &CImageApp::PropertyBarCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_APP_PROPERTY_BAR, ID_APP_PROPERTY_BAR, &CImageApp::UpdatePropertyBarCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_BAR_FIRST, ID_BAR_LAST, &CImageApp::UpdatePropBarItem)
  ON_COMMAND(ID_APP_TOOL_SETTINGS, &CImageApp::ToolSettingsCommand)
  ON_COMMAND_RANGE(ID_APP_OBJECTS_PANEL, ID_APP_OBJECTS_PANEL, &CImageApp::DocumentPanelCommand)
  ON_COMMAND_RANGE(ID_APP_CHANNELS_PANEL, ID_APP_CHANNELS_PANEL, &CImageApp::DocumentPanelCommand)
  ON_UPDATE_COMMAND_UI(ID_APP_OBJECTS_PANEL, &CImageApp::UpdateDocumentPanelCommand)
  ON_UPDATE_COMMAND_UI(ID_APP_CHANNELS_PANEL, &CImageApp::UpdateDocumentPanelCommand)
  ON_COMMAND_RANGE(ID_APP_LIBRARY_PANEL, ID_APP_LIBRARY_PANEL, &CImageApp::PanelCommand)
  ON_COMMAND_RANGE(ID_APP_COLOUR_PANEL, ID_APP_COLOUR_PANEL, &CImageApp::PanelCommand)
  ON_COMMAND_RANGE(ID_APP_MACRO_PANEL, ID_APP_MACRO_PANEL, &CImageApp::PanelCommand)
  ON_COMMAND_RANGE(ID_APP_GROUP_PANEL, ID_APP_GROUP_PANEL, &CImageApp::PanelCommand)
  ON_UPDATE_COMMAND_UI(ID_APP_LIBRARY_PANEL, &CImageApp::UpdatePanelCommand)
  ON_UPDATE_COMMAND_UI(ID_APP_COLOUR_PANEL, &CImageApp::UpdatePanelCommand)
  ON_UPDATE_COMMAND_UI(ID_APP_MACRO_PANEL, &CImageApp::UpdatePanelCommand)
  ON_UPDATE_COMMAND_UI(ID_APP_GROUP_PANEL, &CImageApp::UpdatePanelCommand)
  ON_COMMAND_RANGE(ROLLUP_GROUP_FIRST, ROLLUP_GROUP_LAST, &CImageApp::RollupGroupCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ROLLUP_GROUP_FIRST, ROLLUP_GROUP_LAST,
                             &CImageApp::UpdateRollupGroupCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_BAR_FIELDS_FIRST, ID_BAR_FIELDS_LAST,
                             &CImageApp::UpdatePropBarFields)
  ON_UPDATE_COMMAND_UI_RANGE(ID_BAR_LISTS_FIRST, ID_BAR_LISTS_LAST, &CImageApp::UpdatePropBarFields)
  ON_UPDATE_COMMAND_UI_RANGE(ID_BAR_SINGLE_FIELDS_FIRST, ID_BAR_SINGLE_FIELDS_LAST,
                             &CImageApp::UpdatePropBarFields)
  ON_UPDATE_COMMAND_UI_RANGE(ID_BAR_FONT_FACE, ID_BAR_ZOOM, &CImageApp::UpdatePropBarFields)
  ON_UPDATE_COMMAND_UI_RANGE(ID_BAR_MORE_FIRST, ID_BAR_MORE_LAST, &CImageApp::UpdatePropBarFields)
  ON_COMMAND_RANGE(CMD_APPLY_FONT_SIZE, CMD_APPLY_ZOOM, &CImageApp::BarApplyCommand)
  ON_COMMAND_RANGE(CMD_TEXT_BOLD, CMD_TEXT_ALIGN_LAST, &CImageApp::TextToolCommand)
  ON_UPDATE_COMMAND_UI_RANGE(CMD_TEXT_BOLD, CMD_TEXT_ALIGN_LAST, &CImageApp::UpdateTextToolCommand)
  ON_COMMAND_RANGE(CMD_TEXT_OPTION, CMD_TEXT_OPTION, &CImageApp::TextToolCommand)
  ON_UPDATE_COMMAND_UI_RANGE(CMD_TEXT_OPTION, CMD_TEXT_OPTION, &CImageApp::UpdateTextToolCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_BAR_PICKERS_FIRST, ID_BAR_PICKERS_LAST,
                             &CImageApp::UpdatePropBarPicker)
  ON_COMMAND_RANGE(CMD_NIB_SHAPE_FIRST, CMD_NIB_SHAPE_LAST, &CImageApp::BarOptionCommand)
  ON_UPDATE_COMMAND_UI_RANGE(CMD_NIB_SHAPE_FIRST, CMD_NIB_SHAPE_LAST, &CImageApp::UpdateBarOption)
  ON_COMMAND_RANGE(CMD_SAMPLE_FIRST, CMD_SAMPLE_LAST, &CImageApp::BarOptionCommand)
  ON_UPDATE_COMMAND_UI_RANGE(CMD_SAMPLE_FIRST, CMD_SAMPLE_LAST, &CImageApp::UpdateBarOption)
  ON_COMMAND_RANGE(CMD_TOLERANCE_ONE, CMD_TOLERANCE_EACH, &CImageApp::BarOptionCommand)
  ON_UPDATE_COMMAND_UI_RANGE(CMD_TOLERANCE_ONE, CMD_TOLERANCE_FIELD_LAST, &CImageApp::UpdateBarOption)
  ON_COMMAND_RANGE(CMD_FILL_KIND_FIRST, CMD_FILL_KIND_LAST, &CImageApp::BarOptionCommand)
  ON_UPDATE_COMMAND_UI_RANGE(CMD_FILL_KIND_FIRST, CMD_FILL_KIND_LAST, &CImageApp::UpdateBarOption)
  ON_COMMAND_RANGE(CMD_OPTIONS_FIRST, CMD_OPTIONS_LAST, &CImageApp::BarOptionCommand)
  ON_UPDATE_COMMAND_UI_RANGE(CMD_OPTIONS_FIRST, CMD_OPTIONS_LAST, &CImageApp::UpdateBarOption)
  ON_COMMAND_RANGE(CMD_PATH_STROKE_FIRST, CMD_PATH_STROKE_LAST, &CImageApp::PathStrokeCommand)
  ON_UPDATE_COMMAND_UI_RANGE(CMD_PATH_STROKE_FIRST, CMD_PATH_STROKE_LAST,
                             &CImageApp::UpdatePathStrokeCommand)
  ON_COMMAND_RANGE(CMD_PATH_STROKE_FLAG3, CMD_PATH_STROKE_FLAG3, &CImageApp::PathStrokeCommand)
  ON_UPDATE_COMMAND_UI_RANGE(CMD_PATH_STROKE_FLAG3, CMD_PATH_STROKE_FLAG3,
                             &CImageApp::UpdatePathStrokeCommand)
  ON_COMMAND_RANGE(CMD_NIB_LIST_BROWSE, CMD_NIB_LIST_RESET, &CImageApp::NibListCommand)
  ON_UPDATE_COMMAND_UI_RANGE(CMD_NIB_LIST_BROWSE, CMD_NIB_LIST_RESET, &CImageApp::UpdateNibList)
  ON_COMMAND_RANGE(CMD_NIB_LIST_FROM_OBJECTS, CMD_NIB_LIST_FROM_OBJECTS, &CImageApp::NibListCommand)
  ON_UPDATE_COMMAND_UI_RANGE(CMD_NIB_LIST_FROM_OBJECTS, CMD_NIB_LIST_FROM_OBJECTS,
                             &CImageApp::UpdateNibList)
END_MESSAGE_MAP()

namespace {

constexpr UINT STR_OPEN_TITLE = 3000;

// Null until AppSetBatchDialog supplies a function; the batch playback command does nothing while
// it is null.
void (*g_batchDialog)() = nullptr;
constexpr uint32_t OPEN_FORMAT_MASK = 0x2D000;

// The two failures are kept apart for the loop over several chosen files: after `no` the next file
// is still tried, after `noMemory` the loop stops, so a shortage is reported once and not for each
// remaining file.
enum class Opened { yes, no, noMemory };

// The shell's range slider, lent to the frame preview dialog.
void* AttachRangeSlider(HWND dialog, int id) {
  // Returns null both when the allocation fails and when the dialog has no such control to
  // subclass; the delete serves both cases, since deleting null does nothing. On success the
  // caller holds the slider as an untyped pointer and must give it back through the table's last
  // call.
  auto* slider = new (std::nothrow) CRangeSliderWnd;
  if (slider == nullptr || !slider->SubclassDlgItem(UINT(id), CWnd::FromHandle(dialog))) {
    delete slider;
    return nullptr;
  }
  slider->MeasureThumb();
  return slider;
}
// The preview dialog sees the slider only through these calls, so it needs no knowledge of the
// class. The entries are matched by position and must keep the order of the members of
// RangeControlCalls.
const RangeControlCalls RANGE_SLIDER_CALLS = {
    AttachRangeSlider,
    [](void* slider, int32_t minimum, int32_t maximum) {
      static_cast<CRangeSliderWnd*>(slider)->SetRange(minimum, maximum);
    },
    [](void* control, int32_t lower, int32_t upper) {
      // The upper end out of the way first, so that the lower one is never held below it.
      auto* slider = static_cast<CRangeSliderWnd*>(control);
      // SetSelStart takes the upper end here and SetSelEnd the lower. Going from 2..5 to 8..10,
      // the lower end set first would meet the old upper end 5; instead the upper end goes to the
      // maximum, the lower to 8, and the upper then comes down to 10.
      slider->SetSelStart(slider->maximum);
      slider->SetSelEnd(lower);
      slider->SetSelStart(upper);
    },
    [](void* control) {
      auto* slider = static_cast<CRangeSliderWnd*>(control);
      // The window gets its former procedure back before the object goes; otherwise its next
      // message would be sent to a deleted slider.
      slider->UnsubclassWindow();
      delete slider;
    }};

// The file begun; for a file of several frames the user chooses the frames to read. False
// when the file cannot be read (reported) or the user read none.
bool ChooseFrames(COpenFileCommand* command) {
  // The request has to be prepared first: the file name, the page count and the flags read below
  // are taken from it.
  if (!command->PrepareRequest()) return false;
  FilterRequest& r = command->request;
  // A file without several parts goes on at once, with its frame range left as the preparation set
  // it.
  if (!(r.flags & FRQ_MULTIPART)) return true;
  OpenPreviewSetRangeControl(&RANGE_SLIDER_CALLS);
  COpenPreviewDlg dialog(r.fileName, r.pageCount, 1, g_hwndMain);
  // Leaving the dialog by anything but OK counts as not opening this file: RunOpen deletes the
  // command and returns `no`, and further chosen files still get their turn.
  if (dialog.DoModal() != IDOK) return false;
  r.firstFrame = dialog.rangeStart;
  r.lastFrame = dialog.rangeEnd;
  return true;
}

// Runs the open command for the path (out of memory reported). The area, flags, page, format
// and resolutions of `chosen` go with it when given, and a file of several frames asks for its
// frames.
Opened RunOpen(const char* path, int openMode, const FilterRequest* chosen) {
  auto* command = new (std::nothrow) COpenFileCommand(nullptr, path);
  if (command == nullptr) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return Opened::noMemory;
  }
  command->openKind = openMode;
  if (chosen) {
    // A resampled open reads at the chosen size and resolutions, which the begin of the
    // command's request would give the file's again.
    command->area = {chosen->area[0], chosen->area[1], chosen->area[2], chosen->area[3]};
    command->xResolution = chosen->xResolution;
    command->yResolution = chosen->yResolution;
    // The area goes into the request as well as into the command's own member. These copies must
    // come before ChooseFrames, which prepares the request and then tests its flags.
    std::memcpy(command->request.area, chosen->area, sizeof chosen->area);
    command->request.flags = chosen->flags;
    command->request.page = chosen->page;
    command->request.formatId = chosen->formatId;
  }
  // A failed run leaves the command with its creator; a successful one belongs to the
  // document's history or has gone.
  if ((chosen && !ChooseFrames(command)) || !command->Run(RUN_COMMIT)) {
    // Reached when the frames were not chosen, so that the command never ran, or when the run
    // failed; in both cases nothing else owns the command.
    delete command;
    return Opened::no;
  }
  // The command may already be deleted here, so nothing may be read from it after a successful
  // run.
  return Opened::yes;
}

}  // namespace

CDocument* RunOpenFileCommand(const char* path, int openMode) {
  // Without a chosen request the frame dialog is never shown, even for a file of several frames.
  // The result is whichever document is active after the run, and null when the open failed or
  // memory ran out.
  return RunOpen(path, openMode, nullptr) == Opened::yes ? GetActiveDocument() : nullptr;
}

// Splits a block of zero-terminated texts ended by an empty one. With "/a/b", "x.tif", "y.tif" and
// nameOffset 5, `first` is 4, the folder is "/a/b" plus an added slash, and the names read from 5
// and 11 give "/a/b/x.tif" and "/a/b/y.tif". With the single text "/a/b/x.tif" and the same
// offset, the folder is "/a/b/" and the name "x.tif".
std::vector<std::string> ChosenPaths(const char* answer, size_t size, size_t nameOffset) {
  std::vector<std::string> paths;
  const size_t first = answer ? strnlen(answer, size) : size;
  // Covers a null answer, for which `first` was set to `size`, and a block without any terminator;
  // both give an empty list.
  if (first >= size) return paths;
  // The folder either runs up to the first name (a joined first path) or is the first text.
  if (nameOffset > first + 1) nameOffset = 0;
  // The smaller of the two keeps the terminator out of the folder when the offset points just past
  // it.
  std::string folder(answer, std::min(nameOffset, first));
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  for (size_t at = nameOffset; at < size && answer[at] != '\0';) {
    const size_t length = strnlen(answer + at, size - at);
    // A last name that runs to the end of the block without a terminator is dropped, not returned
    // cut short.
    if (at + length >= size) break;
    paths.push_back(folder + std::string(answer + at, length));
    at += length + 1;
  }
  return paths;
}

void CImageApp::FileOpenCommand() {
  FilterRequest request = {};
  request.size = sizeof request;
  OpenDialogSetup setup = {};
  std::snprintf(setup.title, sizeof setup.title, "%s", ResLoadString(STR_OPEN_TITLE));
  if (m_pRecentFileList && m_pRecentFileList->GetSize() > 0)
    std::snprintf(setup.path, sizeof setup.path, "%s", (*m_pRecentFileList)[0].GetString());
  setup.optionFlags = OPEN_DLG_ONE_KIND | OPEN_DLG_SEVERAL;
  setup.formatMask = OPEN_FORMAT_MASK;
  // Nothing has been allocated yet, so this return needs no clean-up; from here on every route
  // must reach FilterLayerExit.
  if (!FilterLayerInit(g_colorContext)) return;
  if (!FltOpenDialog(&request, g_hwndMain, &setup)) {
    ReportFilterError(&request, 0);
  } else {
    // Paints the part of the window the dialog covered now, since the opens that follow may keep
    // the program from handling paint messages for a while.
    if (g_hwndMain) UpdateWindow(g_hwndMain);
    // The dialog's answer is an allocated block, and its allocated size bounds the search for
    // names.
    const char* answer = request.fileName;
    for (const std::string& path : ChosenPaths(answer, answer ? MemSize(answer) : 0,
                                               size_t(setup.nameOffset)))
      if (RunOpen(path.c_str(), ImportOpenModeOf(setup.resultKind), &request) == Opened::noMemory) break;
  }
  MemFree(request.fileName);
  // Cleared so that the release of the request's other blocks does not meet a pointer already
  // freed.
  request.fileName = nullptr;
  FreeRequestBlocks(&request);
  FilterLayerExit();
}

void RunOpenCorrected() {
  CRecentFileList* recent = g_app ? g_app->m_pRecentFileList : nullptr;
  // What is handed over is the whole first entry of the recent files, or an empty text when there
  // is no application, no list or no entry.
  const char* folder = recent && recent->GetSize() > 0 ? (*recent)[0].GetString() : "";
  auto* command = new (std::nothrow) COpenCorrectedCommand(nullptr, folder);
  if (command == nullptr) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return;
  }
  if (!command->Run(RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND)) delete command;
}

// One function is held at a time: a later call replaces the earlier one, and null switches the
// command off again.
void AppSetBatchDialog(void (*run)()) { g_batchDialog = run; }

void CImageApp::OnBatchPlayback() {
  if (g_batchDialog) g_batchDialog();
}

void CImageApp::FileNewCommand() {
  auto* command = new (std::nothrow) CNewDocumentCommand;
  if (command == nullptr) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return;
  }
  // Set only after the allocation has succeeded, so the early return above cannot leave it at 1;
  // it is cleared whether the run succeeds or fails.
  m_newDocumentRunning = 1;
  if (!command->Run(RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND)) delete command;
  m_newDocumentRunning = 0;
}
