// The separation print targets of the device chain: type 16 draws a page of a print job on the
// job's printer, type 20 on the print preview's sheet, each turning every colour and image into
// what the job's current plate carries. The targets never own the job or its target data.
#pragma once
#include <cstdint>

struct GdiTargetData;
struct PrintJob;

inline constexpr int32_t PRN_TARGET_PRINTER = 16;
inline constexpr int32_t PRN_TARGET_PREVIEW = 20;

// The target data of type 16; type 20 takes the PrintJob itself and draws through the
// GdiTargetData its `targetData` holds.
struct PrintTargetPair {
  PrintJob* job;
  GdiTargetData* data;
};

// Makes the chain factory build both targets; 1 on success.
int PrnPrintTargetsRegister();
