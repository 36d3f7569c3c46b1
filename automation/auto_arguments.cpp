/*
 * Packs the plain integers of an automation call into the bytes of a ColorRec and unpacks them
 * again. There are two such pairs, one keyed by colour model and one by image type; within a pair
 * the byte order of both sides has to stay the same, or a replayed script gets another colour. The
 * resolution and size helpers at the end share no state with them.
 */
#include "automation/auto_arguments.h"

#include <algorithm>
#include <cmath>

#include "automation/auto_methods.h"
#include "color/convert.h"
#include "foundation/dots_per_inch.h"

namespace {

constexpr int IMAGE_TYPE_RGB = 1, IMAGE_TYPE_GREY = 2, IMAGE_TYPE_BW = 3, IMAGE_TYPE_PALETTE = 4,
              IMAGE_TYPE_CMYK = 5, IMAGE_TYPE_LAB = 7;

ColorRec Blank(int model) { return ClrPlain(model, 0, 0, 0, 0); }

}  // namespace

bool AutoColourArgument(const AutoArgs& args, int first, AutoLabColour lab, ColorRec* out) {
  const int32_t model = args.Int(first);
  int32_t c[4];
  for (int i = 0; i < 4; ++i) c[i] = args.Int(first + 1 + i);
  switch (model) {
    case CLR_CMYK: *out = ClrPlain(CLR_CMYK, c[0], c[1], c[2], c[3]); return true;
    // The record holds blue first: arguments 255, 128, 0 for red, green and blue become bytes 0,
    // 128, 255.
    case CLR_RGB: *out = ClrPlain(CLR_RGB, c[2], c[1], c[0], 0); return true;
    case CLR_BW:
      *out = Blank(CLR_BW);
      LePutU32(out->comp, uint32_t(c[0]));
      return true;
    case CLR_GRAY: *out = ClrPlain(CLR_GRAY, c[0], 0, 0, 0); return true;
    // No conversion takes place here: with AUTO_LAB_AS_RGB the same three numbers are taken as
    // red, green and blue.
    case CLR_LAB:
      *out = lab == AUTO_LAB_KEPT ? ClrPlain(CLR_LAB, c[0], c[1], c[2], 0)
                                  : ClrPlain(CLR_RGB, c[2], c[1], c[0], 0);
      return true;
    default: return false;
  }
}

void AutoRecordedColour(const ColorRec& colour, int32_t out[5]) {
  const uint8_t* c = colour.comp;
  std::fill(out, out + 5, 0);
  out[0] = colour.model;
  switch (colour.model) {
    case CLR_CMYK: std::copy(c, c + 4, out + 1); return;
    case CLR_BW: out[1] = int32_t(LeGetU32(c)); return;
    case CLR_GRAY: out[1] = c[0]; return;
    case CLR_LAB: std::copy(c, c + 3, out + 1); return;
    // CLR_RGB itself comes this way too, and so does CLR_LAB_OFFSET, which AutoColourOfImageType
    // makes for Lab. out[4] keeps its 0 from the fill.
    default: {
      ColorRec rgb;
      ClrConvert(&rgb, CLR_RGB, &colour);
      out[0] = CLR_RGB;
      out[1] = rgb.comp[2];
      out[2] = rgb.comp[1];
      out[3] = rgb.comp[0];
      return;
    }
  }
}

bool AutoColourOfImageType(int imageType, const int32_t c[4], ColorRec* out) {
  switch (imageType) {
    case IMAGE_TYPE_RGB:
    case IMAGE_TYPE_PALETTE: *out = ClrPlain(CLR_RGB, c[2], c[1], c[0], 0); return true;
    case IMAGE_TYPE_GREY: *out = ClrPlain(CLR_GRAY, c[0], 0, 0, 0); return true;
    case IMAGE_TYPE_BW:
      *out = Blank(CLR_BW);
      LePutU32(out->comp, uint32_t(c[0]));
      return true;
    case IMAGE_TYPE_CMYK: *out = ClrPlain(CLR_CMYK, c[0], c[1], c[2], c[3]); return true;
    case IMAGE_TYPE_LAB: *out = ClrPlain(CLR_LAB_OFFSET, c[0], c[1], c[2], 0); return true;
    default: return false;
  }
}

// The colour's model is not looked at, so the caller must pass a colour already in the model of
// the image type; the bytes are read by the type's layout alone.
void AutoImageTypeComponents(int imageType, const ColorRec& colour, int32_t out[4]) {
  const uint8_t* b = colour.comp;
  std::fill(out, out + 4, 0);
  switch (imageType) {
    case IMAGE_TYPE_RGB:
    case IMAGE_TYPE_PALETTE:
      out[0] = b[2];
      out[1] = b[1];
      out[2] = b[0];
      break;
    case IMAGE_TYPE_GREY: out[0] = b[0]; break;
    case IMAGE_TYPE_BW: out[0] = int32_t(LeGetU32(b)); break;
    case IMAGE_TYPE_CMYK:
      for (int i = 0; i < 4; ++i) out[i] = b[i];
      break;
    case IMAGE_TYPE_LAB:
      for (int i = 0; i < 3; ++i) out[i] = b[i];
      break;
    default: break;
  }
}

int32_t AutoResolutionArgument(double dotsPerInch) { return ResolutionOfDotsPerInch(dotsPerInch); }

int32_t AutoScaledSize(int32_t size, double scaleX, double scaleY) {
  // Size 5 with factors 0.5 and 2 gives 2.5 and so 3; size -5 gives -3.
  return int32_t(std::round(size * std::min(scaleX, scaleY)));
}
