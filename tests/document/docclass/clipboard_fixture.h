// What the clipboard command tests share: the colours of an area, documents with a copy pasted
// back floating, and the check that what is pasted, as objects, as an object or into the
// selection, beyond the image's edges undoes and redoes in place.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/types.h"
#include "raster/rect.h"
#include "tests/document/docclass/pixel_fixture.h"
#include "tests/platform/user/clipboard_offer.h"

namespace cmd_test {

// The record's objects above its base.
int ObjectCount(const DocRecord* record);
// The colours of an area of a paletted image (a paste may pick another entry of one colour).
std::vector<uint8_t> AreaColours(ImageHeader* image, const RectL& rect);

class ClipboardCommands : public PixelUndoTest {
 protected:
  void TearDown() override;
  static constexpr RectL kArea = {5, 20, 14, 11};
  // The selection of the document CopiedToSelection makes.
  static constexpr RectL kSelection = {20, 39, 39, 20};

  // A 40 x 30 RGB document whose area kArea was copied and pasted back as the floating object.
  CImageDocument* FloatingCopy();
  // Area kArea of a 40 x 30 RGB document copied, and a second, 60 x 50 RGB document (of the
  // second colouring) with kSelection selected for the paste.
  CImageDocument* CopiedToSelection();
  // What the clipboard offers, pasted as objects of the image and as a floating object into a
  // 40 x 30 RGB document (without mask, or with a mask selecting nothing) partly and wholly
  // beyond each of its edges, as a script may put it, and then into a selection at its top right
  // corner: undone, redone and undone again, and its floating object moved or stamped elsewhere
  // and the move undone, each paste gives the document back as it was at each step.
  void ExpectPastesBeyondTheEdgesUndoAndRedoInPlace(const char* source, bool emptySelection);
};

}  // namespace cmd_test
