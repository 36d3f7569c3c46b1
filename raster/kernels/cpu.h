// Processor identification and the kernel-set chooser. The engine detects the processor at every
// start and keeps what it found, but classifies a fixed description, so that every machine
// merges with the exact kernel set and gives the same pixels.
#pragma once
#include <cstdint>

struct CpuDescription {
  int32_t identifiable;   // the identification instruction can be used
  char vendor[13];        // leaf 0 vendor string
  uint32_t highestLeaf;   // leaf 0
  uint32_t signature;     // leaf 1: the family is bits 8..11
  uint32_t featureWord;   // leaf 1: the standard feature flags
};

struct CpuClass {
  int32_t cpuClass;   // 486, 586 or 686
  uint32_t features;  // the kept feature bits, or CPU_FEATURES_NONE when none is kept
};

// Feature bits kept: floating point, bits 3..8, conditional move, MMX.
constexpr uint32_t CPU_FEATURE_MASK = 0x008081F9;
constexpr uint32_t CPU_FEATURE_CMOV = 1u << 15;
constexpr uint32_t CPU_FEATURES_NONE = 0x80000000u;

// The class and kept features of a processor description.
CpuClass ImgCpuClassify(const CpuDescription& cpu);

// 1 when a class and feature word select the second (exact) kernel-table set.
int ImgCpuTakesExactSet(int32_t cpuClass, uint32_t features);

// Describes the processor this program runs on; without the identification instruction the
// description says so and holds nothing else.
CpuDescription ImgCpuProbe();

// The description the engine classifies on every machine: it selects the exact set.
CpuDescription ImgCpuFixedDescription();

// Set by every ImgEngineStart: the classification the kernel choosers read.
extern int32_t g_cpuClass;
extern uint32_t g_cpuFeatures;

// Set by every ImgEngineStart: the processor found.
extern CpuDescription g_cpuDetected;
