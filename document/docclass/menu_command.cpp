/*
 * Settles who owns a command a handler has just made: a null is reported and answered with 0, and
 * one that did not run is deleted.
 */
#include "document/docclass/menu_command.h"

#include "document/commands/command.h"
#include "foundation/report.h"

int RunMenuCommand(CCommand* command, int flags) {
  if (command == nullptr) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return 0;
  }
  const int result = command->Run(flags);
  // After a nonzero result the command is not touched here again.
  if (!result) delete command;
  return result;
}
