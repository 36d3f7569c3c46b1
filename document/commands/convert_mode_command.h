// Converting a whole document to another colour mode: the base image and every object bitmap
// in the target's pixel type (black and white by plain conversion, by a threshold or through a
// halftone screen; paletted over a palette of the kind chosen; grey shown through ink curves
// edited in the inks dialog), masks copied unchanged.
#pragma once
#include <cstdint>

#include "document/commands/whole_image_command.h"

// Palette kinds of a conversion to a paletted image.
enum : int32_t {
  CONVERT_PALETTE_OPTIMISED = 100,  // optimised, method 1
  CONVERT_PALETTE_OPTIMISED_ALT = 101,  // optimised, method 0
  CONVERT_PALETTE_STANDARD = 102,   // the 6 x 6 x 6 cube and 20 greys
  CONVERT_PALETTE_EDITED = 103,     // composed by the user in the palette dialog
  CONVERT_PALETTE_SIXTEEN = 104,
};

// The calls that carry the inks of a conversion to ink curves, recorded after its display
// palette so that a replay converts with the inks themselves: the ink count and whether
// overprints colour the overlaps; then for each of the four inks its colour record (model,
// kind, four component bytes), its curve's two end points and its inner points in rising x;
// then each overprint's four percentages.
enum : DISPID {
  CONVERT_ID_BEGIN_INKS = 346,
  CONVERT_ID_INK = 347,
  CONVERT_ID_INK_CURVE = 348,
  CONVERT_ID_INK_POINT = 349,
  CONVERT_ID_INK_OVERPRINT = 350,
};

struct DocRecord;
struct ToneCurveSet;

class CConvertModeCommand : public CWholeImageCommand {
  DECLARE_DYNAMIC(CConvertModeCommand)
 public:
  CConvertModeCommand(CImageDocument* document, int targetMode);
  ~CConvertModeCommand() override;
  // The menu's rule for a target: the whole-image rule, then what the document's mode allows.
  static bool CanConvert(CImageDocument* document, int targetMode);
  bool IsEnabled() override;
  // A conversion is not offered to the repeat action: a second one would convert the result.
  bool CanRepeat() override { return false; }
  // Targets 3 and 4 ask their options in the black-and-white (12023) and palette (12022)
  // dialogs, target 6 its inks in 12027 (the display palette made from them); the others ask
  // nothing.
  bool AskParameters() override;
  // The eight values of the conversion, after the target palette as a history entry of its
  // own where the conversion's values do not name it (RecordsPalette); that entry also holds
  // the inks a conversion to ink curves converts with, when it has any (InksToConvertWith).
  void Commit() override;
  // A paletted target without a palette yet (a script's run) makes the one its kind names. The
  // record of ink curves takes the inks to convert with (a default set when there are none)
  // and its display palette, the given one or one made from the set.
  int Do() override;
  // The inks of a conversion to ink curves: the edited set (the dialog's, or a script's staged
  // one), else the document's own when it shows ink curves; null when a default set is to be
  // made.
  const ToneCurveSet* InksToConvertWith() const;
  // The palette to convert to (a script's), the command's from now on.
  void SetTargetPalette(PaletteRec* palette);
  // Targets whose palette the values cannot name: ink curves and a palette edited by the user.
  bool RecordsPalette() const;

  // Makes `newPalette` of `paletteKind` for a paletted target; false (reported) when it cannot.
  bool MakeTargetPalette();
  // The palette the user composes for the choice of an edited palette, `newPalette` on OK;
  // false when cancelled or (reported) when memory runs out.
  bool AskEditedPalette();

  int32_t paletteKind = 0;
  int32_t ditherMode = 1;
  uint8_t threshold = 128;  // 128: the plain conversion
  int32_t screenShape = 0;  // 1..4, 0 no screen
  int32_t screenAngle = 0;
  int32_t cellSize = 0;     // pixels
  int32_t colorCount = 0;   // 1..256 for the optimised kinds
  int32_t targetMode;
  ToneCurveSet* editedCurves = nullptr;  // target 6, owned until the new record takes it

 protected:
  // Keeps the palette the command made.
  void PrepareTarget() override;
  bool TransformImage(ImageHeader* dst, ImageHeader* src) override;
  // Masks are copied as they are.
  bool TransformMask(ImageHeader* dst, ImageHeader* src) override;
};

// The cell of a halftone screen: the vertical resolution (dots per 1000 m; 72 dots per inch
// without one) expressed per the unit (a unit code), divided by the frequency in lines per
// unit, truncated, held to 2..255 as the screens take them.
int32_t ConvertCellSize(int32_t yResolution, int unit, int32_t frequency);
