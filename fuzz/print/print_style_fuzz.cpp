// Any settings file as the print style store: every style it lists reads into a new job
// without reaching past a field, and gives values a job can hold.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/install.h"
#include "foundation/report.h"
#include "foundation/res_module.h"
#include "fuzz/scratch_file.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "print/print_style.h"
#include "tests/foundation/install_folder.h"

namespace {

// Answers at once, so that a report raised by a bad settings file does not wait for a user.
int SilentBox(HWND, LPCSTR, LPCSTR, UINT) { return IDOK; }

// Looks no further than the field itself, so a missing terminator gives false instead of a read
// past the field.
bool Terminated(const char* text, size_t bytes) { return std::memchr(text, 0, bytes) != nullptr; }

}  // namespace

// libFuzzer calls this once, before the first input. The configuration and cache variables point
// into the scratch folder, which keeps code that follows them away from the user's own files.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ReportSetMessageBox(SilentBox);
  const std::string& base = FuzzScratchFolder("styles");
  setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (base + "/cache").c_str(), 1);
  const std::string install = base + "/install/";
  std::filesystem::create_directories(install);
  std::ofstream(install + INST_SETTINGS_FILE) << "\n";
  if (!PointInstallationAt(install) || ResLoadModule(RES_MODULE_NAME) == 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the styles are listed.
  std::ofstream(PrnSettingsPath(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  std::vector<std::string> names;
  // The names are copied out first, and no style is read until the listing has ended.
  PrintStyleEnum(nullptr, [](void* context, const char* name) {
    static_cast<std::vector<std::string>*>(context)->push_back(name);
    return 1;
  }, &names);
  for (const std::string& name : names) {
    PrintJob* job = PrnJobCreate();
    if (!job) return 0;
    job->optionBlock = JobOptionBlockCreate();
    // Only a style that was read successfully has its values checked. The scale test is a negated
    // range because a NaN fails both comparisons and is caught; testing for below the minimum or
    // above the maximum would let it through.
    if (PrintStyleRead(job, name.c_str()) &&
        (job->tintStepCount < 0 || job->tintStepCount > PRN_TINT_STEPS ||
         !Terminated(job->marksFileName, sizeof job->marksFileName) ||
         !Terminated(job->layoutName, sizeof job->layoutName) ||
         !Terminated(job->paperName, sizeof job->paperName) ||
         !Terminated(job->styleName, sizeof job->styleName) || job->bleed < 0 || job->tileOverlap < 0 ||
         !(job->scaleX >= PRN_STYLE_SCALE_MIN && job->scaleX <= PRN_STYLE_SCALE_MAX)))
      __builtin_trap();
    PrnJobFree(job);
  }
  return 0;
}
