#include "framework/doc/resources.h"

#include <cstdio>

#include "foundation/report.h"
#include "framework/core/module_state.h"
#include "platform/resource/resource.h"

bool FwCheckResources(UINT id, UINT needs) {
  const HMODULE module = AfxGetResourceHandle();
  const char* missing = nullptr;
  char text[8];
  if ((needs & FW_NEED_STRING) && LoadStringA(module, id, text, sizeof text) == 0)
    missing = "string";
  else if ((needs & FW_NEED_MENU) && FindResourceA(module, id, RT_MENU) == 0)
    missing = "menu";
  else if ((needs & FW_NEED_ACCELERATORS) && FindResourceA(module, id, RT_ACCELERATOR) == 0)
    missing = "accelerator table";
  if (missing == nullptr) return true;
  char message[128];
  std::snprintf(message, sizeof message, "The resource module has no %s %u.", missing, id);
  ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, message, 1);
  return false;
}
