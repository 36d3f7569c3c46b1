// The installed Type 1 font files: the PostScript name and the outline file of a face in one of
// its four styles, for printing that sends fonts to the printer.
#pragma once

inline constexpr int FS_FILE_FACE_BYTES = 32;
inline constexpr int FS_FILE_PS_NAME_BYTES = 64;
inline constexpr int FS_ERR_UNKNOWN_FONT = -223;

// Style indexes.
inline constexpr int FS_FILE_REGULAR = 0;
inline constexpr int FS_FILE_ITALIC = 1;
inline constexpr int FS_FILE_BOLD = 2;
inline constexpr int FS_FILE_BOLD_ITALIC = 3;

// The PostScript name of the Type 1 file of `face` (at most 31 characters) in `style`, cut to
// `bytes` - 1; 1, or FS_ERR_UNKNOWN_FONT when no such file of that very face is installed.
int FsFontFileName(const char* face, int style, char* out, int bytes);
// The path of that file; 1, or FS_ERR_UNKNOWN_FONT.
int FsFontFilePath(const char* face, int style, char* out, int bytes);
