/*
 * Looks up an installed Type 1 font through fontconfig and answers with its PostScript name or its
 * file path. Both public functions clear the caller's buffer, run the same search and copy one of
 * the two strings found. Nothing is cached, so each call that passes the argument checks lists the
 * fonts again.
 */
#include "render/fonts/font_files.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct FontFile {
  std::string psName, path;
};

// The installed Type 1 file of exactly this family, weight and slant.
bool Find(const char* face, int style, FontFile* out) {
  // The length limit counts the terminating null: 31 characters pass, 32 are refused.
  if (!face || !*face || std::strlen(face) >= size_t(FS_FILE_FACE_BYTES) || style < 0 || style > 3)
    return false;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face));
  FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("Type 1"));
  // The style index doubles as two bits: 3 has both 2 and 1 set, giving bold and italic.
  FcPatternAddInteger(pattern, FC_WEIGHT, style & FS_FILE_BOLD ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, style & FS_FILE_ITALIC ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // The listed fonts carry just the properties named here, so the name and file must be among them
  // for the loop to read them.
  FcObjectSet* wanted = FcObjectSetBuild(FC_FAMILY, FC_FONTFORMAT, FC_WEIGHT, FC_SLANT,
                                         FC_POSTSCRIPT_NAME, FC_FILE, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, wanted);
  bool found = false;
  for (int i = 0; fonts && i < fonts->nfont && !found; ++i) {
    FcChar8* name = nullptr;
    FcChar8* file = nullptr;
    if (FcPatternGetString(fonts->fonts[i], FC_POSTSCRIPT_NAME, 0, &name) != FcResultMatch ||
        FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
      continue;
    // The strings belong to the font set, so they are copied before it is destroyed.
    out->psName = reinterpret_cast<const char*>(name);
    out->path = reinterpret_cast<const char*>(file);
    // An entry with an empty name or path does not end the search; the next one overwrites it.
    found = !out->psName.empty() && !out->path.empty();
  }
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(wanted);
  FcPatternDestroy(pattern);
  return found;
}

int Answer(const std::string& text, char* out, int bytes) {
  if (!out || bytes < 1) return FS_ERR_UNKNOWN_FONT;
  // Cutting still counts as success: "Symbol" in a 4-byte buffer becomes "Sym" and the result is
  // 1.
  std::snprintf(out, size_t(bytes), "%s", text.c_str());
  return 1;
}

}  // namespace

int FsFontFileName(const char* face, int style, char* out, int bytes) {
  FontFile f;
  if (out && bytes > 0) *out = 0;
  return Find(face, style, &f) ? Answer(f.psName, out, bytes) : FS_ERR_UNKNOWN_FONT;
}

int FsFontFilePath(const char* face, int style, char* out, int bytes) {
  FontFile f;
  if (out && bytes > 0) *out = 0;
  return Find(face, style, &f) ? Answer(f.path, out, bytes) : FS_ERR_UNKNOWN_FONT;
}
