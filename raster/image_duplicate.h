// Independent copies of images: the pixels (tiles shared copy on write, a strip copied), the
// palette when the image owns one, the mask image and the transparency record. Whoever makes a
// copy frees it with ImgFree.
#pragma once

struct ImageHeader;

// A copy with its own palette (when the image owns its palette), pixels, mask image (at the same
// rect) and transparency record (at the same rect); null for no image or when memory runs out,
// with nothing of the copy left.
ImageHeader* ImgDuplicate(const ImageHeader* image);
