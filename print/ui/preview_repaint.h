// Repainting an open print preview after a dialog changed its job; nothing happens while the
// job has no preview window.
#pragma once
#include "platform/base/types.h"

struct PrintJob;

// `window` and `value` are the caller's and not read.
void PrnPreviewInvalidate(HWND window, PrintJob* job, int value);
