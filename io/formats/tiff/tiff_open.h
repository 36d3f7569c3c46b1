// Opening libtiff over a request: reading from the mapped file, writing through the request's
// writer and seek, with the library's errors and warnings kept per open (never printed) and its
// own allocations bounded.
#pragma once
#include <tiffio.h>

#include <cstdint>
#include <string>
#include <vector>

#include "io/filter/filter_request.h"

// The small writes of a TIFF being written (its header and directories), which the library reads
// back when it links a new directory to the last one; the output itself cannot be read.
struct TiffWritten {
  uint64_t offset;
  std::string bytes;
};

// What a TIFF opened for a request keeps: the file's bytes (reading) or the output's position
// and length, its small writes and the bytes not yet handed to the output (writing), and the
// library's last error.
struct TiffStream {
  FilterRequest* request;
  const uint8_t* bytes;  // reading
  uint64_t size;
  uint64_t position;
  int percent;  // writing: the progress the writes report
  bool failed;  // writing: the output refused bytes
  std::vector<TiffWritten>* written;
  char error[256];
  // Writing: the library's writes go to the output in large blocks; `pending` holds those still
  // to go, which follow each other from `pendingAt`, where the output stands.
  uint8_t* pending;
  size_t pendingBytes;
  uint64_t pendingAt;
};

// Opens the request's mapped file; null with `stream->error` when it is no TIFF.
TIFF* TiffOpenRead(FilterRequest* r, TiffStream* stream);
// Opens the request's output for a new TIFF (BigTIFF with `big`), keeping its small writes in
// `written`; TIFFClose hands the last bytes to the output.
TIFF* TiffOpenWrite(FilterRequest* r, TiffStream* stream, std::vector<TiffWritten>* written, bool big);

// Fails the request with the library's error (or a general text).
int TiffFail(FilterRequest* r, const TiffStream& stream, const char* what);
