// Edit Fill: the masked area, or the editable image without a mask, filled with the current
// fill or with a solid paper or paint colour, composited with a merge mode and an opacity. The
// command owns its drawing context and any fill it made; it keeps the parameter block the fill
// sheet edits. GUI thread only, except Do of a background run.
#pragma once
#include <cstdint>

#include "document/commands/command.h"
#include "raster/rect.h"

class CView;
struct DocRecord;
struct DrawContext;
struct FillRec;
struct ImageHeader;

// The fill sources (string ids).
inline constexpr int32_t FILL_SOURCE_PAINT = 1010;
inline constexpr int32_t FILL_SOURCE_PAPER = 1011;
inline constexpr int32_t FILL_SOURCE_CURRENT = 1012;
// The undo text and the warning for a mask that meets nothing editable.
inline constexpr UINT FILL_UNDO_TEXT = 5143;
inline constexpr UINT FILL_MASK_OUTSIDE = 1347;

// The words of the fill sheet's parameter block: the source, the merge mode name, the start and
// end transparency in percent (0 opaque), the transparency type (0 none, 1 uniform at the start
// level, 2 linear, 3 to 6 the centred kinds, 7 conical, 8 and 9 the fill itself as the
// transparency), then the handle count and three handles (x, y) of the transparency gradient
// in document image coordinates; the others pass through the sheet and the recording as they
// are.
inline constexpr int FILL_WORDS = 16;
inline constexpr int FILL_WORD_SOURCE = 0;
inline constexpr int FILL_WORD_MERGE = 1;
inline constexpr int FILL_WORD_START = 3;
inline constexpr int FILL_WORD_END = 4;
inline constexpr int FILL_WORD_TYPE = 5;
inline constexpr int FILL_WORD_HANDLE_COUNT = 9;  // then the three handles' x and y
inline constexpr int FILL_WORD_HANDLES = 10;
inline constexpr int32_t FILL_TRANSPARENCY_NONE = 0, FILL_TRANSPARENCY_UNIFORM = 1;
inline constexpr int32_t FILL_TRANSPARENCY_TYPES = 10;
// The ten words the recording carries after the merge index.
inline constexpr int FILL_RECORDED_WORDS[10] = {3, 4, 5, 9, 10, 11, 12, 13, 14, 15};

struct FillSheetBlock {
  int32_t words[FILL_WORDS];
  FillRec* fill;               // the fill in use
  // The transparency mask of the fill area (8-bit, the area's size) the fill sheet made from
  // the words, or null; the command owns it.
  ImageHeader* textureImage;
};

// The level 0..255 of the fill a transparency in percent leaves: (100 - percent) x 255 / 100,
// the percent held to 0..100 (a played block may hold any value).
int FillTransparencyLevel(int32_t percent);
// The area Edit Fill fills: the edit bounds, within the mask's when there is one. False when
// nothing is left.
bool FillArea(RectL* area, const DocRecord* record);

class CFillCommand : public CImageCommand {
  DECLARE_DYNAMIC(CFillCommand)
 public:
  CFillCommand(CImageDocument* document, CView* view);
  ~CFillCommand() override;

  // A mask that does not meet the edit bounds: warning 1347 and false. Then the fill sheet edits
  // the block; false for Cancel.
  bool AskParameters() override;
  // 178 (the merge index and ten words of the block), the fill's calls, 345.
  void Commit() override;
  // The fill of the source into the context, the floating object merged, then, for a
  // transparency the sheet did not lay out over the area (a played block), its mask made.
  bool Prepare() override;
  int Do() override;
  void Done(int result) override;

  FillSheetBlock block = {};
  DrawContext* context = nullptr;
  int32_t ownsFill = 0;
  CView* view;

 private:
  // Whether the mask meets the editable bounds (always without a mask).
  bool MaskMeetsEditBounds() const;
  // The solid fill of a colour source, or the current fill: 0 when none can be made.
  bool ChooseFill();
};
