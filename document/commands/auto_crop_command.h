// Cropping a document to its content: the smallest rectangle that holds every pixel whose
// colour differs from a border colour by more than a tolerance becomes the canvas.
#pragma once
#include "document/commands/crop_commands.h"
#include "document/dialogs/auto_crop_dialog.h"

class CAutoCropCommand : public CCropCommand {
  DECLARE_DYNAMIC(CAutoCropCommand)
 public:
  explicit CAutoCropCommand(CImageDocument* document);
  // Dialog 12030 over the block.
  bool AskParameters() override;
  void ApplyArguments() override;
  // The border colour, then the tolerance mode and the four tolerances.
  void Commit() override;
  // No content (every pixel of the border colour, or a tolerance that covers every colour)
  // fails with nothing changed.
  int Do() override;

  AutoCropParams autoCrop = {};
};

// The range of colours that counts as border, in the model of the image's colour: the border
// colour converted to it (for a paletted image its nearest entry, as RGB), widened by the
// tolerance in each component and held to the component's range.
void AutoCropBounds(const ImageHeader* image, const AutoCropParams& params, ColorRec* low,
                    ColorRec* high);
