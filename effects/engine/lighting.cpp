#include "effects/engine/lighting.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "effects/engine/fx_helpers.h"
#include "effects/engine/fx_progress.h"
#include "effects/engine/fx_run.h"
#include "raster/cache/tile.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/transfer.h"

namespace {

constexpr double DEGREE = 3.14159265358979323846 / 180;

// One light prepared for the pixels: its colour weights per byte of the pixel (B, G, R, or the
// grey), where it is, and for spot lights the axis and cone.
struct Light {
  int32_t kind;
  double k[3];
  double highlight;  // level5 / 100
  double x, y, z;    // a spot's or point's place; a directional light's direction
  double ax, ay, az; // a spot's axis
  double cosHalf;    // a spot's half cone
  double focus;      // level4 / 10
};

struct Lit {
  const ImageHeader* src;
  RectL work;
  int32_t dx, dy;  // source minus destination
  int32_t bpp;
  double surface;  // sharedLevel3 / 100
  double slope;    // sharedLevel1 / 25
  const FxBumpMap* bump;
  std::vector<Light> lights;
  FxBlockList list;
};

// The heights of a block of bytes: rows of `stride` bytes of `bpp`-byte pixels, byte `at`
// (or the luminance when `at` is -1).
void TakeHeights(const uint8_t* rows, int32_t stride, int32_t bpp, int32_t at, int32_t type,
                 int32_t w, int32_t h, uint8_t* out) {
  for (int32_t j = 0; j < h; ++j) {
    const uint8_t* p = rows + int64_t{j} * stride;
    for (int32_t i = 0; i < w; ++i, p += bpp)
      out[int64_t{j} * w + i] = uint8_t(at < 0 ? FxPixelLuminance(p, type) : p[at]);
  }
}

// A box average of radius r along one axis of a w x h plane (step 1 along rows, or w along
// columns), the window cut to the plane: (sum + n / 2) / n.
void BoxPass(const uint8_t* in, uint8_t* out, int32_t lines, int32_t length, int64_t step,
             int64_t lineStep, int32_t r) {
  for (int32_t l = 0; l < lines; ++l) {
    const uint8_t* a = in + l * lineStep;
    uint8_t* b = out + l * lineStep;
    int32_t sum = 0;
    for (int32_t i = 0; i < std::min(r, length); ++i) sum += a[i * step];
    for (int32_t i = 0; i < length; ++i) {
      if (i + r < length) sum += a[(i + r) * step];
      if (i - r - 1 >= 0) sum -= a[(i - r - 1) * step];
      const int32_t n = std::min(i + r, length - 1) - std::max(i - r, 0) + 1;
      b[i * step] = uint8_t((sum + n / 2) / n);
    }
  }
}

void Normalise(double* x, double* y, double* z) {
  const double n = std::sqrt(*x * *x + *y * *y + *z * *z);
  if (n > 0) {
    *x /= n;
    *y /= n;
    *z /= n;
  }
}

double Pow16(double v) {
  v *= v;
  v *= v;
  v *= v;
  return v * v;
}

Light Prepare(const FxElementRec& e, int32_t type, double width, double height) {
  Light l = {};
  l.kind = e.kind;
  int32_t rgb[3];
  FxElementRgb(e.colour, rgb);
  const double level = e.level2 / 100.0;
  if (type == IMG_RGB24) {
    for (int c = 0; c < 3; ++c) l.k[c] = rgb[2 - c] / 255.0 * level;  // B, G, R
  } else {
    l.k[0] = (299 * rgb[0] + 587 * rgb[1] + 114 * rgb[2]) / 1000 / 255.0 * level;
  }
  l.highlight = e.level5 / 100.0;
  const double a = e.angle * DEGREE, el = e.level1 * DEGREE;
  const double sa = std::sin(a), ca = std::cos(a), se = std::sin(el), ce = std::cos(el);
  if (e.kind == FX_LIGHT_DIRECTIONAL) {
    l.x = sa * ce;
    l.y = ca * ce;
    l.z = se;
  } else if (e.kind != FX_LIGHT_AMBIENT) {
    l.x = e.posX * width;
    l.y = (1.0 - e.posY) * height;
    l.z = e.extent / 200.0 * std::sqrt(width * width + height * height);
    l.ax = sa * ce;
    l.ay = ca * ce;
    l.az = -se;
    l.cosHalf = std::cos(e.level3 / 2.0 * DEGREE);
    l.focus = e.level4 / 10.0;
  }
  return l;
}

// The height at (x, y), held to the map's rect.
inline int32_t HeightAt(const FxBumpMap* m, int32_t x, int32_t y) {
  x = std::clamp(x, m->rect.x0, m->rect.x1);
  y = std::clamp(y, m->rect.bottom, m->rect.top);
  return m->heights[int64_t{y - m->rect.bottom} * m->width + (x - m->rect.x0)];
}

// One source pixel at (x, y) lit into `out`.
void LightPixel(const Lit& t, int32_t x, int32_t y, const uint8_t* in, uint8_t* out) {
  double nx = 0, ny = 0, nz = 1;
  const FxBumpMap* m = t.bump;
  if (m && x >= m->rect.x0 && x <= m->rect.x1 && y >= m->rect.bottom && y <= m->rect.top) {
    nx = -t.slope * (HeightAt(m, x + 1, y) - HeightAt(m, x - 1, y)) / 2.0;
    ny = -t.slope * (HeightAt(m, x, y + 1) - HeightAt(m, x, y - 1)) / 2.0;
    nz = 255;
    Normalise(&nx, &ny, &nz);
  }
  double diffuse[3] = {0, 0, 0}, shine[3] = {0, 0, 0};
  for (const Light& l : t.lights) {
    if (l.kind == FX_LIGHT_AMBIENT) {
      for (int c = 0; c < t.bpp; ++c) diffuse[c] += l.k[c];
      continue;
    }
    double lx = l.x, ly = l.y, lz = l.z, spot = 1;
    if (l.kind != FX_LIGHT_DIRECTIONAL) {
      lx -= x;
      ly -= y;
      Normalise(&lx, &ly, &lz);
      if (l.kind == FX_LIGHT_SPOT) {
        const double along = -(lx * l.ax + ly * l.ay + lz * l.az);
        spot = along < l.cosHalf ? 0 : std::pow(along, l.focus);
      }
    }
    const double d = std::max(0.0, nx * lx + ny * ly + nz * lz) * spot;
    double hx = lx, hy = ly, hz = lz + 1;
    Normalise(&hx, &hy, &hz);
    const double s = l.highlight * 255 * Pow16(std::max(0.0, nx * hx + ny * hy + nz * hz));
    for (int c = 0; c < t.bpp; ++c) {
      diffuse[c] += d * l.k[c];
      shine[c] += s * l.k[c];
    }
  }
  for (int c = 0; c < t.bpp; ++c) {
    const double v = in[c] * t.surface * diffuse[c] + shine[c];
    out[c] = uint8_t(std::clamp(v, 0.0, 255.0) + 0.5);
  }
}

int LitBlock(const FxJobRun* run, int32_t index, EffectDesc*, FxProgress* progress) {
  const auto* t = static_cast<const Lit*>(run->data);
  const FxBlock& block = t->list.blocks[index];
  const int32_t w = RectWidth(block.area), h = RectHeight(block.area);
  std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[size_t(w) * t->bpp]);
  if (!row || !TileLockForWrite(block.tile)) return FX_NO_MEMORY;
  FxKernelProgress k;
  FxKernelBegin(&k, progress, uint32_t(h));
  int result = FX_DONE;
  for (int32_t j = 0; j < h && !result; ++j) {
    const int32_t y = block.area.bottom + j + t->dy, x0 = block.area.x0 + t->dx;
    uint8_t* out = TileRowAddress(block.tile, block.area.bottom + j) +
                   int64_t{block.area.x0 - block.tile->rect.x0} * t->bpp;
    if (!TileGetRow(row.get(), x0, y, w, t->src)) {
      result = FX_NO_MEMORY;
      break;
    }
    const bool inRow = y >= t->work.bottom && y <= t->work.top;
    for (int32_t i = 0; i < w; ++i) {
      const int32_t x = x0 + i;
      const uint8_t* in = row.get() + int64_t{i} * t->bpp;
      if (inRow && x >= t->work.x0 && x <= t->work.x1) {
        LightPixel(*t, x, y, in, out + int64_t{i} * t->bpp);
      } else {
        std::memcpy(out + int64_t{i} * t->bpp, in, size_t(t->bpp));
      }
    }
    if (!FxKernelAt(&k, uint32_t(j + 1))) result = FX_CANCELLED;
  }
  if (!TileUnlock(block.tile) && !result) result = FX_NO_MEMORY;
  return result;
}

}  // namespace

FxBumpMap* FxBumpMapBuild(const ImageHeader* image, const RectL* rect, int32_t code,
                          int32_t smoothing) {
  if (!image || !rect) return nullptr;
  int32_t at;
  if (image->type == IMG_RGB24 && code >= 1 && code <= 4) {
    at = code == 1 ? -1 : 4 - code;  // red is byte 2, green 1, blue 0
  } else if ((image->type == IMG_GRAY8 || image->type == IMG_MASK8) && code == 1) {
    at = 0;
  } else {
    return nullptr;
  }
  RectL whole, area;
  RectOfImage(&whole, image);
  RectIntersect(&area, rect, &whole);
  if (RectIsEmpty(&area)) return nullptr;
  const int32_t w = RectWidth(area), h = RectHeight(area), bpp = ImgBytesPerPixel(image->type);
  const int32_t stride = (w * bpp + 3) & ~3;
  std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[size_t(stride) * h]);
  std::unique_ptr<uint8_t[]> plane(new (std::nothrow) uint8_t[size_t(w) * h]);
  std::unique_ptr<uint8_t[]> spare(new (std::nothrow) uint8_t[size_t(w) * h]);
  auto* map = new (std::nothrow) FxBumpMap{area, w, h, nullptr};
  if (!pixels || !plane || !spare || !map) {
    delete map;
    return nullptr;
  }
  ImgReadRequest read = {const_cast<ImageHeader*>(image), area.x0, area.bottom, w, h,
                         pixels.get()};
  if (!ImgReadRect(&read)) {
    delete map;
    return nullptr;
  }
  TakeHeights(pixels.get(), stride, bpp, at, image->type, w, h, plane.get());
  if (const int32_t r = std::clamp(smoothing, 0, 1000) / 10; r > 0) {
    BoxPass(plane.get(), spare.get(), h, w, 1, w, r);
    BoxPass(spare.get(), plane.get(), w, h, w, 1, r);
  }
  map->heights = plane.release();
  return map;
}

void FxBumpMapFree(FxBumpMap* map) {
  if (!map) return;
  delete[] map->heights;
  delete map;
}

int FxLightingRender(ImageHeader* dst, const RectL* dstRect, const ImageHeader* src,
                     const RectL* srcRect, const RectL* work, FxProgress* progress,
                     const FxElementRec* elements, int32_t count,
                     const FxElementShared& shared, const FxBumpMap* bump) {
  if (!dst || !src || !dstRect || !srcRect || !work) return FX_DONE;
  const int32_t type = src->type;
  if ((type != IMG_RGB24 && type != IMG_GRAY8 && type != IMG_MASK8) || dst->type != type ||
      count < 0 || count > FX_MAX_ELEMENTS || (count > 0 && !elements)) {
    return FX_UNSUPPORTED;
  }
  Lit t = {};
  t.src = src;
  t.work = *work;
  t.dx = srcRect->x0 - dstRect->x0;
  t.dy = srcRect->bottom - dstRect->bottom;
  t.bpp = ImgBytesPerPixel(type);
  t.bump = bump;
  t.surface = shared.sharedLevel3 / 100.0;
  t.slope = shared.sharedLevel1 / 25.0;
  t.lights.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i)
    t.lights.push_back(Prepare(elements[i], type, src->width, src->height));
  EffectDesc* desc = FxCreate(0, type);
  if (!desc) return FX_NO_MEMORY;
  if (progress && !progress->callback) progress = nullptr;
  FxProgressPrepare(progress);
  // An image lit onto itself reads a duplicate as it was.
  ImageHeader* copy = dst == src ? ImgDuplicate(src) : nullptr;
  int result = FX_NO_MEMORY;
  if (dst != src || copy) {
    if (copy) t.src = copy;
    result = FxRunBlocks(&t.list, dst, dstRect, false, desc, progress, LitBlock, nullptr, &t);
  }
  ImgFree(copy);
  FxFree(desc);
  return result;
}
