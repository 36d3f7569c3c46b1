// Writes the palettes the installation comes with, each a packed palette file of the shared
// folder: the 6-level RGB cube, the CMYK mixes of 0, 50 and 100 percent, the grey percentages,
// the 4-level RGB cube, the 16 VGA colours, twelve hues at four lightnesses, the pastel tints
// of the 3-level cube over white, the standard 236 colours (the 6-level cube and 20 greys), a
// warm and a cool ramp; and the custom palette a user starts with, the 16 basic colours.
// Usage: limner-palettes <shared folder>
#include <cstdio>
#include <string>
#include <vector>

#include "color/color_rec.h"
#include "color/pal_file.h"

namespace {

struct Named {
  ColorRec color;
  std::string name;
};
using Palette = std::vector<Named>;

std::string Text(const char* format, int a, int b = 0, int c = 0, int d = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b, c, d);
  return text;
}

// RGB is stored blue, green, red.
Named Rgb(int red, int green, int blue, std::string name) {
  return {ClrPlain(CLR_RGB, blue, green, red, 0), std::move(name)};
}

Named RgbByValue(int red, int green, int blue) {
  return Rgb(red, green, blue, Text("%d %d %d", red, green, blue));
}

Palette Cube(int levels) {
  Palette p;
  for (int r = 0; r < levels; ++r)
    for (int g = 0; g < levels; ++g)
      for (int b = 0; b < levels; ++b) {
        const int top = levels - 1;
        p.push_back(RgbByValue(r * 255 / top, g * 255 / top, b * 255 / top));
      }
  return p;
}

Palette CmykMixes() {
  Palette p;
  for (int c = 0; c <= 100; c += 50)
    for (int m = 0; m <= 100; m += 50)
      for (int y = 0; y <= 100; y += 50)
        for (int k = 0; k <= 100; k += 50)
          p.push_back({ClrPlain(CLR_CMYK_PERCENT, c, m, y, k), Text("C%d M%d Y%d K%d", c, m, y, k)});
  return p;
}

Palette Greys() {
  Palette p;
  for (int k = 0; k <= 100; ++k)
    p.push_back({ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, k), Text("%d%%", k)});
  return p;
}

Palette Vga() {
  return {Rgb(0, 0, 0, "Black"),        Rgb(128, 0, 0, "Maroon"),   Rgb(0, 128, 0, "Green"),
          Rgb(128, 128, 0, "Olive"),    Rgb(0, 0, 128, "Navy"),     Rgb(128, 0, 128, "Purple"),
          Rgb(0, 128, 128, "Teal"),     Rgb(192, 192, 192, "Silver"), Rgb(128, 128, 128, "Grey"),
          Rgb(255, 0, 0, "Red"),        Rgb(0, 255, 0, "Lime"),     Rgb(255, 255, 0, "Yellow"),
          Rgb(0, 0, 255, "Blue"),       Rgb(255, 0, 255, "Fuchsia"), Rgb(0, 255, 255, "Aqua"),
          Rgb(255, 255, 255, "White")};
}

// HLS: the 16-bit hue, then lightness and saturation.
Palette Hues() {
  constexpr int LIGHTNESS[] = {25, 40, 60, 75};
  Palette p;
  for (int percent : LIGHTNESS)
    for (int hue = 0; hue < 360; hue += 30) {
      ColorRec c = ClrPlain(CLR_HLS, 0, 0, percent * 255 / 100, 255);
      ClrSetWord(&c, 0, hue);
      p.push_back({c, Text("%d L%d", hue, percent)});
    }
  return p;
}

Palette Pastels() {
  Palette p;
  for (const Named& n : Cube(3)) {
    const uint8_t* bgr = n.color.comp;
    const int r = 255 - (255 - bgr[2]) / 2, g = 255 - (255 - bgr[1]) / 2, b = 255 - (255 - bgr[0]) / 2;
    p.push_back(RgbByValue(r, g, b));
  }
  return p;
}

Palette Standard236() {
  Palette p = Cube(6);
  for (int k = 0; k < 20; ++k) {
    const int level = 255 * k / 19;
    p.push_back(Rgb(level, level, level, Text("Grey %d", level)));
  }
  return p;
}

// 32 steps through the stops, evenly over each of their spans.
Palette Ramp(const int (*stops)[3], int count, const char* format) {
  Palette p;
  constexpr int STEPS = 32;
  for (int i = 0; i < STEPS; ++i) {
    const int at = i * (count - 1) * 1000 / (STEPS - 1);
    const int span = at / 1000 < count - 1 ? at / 1000 : count - 2;
    const int f = at - span * 1000;
    int c[3];
    for (int k = 0; k < 3; ++k) c[k] = stops[span][k] + (stops[span + 1][k] - stops[span][k]) * f / 1000;
    p.push_back(Rgb(c[0], c[1], c[2], Text(format, i + 1)));
  }
  return p;
}

bool Write(const std::string& folder, const char* name, const Palette& palette) {
  std::string bytes = {char(PAL_MARK_CURRENT & 255), char(PAL_MARK_CURRENT >> 8),
                       char(palette.size() & 255), char(palette.size() >> 8)};
  for (const Named& n : palette) {
    uint8_t stored[PAL_ENTRY_MAX_BYTES];
    bytes.append(reinterpret_cast<char*>(stored), size_t(PalEncodeEntry(n.color, n.name.c_str(), stored)));
  }
  const std::string path = folder + "/" + name;
  FILE* file = std::fopen(path.c_str(), "wb");
  const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (file && std::fclose(file) != 0) return false;
  if (!written) std::fprintf(stderr, "limner-palettes: cannot write %s\n", path.c_str());
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: limner-palettes <shared folder>\n");
    return 2;
  }
  constexpr int WARM[][3] = {{96, 0, 0}, {224, 48, 0}, {255, 160, 0}, {255, 240, 176}};
  constexpr int COOL[][3] = {{0, 0, 96}, {0, 72, 224}, {0, 192, 255}, {200, 255, 255}};
  const std::string folder = argv[1];
  const bool all = Write(folder, "rgb216.pal", Cube(6)) && Write(folder, "cmyk81.pal", CmykMixes()) &&
                   Write(folder, "grey101.pal", Greys()) && Write(folder, "rgb64.pal", Cube(4)) &&
                   Write(folder, "vga16.pal", Vga()) && Write(folder, "hues48.pal", Hues()) &&
                   Write(folder, "pastels27.pal", Pastels()) &&
                   Write(folder, "standard236.pal", Standard236()) &&
                   Write(folder, "warm32.pal", Ramp(WARM, 4, "Warm %d")) &&
                   Write(folder, "cool32.pal", Ramp(COOL, 4, "Cool %d")) &&
                   Write(folder, "custom.pal", Vga());
  return all ? 0 : 1;
}
