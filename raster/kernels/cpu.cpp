/*
 * Identifies the processor and reduces it to a class and a feature word. ImgCpuProbe gathers the
 * raw description and ImgCpuClassify judges it without touching the hardware, so a fixed
 * description can take the probe's place.
 */
#include "raster/kernels/cpu.h"

#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

int32_t g_cpuClass = 0;
uint32_t g_cpuFeatures = 0;
CpuDescription g_cpuDetected = {};

CpuClass ImgCpuClassify(const CpuDescription& cpu) {
  CpuClass result = {486, 0};  // without the identification instruction
  if (cpu.identifiable) {
    if (std::strcmp(cpu.vendor, "GenuineIntel") != 0 || cpu.highestLeaf < 1) {
      result.cpuClass = 586;
    } else {
      // Bits 8 to 11 hold the base family: a signature of 0x600 gives 6, hence class 686. Families
      // other than 5 and 6, including 15, fall to 486.
      uint32_t family = (cpu.signature >> 8) & 15;
      result.cpuClass = family == 5 ? 586 : family == 6 ? 686 : 486;
      result.features = cpu.featureWord & CPU_FEATURE_MASK;
    }
  }
  if (result.features == 0) result.features = CPU_FEATURES_NONE;
  return result;
}

int ImgCpuTakesExactSet(int32_t cpuClass, uint32_t features) {
  return cpuClass == 686 && (features & CPU_FEATURE_CMOV) != 0;
}

CpuDescription ImgCpuProbe() {
  CpuDescription cpu = {};
#if defined(__i386__) || defined(__x86_64__)
  unsigned int eax, ebx, ecx, edx;
  // On 32-bit processors this also tests whether the identification flag can be toggled.
  if (__get_cpuid_max(0, nullptr) == 0) return cpu;
  __cpuid(0, eax, ebx, ecx, edx);
  cpu.identifiable = 1;
  cpu.highestLeaf = eax;
  // The vendor text comes in the order EBX, EDX, ECX; the zeroed description supplies the
  // terminator that strcmp needs.
  std::memcpy(cpu.vendor, &ebx, 4);
  std::memcpy(cpu.vendor + 4, &edx, 4);
  std::memcpy(cpu.vendor + 8, &ecx, 4);
  if (cpu.highestLeaf >= 1) {
    __cpuid(1, eax, ebx, ecx, edx);
    cpu.signature = eax;
    cpu.featureWord = edx;
  }
#endif
  return cpu;
}

CpuDescription ImgCpuFixedDescription() {
  CpuDescription cpu = {1, "GenuineIntel", 1, 6 << 8, CPU_FEATURE_MASK};
  return cpu;
}
