/*
 * Keeps one cached image for each fill kind and renders the current fill into it. GetImage builds
 * and renders only when the current kind's slot is empty, while Rebuild renders again over the
 * image already there. A slot's index is the kind minus 1, so both check the kind's range first.
 * Changed settings empty the slots they affect, and the next GetImage fills them again.
 */
#include "tools/settings/fill_swatch.h"

#include "foundation/report.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/fill_rect.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "tools/settings/fill_settings.h"

namespace {

inline constexpr int32_t SWATCH_RESOLUTION = 3779528;  // 96 dots per inch in dots per 1000 m
inline constexpr int32_t QUALITY_SMOOTH = 2;

FillSwatch g_currentFillSwatch;

}  // namespace

FillSwatch& CurrentFillSwatch() { return g_currentFillSwatch; }

void FillSwatch::SetSize(int32_t width, int32_t height) {
  if (width == m_width && height == m_height) return;
  Free();
  m_width = width;
  m_height = height;
}

void FillSwatch::SetSmooth(int32_t smooth) {
  if (smooth == m_smooth) return;
  m_smooth = smooth;
  ImgFree(m_images[CURRENT_FILL_FOUNTAIN - 1]);
  m_images[CURRENT_FILL_FOUNTAIN - 1] = nullptr;
}

ImageHeader* FillSwatch::Build() {
  ImageHeader* image =
      ImgCreate(IMG_RGB24, m_width, m_height, SWATCH_RESOLUTION, SWATCH_RESOLUTION, 2, nullptr,
                nullptr);
  if (image == nullptr) ReportNoMemoryAt(__FILE__, __LINE__);
  return image;
}

void FillSwatch::Render(ImageHeader* image) {
  DrawContext* ctx = CtxCreate();
  if (ctx == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return;
  }
  // The context only borrows the settings' fill; its own is put back below, so the borrowed one is
  // no longer attached when the context is freed.
  FillRec* previous = CtxSetFill(ctx, m_settings->GetFill());
  if (m_smooth) ctx->qualityMode = QUALITY_SMOOTH;
  ImgFillGradedRect(ctx, image, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  CtxSetFill(ctx, previous);
  CtxFree(ctx);
}

ImageHeader* FillSwatch::GetImage(int32_t smooth) {
  // Runs before the early returns, so the flag is taken over even when no image can be given.
  SetSmooth(smooth);
  if (m_settings == nullptr || m_width <= 0 || m_height <= 0) return nullptr;
  const int32_t kind = m_settings->GetKind();
  if (kind < CURRENT_FILL_UNIFORM || kind > CURRENT_FILL_TWO_COLOUR) return nullptr;
  ImageHeader*& image = m_images[kind - 1];
  // A kept image is returned as it is; a changed fill shows only after Rebuild.
  if (image == nullptr && (image = Build()) != nullptr) Render(image);
  return image;
}

void FillSwatch::Rebuild() {
  if (m_settings == nullptr || m_width <= 0 || m_height <= 0) return;
  const int32_t kind = m_settings->GetKind();
  if (kind < CURRENT_FILL_UNIFORM || kind > CURRENT_FILL_TWO_COLOUR) return;
  ImageHeader*& image = m_images[kind - 1];
  if (image == nullptr) image = Build();
  if (image) Render(image);
}

void FillSwatch::Free() {
  for (ImageHeader*& image : m_images) {
    ImgFree(image);
    image = nullptr;
  }
}
