// The automation methods of the commands of this library: the view's on/off setting, a new
// document, opening and saving a file, a selection saved and a file imported, checkpoints and
// the size of the image a script was recorded on; and those of the clipboard and path commands (clipboard_methods.h,
// path_methods.h).
#pragma once

// Registers their rows (ids 38, 39, 40, 42, 45, 46, 51, 52 and 344, and the clipboard's and the
// paths') in the dispatch map.
void CommandsRegisterMethods();
