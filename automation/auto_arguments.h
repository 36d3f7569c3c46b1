// How the automation methods read their arguments: colours as a colour model and four
// components or by the image type of a new document, resolutions in dots per inch, sizes scaled
// to the document a script replays on, and mask modes as the mask command ids; and the
// components a recording sends for a colour, so that a replay reads back the colour recorded.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

class AutoArgs;

// How a method takes colour model 12 (Lab): kept as model 12, or stored as RGB.
enum AutoLabColour { AUTO_LAB_KEPT, AUTO_LAB_AS_RGB };

// The colour of a model and components 0-255 at arguments first .. first + 4: model 3 the four
// components into bytes 0 to 3; model 5 red, green and blue into bytes 2, 1, 0; model 8 the
// first component as one 32-bit value; model 9 the first into byte 0; model 12 the three
// components into bytes 0, 1, 2 (as model 12, or as model 5 in RGB order). Palette kind 5, no
// name. False for any other model.
bool AutoColourArgument(const AutoArgs& args, int first, AutoLabColour lab, ColorRec* out);
// The model and four values a recording sends for a colour, which AutoColourArgument reads
// back: models 3, 8, 9 and 12 as they are (a word, a level, three bytes, zeros after), any
// other converted to RGB and sent as 5 with red, green, blue and 0.
void AutoRecordedColour(const ColorRec& colour, int32_t out[5]);
// The colour of an image type 1-7 and four components: types 1 and 4 RGB (model 5), 2 grey
// (9), 3 black and white (8, one 32-bit value), 5 CMYK (3), 7 Lab (18, bytes 0, 1, 2). False
// for type 6 and any type outside 1-7, which set no colour.
bool AutoColourOfImageType(int imageType, const int32_t components[4], ColorRec* out);
// The four components a recording sends for a colour of an image type: what
// AutoColourOfImageType reads back as the same colour.
void AutoImageTypeComponents(int imageType, const ColorRec& colour, int32_t out[4]);

// A resolution in dots per inch as the documents keep it (dots per kilometre), rounded.
int32_t AutoResolutionArgument(double dotsPerInch);
// A size of a tool method scaled by the smaller of the two factors, rounded half away from 0.
int32_t AutoScaledSize(int32_t size, double scaleX, double scaleY);

// A mask mode 1-3 as the mask command id it stands for.
inline int32_t AutoMaskModeId(int32_t mode) { return 33275 + mode; }
