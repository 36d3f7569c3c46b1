// The file dialogs and messages the colour controls share: the custom palette's files and the
// mixing area's bitmaps. The dialog opens centred on its parent.
#pragma once
#include "platform/base/types.h"

// Colour file dialog kinds.
enum : int {
  COLOR_FILE_OPEN_PALETTE = 1,
  COLOR_FILE_SAVE_PALETTE = 2,
  COLOR_FILE_LOAD_BITMAP = 3,
  COLOR_FILE_SAVE_BITMAP = 4,
  COLOR_FILE_NEW_PALETTE = 5,
};
// Colour file error codes: 2-5 of the bitmap reader and writer, 6 a file of another kind or
// extension.
inline constexpr int COLOR_FILE_WRONG_KIND = 6;

inline constexpr int COLOR_FILE_FILTER_BYTES = 160;  // three filter strings and the terminator
inline constexpr int COLOR_FILE_TEXT_BYTES = 52;

// The kind's filter pairs (zero-separated, ended by an empty text), its title and its default
// extension; any other kind gives empty texts.
void ColorFileFilter(char filter[COLOR_FILE_FILTER_BYTES], char title[COLOR_FILE_TEXT_BYTES],
                     char extension[COLOR_FILE_TEXT_BYTES], int kind);
// Asks for a file to open (open set) or a name to save under, starting in the folder of
// `current` (`defaultFolder` when it has none) with its file name only when `keepName` is set.
// 1 with the chosen path in `out` (MAX_PATH) and, when opening and `fileKind` is given, the
// palette file type of the filter entry chosen; 0 when cancelled or failed.
int ColorFileDialog(const char* current, HWND parent, const char* title, const char* filter,
                    const char* extension, int open, int keepName, const char* defaultFolder,
                    char* out, int* fileKind);
// Asks whether to go on without saving the palette `name`; true for Yes.
bool ColorFileAskSave(HWND parent, const char* name);
// Shows the message of error `code` about file `name`; nothing for code 0.
void ColorFileReportError(HWND parent, const char* name, int code);
