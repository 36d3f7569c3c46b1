// Golden images of the window layer's tests: pictures compared byte for byte with PNG files
// under tests/data/ (with LIMNER_UPDATE_GOLDEN=1 the PNG is written from the picture instead;
// look at it before committing it).
#pragma once
#include <string>

#include "platform/gdi/surface.h"
#include "platform/user/window.h"

// Empty when `picture` matches the golden image `folder`/`name`.png, else what differs; the
// actual picture is written beside the test binary as <name>.actual.png.
std::string CompareGolden(const Surface& picture, const std::string& folder, const std::string& name);

// The same for a whole window's pixels.
std::string CompareWindowGolden(HWND window, const std::string& folder, const std::string& name);

// The golden image `folder`/`name`.png as a 32-bit surface (0x00RRGGBB); false when it cannot
// be read.
bool ReadGolden(const std::string& folder, const std::string& name, Surface* out);

// A copy of the part `rect` of a 32-bit surface.
Surface SurfaceCrop(const Surface& surface, const RECT& rect);
