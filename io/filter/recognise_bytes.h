// Reading the probe's bytes for the file-type tests: every read is checked against the probe's
// length, and a read past it answers "no byte", so a test that would need it fails.
#pragma once
#include <cstdint>
#include <cstring>

#include "io/filter/recogniser.h"

struct ProbeBytes {
  const uint8_t* data;
  int64_t length;

  explicit ProbeBytes(const FormatProbe* probe) : ProbeBytes(probe->data, probe->length) {}
  ProbeBytes(const uint8_t* bytes, int64_t count) : data(bytes), length(count) {
    if (data == nullptr || length < 0) length = 0;
  }
  bool Has(int64_t offset, int64_t count) const {
    return offset >= 0 && count >= 0 && offset <= length && count <= length - offset;
  }
  // The byte at `offset`, or -1.
  int At(int64_t offset) const { return Has(offset, 1) ? data[offset] : -1; }
  bool Is(int64_t offset, int value) const { return At(offset) == value; }
  // The byte at `offset` lies in lo..hi (lo >= 0).
  bool In(int64_t offset, int lo, int hi) const {
    const int v = At(offset);
    return v >= lo && v <= hi;
  }
  bool Eq(int64_t offset, const void* bytes, int64_t count) const {
    return Has(offset, count) && std::memcmp(data + offset, bytes, size_t(count)) == 0;
  }
  bool Text(int64_t offset, const char* text) const {
    return Eq(offset, text, int64_t(std::strlen(text)));
  }
  // Little- and big-endian values; false when they do not fit.
  bool U16(int64_t offset, uint32_t* out) const {
    if (!Has(offset, 2)) return false;
    *out = uint32_t(data[offset]) | uint32_t(data[offset + 1]) << 8;
    return true;
  }
  bool U32(int64_t offset, uint32_t* out) const {
    if (!Has(offset, 4)) return false;
    *out = uint32_t(data[offset]) | uint32_t(data[offset + 1]) << 8 |
           uint32_t(data[offset + 2]) << 16 | uint32_t(data[offset + 3]) << 24;
    return true;
  }
  bool U16Be(int64_t offset, uint32_t* out) const {
    if (!Has(offset, 2)) return false;
    *out = uint32_t(data[offset]) << 8 | uint32_t(data[offset + 1]);
    return true;
  }
  bool U32Be(int64_t offset, uint32_t* out) const {
    if (!Has(offset, 4)) return false;
    *out = uint32_t(data[offset]) << 24 | uint32_t(data[offset + 1]) << 16 |
           uint32_t(data[offset + 2]) << 8 | uint32_t(data[offset + 3]);
    return true;
  }
  // The first place at or after `from`, below `end`, where `text` starts whole; -1 when none.
  int64_t Find(const char* text, int64_t from = 0, int64_t end = -1) const;
};

// The tests that walk or scan, shared by several rows.
int GifImageCount(const ProbeBytes& b);  // 0 when no image; 2 for "more than one"
bool TiffHeader(const ProbeBytes& b);
bool JpegMarkerWalk(const ProbeBytes& b);
bool WindowsExecutable(const ProbeBytes& b);
bool MacPaintLine(const ProbeBytes& b);
bool PostScriptHeaderScan(const ProbeBytes& b);
bool BinaryEpsHeader(const ProbeBytes& b);
bool CgmCheck(const ProbeBytes& b);
// `binarySentinel`: the 18-character text of a binary DXF file, or null.
bool DxfCheck(const ProbeBytes& b, const char* binarySentinel);
bool HpglScan(const ProbeBytes& b);
bool RecordWalk(const ProbeBytes& b);
// A Windows metafile header of 9 words and a known version, a size in words consistent with the
// file and records that walk to the end record at that size (as far as the probe goes).
bool BareWmfWalk(const ProbeBytes& b);
int WordProcessorHeader(const ProbeBytes& b);  // row 78, 79 or 80, 0 for none
bool ControlCodeScan(const ProbeBytes& b);
int DotCommandKind(const ProbeBytes& b);  // the decided kind, -1 when undecided
bool TaggedText(const ProbeBytes& b);
// Rows 90 to 92: the framed document header with its kind byte.
bool DocumentFrameHeader(const ProbeBytes& b, int row);
bool BlockScan(const ProbeBytes& b);
bool PlainText(const ProbeBytes& b);
bool VersionSignatureSearch(const ProbeBytes& b);

// Stored constants several tests share.
extern const char REC_PS_BBOX_KEYWORD[];
extern const char REC_MARKER_TEXT[];       // row 45's text (at least 10 bytes)
extern const char REC_MARKER_SHORT[];      // row 45's 3-byte text
extern const uint8_t REC_GIF87[6];
extern const uint8_t REC_GIF89[6];
