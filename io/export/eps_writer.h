// The EPS file of a multi-ink (colour mode 6) record: the PostScript program that describes its
// inks, their curves and its grey levels, in the binary EPS wrapper with an optional TIFF
// preview. The file is written beside the target and renamed over it.
#pragma once
#include <cstdint>
#include <string>

#include "platform/mmio/mmio.h"

struct DocRecord;

inline constexpr int32_t EPS_FORMAT_ID = 1289;
inline constexpr uint32_t EPS_HEADER_BYTES = 30;
inline constexpr int EPS_HEX_LINE_BYTES = 60;   // bytes of a hex line of image data
inline constexpr int EPS_INK_LINE_BYTES = 59;   // bytes of a line of the ink data
inline constexpr int EPS_CURVE_SAMPLES = 41;

// Writes the file; the record becomes saved, and takes EPS (format 1289) as its format when
// the format list says EPS can be read back. 1 on success; 0 with the old file as it was and
// the record unchanged.
int ExportEpsFile(DocRecord* record, const char* fileName);
// The PostScript program of the record (which has tone curves) into `out`; 1, or 0 when a
// write failed.
int EpsWriteBody(DocRecord* record, HMMIO out);
// Bytes as upper-case hex digits, high nibble first, 60 bytes to a line; 1, or 0 when a write
// failed.
int EpsWriteHex(HMMIO out, const uint8_t* data, uint32_t count);
// The preview of the record as a TIFF file at `tempName` at the resolution of the options:
// its levels over the display palette for the colour depths, the greys of the display colours
// for the others (all 8 bits a pixel); *isMetafile 0. 1 on success.
int ExportEpsPreview(DocRecord* record, const char* tempName, int* isMetafile);
// An ink of the program: its name there and, for a process ink, its plate (1..4; 0 spot).
struct EpsInk {
  std::string name;
  int plate;
};
// An ink named exactly as one of the four process inks is that plate under the plate's name;
// any other is a spot ink under its own name.
EpsInk EpsInkPlate(const std::string& colorName);
// The index of the ink table sample k (0..40): (255 k) / 40.
inline int EpsCurveIndex(int k) { return 255 * k / 40; }
