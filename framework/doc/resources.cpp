/*
 * Looks up strings, menus and accelerator tables by number in the application's resource module,
 * and reports those a caller found missing.
 */
#include "framework/doc/resources.h"

#include <cstdio>

#include "foundation/report.h"
#include "framework/core/module_state.h"
#include "platform/resource/resource.h"
#include "platform/user/accel.h"
#include "platform/user/menu.h"

bool FwHasString(UINT id) {
  // A cut-off copy is enough, as only the length above zero counts; an empty string reads as
  // absent.
  char text[8];
  return LoadStringA(AfxGetResourceHandle(), id, text, sizeof text) > 0;
}

HMENU FwLoadMenu(UINT id) { return LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id)); }

HACCEL FwLoadAccelerators(UINT id) {
  return LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id));
}

void FwReportMissing(FwResourceKind kind, UINT id) {
  // Indexed by `kind`, so the order must match the values of FwResourceKind.
  static const char* const KINDS[] = {"string", "menu", "accelerator table"};
  char message[128];
  std::snprintf(message, sizeof message, "The resource module has no usable %s %u.", KINDS[kind],
                id);
  ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, message, 1);
}
