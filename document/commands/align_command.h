// Lining up the selected groups of objects along their edges or centres: against the topmost
// selected group, against the whole image, or against the document's grid. The alignment is one
// flag word (ALIGN_*); groups move whole and are never resampled. Owned as command.h says.
#pragma once
#include <cstdint>

#include "document/commands/command.h"
#include "raster/rect.h"

// The flag word: bits 0-1 the horizontal mode, bits 2-3 the vertical mode, bit 4 snap to the
// grid, bit 5 align to the image.
inline constexpr int32_t ALIGN_LEFT = 1;
inline constexpr int32_t ALIGN_RIGHT = 2;
inline constexpr int32_t ALIGN_CENTRE_X = 3;
inline constexpr int32_t ALIGN_TOP = 4;
inline constexpr int32_t ALIGN_BOTTOM = 8;
inline constexpr int32_t ALIGN_CENTRE_Y = 12;
inline constexpr int32_t ALIGN_GRID = 16;
inline constexpr int32_t ALIGN_IMAGE = 32;

// A coordinate snapped to a grid of spacing `g` pixels (none for g <= 0): across from the
// left edge, and for rows from the top of an image of height `height`.
int32_t AlignSnapX(int32_t x, double g);
int32_t AlignSnapY(int32_t y, double g, int32_t height);

// Moves the selected groups of the document's record as the flag word says; `area` gets the
// selection's bounds before and after, joined (empty when nothing moved). Right and bottom
// alignment bring the group's own right edge or bottom row onto the target.
void AlignSelected(int32_t flags, CImageDocument* document, RectL* area);

class CAlignCommand : public CCommand {
  DECLARE_DYNAMIC(CAlignCommand)
 public:
  explicit CAlignCommand(CImageDocument* document, int32_t flags = 0);
  // An object is selected and the document is not in object mode proper.
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override;
  // The align dialog; false when it answers 0 (cancelled, or no alignment chosen).
  bool AskParameters() override;
  int Do() override;
  bool BeginChange() override;
  void Done(int result) override;
  void Commit() override;

  int32_t alignFlags;
  RectL changedArea = {0, 0, -1, 0};
};
