// The shapes of brush nibs as 8-bit mask images: the round and square grids on the half-pixel
// grid (the rim anti-aliased when asked), the soft fall-off profile of round nibs, the image
// nib scaled and turned from a grey source, and the trim to the non-zero pixels. Every image
// returned is a new strip image (type 99) that the caller frees with ImgFree; null when memory
// runs out or the values build nothing.
#pragma once
#include <cstdint>

struct DrawContext;
struct ImageHeader;

inline constexpr int NIB_PROFILE_STEPS = 256;
inline constexpr int NIB_FLATNESS_MAX = 99;

// P[i] = trunc((1 - sqrt(i / 255)) x 25500 / softness), at most 255; softness above 0.
void NibSoftProfile(int32_t profile[NIB_PROFILE_STEPS], int softness);

// Grid sides: the round nib's is the size, the square nib's about 1.5 times it with the size's
// parity; 2 more each with anti-aliasing.
int NibRoundGridSide(int size, int antiAlias);
int NibSquareGridSide(int size, int antiAlias);

// The untrimmed grids of a size of at least 1 and a flatness of 0..99 (null below size 1).
// Softness above 0 softens the edge, the round nib through `profile` (NibSoftProfile of that
// softness), the square nib along a straight slope.
ImageHeader* NibBuildRound(int size, int flatness, int angle, int softness, int antiAlias,
                           const int32_t* profile);
ImageHeader* NibBuildSquare(int size, int flatness, int angle, int softness, int antiAlias);

// The nib of an 8-bit source whose larger side becomes the size, flattened by `flatness`
// percent and turned by `angle` degrees into a square of the turning diagonal; `builtSize`
// receives that larger side or the square's side. Scaling and turning go through `ctx`, whose
// resampling mode the caller sets.
ImageHeader* NibBuildImage(DrawContext* ctx, ImageHeader* source, int size, int flatness,
                           int angle, int* builtSize);

// The part of the image that holds its non-zero pixels, as a new image; an image without any
// is copied whole. The image itself is left to the caller.
ImageHeader* NibTrim(ImageHeader* image);

// A new zero-filled strip mask image.
ImageHeader* NibMaskCreate(int32_t width, int32_t height);
