// The four-corner effects of the masked area: the area drawn onto one face of a turned cube seen
// in perspective, onto a quadrilateral whose corners the user drags, and through a mesh of
// control points. The cube and the quadrilateral go to the four-corner mapping, the mesh to the
// engine's mesh warp; each draws into the effect's result image, whose paper colour shows
// where nothing lands. None keeps its values in the settings file.
#pragma once
#include <cstdint>

#include "automation/auto_mesh.h"
#include "effects/effect_class.h"
#include "effects/masked_effect.h"
#include "platform/base/types.h"

// The cube's faces: corner numbers of the eight vertices, four a face.
inline constexpr int FX_CUBE_FACES = 5;
inline constexpr int FX_CUBE_VERTICES = 8;
// Angles of the cube are held to this range, in degrees.
inline constexpr float FX_CUBE_ANGLE_MIN = -75.0f;
inline constexpr float FX_CUBE_ANGLE_MAX = 75.0f;
// A side face shows once the box turns past this many degrees either way.
inline constexpr int FX_CUBE_FACE_THRESHOLD = 15;

class CEffect12171 : public CDialogEffect<CMaskedEffectCommand> {
  DECLARE_DYNAMIC(CEffect12171)
 public:
  explicit CEffect12171(CImageDocument* document);

  // SourceEffectCheck and a base image of type 1, 3, 5, 10, 11 or 99.
  static bool CanApply(CImageDocument* document);
  // The cube and the stored angles' projection, then the base's preparation: a command built
  // by a script projects with the angles it was given.
  bool Prepare() override;
  // Form 224 with turn, tilt, face and fitToArea.
  void Commit() override;
  // Only the face filling the area unturned changes nothing.
  bool IsNeutral() override;
  // ApplyImages paints the paper around the face itself: true.
  bool FillsTarget() override;
  // ApplyImages over the target's source, destination and bounds.
  int ApplyToTarget(DrawContext* ctx, EffectTarget* target) override;
  // The face projected for the rect's size into the destination with the smoothed mapping;
  // EFFECT_DONE, or EFFECT_FAILED for a face outside 0..4 or a failed mapping (reported).
  int ApplyImages(DrawContext* ctx, ImageHeader* source, ImageHeader* destination,
                  const RectL& rect) override;

  // The unit cube's vertices and the projection of angles 0.
  void ResetCube();
  void ResetProjection();
  // The turn (about the vertical axis) and the tilt, in degrees held to -75..75, with the
  // matrix rebuilt; and both back in degrees.
  void SetAngle1(float degrees);
  void SetAngle2(float degrees);
  float GetAngle1() const;
  float GetAngle2() const;
  // Projects `count` points through the row-major 4 x 4 matrix: all x, then all y, then all
  // z into `out`. A point whose w is exactly 0 beeps and keeps its outputs: -1; else 0.
  static int ProjectPoints(const float* matrix, int count, const float* x, const float* y,
                           const float* z, float* out);
  // The 24 projected values multiplied by previewScale.
  void ScalePoints(float* points) const;
  // The faces the preview shows for the angles, front first, then the side face, then the
  // face above or below: their corner numbers and how many (1..3).
  static void ComputeFaces(int turn, int tilt, int (*faces)[4], int* count);
  // The face number of entry `index` of that list.
  static int ClassifyAngle(int turn, int tilt, int index);
  static void GetCornerOrder(int face, int* corners);
  // The face's four corners in destination pixels of a w x h area (P0..P3), fitted to the area
  // when `fit` is set, from the projected vertices.
  static void ComputeQuad(const float* points, int32_t w, int32_t h, int32_t fit, int face,
                          float* px, float* py);

  float projection[16] = {};
  float tiltRadians = 0, turnRadians = 0;
  float tiltCos = 1, tiltSin = 0;
  float turnCos = 1, turnSin = 0;
  float viewerDistance = 2.0f;
  int32_t previewScale = 1;
  float cubeX[FX_CUBE_VERTICES] = {}, cubeY[FX_CUBE_VERTICES] = {}, cubeZ[FX_CUBE_VERTICES] = {};
  int32_t fitToArea = 0;
  int32_t face = 0;
  int32_t turn = 0;
  int32_t tilt = 0;

 private:
  void Rebuild();
};

// The reference frame a recorded quadrilateral is given in.
inline constexpr int32_t FX_QUAD_REFERENCE = 48;

class CEffect12172 : public CDialogEffect<CMaskedEffectCommand> {
  DECLARE_DYNAMIC(CEffect12172)
 public:
  explicit CEffect12172(CImageDocument* document);

  static bool CanApply(CImageDocument* document);
  // Form 278: the corners, carried to the reference frame of FX_QUAD_REFERENCE over the work
  // rect, as doubles, and fitToArea.
  void Commit() override;
  // ApplyImages paints the paper around the quadrilateral itself: true.
  bool FillsTarget() override;
  int ApplyToTarget(DrawContext* ctx, EffectTarget* target) override;
  // 0 when an argument is missing; EFFECT_FAILED for a reference frame below 1, corners that
  // cannot be fitted or a failed mapping (reported); else EFFECT_DONE.
  int ApplyImages(DrawContext* ctx, ImageHeader* source, ImageHeader* destination,
                  const RectL& rect) override;

  // The corners in pixels of a w x h area, in the image's upward rows, for the mapping; false
  // when the reference frame is below 1 or the corners cannot be fitted.
  bool ComputeQuad(int32_t w, int32_t h, POINT* quad);
  // Corners 2 and 3 exchanged, then with fitToArea scaled to touch two opposite sides of the
  // w x h area and centred along the other way; false when they all lie on one point.
  bool FitQuad(float* x, float* y, int32_t w, int32_t h) const;
  // Where the w x h area lies in a square frame of side `size`: its placed width and height
  // and its offset.
  static void PlaceInFrame(int32_t size, int32_t w, int32_t h, float* pw, float* ph,
                           int32_t* ox, int32_t* oy);

  float cornerX[4] = {0, 100, 100, 0};
  float cornerY[4] = {0, 0, 100, 100};
  int32_t dragMode = 16;
  int32_t referenceSize = 100;
  int32_t fitToArea = 1;
  int32_t dialogWords[2] = {};
};

class CEffect12118 : public CDialogEffect<CMaskedEffectCommand> {
  DECLARE_DYNAMIC(CEffect12118)
 public:
  explicit CEffect12118(CImageDocument* document);

  // SourceEffectCheck and a base image of type 1, 3, 5, 11 or 99.
  static bool CanApply(CImageDocument* document);
  // Form 277 with the rows and columns, 305 for every node in row order, then 306.
  void Commit() override;
  // ApplyImages from a duplicate of the target's source; EFFECT_NO_MEMORY (reported) without.
  int ApplyToTarget(DrawContext* ctx, EffectTarget* target) override;
  // EFFECT_DONE, EFFECT_CANCELLED, or EFFECT_FAILED for a mesh not of 5..11 square, a rect
  // outside the source, a destination too small or of another type, or a kernel error.
  int ApplyImages(DrawContext* ctx, ImageHeader* source, ImageHeader* destination,
                  const RectL& rect) override;

  // The regular grid over a w x h area (into the moved grid as well with `withMoved`).
  void ResetMesh(bool withMoved, int32_t w, int32_t h);
  void ScaleMesh(float a, float b);
  void ScaleMeshInverse(float a, float b);
  // The moved grid upside down about the regular one; twice is the identity.
  void MirrorMesh();
  // Moved nodes that meet exactly are nudged 1 apart, for at most N x N passes.
  void SeparateNodes();

  float gridX[AUTO_MESH_NODES] = {};
  float gridY[AUTO_MESH_NODES] = {};
  MeshGrid mesh = {};
};
