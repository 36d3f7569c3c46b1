// Mirroring the whole document left to right and flipping it top to bottom: each image is
// copied, then turned over in place; each node's rect moves to its mirrored place.
#pragma once
#include "document/commands/whole_image_command.h"

// The shared engine; `vertical` flips rows, else columns.
class CImageFlipCommand : public CWholeImageCommand {
  DECLARE_DYNAMIC(CImageFlipCommand)
 public:
  CImageFlipCommand(CImageDocument* document, int vertical);
  void Commit() override;

 protected:
  bool TransformImage(ImageHeader* dst, ImageHeader* src) override;
  void MapNodeRect(RectL* out, const ObjectNode* node) override;

 private:
  int m_vertical;
};

class CFlipHorizontalCommand : public CImageFlipCommand {
  DECLARE_DYNAMIC(CFlipHorizontalCommand)
 public:
  explicit CFlipHorizontalCommand(CImageDocument* document) : CImageFlipCommand(document, 0) {}
};

class CFlipVerticalCommand : public CImageFlipCommand {
  DECLARE_DYNAMIC(CFlipVerticalCommand)
 public:
  explicit CFlipVerticalCommand(CImageDocument* document) : CImageFlipCommand(document, 1) {}
};
