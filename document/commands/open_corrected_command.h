// Opening a file with colour correction: the file read into a new window as the open command
// reads it, its colours corrected for the monitor, and the document untitled (it no longer is
// the file). Recorded with the file, its area and the open kind.
#pragma once
#include "document/commands/open_file_command.h"

// File Open with Colour Correction (res/ids.lrc names it ID_CMD_FILE_OPEN_CORRECTED).
inline constexpr UINT CMD_ID_FILE_OPEN_CORRECTED = 39400;

class COpenCorrectedCommand : public COpenFileCommand {
  DECLARE_DYNAMIC(COpenCorrectedCommand)
 public:
  COpenCorrectedCommand(CImageDocument* document, const char* path);
  // Always a window of its own, even when the file is open already: what it shows is not the
  // file. Bound to a document (a recording only), the document's record is replaced.
  bool Prepare() override;
  void Commit() override;
  // The read, then the correction of the incoming record, which takes an untitled name.
  int Do() override;
  // The corrected record replaces the document's, modified; the file goes on the recent list.
  void Done(int result) override;
};
