// The clipboard's formats towards other programs, for the clipboard and for drops from other
// programs: the MIME types each format goes out as, the formats a list of offered types gives,
// and one format read from a selection of the backend and converted. What the readers make is
// the caller's: a device bitmap for CF_BITMAP, a movable global block for the other formats.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/base/types.h"

inline constexpr UINT CLIP_FIRST_REGISTERED = 0xC000;
inline constexpr char MIME_PNG[] = "image/png";
inline constexpr char MIME_BMP[] = "image/bmp";
inline constexpr char MIME_UTF8[] = "UTF8_STRING";
inline constexpr char MIME_TEXT[] = "text/plain;charset=utf-8";

// The names of the formats registered so far, from CLIP_FIRST_REGISTERED (clipboard.cpp).
std::vector<std::string> ClipRegisteredNames();
// The type other programs see of the format registered under `name`.
std::string ClipOwnType(const std::string& name);
// The format a type of the program's own offer stands for (`names`: the registered formats'
// names from CLIP_FIRST_REGISTERED); 0 for none.
UINT ClipFormatOfType(const std::string& type, const std::vector<std::string>& names);
// The formats another program's types give, in the order the program reads them.
std::vector<UINT> ClipFormatsOfTypes(const std::vector<std::string>& types,
                                     const std::vector<std::string>& names);
// `format` read from another program's `selection`, which offers `types`: the first offered
// type that gives it and is read, converted; 0 when none does. Waits for the other program.
HANDLE ClipReadForeign(BackendSelection selection, const std::vector<std::string>& types,
                       const std::vector<std::string>& names, UINT format);

// A movable global block holding a copy of the bytes; 0 when memory runs out.
HGLOBAL ClipBlockOf(const void* bytes, size_t size);
// A device bitmap of the screen's format from packed DIB bytes; 0 for bytes it refuses.
HBITMAP ClipBitmapOfDib(const std::vector<uint8_t>& dib);
