/*
 * Ties the life of the shared kernel tables to a count of users and sets the processor class that
 * the kernel choosers read.
 */
#include "raster/kernels/engine.h"

#include "raster/kernels/bit_tables.h"
#include "raster/kernels/cpu.h"
#include "raster/kernels/disc_tables.h"
#include "raster/kernels/product_table.h"

int32_t g_engineUsers = 0;

int ImgEngineStart() {
  g_cpuDetected = ImgCpuProbe();
  CpuClass chosen = ImgCpuClassify(ImgCpuFixedDescription());
  g_cpuClass = chosen.cpuClass;
  g_cpuFeatures = chosen.features;
  // Counted before the builds, so a failed start still needs its stop.
  ++g_engineUsers;
  if (!ImgBuildProductTable() || !ImgBuildBitTables()) return 0;
  return ImgBuildAntialiasTables();
}

int ImgEngineStop() {
  if (--g_engineUsers == 0) {
    ImgFreeProductTable();
    ImgFreeBitTables();
    ImgFreeAntialiasTables();
  }
  return 1;
}
