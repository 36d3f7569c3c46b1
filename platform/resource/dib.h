// Checks the packed DIBs of bitmap, icon and cursor resources and tells where their parts lie.
// Only uncompressed bottom-up DIBs (with bit-field masks for 16 and 32 bits) are accepted.
#pragma once
#include <cstddef>
#include <cstdint>

struct ResDibLayout {
  uint32_t headerBytes = 0;  // the info header's own size (40 or more)
  int32_t width = 0;
  int32_t height = 0;        // of the picture: half the header's height in the icon form
  uint16_t bitCount = 0;
  uint32_t compression = 0;
  uint32_t colorCount = 0;   // colour table entries after the header (and the masks)
  uint32_t colorBytes = 0;   // bytes between the header and the rows: masks, colour table
  uint32_t rowBytes = 0;
  uint32_t bitsOffset = 0, bitsBytes = 0;  // the colour rows
  uint32_t maskOffset = 0, maskBytes = 0;  // the 1-bit AND rows of the icon form, else 0
  uint32_t totalBytes = 0;
};

// Reads the layout that the info header at `dib` (`bytes` readable) describes, without
// checking that the parts fit; false when the header is not one we take.
bool ResDibHeaderLayout(const uint8_t* dib, size_t bytes, bool iconForm, ResDibLayout* layout);

// Checks the DIB in the first `bytes` bytes of `dib` (the icon form when `iconForm`) against
// its own header; false when any part lies past the data or the header is not one we take.
bool ResDibCheck(const uint8_t* dib, size_t bytes, bool iconForm, ResDibLayout* layout);
