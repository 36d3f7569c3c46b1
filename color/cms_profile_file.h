// Device profile files: a RIFF form that holds a header record on the calibrated devices and
// four table chunks (ICC profiles that the engine reads, opaque here). Opening and checking the
// form, reading the header, and copying a table chunk out into a file of its own. Failures are
// result codes only; the handle a caller opens is closed with CmsProfileClose.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "platform/mmio/mmio.h"

// Results.
enum : int {
  CMS_FILE_OK = 0,
  CMS_FILE_NO_MEMORY = -3,    // no copy buffer
  CMS_FILE_NOT_FOUND = -5,    // the form, a chunk or the header is missing or short
  CMS_FILE_WRITE = -6,        // the copy could not be written, or its source ran short
  CMS_FILE_MISSING = -13,     // no file at the path
  CMS_FILE_NOT_PROFILE = -17,  // not a RIFF form of the profile's form type
  CMS_FILE_CANNOT_OPEN = -19,  // the file exists but cannot be opened or its form entered
};

// String ids of the form type, the header chunk and the table chunks with the files they are
// copied to.
inline constexpr UINT CMS_STR_FORM = 15000;
inline constexpr UINT CMS_STR_HEADER_CHUNK = 14999;
inline constexpr UINT CMS_STR_DISPLAY_CHUNK = 15053;      // file 15108
inline constexpr UINT CMS_STR_CORRECTION_CHUNK = 15054;   // file 15107
inline constexpr UINT CMS_STR_COMPOSITE_CHUNK = 15055;    // file 15109
inline constexpr UINT CMS_STR_PRINTER_CHUNK = 15056;      // file 15110

inline constexpr int CMS_HEADER_BYTES = 364;
inline constexpr int CMS_HEADER_NAMES = 8;
inline constexpr int CMS_HEADER_NAME_BYTES = 40;

// The header record, read from the first 364 bytes of the header chunk (little-endian): eight
// names of 40 bytes from offset 4, the composite flag at 324, the four group bytes at 328 and
// the simulation flag at 336. A name is cut at its field's end when the file leaves it open.
struct CmsProfileHeader {
  char names[CMS_HEADER_NAMES][CMS_HEADER_NAME_BYTES + 1];
  int32_t compositeFlag;  // CMYK composite printer when 1
  uint8_t groups[4];      // monitor correction, display, composite, printer: 3 missing
  int32_t simulationFlag;  // simulate through the printer's CMYK when 0
};

// Opens the file at path for reading and writing, else for reading alone (readOnly then 1),
// and checks its first chunk: a RIFF form of the profile's form type. On success *handle is
// open; with CMS_FILE_NOT_PROFILE it is open too, for the caller to close; else null.
int CmsProfileOpen(const char* path, HMMIO* handle, int32_t* readOnly);
void CmsProfileClose(HMMIO handle);

// CMS_FILE_OK when the header chunk, found anywhere in the form, held its 364 bytes;
// CMS_FILE_NOT_FOUND otherwise, also for a null handle.
int CmsProfileReadHeader(HMMIO handle, CmsProfileHeader* header);

// Copies the chunk whose id is the text of chunkStringId to the file at path, unless that
// table chunk (15053 to 15056) was copied since the last CmsProfileClearExports (then 0 at
// once); a copy that succeeds marks it. The result of CmsChunkToFile.
int CmsProfileExportTable(HMMIO handle, UINT chunkStringId, const char* path);
// Forgets which table chunks were copied, so that the next export copies again.
void CmsProfileClearExports();

// Copies the chunk with the id of the text chunkId into a new file beside path, renamed over
// path once it is whole: a failure leaves the file at path as it was. CMS_FILE_OK,
// CMS_FILE_WRITE, CMS_FILE_NOT_FOUND or CMS_FILE_NO_MEMORY.
int CmsChunkToFile(HMMIO handle, const char* chunkId, const char* path);

// Copies count bytes from the current position of source to destination in blocks of at most
// 32000 bytes: CMS_FILE_OK, CMS_FILE_NO_MEMORY, or CMS_FILE_WRITE when a write stops short or
// the source ends early.
int CmsCopyBytes(HFILE destination, HMMIO source, uint32_t count);
