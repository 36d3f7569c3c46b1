// Path helpers: separators, splitting and joining, extensions, display shortening, and paths
// made relative to or absolute against a folder, as values in settings files keep them. Paths
// are UTF-8 texts of at most MAX_PATH bytes with their terminator; '/' and '\' both separate,
// and what the helpers write uses '/'. The root is "/": an absolute path begins with a
// separator, and there are no drive letters. A result that does not fit its buffer is an
// error, never a cut path. File names keep their case.
#pragma once
#include "platform/base/types.h"

// Whether the text's first character is a separator.
BOOL FileIsSeparator(LPCSTR text);

// Appends '/' unless the path (a MAX_PATH buffer) ends in a separator; FALSE, with the path
// unchanged, when there is no room.
BOOL FileAddSeparator(LPSTR path);
// The same for a path of `length` bytes; the new length, or -1 when there is no room.
int FileAddSeparatorAt(LPSTR path, int length);
// Removes one trailing separator.
void FileRemoveSeparator(LPSTR path);
// Removes a trailing separator only when something stays before it ("/" stays).
void FileTrimDirSeparator(LPSTR path);

// The folder (everything up to the last separator, that one included) into `folderOut` and
// the file name with its extension into `nameOut` (MAX_PATH buffers; either may be null).
void FileSplitPath(LPCSTR path, LPSTR folderOut, LPSTR nameOut);
// The folder `folderPath` (a separator added when it has none) joined with the file name and
// extension of `namePath`, into `out` (MAX_PATH); FALSE, with `out` untouched, when too long.
BOOL FileCombine(LPSTR out, LPCSTR folderPath, LPCSTR namePath);
// Gives `path` (MAX_PATH) the extension of `extensionPath`, or none when it is null. An
// extension starts at the last dot of the name, unless that dot begins the name.
BOOL FileSetExtension(LPSTR path, LPCSTR extensionPath);
// Whether the path has both a folder part and a file-name part.
BOOL FileHasDirAndName(LPCSTR path);

// Shortens `path` (MAX_PATH) to `maximum` bytes for display: the ellipsis text (message
// string 20974) takes the place of leading folders, keeping whole trailing folders, or, when
// the folders are not enough, of the start of the name. 0 when the path already fits, else 1.
int FileShortenForDisplay(LPSTR path, int maximum);
inline constexpr UINT FILE_STR_ELLIPSIS = 20974;

// `path` made absolute against `folder` into `out` (MAX_PATH): an absolute path (or any path
// with an empty folder) is copied unchanged (0); otherwise the folder, a separator and the
// path are joined, "." and ".." resolved ("/.." stays "/") and separators made single '/' (1).
// -1, with `out` untouched, when the result does not fit.
int FileMakeAbsolute(LPCSTR folder, LPCSTR path, LPSTR out);
// `path` relative to `folder` into `out` (MAX_PATH), when both are absolute and share at least
// `minimumShared` leading folder components: "../" for each further component of the folder,
// or "./" when there is none, then the rest of the path (1). Otherwise `out` is the path
// unchanged (0). Blanks and tabs around both are ignored.
int FileMakeRelative(LPCSTR folder, LPCSTR path, LPSTR out, int minimumShared);

// A path value of a settings file: read with a default, made absolute against the folder of
// the settings file. Returns the length, or 0 (with `out` untouched) when it does not fit in
// `size` bytes.
int IniGetPathValue(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR out, int size, LPCSTR iniFile);
// Writes a path value, made relative to the settings file's folder when they share at least
// one component. Returns the write's success.
BOOL IniSetPathValue(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR iniFile);
