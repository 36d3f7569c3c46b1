// Editing the colour table of a paletted image: the palette dialog edits a copy of the record's
// palette, which then becomes the palette of the record and of every object bitmap; the one it
// replaces is kept for undo. Undo and redo swap the two.
#pragma once
#include <cstdint>

#include "document/commands/command.h"

struct PaletteRec;

class CSetPaletteCommand : public CCommand {
  DECLARE_DYNAMIC(CSetPaletteCommand)
 public:
  explicit CSetPaletteCommand(CImageDocument* document);
  ~CSetPaletteCommand() override;
  // The whole-image rule and a paletted record.
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override;
  // The palette dialog (12042) on a copy of the record's palette.
  bool AskParameters() override;
  // The palette (the record's when none is set yet) entry by entry, then the call that sets it,
  // so that a replay sets the same colours.
  void Commit() override;
  // Keeps the palette replaced in a palette undo.
  bool BeginChange() override;
  int Do() override;
  // The views, the screen palette, the panels and the view mode follow the new palette.
  void Done(int result) override;

  // The palette to set, owned; after Do the one replaced until the undo takes it.
  PaletteRec* palette = nullptr;
  int32_t entryCount = 256;
};
