// Texture libraries: the built-in texture library file (base textures, their parameters and
// generation steps) and the user's file of named textures, the line grammar both use, loading
// and resolving a texture selection, and generating its bitmap through texture modules.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/settings/fill_records.h"

struct DrawContext;
struct ImageHeader;

inline constexpr int TEXTURE_LINE_CHARS = 260;
inline constexpr int TEXTURE_PREVIEW_SIZE = 129;

// Parameter kinds: 0 a number, 1 RGB percentages, 2 a hue and two percentages, 3 CMYK
// percentages.
inline constexpr int TEXTURE_KIND_COUNT = 4;
const char* TextureKindName(int kind);
int TextureKindValues(int kind);

// What a texture's parameter is and where the dialog shows it.
struct TextureParam {
  int32_t shown;
  int32_t column, row;  // 0..5, 0..1
  int32_t valueCount;
  int32_t kind;
  int16_t minimum, maximum;
  char label[TEXTURE_NAME_CHARS];
  int32_t vary;
};

// The next token of a line at *cursor into `out` (`size` bytes, at least 1): leading codes 1..32
// skipped, one opening quote dropped, up to a comma (consumed), a semicolon (which ends the line
// for every later token) or the end; trailing codes 1..32 and one closing quote removed.
// 1 when the token is not empty, 0 when it is missing.
int TextureNextToken(const char** cursor, char* out, size_t size);
// The next token as a decimal number held to 16 bits; 0 (and *value unchanged) when missing.
int TextureNextNumber(const char** cursor, int16_t* value);

// The module folder, the two library files and the built-in library's name. 0 after message
// 22891 when the built-in file is not there. TextureLibrariesInit opens the installation's
// files: textures.ini of the data folder, usertex.ini of the fill folder, the data folder's
// textures/ for modules.
int TextureLibrariesInit();
int TextureLibrariesOpen(const char* builtinFile, const char* userFile, const char* moduleFolder);
const char* TextureBuiltinFile();
const char* TextureUserFile();
const char* TextureBuiltinName();

// The resolution and the largest tile width the selection stands for.
int TextureResolution(const TextureSelection* selection);
int TextureMaxTileWidth(const TextureSelection* selection);

// Loads the selection's parameters into `params` (12 entries, may be null); with `takeValues`
// the defaults (or the user texture's values) go into the selection, else only the descriptions
// are refreshed. 1 on success; 0 with a count of 0 when a section is missing or a line is bad.
int TextureLoadParams(TextureSelection* selection, int takeValues, TextureParam* params);
// TextureLoadParams taking the values.
int TextureLoad(TextureSelection* selection);
// Makes the selection name a texture the files hold, then loads it taking the values.
int TextureResolve(TextureSelection* selection);
// Keeps a user texture that is still there; otherwise moves the selection to the built-in
// texture of its name, or the first built-in texture when its base is gone.
void TextureReset(TextureSelection* selection);

// A 24-bit bottom-up packed bitmap (a MemAlloc block) of the texture, null after a message
// (22874: no memory or a module failed; 22877: no texture procedure; 22878: no module).
void* TextureGenerate(TextureSelection* selection, int32_t width, int32_t height);
// The texture as a new image (sizes below 1 count as 1), or null.
ImageHeader* TextureRender(TextureSelection* selection, int32_t width, int32_t height);
// The fill callback of a texture fill; `data` is a TextureSelection.
ImageHeader* TextureFillCallback(intptr_t data, DrawContext* context, ImageHeader* target,
                                 int32_t width, int32_t height);

// The user's libraries: appends a library to the list and gives it its section; saves the
// selection's user texture (its base, and values and vary flags of its `paramCount` parameters);
// deletes one. 1 when every write succeeded.
int TextureAddLibrary(const char* library);
int TextureSaveUser(const TextureSelection* selection, const TextureParam* params);
int TextureDeleteUser(const char* library, const char* texture);
// The numbered keys `prefix`0, 1, ... of a section up to the first missing one.
int TextureCountKeys(const char* file, const char* section, const char* prefix);

// The lists the texture dialog offers: the library names of the built-in file; a library's
// textures (the built-in one's display names with `bases` its base names, a user library's
// names); and the library's current texture ("" when none is kept). Setting the current
// texture answers 1 when the write succeeded.
std::vector<std::string> TextureLibraryNames();
std::vector<std::string> TextureNames(const char* library, std::vector<std::string>* bases);
std::string TextureCurrentOf(const char* library);
int TextureSetCurrent(const char* library, const char* texture);
// Rewrites a user library's numbered texture keys from `names`, in that order.
int TextureWriteNames(const char* library, const std::vector<std::string>& names);
// Writes the library files' changes through to disk.
void TextureFlush();
// Removes a user texture's own section, leaving its library's list as it is.
int TextureRemoveUserSection(const char* library, const char* texture);
