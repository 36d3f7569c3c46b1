// File Print as a command: the document's record printed through the program's print request,
// with the print dialog when the run is interactive, at once otherwise. A print never goes onto
// the undo list; a print that ran keeps its history and script entry, so a script prints again.
#pragma once
#include "document/commands/command.h"

class CPrintCommand : public CImageCommand {
  DECLARE_DYNAMIC(CPrintCommand)
 public:
  explicit CPrintCommand(CImageDocument* doc);
  // The print dialog, and printing when the user chose Print; false otherwise.
  bool AskParameters() override;
  void Commit() override;
  // Prints at once, unless the dialog of this run has printed already: that print's result.
  int Do() override;
  // Printing runs its dialogs and windows on the GUI thread: never as a background job.
  int Execute() override;
  bool IsEnabled() override;
  // The document is editable.
  static bool CanRun(CImageDocument* document);

 private:
  int32_t m_printed = -1;  // the dialog's print result; -1 while the dialog has not printed
};
