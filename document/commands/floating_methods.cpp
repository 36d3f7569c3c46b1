#include "document/commands/floating_methods.h"

#include <new>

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
