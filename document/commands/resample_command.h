// Resampling the whole document to a new pixel size and resolution; a new resolution at the
// same size only changes the record's resolution words, undone by a resolution undo. A
// resolution asked in the record's own whole dots per inch leaves the record's own value.
#pragma once
#include <cstdint>

#include "document/commands/whole_image_command.h"

struct ResampleBlock {
  int32_t width;
  int32_t height;
  int32_t resolutionX;  // dots per 1000 m
  int32_t resolutionY;
  int32_t smooth;  // 1 averaged, 0 the nearest pixel
};

class CResampleCommand : public CWholeImageCommand {
  DECLARE_DYNAMIC(CResampleCommand)
 public:
  // The block starts as the record is, smoothed.
  explicit CResampleCommand(CImageDocument* document);
  // The image size dialog over the block.
  bool AskParameters() override;
  // The sizes scale by the document's replay factors.
  void ApplyArguments() override;
  // Width, height, both resolutions in dots per inch (rounded), the smooth flag.
  void Commit() override;
  // The same size goes no further than noting the resolution change for Done.
  int Do() override;
  // A resolution change is stored (with its undo) here, on the GUI thread.
  void Done(int result) override;

  ResampleBlock resample;

 protected:
  void PrepareTarget() override;
  // Each node scaled by the size ratios, at least one pixel each way.
  void MapNodeRect(RectL* out, const ObjectNode* node) override;

 private:
  int32_t m_resolutionOnly = 0;
};
