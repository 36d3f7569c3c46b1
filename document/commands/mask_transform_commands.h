// The commands that move, mirror, flip, scale, rotate, skew, map and distort the document mask,
// on a base that remembers the mask's bounds before and after and refreshes exactly those; and
// the runners through which the transform code builds them or the matching object commands.
// Coordinates are image coordinates, y up; scripts record y down, and a replay maps recorded
// values back. Made with new; see CCommand for who owns them. GUI thread only.
#pragma once
#include <cstdint>

#include "document/commands/mask_command.h"
#include "geometry/matrix.h"

inline constexpr DISPID AUTO_ID_MASK_MOVE = 64;
inline constexpr DISPID AUTO_ID_MASK_SCALE = 65;
inline constexpr DISPID AUTO_ID_MASK_ROTATE = 66;
inline constexpr DISPID AUTO_ID_MASK_SKEW = 67;
inline constexpr DISPID AUTO_ID_MASK_DISTORT = 68;
inline constexpr DISPID AUTO_ID_MASK_FLIP = 120;
inline constexpr DISPID AUTO_ID_MASK_MIRROR = 121;
inline constexpr DISPID AUTO_ID_MASK_AFFINE = 326;

class CMaskTransformCommand : public CMaskCommand {
  DECLARE_DYNAMIC(CMaskTransformCommand)
 public:
  using CMaskCommand::CMaskCommand;
  // The mask's bounds become the old rect.
  bool Prepare() override;
  // Refreshes the old and the new bounds (or the whole view with the full-redraw flag).
  void Done(int result) override;

  RectL newRect = {0, 0, -1, 0};
  RectL oldRect = {0, 0, -1, 0};
  int32_t fullRedraw = 0;

 protected:
  // Makes the mask undo record with the text; false without mask.
  bool Begin(UINT undoTextId);
  // After a transform that ran: the pick tools' transform settings start from its result.
  virtual void UpdateToolState() {}
  // A recorded y (down) back in image coordinates after the y factor: height - 1 - f y.
  int32_t ReplayedY(int32_t y) const;
  int32_t ReplayedX(int32_t x) const;
};

class CMaskMoveCommand : public CMaskTransformCommand {
  DECLARE_DYNAMIC(CMaskMoveCommand)
 public:
  using CMaskTransformCommand::CMaskTransformCommand;
  void ApplyArguments() override;
  void Commit() override;
  int Do() override;
  void UpdateToolState() override;

  int32_t dx = 0;
  int32_t dy = 0;
};

// Left to right (`vertical` 0) or top to bottom.
class CMaskMirrorCommand : public CMaskTransformCommand {
  DECLARE_DYNAMIC(CMaskMirrorCommand)
 public:
  CMaskMirrorCommand(CImageDocument* document, CImageView* view, int vertical = 0);
  void Commit() override;
  int Do() override;

  int32_t vertical;
};

class CMaskFlipCommand : public CMaskMirrorCommand {
  DECLARE_DYNAMIC(CMaskFlipCommand)
 public:
  CMaskFlipCommand(CImageDocument* document, CImageView* view)
      : CMaskMirrorCommand(document, view, 1) {}
};

class CMaskScaleCommand : public CMaskTransformCommand {
  DECLARE_DYNAMIC(CMaskScaleCommand)
 public:
  using CMaskTransformCommand::CMaskTransformCommand;
  void ApplyArguments() override;
  void Commit() override;
  int Do() override;
  void UpdateToolState() override;

  int32_t cx = 0;
  int32_t cy = 0;
  double sx = 1.0;
  double sy = 1.0;
  int32_t reserved = 0;
};

// By an angle in tenths of a degree about the centre.
class CMaskRotateCommand : public CMaskTransformCommand {
  DECLARE_DYNAMIC(CMaskRotateCommand)
 public:
  using CMaskTransformCommand::CMaskTransformCommand;
  void ApplyArguments() override;
  void Commit() override;
  int Do() override;
  void UpdateToolState() override;

  int32_t cx = 0;
  int32_t cy = 0;
  int32_t angle = 0;
  int32_t antiAlias = 0;
};

// Built by code only: never enabled in a menu.
class CMaskAffineCommand : public CMaskTransformCommand {
  DECLARE_DYNAMIC(CMaskAffineCommand)
 public:
  using CMaskTransformCommand::CMaskTransformCommand;
  bool IsEnabled() override { return false; }
  void ApplyArguments() override;
  void Commit() override;
  int Do() override;

  int32_t x = 0;
  int32_t y = 0;
  Matrix2D matrix = {1, 0, 0, 0, 1, 0};
  int32_t antiAlias = 0;
};

// The mask's bounds mapped onto four points (top-left, top-right, bottom-right, bottom-left):
// kind 0 in perspective, else the envelope distortion. Built by code only.
class CMaskPerspectiveCommand : public CMaskTransformCommand {
  DECLARE_DYNAMIC(CMaskPerspectiveCommand)
 public:
  using CMaskTransformCommand::CMaskTransformCommand;
  bool IsEnabled() override { return false; }
  void ApplyArguments() override;
  void Commit() override;
  int Do() override;

  POINT points[4] = {};
  int32_t antiAlias = 0;
  int32_t kind = 0;
};

class CMaskSkewCommand : public CMaskTransformCommand {
  DECLARE_DYNAMIC(CMaskSkewCommand)
 public:
  using CMaskTransformCommand::CMaskTransformCommand;
  void Commit() override;
  int Do() override;
  void UpdateToolState() override;

  int32_t skewX = 0;
  int32_t skewY = 0;
  int32_t antiAlias = 0;
};

// The quarter turn of the mask about the pixel its bounds turn round: 2700 for 35133, 900 for
// 35134, 1800 for 35135 (0 for another id), run committed. The run's result; 0 when the command cannot be
// made (reported).
int DocRunQuarterTurn(CImageDocument* document, UINT id);
// Mirrors and then flips the mask (`mask` set) or the selected objects about the rect's centre
// (the selection's bounds without rect) as the flags ask; 1 when every run asked for worked.
int DocRunFlip(DocRecord* record, int horizontal, int vertical, int mask, const RectL* rect);
// The moves and reshapes of the transform code, for the mask or for the selected objects (the
// smoothing flag their anti-aliasing); each the run's result, 0 when a command cannot be made
// (reported).
int DocRunMove(DocRecord* record, int mask, int32_t dx, int32_t dy, int fullRedraw);
int DocRunScale(DocRecord* record, int mask, int32_t cx, int32_t cy, double sx, double sy);
int DocRunRotate(DocRecord* record, int mask, int32_t cx, int32_t cy, int32_t angle, int smooth);
int DocRunSkew(DocRecord* record, int mask, int32_t ax, int32_t ay, int smooth);
int DocRunFreeTransform(DocRecord* record, int mask, const Matrix2D& matrix, int32_t x,
                        int32_t y, int smooth);
int DocRunDistort(DocRecord* record, int mask, const POINT* points, int envelope);
