/*
 * Turns the description of a new image into a document record. DocFromNewImageSpec picks one of
 * three ways, a linked image, a frame sequence or a plain filled bitmap, then sets the original
 * colour mode and resolutions on the result. NewImageSpecFromSettings fills such a spec from saved
 * numbers whose section and key names are string resources, and DocFromNewImageSettings joins the
 * two steps. DocPlaceholder stands apart and takes no spec.
 */
#include "document/dialogs/new_image.h"

#include <algorithm>
#include <string>

#include "document/doc_hooks.h"
#include "document/doc_record.h"
#include "document/frame_seq.h"
#include "document/frame_seq_record.h"
#include "document/image_like.h"
#include "document/linked_image.h"
#include "document/linked_record.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/shell_services.h"
#include "foundation/ui/wait_cursor.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"

namespace {

constexpr UINT STR_NO_MEMORY = 2001;
constexpr int PLACEHOLDER_GREY = 191;
constexpr UINT STR_SECTION = 2604;

// Ordered by string id from 700 without gaps, because the fallback in NewImageModeOf finds its
// entry by position: 703 - 700 = 3, the RGB one.
constexpr NewImageModeEntry MODES[] = {
    {700, DOC_MODE_BITS, 1, CLR_BW},      {701, DOC_MODE_GRAY, 8, CLR_GRAY},
    {702, DOC_MODE_PALETTED, 8, CLR_RGB}, {703, DOC_MODE_RGB, 24, CLR_RGB},
    {704, DOC_MODE_LAB, 24, CLR_LAB_OFFSET}, {705, DOC_MODE_CMYK, 32, CLR_CMYK},
};

// The original colour mode a record of the mode keeps.
int16_t OriginalMode(uint32_t mode) {
  switch (mode) {
    case DOC_MODE_BITS:
    case DOC_MODE_PALETTED:
    case DOC_MODE_CMYK:
    case DOC_MODE_LAB: return int16_t(mode);
    case DOC_MODE_GRAY:
    case DOC_MODE_INKS: return DOC_MODE_GRAY;
    default: return DOC_MODE_RGB;
  }
}

// A record over a new frame sequence; null when the frames or the record cannot be made.
DocRecord* FramesRecord(const NewImageSpec* spec, int32_t type, const PaletteRec* palette,
                        int32_t width, int32_t height) {
  const int32_t count = int32_t(std::clamp(spec->frameCount, 1u, NEW_IMAGE_MAX_FRAMES));
  WaitCursorBegin();
  FrameSeq* seq = FrameSeqCreate(count, type, palette, width, height, 1);
  DocRecord* record = seq ? DocFromFrameSeq(seq, seq->firstNumber) : nullptr;
  // Without a record nothing else holds the sequence, so it is freed here. A failed FrameSeqCreate
  // is not reported by this function.
  if (seq && record == nullptr) {
    FrameSeqFree(&seq);
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
  }
  WaitCursorEnd();
  if (record) record->formatId = FRAME_SEQUENCE_FORMAT;
  return record;
}

// A record over the spec's area of a new linked image of the full size in the current paper
// colour; null when the image or its area cannot be made.
DocRecord* LinkedRecord(const NewImageSpec* spec, const PaletteRec* palette, int32_t width,
                        int32_t height) {
  LinkedImage* linked = LinkedImageCreate(int(spec->colorMode), width, height, palette, 1);
  if (linked == nullptr) return nullptr;
  linked->areaLeft = spec->areaLeft;
  linked->areaTop = spec->areaTop;
  linked->areaRight = spec->areaRight;
  linked->areaBottom = spec->areaBottom;
  // Computed from the area fields, so those must be set first.
  linked->wantWidth = LinkedImageAreaWidth(linked);
  linked->wantHeight = LinkedImageAreaHeight(linked);
  linked->originX = spec->areaLeft;
  linked->originY = spec->areaTop;
  DocRecord* record = DocFromLinkedImage(linked);
  if (record == nullptr) LinkedImageFree(&linked);
  return record;
}

}  // namespace

uint64_t NewImageKilobytes(uint32_t width, uint32_t height, uint32_t bits, uint32_t frames) {
  // Rows are rounded up to whole 32-bit words: 100 pixels of 1 bit give (100 + 31) / 32 = 4 words,
  // or 16 bytes.
  const uint64_t rowBytes = 4 * ((uint64_t{bits} * width + 31) / 32);
  // The division comes before the frames, so each frame is rounded down: 360 x 504 at 24 bits is
  // 544320 bytes, read as 531, and ten frames read 5310.
  return rowBytes * height / 1024 * frames;
}

DocRecord* DocFromNewImageSpec(const NewImageSpec* spec) {
  const int32_t width = spec->width ? int32_t(spec->width) : 1;
  const int32_t height = spec->height ? int32_t(spec->height) : 1;
  const int32_t type = ColorModeToImageType(int(spec->colorMode));
  const int32_t rx = int32_t(spec->resolutionX);
  const int32_t ry = int32_t(spec->resolutionY);
  PaletteRec* palette = spec->palette;
  // Set only when the standard palette is made here. Each branch below frees it before its null
  // check, so no exit misses it.
  PaletteRec* made = nullptr;
  if (type == IMG_PALETTED && palette == nullptr) {
    made = PalCreate(PAL_STD236, 0);
    if (made == nullptr) {
      ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
      return nullptr;
    }
    palette = made;
  }
  DocRecord* record = nullptr;
  // The linked flag wins when both flags are set.
  if (spec->linked) {
    record = LinkedRecord(spec, palette, width, height);
    PalFree(made);
    if (record == nullptr) return nullptr;
  } else if (spec->frames) {
    record = FramesRecord(spec, type, palette, width, height);
    PalFree(made);
    if (record == nullptr) return nullptr;
  } else {
    WaitCursorBegin();
    // Only this branch passes on the spec's paper colour.
    ImageHeader* image = CreateFilledImage(type, palette, width, height, rx, ry, &spec->paperColor);
    PalFree(made);
    record = image ? DocFromBitmap(image) : nullptr;
    WaitCursorEnd();
    // Covers a failed image and a failed record alike; the wait cursor is ended before the
    // message.
    if (record == nullptr) {
      FrameError(ResLoadString(STR_NO_MEMORY));
      return nullptr;
    }
  }
  record->originalColorMode = OriginalMode(spec->colorMode);
  record->xResolution = rx;
  record->yResolution = ry;
  return record;
}

const NewImageModeEntry& NewImageModeOf(uint32_t entry) {
  for (const NewImageModeEntry& m : MODES)
    if (m.text == entry) return m;
  return MODES[NEW_IMAGE_DEFAULT_MODE - NEW_IMAGE_FIRST_MODE];
}

int32_t NewImageSetting(uint32_t key, int32_t def) {
  // Copied before the next ResLoadString call, so the section name does not depend on what that
  // call does to the earlier result.
  const std::string section = ResLoadString(STR_SECTION);
  return IniGetNumber(section.c_str(), std::string(ResLoadString(key)).c_str(), def);
}

void NewImageStoreSetting(uint32_t key, int32_t value) {
  const std::string section = ResLoadString(STR_SECTION);
  IniSetNumber(section.c_str(), std::string(ResLoadString(key)).c_str(), value);
}

NewImageSpec NewImageSpecFromSettings(uint32_t width, uint32_t height) {
  NewImageSpec spec = {};
  spec.width = width;
  spec.height = height;
  // The setting holds a list entry's string id, not a DOC_MODE value. A negative number becomes a
  // large unsigned one, matches no entry and gives RGB.
  spec.colorMode =
      NewImageModeOf(uint32_t(NewImageSetting(NEW_IMAGE_KEY_MODE, NEW_IMAGE_DEFAULT_MODE))).mode;
  spec.resolutionX =
      uint32_t(NewImageSetting(NEW_IMAGE_KEY_RES_X, NEW_IMAGE_DEFAULT_RESOLUTION));
  spec.resolutionY =
      uint32_t(NewImageSetting(NEW_IMAGE_KEY_RES_Y, NEW_IMAGE_DEFAULT_RESOLUTION));
  DocHooksOf().getCurrentColor(0, &spec.paperColor);
  return spec;
}

DocRecord* DocFromNewImageSettings(uint32_t width, uint32_t height) {
  // This spec has no palette, so there is none to free after the record is made.
  const NewImageSpec spec = NewImageSpecFromSettings(width, height);
  return DocFromNewImageSpec(&spec);
}

DocRecord* DocPlaceholder() {
  const ColorRec grey = ClrPlain(CLR_RGB, PLACEHOLDER_GREY, PLACEHOLDER_GREY, PLACEHOLDER_GREY, 0);
  ImageHeader* image = ImgCreate(IMG_RGB24, 2, 2, 0, 0, 1, &grey, nullptr);
  // Unlike DocFromNewImageSpec, this leaves the original colour mode and resolutions as
  // DocFromBitmap set them.
  DocRecord* record = image ? DocFromBitmap(image) : nullptr;
  if (record == nullptr) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return nullptr;
  }
  DocMakeUntitledName(record->fileName);
  return record;
}
