/*
 * Lights an image row by row and builds the height map that gives its surface relief.
 * FxLightingRender turns the elements into Light records once, puts them with the rects and scales
 * in a Lit, and runs LitBlock over the destination's blocks. LitBlock reads source rows, copies
 * what lies outside the work rect and hands the rest to LightRun. The blocks share the Lit and
 * only read it, while row buffers and sums belong to one block. Rows count upwards from the
 * bottom, so y points up in heights, places and directions.
 */
#include "effects/engine/lighting.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "effects/engine/fx_progress.h"
#include "effects/engine/fx_run.h"
#include "raster/cache/tile.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"

namespace {

constexpr double DEGREE = 3.14159265358979323846 / 180;

// One light prepared for the pixels: its colour weights per byte of the pixel (B, G, R, or the
// grey), where it is, and for spot lights the axis and cone.
struct Light {
  int32_t kind;
  double k[3];
  double highlight;  // level5 / 100
  double x, y, z;    // a spot's or point's place; a directional light's direction
  double hx, hy, hz; // a directional light's half vector to the viewer above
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

// The heights of a row of `bpp`-byte pixels: byte `at`, or, of B, G, R pixels, the luminance
// of FxPixelLuminance when `at` is -1.
void TakeHeights(const uint8_t* p, int32_t bpp, int32_t at, int32_t w, uint8_t* out) {
  for (int32_t i = 0; i < w; ++i, p += bpp)
    out[i] = uint8_t(at < 0 ? (30 * p[2] + 59 * p[1] + 11 * p[0]) / 100 : p[at]);
}

// A box average of radius r along one axis of a w x h plane (step 1 along rows, or w along
// columns), the window cut to the plane: (sum + n / 2) / n.
void BoxPass(const uint8_t* in, uint8_t* out, int32_t lines, int32_t length, int64_t step,
             int64_t lineStep, int32_t r) {
  // The sum starts with the first r bytes, then adds the byte entering the window and drops the
  // one leaving it, so the cost per byte does not grow with r. With r 1 the bytes 10, 20, 60 give
  // 31 / 2 = 15, 91 / 3 = 30 and 81 / 2 = 40. `in` and `out` must be different planes, or averaged
  // bytes would be subtracted later.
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
    const double inverse = 1 / n;
    *x *= inverse;
    *y *= inverse;
    *z *= inverse;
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
    // This vector points from the surface to the light. Angle 0 is up the image and 90 to the
    // right; elevation 90 gives (0, 0, 1), straight overhead.
    l.x = sa * ce;
    l.y = ca * ce;
    l.z = se;
    l.hx = l.x;
    l.hy = l.y;
    // Adding 1 to z adds the viewer's direction (0, 0, 1); the normalised sum lies halfway between
    // light and viewer.
    l.hz = l.z + 1;
    Normalise(&l.hx, &l.hy, &l.hz);
  } else if (e.kind != FX_LIGHT_AMBIENT) {
    l.x = e.posX * width;
    // posY counts down from the top, y up from the bottom: 1/6 in an image 600 high gives y = 500.
    l.y = (1.0 - e.posY) * height;
    // The height follows the image's diagonal, so an element lights a small and a large image
    // alike: extent 75 puts it at 0.375 of the diagonal.
    l.z = e.extent / 200.0 * std::sqrt(width * width + height * height);
    l.ax = sa * ce;
    l.ay = ca * ce;
    l.az = -se;
    // level3 is the full cone angle: 90 gives cos 45 = 0.707, and a pixel is inside while its own
    // cosine is no smaller.
    l.cosHalf = std::cos(e.level3 / 2.0 * DEGREE);
    l.focus = e.level4 / 10.0;
  }
  return l;
}

// A row's work: the unit normals and each channel's diffuse and shine sums, pixel by pixel.
struct RowWork {
  // diffuse and shine hold up to three channels one after another, each `count` long in LightRun,
  // so a run must not be longer than this width.
  std::vector<double> nx, ny, nz, diffuse, shine;
  explicit RowWork(int32_t width)
      : nx(size_t(width)), ny(size_t(width)), nz(size_t(width)), diffuse(3 * size_t(width)),
        shine(3 * size_t(width)) {}
};

// `count` source pixels from (x, y) on lit into `out`, light by light over the whole run so that
// each pass is one plain loop.
template <int BPP>
void LightRun(const Lit& t, RowWork& r, int32_t x, int32_t y, int32_t count, const uint8_t* in,
              uint8_t* out) {
  double *nx = r.nx.data(), *ny = r.ny.data(), *nz = r.nz.data();
  // The surface's normals: flat, or from the heights around each pixel.
  std::fill(nx, nx + count, 0.0);
  std::fill(ny, ny + count, 0.0);
  std::fill(nz, nz + count, 1.0);
  const FxBumpMap* m = t.bump;
  if (m && y >= m->rect.bottom && y <= m->rect.top) {
    const int32_t j = y - m->rect.bottom;
    const uint8_t* row = m->heights + int64_t{j} * m->width;
    const uint8_t* up = j + 1 < m->height ? row + m->width : row;
    const uint8_t* down = j > 0 ? row - m->width : row;
    // Pixels beside the map keep the flat normal; when the run misses the map, `from` equals `to`
    // and the loop does nothing.
    const int32_t from = std::clamp(m->rect.x0 - x, 0, count);
    const int32_t to = std::clamp(m->rect.x1 - x + 1, from, count);
    for (int32_t k = from; k < to; ++k) {
      const int32_t i = x + k - m->rect.x0;
      // At the map's edge the pixel itself stands in for the missing neighbour, so no read leaves
      // the plane.
      const int32_t left = i > 0 ? i - 1 : 0, right = i + 1 < m->width ? i + 1 : m->width - 1;
      // The normal leans away from the rise. With slope 2 (sharedLevel1 50) and a rise of 255 from
      // left to right, nx is -255 against nz 255: tilted 45 degrees to the left.
      nx[k] = -t.slope * (row[right] - row[left]) / 2.0;
      ny[k] = -t.slope * (up[i] - down[i]) / 2.0;
      nz[k] = 255;
      Normalise(&nx[k], &ny[k], &nz[k]);
    }
  }
  double* diffuse[BPP];
  double* shine[BPP];
  for (int c = 0; c < BPP; ++c) {
    diffuse[c] = r.diffuse.data() + size_t(c) * count;
    shine[c] = r.shine.data() + size_t(c) * count;
    std::fill(diffuse[c], diffuse[c] + count, 0.0);
    std::fill(shine[c], shine[c] + count, 0.0);
  }
  for (const Light& l : t.lights) {
    if (l.kind == FX_LIGHT_AMBIENT) {
      for (int c = 0; c < BPP; ++c)
        for (int32_t k = 0; k < count; ++k) diffuse[c][k] += l.k[c];
      continue;
    }
    if (l.kind == FX_LIGHT_DIRECTIONAL) {
      for (int32_t k = 0; k < count; ++k) {
        const double d = std::max(0.0, nx[k] * l.x + ny[k] * l.y + nz[k] * l.z) * 1.0;
        for (int c = 0; c < BPP; ++c) diffuse[c][k] += d * l.k[c];
      }
      // A light without highlight adds nothing to the shine.
      if (l.highlight == 0) continue;
      for (int32_t k = 0; k < count; ++k) {
        const double s = l.highlight * 255 *
                         Pow16(std::max(0.0, nx[k] * l.hx + ny[k] * l.hy + nz[k] * l.hz));
        for (int c = 0; c < BPP; ++c) shine[c][k] += s * l.k[c];
      }
      continue;
    }
    for (int32_t k = 0; k < count; ++k) {
      double lx = l.x - (x + k), ly = l.y - y, lz = l.z, spot = 1;
      Normalise(&lx, &ly, &lz);
      if (l.kind == FX_LIGHT_SPOT) {
        // (lx, ly, lz) points from the pixel to the light, so the minus gives the cosine between
        // the axis and the ray to the pixel. A larger level4 narrows the beam within the cone: a
        // cosine of 0.9 at level4 67 gives 0.9 to the power 6.7, about 0.49.
        const double along = -(lx * l.ax + ly * l.ay + lz * l.az);
        spot = along < l.cosHalf ? 0 : std::pow(along, l.focus);
      }
      const double d = std::max(0.0, nx[k] * lx + ny[k] * ly + nz[k] * lz) * spot;
      for (int c = 0; c < BPP; ++c) diffuse[c][k] += d * l.k[c];
      if (l.highlight == 0) continue;
      double hx = lx, hy = ly, hz = lz + 1;
      Normalise(&hx, &hy, &hz);
      const double s =
          l.highlight * 255 * Pow16(std::max(0.0, nx[k] * hx + ny[k] * hy + nz[k] * hz));
      for (int c = 0; c < BPP; ++c) shine[c][k] += s * l.k[c];
    }
  }
  for (int32_t k = 0; k < count; ++k)
    for (int c = 0; c < BPP; ++c) {
      // Diffuse light scales the pixel, while shine is added on top and so shows even on black.
      // Byte 200 at surface 1 under white ambient light of level2 35 gives 70. Adding 0.5 after
      // the clamp rounds without passing 255.
      const double v = in[k * BPP + c] * t.surface * diffuse[c][k] + shine[c][k];
      out[k * BPP + c] = uint8_t(std::clamp(v, 0.0, 255.0) + 0.5);
    }
}

int LitBlock(const FxJobRun* run, int32_t index, EffectDesc*, FxProgress* progress) {
  const auto* t = static_cast<const Lit*>(run->data);
  const FxBlock& block = t->list.blocks[index];
  const int32_t w = RectWidth(block.area), h = RectHeight(block.area);
  std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[size_t(w) * t->bpp]);
  std::unique_ptr<RowWork> work(new (std::nothrow) RowWork(w));
  // The lock is tried last, so a failed allocation returns with no tile locked. From here on each
  // path reaches TileUnlock.
  if (!row || !work || !TileLockForWrite(block.tile)) return FX_NO_MEMORY;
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
    // The part of the row inside the work rect is lit, the rest copied.
    const int32_t b = t->bpp;
    // On rows outside the work rect both stay at w and the first memcpy takes the whole row. With
    // x0 100, w 64 and work 120 to 139, lo is 20 and hi 40.
    int32_t lo = w, hi = w;
    if (y >= t->work.bottom && y <= t->work.top) {
      lo = std::clamp(t->work.x0 - x0, 0, w);
      hi = std::clamp(t->work.x1 - x0 + 1, lo, w);
    }
    std::memcpy(out, row.get(), size_t(lo) * b);
    if (b == 3) {
      LightRun<3>(*t, *work, x0 + lo, y, hi - lo, row.get() + int64_t{lo} * 3,
                  out + int64_t{lo} * 3);
    } else {
      LightRun<1>(*t, *work, x0 + lo, y, hi - lo, row.get() + lo, out + lo);
    }
    std::memcpy(out + int64_t{hi} * b, row.get() + int64_t{hi} * b, size_t(w - hi) * b);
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
  // Whole division: smoothing 45 gives radius 4, and anything below 10 leaves the heights
  // unsmoothed.
  const int32_t r = std::clamp(smoothing, 0, 1000) / 10;
  std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[size_t(w) * bpp]);
  std::unique_ptr<uint8_t[]> plane(new (std::nothrow) uint8_t[size_t(w) * h]);
  std::unique_ptr<uint8_t[]> spare(r > 0 ? new (std::nothrow) uint8_t[size_t(w) * h] : nullptr);
  auto* map = new (std::nothrow) FxBumpMap{area, w, h, nullptr};
  // The map's heights stay null until the plane is handed over at the end, so a failure has just
  // the map to delete.
  if (!row || !plane || (r > 0 && !spare) || !map) {
    delete map;
    return nullptr;
  }
  for (int32_t j = 0; j < h; ++j) {
    uint8_t* out = plane.get() + int64_t{j} * w;
    if (!TileGetRow(bpp == 1 ? out : row.get(), area.x0, area.bottom + j, w, image)) {
      delete map;
      return nullptr;
    }
    if (bpp > 1) TakeHeights(row.get(), bpp, at, w, out);
  }
  if (r > 0) {
    // Rows are averaged into the spare plane and columns back into the first, which is the one
    // handed over below. Together the passes average over a square.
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
  // Places and heights come from the whole source image, not from the rect, so a part rendered
  // alone is lit as it would be within the full image.
  for (int32_t i = 0; i < count; ++i)
    t.lights.push_back(Prepare(elements[i], type, src->width, src->height));
  EffectDesc* desc = FxCreate(0, type);
  if (!desc) return FX_NO_MEMORY;
  if (progress && !progress->callback) progress = nullptr;
  FxProgressPrepare(progress);
  // An image lit onto itself reads a duplicate as it was.
  ImageHeader* copy = dst == src ? ImgDuplicate(src) : nullptr;
  // This result stands when the duplicate cannot be made. The duplicate matters where the two
  // rects differ: a block could otherwise read pixels that another had already lit.
  int result = FX_NO_MEMORY;
  if (dst != src || copy) {
    if (copy) t.src = copy;
    result = FxRunBlocks(&t.list, dst, dstRect, false, desc, progress, LitBlock, nullptr, &t);
  }
  ImgFree(copy);
  FxFree(desc);
  return result;
}
