/*
 * Fills lighting elements with starting values, turns their colours into red, green and blue, and
 * writes and reads an element as a line of text. The writer and the reader keep the same field
 * order in two separate lists, so a change to one needs the same change to the other. The reader
 * works on copies and stores them at the end, so a bad line leaves the caller's records as they
 * were.
 */
#include "effects/engine/light_elements.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "color/convert.h"

namespace {

const ColorRec WHITE = ClrPlain(CLR_RGB, 255, 255, 255, 0);

// The values of a kind in record order: position, extent, angle, levels 1 to 5; and its
// surface: level 3, source, levels 1 and 2.
struct KindDefaults {
  float posX, posY;
  int32_t extent, angle, level[5];
  FxElementShared surface;
};
constexpr KindDefaults AMBIENT = {0.5f, 0.5f, 75, 0, {90, 35, 180, 100, 0}, {0, 0, 0, 100}};
// The inner braces follow the order of FxElementShared: source 0, sharedLevel1 50, sharedLevel2 0,
// sharedLevel3 100.
constexpr KindDefaults PLACED = {0.1f, 1.0f / 6, 75, 135, {45, 100, 90, 67, 30}, {0, 50, 0, 100}};

// A whole number of the line at `*p`, then its separator; false when there is none.
bool ReadInt(const char** p, int32_t* out) {
  char* end;
  // strtol reports overflow through errno and does not clear it on success, so an old error would
  // refuse a good number.
  errno = 0;
  const long v = std::strtol(*p, &end, 10);
  if (end == *p || errno || v < INT32_MIN || v > INT32_MAX) return false;
  *out = int32_t(v);
  *p = end;
  return true;
}

bool ReadReal(const char** p, float* out) {
  char* end;
  const double v = std::strtod(*p, &end);
  // A number too large for a double comes back infinite and is refused here, like a written "inf"
  // or "nan".
  if (end == *p || !std::isfinite(v) || std::fabs(v) > 1e6) return false;
  *out = float(v);
  *p = end;
  return true;
}

// Past the ", " (spaces optional) between two numbers.
bool Separator(const char** p) {
  while (**p == ' ') ++*p;
  if (**p != ',') return false;
  ++*p;
  while (**p == ' ') ++*p;
  return true;
}

}  // namespace

// sharedRef is left as it was; FxElementDefaultSetup sets it after calling this.
void FxElementDefaults(FxElementRec* e, int32_t kind, FxElementShared* shared) {
  const KindDefaults& d = kind == FX_LIGHT_AMBIENT ? AMBIENT : PLACED;
  e->kind = kind;
  e->extent = d.extent;
  e->colour = WHITE;
  e->angle = d.angle;
  e->level1 = d.level[0];
  e->level2 = d.level[1];
  e->level3 = d.level[2];
  e->level4 = d.level[3];
  e->level5 = d.level[4];
  e->posX = d.posX;
  e->posY = d.posY;
  if (!shared) return;
  *shared = d.surface;
  // The directional light embosses the image's own luminance.
  if (kind == FX_LIGHT_DIRECTIONAL) shared->source = 1;
}

void FxElementDefaultSetup(FxElementRec* elements, int32_t* count, FxElementShared* shared) {
  // The ambient surface is not asked for, since the spot's would overwrite it. `elements` needs
  // room for two, and both keep a pointer to `shared`, which must outlive them.
  FxElementDefaults(&elements[0], FX_LIGHT_AMBIENT, nullptr);
  FxElementDefaults(&elements[1], FX_LIGHT_SPOT, shared);
  elements[0].sharedRef = elements[1].sharedRef = shared;
  *count = 2;
}

void FxElementRgb(const ColorRec& colour, int32_t rgb[3]) {
  if (colour.model == CLR_GRAY) {
    rgb[0] = rgb[1] = rgb[2] = colour.comp[0];
    return;
  }
  ColorRec c;
  ClrConvert(&c, CLR_RGB, &colour);
  // RGB records hold blue first, so comp[2] is red.
  rgb[0] = c.comp[2];
  rgb[1] = c.comp[1];
  rgb[2] = c.comp[0];
}

int FxElementFormat(const FxElementRec& e, const FxElementShared& s, char* out, int size) {
  int32_t rgb[3];
  FxElementRgb(e.colour, rgb);
  const int n = std::snprintf(out, size_t(size),
                              "%d, %.6f, %.6f, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, "
                              "%d, %d",
                              e.kind, double(e.posX), double(e.posY), e.extent, e.angle, e.level1,
                              e.level2, e.level3, s.sharedLevel3, e.level4, s.source,
                              s.sharedLevel1, e.level5, s.sharedLevel2, rgb[0], rgb[1], rgb[2]);
  // snprintf answers the length the full text needs, so n equal to size already means a cut line:
  // the terminator takes one byte.
  return n > 0 && n < size ? n : 0;
}

bool FxElementParse(const char* line, bool grey, FxElementRec* element, FxElementShared* shared) {
  FxElementRec e = *element;
  FxElementShared s = *shared;
  int32_t rgb[3];
  int32_t* ints[] = {&e.extent,       &e.angle,   &e.level1,       &e.level2,
                     &e.level3,       &s.sharedLevel3, &e.level4,  &s.source,
                     &s.sharedLevel1, &e.level5,  &s.sharedLevel2, &rgb[0],
                     &rgb[1],         &rgb[2]};
  const char* p = line;
  while (*p == ' ') ++p;
  if (!ReadInt(&p, &e.kind) || !Separator(&p) || !ReadReal(&p, &e.posX) || !Separator(&p) ||
      !ReadReal(&p, &e.posY)) {
    return false;
  }
  for (int32_t* field : ints)
    if (!Separator(&p) || !ReadInt(&p, field)) return false;
  while (*p == ' ') ++p;
  if (*p || e.kind < FX_LIGHT_AMBIENT || e.kind > FX_LIGHT_DIRECTIONAL) return false;
  for (int32_t v : rgb)
    if (v < 0 || v > 255) return false;
  // Integer division drops the fraction: pure red gives 299 * 255 / 1000 = 76.
  e.colour = grey ? ClrPlain(CLR_GRAY, (299 * rgb[0] + 587 * rgb[1] + 114 * rgb[2]) / 1000, 0, 0, 0)
                  : ClrPlain(CLR_RGB, rgb[2], rgb[1], rgb[0], 0);
  *element = e;
  *shared = s;
  return true;
}
