/*
 * Builds reference-counted image objects and decides which of their resolution nodes a caller gets
 * to draw. New nodes go in through ImageRefAppendNode, which reads their width and height from the
 * handle; selection later compares those stored widths. ImageRefNodeForSize is where the object's
 * filter reaches a handle, so a newly set filter takes effect when a handle is next picked. A mask
 * is made at the widest node's size and stored on the first node, after which the later nodes are
 * resampled. The object owns handles only once the append has succeeded; until then the code that
 * made them must free them.
 */
#include "render/image_ref.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "foundation/memory/memory.h"
#include "foundation/temp_storage.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/convert/convert.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"

namespace {

// The zeroed allocation leaves every pointer null, so FreeRef can take an object abandoned at any
// stage of its construction.
ImageRef* NewRef() {
  auto* ref = static_cast<ImageRef*>(MemCalloc(1, sizeof(ImageRef)));
  if (!ref) return nullptr;
  ref->refCount = 1;
  ref->opacity = 255;
  return ref;
}

void FreeNode(ImageRefNode* node) {
  ImgHandleFree(node->handle);
  ImgHandleFree(node->mask);
  MemFree(node);
}

void FreeRef(ImageRef* ref) {
  for (ImageRefNode* node = ref->first; node;) {
    // Read before FreeNode releases the memory that holds the link.
    ImageRefNode* following = node->next;
    FreeNode(node);
    node = following;
  }
  PalFree(ref->palette);
  // Goes through the count, so a linked object that others still hold survives.
  ImageRefRelease(ref->linked);
  if (ref->epsBlock) TempBlockFree(ref->epsBlock);
  MemFree(ref);
}

// Up to `length` characters of text and at most 259, the field cleared first.
void StoreName(ImageRef* ref, const char* text, int32_t length) {
  std::memset(ref->fileName, 0, sizeof ref->fileName);
  // A negative length counts as 0. A length of 300 is cut to 259, which keeps the last cleared
  // byte as terminator, and strnlen ends the copy early when the text is shorter.
  const size_t n = std::min<size_t>(size_t(std::max(length, 0)), sizeof ref->fileName - 1);
  if (n) std::memcpy(ref->fileName, text, strnlen(text, n));
}

// The result is terminated even when it is cut: a length of 10 gives at most 9 characters, while a
// length of 1000 gives the whole field followed by zeros.
void CopyName(const ImageRef* ref, char* buffer, int32_t length) {
  if (!buffer || length <= 0) return;
  std::memset(buffer, 0, size_t(length));
  std::memcpy(buffer, ref->fileName, std::min<size_t>(size_t(length), sizeof ref->fileName));
  buffer[length - 1] = 0;
}

// A new mask for `ref` from the mask image: 1-bit in one block for a 1-bit mask, else 8-bit.
ImgHandle* MakeMask(ImageRef* ref, ImgHandle* source) {
  // The mask takes the widest node's size, whatever the size of the mask image.
  ImgHandle* widest = ImageRefLargestHandle(ref, nullptr);
  if (!widest) return nullptr;
  const int32_t width = widest->image->width, height = widest->image->height;
  ImageHeader* from = source->image;
  const bool oneBit = from->bitsPerPixel == 1;
  ImgHandle* mask = ImgHandleCreate(oneBit ? IMG_BITS1 : IMG_MASK8, nullptr, width, height, 0, 0,
                                    oneBit ? IMG_HANDLE_BLOCK : IMG_HANDLE_AUTO);
  if (!mask) return nullptr;
  ImgFill(mask->image, 0);
  RectL whole, target;
  RectOfImage(&whole, from);
  RectOfImage(&target, mask->image);
  int done = 0;
  if (from->type == mask->image->type) {
    done = ImgComposite(nullptr, mask->image, 0, 0, width, height, &target, from, 0, 0,
                        from->width, from->height, &whole, 0);
  } else if (DrawContext* ctx = CtxCreate()) {
    // ImgConvert takes one width and height for both sides, so it cannot scale. A source of
    // another size is first stretched into a grey image of the mask's size: a 100 x 100 source for
    // a 400 x 300 node passes through a 400 x 300 grey image.
    if (from->width == width && from->height == height) {
      done = ImgConvert(ctx, mask->image, 0, 0, from, 0, 0, width, height);
    } else if (ImageHeader* grey =
                   ImgCreate(IMG_GRAY8, width, height, 0, 0, IMG_STORE_TILES, nullptr, nullptr)) {
      done = ImgComposite(nullptr, grey, 0, 0, width, height, &target, from, 0, 0, from->width,
                          from->height, &whole, 0) &&
             ImgConvert(ctx, mask->image, 0, 0, grey, 0, 0, width, height);
      ImgFree(grey);
    }
    CtxFree(ctx);
  }
  // Still 0 when the context or the grey image could not be made, so those failures end here too.
  if (!done) {
    ImgHandleFree(mask);
    return nullptr;
  }
  return mask;
}

}  // namespace

// On failure neither handle is freed; callers rely on this to free them or hand them back.
int ImageRefAppendNode(ImageRef* ref, ImgHandle* handle, ImgHandle* mask) {
  auto* node = static_cast<ImageRefNode*>(MemCalloc(1, sizeof(ImageRefNode)));
  if (!node) return 0;
  RectL bounds = {};
  ImgHandleBounds(handle, &bounds);
  node->handle = handle;
  node->mask = mask;
  node->width = RectWidth(bounds);
  node->height = RectHeight(bounds);
  // Taken while `last` still names the old tail. The next statement hooks the node in behind that
  // tail, or as `first` in an empty list, and only then may `last` move.
  node->previous = ref->last;
  (ref->last ? ref->last->next : ref->first) = node;
  ref->last = node;
  return 1;
}

ImageRef* ImageRefCreate(int32_t type, const PaletteRec* palette, int32_t width, int32_t height,
                         int32_t rx, int32_t ry, int32_t mode) {
  ImageRef* ref = NewRef();
  if (!ref) return nullptr;
  ImgHandle* handle = nullptr;
  // The steps stop at the first failure. The handle is given the object's own palette copy, not
  // the caller's palette.
  if ((!palette || (ref->palette = PalCopy(palette))) &&
      (handle = ImgHandleCreate(type, ref->palette, width, height, rx, ry, mode)) &&
      ImageRefAppendNode(ref, handle, nullptr))
    return ref;
  // A handle that was not appended is out of FreeRef's reach, so it is freed here; it is null if
  // its creation failed.
  ImgHandleFree(handle);
  FreeRef(ref);
  return nullptr;
}

ImageRef* ImageRefCreateAuto(int32_t type, const PaletteRec* palette, int32_t width,
                             int32_t height, int32_t rx, int32_t ry) {
  return ImageRefCreate(type, palette, width, height, rx, ry, IMG_HANDLE_AUTO);
}

ImageRef* ImageRefFromHandle(ImgHandle* handle, ImgHandle* mask) {
  ImageRef* ref = NewRef();
  if (ref && ImageRefAppendNode(ref, handle, mask)) return ref;
  // The object holds nothing yet, so freeing its memory is enough, and both handles stay with the
  // caller.
  MemFree(ref);
  return nullptr;
}

ImageRef* ImageRefFromImage(ImageHeader* image) {
  ImageRef* ref = ImageRefCreateAuto(image->type, image->palette, image->width, image->height,
                                     image->resolutionX, image->resolutionY);
  if (!ref) return nullptr;
  if (!ImgHandleCopyIn(ref->first->handle, 0, 0, image->width, image->height, image, 0, 0)) {
    ImageRefRelease(ref);
    return nullptr;
  }
  return ref;
}

ImageRef* ImageRefWrapImage(ImageHeader* image, int take) {
  ImgHandle* handle = ImgHandleWrap(image, take);
  if (!handle) return nullptr;
  ImageRef* ref = ImageRefFromHandle(handle, nullptr);
  if (!ref) {
    if (take) handle->image = nullptr;  // a refused image stays the caller's
    ImgHandleFree(handle);
  }
  return ref;
}

ImageRef* ImageRefWrap(ImageHeader* image) { return ImageRefWrapImage(image, 0); }

ImageRef* ImageRefDuplicate(const ImageRef* ref) {
  auto* copy = static_cast<ImageRef*>(MemAlloc(sizeof(ImageRef)));
  if (!copy) return nullptr;
  *copy = *ref;
  // The struct copy brought over the source's pointers. The list and palette are cleared, and the
  // linked object and EPS block gain references, before the first ImageRefRelease below; otherwise
  // undoing a failed copy would free what the source still uses.
  copy->first = copy->last = nullptr;
  copy->refCount = 1;
  copy->palette = nullptr;
  ImageRefAddRef(copy->linked);
  if (copy->epsBlock) copy->epsBlock = TempBlockAddRef(copy->epsBlock);
  if (ref->palette && !(copy->palette = PalCopy(ref->palette))) {
    ImageRefRelease(copy);
    return nullptr;
  }
  for (const ImageRefNode* node = ref->first; node; node = node->next) {
    ImgHandle* handle = ImgHandleCopy(node->handle, copy->palette);
    ImgHandle* mask = node->mask ? ImgHandleClone(node->mask) : nullptr;
    // Until the append succeeds the copy does not own this pair, so both are freed separately from
    // it.
    if (!handle || (node->mask && !mask) || !ImageRefAppendNode(copy, handle, mask)) {
      ImgHandleFree(handle);
      ImgHandleFree(mask);
      ImageRefRelease(copy);
      return nullptr;
    }
  }
  return copy;
}

ImageRef* ImageRefAddRef(ImageRef* ref) {
  if (ref) ++ref->refCount;
  return ref;
}

int32_t ImageRefRelease(ImageRef* ref) {
  if (!ref) return 0;
  if (ref->refCount < 1) return ref->refCount;
  if (--ref->refCount > 0) return ref->refCount;
  FreeRef(ref);
  return 0;
}

// Uses the pixels of the mask object's widest handle, not that object's own mask. The old mask is
// freed whatever the outcome, so when no new one can be made the first node is left without a
// mask.
int ImageRefSetMask(ImageRef* ref, ImageRef* mask) {
  ImgHandle* old = ref->first->mask;
  ref->first->mask = nullptr;
  int done = 1;
  if (mask) {
    ImgHandle* made = nullptr;
    if (ImgHandle* source = ImageRefLargestHandle(mask, nullptr)) made = MakeMask(ref, source);
    ref->first->mask = made;
    done = made != nullptr;
  }
  if (done) done = ImageRefRebuildNodes(ref);
  ImgHandleFree(old);
  return done;
}

// One pass that keeps the best node so far. While the choice is too narrow, an equal or wider node
// replaces it; once it is wide enough, only a narrower node that still suffices does. With widths
// 100, 400 and 200 and a request for 150, the choice goes from 100 to 400 to 200. A request for
// 500 ends at 400. The height is ignored, and `mask` is not written when there is no node.
ImgHandle* ImageRefNodeForSize(ImageRef* ref, int32_t width, int32_t, ImgHandle** mask) {
  if (!ref || !ref->first) return nullptr;
  ImageRefNode* choice = ref->first;
  for (ImageRefNode* node = choice->next; node; node = node->next) {
    if (width <= choice->width) {
      if (node->width >= width && node->width < choice->width) choice = node;
    } else if (node->width >= choice->width) {
      choice = node;
    }
  }
  ImgHandleSetFilter(choice->handle, ref->filter);
  if (mask) *mask = choice->mask;
  return choice->handle;
}

ImgHandle* ImageRefLargestHandle(ImageRef* ref, ImgHandle** mask) {
  // No node is wider than this request, so the widest wins, and the last of several equally wide
  // ones.
  return ImageRefNodeForSize(ref, INT32_MAX, 0, mask);
}
ImgHandle* ImageRefBestHandle(ImageRef* ref) { return ImageRefLargestHandle(ref, nullptr); }
ImgHandle* ImageRefPreviewHandle(ImageRef* ref, ImgHandle** mask) {
  // With widths 1000, 400 and 100 this picks the 400 node.
  return ImageRefNodeForSize(ref, 128, 0, mask);
}
ImgHandle* ImageRefPreview(ImageRef* ref) { return ImageRefPreviewHandle(ref, nullptr); }

int ImageRefRebuildNodes(ImageRef* ref) {
  ImgHandle* widestMask = nullptr;
  ImgHandle* widest = ImageRefLargestHandle(ref, &widestMask);
  if (!widest) return 0;
  for (ImageRefNode* node = ref->first ? ref->first->next : nullptr; node; node = node->next) {
    // The widest handle is the source for the whole loop, so it must not be replaced or freed
    // here.
    if (node->handle == widest) continue;
    // Made before the old handle is freed, so a failure leaves this node with its old one; nodes
    // already passed keep their new handles.
    ImgHandle* handle = ImgHandleResample(widest, node->width, node->height);
    if (!handle) return 0;
    ImgHandleFree(node->handle);
    node->handle = handle;
    if (widestMask) {
      ImgHandle* mask = ImgHandleResample(widestMask, node->width, node->height);
      if (!mask) return 0;
      ImgHandleFree(node->mask);
      node->mask = mask;
    }
  }
  return 1;
}

// Only the pointer is stored, so the filter must stay alive while this object or a handle it was
// installed on uses it.
ClrFilterChain* ImageRefSetFilter(ImageRef* ref, ClrFilterChain* filter) {
  if (!ref) return nullptr;
  ClrFilterChain* previous = ref->filter;
  ref->filter = filter;
  return previous;
}
ClrFilterChain* ImageRefGetFilter(const ImageRef* ref) { return ref ? ref->filter : nullptr; }
ImageRef* ImageRefGetLinked(const ImageRef* ref) { return ref ? ref->linked : nullptr; }
void ImageRefReleaseLinked(ImageRef* ref) {
  if (!ref) return;
  ImageRefRelease(ref->linked);
  ref->linked = nullptr;
}

int32_t ImageRefSetTransparency(ImageRef* ref, int32_t value) {
  if (!ref) return 0;
  const int32_t previous = ref->transparency;
  ref->transparency = value;
  return previous;
}
int32_t ImageRefGetTransparency(const ImageRef* ref) { return ref ? ref->transparency : 0; }

int32_t ImageRefSetOpacity(ImageRef* ref, uint8_t opacity) {
  if (!ref) return 255;
  const int32_t previous = ref->opacity & 0xFF;
  ref->opacity = opacity;
  return previous;
}
int32_t ImageRefGetOpacity(const ImageRef* ref) { return ref ? ref->opacity & 0xFF : 255; }

int ImageRefSetFileName(ImageRef* ref, const char* text, int32_t length) {
  if (!ref) return 0;
  StoreName(ref, text, length);
  return 1;
}

int ImageRefGetFileName(const ImageRef* ref, char* buffer, int32_t length) {
  if (!ref) return 0;
  CopyName(ref, buffer, length);
  return 1;
}

// A value of 0 clears the name whether or not text is given, because the stored length is then 0.
// A nonzero value without text keeps the current name.
int ImageRefSetLink(ImageRef* ref, int32_t value, const char* text, int32_t length) {
  ref->link = value;
  if (text) {
    StoreName(ref, text, value ? length : 0);
  } else if (value == 0) {
    StoreName(ref, "", 0);
  }
  return 1;
}

// The value is written even when it is 0, but the buffer is then left untouched.
int ImageRefGetLink(const ImageRef* ref, int32_t* value, char* buffer, int32_t length) {
  *value = ref->link;
  if (ref->link == 0) return 0;
  CopyName(ref, buffer, length);
  return 1;
}

int ImageRefIsLinked(const ImageRef* ref) { return ref && ref->link != 0; }
int ImageRefIsNamedUnlinked(const ImageRef* ref) {
  return ref && ref->fileName[0] != 0 && ref->link == 0 ? 1 : 0;
}

int ImageRefSetEps(ImageRef* ref, uint32_t eps, const char* name, int32_t length) {
  // The new reference is taken before the old one is dropped, so attaching the block that is
  // already attached cannot free it in between. If it is refused, the old block and name stay.
  if (!ref || (eps && !TempBlockAddRef(eps))) return 0;
  if (ref->epsBlock) TempBlockFree(ref->epsBlock);
  ref->epsBlock = eps;
  if (name) StoreName(ref, name, length);
  return 1;
}

uint32_t ImageRefGetEps(const ImageRef* ref) { return ref ? ref->epsBlock : 0; }
