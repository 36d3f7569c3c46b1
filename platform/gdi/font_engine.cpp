/*
 * Turns logical fonts into loaded faces, metrics and glyph bitmaps. FontFor scales the logical
 * size to device pixels and FontInstanceOf reuses or makes the instance; making one maps the face
 * name, lets fontconfig choose a file, opens it with FreeType and fills in the metrics. FontGlyph
 * then renders a character once and keeps it in the instance. These caches and the FreeType faces
 * have no locking of their own, so callers hold FontLock(), except when destroying a FontObject,
 * which takes it itself.
 */
#include "platform/gdi/font_engine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <strings.h>

#include "platform/gdi/font.h"

namespace {

// The platform's face names and the installed families that keep their metrics.
struct FaceAlias {
  const char* name;
  const char* family;
};
constexpr FaceAlias kAliases[] = {
    {"System", "Liberation Sans"},          {"MS Sans Serif", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans"},    {"MS Shell Dlg 2", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"}, {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},       {"Helv", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},          {"Small Fonts", "Liberation Sans"},
    {"Verdana", "DejaVu Sans"},             {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},          {"Tms Rmn", "Liberation Serif"},
    {"MS Serif", "Liberation Serif"},       {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},         {"Fixedsys", "Liberation Mono"},
    {"Terminal", "Liberation Mono"},        {"Lucida Console", "Liberation Mono"},
};

// Device pixels, used as they are for a height of 0 without going through the context's mapping.
constexpr int DEFAULT_CELL_HEIGHT = 16;

// Starts FreeType and fontconfig together on first use and keeps them for the life of the process.
// Functions that use fontconfig call this first.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    FT_Init_FreeType(&made);
    FcInit();
    return made;
  }();
  return library;
}

// The length is bounded by the array, so a name without a terminator is still read within it.
std::string FaceName(const LOGFONTA& lf) {
  return std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
}

// Aliases match without regard to case, so "arial" gives Liberation Sans. A name outside the table
// goes to fontconfig as it is, and an empty name is decided by family bits first, then pitch.
std::string MappedFamily(const LOGFONTA& lf) {
  const std::string name = FaceName(lf);
  for (const FaceAlias& alias : kAliases)
    if (strcasecmp(alias.name, name.c_str()) == 0) return alias.family;
  if (!name.empty()) return name;
  const int family = lf.lfPitchAndFamily & 0xF0;
  if (family == FF_ROMAN) return "Liberation Serif";
  if (family == FF_MODERN || (lf.lfPitchAndFamily & 3) == FIXED_PITCH) return "Liberation Mono";
  return "Liberation Sans";
}

// What fontconfig actually found, which can differ from what was asked. MakeInstance compares
// weight and slant with the request to see which styles must be made up. An empty path marks a
// failed search.
struct Resolved {
  std::string path;
  int index = 0;
  std::string family;
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
};

// The installed face fontconfig chooses for a family, weight and slant (cached).
const Resolved* Resolve(const std::string& family, bool bold, bool italic) {
  // Map entries do not move, so returned pointers stay good as the cache grows. Failures are
  // stored too and are not searched for again.
  static std::map<std::string, Resolved> cache;
  // Bold italic Liberation Sans has the key "Liberation Sans|bi", the regular face "Liberation
  // Sans|".
  const std::string key = family + (bold ? "|b" : "|") + (italic ? "i" : "");
  auto it = cache.find(key);
  if (it != cache.end()) return it->second.path.empty() ? nullptr : &it->second;
  Library();
  Resolved r;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Both substitutions have to run before FcFontMatch: they apply the configured rules and fill in
  // the properties the pattern leaves open.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (match) {
    // The strings belong to the match, so they are copied into r before it is destroyed.
    FcChar8* text = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &text) == FcResultMatch)
      r.path = reinterpret_cast<const char*>(text);
    if (FcPatternGetString(match, FC_FAMILY, 0, &text) == FcResultMatch)
      r.family = reinterpret_cast<const char*>(text);
    FcPatternGetInteger(match, FC_INDEX, 0, &r.index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &r.weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &r.slant);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  auto& stored = cache[key] = r;
  return stored.path.empty() ? nullptr : &stored;
}

int Round(double v) { return static_cast<int>(std::lround(v)); }

// Scales the face's design units to pixels. With 2048 units per em, 16 pixels per em, ascent 1854
// and descent 434, the ascent is 14, the descent 3, the height 17 and the internal leading 1. The
// height is the sum of the rounded parts, so the three agree exactly.
void FillMetrics(FontInstance* f, FT_Face face, const LOGFONTA& lf, int ppemX, int ppemY,
                 const Resolved& resolved) {
  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const double units = face->units_per_EM;
  const double sy = ppemY / units, sx = ppemX / units;
  double ascent = os2 ? os2->usWinAscent : face->ascender;
  double descent = os2 ? os2->usWinDescent : -face->descender;
  // Some OS/2 tables leave the win values at zero; the face's general ascender and descender then
  // stand in.
  if (ascent + descent <= 0) ascent = face->ascender, descent = -face->descender;
  TEXTMETRICA& tm = f->metrics;
  tm.tmAscent = Round(ascent * sy);
  tm.tmDescent = Round(descent * sy);
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = tm.tmHeight - ppemY;
  // The sum below reduces to the face's line height less the cell: 2355 - 2288 = 67 units, which
  // at 16/2048 rounds to 1 pixel. A cell taller than the line gives 0.
  const double gap = face->height - (face->ascender - face->descender);
  tm.tmExternalLeading =
      std::max(0, Round((face->ascender - face->descender + gap - ascent - descent) * sy));
  tm.tmAveCharWidth = Round((os2 && os2->xAvgCharWidth ? os2->xAvgCharWidth : units / 2) * sx);
  tm.tmMaxCharWidth = Round((face->bbox.xMax - face->bbox.xMin) * sx);
  tm.tmWeight = f->emboldened || resolved.weight >= FC_WEIGHT_DEMIBOLD ? FW_BOLD : FW_NORMAL;
  // A real bold face reports the weight asked for, but at least FW_SEMIBOLD: 900 stays 900 and 400
  // becomes 600. With FW_DONTCARE it stays FW_BOLD.
  if (lf.lfWeight != FW_DONTCARE && !f->emboldened && resolved.weight >= FC_WEIGHT_DEMIBOLD)
    tm.tmWeight = std::max(static_cast<LONG>(FW_SEMIBOLD), lf.lfWeight);
  tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = lf.lfItalic ? 1 : 0;
  tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
  tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
  tm.tmCharSet = ANSI_CHARSET;
  const bool fixed = FT_IS_FIXED_WIDTH(face);
  // "Serif" alone means roman, but a name that also holds "Sans" is still a sans face. Fixed width
  // comes before either.
  int family = FF_SWISS;
  if (fixed) {
    family = FF_MODERN;
  } else if (resolved.family.find("Serif") != std::string::npos &&
             resolved.family.find("Sans") == std::string::npos) {
    family = FF_ROMAN;
  }
  tm.tmPitchAndFamily = static_cast<BYTE>(family | TMPF_VECTOR | TMPF_TRUETYPE |
                                          (fixed ? 0 : TMPF_FIXED_PITCH));
  // FreeType gives the underline position as negative below the baseline, so the sign is turned.
  // The minimum of 1 keeps the line visible, and off the baseline, at small sizes.
  f->underlineThickness = std::max(1, Round(face->underline_thickness * sy));
  f->underlinePosition = std::max(1, Round(-face->underline_position * sy));
  if (os2 && os2->yStrikeoutSize > 0) {
    f->strikeThickness = std::max(1, Round(os2->yStrikeoutSize * sy));
    f->strikePosition = Round(os2->yStrikeoutPosition * sy);
  } else {
    f->strikeThickness = f->underlineThickness;
    f->strikePosition = tm.tmAscent / 3;
  }
}

// Opens a separate FT_Face for each instance, because pixel size and rotation are state of the
// face. Returns null when no face is found or the file does not open.
FontInstance* MakeInstance(const LOGFONTA& lf, int height, int width) {
  const bool bold = lf.lfWeight >= FW_SEMIBOLD;
  const bool italic = lf.lfItalic != 0;
  const Resolved* resolved = Resolve(MappedFamily(lf), bold, italic);
  if (resolved == nullptr) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(Library(), resolved->path.c_str(), resolved->index, &face) != 0) return nullptr;
  // FT_Get_Char_Index looks codes up in the selected charmap, and callers pass Unicode code
  // points.
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  auto* f = new FontInstance;
  f->height = height;
  f->width = width;
  f->escapement = lf.lfEscapement;
  f->face = face;
  f->family = resolved->family;
  f->grey = lf.lfQuality == ANTIALIASED_QUALITY;
  // A style is made up only when the match lacks it; a face that is already bold or italic would
  // otherwise get the effect twice.
  f->emboldened = bold && resolved->weight < FC_WEIGHT_DEMIBOLD;
  f->slanted = italic && resolved->slant == FC_SLANT_ROMAN;
  // Pixel sizes: a negative height is the em, a positive one the cell (win ascent + descent).
  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const double units = face->units_per_EM;
  double cell = os2 ? os2->usWinAscent + os2->usWinDescent : face->ascender - face->descender;
  if (cell <= 0) cell = units;
  // A height of -16 is 16 pixels per em. A height of 16 with 2048 units and a cell of 2288 gives
  // 16 * 2048 / 2288, rounded to 14, so that the whole cell fits the height.
  int ppemY = height < 0 ? -height : Round((height ? height : DEFAULT_CELL_HEIGHT) * units / cell);
  ppemY = std::clamp(ppemY, 1, 8192);
  const double average = os2 && os2->xAvgCharWidth ? os2->xAvgCharWidth : units / 2;
  // The width asked for is that of the average character: 10 pixels with an average of 1024 in
  // 2048 units needs 20 pixels per em. Zero keeps the proportions of the face.
  const int ppemX = width == 0 ? ppemY : std::clamp(Round(std::abs(width) * units / average), 1, 8192);
  FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(ppemX), static_cast<FT_UInt>(ppemY));
  // Whole turns leave the angle at 0, which FontGlyph takes as upright. 900 tenths become 90
  // degrees, and the 16.16 matrix then sends x to y and y to -x.
  if (lf.lfEscapement % 3600 != 0) {
    f->angle = lf.lfEscapement / 10.0 * M_PI / 180.0;
    const double c = std::cos(f->angle), s = std::sin(f->angle);
    FT_Matrix m = {static_cast<FT_Fixed>(std::lround(c * 65536)),
                   static_cast<FT_Fixed>(std::lround(-s * 65536)),
                   static_cast<FT_Fixed>(std::lround(s * 65536)),
                   static_cast<FT_Fixed>(std::lround(c * 65536))};
    FT_Set_Transform(face, &m, nullptr);
  }
  FillMetrics(f, face, lf, ppemX, ppemY, *resolved);
  return f;
}

}  // namespace

// The mutex is never freed, so it still works for font objects destroyed while the process shuts
// down.
std::mutex& FontLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

// Takes the lock itself, so a thread that already holds FontLock() must not destroy a font.
// Pointers to its instances and their glyphs end here.
FontObject::~FontObject() {
  std::lock_guard<std::mutex> guard(FontLock());
  for (FontInstance* f : instances) {
    FT_Done_Face(static_cast<FT_Face>(f->face));
    delete f;
  }
}

// Only the size is compared, since everything else comes from the font's own logFont, which must
// therefore not change once an instance exists. A failure is not added to the list.
FontInstance* FontInstanceOf(FontObject* font, int height, int width) {
  for (FontInstance* f : font->instances)
    if (f->height == height && f->width == width) return f;
  FontInstance* made = MakeInstance(font->logFont, height, width);
  if (made) font->instances.push_back(made);
  return made;
}

FontInstance* FontFor(DeviceContext* dc) {
  FontObject* font = DcFont(dc);
  if (font == nullptr) return nullptr;
  const LOGFONTA& lf = font->logFont;
  // The logical sizes in device pixels, keeping their signs.
  const int h = std::abs(DcScaleY(dc, lf.lfHeight)) * (lf.lfHeight < 0 ? -1 : 1);
  // Height keeps its sign because that tells em from cell: at a scale of 2, -12 becomes -24, while
  // a width of -5 becomes 10.
  const int w = std::abs(DcScaleX(dc, lf.lfWidth));
  return FontInstanceOf(font, h, w);
}

// Leaves its result in the face's single glyph slot, so the outline has to be read before the next
// load on this instance, including one made by FontGlyph.
bool FontLoadOutline(FontInstance* instance, uint32_t code, bool byIndex) {
  FT_Face face = static_cast<FT_Face>(instance->face);
  const FT_UInt index = byIndex ? code : FT_Get_Char_Index(face, code);
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) != 0) return false;
  if (instance->emboldened) FT_GlyphSlot_Embolden(face->glyph);
  if (instance->slanted) FT_GlyphSlot_Oblique(face->glyph);
  return face->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
}

const GlyphImage& FontGlyph(FontInstance* instance, uint32_t code) {
  auto it = instance->glyphs.find(code);
  if (it != instance->glyphs.end()) return it->second;
  // The entry is added before loading, so a character that fails is remembered as an empty glyph.
  // The reference stays valid as more glyphs are cached, since unordered_map does not move its
  // elements.
  GlyphImage& g = instance->glyphs[code];
  FT_Face face = static_cast<FT_Face>(instance->face);
  const FT_UInt index = FT_Get_Char_Index(face, code);
  // Hinting has to suit the render mode used below: whole pixels or grey edges.
  const FT_Int32 target = instance->grey ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | target) != 0) return g;
  FT_GlyphSlot slot = face->glyph;
  if (instance->emboldened) FT_GlyphSlot_Embolden(slot);
  if (instance->slanted) FT_GlyphSlot_Oblique(slot);
  // Rounds 26.6 to pixels: 600 is 9.375 and gives 9. On a turned face advance.x is only the
  // horizontal part, near 0 at 90 degrees, so the unturned 16.16 linear advance is used instead.
  g.advance = instance->angle == 0 ? static_cast<int>((slot->advance.x + 32) >> 6)
                                   : static_cast<int>((slot->linearHoriAdvance + 0x8000) >> 16);
  const FT_Glyph_Metrics& m = slot->metrics;
  g.abcA = static_cast<int>(m.horiBearingX >> 6);
  // The left edge rounds down and the right edge up, so B covers each pixel touched. Bearing 70
  // and width 500 give A = 1, a right edge of 9 and B = 8; with an advance of 10, C is 1, and the
  // three add up to the advance.
  const int right = static_cast<int>((m.horiBearingX + m.width + 63) >> 6);
  g.abcB = static_cast<unsigned>(std::max(0, right - g.abcA));
  g.abcC = g.advance - g.abcA - static_cast<int>(g.abcB);
  // If rendering fails, the widths already set are kept and the glyph simply has no bitmap.
  if (FT_Render_Glyph(slot, instance->grey ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
    return g;
  const FT_Bitmap& b = slot->bitmap;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(b.width);
  g.height = static_cast<int>(b.rows);
  g.coverage.assign(static_cast<size_t>(g.width) * g.height, 0);
  for (int y = 0; y < g.height; ++y) {
    // Rows are pitch bytes apart, which padding can make more than the width needs.
    const unsigned char* row = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
    for (int x = 0; x < g.width; ++x) {
      // Monochrome rows hold eight pixels a byte, leftmost in the high bit: x = 10 reads bit 5 of
      // byte 1. Set bits become 255, so both modes share one coverage scale.
      const bool mono = b.pixel_mode == FT_PIXEL_MODE_MONO;
      g.coverage[static_cast<size_t>(y) * g.width + x] =
          mono ? ((row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0) : row[x];
    }
  }
  return g;
}

std::vector<std::string> FontFamilies() {
  Library();
  // The set drops the repeats from families with several styles and gives the name order.
  std::set<std::string> names;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
      names.insert(reinterpret_cast<const char*>(family));
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return std::vector<std::string>(names.begin(), names.end());
}

// Reduces the installed faces to at most four styles, normal or bold, each upright or italic, with
// oblique counted as italic. Normal comes before bold and upright before italic; a family with no
// match gives an empty list.
std::vector<FontStyle> FontFamilyStyles(const char* family) {
  Library();
  std::set<std::pair<int, bool>> styles;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_WEIGHT, FC_SLANT, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  for (int i = 0; set && i < set->nfont; ++i) {
    // These defaults stand when a face does not state the property.
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &slant);
    styles.insert({weight >= FC_WEIGHT_DEMIBOLD ? FW_BOLD : FW_NORMAL, slant != FC_SLANT_ROMAN});
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  std::vector<FontStyle> out;
  for (const auto& s : styles) out.push_back({s.first, s.second});
  return out;
}

// Needs p < end and moves p by at least one byte. E2 82 AC has length 3; the mask 0x0F leaves 2,
// and two steps of six bits give 0x20AC.
uint32_t Utf8Next(const char*& p, const char* end) {
  const auto* s = reinterpret_cast<const unsigned char*>(p);
  const unsigned char c = s[0];
  int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  // A stray continuation byte, or a sequence cut off by the end, is taken as one byte, so a final
  // E9 gives 0xE9.
  if (length == 0 || length > end - p) {
    ++p;
    return c;
  }
  uint32_t code = length == 1 ? c : c & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    // Only the lead byte is consumed, so the byte that broke the sequence is decoded afresh by the
    // next call.
    if ((s[i] & 0xC0) != 0x80) {
      ++p;
      return c;
    }
    code = (code << 6) | (s[i] & 0x3F);
  }
  p += length;
  return code;
}
