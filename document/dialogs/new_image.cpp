#include "document/dialogs/new_image.h"

#include <string>

#include "document/doc_hooks.h"
#include "document/doc_record.h"
#include "document/image_like.h"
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
constexpr UINT STR_SECTION = 2604, STR_KEY_RES_X = 2607, STR_KEY_RES_Y = 2608,
               STR_KEY_MODE = 2610;
constexpr int32_t DEFAULT_RESOLUTION = 2834646;  // 72 dots per inch

// The colour modes of the new-image list's entries (string ids); 703, RGB, for any other.
uint32_t ModeOfEntry(int32_t entry) {
  switch (entry) {
    case 700: return DOC_MODE_BITS;
    case 701: return DOC_MODE_GRAY;
    case 702: return DOC_MODE_PALETTED;
    case 704: return DOC_MODE_LAB;
    case 705: return DOC_MODE_CMYK;
    default: return DOC_MODE_RGB;
  }
}

int32_t Setting(UINT key, int32_t def) {
  const std::string section = ResLoadString(STR_SECTION);
  return IniGetNumber(section.c_str(), std::string(ResLoadString(key)).c_str(), def);
}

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

}  // namespace

int32_t NewImageTypeOfMode(uint32_t colorMode) {
  switch (colorMode) {
    case DOC_MODE_BITS: return IMG_BITS1;
    case DOC_MODE_GRAY:
    case DOC_MODE_INKS: return IMG_GRAY8;
    case DOC_MODE_PALETTED: return IMG_PALETTED;
    case DOC_MODE_CMYK: return IMG_CMYK32;
    case DOC_MODE_LAB: return IMG_LAB24;
    default: return IMG_RGB24;
  }
}

DocRecord* DocFromNewImageSpec(const NewImageSpec* spec) {
  const int32_t width = spec->width ? int32_t(spec->width) : 1;
  const int32_t height = spec->height ? int32_t(spec->height) : 1;
  const int32_t type = NewImageTypeOfMode(spec->colorMode);
  const int32_t rx = int32_t(spec->resolutionX);
  const int32_t ry = int32_t(spec->resolutionY);
  PaletteRec* palette = spec->palette;
  PaletteRec* made = nullptr;
  if (type == IMG_PALETTED && palette == nullptr) {
    made = PalCreate(PAL_STD236, 0);
    if (made == nullptr) {
      ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
      return nullptr;
    }
    palette = made;
  }
  WaitCursorBegin();
  ImageHeader* image =
      type == IMG_PALETTED
          ? ImgCreatePaletted(PalCopy(palette), width, height, 8, 1, rx, ry, 1, &spec->paperColor, nullptr)
          : ImgCreate(type, width, height, rx, ry, 1, &spec->paperColor, nullptr);
  if (image && type == IMG_PALETTED) image->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
  PalFree(made);
  DocRecord* record = image ? DocFromBitmap(image) : nullptr;
  WaitCursorEnd();
  if (record == nullptr) {
    FrameWarning(ResLoadString(STR_NO_MEMORY));
    return nullptr;
  }
  record->originalColorMode = OriginalMode(spec->colorMode);
  record->xResolution = rx;
  record->yResolution = ry;
  return record;
}

NewImageSpec NewImageSpecFromSettings(uint32_t width, uint32_t height) {
  NewImageSpec spec = {};
  spec.width = width;
  spec.height = height;
  spec.colorMode = ModeOfEntry(Setting(STR_KEY_MODE, 703));
  spec.resolutionX = uint32_t(Setting(STR_KEY_RES_X, DEFAULT_RESOLUTION));
  spec.resolutionY = uint32_t(Setting(STR_KEY_RES_Y, DEFAULT_RESOLUTION));
  DocHooksOf().getCurrentColor(0, &spec.paperColor);
  return spec;
}

DocRecord* DocFromNewImageSettings(uint32_t width, uint32_t height) {
  const NewImageSpec spec = NewImageSpecFromSettings(width, height);
  return DocFromNewImageSpec(&spec);
}

DocRecord* DocPlaceholder() {
  const ColorRec grey = ClrPlain(CLR_RGB, PLACEHOLDER_GREY, PLACEHOLDER_GREY, PLACEHOLDER_GREY, 0);
  ImageHeader* image = ImgCreate(IMG_RGB24, 2, 2, 0, 0, 1, &grey, nullptr);
  DocRecord* record = image ? DocFromBitmap(image) : nullptr;
  if (record == nullptr) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return nullptr;
  }
  DocMakeUntitledName(record->fileName);
  return record;
}
