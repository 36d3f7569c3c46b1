/*
 * Loads the texts of the colour controls' file dialogs from string resources, runs the open and
 * save dialogs, and shows the save question and the error messages. ColorFileFilter turns a kind
 * into a filter, title and extension in the form ColorFileDialog takes, and that gives back a path
 * and, when opening, a file type. Nothing is kept between calls: results go into buffers the
 * caller owns.
 */
#include "color/ui/color_file.h"

#include <cstdio>
#include <algorithm>
#include <cstring>

#include "foundation/app_handles.h"
#include "foundation/file_path.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/sys_util.h"
#include "foundation/ui/window_helpers.h"
#include "platform/base/codepage.h"
#include "platform/comdlg/commdlg.h"
#include "platform/user/msgbox.h"

namespace {

constexpr UINT STR_CAPTION = 14336;
constexpr UINT STR_ASK_SAVE = 14425;
constexpr int FILTER_TEXT_MAX = 50;  // characters of one loaded text
constexpr int MESSAGE_MAX = 200;

struct KindTexts {
  UINT filters[3];  // 0 ends the list
  UINT title, extension;
};

// Indexed by kind - 1, so the rows must stay in the order of the COLOR_FILE_ kinds.
constexpr KindTexts KIND_TEXTS[] = {
    {{14416, 14418, 14417}, 14443, 14421},  // open a custom palette
    {{14416, 0, 0}, 14444, 14421},          // save it under a new name
    {{14446, 0, 0}, 14447, 14483},          // load a mixing-area bitmap
    {{14446, 0, 0}, 14448, 14483},          // save a mixing-area bitmap
    {{14416, 0, 0}, 14445, 14421},          // name a new custom palette
};

// String `id` cut to `FILTER_TEXT_MAX` characters, appended at `out`; the end.
char* AppendText(char* out, UINT id) {
  const char* text = ResLoadString(id);
  // The cut keeps the callers' fixed buffers large enough: three filters of 50 characters and a
  // terminator take 151 of 160 bytes, a title 51 of 52.
  const size_t length = std::min(strlen(text), size_t(FILTER_TEXT_MAX));
  memcpy(out, text, length);
  out[length] = '\0';
  return out + length;
}

UINT_PTR CentringHook(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return 0;
  WndCenterOnParent(dialog);
  return 1;
}

// The palette file type of open-dialog filter entry `index`.
int KindOfFilterEntry(DWORD index) { return index == 1 ? 0 : index == 2 ? 1 : 2; }

}  // namespace

void ColorFileFilter(char filter[COLOR_FILE_FILTER_BYTES], char title[COLOR_FILE_TEXT_BYTES],
                     char extension[COLOR_FILE_TEXT_BYTES], int kind) {
  filter[0] = title[0] = extension[0] = '\0';
  if (kind < COLOR_FILE_OPEN_PALETTE || kind > COLOR_FILE_NEW_PALETTE) return;
  const KindTexts& texts = KIND_TEXTS[kind - 1];
  char* end = filter;
  for (UINT id : texts.filters)
    if (id) end = AppendText(end, id);
  AppendText(title, texts.title);
  AppendText(extension, texts.extension);
  // The text's last character separates its parts.
  if (end == filter) return;
  // With '|' as the last character, "A|*.x|" becomes "A", "*.x" and an empty text: the final
  // separator turns to zero and AppendText's terminator follows it, which gives the double zero
  // that ends a filter list.
  const char separator = end[-1];
  for (char* p = filter; p < end; ++p)
    if (*p == separator) *p = '\0';
}

int ColorFileDialog(const char* current, HWND parent, const char* title, const char* filter,
                    const char* extension, int open, int keepName, const char* defaultFolder,
                    char* out, int* fileKind) {
  char folder[MAX_PATH] = {}, file[MAX_PATH + 1] = {}, fileTitle[MAX_PATH] = {};
  FileSplitPath(current ? current : "", folder, file);
  if (folder[0] == '\0' && defaultFolder) lstrcpynA(folder, defaultFolder, MAX_PATH);
  // The path is split in either case, because its folder is wanted even when the name is dropped.
  if (!keepName) file[0] = '\0';
  OPENFILENAMEA block = {};
  block.lStructSize = sizeof block;
  block.hwndOwner = parent;
  block.hInstance = AppGetResourceModule();
  block.lpstrFilter = filter;
  block.nFilterIndex = 1;
  block.lpstrFile = file;
  block.nMaxFile = sizeof file;
  block.lpstrFileTitle = fileTitle;
  block.nMaxFileTitle = sizeof fileTitle;
  block.lpstrInitialDir = folder;
  block.lpstrTitle = title;
  block.lpstrDefExt = extension;
  block.lpfnHook = CentringHook;
  block.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_PATHMUSTEXIST;
  if (OsHasNewShell()) block.Flags |= OFN_EXPLORER;
  if (open) block.Flags |= OFN_FILEMUSTEXIST;
  // Cancelling and failing look the same here, and both leave `out` and `fileKind` untouched.
  if (!(open ? GetOpenFileNameA(&block) : GetSaveFileNameA(&block))) return 0;
  lstrcpynA(out, file, MAX_PATH);
  // The dialog writes the chosen entry back into nFilterIndex, counting from 1, so the second
  // entry gives type 1.
  if (open && fileKind) *fileKind = KindOfFilterEntry(block.nFilterIndex);
  return 1;
}

bool ColorFileAskSave(HWND parent, const char* name) {
  char text[RES_STRING_MAX + MAX_PATH];
  snprintf(text, sizeof text, ResLoadString(STR_ASK_SAVE), name ? name : "");
  char caption[81];
  lstrcpynA(caption, ResLoadString(STR_CAPTION), sizeof caption);
  // No is the default button, so pressing Enter at once does not answer Yes.
  return ReportMessageBox(parent, text, caption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
         IDYES;
}

void ColorFileReportError(HWND parent, const char* name, int code) {
  static constexpr UINT ERROR_TEXTS[] = {14450, 14451, 14449, 14452, 14429};  // codes 2 to 6
  if (code < 2 || code > COLOR_FILE_WRONG_KIND) return;
  char format[MESSAGE_MAX + 1];
  // The table starts at code 2: code 4 takes ERROR_TEXTS[2], string 14449.
  lstrcpynA(format, ResLoadString(ERROR_TEXTS[code - 2]), sizeof format);
  char text[MESSAGE_MAX + MAX_PATH];
  snprintf(text, sizeof text, format, name ? name : "");
  char caption[81];
  lstrcpynA(caption, ResLoadString(STR_CAPTION), sizeof caption);
  ReportMessageBox(parent, text, caption, MB_OK | MB_ICONEXCLAMATION);
}
