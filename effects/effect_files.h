// The files of the effects' folders: the first file of a folder whose name matches a pattern,
// for the effects that remember a folder and offer its first file.
#pragma once
#include <cstddef>

// The first name, in sorted order, of the files of `folder` matching `pattern` (`*` and `?`,
// without regard to case), into `out` of `size` bytes without the folder; false when there is
// none or the path does not fit.
bool EffectFirstFile(const char* folder, const char* pattern, char* out, size_t size);
