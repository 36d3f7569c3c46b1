// Small packed DIBs and the picture files around them, for the compiler's and the reader's
// tests.
#pragma once
#include <cstdint>
#include <vector>

inline void PutLe(std::vector<uint8_t>& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A bottom-up DIB of `width` x `height` at `bits` per pixel with a full colour table below 16
// bits; the icon form adds the AND mask and doubles the header's height. Pixel bytes count up.
inline std::vector<uint8_t> MakeDib(int width, int height, int bits, bool iconForm = false) {
  std::vector<uint8_t> dib;
  PutLe(dib, 40, 4);
  PutLe(dib, width, 4);
  PutLe(dib, iconForm ? 2 * height : height, 4);
  PutLe(dib, 1, 2);
  PutLe(dib, bits, 2);
  for (int i = 0; i < 6; ++i) PutLe(dib, 0, 4);  // compression .. important colours
  const int colors = bits <= 8 ? 1 << bits : 0;
  for (int i = 0; i < colors; ++i) PutLe(dib, 0x00010203u * i, 4);
  const int rowBytes = (width * bits + 31) / 32 * 4;
  for (int i = 0; i < rowBytes * height; ++i) dib.push_back(static_cast<uint8_t>(i));
  if (iconForm) dib.insert(dib.end(), static_cast<size_t>((width + 31) / 32 * 4 * height), 0xFF);
  return dib;
}

// A .bmp file around `dib`, with `gap` bytes between the colour table and the rows.
inline std::vector<uint8_t> MakeBmpFile(const std::vector<uint8_t>& dib, size_t rowsAt,
                                        size_t gap = 0) {
  std::vector<uint8_t> file = {'B', 'M'};
  PutLe(file, 14 + dib.size() + gap, 4);
  PutLe(file, 0, 4);
  PutLe(file, 14 + rowsAt + gap, 4);
  file.insert(file.end(), dib.begin(), dib.begin() + rowsAt);
  file.insert(file.end(), gap, 0xEE);
  file.insert(file.end(), dib.begin() + rowsAt, dib.end());
  return file;
}

// An .ico (kind 1) or .cur (kind 2) file holding `dib` as its only picture.
inline std::vector<uint8_t> MakeIconFile(const std::vector<uint8_t>& dib, int kind, int width,
                                         int height, int hotX = 0, int hotY = 0) {
  std::vector<uint8_t> file;
  PutLe(file, 0, 2);
  PutLe(file, kind, 2);
  PutLe(file, 1, 2);
  file.push_back(static_cast<uint8_t>(width));
  file.push_back(static_cast<uint8_t>(height));
  file.push_back(0);
  file.push_back(0);
  PutLe(file, hotX, 2);
  PutLe(file, hotY, 2);
  PutLe(file, dib.size(), 4);
  PutLe(file, 22, 4);
  file.insert(file.end(), dib.begin(), dib.end());
  return file;
}
