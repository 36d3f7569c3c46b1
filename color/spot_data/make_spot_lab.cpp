// Writes the Lab spot catalogue the installation comes with: 2023 colours of our own, a grid
// of seven lightnesses by seventeen red-green by seventeen yellow-blue steps of Lab, each
// named by its place on the grid ("L 56 a -12 b +24") and with the six ink percentages the
// program's own separation gives its colour.
// Usage: limner-spot-lab <output file>
#include <cstdio>
#include <string>

#include "color/color_rec.h"
#include "color/spot_lab.h"

namespace {

constexpr int LIGHTNESSES = 7;
constexpr int STEPS = 17;  // of a and of b
static_assert(LIGHTNESSES * STEPS * STEPS == CLR_SPOT_LAB_ENTRIES);

void PutU16(std::string* out, int v) {
  out->push_back(static_cast<char>(v & 0xFF));
  out->push_back(static_cast<char>(v >> 8 & 0xFF));
}

void PutI32(std::string* out, int32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>(static_cast<uint32_t>(v) >> 8 * i));
}

void PutEntry(std::string* out, int index) {
  const int lightness = 20 + 12 * (index / (STEPS * STEPS));  // L* 20 to 92
  const int a = -96 + 12 * (index / STEPS % STEPS);
  const int b = -96 + 12 * (index % STEPS);
  // L is stored on 0..255, a and b as signed bytes.
  const int l = (lightness * 255 + 50) / 100;
  const ColorRec lab = ClrPlain(CLR_LAB, l, static_cast<uint8_t>(a), static_cast<uint8_t>(b), 0);
  ClrSixInk inks;
  ClrToInkPercents(&inks, &lab);
  char name[32];
  const int length = std::snprintf(name, sizeof name, "L %d a %+d b %+d", lightness, a, b);
  PutI32(out, index + 1);
  for (uint8_t ink : inks.comp) PutI32(out, ink);
  PutI32(out, l);
  PutI32(out, a);
  PutI32(out, b);
  out->push_back(static_cast<char>(length));
  out->append(name, static_cast<size_t>(length));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: limner-spot-lab <output file>\n");
    return 2;
  }
  std::string bytes;
  PutU16(&bytes, CLR_SPOT_LAB_MAGIC);
  PutU16(&bytes, CLR_SPOT_LAB_ENTRIES);
  for (int i = 0; i < CLR_SPOT_LAB_ENTRIES; ++i) PutEntry(&bytes, i);
  FILE* file = std::fopen(argv[1], "wb");
  const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (file && std::fclose(file) != 0) return 1;
  if (!written) std::fprintf(stderr, "limner-spot-lab: cannot write %s\n", argv[1]);
  return written ? 0 : 1;
}
