// Binary PPM files of blue, green, red rows for the raster benchmarks, so that other programs
// convert the same pixels; the file's rows go top down.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline bool WritePpm(const std::string& path, const uint8_t* bgr, int width, int height) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", width, height);
  std::vector<uint8_t> rgb(size_t(width) * 3);
  bool ok = true;
  for (int y = 0; y < height && ok; ++y) {
    const uint8_t* row = bgr + size_t(y) * width * 3;
    for (int x = 0; x < width; ++x) {
      rgb[3 * x] = row[3 * x + 2];
      rgb[3 * x + 1] = row[3 * x + 1];
      rgb[3 * x + 2] = row[3 * x];
    }
    ok = std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
  }
  return std::fclose(f) == 0 && ok;
}

// Reads a binary PPM of 8-bit samples into blue, green, red rows; false for anything else.
inline bool ReadPpm(const std::string& path, int* width, int* height, std::vector<uint8_t>* bgr) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  int maxval = 0;
  const bool header = std::fscanf(f, "P6 %d %d %d", width, height, &maxval) == 3 &&
                      maxval == 255 && *width > 0 && *height > 0 && std::fgetc(f) != EOF;
  bool ok = header;
  if (ok) {
    bgr->resize(size_t(*width) * size_t(*height) * 3);
    ok = std::fread(bgr->data(), 1, bgr->size(), f) == bgr->size();
    for (size_t i = 0; ok && i < bgr->size(); i += 3) std::swap((*bgr)[i], (*bgr)[i + 2]);
  }
  std::fclose(f);
  return ok;
}
