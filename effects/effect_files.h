// The files of the effects' folders: the first file of a folder whose name matches a pattern,
// for the effects that remember a folder and offer its first file.
#pragma once
#include <cstddef>

// The first name, in sorted order, of the files of `folder` matching `pattern` (`*` and `?`,
// without regard to case), into `out` of `size` bytes without the folder; false when there is
// none or the path does not fit.
bool EffectFirstFile(const char* folder, const char* pattern, char* out, size_t size);

// The folder and file name an effect remembers for its presets: the folder under `folderKey`
// (by default the configuration folder followed by string `folderText`) and the name under
// `nameKey` (by default empty), each into a field of MAX_PATH bytes. Without a remembered name
// the first file of the folder matching string `pattern` becomes it. 0, or -1 when there is
// none (the name stays empty).
int EffectLoadPresetPlace(unsigned folderKey, unsigned nameKey, unsigned folderText,
                          unsigned pattern, char* folder, char* name);
