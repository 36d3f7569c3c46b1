// The base of the effects that read the composite and write a separate result image, which
// then goes back into the edit targets through the document mask: the whole area at once, or,
// when `tiled` is set, band by band of whole rows of the composite's tiles, so that the result
// takes the memory of one band (at most SOURCE_BAND_BYTES) while the engine shares each band's
// many tiles among its threads with few waits for the last of them; each band after the first
// is written into new tiles, those of the band before having gone into the document. Where the
// write-back hands the result's tiles to the document, the whole area is one band; where each
// of them is one of the base bitmap's, the two exchange their tiles, and the document's old ones
// are the undo data, with no capture before the run. A result image that a dialog left of
// exactly the area's size is written back without running the effect.
#pragma once
#include <cstdint>
#include <functional>

#include "effects/effect_command.h"

// The bytes of pixels a band of a tiled source effect holds at most; a band is one row of tiles
// at least.
inline constexpr int64_t SOURCE_BAND_BYTES = 64ll << 20;

class CSourceEffectCommand : public CEffectCommand {
  DECLARE_DYNAMIC(CSourceEffectCommand)
 public:
  CSourceEffectCommand(CImageDocument* document, UINT textId);
  ~CSourceEffectCommand() override;

  int Do() override;
  // Frees the source descriptor, then the base's.
  int EndApply() override;
  // FxRun of the source descriptor from the target's source into its destination.
  int ApplyToTarget(DrawContext* ctx, EffectTarget* target) override;
  // Whether ApplyToTarget writes every pixel of the destination rect when neither image carries
  // a mask; the base: false. A run whose result is exchanged then writes over the pixels the
  // released undo entry kept (ReleaseAreaUndo).
  virtual bool FillsTarget();

  EffectDesc* sourceDesc = nullptr;
  int32_t sourceType;

 protected:
  // Width and height of the blocks over the area: the area's, the height held to a band's
  // rows when `tiled` is set.
  void BlockSize(const RectL& area, int32_t* width, int32_t* height) const;
  // Rows of the composite's tiles in a band of the area: every row when the result's tiles are
  // handed over, else as many as SOURCE_BAND_BYTES holds of the result's pixels, at least 1.
  int32_t TileRowsPerBand(const RectL& area) const;
  // Whether the write-back gives the document the result's tiles themselves: the base bitmap
  // alone is edited, tiled as the composite is, with no mask, transparency record or floating
  // object, and the area starts on its tile grid. The result's pages then become the
  // document's, so a band of the whole area holds no memory beside it.
  bool ResultTilesHandedOver(const RectL& area) const;
  // Whether the write-back exchanges the result's tiles with the base bitmap's over the area:
  // its tiles are handed over, the area is the work rect and each of the result's tiles is one
  // of the bitmap's. The pixels the exchange gives the result are then the area's undo data,
  // kept after the run in place of a capture before it (ExchangeResult).
  bool ResultExchanged(const RectL& area) const;
  // The result and the area's pixels exchanged, the result's image becoming the pending undo
  // record's; when a tile is in use elsewhere, the area kept and the result written as ever.
  // EFFECT_DONE, or EFFECT_FAILED (reported).
  int ExchangeResult(const RectL& area);
  // What comes before a run whose result is exchanged: the command's last undo data released
  // and the area marked dirty, as MakeAreaUndo does before its capture. With `reuse`, for a run
  // that writes every pixel of the area, the area's pixels that the released newest entry kept
  // come back when they are an image CreateImageLike would make of the base bitmap at the
  // area's size (tiles of its grid, nothing attached), to be written over in place of a new
  // image's, whose pages would first have to be found and readied. Else null.
  ImageHeader* ReleaseAreaUndo(const RectL& area, bool reuse);
  // Whether `resultImage` is there at that size.
  bool HandedResult(int32_t width, int32_t height) const;
  // Calls `apply(block)` for the parts of the area in each band of TileRowsPerBand rows of the
  // composite's tiles, from the bottom, the record's progress span shared among them and its
  // base moved on after each; stops at the first result other than EFFECT_DONE and answers it.
  int ForEachBand(const RectL& area, const std::function<int(const RectL& block)>& apply);
  // The result image written back over the rect: 1, or EFFECT_FAILED when that fails.
  int PutResult(const RectL& rect);
};
