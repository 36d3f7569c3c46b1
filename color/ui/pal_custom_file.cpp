#include "color/ui/pal_custom_file.h"

#include <cstring>
#include <vector>

#include "color/cms_context.h"
#include "color/cms_context_settings.h"
#include "color/cms_screen.h"
#include "color/pal_custom.h"
#include "color/pal_file.h"
#include "color/pal_kind.h"
#include "color/ui/color_dialog.h"
#include "color/ui/color_file.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "platform/user/messages.h"
#include "platform/user/queue.h"

namespace {

constexpr UINT MSG_NEW_CUSTOM_PALETTE = 18436;
constexpr UINT STR_PALETTE_EXTENSION = 14421;

// The text after the last dot of the path's file name, or null without a dot.
const char* ExtensionOf(const char* path) {
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') name = p + 1;
  const char* dot = strrchr(name, '.');
  return dot ? dot + 1 : nullptr;
}

// Whether the path has the palette extension; a path without a dot is reported first.
bool HasPaletteExtension(HWND parent, const char* path, const char* extension) {
  const char* own = ExtensionOf(path);
  if (own == nullptr) {
    ColorFileReportError(parent, path, COLOR_FILE_WRONG_KIND);
    return false;
  }
  return CharEqualNoCase(own, extension);
}

// Runs the save dialog of `kind` for a palette name and takes the name chosen when it has the
// palette extension. 1, or 0 when cancelled or refused.
int AskPaletteName(ColorContext* context, HWND parent, int kind, int keepName) {
  char filter[COLOR_FILE_FILTER_BYTES], title[COLOR_FILE_TEXT_BYTES],
      extension[COLOR_FILE_TEXT_BYTES];
  ColorFileFilter(filter, title, extension, kind);
  char chosen[MAX_PATH];
  if (!ColorFileDialog(context->customList.path, parent, title, filter, extension, 0, keepName,
                       context->dataFolder, chosen, nullptr))
    return 0;
  const char* own = ExtensionOf(chosen);
  if (own == nullptr || !CharEqualNoCase(own, extension)) {
    ColorFileReportError(parent, chosen, COLOR_FILE_WRONG_KIND);
    return 0;
  }
  lstrcpynA(context->customList.path, chosen, MAX_PATH);
  return 1;
}

// Whether the custom palette's name has the palette extension (string 14421).
bool NamedAsPalette(ColorContext* context, HWND parent) {
  char extension[COLOR_FILE_TEXT_BYTES];
  lstrcpynA(extension, ResLoadString(STR_PALETTE_EXTENSION), sizeof extension);
  return HasPaletteExtension(parent, context->customList.path, extension);
}

// Runs the open dialog and loads the file chosen when it is a palette of its type. 1, or 0
// when cancelled or refused (the palette as it was, one message said why).
int OpenChosen(ColorContext* context, HWND parent, int* fileKind) {
  int kind = fileKind && *fileKind != -1 ? *fileKind : PAL_FILE_QUOTED;
  char filter[COLOR_FILE_FILTER_BYTES], title[COLOR_FILE_TEXT_BYTES],
      extension[COLOR_FILE_TEXT_BYTES];
  ColorFileFilter(filter, title, extension, COLOR_FILE_OPEN_PALETTE);
  char chosen[MAX_PATH];
  if (!ColorFileDialog(context->customList.path, parent, title, filter, extension, 1, 1,
                       context->dataFolder, chosen, &kind))
    return 0;
  if (fileKind) *fileKind = kind;
  // A file that cannot be opened has been reported as such; one that opens is of another kind.
  bool unopened = false;
  if (!PalFileCheck(chosen, kind, &unopened)) {
    if (!unopened) ColorFileReportError(parent, chosen, COLOR_FILE_WRONG_KIND);
    return 0;
  }
  PalCustomLoad(context, chosen, kind);
  return 1;
}

// The custom palette's colours and names.
std::vector<PalEntry> CustomEntries(ColorContext* context) {
  std::vector<PalEntry> out;
  const int count = PalKindCount(context, PAL_KIND_CUSTOM);
  for (int i = 0; i < count; ++i) {
    PalEntry e = {};
    if (PalKindEntry(context, PAL_KIND_CUSTOM, i, &e.color, e.name)) out.push_back(e);
  }
  return out;
}

}  // namespace

int PalCustomChooseNew(ColorContext* context, HWND parent, int force) {
  if (context == nullptr) return 0;
  if (NamedAsPalette(context, parent) && !force)
    return 1;
  return AskPaletteName(context, parent, COLOR_FILE_NEW_PALETTE, 0);
}

int PalCustomSaveAs(ColorContext* context, HWND parent, int ask) {
  if (context == nullptr) return 0;
  if (!NamedAsPalette(context, parent) || ask)
    if (!AskPaletteName(context, parent, COLOR_FILE_SAVE_PALETTE, 1)) return 0;
  if (!PalCustomSave(context)) return 0;
  context->customList.modified = 0;
  return 1;
}

int PalCustomOpen(ColorContext* context, HWND parent, int* fileKind, int ask, int isNew) {
  if (context == nullptr) return 0;
  if ((ask || PalCustomChanged(context)) && !ColorFileAskSave(parent, context->customList.path))
    return 0;
  if (isNew) {
    if (!PalCustomChooseNew(context, parent, 1)) return 0;
    char path[MAX_PATH];
    lstrcpynA(path, context->customList.path, MAX_PATH);
    PalCustomNew(context, path);
    if (context->owner) SendMessageA(context->owner, MSG_NEW_CUSTOM_PALETTE, 0, 0);
  } else if (!OpenChosen(context, parent, fileKind)) {
    return 0;
  }
  CmsNotifyOwner(context);
  return 1;
}

int PalCustomAddFile(ColorContext* context, HWND parent, int* fileKind) {
  if (context == nullptr) return 0;
  const std::vector<PalEntry> kept = CustomEntries(context);
  char path[MAX_PATH];
  lstrcpynA(path, context->customList.path, MAX_PATH);
  if (!OpenChosen(context, parent, fileKind)) return 0;
  const std::vector<PalEntry> added = CustomEntries(context);
  // The palette keeps its name and file and its own colours first; the file's colours follow
  // while the palette has room for them.
  PalCustomNew(context, path);
  for (const std::vector<PalEntry>* part : {&kept, &added})
    for (const PalEntry& e : *part)
      if (PalKindCount(context, PAL_KIND_CUSTOM) < PAL_MAX_ENTRIES &&
          PalCustomAppend(context, &e.color, e.name) < 0) {
        ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
        break;
      }
  context->customList.modified = 1;
  CmsSaveCustomPalettePath(context);
  CmsNotifyOwner(context);
  return 1;
}

int PalCustomEditEntry(ColorContext* context, HWND parent, int entry) {
  constexpr UINT STR_EDIT_CAPTION = 35878;
  constexpr int EDIT_CONTEXT_NUMBER = 8586;
  ColorRec colour;
  char name[PAL_NAME_BYTES] = "";
  if (entry < 0 || !PalKindEntry(context, PAL_KIND_CUSTOM, entry, &colour, name)) return 0;
  if (!ColorDialogRun(context, parent, ResLoadString(STR_EDIT_CAPTION), &colour, nullptr,
                      EDIT_CONTEXT_NUMBER))
    return 0;
  return PalSetCustomEntry(context, entry, &colour, name) >= 0 ? 1 : 0;
}
