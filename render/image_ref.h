// Image objects: the reference-counted form in which a raster image travels through the
// rendering pipeline, with its pixels at one or more resolutions (one image handle and an
// optional mask handle per resolution node), a palette of its own, a transparency value, an
// opacity, a colour filter installed on the handle chosen for drawing, a file name and a link to
// an external file, an attached EPS body in temporary storage, and one linked image object. The
// last release frees it all (the EPS body's reference too); the filter is never the object's.
#pragma once
#include <cstdint>

#include "render/image_handle.h"

struct ClrFilterChain;
struct PaletteRec;

inline constexpr int IMAGE_REF_NAME_BYTES = 260;

struct ImageRefNode {
  ImageRefNode* next;
  ImageRefNode* previous;
  ImgHandle* handle;  // owned
  ImgHandle* mask;    // owned, may be null
  int32_t width;
  int32_t height;
};

struct ImageRef {
  ImageRefNode* first;
  ImageRefNode* last;
  ImageRef* linked;      // one reference, dropped with the object
  int32_t transparency;
  int32_t opacity;       // low byte, 255 opaque
  int32_t refCount;
  ClrFilterChain* filter;  // not owned
  PaletteRec* palette;     // owned
  char fileName[IMAGE_REF_NAME_BYTES];
  int32_t link;          // nonzero: the object stands for the named external file
  uint32_t epsBlock;     // temporary storage id of the EPS body, one reference; 0 none
};

ImageRef* ImageRefCreate(int32_t type, const PaletteRec* palette, int32_t width, int32_t height,
                         int32_t resolutionX, int32_t resolutionY, int32_t mode);
ImageRef* ImageRefCreateAuto(int32_t type, const PaletteRec* palette, int32_t width,
                             int32_t height, int32_t resolutionX, int32_t resolutionY);
ImageRef* ImageRefFromHandle(ImgHandle* handle, ImgHandle* mask);  // takes both over
ImageRef* ImageRefFromImage(ImageHeader* image);                   // copies the pixels
ImageRef* ImageRefWrapImage(ImageHeader* image, int take);         // shares them
ImageRef* ImageRefWrap(ImageHeader* image);
ImageRef* ImageRefDuplicate(const ImageRef* ref);
ImageRef* ImageRefAddRef(ImageRef* ref);
int32_t ImageRefRelease(ImageRef* ref);  // the remaining count; 0 for null

// The first node's mask from the mask object's largest handle, or none; 1, or 0 on failure.
int ImageRefSetMask(ImageRef* ref, ImageRef* mask);
// The narrowest node at least `width` wide, else the widest; its filter is installed.
ImgHandle* ImageRefNodeForSize(ImageRef* ref, int32_t width, int32_t height, ImgHandle** mask);
ImgHandle* ImageRefLargestHandle(ImageRef* ref, ImgHandle** mask);
ImgHandle* ImageRefBestHandle(ImageRef* ref);
ImgHandle* ImageRefPreviewHandle(ImageRef* ref, ImgHandle** mask);
ImgHandle* ImageRefPreview(ImageRef* ref);
// Every node after the first made again from the widest; 0 at the first failure.
int ImageRefRebuildNodes(ImageRef* ref);

ClrFilterChain* ImageRefSetFilter(ImageRef* ref, ClrFilterChain* filter);
ClrFilterChain* ImageRefGetFilter(const ImageRef* ref);
ImageRef* ImageRefGetLinked(const ImageRef* ref);
void ImageRefReleaseLinked(ImageRef* ref);
int32_t ImageRefSetTransparency(ImageRef* ref, int32_t value);
int32_t ImageRefGetTransparency(const ImageRef* ref);
int32_t ImageRefSetOpacity(ImageRef* ref, uint8_t opacity);
int32_t ImageRefGetOpacity(const ImageRef* ref);
// Up to 259 characters of text (length of them at most), the field cleared first.
int ImageRefSetFileName(ImageRef* ref, const char* text, int32_t length);
int ImageRefGetFileName(const ImageRef* ref, char* buffer, int32_t length);
int ImageRefSetLink(ImageRef* ref, int32_t value, const char* text, int32_t length);
int ImageRefGetLink(const ImageRef* ref, int32_t* value, char* buffer, int32_t length);
int ImageRefIsLinked(const ImageRef* ref);
int ImageRefIsNamedUnlinked(const ImageRef* ref);
// Attaches the EPS body held in temporary storage block `eps` (one more reference of it; 0
// detaches), with the EPS file's name (up to `length` characters as ImageRefSetFileName) when
// `name` is given. 1, or 0 when the block cannot take another reference.
int ImageRefSetEps(ImageRef* ref, uint32_t eps, const char* name, int32_t length);
// The attached EPS body's block, or 0.
uint32_t ImageRefGetEps(const ImageRef* ref);

// Appends a node holding the handles (taken over); 0 when memory runs out.
int ImageRefAppendNode(ImageRef* ref, ImgHandle* handle, ImgHandle* mask);
