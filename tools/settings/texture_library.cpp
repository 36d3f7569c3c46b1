/*
 * Keeps textures as sections of two profile files and turns them into images. The built-in file
 * holds the base definitions, the built-in list and also the list of user libraries; the user file
 * holds textures that name a base and replace its parameter values. Rendering repairs the
 * selection, reloads its parameters and then passes one 24-bit bitmap through the base's numbered
 * steps, each run by a module. The paths and the built-in library's name are shared globals, so
 * TextureLibrariesOpen has to run before the functions that read or write the files.
 */
#include "tools/settings/texture_library.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/install.h"
#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "platform/base/dib.h"
#include "platform/kernel/modules.h"
#include "platform/profile/profile.h"
#include "platform/user/cursor.h"
#include "platform/user/msgbox.h"
#include "raster/display/dib_image.h"
#include "tools/settings/fill_module.h"
#include "tools/settings/packed_dib.h"
#include "tools/settings/texture_modules.h"

namespace {

enum : UINT {
  STR_NO_MEMORY = 22874,
  STR_NO_PROC = 22877,
  STR_NO_MODULE = 22878,
  STR_NO_LIBRARY = 22891,
};

constexpr char kLibraries[] = "Libraries";
constexpr char kNameKey[] = "Name";
constexpr char kCurrentKey[] = "Current";
constexpr char kLibraryKey[] = "Library";
constexpr char kTextureKey[] = "Texture";
constexpr char kBaseKey[] = "Base";
constexpr char kParamKey[] = "Param";
constexpr char kStepKey[] = "Step";
constexpr char kBuiltinPrefix[] = "Standard";
// Given as the default value when a key is read, so that a missing key can be told from one that
// is present but empty.
constexpr char kMissing[] = "\x01";

struct Kind {
  const char* name;
  int values;
};
// The index in this table is the `kind` of a TextureParam, so the order matters: 0 is the plain
// number, 1 to 3 are the colour kinds.
constexpr Kind kKinds[TEXTURE_KIND_COUNT] = {{"Number", 1}, {"RGB", 3}, {"HSB", 3}, {"CMYK", 4}};

std::string g_builtin, g_user, g_modules;
// The built-in library's name, which is also the name of the section in the built-in file that
// lists its textures.
char g_name[TEXTURE_NAME_CHARS] = "";

void Message(UINT id) { FillMessage(ResLoadString(id), MB_ICONEXCLAMATION); }

std::string Numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

std::string Section(const char* owner, const char* name) {
  return std::string(owner) + ":" + name;
}

// Base sections carry the fixed prefix even when the built-in library goes by another name in
// g_name.
std::string BaseSection(const char* base) { return Section(kBuiltinPrefix, base); }

// The key's value into `out`; false when the key is missing.
bool ReadKey(const std::string& file, const std::string& section, const std::string& key,
             char* out, DWORD size) {
  GetPrivateProfileStringA(section.c_str(), key.c_str(), kMissing, out, size, file.c_str());
  if (std::strcmp(out, kMissing) != 0) return true;
  out[0] = 0;
  return false;
}

bool SectionExists(const std::string& file, const std::string& section) {
  char keys[4] = "";
  // A null key asks for the names of the section's keys. Four bytes are enough because only the
  // presence of a first key counts; a section without keys is taken as absent.
  return GetPrivateProfileStringA(section.c_str(), nullptr, "", keys, sizeof keys,
                                  file.c_str()) > 0 && keys[0] != 0;
}

bool Write(const std::string& file, const std::string& section, const char* key,
           const char* value) {
  // A null value deletes the key, and a null key deletes the whole section.
  return WritePrivateProfileStringA(section.c_str(), key, value, file.c_str()) != 0;
}

std::vector<std::string> ReadList(const std::string& file, const std::string& section,
                                  const char* prefix) {
  std::vector<std::string> names;
  char value[TEXTURE_NAME_CHARS];
  // Numbers run from 0 and reading ends at the first gap: with Texture0, Texture1 and Texture3 the
  // list has two entries. Code that removes an entry therefore has to renumber the rest.
  while (ReadKey(file, section, Numbered(prefix, int(names.size())), value, sizeof value))
    names.emplace_back(value);
  return names;
}

// The number of the list entry holding `name`, or -1.
int FindInList(const std::string& file, const std::string& section, const char* prefix,
               const char* name) {
  const std::vector<std::string> names = ReadList(file, section, prefix);
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return int(i);
  return -1;
}

int KindByName(const char* name) {
  for (int k = 0; k < TEXTURE_KIND_COUNT; ++k)
    if (std::strcmp(kKinds[k].name, name) == 0) return k;
  return -1;
}

int16_t Clamp(int16_t value, int16_t low, int16_t high) {
  return value < low ? low : value > high ? high : value;
}

// A parameter definition line: kind, label, column, row, minimum, maximum, the defaults, the
// vary flag; an unlabelled parameter goes on with its defaults straight after the label.
bool ParseDefinition(const char* line, TextureParam* param, int16_t* values) {
  char token[TEXTURE_LINE_CHARS];
  if (!TextureNextToken(&line, token, sizeof token)) return false;
  const int kind = KindByName(token);
  // An unknown kind becomes kind 0 with no values, so the parameter keeps its number and the ones
  // after it are not shifted.
  param->kind = kind < 0 ? 0 : kind;
  param->valueCount = kind < 0 ? 0 : kKinds[kind].values;
  // An empty label hides the parameter. "Number,Density,2,0,1,100,50,1" is shown at column 2, row
  // 0, with range 1 to 100, value 50 and vary on; "Number,,50,0" is hidden with value 50 and vary
  // off.
  param->shown = TextureNextToken(&line, param->label, sizeof param->label);
  if (param->shown) {
    int16_t column = 0, row = 0;
    if (!TextureNextNumber(&line, &column) || !TextureNextNumber(&line, &row) ||
        !TextureNextNumber(&line, &param->minimum) || !TextureNextNumber(&line, &param->maximum))
      return false;
    param->column = column;
    param->row = row;
    if (param->maximum < param->minimum) std::swap(param->minimum, param->maximum);
  }
  for (int i = 0; i < param->valueCount; ++i) {
    // A missing default leaves the zero that TextureLoadParams put there, which the clamp may then
    // raise to the minimum.
    TextureNextNumber(&line, &values[i]);
    if (param->shown) values[i] = Clamp(values[i], param->minimum, param->maximum);
  }
  int16_t vary = 0;
  TextureNextNumber(&line, &vary);
  param->vary = vary != 0;
  return true;
}

// A user texture's values line: every value of the kind, then the vary flag.
bool ParseValues(const char* line, TextureParam* param, int16_t* values) {
  // Unlike a default, a missing value here fails the line; a missing vary flag just reads as off.
  for (int i = 0; i < param->valueCount; ++i)
    if (!TextureNextNumber(&line, &values[i])) return false;
  int16_t vary = 0;
  TextureNextNumber(&line, &vary);
  param->vary = vary != 0;
  return true;
}

// The number of values of parameter n by the kind its definition line names.
int DefinedValues(const std::string& baseSection, int n) {
  // The count comes from the base's definition, not from the selection, and is 0 when the line is
  // missing or its kind is unknown.
  char line[TEXTURE_LINE_CHARS];
  if (!ReadKey(g_builtin, baseSection, Numbered(kParamKey, n), line, sizeof line)) return 0;
  const char* cursor = line;
  char token[TEXTURE_LINE_CHARS];
  if (!TextureNextToken(&cursor, token, sizeof token)) return 0;
  const int kind = KindByName(token);
  return kind < 0 ? 0 : kKinds[kind].values;
}

// Module names come from an editable file: only a plain name of the module folder is loaded.
bool ModuleNameValid(const char* name) {
  return std::strlen(name) <= size_t(TEXTURE_MODULE_NAME_CHARS) && !std::strchr(name, '/') &&
         !std::strstr(name, "..");
}

int CallModule(const char* name, void** dib, int32_t* block) {
  // The default module is linked in and called directly; others are loaded for this one call and
  // freed after it.
  if (std::strcmp(name, TEXTURE_DEFAULT_MODULE) == 0) {
    if (LimtexTextureProc(dib, block)) return 1;
    Message(STR_NO_MEMORY);
    return 0;
  }
  const HMODULE module = ModuleNameValid(name) ? LoadLibraryA((g_modules + name).c_str()) : 0;
  if (!module) {
    Message(STR_NO_MODULE);
    return 0;
  }
  const auto proc = reinterpret_cast<TextureProc>(GetProcAddress(module, TEXTURE_PROC_NAME));
  int ok = 0;
  if (!proc) {
    Message(STR_NO_PROC);
  } else if (!(ok = proc(dib, block) != 0)) {
    Message(STR_NO_MEMORY);
  }
  FreeLibrary(module);
  return ok;
}

bool Dib24Sound(const void* dib) {
  // Steps get the bitmap by address and may have changed its header or replaced it, so the layout
  // is checked against the size of the memory block before anyone reads the pixels.
  DibLayout layout;
  return dib && DibCheckPacked(dib, MemSize(dib), DIB_RGB_COLORS, &layout) && layout.bits == 24 &&
         !layout.topDown;
}

}  // namespace

const char* TextureKindName(int kind) {
  return kind >= 0 && kind < TEXTURE_KIND_COUNT ? kKinds[kind].name : "";
}

int TextureKindValues(int kind) {
  return kind >= 0 && kind < TEXTURE_KIND_COUNT ? kKinds[kind].values : 0;
}

// Takes the text up to the next comma, semicolon or end, without outer blanks and quotes. From
// "'Wood grain' , 12;note" it yields "Wood grain", then "12", then nothing. A comma is stepped
// over but a semicolon is not, so once there, further calls keep returning 0. Quotes do not
// protect a comma inside them.
int TextureNextToken(const char** cursor, char* out, size_t size) {
  out[0] = 0;
  const char* p = *cursor;
  // Zero is not a blank, which is what stops the skipping loop at the end of the string.
  auto blank = [](char c) { return c >= 1 && c <= 32; };
  while (blank(*p)) ++p;
  if (*p == '\'' || *p == '"') ++p;
  const char* start = p;
  while (*p && *p != ',' && *p != ';') ++p;
  const char* end = p;
  if (*p == ',') ++p;
  *cursor = p;
  while (end > start && blank(end[-1])) --end;
  if (end > start && (end[-1] == '\'' || end[-1] == '"')) --end;
  // A token too long for `out` is cut, but the cursor has already moved past all of it.
  const size_t length = std::min(size_t(end - start), size - 1);
  std::memcpy(out, start, length);
  out[length] = 0;
  return length > 0;
}

int TextureNextNumber(const char** cursor, int16_t* value) {
  char token[TEXTURE_LINE_CHARS];
  // On an empty token `*value` keeps what it had, and callers rely on that for their defaults.
  // Text that is not a number counts as 0, and 40000 is limited to 32767.
  if (!TextureNextToken(cursor, token, sizeof token)) return 0;
  const long number = std::strtol(token, nullptr, 10);
  *value = int16_t(std::clamp(number, -32768L, 32767L));
  return 1;
}

int TextureLibrariesOpen(const char* builtinFile, const char* userFile,
                         const char* moduleFolder) {
  g_builtin = builtinFile;
  g_user = userFile;
  g_modules = moduleFolder;
  // CallModule appends the module name directly, so the folder must end in a slash.
  if (!g_modules.empty() && g_modules.back() != '/') g_modules += '/';
  g_name[0] = 0;
  // Opened just to see that it is there: the profile functions return defaults for a missing file
  // without reporting it. The paths stay set even when this fails.
  FILE* f = std::fopen(builtinFile, "rb");
  if (!f) {
    Message(STR_NO_LIBRARY);
    return 0;
  }
  std::fclose(f);
  if (!ReadKey(g_builtin, kLibraries, kNameKey, g_name, sizeof g_name))
    std::snprintf(g_name, sizeof g_name, "%s", kBuiltinPrefix);
  return 1;
}

int TextureLibrariesInit() {
  char data[MAX_PATH] = "";
  if (InstGetDataDir(data, sizeof data) <= 0) data[0] = 0;
  std::string folder = data;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return TextureLibrariesOpen((folder + "textures.ini").c_str(),
                              (std::string(FillFolder()) + "usertex.ini").c_str(),
                              (folder + "textures/").c_str());
}

// This pointer and the user file's last until TextureLibrariesOpen assigns the strings again.
const char* TextureBuiltinFile() { return g_builtin.c_str(); }
const char* TextureUserFile() { return g_user.c_str(); }
const char* TextureBuiltinName() { return g_name; }

int TextureResolution(const TextureSelection* selection) {
  // Zero, as in a fresh selection, and anything above 10000 mean the default of 120.
  const int dpi = selection->resolution;
  return dpi == 0 || dpi > 10000 ? 120 : dpi;
}

int TextureMaxTileWidth(const TextureSelection* selection) {
  return selection->maxTileWidth <= 32 ? 257 : selection->maxTileWidth;
}

int TextureLoadParams(TextureSelection* selection, int takeValues, TextureParam* params) {
  int16_t scratch[TEXTURE_MAX_PARAMS][4];
  // Without takeValues the stored values go to scratch, so the selection keeps its own, perhaps
  // edited, values while its base and parameter count are still refreshed.
  int16_t (*values)[4] = takeValues ? selection->values : scratch;
  std::memset(values, 0, sizeof scratch);
  // Stays 0 unless everything loads, so a failed load leaves a selection without parameters.
  // `params` may be partly filled by then.
  selection->paramCount = 0;
  const bool user = selection->library[0] != 0;
  const std::string userSection = Section(selection->library, selection->texture);
  // A user texture needs its own section with a base key, which overwrites selection->base. For a
  // built-in texture the caller must have set the base already.
  if (user && !(SectionExists(g_user, userSection) &&
                ReadKey(g_user, userSection, kBaseKey, selection->base, sizeof selection->base)))
    return 0;
  const std::string baseSection = BaseSection(selection->base);
  if (!SectionExists(g_builtin, baseSection)) return 0;

  int count = 0;
  char line[TEXTURE_LINE_CHARS];
  for (; count < TEXTURE_MAX_PARAMS; ++count) {
    const std::string key = Numbered(kParamKey, count);
    if (!ReadKey(g_builtin, baseSection, key, line, sizeof line)) break;
    TextureParam param{};
    int16_t* own = values[count];
    // The definition's defaults go in first; a user texture then overwrites them in the same row.
    if (!ParseDefinition(line, &param, own)) return 0;
    // A user texture must have a line for each parameter its base defines; one missing or short
    // line fails the whole load.
    if (user && !(ReadKey(g_user, userSection, key, line, sizeof line) &&
                  ParseValues(line, &param, own)))
      return 0;
    // The dialog numbers its cells column + 6 x row, so column 5, row 1 gives 11, the last of the
    // twelve.
    if (param.shown && (param.column < 0 || param.column > 5 || param.row < 0 || param.row > 1))
      return 0;
    if (params) params[count] = param;
  }
  selection->paramCount = uint16_t(count);
  return 1;
}

int TextureLoad(TextureSelection* selection) { return TextureLoadParams(selection, 1, nullptr); }

int TextureResolve(TextureSelection* selection) {
  // A user library that is gone falls back to the built-in one, for which an empty library name
  // stands.
  if (selection->library[0] && !SectionExists(g_user, selection->library))
    selection->library[0] = 0;
  const bool user = selection->library[0] != 0;
  const std::string& file = user ? g_user : g_builtin;
  const std::string library = user ? selection->library : g_name;
  char* texture = selection->texture;
  // The current key may be present but empty, as TextureAddLibrary writes it; the first texture in
  // the list is then used.
  if (!ReadKey(file, library, kCurrentKey, texture, TEXTURE_NAME_CHARS) || !texture[0])
    ReadKey(file, library, Numbered(kTextureKey, 0), texture, TEXTURE_NAME_CHARS);
  if (user) {
    ReadKey(g_user, Section(selection->library, texture), kBaseKey, selection->base,
            sizeof selection->base);
  } else {
    // Names and bases are parallel lists in the built-in section: the texture under Texture3 has
    // its base under Base3.
    const int n = FindInList(g_builtin, g_name, kTextureKey, texture);
    if (n >= 0)
      ReadKey(g_builtin, g_name, Numbered(kBaseKey, n), selection->base, sizeof selection->base);
  }
  return TextureLoadParams(selection, 1, nullptr);
}

// Makes the selection point at something that exists, changing as little as it can. An existing
// user texture is left alone. Otherwise the library becomes the built-in one: a listed texture
// name gets its listed base, an unlisted name keeps its base if that has a section, and failing
// both, the first built-in entry is taken.
void TextureReset(TextureSelection* selection) {
  if (selection->library[0]) {
    if (SectionExists(g_user, Section(selection->library, selection->texture))) return;
    selection->library[0] = 0;
  }
  const int n = FindInList(g_builtin, g_name, kTextureKey, selection->texture);
  if (n >= 0) {
    ReadKey(g_builtin, g_name, Numbered(kBaseKey, n), selection->base, sizeof selection->base);
  } else if (!SectionExists(g_builtin, BaseSection(selection->base))) {
    ReadKey(g_builtin, g_name, Numbered(kBaseKey, 0), selection->base, sizeof selection->base);
    ReadKey(g_builtin, g_name, Numbered(kTextureKey, 0), selection->texture,
            sizeof selection->texture);
  }
}

void* TextureGenerate(TextureSelection* selection, int32_t width, int32_t height) {
  const int32_t w = std::max(width, 1), h = std::max(height, 1);
  void* dib = DibCreate(w, h, 24);
  if (dib) {
    // A 24-bit bitmap has no colour table, so all that follows the header is pixels, and the first
    // step starts on black.
    const size_t rows = DibPackedBytes(w, h, 24) - sizeof(BITMAPINFOHEADER);
    std::memset(static_cast<uint8_t*>(dib) + sizeof(BITMAPINFOHEADER), 0, rows);
  }
  if (!dib) {
    Message(STR_NO_MEMORY);
    return nullptr;
  }
  const std::string baseSection = BaseSection(selection->base);
  const int count = std::min<int>(selection->paramCount, TEXTURE_MAX_PARAMS);
  int ok = 1;
  char line[TEXTURE_LINE_CHARS], module[TEXTURE_LINE_CHARS];
  // Steps run in order on the same bitmap, each working on what the previous ones left, until the
  // first missing number.
  for (int n = 0; ReadKey(g_builtin, baseSection, Numbered(kStepKey, n), line, sizeof line); ++n) {
    const char* cursor = line;
    if (!TextureNextToken(&cursor, module, sizeof module))
      std::snprintf(module, sizeof module, "%s", TEXTURE_DEFAULT_MODULE);
    int16_t operation = 0;
    // A step without an operation number is skipped, but it makes the whole result null.
    if (!TextureNextNumber(&cursor, &operation)) {
      ok = 0;
      continue;
    }
    // The block is the operation followed by the values of the parameters the step names. For
    // ",5,0,2", with parameter 0 a number of 40 and parameter 2 an RGB colour of 10, 20, 30, it is
    // 5, 40, 10, 20, 30, then zeros.
    std::vector<int32_t> block{operation};
    // The semicolon test is what ends the loop before a trailing remark, since TextureNextToken
    // never moves past a semicolon.
    while (*cursor && *cursor != ';') {
      int16_t p = 0;
      // With no parameters the clamp below would get an upper bound of -1, so the numbers are read
      // and dropped.
      if (!TextureNextNumber(&cursor, &p) || count == 0) continue;
      // An index past the end means the last parameter: 9 becomes 3 when there are four.
      const int index = std::clamp<int>(p, 0, count - 1);
      const int values = DefinedValues(baseSection, index);
      for (int i = 0; i < values; ++i) block.push_back(selection->values[index][i]);
    }
    if (block.size() < size_t(TEXTURE_BLOCK_WORDS)) block.resize(TEXTURE_BLOCK_WORDS, 0);
    // Later steps still run after one has failed, but the bitmap is then freed instead of
    // returned.
    ok &= CallModule(module, &dib, block.data());
  }
  if (ok && Dib24Sound(dib)) return dib;
  // Frees whatever bitmap the last step left in `dib`, which need not be the one created above.
  DibFree(&dib);
  return nullptr;
}

ImageHeader* TextureRender(TextureSelection* selection, int32_t width, int32_t height) {
  const HCURSOR previous = SetCursor(LoadCursorA(0, IDC_WAIT));
  // Reset comes first because loading needs a base that exists. The load then keeps the
  // selection's values; if it fails, the count is 0 and the steps run without parameter values.
  TextureReset(selection);
  TextureLoadParams(selection, 0, nullptr);
  void* dib = TextureGenerate(selection, std::max(width, 1), std::max(height, 1));
  ImageHeader* image = dib ? ImgFromDibOwned(dib, MemSize(dib)) : nullptr;
  // The image takes over the bitmap's memory when it is made; when it is not, the memory is still
  // ours to free.
  if (dib && !image) MemFree(dib);
  SetCursor(previous);
  return image;
}

ImageHeader* TextureFillCallback(intptr_t data, DrawContext*, ImageHeader*, int32_t width,
                                 int32_t height) {
  // The selection is not const because rendering may change its names, base and parameter count.
  if (!data) return nullptr;
  return TextureRender(reinterpret_cast<TextureSelection*>(data), width, height);
}

int TextureCountKeys(const char* file, const char* section, const char* prefix) {
  return int(ReadList(file, section, prefix).size());
}

int TextureAddLibrary(const char* library) {
  // Lists count from 0 without gaps, so the number of entries is also the next free number.
  const int n = TextureCountKeys(g_builtin.c_str(), kLibraries, kLibraryKey);
  return Write(g_builtin, kLibraries, Numbered(kLibraryKey, n).c_str(), library) &&
         Write(g_user, library, kCurrentKey, "");
}

// Writes the texture's own section, not its entry in the library's list. `params` must describe
// the same parameters as the selection, in the same order.
int TextureSaveUser(const TextureSelection* selection, const TextureParam* params) {
  const std::string section = Section(selection->library, selection->texture);
  int ok = Write(g_user, section, kBaseKey, selection->base);
  const int count = std::min<int>(selection->paramCount, TEXTURE_MAX_PARAMS);
  for (int n = 0; n < count; ++n) {
    std::string line;
    for (int i = 0; i < std::min(params[n].valueCount, 4); ++i)
      line += std::to_string(selection->values[n][i]) + ",";
    line += params[n].vary ? "1" : "0";
    ok &= Write(g_user, section, Numbered(kParamKey, n).c_str(), line.c_str());
  }
  return ok;
}

namespace {

// Rewrites a numbered list from `names` after removing its last key; `current` names the
// entry at `removed` that went away, and when the current key is missing or names it, the
// neighbour (the next entry, or the previous one for the last) becomes current.
int RewriteList(const std::string& file, const std::string& section, const char* prefix,
                std::vector<std::string> names, const char* removed) {
  const size_t before = names.size();
  auto at = std::find(names.begin(), names.end(), removed);
  // Removing B from A, B, C gives index 1, which after the erase is C, the new current entry.
  // Removing C gives index 2, limited to 1, so B becomes current.
  const size_t index = at == names.end() ? 0 : size_t(at - names.begin());
  if (at != names.end()) names.erase(at);
  int ok = 1;
  char current[TEXTURE_NAME_CHARS];
  if (!names.empty() && (!ReadKey(file, section, kCurrentKey, current, sizeof current) ||
                         std::strcmp(current, removed) == 0))
    ok &= Write(file, section, kCurrentKey, names[std::min(index, names.size() - 1)].c_str());
  // The list is one shorter, so its old last key has to go or ReadList would still find it. If
  // `removed` was not in the list, the loop below writes that key again.
  if (before > 0) ok &= Write(file, section, Numbered(prefix, int(before - 1)).c_str(), nullptr);
  for (size_t i = 0; i < names.size(); ++i)
    ok &= Write(file, section, Numbered(prefix, int(i)).c_str(), names[i].c_str());
  return ok;
}

}  // namespace

int TextureDeleteUser(const char* library, const char* texture) {
  std::vector<std::string> textures = ReadList(g_user, library, kTextureKey);
  // RewriteList numbers the names in the order given, so a deletion also leaves the list sorted.
  std::sort(textures.begin(), textures.end());
  int ok = Write(g_user, Section(library, texture), nullptr, nullptr);
  if (textures.size() > 1)
    return ok & RewriteList(g_user, library, kTextureKey, textures, texture);
  // That was the library's last texture, so the library's section goes too.
  ok &= Write(g_user, library, nullptr, nullptr);
  std::vector<std::string> libraries = ReadList(g_builtin, kLibraries, kLibraryKey);
  std::sort(libraries.begin(), libraries.end());
  if (libraries.size() > 1 ||
      (libraries.size() == 1 && libraries[0] != library))
    ok &= RewriteList(g_builtin, kLibraries, kLibraryKey, libraries, library);
  return ok;
}

std::vector<std::string> TextureLibraryNames() {
  return ReadList(g_builtin, kLibraries, kLibraryKey);
}

std::vector<std::string> TextureNames(const char* library, std::vector<std::string>* bases) {
  // The built-in library is recognised by its name here, not by the empty name a selection uses
  // for it.
  const bool builtin = std::strcmp(library, g_name) == 0;
  const std::string& file = builtin ? g_builtin : g_user;
  std::vector<std::string> names = ReadList(file, library, kTextureKey);
  if (bases) {
    bases->clear();
    char base[TEXTURE_NAME_CHARS];
    for (size_t n = 0; builtin && n < names.size(); ++n) {
      // A missing base still adds an empty string, so `bases` stays in step with `names`. For a
      // user library `bases` ends up empty.
      ReadKey(g_builtin, g_name, Numbered(kBaseKey, int(n)), base, sizeof base);
      bases->emplace_back(base);
    }
  }
  return names;
}

std::string TextureCurrentOf(const char* library) {
  const std::string& file = std::strcmp(library, g_name) == 0 ? g_builtin : g_user;
  char current[TEXTURE_NAME_CHARS];
  // A missing key leaves an empty string, so the result is then empty.
  ReadKey(file, library, kCurrentKey, current, sizeof current);
  return current;
}

int TextureSetCurrent(const char* library, const char* texture) {
  const std::string& file = std::strcmp(library, g_name) == 0 ? g_builtin : g_user;
  return Write(file, library, kCurrentKey, texture);
}

int TextureWriteNames(const char* library, const std::vector<std::string>& names) {
  int ok = 1;
  const int before = TextureCountKeys(g_user.c_str(), library, kTextureKey);
  // All old keys go first: writing two names over four would otherwise leave Texture2 and Texture3
  // behind as part of the list.
  for (int n = 0; n < before; ++n) ok &= Write(g_user, library, Numbered(kTextureKey, n).c_str(), nullptr);
  for (size_t n = 0; n < names.size(); ++n)
    ok &= Write(g_user, library, Numbered(kTextureKey, int(n)).c_str(), names[n].c_str());
  return ok;
}

void TextureFlush() {
  // With all three names null, the call makes Windows write out what it has cached for the file.
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, g_builtin.c_str());
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, g_user.c_str());
}

int TextureRemoveUserSection(const char* library, const char* texture) {
  // Removes the texture's values alone; unlike TextureDeleteUser, it leaves the library's list and
  // current key as they are.
  return Write(g_user, Section(library, texture), nullptr, nullptr);
}
