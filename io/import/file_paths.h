// The path helpers of the import and export drivers, on MAX_PATH buffers: the current folder,
// a trailing separator, the file-name part, a path split into folder, name and extension and
// made again, a temporary twin name in the same folder, and whether a file exists (asking
// before one is overwritten). '/' and '\' both separate; names keep their case.
#pragma once
#include "platform/base/types.h"

// String ids: "the file is missing" (takes the path) and "replace the file?" (takes the path).
inline constexpr UINT FILE_STR_MISSING = 2002;
inline constexpr UINT FILE_STR_REPLACE = 1300;

// The process's current folder with a separator at its end; with a null buffer nothing.
void FileGetCurrentDir(LPSTR buffer);
// Appends '/' unless the path ends in a separator; an empty path becomes "/". A full buffer
// stays as it was.
void FileAddBackslash(LPSTR path);
// What follows the last '/', '\' or ':' (the whole path when there is none).
void FileNamePart(LPCSTR path, LPSTR nameOut);
// The folder (up to and with the last separator), the name without its extension and the
// extension (from the last dot of the file name, dot included; empty without one). Any out
// may be null.
void FileSplitDirNameExt(LPCSTR path, LPSTR dirOut, LPSTR nameOut, LPSTR extOut);
// The path (in place) with the extension `ext` (dot included) for its own.
void FileChangeExtension(LPSTR path, LPCSTR ext);
// out = dir + name (+ ext when not empty), cut to MAX_PATH - 1 bytes; 0.
int FileMakePath(LPSTR out, LPCSTR dir, LPCSTR name, LPCSTR ext);
// A twin of the path in its folder: its last character made '$' (a name without an extension
// gets ".$" added, one ending in a dot "$"). 1 when the twin differs from the path and fits a
// MAX_PATH buffer; else 0 with `out` empty.
int FileMakeTempName(LPCSTR path, LPSTR out);
// Reading (forWriting 0): 1 when the file exists, else a warning naming it and 0. Writing: 0
// when it is missing; 1 when it exists, unless `ask` is set and the user answers No to
// replacing it.
int FileCheckExists(LPCSTR path, int forWriting, int ask);
