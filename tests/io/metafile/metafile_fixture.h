// Shared helpers of the stream and container tests: scratch paths, whole files, memory files
// read back as bytes, and container writers over memory.
#pragma once
#include <string>

#include "io/metafile/bmc_write.h"
#include "platform/mmio/mmio.h"

// A fresh path in the tests' scratch folder.
std::string ScratchPath(const std::string& name);
std::string ReadWhole(const std::string& path);
void WriteWhole(const std::string& path, const std::string& bytes);
// A memory file of exactly the bytes (at least one), positioned at 0; close it with CloseMemory.
HMMIO MemoryWith(const std::string& bytes);
// An empty growing memory file.
HMMIO EmptyMemory();
// Everything from byte 0 to the file's position.
std::string Written(HMMIO file);
void CloseMemory(HMMIO file);

// An output file in memory and the writer state over it.
struct Output {
  HMMIO file = EmptyMemory();
  BmcWriterState state;
  explicit Output(int32_t littleEndian) { BmcWriterStateInit(&state, file, littleEndian); }
  ~Output() { CloseMemory(file); }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
};

// The picture of a "PM" container as a DIB file, through the conversion back; empty when it is
// refused.
std::string PixmapAsDib(const std::string& pm);

#include <cstdint>
#include <vector>

// A DIB file: header, 40-byte info header, colour table (4 bytes an entry) and the rows as given.
std::string BmFile(int32_t width, int32_t height, int bits, const std::string& table,
                   const std::string& rows, uint32_t sizeImage, int32_t ppm = 2835,
                   uint32_t used = 0);
// Bottom-up rows of random pixels whose padding is zero, and a random table of `entries` quads.
std::string RandomRows(int32_t width, int32_t height, int bits, uint32_t seed);
std::string RandomTable(int entries, uint32_t seed);
