// The probe module in the test installation: its formats, its call log and a layer started
// over them.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kernel/modules.h"
#include "tests/io/filter/probe_module/probe_abi.h"
#include "tests/io/io_fixture.h"

inline constexpr int32_t PROBE_ID = 1008;         // reads and writes, files *.PRB
inline constexpr int32_t PROBE_READ_ONLY = 1009;  // cannot be written
inline constexpr int32_t PROBE_OTHER = 1010;      // files *.PRX
inline constexpr uint32_t PROBE_FLAGS = 0x7090;   // RGB, grey, readable, writable, raster
inline constexpr int32_t PROBE_DRAWING = 1011;    // a drawing, files *.PRD
inline constexpr uint32_t PROBE_DRAWING_FLAGS = 0x9000;  // readable, drawings

inline std::string ProbeModule() {
  return std::filesystem::path(LIMNER_PROBE_MODULE).filename().string();
}
inline std::string NoEntryModule() {
  return std::filesystem::path(LIMNER_NOENTRY_MODULE).filename().string();
}
inline std::string ProbePath() { return IoFilterFolder() + ProbeModule(); }

inline std::vector<IoFormatLine> ProbeFormats() {
  return {{"Probe", ProbeModule(), 0, PROBE_ID, PROBE_FLAGS, "*.PRB"},
          {"ProbeRead", ProbeModule(), 1, PROBE_READ_ONLY, PROBE_FLAGS & ~0x2000u, "*.PRR"},
          {"ProbeOther", ProbeModule(), 2, PROBE_OTHER, PROBE_FLAGS, "*.PRX"}};
}

// Starts the layer over the probe's formats.
inline int StartProbeLayer(uint32_t startFlags = FLT_START_APPLICATION) {
  IoLinkModule(LIMNER_PROBE_MODULE);
  IoLinkModule(LIMNER_NOENTRY_MODULE);
  return IoRestartLayer(IoListLines(ProbeFormats()), startFlags);
}

// Starts the layer over the probe's formats and its drawing format.
inline int StartProbeDrawingLayer() {
  std::vector<IoFormatLine> formats = ProbeFormats();
  formats.push_back({"ProbeDrawing", ProbeModule(), 3, PROBE_DRAWING, PROBE_DRAWING_FLAGS, "*.PRD"});
  IoLinkModule(LIMNER_PROBE_MODULE);
  return IoRestartLayer(IoListLines(formats));
}

// The probe's call log; the test keeps the module loaded from its first look on.
inline ProbeLog* ProbeLogOf() {
  static const HMODULE module = LoadLibraryA(ProbePath().c_str());
  auto get = reinterpret_cast<ProbeLogProc>(GetProcAddress(module, PROBE_LOG_ENTRY));
  return get ? get() : nullptr;
}
