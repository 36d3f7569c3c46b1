#include "document/commands/channel_combine.h"

#include <algorithm>
#include <vector>

#include "color/convert.h"
#include "document/doc_hooks.h"
#include "document/doc_record.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/transfer.h"

namespace {

constexpr int RGB_CHANNEL_SHARE = 33, CMYK_CHANNEL_SHARE = 25;

ImageHeader* BaseImage(const DocRecord* record) { return record->objects->bitmap; }

// A new record of the colour mode, as wide and high as the smallest of the records' base images,
// at the first one's resolutions; null when memory runs out.
DocRecord* NewCombined(DocRecord* const* records, int count, int mode) {
  int32_t width = RectWidth(records[0]->objects->rect);
  int32_t height = RectHeight(records[0]->objects->rect);
  for (int i = 1; i < count; ++i) {
    width = std::min(width, RectWidth(records[i]->objects->rect));
    height = std::min(height, RectHeight(records[i]->objects->rect));
  }
  const int bits = mode == DOC_MODE_CMYK ? 32 : 24;
  return DocCreate(nullptr, DOC_FORMAT_DEFAULT, 0, mode, mode, width, height, bits, 1,
                   int32_t(ImgRowBytesFor(width, bits)), records[0]->xResolution,
                   records[0]->yResolution, nullptr, nullptr);
}

// Each grey record's base into its channel of a new record of the mode, every channel taking its
// share of the progress.
DocRecord* CombineByChannels(DocRecord* const* records, int count, int mode, const int* channels,
                             int share) {
  DrawContext* ctx = CtxCreate();
  DocRecord* made = ctx ? NewCombined(records, count, mode) : nullptr;
  for (int i = 0; made && i < count; ++i) {
    if (!ImgGrayToChannel(ctx, BaseImage(made), 0, 0, made->width, made->height,
                          BaseImage(records[i]), 0, 0, channels[i], 1)) {
      DocFree(&made);
      break;
    }
    DocHooksOf().statusProgressStep(share * (i + 1));
  }
  CtxFree(ctx);
  DocHooksOf().statusProgressEnd();
  return made;
}

// The RGB pixel of the three levels read as the components of a colour of the model.
void ModelPixel(int model, uint8_t a, uint8_t b, uint8_t c, uint8_t* pixel) {
  ColorRec colour = ClrPlain(model, a, b, c, 0);
  if (model != CLR_YIQ) {
    colour = ClrPlain(model, 0, 0, b, c);
    ClrSetWord(&colour, 0, a * 360 / 255);
  }
  ColorRec rgb = {};
  ClrConvert(&rgb, CLR_RGB, &colour);
  std::copy(rgb.comp, rgb.comp + 3, pixel);
}

// The rows of the new RGB record from the grey records' rows; false when a row cannot be read or
// written.
bool ConvertRows(int model, DocRecord* const records[3], DocRecord* made) {
  const int32_t w = made->width, h = made->height;
  std::vector<uint8_t> grey[3];
  for (auto& row : grey) row.assign(size_t(ImgRowBytesFor(w, 8)), 0);
  std::vector<uint8_t> rgb(size_t(ImgRowBytesFor(w, 24)));
  for (int32_t y = 0; y < h; ++y) {
    for (int k = 0; k < 3; ++k) {
      const ImgReadRequest read = {BaseImage(records[k]), 0, y, w, 1, grey[k].data()};
      if (!ImgReadRect(&read)) return false;
    }
    for (int32_t x = 0; x < w; ++x) {
      const size_t at = size_t(x);
      ModelPixel(model, grey[0][at], grey[1][at], grey[2][at], &rgb[at * 3]);
    }
    if (!ImgWriteRect(BaseImage(made), 0, y, w, 1, int32_t(rgb.size()), rgb.data(), 0))
      return false;
    DocHooksOf().statusProgressStep(int(int64_t{y} * 100 / h));
  }
  return true;
}

}  // namespace

DocRecord* CombineRgbLab(DocRecord* const records[3], int mode) {
  static const int kRgb[] = {2, 1, 0}, kLab[] = {0, 1, 2};
  return CombineByChannels(records, 3, mode, mode == DOC_MODE_RGB ? kRgb : kLab,
                           RGB_CHANNEL_SHARE);
}

DocRecord* CombineCmyk(DocRecord* const records[4]) {
  static const int kChannels[] = {0, 1, 2, 3};
  return CombineByChannels(records, 4, DOC_MODE_CMYK, kChannels, CMYK_CHANNEL_SHARE);
}

DocRecord* CombineFromModel(int model, DocRecord* const records[3]) {
  DocRecord* made = NewCombined(records, 3, DOC_MODE_RGB);
  if (made && !ConvertRows(model, records, made)) DocFree(&made);
  DocHooksOf().statusProgressEnd();
  return made;
}
