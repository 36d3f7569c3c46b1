// Saving a document: Save (in place when the record has a file whose format holds its colour
// mode, else through the save dialog), Save As (always the dialog), the warnings about what the
// chosen format cannot keep, the image maps of linked objects for a format that goes with them,
// the write through the export driver and the document's new name.
#pragma once
#include <cstdint>
#include <optional>

#include "document/commands/command.h"
#include "io/export/export_run.h"
#include "io/export/image_maps.h"
#include "platform/base/types.h"

inline constexpr int SAVE_KIND_SAVE = 0;
inline constexpr int SAVE_KIND_SAVE_AS = 1;

class CSaveCommand : public CImageCommand {
  DECLARE_DYNAMIC(CSaveCommand)
 public:
  CSaveCommand(CImageDocument* document, int kind);

  bool AskParameters() override;
  bool NeedsFloatingMerged() override;
  void Commit() override;
  int Do() override;
  void Done(int result) override;
  // The filter layer is called from the GUI thread only: the save runs there also when a
  // background run is asked for.
  int Execute() override;
  bool IsEnabled() override;
  // The document is editable, has a record and is modified.
  static bool CanRun(CImageDocument* document);

  char path[MAX_PATH] = {};
  int32_t formatId = 0;
  int32_t exportOption = 0;
  int32_t saveKind;
  int32_t noRecentEntry = 0;
  int32_t exportChoice = 0;  // the file's old version stays beside it
  CString optionText;        // the format's option text chosen in the dialog
  // The image maps written beside the file once it is saved, when the user asked for them.
  std::optional<ImageMapOptions> imageMaps;

 private:
  // OK/Cancel for each part of the record the format loses (objects, mask channels, mask), and
  // for a sequence read in part whose frames no longer fill their range; false when one was
  // cancelled.
  bool WarnLosses(const ExportKept& kept);
  // The image map dialog, for a format that goes with maps and objects that carry links; false
  // when the user abandoned the save there.
  bool AskImageMaps(const ExportKept& kept);
  // The EPS options, for EPS and the rendered vector format; false when cancelled.
  bool AskEpsOptions();
  // Writes the maps the user asked for beside the saved file; a failure is shown.
  void WriteMaps();
  void StartHistoryAtFile();
};
