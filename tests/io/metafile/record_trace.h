// Hand-made Windows and enhanced metafiles (bytes written from the record layouts) and a hook
// chain that traces what an import draws: paths, text runs, images and clips.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/geo_types.h"
#include "geometry/matrix.h"
#include "raster/rect.h"

struct TraceEvent {
  char kind;  // 'P' path, 'T' text, 'I' image, 'C' push clip, 'O' pop clip
  std::vector<GeoPoint> points;
  std::vector<uint8_t> types;
  int fillKind = -1;
  uint8_t fillRgb[3] = {0, 0, 0};  // red, green, blue of a uniform fill
  int penFlags = -1;
  int penWidth = 0;
  std::vector<int> dashes;
  int clipMode = -1;
  Matrix2D matrix = {};
  int size = 0, angle = 0, font = 0;
  std::vector<uint16_t> codes;
  RectL bounds = {};
};

struct Trace {
  int result = -1;
  std::vector<TraceEvent> events;
  std::vector<int> progress;
  // Events of one kind.
  std::vector<TraceEvent> Of(char kind) const;
};

// A Windows metafile: the 18-byte header (its size field counted from the records, or `words`
// when given), the records in order and the end record.
class WmfBytes {
 public:
  WmfBytes& Rec(uint16_t function, const std::vector<int>& words);
  // A record with its parameter bytes as given (padded to words).
  WmfBytes& Raw(uint16_t function, const std::string& bytes);
  // A record whose size field says `sizeWords` whatever it holds.
  WmfBytes& Sized(uint16_t function, uint32_t sizeWords, const std::vector<int>& words);
  std::string Bytes(int64_t headerWords = -1, bool end = true) const;

 private:
  std::string m_records;
};

// An enhanced metafile: a 108-byte header (bounds, frame, handles, description) then records.
class EmfBytes {
 public:
  EmfBytes();
  EmfBytes& Rec(uint32_t type, const std::vector<int32_t>& values);
  EmfBytes& Raw(uint32_t type, const std::string& bytes);
  EmfBytes& Description(const std::u16string& text);
  std::string Bytes(int64_t headerBytes = -1) const;
  RectL bounds = {0, 0, 100, 100};  // x0 = left, top, x1 = right, bottom as the file has them
  RectL frame = {0, 0, 2646, 2646};
  int32_t handles = 10;
  int32_t deviceX = 1000, deviceY = 1000, millimetresX = 264, millimetresY = 264;

 private:
  std::string m_records;
  std::u16string m_description;
};

std::string Le16(int v);
std::string Le32(int64_t v);
// A 24-bit bottom-up packed bitmap of one colour, or 1-bit with two table entries.
std::string PackedDib(int width, int height, int bits, uint32_t rgb);

// Writes the bytes to a scratch file and imports them into a hook chain (type 12) with the
// destination; the trace has the result, the events and the progress percentages (a progress
// answer of 0 after `stopAfter` reports when it is not negative).
Trace TraceImport(const std::string& bytes, const RectL& destination, int stopAfter = -1,
                  const std::string& name = "trace.wmf", int keepAspect = 0);
// As TraceImport for a file already on disk.
Trace TraceImportPath(const std::string& path, const RectL& destination, int stopAfter = -1,
                      int keepAspect = 0);
