// Golden images for the drawing tests: a surface compared pixel by pixel with a PNG under
// tests/data/platform/gdi/ (or another folder of tests/data/). With LIMNER_UPDATE_GOLDEN=1 in
// the environment the PNG is written from the surface instead (look at it before committing
// it).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // R, G, B per pixel, rows top-down
};

bool ReadPng(const std::string& path, RgbImage* image);
RgbImage DcImage(HDC dc);

// Empty when the context's surface matches the golden image, else what differs (and the
// actual picture is written beside the test binary as <name>.actual.png).
std::string CompareGolden(HDC dc, const std::string& name,
                          const std::string& folder = "platform/gdi");

// Pixels of a context as text rows, one character per pixel from `legend` (colour -> char),
// '?' for others; handy for small expectations written in the test.
std::string DcPicture(HDC dc, int x, int y, int width, int height,
                      const std::vector<std::pair<COLORREF, char>>& legend);
