// The shared grey image of random noise that painting and dialogs draw with: made at start-up,
// 50 x 50, from a fixed seed so that every run has the same pixels, and freed at exit. The
// options own it.
#pragma once
#include <cstdint>

struct ImageHeader;

// Frees any noise image there is and makes a new grey one of the size, every byte 0..255 from
// the generator started at its seed; the shared image, or null (reported) when it cannot be
// made.
ImageHeader* UiNoiseImageMake(int32_t width, int32_t height);
void UiNoiseImageInit();
void UiNoiseImageFree();
// The shared image; null before it is made.
ImageHeader* UiNoiseImage();
