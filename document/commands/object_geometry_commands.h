// The commands that move, mirror, flip, rotate, scale, skew, map and distort the selected
// objects, on a base that remembers the selection's bounds before and after, can transform
// copies in place of the objects, keeps the object masks fitted and redraws exactly the two
// areas; and the object half of the transform runners. Coordinates are image coordinates, y
// up; scripts record y down, and a replay maps recorded values back. Made with new; see
// CCommand for who owns them. GUI thread only, but Do of a background run.
#pragma once
#include <cstdint>

#include "document/commands/object_command.h"
#include "geometry/matrix.h"
#include "platform/ole/dispatch.h"

inline constexpr DISPID AUTO_ID_MOVE_OBJECTS = 69;
inline constexpr DISPID AUTO_ID_ROTATE_OBJECTS = 70;
inline constexpr DISPID AUTO_ID_SCALE_OBJECTS = 71;
inline constexpr DISPID AUTO_ID_DISTORT_OBJECTS = 72;
inline constexpr DISPID AUTO_ID_SKEW_OBJECTS = 73;
inline constexpr DISPID AUTO_ID_FLIP_OBJECTS_VERTICAL = 122;
inline constexpr DISPID AUTO_ID_FLIP_OBJECTS_HORIZONTAL = 123;
inline constexpr DISPID AUTO_ID_FREE_TRANSFORM_OBJECTS = 327;

class CObjectGeometryCommand : public CObjectCommand {
  DECLARE_DYNAMIC(CObjectGeometryCommand)
 public:
  CObjectGeometryCommand(CImageDocument* document, UINT undoTextId);
  // The selection's bounds become the old bounds (none: the run stops); the undo record made.
  bool Prepare() override;
  // The copies made when asked, then the member's transform.
  int Do() override;
  // Redraws the old and the new bounds (or the whole view with the full-redraw flag); the old
  // bounds become the new ones.
  void Done(int result) override;

  RectL oldBounds = {0, 0, -1, 0};
  RectL newBounds = {0, 0, -1, 0};
  int32_t updateCoverage = 1;  // the mask attached again and the coverage made over both
  int32_t copyFirst = 0;       // copies are transformed, the objects stay
  int32_t antiAlias = 0;
  int32_t fullRedraw = 0;

 protected:
  virtual int Transform(DocRecord* record) = 0;
  // After a transform that ran: the pick tools' transform settings start from its result.
  virtual void UpdateToolState() {}
  // Every node's mask shrunk to its box, but the editable ones while whole objects are edited.
  void FitMasks(DocRecord* record);
  // A recorded y (down) back in image coordinates after the y factor: height - 1 - f y.
  int32_t ReplayedY(int32_t y) const;
  int32_t ReplayedX(int32_t x) const;
  int32_t RecordedY(int32_t y) const;

  UINT undoTextId;
};

class CMoveObjectsCommand : public CObjectGeometryCommand {
  DECLARE_DYNAMIC(CMoveObjectsCommand)
 public:
  explicit CMoveObjectsCommand(CImageDocument* document);
  bool Prepare() override;
  void ApplyArguments() override;
  void Commit() override;

  int32_t dx = 0;
  int32_t dy = 0;

 protected:
  // Without copies and outside whole-object editing only the rects are kept.
  CUndoRecord* NewUndo(UINT textId) override;
  int Transform(DocRecord* record) override;
  void UpdateToolState() override;
};

// About the centre of the old bounds: left to right (`vertical` 0) or top to bottom.
class CFlipObjectsHorizontalCommand : public CObjectGeometryCommand {
  DECLARE_DYNAMIC(CFlipObjectsHorizontalCommand)
 public:
  explicit CFlipObjectsHorizontalCommand(CImageDocument* document, int vertical = 0);
  void Commit() override;

  int32_t vertical;

 protected:
  int Transform(DocRecord* record) override;
};

class CFlipObjectsVerticalCommand : public CFlipObjectsHorizontalCommand {
  DECLARE_DYNAMIC(CFlipObjectsVerticalCommand)
 public:
  explicit CFlipObjectsVerticalCommand(CImageDocument* document)
      : CFlipObjectsHorizontalCommand(document, 1) {}
};

// By an angle in tenths of a degree about the centre.
class CRotateObjectsCommand : public CObjectGeometryCommand {
  DECLARE_DYNAMIC(CRotateObjectsCommand)
 public:
  explicit CRotateObjectsCommand(CImageDocument* document);
  void ApplyArguments() override;
  void Commit() override;

  int32_t cx = 0;
  int32_t cy = 0;
  int32_t angle = 0;

 protected:
  int Transform(DocRecord* record) override;
  void UpdateToolState() override;
};

// Built by code only: never enabled in a menu.
class CFreeTransformObjectsCommand : public CObjectGeometryCommand {
  DECLARE_DYNAMIC(CFreeTransformObjectsCommand)
 public:
  explicit CFreeTransformObjectsCommand(CImageDocument* document);
  bool IsEnabled() override { return false; }
  void ApplyArguments() override;
  void Commit() override;

  int32_t x = 0;
  int32_t y = 0;
  Matrix2D matrix = {1, 0, 0, 0, 1, 0};

 protected:
  int Transform(DocRecord* record) override;
  void UpdateToolState() override;
};

// The old bounds mapped onto four points (top-left, top-right, bottom-right, bottom-left):
// kind 0 in perspective, else the envelope distortion. Built by code only.
class CDistortObjectsCommand : public CObjectGeometryCommand {
  DECLARE_DYNAMIC(CDistortObjectsCommand)
 public:
  explicit CDistortObjectsCommand(CImageDocument* document);
  bool IsEnabled() override { return false; }
  void ApplyArguments() override;
  void Commit() override;

  POINT points[4] = {};
  int32_t kind = 0;

 protected:
  int Transform(DocRecord* record) override;
  void UpdateToolState() override;
};

class CScaleObjectsCommand : public CObjectGeometryCommand {
  DECLARE_DYNAMIC(CScaleObjectsCommand)
 public:
  explicit CScaleObjectsCommand(CImageDocument* document);
  void ApplyArguments() override;
  void Commit() override;

  double sx = 1.0;
  double sy = 1.0;
  int32_t cx = 0;
  int32_t cy = 0;

 protected:
  int Transform(DocRecord* record) override;
  void UpdateToolState() override;
};

// Skewed about the old bounds' lower-left corner by two angles in tenths of a degree.
class CSkewObjectsCommand : public CObjectGeometryCommand {
  DECLARE_DYNAMIC(CSkewObjectsCommand)
 public:
  explicit CSkewObjectsCommand(CImageDocument* document);
  void Commit() override;

  int32_t skewX = 0;
  int32_t skewY = 0;

 protected:
  int Transform(DocRecord* record) override;
  void UpdateToolState() override;
};
