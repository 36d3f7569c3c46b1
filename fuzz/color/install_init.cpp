// Start-up of the fuzz targets that read the installation's colour files: an installation of
// their own with the colour texts, and message boxes that are answered at once.
#include <cstdlib>

#include "foundation/report.h"
#include "tests/color/install_fixture.h"

namespace {

int SilentBox(HWND, LPCSTR, LPCSTR, UINT) { return IDOK; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ReportSetMessageBox(SilentBox);
  if (!InstallFixtureStart(COLOR_TEXTS_MODULE)) std::abort();
  std::atexit(InstallFixtureStop);
  return 0;
}
