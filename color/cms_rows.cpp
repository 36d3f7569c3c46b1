#include "color/cms_rows.h"

#include <algorithm>
#include <cstring>

namespace {

// CMYK 0..255 to blue, green, red: each ink and the black darken their complement.
void CmykToBgr(uint8_t* bgr, const uint8_t* cmyk) {
  const int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
  bgr[0] = static_cast<uint8_t>(255 - std::min(y + k, 255));
  bgr[1] = static_cast<uint8_t>(255 - std::min(m + k, 255));
  bgr[2] = static_cast<uint8_t>(255 - std::min(c + k, 255));
}

// Blue, green, red to CMYK with full black generation and full under-colour removal.
void BgrToCmyk(uint8_t* cmyk, const uint8_t* bgr) {
  const int c = 255 - bgr[2], m = 255 - bgr[1], y = 255 - bgr[0];
  const int k = std::min({c, m, y});
  cmyk[0] = static_cast<uint8_t>(c - k);
  cmyk[1] = static_cast<uint8_t>(m - k);
  cmyk[2] = static_cast<uint8_t>(y - k);
  cmyk[3] = static_cast<uint8_t>(k);
}

// Runs a per-pixel formula over the rows; each pixel is read whole before it is written.
template <int SrcBytes, int DstBytes, typename Pixel>
int ConvertRows(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride, int width, int rows,
                Pixel pixel) {
  for (int y = 0; y < rows; ++y) {
    const uint8_t* s = src + static_cast<intptr_t>(y) * srcStride;
    uint8_t* d = dst + static_cast<intptr_t>(y) * dstStride;
    for (int x = 0; x < width; ++x) {
      uint8_t in[SrcBytes];
      std::memcpy(in, s + SrcBytes * x, SrcBytes);
      pixel(d + DstBytes * x, in);
    }
  }
  return 1;
}

int CopyRows3(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride, int width, int rows) {
  for (int y = 0; y < rows && width > 0; ++y) {
    std::memmove(dst + static_cast<intptr_t>(y) * dstStride,
                 src + static_cast<intptr_t>(y) * srcStride, static_cast<size_t>(3) * width);
  }
  return 1;
}

}  // namespace

int CmsCmykToRgbRowsEx(const CmsProfileTable*, uint8_t* dst, int dstStride, const uint8_t* src,
                       int srcStride, int width, int rows) {
  return ConvertRows<4, 3>(dst, dstStride, src, srcStride, width, rows, CmykToBgr);
}

int CmsCmykToRgbRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                     int rows) {
  return CmsCmykToRgbRowsEx(table, dst, CmsRowStride3(width), src, 4 * width, width, rows);
}

int CmsRgbToCmykRowsEx(const CmsProfileTable*, uint8_t* dst, int dstStride, const uint8_t* src,
                       int srcStride, int width, int rows) {
  return ConvertRows<3, 4>(dst, dstStride, src, srcStride, width, rows, BgrToCmyk);
}

int CmsRgbToCmykRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                     int rows) {
  return CmsRgbToCmykRowsEx(table, dst, 4 * width, src, CmsRowStride3(width), width, rows);
}

// Without a profile Lab bytes are taken as blue, green, red, so the CMYK formulas apply to them.
int CmsCmykToLabRowsEx(const CmsProfileTable* table, uint8_t* dst, int dstStride,
                       const uint8_t* src, int srcStride, int width, int rows) {
  return CmsCmykToRgbRowsEx(table, dst, dstStride, src, srcStride, width, rows);
}

int CmsCmykToLabRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                     int rows) {
  return CmsCmykToLabRowsEx(table, dst, CmsRowStride3(width), src, 4 * width, width, rows);
}

int CmsLabToCmykRowsEx(const CmsProfileTable* table, uint8_t* dst, int dstStride,
                       const uint8_t* src, int srcStride, int width, int rows) {
  return CmsRgbToCmykRowsEx(table, dst, dstStride, src, srcStride, width, rows);
}

int CmsLabToCmykRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                     int rows) {
  return CmsLabToCmykRowsEx(table, dst, 4 * width, src, CmsRowStride3(width), width, rows);
}

// Without a profile Lab and RGB rows pass through as their bytes.
int CmsLabToRgbRowsEx(const CmsProfileTable*, uint8_t* dst, int dstStride, const uint8_t* src,
                      int srcStride, int width, int rows) {
  return CopyRows3(dst, dstStride, src, srcStride, width, rows);
}

int CmsLabToRgbRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                    int rows) {
  const int stride = CmsRowStride3(width);
  return CmsLabToRgbRowsEx(table, dst, stride, src, stride, width, rows);
}

int CmsRgbToLabRowsEx(const CmsProfileTable*, uint8_t* dst, int dstStride, const uint8_t* src,
                      int srcStride, int width, int rows) {
  return CopyRows3(dst, dstStride, src, srcStride, width, rows);
}

int CmsRgbToLabRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                    int rows) {
  const int stride = CmsRowStride3(width);
  return CmsRgbToLabRowsEx(table, dst, stride, src, stride, width, rows);
}

int CmsRgbToSixInkRows(const CmsProfileTable*, uint8_t* dst, const uint8_t* src, int width,
                       int rows) {
  return ConvertRows<3, 6>(dst, 6 * width, src, CmsRowStride3(width), width, rows,
                           [](uint8_t* ink, const uint8_t* bgr) {
                             uint8_t cmyk[4];
                             BgrToCmyk(cmyk, bgr);
                             ink[0] = cmyk[2];
                             ink[1] = 0;
                             ink[2] = cmyk[1];
                             ink[3] = cmyk[0];
                             ink[4] = 0;
                             ink[5] = cmyk[3];
                           });
}
