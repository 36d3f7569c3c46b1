// The brush nib: the 8-bit coverage image through which every dab of a stroke is painted, built
// round, square or from a grey image, and the dab mask made from it for each dab (shifted by a
// fraction of a pixel, lowered by a texture, scaled by the opacity). The nib owns its images;
// the dab mask it hands out stays its own and changes with the next dab.
#pragma once
#include <cstdint>

#include "framework/core/object.h"
#include "raster/nib_rec.h"  // NIB_ROUND, NIB_SQUARE, NIB_IMAGE
#include "raster/rect.h"

struct ImageHeader;

class CBrushNib : public CFwObject {
  DECLARE_DYNAMIC(CBrushNib)
 public:
  CBrushNib() = default;
  ~CBrushNib() override;
  CBrushNib(const CBrushNib&) = delete;
  CBrushNib& operator=(const CBrushNib&) = delete;

  // Builds the nib anew (shape NIB_ROUND, NIB_SQUARE or NIB_IMAGE, the source used by the
  // image shape only); the texture, transparency, texture depths and fractions are cleared.
  // Flatness is held to 0..99. 1, or 0 with no nib (size below 1, no source for an image nib,
  // memory).
  int Build(int shape, ImageHeader* source, int size, int flatness, int angle, int softness,
            int antiAlias);
  // The same keeping the texture, transparency and depths; an argument of -1 keeps the stored
  // value. An image nib without a source answers 0 and changes nothing; a failed build keeps
  // the old nib image but the new values.
  int Rebuild(int shape, ImageHeader* source, int size, int flatness, int angle, int softness,
              int antiAlias);
  // The size of the last build: the size, or for an image nib its larger side or the side of
  // its turning square. 1.
  int GetSize(int* size) const;
  // 1 with the dab mask's size, 0 when there is none.
  int GetMaskSize(int* width, int* height) const;

  // Each marks the dab mask stale when the value changes; softness reshapes the nib only at the
  // next Rebuild.
  void SetSoftness(int percent);
  void SetTransparency(int percent);
  void SetTextureEdgeDepth(int percent);
  void SetTextureCoreDepth(int percent);
  void SetAntiAlias(int flag);
  // An 8-bit grey copy of the image becomes the texture (null: none), in place of any earlier.
  void SetTexture(ImageHeader* image);
  // The texture offsets under the next dab (kept when a texture is in use) and its fractions of
  // a pixel in 1/256 (kept with anti-aliasing).
  void SetDabPosition(int textureX, int textureY, int fractionX, int fractionY);
  // 1 with the dab mask (recomputed when stale) and, when asked, the rect it covers: the whole
  // mask with anti-aliasing, else the nib's own size; 0 without a nib image.
  int GetDabMask(ImageHeader** mask, RectL* rect);

  ImageHeader* m_nibImage = nullptr;  // type 99, trimmed to its non-zero pixels
  int m_builtSize = 0;
  int m_size = 0;
  int m_softness = 0;
  int m_transparency = 0;
  int m_shape = 0;
  int m_flatness = 0;
  int m_angle = 0;
  int m_textureEdgeDepth = 0;
  int m_textureCoreDepth = 0;
  int32_t* m_softProfile = nullptr;  // 256 levels
  ImageHeader* m_texture = nullptr;
  int m_textureX = 0;
  int m_textureY = 0;
  int m_antiAlias = 0;
  int16_t m_fractionX = 0;
  int16_t m_fractionY = 0;
  uint8_t* m_scratchRow = nullptr;  // the dab mask's width
  int m_dabMaskValid = 0;
  ImageHeader* m_dabMask = nullptr;  // one column and one row larger than the nib image

 private:
  // The nib image of the stored values, trimmed; null on failure.
  ImageHeader* MakeImage(ImageHeader* source, int* builtSize);
  // The dab mask and scratch row fitted to the nib image; 0 when memory runs out.
  int FitDabMask();
  void SetStale(int* field, int value);
};
