// Small images of the current fill for the fill buttons: one for each kind, built when first
// asked for and rendered again after every change of the fill. The holder owns its images.
#pragma once
#include <cstdint>

class FillSettings;
struct ImageHeader;

class FillSwatch {
 public:
  ~FillSwatch() { Free(); }
  void SetSettings(FillSettings* settings) { m_settings = settings; }
  // A new size frees every swatch.
  void SetSize(int32_t width, int32_t height);
  // A new smooth flag frees the fountain's swatch.
  void SetSmooth(int32_t smooth);
  // The swatch of the current kind, built when missing; null without a size or a kind.
  ImageHeader* GetImage(int32_t smooth);
  // Renders the current fill into the current kind's swatch.
  void Rebuild();
  void Free();

 private:
  ImageHeader* Build();
  void Render(ImageHeader* image);
  ImageHeader* m_images[5]{};
  int32_t m_width = 0, m_height = 0;
  FillSettings* m_settings = nullptr;
  int32_t m_smooth = 0;
};

FillSwatch& CurrentFillSwatch();
