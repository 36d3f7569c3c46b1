// Image drawing shared by the targets: an image object drawn onto the device context of a
// target's data through the raster glue, with the glue's further values left empty. The raster
// glue that defines these comes with the device layer.
#pragma once
#include <cstdint>

class COutputDevice;
struct ImageRef;

int32_t DrawImageOnDevice(void* targetData, ImageRef* image, intptr_t a, intptr_t b, intptr_t c,
                          intptr_t d, intptr_t e, intptr_t f);
int32_t DrawImageOnDeviceVia(void* targetData, ImageRef* image, intptr_t a, intptr_t b,
                             intptr_t c, intptr_t d, intptr_t e, intptr_t f,
                             COutputDevice* chain);
