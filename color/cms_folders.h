// Where the colour module's files lie: the colour data folder that the installation settings
// name (the device profile file and the named profiles), the user's cache folder that holds
// the tables copied out of the device profile (the installation is read-only), and the colour
// engine and instrument driver libraries of the program folder.
#pragma once

// 1 when the colour data folder (a non-empty absolute path) was read into buffer.
int CmsColorFolder(char* buffer, int size);

// The path of a file of the colour data folder: the folder with a trailing separator, then
// name (nothing for null); name alone when there is no folder, and an empty text when the path
// would be too long. In one static buffer that the next call overwrites.
const char* CmsFilePath(const char* name);
// The same into out (MAX_PATH), for callers on any thread.
void CmsFilePathTo(const char* name, char* out);

// The table folder, color/ in the user's cache folder ($XDG_CACHE_HOME/limner/, else
// ~/.cache/limner/), with its trailing separator; 1, or 0 when there is none or it does not fit.
int CmsTableFolder(char* buffer, int size);
// The path of a table file there into out (MAX_PATH); an empty text when it would be too long.
void CmsTablePath(const char* name, char* out);

// With flag nonzero, 1 when the colour engine library is in the program folder; with 0, 1 when
// both instrument driver libraries and the instrument list are.
int CmsModuleFilesPresent(int flag);
