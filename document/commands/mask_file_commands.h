// The mask as an image file: saved as a grey picture through the export driver, and read back
// from any picture the filter layer opens, scaled to the document and converted to mask levels.
// Each records itself (48 and 47) and remembers the file's path for the next mask file dialog.
// Made with new; see CCommand for who owns them. GUI thread only.
#pragma once
#include <cstdint>

#include "document/commands/mask_command.h"
#include "document/commands/open_file_command.h"

inline constexpr DISPID AUTO_ID_MASK_LOAD = 47;
inline constexpr DISPID AUTO_ID_MASK_SAVE = 48;

// The save dialog for a grey picture titled `titleId` over the remembered mask file path, from
// the record's format and option; false without a record or when cancelled.
bool AskMaskFileSave(DocRecord* record, UINT titleId, char* path, int32_t* formatId,
                     int32_t* option);

class CMaskSaveCommand : public CMaskCommand {
  DECLARE_DYNAMIC(CMaskSaveCommand)
 public:
  // Stays off the undo list: writing the file changes nothing to take back.
  CMaskSaveCommand(CImageDocument* document, CImageView* view);
  bool CanRepeat() override { return false; }
  bool NeedsFloatingMerged() override { return false; }
  // The save dialog over the remembered mask file path, the format and option the record has.
  bool AskParameters() override;
  void Commit() override;
  // The export's result; the path is remembered only when the file was written.
  int Do() override;

  char path[MAX_PATH] = {};
  int32_t formatId = 0;
  int32_t option = 0;
};

// A picture read from a file for the mask: the open dialog titled `titleId` over the remembered
// mask file path, and the path, area and open kind recorded as `recordId`.
class CMaskFileLoadCommand : public CFileCommand {
  DECLARE_DYNAMIC(CMaskFileLoadCommand)
 public:
  CMaskFileLoadCommand(CImageDocument* document, const char* path, UINT titleId,
                       DISPID recordId);
  bool CanRepeat() override { return false; }
  bool AskParameters() override;
  void Commit() override;

 protected:
  // The file read into a record of its own, taken from the document, and its path remembered;
  // null (nothing kept) when no record with an image came in.
  DocRecord* ReadIncoming();

 private:
  UINT titleId;
  DISPID recordId;
};

class CMaskLoadCommand : public CMaskFileLoadCommand {
  DECLARE_DYNAMIC(CMaskLoadCommand)
 public:
  CMaskLoadCommand(CImageDocument* document, CImageView* view, const char* path = "");
  // Not while the mask is edited as an image: the record then has none to load into.
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override { return CanRun(document); }
  bool NeedsFloatingMerged() override { return true; }
  // False when no file came in (the document stays unmodified) or the mask cannot be made.
  int Do() override;
  void Done(int result) override;

  CImageView* view;
};
