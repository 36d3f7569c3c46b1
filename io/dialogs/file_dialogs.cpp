/*
 * Both dialogs work the same way: the filter manager builds a format list, a list that offers too
 * little ends in a warning and 0, and otherwise a dialog object runs over that list. Saving then
 * settles path, format and option in the caller's request and remembers them in the settings file
 * and in the manager's save list. Import and export reach the two functions through the slots that
 * FileDialogsInstall fills, so that call has to come before their first use.
 */
#include "io/dialogs/file_dialogs.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "foundation/sys_util.h"
#include "io/filter/dialog_texts.h"
#include "io/dialogs/filter_settings.h"
#include "io/dialogs/flt_open_dialog.h"
#include "io/dialogs/flt_save_dialog.h"
#include "io/dialogs/rasterize_dialog.h"
#include "io/export/save_dialog.h"
#include "io/filter/filter_api.h"
#include "io/import/open_dialog.h"
#include "platform/profile/profile.h"

namespace {

constexpr UINT STR_SAVE_AS = 24871, STR_NOTHING_READS = 24981, STR_NOTHING_WRITES = 24982;
constexpr UINT STR_SECTION = 24951, STR_KEY_LAST_SAVED = 24943, STR_KEY_LAST_FORMAT = 24976;
constexpr uint32_t DEFAULT_OPEN_MASK = 0x5000;

// The block is one byte longer than the text and comes zeroed, which supplies the terminator that
// the copy leaves out. Null when the allocation fails; the caller owns the block and releases it
// with MemFree.
char* NewText(const std::string& text) {
  auto* copy = static_cast<char*>(MemCalloc(text.size() + 1, 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size());
  return copy;
}

}  // namespace

int FltOpenDialog(FilterRequest* request, HWND owner, OpenDialogSetup* setup) {
  FilterManager* manager = FltGetManager();
  const uint32_t mask = setup->formatMask ? setup->formatMask : DEFAULT_OPEN_MASK;
  // One entry alone counts as nothing to read here, while the save dialog is content with a single
  // one.
  if (!manager->BuildDialogList(&manager->openList, mask | FMT_READABLE, 0, 0) ||
      manager->openList.filterCount < 2) {
    FrameWarning(ResLoadString(STR_NOTHING_READS));
    return 0;
  }
  CFltOpenDialog dialog(&manager->openList, setup, request, owner, OsHasNewShell() != 0,
                        manager->settingsPath);
  return dialog.DoModal() == IDOK;
}

int FltSaveDialog(FilterRequest* request, HWND owner, SaveDialogSetup* setup) {
  FilterManager* manager = FltGetManager();
  if (!setup->title[0]) std::snprintf(setup->title, sizeof setup->title, "%s", ResLoadString(STR_SAVE_AS));
  FormatDialogList* list = &manager->saveList;
  if (!manager->BuildDialogList(list, setup->formatMask, (request->flags & FRQ_EXPORT) != 0, 1) ||
      list->filterCount == 0) {
    FrameWarning(ResLoadString(STR_NOTHING_WRITES));
    return 0;
  }
  const uint32_t flagsGiven = setup->optionFlags;  // the dialog answers in the same word
  CFltSaveDialog dialog(list, setup, request, owner, manager->settingsPath, OsHasNewShell() != 0);
  if (dialog.DoModal() != IDOK) return 0;
  const int index = dialog.ChosenFilter();
  int32_t formatId = index >= 0 && index < list->filterCount ? list->formatIds[index] : 0;
  // A typed extension may name a format the list leaves out: it goes with its first option,
  // and the sub-format and option text chosen for the listed type are not its own.
  if (dialog.TypedFormat()) {
    formatId = dialog.TypedFormat();
    setup->option = 0;
    for (char** text : {&request->subFormatText, &request->optionText}) {
      MemFree(*text);
      *text = nullptr;
    }
  }
  // The dot is looked for from the file name's offset on, so one in a folder name does not count:
  // in "C:\a.b\pic" the name starts at 7, "pic" has no dot, and the chosen filter's extension is
  // added.
  std::string path = dialog.m_ofn.lpstrFile;
  if (!std::strchr(path.c_str() + dialog.m_ofn.nFileOffset, '.'))
    path += FilterExtension(FilterPattern(list->filterString, list->filterCount, index));
  // The new name is allocated before the old one is freed, so that a failure leaves the request
  // with the name it came with.
  char* name = NewText(path);
  if (name == nullptr) {
    request->errorCode = FLT_ERR_MEMORY;
    return 0;
  }
  MemFree(request->fileName);
  request->fileName = name;
  request->formatId = formatId;
  request->formatOption = setup->option;
  if (!(flagsGiven & SAVE_DLG_NO_REMEMBER)) {
    if (manager->settingsPath) {
      const std::string section = ResLoadString(STR_SECTION);
      WritePrivateProfileStringA(section.c_str(), ResLoadString(STR_KEY_LAST_SAVED), path.c_str(),
                                 manager->settingsPath);
      WritePrivateProfileStringA(section.c_str(), ResLoadString(STR_KEY_LAST_FORMAT),
                                 std::to_string(formatId).c_str(), manager->settingsPath);
    }
    MemFree(list->lastFolder);
    list->lastFolder = NewText(PathFolderOf(path.c_str()));
    // Stored counting from one, while the chosen index counts from zero.
    list->lastFilter = index + 1;
  }
  return 1;
}

void FileDialogsInstall() {
  ImportSetOpenDialog(FltOpenDialog);
  ExportSetSaveDialog(FltSaveDialog);
  RasterizeDialogInstall();
  // Both dialogs offer the settings sheet with both its pages.
  FilterSettingsOfferPages();
}
