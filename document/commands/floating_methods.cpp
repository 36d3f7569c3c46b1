#include "document/commands/floating_methods.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "automation/recording_driver.h"
#include "document/commands/floating_commands.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"

namespace {

int RunMade(CCommand* command, int runFlags) {
  if (!command) {
    DocNoMemory();
    return 0;
  }
  const int result = command->Run(runFlags);
  if (!result) delete command;
  return result;
}

}  // namespace

int AutoMergeFloating(CImageDocument* document, int runFlags) {
  return RunMade(new (std::nothrow) CMergeFloatingCommand(document), runFlags);
}

int AutoFloatSelection(CImageDocument* document, int32_t x, int32_t top, int32_t copy,
                       int runFlags) {
  auto* command = new (std::nothrow) CFloatSelectionCommand(document);
  if (command) {
    const DocRecord* record = document->record;
    // The area's height as its top minus its bottom.
    const RectL area = record->floating ? record->floating->rect : record->maskBounds;
    command->x = x;
    command->y = record->height - top - (area.top - area.bottom) - 1;
    command->copy = copy;
  }
  return RunMade(command, runFlags);
}

int AutoMovePaste(CImageDocument* document, int32_t dx, int32_t dy, int runFlags) {
  auto* command = new (std::nothrow) CMovePasteCommand(document);
  if (command) {
    command->dx = dx;
    command->dy = dy;
  }
  return RunMade(command, runFlags);
}

namespace {

int PlayMerge(CImageDocument* document, const int32_t*, int runFlags) {
  return AutoMergeFloating(document, runFlags);
}

int PlayFloat(CImageDocument* document, const int32_t* a, int runFlags) {
  return AutoFloatSelection(document, a[0], a[1], a[2], runFlags);
}

int PlayMovePaste(CImageDocument* document, const int32_t* a, int runFlags) {
  return AutoMovePaste(document, a[0], a[1], runFlags);
}

constexpr int MOST_ARGUMENTS = 3;

}  // namespace

const FloatingMethodRow g_floatingMethodRows[FLOATING_METHOD_ROWS] = {
    {AUTO_ID_MERGE_FLOATING, "MergeFloating", "", 0, PlayMerge},
    {AUTO_ID_FLOAT_SELECTION, "FloatSelection", VTS_I4 VTS_I4 VTS_I4, FLOATING_ARGS_ALWAYS,
     PlayFloat},
    {AUTO_ID_MOVE_PASTE, "MovePaste", VTS_I4 VTS_I4, 2, PlayMovePaste},
};

int FloatingPlayCall(CImageDocument* document, DISPID id, const DISPPARAMS* params,
                     int runFlags) {
  for (const FloatingMethodRow& row : g_floatingMethodRows) {
    if (row.id != id) continue;
    const UINT given = params ? params->cArgs : 0;
    if (row.required > 0 && given < UINT(row.required)) return 0;
    // Positional arguments come last parameter first.
    int32_t args[MOST_ARGUMENTS] = {};
    const UINT count = std::min<UINT>(given, UINT(std::strlen(row.paramTypes)));
    for (UINT i = 0; i < count; ++i) args[i] = params->rgvarg[given - 1 - i].lVal;
    return row.play(document, args, runFlags);
  }
  return 0;
}
