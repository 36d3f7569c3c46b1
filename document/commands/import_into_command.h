// File Import: a file read into the current document as new objects, its image (with a full
// mask) and its objects converted to the document's image type, the image centred on a drop
// point with the objects where they lay on it, selected in place of the document's selection.
// Undone by taking them out again; recorded with the file arguments and the drop point (y
// counted down). Made with new; see CCommand for who owns it. GUI thread only.
#pragma once
#include <cstdint>

#include "document/commands/open_file_command.h"
#include "platform/base/types.h"
#include "platform/ole/dispatch.h"
#include "raster/rect.h"

inline constexpr UINT CMD_ID_FILE_IMPORT_INTO = 39020;
inline constexpr DISPID AUTO_ID_IMPORT_INTO = 52;

class CImportIntoCommand : public CFileCommand {
  DECLARE_DYNAMIC(CImportIntoCommand)
 public:
  explicit CImportIntoCommand(CImageDocument* document);
  bool CanRepeat() override { return false; }
  // A drop point given by a script, scaled to the document and counted up.
  void ApplyArguments() override;
  // The open dialog (no partial opens), the drop point the centre of the active view; false
  // without a view.
  bool AskParameters() override;
  void Commit() override;
  // False when the file brings no image, a conversion fails or the placement would leave the
  // range of an image's places; the document is then as it was.
  int Do() override;
  // The inserted area drawn anew with its outlines; the panels and the pick tool follow.
  void Done(int result) override;
  // The filter layer reads on the GUI thread.
  int Execute() override { return CCommand::Execute(); }

  POINT dropPoint = {};
  RectL insertedArea = {0, 0, -1, 0};
};
