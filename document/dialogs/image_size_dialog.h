// The image size dialog: a new pixel size and resolution of a document's image, by pixels, by a
// physical size in a unit, by percentage or by resolution, the two axes optionally locked, with
// the byte size of the image before and after, and the resampling method.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct DocRecord;

// What the dialog hands back on OK: the new size in pixels (each at least 1), the resolutions
// in dots per 1000 m (the whole dots per inch shown, rounded) and the method (1 averaged, 0 the
// nearest pixel).
struct ImageSizeResult {
  int32_t width;
  int32_t height;
  int32_t resolutionX;
  int32_t resolutionY;
  int32_t method;
};

// Dialog 12014 over the record, starting on the unit (the document's horizontal one); 1 with
// the result filled, 0 when cancelled (the result left as it was).
int RunImageSizeDialog(DocRecord* record, int unit, ImageSizeResult* result);

// Its dialog procedure, the record as the creation parameter.
INT_PTR CALLBACK ImageSizeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
