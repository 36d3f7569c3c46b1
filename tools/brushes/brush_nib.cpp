/*
 * Turns nib settings into a trimmed nib image, and that image into the mask of a single dab. Build
 * starts afresh and Rebuild changes chosen settings; both make the image through MakeImage and fit
 * the mask buffers to it. The setters and SetDabPosition record values and mark the mask stale,
 * and GetDabMask computes it again only then, so repeated dabs with equal settings cost nothing. A
 * nib must have been built before a mask can be had.
 */
#include "tools/brushes/brush_nib.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "raster/convert/convert.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/nib_dab.h"
#include "tools/brushes/nib_shapes.h"

IMPLEMENT_DYNAMIC(CBrushNib, CFwObject)

namespace {

constexpr int RESAMPLE_SMOOTH = 2;

// The one context every image nib is scaled and turned through, made on first use and kept.
DrawContext* NibTransformContext() {
  // The initializer runs once, so a failed creation is kept too, and image nibs then fail from
  // there on.
  static DrawContext* ctx = [] {
    DrawContext* made = CtxCreate();
    if (made) CtxSetResampleMode(made, RESAMPLE_SMOOTH);
    return made;
  }();
  return ctx;
}

void ReportNoMemory(int line) { ReportError(REPORT_CODE_GENERAL, __FILE__, line, nullptr, 0); }

void FreeImage(ImageHeader** image) {
  ImgFree(*image);
  *image = nullptr;
}

// A percentage as a level of 0..255.
uint8_t PercentLevel(int percent) { return uint8_t(std::clamp(percent * 255 / 100, 0, 255)); }

}  // namespace

// The source picture given to Build or Rebuild is not kept and so not freed here.
CBrushNib::~CBrushNib() {
  ImgFree(m_nibImage);
  ImgFree(m_texture);
  ImgFree(m_dabMask);
  MemFree(m_scratchRow);
  MemFree(m_softProfile);
}

ImageHeader* CBrushNib::MakeImage(ImageHeader* source, int* builtSize) {
  ImageHeader* grid = nullptr;
  *builtSize = m_size;
  switch (m_shape) {
    case NIB_ROUND:
      // The soft profile serves soft nibs only: a softness of 0 would divide by it.
      if (m_softness > 0) {
        // The table is allocated once but filled on each pass, because the softness may have
        // changed.
        if (!m_softProfile) {
          m_softProfile = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * NIB_PROFILE_STEPS));
          if (!m_softProfile) break;
        }
        NibSoftProfile(m_softProfile, m_softness);
      }
      grid = NibBuildRound(m_size, m_flatness, m_angle, m_softness, m_antiAlias, m_softProfile);
      break;
    case NIB_SQUARE:
      grid = NibBuildSquare(m_size, m_flatness, m_angle, m_softness, m_antiAlias);
      break;
    case NIB_IMAGE:
      if (DrawContext* ctx = NibTransformContext())
        grid = NibBuildImage(ctx, source, m_size, m_flatness, m_angle, builtSize);
      break;
    default:
      return nullptr;
  }
  if (!grid) {
    // A size below 1 or an image nib without a picture fails quietly; other failures count as lack
    // of memory.
    if (m_size >= 1 && (m_shape != NIB_IMAGE || source)) ReportNoMemory(__LINE__);
    return nullptr;
  }
  ImageHeader* nib = NibTrim(grid);
  ImgFree(grid);
  if (!nib) ReportNoMemory(__LINE__);
  return nib;
}

int CBrushNib::FitDabMask() {
  // The mask has one column and row more than the nib, room for a dab shifted by a fraction of a
  // pixel: a 20 x 12 nib gets a 21 x 13 mask.
  const int32_t w = m_nibImage->width + 1, h = m_nibImage->height + 1;
  // The row buffer depends on the width alone. It must be tested before the mask is replaced
  // below, since the old mask's width tells whether the row still fits.
  if (!m_scratchRow || !m_dabMask || m_dabMask->width != w) {
    MemFree(m_scratchRow);
    m_scratchRow = static_cast<uint8_t*>(MemAlloc(size_t(w)));
  }
  if (!m_dabMask || m_dabMask->width != w || m_dabMask->height != h) {
    FreeImage(&m_dabMask);
    m_dabMask = NibMaskCreate(w, h);
  }
  if (m_scratchRow && m_dabMask) return 1;
  ReportNoMemory(__LINE__);
  return 0;
}

int CBrushNib::Build(int shape, ImageHeader* source, int size, int flatness, int angle,
                     int softness, int antiAlias) {
  FreeImage(&m_nibImage);
  FreeImage(&m_texture);
  FreeImage(&m_dabMask);
  m_shape = shape;
  m_size = size;
  m_flatness = std::clamp(flatness, 0, NIB_FLATNESS_MAX);
  m_angle = angle;
  m_softness = softness;
  m_antiAlias = antiAlias;
  // Transparency, texture and texture depths are cleared, so their setters have to be called after
  // Build, not before.
  m_transparency = m_textureEdgeDepth = m_textureCoreDepth = 0;
  m_fractionX = m_fractionY = 0;
  m_dabMaskValid = 0;
  m_nibImage = MakeImage(source, &m_builtSize);
  if (!m_nibImage) return 0;
  if (FitDabMask()) return 1;
  FreeImage(&m_nibImage);
  return 0;
}

int CBrushNib::Rebuild(int shape, ImageHeader* source, int size, int flatness, int angle,
                       int softness, int antiAlias) {
  // For each setting -1 means the stored value, so -1 itself cannot be set, not even as an angle.
  auto keep = [](int value, int stored) { return value == -1 ? stored : value; };
  shape = keep(shape, m_shape);
  // Tested before any field changes, so a refused call leaves the nib as it was.
  if (shape == NIB_IMAGE && !source) return 0;
  m_shape = shape;
  m_size = keep(size, m_size);
  m_flatness = std::clamp(keep(flatness, m_flatness), 0, NIB_FLATNESS_MAX);
  m_angle = keep(angle, m_angle);
  m_softness = keep(softness, m_softness);
  m_antiAlias = keep(antiAlias, m_antiAlias);
  m_fractionX = m_fractionY = 0;
  m_dabMaskValid = 0;
  int builtSize;
  // The new image is complete before the old one is freed, so a failure here leaves a nib to draw
  // with. Texture and transparency carry over, unlike in Build.
  ImageHeader* nib = MakeImage(source, &builtSize);
  if (!nib) return 0;
  ImgFree(m_nibImage);
  m_nibImage = nib;
  m_builtSize = builtSize;
  return FitDabMask();
}

int CBrushNib::GetSize(int* size) const {
  *size = m_builtSize;
  return 1;
}

int CBrushNib::GetMaskSize(int* width, int* height) const {
  if (!m_dabMask) return 0;
  *width = m_dabMask->width;
  *height = m_dabMask->height;
  return 1;
}

// Setting an equal value keeps the finished mask.
void CBrushNib::SetStale(int* field, int value) {
  if (*field == value) return;
  *field = value;
  m_dabMaskValid = 0;
}

// Softness is worked into the nib image, so a new value shows only after a Rebuild, which picks it
// up when passed -1.
void CBrushNib::SetSoftness(int percent) { SetStale(&m_softness, percent); }
void CBrushNib::SetTransparency(int percent) { SetStale(&m_transparency, percent); }
void CBrushNib::SetTextureEdgeDepth(int percent) { SetStale(&m_textureEdgeDepth, percent); }
void CBrushNib::SetTextureCoreDepth(int percent) { SetStale(&m_textureCoreDepth, percent); }
void CBrushNib::SetAntiAlias(int flag) { SetStale(&m_antiAlias, flag); }

// Keeps an 8-bit copy, so the caller's image is not held. Null removes the texture, and a failed
// conversion leaves none.
void CBrushNib::SetTexture(ImageHeader* image) {
  FreeImage(&m_texture);
  m_dabMaskValid = 0;
  if (!image) return;
  DrawContext* ctx = CtxCreate();
  m_texture = ctx ? NibMaskCreate(image->width, image->height) : nullptr;
  if (!m_texture ||
      !ImgConvert(ctx, m_texture, 0, 0, image, 0, 0, image->width, image->height)) {
    FreeImage(&m_texture);
    ReportNoMemory(__LINE__);
  }
  CtxFree(ctx);
}

void CBrushNib::SetDabPosition(int textureX, int textureY, int fractionX, int fractionY) {
  // Without a visible texture the position has no effect on the mask, so it is ignored and the
  // mask survives the move to the next dab.
  if (m_texture && (m_textureEdgeDepth > 0 || m_textureCoreDepth > 0)) {
    SetStale(&m_textureX, textureX);
    SetStale(&m_textureY, textureY);
  }
  // Without anti-aliasing dabs sit on whole pixels and the fractions are dropped.
  if (m_antiAlias) {
    const int16_t fx = int16_t(std::clamp(fractionX, 0, 255));
    const int16_t fy = int16_t(std::clamp(fractionY, 0, 255));
    if (fx != m_fractionX || fy != m_fractionY) m_dabMaskValid = 0;
    m_fractionX = fx;
    m_fractionY = fy;
  }
}

// The mask handed out belongs to this object and is overwritten or freed by later changes; callers
// must not free it.
int CBrushNib::GetDabMask(ImageHeader** mask, RectL* rect) {
  if (!m_nibImage) return 0;
  if (!m_dabMaskValid) {
    // A transparency of 25 gives 75 percent, 75 * 255 / 100 = 191.
    const uint8_t alpha = PercentLevel(100 - m_transparency);
    const bool textured = m_texture && (m_textureEdgeDepth > 0 || m_textureCoreDepth > 0);
    const uint8_t core = textured ? PercentLevel(m_textureCoreDepth) : 0;
    const uint8_t edge = textured ? PercentLevel(m_textureEdgeDepth) : 0;
    const int fx = m_antiAlias ? m_fractionX : 0, fy = m_antiAlias ? m_fractionY : 0;
    // An unshifted nib leaves the extra column and row alone: they must not keep the spill of
    // an earlier shifted dab.
    if (fx == 0 && fy == 0) {
      const int32_t w = m_nibImage->width, h = m_nibImage->height;
      for (int32_t y = 0; y < h; ++y) ImgPixelAddress(m_dabMask, w, y)[0] = 0;
      std::memset(ImgPixelAddress(m_dabMask, 0, h), 0, size_t(w) + 1);
    }
    if (!ImgApplyLookup(m_dabMask, alpha, m_nibImage, core, edge, textured ? m_texture : nullptr,
                        m_textureX, m_textureY, fx, fy, m_scratchRow)) {
      // The mask stays marked stale, so the next call tries again.
      ReportNoMemory(__LINE__);
      return 0;
    }
    m_dabMaskValid = 1;
  }
  *mask = m_dabMask;
  if (rect) {
    // For a 20 x 12 nib the rectangle gets 20 and 12 with anti-aliasing, the last column and row
    // of the 21 x 13 mask, and 19 and 11 without, the last of the nib itself.
    const int32_t extra = m_antiAlias ? 0 : 1;
    *rect = RectL{0, m_nibImage->height - extra, m_nibImage->width - extra, 0};
  }
  return 1;
}
