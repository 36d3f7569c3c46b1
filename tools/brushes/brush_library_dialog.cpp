// The file dialog of brush libraries: one filter, the library extension, and the folder of the
// last choice kept in the settings.
#include <cstring>
#include <string>

#include "foundation/install.h"
#include "foundation/res_string.h"
#include "platform/comdlg/commdlg.h"
#include "tools/brushes/brush_library.h"
#include "tools/tool_settings_io.h"

namespace {

constexpr UINT STR_PLACES_SECTION = 7019, STR_LIBRARY_FOLDER = 7611;
constexpr UINT STR_TITLE_OPEN = 7604, STR_TITLE_MERGE = 7605, STR_TITLE_SAVE_AS = 7606;
constexpr UINT STR_FILTER_NAME = 7607, STR_FILTER_PATTERN = 7608, STR_EXTENSION = 7609;

BrushLibraryChooseProc g_chooser = nullptr;

}  // namespace

void BrushLibrarySetChooser(BrushLibraryChooseProc choose) { g_chooser = choose; }

bool BrushLibraryChooseFile(int kind, char* path) {
  // An installed chooser takes over completely: the settings are neither read for a start folder
  // nor given the new one.
  if (g_chooser) return g_chooser(kind, path);
  const ToolSection places(STR_PLACES_SECTION);
  char folder[MAX_PATH] = "";
  // The installation folder is the start both when no folder is kept and when the kept text is
  // empty.
  if (!places.GetText(STR_LIBRARY_FOLDER, "", folder, sizeof folder) || !folder[0])
    InstCopyInstallDir(folder, MAX_PATH);
  std::string filter = ResLoadString(STR_FILTER_NAME);
  // The dialog takes the filter as a list, name then pattern, each ended by a zero and the list by
  // one more, so the zeros are added by hand.
  filter.push_back('\0');
  filter += ResLoadString(STR_FILTER_PATTERN);
  filter.append(2, '\0');
  const char* extension = ResLoadString(STR_EXTENSION);
  // lpstrDefExt wants the extension without its dot.
  if (extension[0] == '.') ++extension;
  const UINT title =
      kind == BRUSH_LIBRARY_OPEN ? STR_TITLE_OPEN
      : kind == BRUSH_LIBRARY_MERGE ? STR_TITLE_MERGE : STR_TITLE_SAVE_AS;

  char chosen[MAX_PATH] = "";
  OPENFILENAMEA block = {};
  block.lStructSize = sizeof block;
  block.lpstrFilter = filter.c_str();
  block.lpstrFile = chosen;
  block.nMaxFile = MAX_PATH;
  block.lpstrInitialDir = folder[0] ? folder : nullptr;
  block.lpstrTitle = ResLoadString(title);
  block.lpstrDefExt = extension;
  block.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
  BOOL ok;
  if (kind == BRUSH_LIBRARY_SAVE_AS) {
    block.Flags |= OFN_OVERWRITEPROMPT;
    ok = GetSaveFileNameA(&block);
  } else {
    block.Flags |= OFN_FILEMUSTEXIST;
    ok = GetOpenFileNameA(&block);
  }
  if (!ok) return false;
  // The whole path is copied out before the next step cuts chosen down to its folder.
  std::strcpy(path, chosen);
  // The folder of the choice is where the next dialog starts.
  chosen[block.nFileOffset > 0 ? block.nFileOffset - 1 : 0] = 0;
  // For /a/b.x nFileOffset is 3, the cut falls at index 2 and /a is kept. A file directly in the
  // root leaves an empty text, and the kept folder stays.
  if (chosen[0]) places.SetText(STR_LIBRARY_FOLDER, chosen);
  return true;
}
