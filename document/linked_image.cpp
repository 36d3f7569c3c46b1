/*
 * Keeps a large image whole in a temporary store and moves one rectangular area of it to and from
 * memory. The area is planned from a wanted size and origin, put to the installed chooser until it
 * is valid and fits, and then read or written back through the mapped store. Loading, storing and
 * making a thumbnail each map the store and unmap it before returning, so the full image stays in
 * memory only for the copy. Area coordinates count rows from the top, while the image rows are
 * addressed from the bottom, and both copies convert between the two.
 */
#include "document/linked_image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/doc_hooks.h"
#include "document/image_like.h"
#include "document/temp_image.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "foundation/sys_util.h"
#include "raster/composite/composite.h"
#include "raster/convert/convert.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"

namespace {

// The chosen area does not fit in memory: a smaller one is proposed.
constexpr UINT STR_AREA_TOO_LARGE = 2035;
// A new linked image is too small a side; no store can be made for it.
constexpr UINT STR_TOO_SMALL = 2027, STR_NO_STORAGE = 2038;

// While this is null, every choice of an area counts as cancelled.
LinkedAreaChooser g_chooser = nullptr;

// Division rounded up, so a side of at least 1 never becomes 0: Up(1000, 3) is 1002 / 3 = 334. The
// sum is made in 64 bits because side + n - 1 could overflow near the int32_t limit.
int32_t Up(int32_t side, int32_t n) { return int32_t((int64_t(side) + n - 1) / n); }

int MemoryModeOf(const LinkedImage* linked) { return ImageTypeToColorMode(linked->imageType); }

// The thumbnail's size: the longer side LINKED_THUMBNAIL_SIDE, the other in proportion.
void ThumbnailSize(int32_t w, int32_t h, int32_t* tw, int32_t* th) {
  *tw = w >= h ? LINKED_THUMBNAIL_SIDE : std::max(1, int32_t(int64_t(LINKED_THUMBNAIL_SIDE) * w / h));
  *th = w >= h ? std::max(1, int32_t(int64_t(LINKED_THUMBNAIL_SIDE) * h / w)) : LINKED_THUMBNAIL_SIDE;
}

}  // namespace

// The palette is copied before the image is made, so a failed copy leaves nothing to undo. The
// result can outlive the full image, as a thumbnail does, since it doesn't lean on that image's
// palette.
ImageHeader* LinkedImageLike(const ImageHeader* full, int32_t w, int32_t h) {
  PaletteRec* palette = full->palette ? PalCopy(full->palette) : nullptr;
  if (full->palette && palette == nullptr) return nullptr;
  ImageHeader* image = CreateImageLike(full, w, h);
  if (image && palette) {
    image->palette = palette;
    // The image now owns the copy, so the mark that says otherwise has to go.
    image->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
  } else {
    PalFree(palette);
  }
  return image;
}

// The zeroed fields let LinkedImageFree take a record at any stage of its making: block id 0 and
// null pointers mean there is nothing to release.
LinkedImage* LinkedImageNew() {
  auto* linked = static_cast<LinkedImage*>(MemCalloc(1, sizeof(LinkedImage)));
  if (linked == nullptr) ReportNoMemoryAt(__FILE__, __LINE__);
  return linked;
}

LinkedImage* LinkedImageCreate(int colorMode, int32_t width, int32_t height,
                               const PaletteRec* palette, int fill) {
  if (width < LINKED_MIN_SIDE || height < LINKED_MIN_SIDE) {
    FrameError(ResLoadString(STR_TOO_SMALL));
    return nullptr;
  }
  ShellWaitCursorBegin();
  LinkedImage* linked = LinkedImageNew();
  if (linked) {
    linked->fullWidth = width;
    linked->fullHeight = height;
    linked->wantWidth = Up(width, 3);
    linked->wantHeight = Up(height, 3);
    linked->imageType = ColorModeToImageType(colorMode);
    ColorRec paper{};
    DocHooksOf().getCurrentColor(0, &paper);
    if (!TempImageWrite(&linked->blockId, linked->imageType, palette, width, height, fill)) {
      FrameError(ResLoadString(STR_NO_STORAGE));
      // This also sets the local pointer to null, so the shared exit below ends the wait cursor
      // and returns null.
      LinkedImageFree(&linked);
    } else if (fill && !LinkedImagePaperThumbnail(linked, &paper, palette)) {
      LinkedImageFree(&linked);
    }
  }
  ShellWaitCursorEnd();
  return linked;
}

bool LinkedImagePaperThumbnail(LinkedImage* linked, const ColorRec* paper, const PaletteRec* palette) {
  int32_t tw = 0, th = 0;
  // A 4000 x 1000 image gives 160 x 40. At 10000 x 10 the short side works out as 0 and is held at
  // 1.
  ThumbnailSize(linked->fullWidth, linked->fullHeight, &tw, &th);
  ImageHeader* thumbnail = CreateFilledImage(linked->imageType, palette, tw, th, 0, 0, paper);
  if (thumbnail == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return false;
  }
  // The old thumbnail goes only once the new one exists, so a failure leaves the record as it was.
  ImgFree(linked->thumbnail);
  linked->thumbnail = thumbnail;
  return true;
}

void LinkedImageFree(LinkedImage** pointer) {
  LinkedImage* linked = pointer ? *pointer : nullptr;
  if (linked == nullptr) return;
  // The mapped view and file handle belong to the store, so they are closed before its block is
  // freed.
  LinkedImageUnload(linked);
  if (linked->blockId) TempBlockFree(linked->blockId);
  ImgFree(linked->thumbnail);
  MemFree(linked);
  *pointer = nullptr;
}

ImageHeader* LinkedImageLoad(LinkedImage* linked) {
  // Loads are not counted: a second load returns the same image, and a single unload ends both. A
  // pointer obtained here must not be used after a call that unloads, such as LinkedImageLoadArea
  // or LinkedImageThumbnail.
  if (linked->fullImage) return linked->fullImage;
  if (linked->blockId == 0 ||
      !TempImageRead(nullptr, linked->blockId, &linked->fileHandle, &linked->mappedView, &linked->fullImage))
    return nullptr;
  return linked->fullImage;
}

void LinkedImageUnload(LinkedImage* linked) {
  if (linked->fullImage || linked->mappedView)
    TempImageFree(&linked->fullImage, &linked->fileHandle, &linked->mappedView);
}

// Sizes are compared by pixel count, not by side. For a 2400 x 1200 image, a wanted 1000 x 500
// (500000 pixels) is first held by 1200 x 600, so the result is 800 x 400. A wanted size equal to
// a standard one also moves down, and one no larger than the eighth stays unchanged.
void LinkedImageShrinkArea(LinkedImage* linked) {
  const int32_t w = linked->fullWidth, h = linked->fullHeight;
  const int64_t wanted = int64_t(linked->wantWidth) * linked->wantHeight;
  // From the smallest standard size up; the size below the first that holds the wanted pixels.
  const int32_t sizes[5][2] = {{Up(w, 8), Up(h, 8)}, {Up(w, 4), Up(h, 4)}, {Up(w, 3), Up(h, 3)},
                               {Up(w, 2), Up(h, 2)}, {w, h}};
  if (int64_t(sizes[0][0]) * sizes[0][1] >= wanted) return;
  for (int i = 1; i < 5; ++i) {
    if (int64_t(sizes[i][0]) * sizes[i][1] >= wanted) {
      linked->wantWidth = sizes[i - 1][0];
      linked->wantHeight = sizes[i - 1][1];
      return;
    }
  }
}

void LinkedImagePlanArea(LinkedImage* linked, const LinkedImage* previous) {
  if (previous) {
    linked->wantWidth = previous->wantWidth;
    linked->wantHeight = previous->wantHeight;
    linked->originX = previous->originX;
    linked->originY = previous->originY;
    // Each axis scales separately and only downwards: from a width of 3000 to 1500, a wanted 1000
    // at origin 300 becomes 500 at 150. A wider image keeps the numbers.
    if (linked->fullWidth < previous->fullWidth && previous->fullWidth > 0) {
      const double f = double(linked->fullWidth) / previous->fullWidth;
      linked->wantWidth = int32_t(std::lround(linked->wantWidth * f));
      linked->originX = int32_t(std::lround(linked->originX * f));
    }
    if (linked->fullHeight < previous->fullHeight && previous->fullHeight > 0) {
      const double f = double(linked->fullHeight) / previous->fullHeight;
      linked->wantHeight = int32_t(std::lround(linked->wantHeight * f));
      linked->originY = int32_t(std::lround(linked->originY * f));
    }
  } else {
    linked->originX = linked->originY = 0;
    linked->wantWidth = linked->fullWidth;
    linked->wantHeight = linked->fullHeight;
    LinkedImageShrinkArea(linked);
    for (int i = 1; i < 5 && MemImageTooLarge(linked->wantWidth, linked->wantHeight, MemoryModeOf(linked), nullptr);
         ++i)
      LinkedImageShrinkArea(linked);
  }
  // A negative origin moves to 0 without narrowing the area: origin -50 with width 500 gives 0 to
  // 499. An origin past the right or bottom edge leaves the corners out of order, which
  // LinkedImageAreaValid refuses.
  linked->areaLeft = std::max(linked->originX, 0);
  linked->areaTop = std::max(linked->originY, 0);
  linked->areaRight = int32_t(std::min<int64_t>(int64_t(linked->areaLeft) + linked->wantWidth - 1, linked->fullWidth - 1));
  linked->areaBottom = int32_t(std::min<int64_t>(int64_t(linked->areaTop) + linked->wantHeight - 1, linked->fullHeight - 1));
}

int32_t LinkedImageAreaWidth(const LinkedImage* linked) {
  // Both edges are inclusive: 10 to 29 is 20 pixels. The result is positive even for swapped
  // corners, so it does not show that the area is valid.
  return std::abs(linked->areaRight - linked->areaLeft) + 1;
}

int32_t LinkedImageAreaHeight(const LinkedImage* linked) {
  return std::abs(linked->areaBottom - linked->areaTop) + 1;
}

bool LinkedImageAreaValid(const LinkedImage* linked) {
  return linked->areaLeft >= 0 && linked->areaTop >= 0 && linked->areaLeft <= linked->areaRight &&
         linked->areaTop <= linked->areaBottom && linked->areaRight < linked->fullWidth &&
         linked->areaBottom < linked->fullHeight;
}

bool LinkedImageLoadArea(LinkedImage* linked, ImageHeader* target) {
  if (!LinkedImageAreaValid(linked)) return false;
  ShellWaitCursorBegin();
  ImageHeader* full = LinkedImageLoad(linked);
  const int32_t w = LinkedImageAreaWidth(linked), h = LinkedImageAreaHeight(linked);
  // The row argument turns the area's bottom edge into a row counted from the bottom: with height
  // 100 and rows 10 to 29, copying starts at row 100 - 1 - 29 = 70.
  const bool ok = full && target->width == w && target->height == h && full->width == linked->fullWidth &&
                  full->height == linked->fullHeight &&
                  ImgConvert(nullptr, target, 0, 0, full, linked->areaLeft, full->height - 1 - linked->areaBottom, w, h);
  if (full && !ok) ReportNoMemoryAt(__FILE__, __LINE__);
  LinkedImageUnload(linked);
  ShellWaitCursorEnd();
  return ok;
}

bool LinkedImageStoreArea(LinkedImage* linked, ImageHeader* source) {
  if (!LinkedImageAreaValid(linked)) return false;
  ShellWaitCursorBegin();
  ImageHeader* full = LinkedImageLoad(linked);
  const int32_t w = LinkedImageAreaWidth(linked), h = LinkedImageAreaHeight(linked);
  const bool ok = full && source->width == w && source->height == h && full->width == linked->fullWidth &&
                  full->height == linked->fullHeight &&
                  ImgConvert(nullptr, full, linked->areaLeft, full->height - 1 - linked->areaBottom, source, 0, 0, w, h);
  if (full && !ok) ReportNoMemoryAt(__FILE__, __LINE__);
  LinkedImageUnload(linked);
  // Only a completed copy marks the image modified and drops the thumbnail, which no longer
  // matches the pixels.
  if (ok) {
    linked->modified = 1;
    ImgFree(linked->thumbnail);
    linked->thumbnail = nullptr;
  }
  ShellWaitCursorEnd();
  return ok;
}

ImageHeader* LinkedImageThumbnail(LinkedImage* linked) {
  if (linked->thumbnail) return linked->thumbnail;
  const int32_t w = linked->fullWidth, h = linked->fullHeight;
  if (w <= 0 || h <= 0) return nullptr;
  int32_t tw = 0, th = 0;
  ThumbnailSize(w, h, &tw, &th);
  ShellWaitCursorBegin();
  ImageHeader* full = LinkedImageLoad(linked);
  ImageHeader* thumb = full ? LinkedImageLike(full, tw, th) : nullptr;
  // Point sampling: only the rows and columns the thumbnail shows are read from the store.
  if (thumb && !ImgComposite(nullptr, thumb, 0, 0, tw, th, nullptr, full, 0, 0, w, h, nullptr, 0)) {
    ImgFree(thumb);
    thumb = nullptr;
  }
  LinkedImageUnload(linked);
  ShellWaitCursorEnd();
  // After a failure this stays null, so the next request tries again.
  linked->thumbnail = thumb;
  return thumb;
}

void LinkedImageSetChooser(LinkedAreaChooser chooser) { g_chooser = chooser; }

int LinkedImageChooseArea(LinkedImage* linked, const char* name) {
  for (bool tooLarge = false;; tooLarge = true) {
    if (tooLarge) {
      LinkedImageShrinkArea(linked);
      // With the record as its own predecessor nothing is scaled; the call only derives the area
      // again from the smaller wanted size and the kept origin.
      LinkedImagePlanArea(linked, linked);
    }
    if (g_chooser == nullptr || !g_chooser(linked, name, LINKED_AREA_BUDGET)) return 0;
    // An invalid area asks again without a message, and it too takes the step down in size.
    if (!LinkedImageAreaValid(linked)) continue;
    if (!MemImageTooLarge(LinkedImageAreaWidth(linked), LinkedImageAreaHeight(linked), MemoryModeOf(linked), nullptr))
      return 1;
    FrameError(ResLoadString(STR_AREA_TOO_LARGE));
  }
}
