// The whole-image members that need more than a new size: rotation by any angle or a quarter
// turn, straightening a tilted picture and cutting it to its content, and duplicating the
// document into a new document window, as it is or merged into one image.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "document/commands/whole_image_command.h"
#include "document/doc_types.h"

struct RotateBlock {
  int32_t angle;  // degrees, counter-clockwise
  int32_t keepSize;
  int32_t smooth;
  ColorRec background;
};

class CRotateImageCommand : public CWholeImageCommand {
  DECLARE_DYNAMIC(CRotateImageCommand)
 public:
  // With `ask` the rotate dialog asks the block; the background starts as the paper colour.
  CRotateImageCommand(CImageDocument* document, int ask);
  bool AskParameters() override;
  // Angle, keep-size, smooth, then the background colour.
  void Commit() override;

  int32_t ask;
  RotateBlock rotate;

 protected:
  void PrepareTarget() override;
  bool TransformImage(ImageHeader* dst, ImageHeader* src) override;
  bool TransformMask(ImageHeader* dst, ImageHeader* src) override;
  // Each node turned to its own rotated bounds and placed where the turn takes it.
  bool TransformNode(ObjectNode** out, ObjectNode* node) override;

 private:
  // Where the turned copy of a node of the rect, `width` x `height` once turned, lands.
  RectL PlaceTurned(const RectL& rect, int32_t width, int32_t height) const;
};

class CCropToContentCommand : public CWholeImageCommand {
  DECLARE_DYNAMIC(CCropToContentCommand)
 public:
  explicit CCropToContentCommand(CImageDocument* document);
  // The whole-image rule, on a still image only: the frames of a sequence keep one size, which
  // the content of one frame cannot set for the others.
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override;
  // With objects the user agrees first (1326); the background is the active view's.
  bool AskParameters() override;
  void Commit() override;

  ColorRec background;

 protected:
  // The content turned upright and cut out; content without a tilt gives no record (a
  // failure: there is nothing to straighten).
  DocRecord* MakeRecord() override;
};

struct DuplicateBlock {
  char name[DOC_NAME_BYTES];
  int32_t mergeToOneImage;
};

class CDuplicateCommand : public CWholeImageCommand {
  DECLARE_DYNAMIC(CDuplicateCommand)
 public:
  explicit CDuplicateCommand(CImageDocument* document);
  // The whole-image rule; never in place or embedded (neither exists here).
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override;
  bool AskParameters() override;
  void Commit() override;
  // An exact copy under the new name, or one flat image of the whole document.
  int Do() override;
  // The copy opens in a window of its own and takes the source's object mode; nothing enters
  // the source's undo list while the recorded entry stays.
  void Done(int result) override;

  DuplicateBlock duplicate = {};

 private:
  void TakeObjectModes(CImageDocument* copy);
};
