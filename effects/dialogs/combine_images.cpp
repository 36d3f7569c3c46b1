/*
 * Merges source A onto B, lays the result over a work image W and writes W back into a document.
 * CombineGetInput turns a record and a channel choice into pixels, both for the sources and for
 * W's starting contents; CombineImages works on temporary images, and CombineWriteBack stores W
 * where the same kind of choice points. CombineWorkType ties them together: W must have the type
 * it gives for the same settings, or CombineImages refuses it. Failing and cancelling share one
 * clean-up path and differ in the progress record's cancelled flag.
 */
#include "effects/dialogs/combine_images.h"

#include <algorithm>

#include "color/color_rec.h"
#include "document/composite.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/image_like.h"
#include "document/mask_channels.h"
#include "document/mask_edit.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/channel_copy.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"

CombineSettings g_combineSettings = {
    {nullptr, {}, COMBINE_COMPOSITE, 0}, {nullptr, {}, COMBINE_COMPOSITE, 0},
    {nullptr, {}, COMBINE_COMPOSITE, 0}, {nullptr, {}, COMBINE_COMPOSITE, 0},
    0, 0, 0, 255, MERGE_NORMAL, nullptr, 1};

namespace {

constexpr UINT STR_COMPOSITE = 5269, STR_MASK = 6581, STR_NEW_CHANNEL = 6580;
constexpr UINT STR_RGB[3] = {5261, 5262, 5263};  // red, green, blue: bytes 2, 1, 0
// The ids run on from the first one: CMYK channel k is 5265 + k, Lab channel k is 5272 + k.
constexpr UINT STR_CMYK_FIRST = 5265, STR_LAB_FIRST = 5272;

ImageHeader* BaseImage(const DocRecord* record) {
  return record && record->objects ? record->objects->bitmap : nullptr;
}

// The whole of `src` into the whole of `dst`, scaled, without the destination's attachments.
bool Scaled(DrawContext* ctx, ImageHeader* dst, ImageHeader* src, uint32_t code) {
  return ImgComposite(ctx, dst, 0, 0, dst->width, dst->height, nullptr, src, 0, 0, src->width,
                      src->height, nullptr, code | COMP_PLAIN) != 0;
}

// The corner of `src` of the size into the same corner of `dst`, unscaled.
bool Corner(DrawContext* ctx, ImageHeader* dst, ImageHeader* src, int32_t w, int32_t h,
            uint32_t code) {
  return ImgComposite(ctx, dst, 0, 0, w, h, nullptr, src, 0, 0, w, h, nullptr, code | COMP_PLAIN) !=
         0;
}

// The image laid over itself inverted.
bool Invert(DrawContext* ctx, ImageHeader* image) {
  return ImgComposite(ctx, image, 0, 0, image->width, image->height, nullptr, nullptr, 0, 0, 0, 0,
                      nullptr, MERGE_INVERTED_SOURCE | COMP_PLAIN) != 0;
}

// Counts one finished step and reports it in whole percent, rounded down: with 8 steps the first
// gives 12 and the third 37. Without a callback it still counts but can't be cancelled.
bool Step(CombineProgress* progress) {
  if (!progress || progress->steps <= 0) return true;
  ++progress->done;
  if (!progress->step || progress->step(100 * progress->done / progress->steps) != 0) return true;
  progress->cancelled = 1;
  return false;
}

// A source as an image of the type and its own size, inverted when asked.
ImageHeader* SourceImage(DrawContext* ctx, const CombineSource& source, int32_t type, bool whole,
                         CombineProgress* progress) {
  const DocRecord* record = source.record;
  ImageHeader* image =
      record ? ImgCreate(type, record->width, record->height, 0, 0, IMG_STORE_TILES, nullptr, nullptr)
             : nullptr;
  if (!image) return nullptr;
  // A cancelled step frees the image just as a failed one does, so the caller gets null either way
  // and has to look at the cancelled flag.
  bool done = CombineGetInput(ctx, image, source.record, source.channel, whole) && Step(progress);
  if (done && source.inverted) done = Invert(ctx, image) && Step(progress);
  if (!done) {
    ImgFree(image);
    return nullptr;
  }
  return image;
}

// A black image of the work image's size with the corner of `src` (the common area of the
// sources, cut to the work image) copied in unscaled.
ImageHeader* CroppedInto(DrawContext* ctx, ImageHeader* src, int32_t type, const ImageHeader* work,
                         int32_t w, int32_t h) {
  ImageHeader* out = CombineBlackImage(type, work->width, work->height);
  // A common area of 800 by 600 going into a work image of 640 by 480 is cut to 640 by 480; in a
  // larger work image the rest stays black.
  if (out && !Corner(ctx, out, src, std::min(w, work->width), std::min(h, work->height),
                     MERGE_NORMAL)) {
    ImgFree(out);
    return nullptr;
  }
  return out;
}

}  // namespace

int32_t CombineProgressSteps(const CombineSettings& s, bool run) {
  // The seven are two inputs, two inversions, the merge, the picture to lay and the final
  // composite; the eighth is the 100 that CombineRun reports itself. An OK run with B inverted and
  // a plain mask has 8 - 1 + 3 = 10, so CombineImages ends at 90 percent.
  int32_t n = run ? 8 : 7;
  if (!s.a.inverted) --n;
  if (!s.b.inverted) --n;
  if (s.useMask) n += s.mask.inverted ? 4 : 3;
  return n;
}

bool CombineModeFits(const DocRecord* record) {
  if (!record) return false;
  const int mode = record->colorMode;
  return mode == DOC_MODE_RGB || mode == DOC_MODE_GRAY || mode == DOC_MODE_CMYK ||
         mode == DOC_MODE_LAB;
}

int CombineChannelChoices(const DocRecord* record, bool destination, int32_t* choices,
                          UINT* names, int capacity) {
  int n = 0;
  auto add = [&](int32_t choice, UINT name) {
    // Entries beyond the capacity are dropped without a sign, so the count never runs past the
    // caller's arrays.
    if (n >= capacity) return;
    choices[n] = choice;
    if (names) names[n] = name;
    ++n;
  };
  add(COMBINE_COMPOSITE, STR_COMPOSITE);
  if (!record) return n;
  switch (record->colorMode) {
    case DOC_MODE_RGB:
      for (int k = 0; k < 3; ++k) add(2 - k, STR_RGB[k]);
      break;
    case DOC_MODE_CMYK:
      for (int k = 0; k < 4; ++k) add(k, STR_CMYK_FIRST + UINT(k));
      break;
    case DOC_MODE_LAB:
      for (int k = 0; k < 3; ++k) add(k, STR_LAB_FIRST + UINT(k));
      break;
    default: break;
  }
  add(COMBINE_MASK, STR_MASK);
  const int saved = MaskChannelCount(record);
  // Saved channels start at 5, clear of the byte choices 0 to 3; the third one is choice 7.
  for (int k = 0; k < saved; ++k) add(COMBINE_SAVED + k, 0);
  if (destination) add(COMBINE_NEW_CHANNEL, STR_NEW_CHANNEL);
  return n;
}

int32_t CombineFitChoice(const DocRecord* record, int32_t choice, bool destination) {
  int32_t choices[COMBINE_MAX_CHOICES];
  const int n = CombineChannelChoices(record, destination, choices, nullptr, COMBINE_MAX_CHOICES);
  // A choice of 3 survives on a CMYK record but becomes the composite on an RGB one; so does
  // choice 7 on a record with two saved channels.
  return std::find(choices, choices + n, choice) != choices + n ? choice : COMBINE_COMPOSITE;
}

int32_t CombineWorkType(const CombineSettings& s) {
  const ImageHeader* base = BaseImage(s.a.record);
  return s.wholeImages && base ? base->type : IMG_GRAY8;
}

bool CombineFillBlack(ImageHeader* image) {
  const ColorRec black = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  return ImgFillColor(image, &black) != 0;
}

ImageHeader* CombineBlackImage(int32_t type, int32_t width, int32_t height) {
  ImageHeader* image = ImgCreate(type, width, height, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  if (!image || !CombineFillBlack(image)) {
    ImgFree(image);
    DocNoMemory();
    return nullptr;
  }
  return image;
}

bool CombineGetInput(DrawContext* ctx, ImageHeader* image, DocRecord* record, int32_t choice,
                     bool whole) {
  ImageHeader* source = BaseImage(record);
  if (!image || !source) return false;
  // Whole images are tested first, so a channel choice left over in the settings has no effect
  // while they are on.
  if (choice == COMBINE_COMPOSITE || whole) return Scaled(ctx, image, source, MERGE_NORMAL);
  if (choice >= COMBINE_SAVED) {
    ImageHeader* saved = MaskChannelImage(MaskChannelAt(record, choice - COMBINE_SAVED));
    return saved && Scaled(ctx, image, saved, MERGE_NORMAL);
  }
  if (choice == COMBINE_MASK && record->mask) return Scaled(ctx, image, record->mask, MERGE_NORMAL);
  if (choice == COMBINE_MASK || choice == COMBINE_NEW_CHANNEL) return ImgFill(image, 0) != 0;
  if (choice < 0 || choice > 3) return false;
  // A single channel is copied one to one from the corner, not scaled; pixels of the image beyond
  // the source keep what they held.
  return ImgChannelIntoGray(ctx, image, 0, 0, std::min(image->width, source->width),
                            std::min(image->height, source->height), source, 0, 0, choice,
                            0) != 0;
}

bool CombineImages(const CombineSettings& s, ImageHeader* work, CombineProgress* progress) {
  const int32_t type = CombineWorkType(s);
  if (!work || work->type != type || !s.a.record || !s.b.record) return false;
  DrawContext* ctx = DocNewContext();
  if (!ctx) return false;
  const bool whole = s.wholeImages != 0;
  ImageHeader* a = SourceImage(ctx, s.a, type, whole, progress);
  // B is not attempted without A. A null b then makes the merge below false, and every later stage
  // is skipped down to the clean-up.
  ImageHeader* b = a ? SourceImage(ctx, s.b, type, whole, progress) : nullptr;
  ImageHeader* laid = nullptr;
  ImageHeader* maskImage = nullptr;
  ImageHeader* m = nullptr;
  // A over B by the merge mode, whole onto whole or the common area alone.
  const int32_t w = a && b ? std::min(a->width, b->width) : 0;
  const int32_t h = a && b ? std::min(a->height, b->height) : 0;
  const uint32_t merge = uint32_t(std::clamp(s.mergeMode, 0, int32_t(MERGE_CODES) - 1));
  // B is the destination here and holds the merged result from now on. Scaled, an A of 400 by 300
  // is stretched over a B of 800 by 600; cropped, just B's common corner changes.
  bool done = b && (s.crop ? Corner(ctx, b, a, w, h, merge) : Scaled(ctx, b, a, merge)) &&
              Step(progress);
  // What is laid over W: B scaled in the last step, or its common area on black.
  if (done && s.crop) {
    laid = CroppedInto(ctx, b, type, work, w, h);
    done = laid && Step(progress);
  } else if (done) {
    // Nothing is made here, but the step is counted so that scaling and cropping both match
    // CombineProgressSteps.
    done = Step(progress);
  }
  ImgSetMask(nullptr, nullptr, work, nullptr, nullptr);
  // The mask source as W's mask, of W's size.
  if (done && s.useMask) {
    const DocRecord* mr = s.mask.record;
    m = mr ? ImgCreate(IMG_GRAY8, mr->width, mr->height, 0, 0, IMG_STORE_TILES, nullptr, nullptr)
           : nullptr;
    // The mask's channel choice counts even with whole images, hence the fixed false.
    done = m && CombineGetInput(ctx, m, s.mask.record, s.mask.channel, false) && Step(progress);
    maskImage = done ? CombineBlackImage(IMG_MASK8, work->width, work->height) : nullptr;
    done = maskImage &&
           (s.crop ? Corner(ctx, maskImage, m, std::min(m->width, work->width),
                            std::min(m->height, work->height), MERGE_NORMAL)
                   : Scaled(ctx, maskImage, m, MERGE_NORMAL)) &&
           Step(progress);
    // A and B are inverted at their own size, the mask only after it is placed on W's size. When
    // cropping, the black around a small mask therefore turns white too.
    if (done && s.mask.inverted) done = Invert(ctx, maskImage) && Step(progress);
    if (done) {
      ImgSetMask(nullptr, nullptr, work, maskImage, nullptr);
      done = Step(progress);
    }
  }
  // The result over W at the opacity, through W's mask when there is one.
  if (done) {
    // The setter returns the opacity it replaces, which is put back after the composite.
    const uint8_t before = uint8_t(CtxSetOpacity(ctx, uint8_t(std::clamp(s.opacity, 0, 255))));
    ImageHeader* over = laid ? laid : b;
    // COMP_PLAIN leaves out the destination's attachments, and the mask just set on W is one, so a
    // masked run must not pass it.
    const uint32_t flags = MERGE_NORMAL | (s.useMask ? COMP_IGNORE_TRANSPARENCY : COMP_PLAIN);
    done = ImgComposite(ctx, work, 0, 0, work->width, work->height, nullptr, over, 0, 0,
                        over->width, over->height, nullptr, flags) != 0 &&
           Step(progress);
    CtxSetOpacity(ctx, before);
  }
  // W outlives this function and maskImage does not: the mask has to be detached before the images
  // are freed.
  ImgSetMask(nullptr, nullptr, work, nullptr, nullptr);
  CtxFree(ctx);
  for (ImageHeader* image : {a, b, laid, maskImage, m}) ImgFree(image);
  // A cancelled run stays silent; other failures from here on are reported as lack of memory.
  if (!done && !(progress && progress->cancelled)) DocNoMemory();
  return done;
}

bool CombineWriteBack(DocRecord* record, int32_t choice, bool wholeImages, ImageHeader* work) {
  ImageHeader* base = BaseImage(record);
  if (!base || !work) return false;
  DrawContext* ctx = DocNewContext();
  if (!ctx) return false;
  bool done = false, maskChanged = false;
  if (choice == COMBINE_COMPOSITE || wholeImages) {
    done = Scaled(ctx, base, work, MERGE_NORMAL);
  } else if (choice >= COMBINE_SAVED) {
    ImageHeader* saved = MaskChannelImage(MaskChannelAt(record, choice - COMBINE_SAVED));
    done = saved && Scaled(ctx, saved, work, MERGE_NORMAL);
    if (done) MaskChannelsChanged(record);
  } else if (choice == COMBINE_NEW_CHANNEL) {
    done = MaskChannelAdd(record, work) != nullptr;
    if (done) MaskChannelsChanged(record);
  } else if (choice == COMBINE_MASK) {
    // Noted before DocGetMask, which is asked to create the mask when there is none; afterwards
    // the two cases could not be told apart.
    const bool made = record->mask == nullptr;
    ImageHeader* mask = DocGetMask(record, made ? 1 : 0, 0);
    // The current mask mode decides how the result joins an existing mask, so it need not simply
    // replace it.
    const uint32_t merge = MaskModeMergeCode(DocHooksOf().maskMode());
    done = mask && ImgComposite(ctx, mask, 0, 0, mask->width, mask->height, nullptr, work, 0, 0,
                                work->width, work->height, nullptr, merge | COMP_PLAIN) != 0;
    if (done) {
      maskChanged = true;
      CImageView* view = DocGetActiveView(record);
      if (made) {
        DocMaskChanged(record);
        DocRedrawMaskAnew(view, record, 0);
      } else {
        DocRedrawMask(view, record, nullptr, 0);
      }
    }
  } else if (choice >= 0 && choice <= 3) {
    // Mirrors the channel case of CombineGetInput: unscaled, and limited to the area both images
    // share. A choice that matches no branch leaves done false.
    done = ImgGrayIntoChannel(ctx, base, 0, 0, std::min(base->width, work->width),
                              std::min(base->height, work->height), work, 0, 0, choice, 0) != 0;
  }
  CtxFree(ctx);
  if (!done) {
    DocNoMemory();
    return false;
  }
  // A mask change has redrawn itself above. The other choices, saved channels included, mark the
  // whole image dirty.
  if (!maskChanged) {
    RectL whole;
    RectOfImage(&whole, base);
    DocAddDirtyRect(record, &whole);
    if (record->document) DocHooksOf().invalidateViews(record->document, nullptr, 0);
  }
  DocSetModified(record, 1);
  return true;
}
