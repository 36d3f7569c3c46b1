/*
 * Frees a nib's image before the record that points to it.
 */
#include "raster/nib_rec.h"

#include "foundation/memory/memory.h"
#include "raster/image.h"

void ImgNibFree(NibRec* nib) {
  if (!nib) return;
  ImgFree(nib->nibImage);
  MemFree(nib);
}
