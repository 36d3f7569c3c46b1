// The mask commands: mask everything, invert, remove, the shaping commands that run one raster
// operation over the mask (border, grow, shrink, feather, blur, spread by colour, threshold,
// fill holes) and the switch between editing the image and editing the mask as an image. Each
// records itself with its dispatch id and arguments; the shaping commands keep their
// parameters in the settings (mask_command.h) and ask them in their dialogs. Made with new;
// see CCommand for who owns them. GUI thread only, but Do of a background run.
#pragma once
#include <cstdint>

#include "document/commands/mask_command.h"

struct ImageHeader;

inline constexpr DISPID AUTO_ID_MASK_REMOVE = 6;
inline constexpr DISPID AUTO_ID_MASK_ALL = 7;
inline constexpr DISPID AUTO_ID_MASK_INVERT = 8;
inline constexpr DISPID AUTO_ID_MASK_FEATHER = 9;
inline constexpr DISPID AUTO_ID_MASK_BORDER = 10;
inline constexpr DISPID AUTO_ID_MASK_GROW = 11;
inline constexpr DISPID AUTO_ID_MASK_SHRINK = 12;
inline constexpr DISPID AUTO_ID_MASK_BLUR = 15;
inline constexpr DISPID AUTO_ID_MASK_SPREAD = 17;
inline constexpr DISPID AUTO_ID_MASK_FILL_HOLES = 106;
inline constexpr DISPID AUTO_ID_MASK_THRESHOLD = 112;
inline constexpr DISPID AUTO_ID_MASK_EDIT_MODE = 130;

// Mask everything: a missing mask is made; every pixel 255. Not while the mask is edited as an
// image: the record then has none, and one made beside the edited mask would be lost.
class CMaskAllCommand : public CMaskCommand {
  DECLARE_DYNAMIC(CMaskAllCommand)
 public:
  using CMaskCommand::CMaskCommand;
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override { return CanRun(document); }
  void Commit() override;
  int Do() override;
  void Done(int result) override;
};

// Inverts the mask. Its undo record keeps no pixels: undo and redo invert again. A mask that
// becomes empty is removed by an uncommitted remove command.
class CMaskInvertCommand : public CMaskCommand {
  DECLARE_DYNAMIC(CMaskInvertCommand)
 public:
  using CMaskCommand::CMaskCommand;
  // Run by its undo record, it inverts the mask alone: the floating object stays as the undo
  // left it, so that going back once more finds it again.
  bool NeedsFloatingMerged() override { return !byUndo; }
  void Commit() override;
  bool BeginChange() override;
  int Do() override;
  void Done(int result) override;

  int32_t byUndo = 0;
};

// Drops the mask (parked for reuse).
class CMaskRemoveCommand : public CMaskCommand {
  DECLARE_DYNAMIC(CMaskRemoveCommand)
 public:
  using CMaskCommand::CMaskCommand;
  void Commit() override;
  int Do() override;
  void Done(int result) override;

  int32_t wholeView = 0;  // the mask was shown over the image: everything is redrawn
};

// The shaping commands' common run: a drawing context with the document's progress, the mask
// undo record, the operation over the mask in place, the outline redrawn over RedrawRect.
class CMaskShapeCommand : public CMaskCommand {
  DECLARE_DYNAMIC(CMaskShapeCommand)
 public:
  CMaskShapeCommand(CImageDocument* document, CImageView* view, UINT undoTextId);
  int Do() override;
  void Done(int result) override;

 protected:
  // The raster operation; its success. `record` has a mask.
  virtual int Operate(DrawContext* ctx, DocRecord* record) = 0;
  // Where the outline is redrawn; null: the whole mask.
  virtual const RectL* RedrawRect() const { return nullptr; }

  UINT undoTextId;
};

class CMaskBorderCommand : public CMaskShapeCommand {
  DECLARE_DYNAMIC(CMaskBorderCommand)
 public:
  CMaskBorderCommand(CImageDocument* document, CImageView* view);
  void LoadSettings() override;
  bool AskParameters() override;
  void ApplyArguments() override;
  void Commit() override;
  void SaveSettings() override;

  int32_t width = 20;
  int32_t kind = 0;  // 0..2; the settings keep 0..1

 protected:
  int Operate(DrawContext* ctx, DocRecord* record) override;
};

// Grow (`shrink` 0) or shrink the mask's edge by the distance.
class CMaskGrowCommand : public CMaskShapeCommand {
  DECLARE_DYNAMIC(CMaskGrowCommand)
 public:
  CMaskGrowCommand(CImageDocument* document, CImageView* view, int shrink = 0);
  void LoadSettings() override;
  bool AskParameters() override;
  void ApplyArguments() override;
  void Commit() override;
  void SaveSettings() override;

  int32_t distance = 10;
  int32_t shrink;

 protected:
  int Operate(DrawContext* ctx, DocRecord* record) override;
};

class CMaskShrinkCommand : public CMaskGrowCommand {
  DECLARE_DYNAMIC(CMaskShrinkCommand)
 public:
  CMaskShrinkCommand(CImageDocument* document, CImageView* view)
      : CMaskGrowCommand(document, view, 1) {}
};

class CMaskFeatherCommand : public CMaskShapeCommand {
  DECLARE_DYNAMIC(CMaskFeatherCommand)
 public:
  CMaskFeatherCommand(CImageDocument* document, CImageView* view);
  void LoadSettings() override;
  bool AskParameters() override;
  void ApplyArguments() override;
  void Commit() override;
  void SaveSettings() override;

  int32_t amount = 20;
  int32_t mode = 3;
  int32_t flag = 0;

 protected:
  int Operate(DrawContext* ctx, DocRecord* record) override;
};

// The median over a disc of the radius.
class CMaskBlurCommand : public CMaskShapeCommand {
  DECLARE_DYNAMIC(CMaskBlurCommand)
 public:
  CMaskBlurCommand(CImageDocument* document, CImageView* view);
  void LoadSettings() override;
  bool AskParameters() override;
  void ApplyArguments() override;
  void Commit() override;
  void SaveSettings() override;

  int32_t radius = 5;

 protected:
  int Operate(DrawContext* ctx, DocRecord* record) override;
};

// Spreads the mask into neighbouring pixels of the base image's shown colours within the
// tolerance (percent).
class CMaskSeedFillCommand : public CMaskShapeCommand {
  DECLARE_DYNAMIC(CMaskSeedFillCommand)
 public:
  CMaskSeedFillCommand(CImageDocument* document, CImageView* view);
  void LoadSettings() override;
  bool AskParameters() override;
  void Commit() override;
  void SaveSettings() override;

  int32_t tolerance = 20;

 protected:
  int Operate(DrawContext* ctx, DocRecord* record) override;
};

// Every pixel of the mask's bounds 255 from the level on, else 0.
class CMaskThresholdCommand : public CMaskShapeCommand {
  DECLARE_DYNAMIC(CMaskThresholdCommand)
 public:
  CMaskThresholdCommand(CImageDocument* document, CImageView* view);
  void LoadSettings() override;
  bool AskParameters() override;
  void Commit() override;
  void SaveSettings() override;

  RectL rect = {0, 0, -1, 0};  // the mask's bounds when it ran
  int32_t level = 128;

 protected:
  int Operate(DrawContext* ctx, DocRecord* record) override;
  const RectL* RedrawRect() const override { return &rect; }
};

class CMaskFillHolesCommand : public CMaskShapeCommand {
  DECLARE_DYNAMIC(CMaskFillHolesCommand)
 public:
  CMaskFillHolesCommand(CImageDocument* document, CImageView* view);
  void Commit() override;

 protected:
  int Operate(DrawContext* ctx, DocRecord* record) override;
};

// Switches between editing the image (2) and the mask as an image (1); target 0 toggles. Given
// the mode the record has, Prepare fails and nothing is committed. A floating object is merged
// first, as a step of its own.
class CMaskEditModeCommand : public CMaskCommand {
  DECLARE_DYNAMIC(CMaskEditModeCommand)
 public:
  CMaskEditModeCommand(CImageDocument* document, CImageView* view, int32_t target = 0);
  static bool CanRun(CImageDocument* document) { return CanEditDocument(document); }
  bool IsEnabled() override { return CanRun(document); }
  bool Prepare() override;
  void Commit() override;
  int Do() override;
  void Done(int result) override;

  int32_t target;
};

// After a mask tool or an exchange changed the mask over `newRect` (it covered `oldRect`
// before): the outline is redrawn over both (the old one only for a new mask or with the mask
// pick tool), a mask left empty is removed by an uncommitted remove command, and while idle the
// status bar and the panels hear of it. Nothing without view.
void ViewMaskChanged(CImageView* view, const RectL* newRect, const RectL* oldRect);
