// File Save Selection: the selected objects, else the floating object, else the masked area,
// else the whole image written to a file chosen in the save dialog, leaving the document as it
// was (its name, format and modified state included). Recorded with the path, format and
// option; never on the undo list. Made with new; see CCommand for who owns it. GUI thread only.
#pragma once
#include <cstdint>

#include "document/commands/command.h"
#include "io/filter/filter_request.h"
#include "platform/base/types.h"
#include "platform/ole/dispatch.h"

inline constexpr UINT CMD_ID_FILE_SAVE_SELECTION = 39021;
inline constexpr DISPID AUTO_ID_SAVE_SELECTION = 51;

class CSaveSelectionCommand : public CImageCommand {
  DECLARE_DYNAMIC(CSaveSelectionCommand)
 public:
  explicit CSaveSelectionCommand(CImageDocument* document);
  bool CanRepeat() override { return false; }
  // The save dialog over an untitled name in the native format and the record's option.
  bool AskParameters() override;
  void Commit() override;
  // 1 when the file was written; a failed write keeps the file that was there.
  int Do() override;
  // A failure the export did not tell of already is told.
  void Done(int result) override;
  // The filter layer writes on the GUI thread.
  int Execute() override { return CCommand::Execute(); }

  char path[MAX_PATH] = {};
  int32_t formatId = 0;
  int32_t exportOption = 0;
  CString optionText;        // the format's option text chosen in the dialog
  int32_t exportChoice = 0;  // the file's old version stays beside it

 private:
  int32_t m_failedUntold = 0;
};
