/*
 * Crops a document to what lies inside its border colour. The parameters in autoCrop pass through
 * AutoCropBounds, which turns the border colour and the percent tolerances into a low and a high
 * colour. Do hands that range to ImgFindBounds, gives the rectangle found to CropTo and lets
 * CCropCommand::Do carry out the crop. Commit records the same parameters, colour first.
 */
#include "document/commands/auto_crop_command.h"

#include <algorithm>

#include "color/convert.h"
#include "document/dialogs/auto_crop_dialog.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "platform/base/bytes.h"
#include "raster/cache/image_fill.h"
#include "raster/image_color.h"
#include "raster/image_rec.h"
#include "raster/palettes/palette_lookup.h"

IMPLEMENT_DYNAMIC(CAutoCropCommand, CCropCommand)

namespace {

constexpr DISPID AUTO_ID_AUTO_CROP = 117;
constexpr UINT STR_UNDO_AUTO_CROP = 5179;

// The tolerance as a colour of the image type's model.
ColorRec ToleranceColor(const ImageHeader* image, const AutoCropParams& p) {
  const int32_t type = image->type;
  // Mode 1 takes three separate percentages as an HSB colour; grey and bilevel images use the
  // single tolerance whatever the mode.
  if (p.toleranceMode == 1 && type != IMG_GRAY8 && type != IMG_BITS1) {
    ColorRec hsb = ClrPlain(CLR_HSB, 0, 0, p.tolerance2 * 255 / 100, p.tolerance3 * 255 / 100);
    // Hue runs to 360, more than a byte holds, so it is set as a word: 50 percent gives 180.
    ClrSetWord(&hsb, 0, p.tolerance1 * 360 / 100);
    return hsb;
  }
  // Integer division rounds down: 10 percent is 2550 / 100 = 25, and 100 percent is 255.
  const int t = p.tolerance * 255 / 100;
  switch (type) {
    case IMG_CMYK32: return ClrPlain(CLR_CMYK, t, t, t, t);
    case IMG_GRAY8: return ClrPlain(CLR_GRAY, t, 0, 0, 0);
    case IMG_LAB24: return ClrPlain(CLR_LAB_OFFSET, t, t, t, 0);
    // Only a tolerance of 100 takes in both values; 99 still asks for an exact match.
    case IMG_BITS1: return ClrPlain(CLR_BW, p.tolerance == 100 ? 1 : 0, 0, 0, 0);
    default: return ClrPlain(CLR_RGB, t, t, t, 0);
  }
}

// How many components of a model the range widens.
int Components(int model) {
  switch (model) {
    case CLR_CMYK: return 4;
    case CLR_RGB:
    case CLR_LAB_OFFSET: return 3;
    case CLR_GRAY: return 1;
    default: return 0;
  }
}

}  // namespace

void AutoCropBounds(const ImageHeader* image, const AutoCropParams& p, ColorRec* low,
                    ColorRec* high) {
  ColorRec border = {};
  // Snapping to the palette centres the range on a colour the image has, even at a tolerance of 0.
  if (image->type == IMG_PALETTED) {
    ColorRec rgb = {};
    ClrConvert(&rgb, CLR_RGB, &p.borderColor);
    uint8_t nearest[3] = {};
    PalSnapColor(image->palette, rgb.comp, nearest);
    border = ClrPlain(CLR_RGB, nearest[0], nearest[1], nearest[2], 0);
  } else {
    ClrToImageColor(&border, image, &p.borderColor);
  }
  ColorRec tolerance = {};
  const ColorRec given = ToleranceColor(image, p);
  // The tolerance has to be in the border's model, since the two are combined component by
  // component below.
  ClrConvert(&tolerance, border.model, &given);
  *low = border;
  *high = border;
  if (border.model == CLR_BW) {
    const int v = int(LeGetU32(border.comp)), t = tolerance.comp[0];
    *low = ClrPlain(CLR_BW, std::max(v - t, 0), 0, 0, 0);
    *high = ClrPlain(CLR_BW, std::min(v + t, 1), 0, 0, 0);
    return;
  }
  for (int i = 0; i < Components(border.model); ++i) {
    // Worked in int and then clamped, so nothing wraps: 250 with 25 gives 225 to 255, and 10 with
    // 25 gives 0 to 35.
    const int c = border.comp[i], t = tolerance.comp[i];
    low->comp[i] = uint8_t(c > t ? c - t : 0);
    high->comp[i] = uint8_t(std::min(c + t, 255));
  }
}

CAutoCropCommand::CAutoCropCommand(CImageDocument* doc) : CCropCommand(doc) {
  undoTextId = STR_UNDO_AUTO_CROP;
}

bool CAutoCropCommand::AskParameters() {
  if (!CWholeImageCommand::AskParameters()) return false;
  return RunAutoCropDialog(document->record, &autoCrop) != 0;
}

void CAutoCropCommand::ApplyArguments() {}

void CAutoCropCommand::Commit() {
  const WholeImageColorArgs c = WholeImageColorArgsOf(autoCrop.borderColor);
  WholeImageRecord(document, AUTO_ID_AUTO_CROP,
                   {c.model, c.values[0], c.values[1], c.values[2], c.values[3],
                    autoCrop.toleranceMode, autoCrop.tolerance, autoCrop.tolerance1,
                    autoCrop.tolerance2, autoCrop.tolerance3});
  CCommand::Commit();
}

int CAutoCropCommand::Do() {
  ImageHeader* base = document->record->objects->bitmap;
  ColorRec low, high;
  AutoCropBounds(base, autoCrop, &low, &high);
  RectL content;
  if (!ImgFindBounds(base, &content, 0, 0, base->width, base->height, &low, &high)) return 0;
  CropTo(content);
  return CCropCommand::Do();
}
