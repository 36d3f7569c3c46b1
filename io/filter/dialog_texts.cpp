#include "io/filter/dialog_texts.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "foundation/res_string.h"
#include "raster/palettes/palette.h"

namespace {
constexpr unsigned STR_MEMORY_UNIT = 24933;
// Depth texts: 1 bit of black and white, 4 bits, 8 bits of grey levels, 8 bits of colours, 16
// and 24 bits, 32 bits; and 1 bit of two other colours (ID_STR_DEPTH_TWO_COLOURS).
constexpr unsigned STR_DEPTH_BW = 24924, STR_DEPTH_16 = 24925, STR_DEPTH_GREYS = 24926,
                   STR_DEPTH_256 = 24927, STR_DEPTH_TRUE = 24928, STR_DEPTH_ALPHA = 24929,
                   STR_DEPTH_TWO = 35343;

bool PaletteIsBlackAndWhite(const uint8_t* bgr, int count) {
  for (int i = 0; i < count && i < 2; ++i) {
    const uint8_t* e = bgr + 3 * i;
    const bool black = e[0] == 0 && e[1] == 0 && e[2] == 0;
    const bool white = e[0] == 255 && e[1] == 255 && e[2] == 255;
    if (!black && !white) return false;
  }
  return true;
}
}  // namespace

std::string FilterPattern(const char* filters, int count, int index) {
  if (filters == nullptr || index < 0 || index >= count) return "";
  const char* p = filters;
  for (int i = 0; i < index; ++i) {
    p += std::strlen(p) + 1;
    p += std::strlen(p) + 1;
  }
  return p + std::strlen(p) + 1;
}

std::string FilterExtension(const std::string& pattern) {
  if (pattern.size() < 2 || pattern[0] != '*' || pattern[1] != '.') return "";
  std::string extension = pattern.substr(1, 4);
  extension = extension.substr(0, extension.find(';'));
  if (extension.size() < 2 || extension.find_first_of("*?") != std::string::npos) return "";
  // The lists name patterns in capitals, which match without regard to case; names get the
  // extension in small letters.
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

bool PatternsHoldExtensionOf(const std::string& patterns, const char* name) {
  const char* dot = std::strrchr(name, '.');
  if (dot == nullptr || dot[1] == 0) return false;
  const std::string wanted = std::string("*") + dot;
  for (size_t at = 0; at <= patterns.size();) {
    const size_t end = std::min(patterns.find(';', at), patterns.size());
    if (strcasecmp(patterns.substr(at, end - at).c_str(), wanted.c_str()) == 0) return true;
    at = end + 1;
  }
  return false;
}

std::string PathFolderOf(const char* path) {
  const char* cut = std::strrchr(path, '/');
  const char* back = std::strrchr(path, '\\');
  if (back && (!cut || back > cut)) cut = back;
  if (cut == nullptr) return "";
  return cut == path ? std::string("/") : std::string(path, size_t(cut - path));
}

std::string PathCompact(const std::string& path, size_t width) {
  const size_t second = path.find('/', path.find('/') + 1);
  if (path.size() <= width || second == std::string::npos) return path;
  const std::string head = path.substr(0, second + 1) + "...";
  size_t rest = path.find('/', second + 1);
  if (rest == std::string::npos) return path;
  const size_t last = path.rfind('/');
  while (head.size() + path.size() - rest > width && rest < last) rest = path.find('/', rest + 1);
  return head + path.substr(rest);
}

std::string FormatThousands(uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::string MemoryText(int64_t bytes) {
  return FormatThousands(uint64_t(bytes < 0 ? 0 : bytes)) + " " + ResLoadString(STR_MEMORY_UNIT);
}

bool PaletteIsGreyRamp(const uint8_t* rgb, int count) {
  if (rgb == nullptr || count != 256) return false;
  PaletteRec* palette = PalCreate(PAL_COLORS, count);
  if (palette == nullptr) return false;
  for (int i = 0; i < count; ++i) PalSetEntry(palette, i, rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
  PalClassify(palette);
  const bool ramp = PalGetKind(palette) == PAL_GRAY_RAMP;
  PalFree(palette);
  return ramp;
}

unsigned DepthTextId(int bitsPerPixel, const uint8_t* bgr, int count) {
  if (bgr == nullptr) count = 0;
  switch (bitsPerPixel) {
    case 1: return PaletteIsBlackAndWhite(bgr, count) ? STR_DEPTH_BW : STR_DEPTH_TWO;
    case 4: return STR_DEPTH_16;
    case 8:
      if (count <= 0) return 0;
      return PaletteIsGreyRamp(bgr, count) ? STR_DEPTH_GREYS : STR_DEPTH_256;
    case 16:
    case 24: return STR_DEPTH_TRUE;
    case 32: return STR_DEPTH_ALPHA;
    default: return 0;
  }
}
