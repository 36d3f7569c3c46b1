// Combine images: two open images, or single channels of them, merged with a merge mode and an
// opacity, optionally through a third image used as a mask, into a work image that goes back
// into a destination document (its image, one channel, its mask or a saved mask channel). The
// choices live in one program-wide record for the whole run. Every image made here is freed
// here, except the work image, which stays the caller's. GUI thread only.
#pragma once
#include <cstdint>

#include "document/doc_types.h"

struct DrawContext;
struct ImageHeader;

// Channel choices: the composite, one channel by its byte in the pixel (0..3), the document's
// mask, a new mask channel (destinations only) and saved mask channel k as COMBINE_SAVED + k.
enum : int32_t {
  COMBINE_COMPOSITE = -1,
  COMBINE_NEW_CHANNEL = -2,
  COMBINE_MASK = -3,
  COMBINE_SAVED = 5,
};
inline constexpr int COMBINE_MAX_CHOICES = 64;

struct CombineSource {
  DocRecord* record;  // null: for the destination, a new image
  char name[DOC_NAME_BYTES];
  int32_t channel;
  int32_t inverted;
};

struct CombineSettings {
  CombineSource a, b, destination, mask;
  int32_t useMask;
  int32_t wholeImages;
  int32_t crop;     // 1: no scaling, the common area only
  int32_t opacity;  // 0..255
  int32_t mergeMode;
  ImageHeader* preview;  // owned by the dialog while it is open
  int32_t zoomMode;      // 1 or 2
};

extern CombineSettings g_combineSettings;

// The steps of one combination reported by `step` (may be null) as percentages that add 100 / n
// each; `step` answers 0 to stop, which `cancelled` then tells.
struct CombineProgress {
  int32_t steps;
  int32_t done;
  int (*step)(int percent);
  int32_t cancelled;
};

// The step count: 8 for OK and 7 for Preview, one less for each source that is not inverted,
// 3 more with the mask and 1 more when it is inverted.
int32_t CombineProgressSteps(const CombineSettings& s, bool run);

// Whether a record may be offered as a source or destination: colour mode 1, 2, 5 or 7.
bool CombineModeFits(const DocRecord* record);

// The channel choices of a record in the order its combo lists them: the composite, its
// channels (RGB red, green, blue; CMYK and Lab in byte order; grey none), the mask, its saved
// mask channels and, for a destination, a new mask channel. The count; `names` (may be null)
// gets each entry's string id, 0 for a saved channel (named by itself).
int CombineChannelChoices(const DocRecord* record, bool destination, int32_t* choices,
                          UINT* names, int capacity);
// The choice when it fits the record, else the composite.
int32_t CombineFitChoice(const DocRecord* record, int32_t choice, bool destination);

// The type of the work image: A's base image's when whole images are combined, else 8-bit grey.
int32_t CombineWorkType(const CombineSettings& s);

// The image filled from the record by the choice: the composite converted into its type (or,
// with `whole`, composited into it), scaled; a saved channel or the mask scaled (0 without a
// mask or for a new channel); a channel copied. False when a step fails.
bool CombineGetInput(DrawContext* ctx, ImageHeader* image, DocRecord* record, int32_t choice,
                     bool whole);

// A, B and the mask of the settings combined into the work image W (of the work type), whose
// present pixels are what the result is laid over at the opacity. False (reported, code 1000)
// when an image or step fails, and for a work image of another type or a cancelled progress
// (neither reported).
bool CombineImages(const CombineSettings& s, ImageHeader* work, CombineProgress* progress);

// The work image written into the record by the choice; `wholeImages` composites a full-colour
// work image over the image. The outline, the panels and the views follow; the record is
// marked modified. False (reported) when a step fails.
bool CombineWriteBack(DocRecord* record, int32_t choice, bool wholeImages, ImageHeader* work);

// The image filled black (in its own colour model); false when it cannot be.
bool CombineFillBlack(ImageHeader* image);
// A new image of the type and size, black; null (reported, code 1000) when it cannot be made.
ImageHeader* CombineBlackImage(int32_t type, int32_t width, int32_t height);
