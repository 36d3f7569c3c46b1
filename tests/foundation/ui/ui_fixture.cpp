/*
 * Reads single pixels of a window for colour checks, and swaps system colours for the life of an
 * object.
 */
#include "tests/foundation/ui/ui_fixture.h"

#include "platform/gdi/draw.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"

COLORREF PixelOf(HWND window, int x, int y) {
  const HDC dc = GetDC(window);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return c;
}

SchemeScope::SchemeScope(std::initializer_list<std::pair<int, COLORREF>> colors) {
  std::vector<COLORREF> now;
  for (const auto& [index, colour] : colors) {
    indices_.push_back(index);
    before_.push_back(GetSysColor(index));
    now.push_back(colour);
  }
  // Set in one call after the loop, so an index listed twice still has its original colour saved
  // both times.
  SetSysColors(int(indices_.size()), indices_.data(), now.data());
}

SchemeScope::~SchemeScope() { SetSysColors(int(indices_.size()), indices_.data(), before_.data()); }
