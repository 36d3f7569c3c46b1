#include "effects/projection_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "document/doc_hooks.h"
#include "document/docclass/image_document.h"
#include "effects/effect_progress.h"
#include "effects/effect_record.h"
#include "effects/engine/effect_desc.h"
#include "effects/engine/mesh_warp.h"
#include "effects/quad_paper.h"
#include "foundation/report.h"
#include "platform/user/msgbox.h"
#include "raster/cache/write_ready.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/image_rec.h"
#include "raster/runs/mask_rec.h"
#include "raster/transforms/four_corner.h"

IMPLEMENT_DYNAMIC(CEffect12171, CMaskedEffectCommand)
IMPLEMENT_DYNAMIC(CEffect12172, CMaskedEffectCommand)
IMPLEMENT_DYNAMIC(CEffect12118, CMaskedEffectCommand)

static_assert(AUTO_MESH_STRIDE == FX_MESH_STRIDE, "the stored mesh is the kernel's layout");

namespace {

constexpr float kPi = 3.14159265358979f;
// The projected square -1..1 onto 0..1: k1 (k0 + v); the quadrilateral's rounding offset is k1.
constexpr float kK0 = 1.0f, kK1 = 0.5f;
// The fitted quadrilateral is centred along the way it does not fill.
constexpr float kCentre = 0.5f;

constexpr int kFaceCorners[FX_CUBE_FACES][4] = {
    {0, 1, 2, 3}, {3, 2, 6, 7}, {1, 5, 6, 2}, {4, 5, 1, 0}, {4, 0, 3, 7}};
constexpr float kVertex[FX_CUBE_VERTICES][3] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0},
                                                {0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}};

int32_t Width(const RectL& r) { return std::abs(r.x1 - r.x0) + 1; }
int32_t Height(const RectL& r) { return std::abs(r.top - r.bottom) + 1; }

// The source rect drawn into the quad of the destination with the smoothed mapping, the
// destination's own mask (at the default rect) and transparency record kept: whatever the
// mapping attached in their place is freed. A destination without a mask gets the paper around
// the quad first; one with a mask (the object's scratch mask) was painted whole by the command.
// The mapping's answer, null also when the paper cannot be painted.
ImageHeader* MapIntoQuad(DrawContext* ctx, ImageHeader* destination, ImageHeader* source,
                         const RectL& rect, const POINT* quad) {
  const int mode = CtxSetResampleMode(ctx, CTX_RESAMPLE_SMOOTH);
  ImageHeader* mask = ImgGetMask(destination);
  MaskRec* transparency = ImgSetTransparency(destination, nullptr);
  ColorRec paper = {};
  DocHooksOf().getCurrentColor(0, &paper);
  ImageHeader* drawn = mask || FxPaperAroundQuad(ctx, destination, quad, &paper)
                           ? ImgPerspective(ctx, destination, source, &rect, quad)
                           : nullptr;
  MaskRecFree(ImgSetTransparency(destination, transparency));
  ImageHeader* made = nullptr;
  ImgSetMask(&made, nullptr, destination, mask, nullptr);
  if (made != mask) ImgFree(made);
  CtxSetResampleMode(ctx, mode);
  return drawn;
}

float Degrees(float radians) { return radians * 180.0f / kPi; }

// A coordinate as a whole pixel; one a script put out of every image's reach (or not a number)
// lands at the reach, where the mapping refuses it.
int32_t ToPixel(float v) {
  constexpr float kReach = 67108864.0f;  // 2^26
  return std::fabs(v) < kReach ? int32_t(v) : v < 0 ? -int32_t(kReach) : int32_t(kReach);
}
float Held(float degrees) { return std::clamp(degrees, FX_CUBE_ANGLE_MIN, FX_CUBE_ANGLE_MAX); }

}  // namespace

// The cube face.

CEffect12171::CEffect12171(CImageDocument* doc)
    : CDialogEffect(doc, 7921, 12171, FX_TYPES_WITH_PALETTE, 6) {
  ResetCube();
}

bool CEffect12171::CanApply(CImageDocument* doc) {
  return CanApplyTo(doc, FX_TYPES_WITH_PALETTE, 6);
}

bool CEffect12171::Prepare() {
  ResetCube();
  SetAngle2(float(tilt));
  SetAngle1(float(turn));
  return CMaskedEffectCommand::Prepare();
}

void CEffect12171::Commit() {
  EffectRecord(document, AUTO_ID_EFFECT_12171, {turn, tilt, face, fitToArea});
  CMaskedEffectCommand::Commit();
}

bool CEffect12171::IsNeutral() { return fitToArea && turn == 0 && tilt == 0 && face == 0; }

bool CEffect12171::FillsTarget() { return true; }

int CEffect12171::ApplyToTarget(DrawContext* ctx, EffectTarget* target) {
  return ApplyImages(ctx, target->source, target->destination, target->bounds);
}

void CEffect12171::ResetCube() {
  for (int k = 0; k < FX_CUBE_VERTICES; ++k) {
    cubeX[k] = kVertex[k][0];
    cubeY[k] = kVertex[k][1];
    cubeZ[k] = kVertex[k][2];
  }
  ResetProjection();
}

void CEffect12171::ResetProjection() {
  tiltRadians = 0;
  tiltSin = 0;
  tiltCos = 1.0f;
  viewerDistance = 2.0f;
  SetAngle1(0);
}

void CEffect12171::SetAngle1(float degrees) {
  turnRadians = Held(degrees) * kPi / 180.0f;
  turnCos = std::cos(turnRadians);
  turnSin = std::sin(turnRadians);
  Rebuild();
}

void CEffect12171::SetAngle2(float degrees) {
  tiltRadians = Held(degrees) * kPi / 180.0f;
  tiltCos = std::cos(tiltRadians);
  tiltSin = std::sin(tiltRadians);
  Rebuild();
}

float CEffect12171::GetAngle1() const { return Degrees(turnRadians); }
float CEffect12171::GetAngle2() const { return Degrees(tiltRadians); }

void CEffect12171::Rebuild() {
  float* x = projection;
  float* y = projection + 4;
  float* z = projection + 8;
  float* w = projection + 12;
  for (int i = 0; i < 16; ++i) projection[i] = i % 5 == 0 ? 1.0f : 0.0f;
  for (int c = 0; c < 4; ++c) {
    // The cube's centre to the origin, face 0 towards the viewer.
    x[c] += -0.5f * w[c];
    y[c] += -0.5f * w[c];
    z[c] += -0.5f * w[c];
    const float oldY = y[c];
    y[c] = z[c];
    z[c] = -oldY;
    // The turn about the vertical axis, then the tilt about the horizontal one.
    const float turnedX = turnCos * x[c] + turnSin * z[c];
    z[c] = turnCos * z[c] - turnSin * x[c];
    x[c] = turnedX;
    const float tiltedY = tiltCos * y[c] - tiltSin * z[c];
    z[c] = tiltSin * y[c] + tiltCos * z[c];
    y[c] = tiltedY;
    if (viewerDistance != 0) {
      w[c] = w[c] - z[c] / viewerDistance;
      z[c] = 0;
    }
  }
}

int CEffect12171::ProjectPoints(const float* m, int count, const float* x, const float* y,
                                const float* z, float* out) {
  int result = 0;
  for (int i = 0; i < count; ++i) {
    const float w = m[12] * x[i] + m[13] * y[i] + m[14] * z[i] + m[15];
    if (w == 0) {
      MessageBeep(0);
      result = -1;
      continue;
    }
    out[i] = (m[0] * x[i] + m[1] * y[i] + m[2] * z[i] + m[3]) / w;
    out[count + i] = (m[4] * x[i] + m[5] * y[i] + m[6] * z[i] + m[7]) / w;
    out[2 * count + i] = (m[8] * x[i] + m[9] * y[i] + m[10] * z[i] + m[11]) / w;
  }
  return result;
}

void CEffect12171::ScalePoints(float* points) const {
  for (int i = 0; i < 3 * FX_CUBE_VERTICES; ++i) points[i] *= float(previewScale);
}

void CEffect12171::GetCornerOrder(int face, int* corners) {
  std::memcpy(corners, kFaceCorners[face], sizeof kFaceCorners[face]);
}

void CEffect12171::ComputeFaces(int turnDegrees, int tiltDegrees, int (*faces)[4], int* count) {
  int n = 0;
  GetCornerOrder(0, faces[n++]);
  if (turnDegrees < -FX_CUBE_FACE_THRESHOLD) GetCornerOrder(1, faces[n++]);
  else if (turnDegrees > FX_CUBE_FACE_THRESHOLD) GetCornerOrder(3, faces[n++]);
  if (tiltDegrees < -FX_CUBE_FACE_THRESHOLD) GetCornerOrder(4, faces[n++]);
  else if (tiltDegrees > FX_CUBE_FACE_THRESHOLD) GetCornerOrder(2, faces[n++]);
  *count = n;
}

int CEffect12171::ClassifyAngle(int turnDegrees, int tiltDegrees, int index) {
  if (index == 0) return 0;
  const int vertical = tiltDegrees < -FX_CUBE_FACE_THRESHOLD ? 4 : 2;
  if (index == 1) {
    if (turnDegrees < -FX_CUBE_FACE_THRESHOLD) return 1;
    if (turnDegrees > FX_CUBE_FACE_THRESHOLD) return 3;
  }
  return vertical;
}

void CEffect12171::ComputeQuad(const float* points, int32_t w, int32_t h, int32_t fit,
                               int faceIndex, float* px, float* py) {
  // Faces 2 and 4 trade places: with the tilt's opposite sign the result, whose rows run
  // upwards, shows the face where the preview, whose rows run downwards, showed it.
  int c[4];
  GetCornerOrder(faceIndex == 4 ? 2 : faceIndex == 2 ? 4 : faceIndex, c);
  const float fw = float(w), fh = float(h);
  const auto x = [&](int corner) { return fw * (kK1 * (kK0 + points[corner])); };
  const auto y = [&](int corner) {
    return fh * (kK1 * (kK0 + points[FX_CUBE_VERTICES + corner]));
  };
  const int of[4] = {c[0], c[3], c[1], c[2]};
  for (int i = 0; i < 4; ++i) {
    px[i] = x(of[i]);
    py[i] = y(of[i]);
  }
  if (!fit) return;
  const float left = std::min(px[0], px[2]), bottom = std::min(py[0], py[1]);
  for (int i = 0; i < 4; ++i) {
    px[i] -= left;
    py[i] -= bottom;
  }
  const auto span = [](float a, float b) { return int32_t(a - b); };
  const int32_t ex = std::max({span(px[3], px[0]), span(px[2], px[1]), span(px[1], px[0]),
                               span(px[3], px[2])});
  const int32_t ey = std::max({span(py[2], py[0]), span(py[3], py[1]), span(py[3], py[0]),
                               span(py[2], py[1])});
  // A face seen edge on spans less than a pixel: it is scaled as one pixel.
  const float s = fw / float(std::max(ex, 1)), t = fh / float(std::max(ey, 1));
  const float k = t < s ? t : s;
  for (int i = 0; i < 4; ++i) {
    px[i] = std::trunc(px[i] * k);
    py[i] = std::trunc(py[i] * k);
  }
}

int CEffect12171::ApplyImages(DrawContext* ctx, ImageHeader* source, ImageHeader* destination,
                              const RectL& rect) {
  if (face < 0 || face >= FX_CUBE_FACES || !destination) return EFFECT_FAILED;
  const int32_t w = Width(rect), h = Height(rect);
  // The image's rows run upwards: the tilt with the opposite sign.
  SetAngle2(float(-tilt));
  float points[3 * FX_CUBE_VERTICES] = {};
  ProjectPoints(projection, FX_CUBE_VERTICES, cubeX, cubeY, cubeZ, points);
  float px[4], py[4];
  ComputeQuad(points, w, h, fitToArea, face, px, py);
  // The source's top-left, top-right, bottom-right and bottom-left corners.
  POINT quad[4];
  const int of[4] = {2, 3, 1, 0};
  for (int i = 0; i < 4; ++i) {
    quad[i].x = std::clamp(int32_t(px[of[i]]), 0, destination->width - 1);
    quad[i].y = std::clamp(int32_t(py[of[i]]), 0, destination->height - 1);
  }
  ImageHeader* drawn = MapIntoQuad(ctx, destination, source, rect, quad);
  SetAngle2(float(tilt));
  if (drawn) return EFFECT_DONE;
  ReportEngineError(FX_NO_MASKS);
  return EFFECT_FAILED;
}

// The quadrilateral.

CEffect12172::CEffect12172(CImageDocument* doc)
    : CDialogEffect(doc, 7922, 12172, FX_TYPES_WITH_PALETTE, 6) {}

bool CEffect12172::CanApply(CImageDocument* doc) {
  return CanApplyTo(doc, FX_TYPES_WITH_PALETTE, 6);
}

void CEffect12172::PlaceInFrame(int32_t size, int32_t w, int32_t h, float* pw, float* ph,
                                int32_t* ox, int32_t* oy) {
  const float f = float(size);
  if (h > w) {
    *ph = f;
    *pw = f / float(h) * float(w);
  } else {
    *pw = f;
    *ph = f / float(w) * float(h);
  }
  *ox = *ph < *pw ? 0 : int32_t(*ph - *pw) / 2;
  *oy = *ph < *pw ? int32_t(*pw - *ph) / 2 : 0;
}

void CEffect12172::Commit() {
  // A replay places the corners in the frame of FX_QUAD_REFERENCE: they are carried there over
  // the work rect, so that the replay maps the same quadrilateral.
  double x[4], y[4];
  const int32_t w = Width(workRect), h = Height(workRect);
  float pw, ph, qw, qh;
  int32_t ox, oy, qx, qy;
  PlaceInFrame(referenceSize, w, h, &pw, &ph, &ox, &oy);
  PlaceInFrame(FX_QUAD_REFERENCE, w, h, &qw, &qh, &qx, &qy);
  for (int i = 0; i < 4; ++i) {
    x[i] = cornerX[i];
    y[i] = cornerY[i];
    if (referenceSize >= 1) {
      x[i] = float(qx) + (cornerX[i] - float(ox)) / pw * qw;
      y[i] = float(qy) + (cornerY[i] - float(oy)) / ph * qh;
    }
  }
  AutoInvoke(&document->recorder, AUTO_ID_EFFECT_12172, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I4, x[0], y[0], x[1],
             y[1], x[2], y[2], x[3], y[3], fitToArea);
  CMaskedEffectCommand::Commit();
}

bool CEffect12172::FillsTarget() { return true; }

int CEffect12172::ApplyToTarget(DrawContext* ctx, EffectTarget* target) {
  return ApplyImages(ctx, target->source, target->destination, target->bounds);
}

bool CEffect12172::FitQuad(float* x, float* y, int32_t w, int32_t h) const {
  std::swap(x[2], x[3]);
  std::swap(y[2], y[3]);
  if (!fitToArea) return true;
  // Now top-left, top-right, bottom-left, bottom-right.
  const auto left = [&] { return std::min(x[0], x[2]); };
  const auto top = [&] { return std::min(y[0], y[1]); };
  const auto across = [&] { return std::max(x[1], x[3]) - left(); };
  const auto down = [&] { return std::max(y[2], y[3]) - top(); };
  const float minX = left(), minY = top();
  const float s = std::max(across() / float(w), down() / float(h));
  if (s == 0) return false;
  for (int i = 0; i < 4; ++i) {
    x[i] = (x[i] - minX) / s;
    y[i] = (y[i] - minY) / s;
  }
  const float dx = (float(w) - across()) * kCentre, dy = (float(h) - down()) * kCentre;
  for (int i = 0; i < 4; ++i) {
    x[i] += dx;
    y[i] += dy;
  }
  return true;
}

bool CEffect12172::ComputeQuad(int32_t w, int32_t h, POINT* quad) {
  if (referenceSize < 1) return false;
  float pw, ph;
  int32_t ox, oy;
  PlaceInFrame(referenceSize, w, h, &pw, &ph, &ox, &oy);
  float x[4], y[4];
  for (int i = 0; i < 4; ++i) {
    x[i] = std::trunc((cornerX[i] - float(ox)) / pw * float(w) + kK1);
    y[i] = std::trunc((cornerY[i] - float(oy)) / ph * float(h) + kK1);
  }
  if (!FitQuad(x, y, w, h)) return false;
  // The user's corners in their own order, turned to the image's upward rows.
  const int of[4] = {0, 1, 3, 2};
  for (int i = 0; i < 4; ++i) {
    quad[i].x = ToPixel(x[of[i]]);
    quad[i].y = ToPixel(float(h) - y[of[i]]);
  }
  return true;
}

int CEffect12172::ApplyImages(DrawContext* ctx, ImageHeader* source, ImageHeader* destination,
                              const RectL& rect) {
  if (!ctx || !source || !destination || RectIsEmpty(&rect)) return 0;
  POINT quad[4];
  if (!ComputeQuad(Width(rect), Height(rect), quad)) return EFFECT_FAILED;
  if (MapIntoQuad(ctx, destination, source, rect, quad)) return EFFECT_DONE;
  ReportEngineError(FX_NO_MASKS);
  return EFFECT_FAILED;
}

// The mesh.

CEffect12118::CEffect12118(CImageDocument* doc)
    : CDialogEffect(doc, 7925, 12118, FX_TYPES_PIXELS, 5) {
  // A regular 5 x 5 mesh, in fractions of the area.
  const int32_t n = mesh.meshRows = mesh.meshColumns = AUTO_MESH_MIN;
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < n; ++j) {
      mesh.movedX[i * AUTO_MESH_STRIDE + j] = float(j) / float(n - 1);
      mesh.movedY[i * AUTO_MESH_STRIDE + j] = float(i) / float(n - 1);
    }
  }
}

bool CEffect12118::CanApply(CImageDocument* doc) { return CanApplyTo(doc, FX_TYPES_PIXELS, 5); }

void CEffect12118::Commit() {
  // A script's size past the planes records the nodes the planes hold.
  const int32_t n = std::clamp(mesh.meshRows, 0, AUTO_MESH_STRIDE);
  EffectRecord(document, AUTO_ID_MESH_BEGIN, {mesh.meshRows, mesh.meshColumns});
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < n; ++j) {
      const int32_t at = i * AUTO_MESH_STRIDE + j;
      AutoInvoke(&document->recorder, AUTO_ID_MESH_NODE, DISPATCH_METHOD, VT_EMPTY, nullptr,
                 VTS_I4 VTS_I4 VTS_R8 VTS_R8, i, j, double(mesh.movedX[at]),
                 double(mesh.movedY[at]));
    }
  }
  EffectRecord(document, AUTO_ID_MESH, {});
  CMaskedEffectCommand::Commit();
}

int CEffect12118::ApplyToTarget(DrawContext* ctx, EffectTarget* target) {
  // The kernel leaves its first pass in the source. The copy's tiles, shared with the source,
  // get their own pages at once rather than by each of the kernel's writes in turn.
  ImageHeader* copy = ImgDuplicate(target->source);
  if (!copy) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return EFFECT_NO_MEMORY;
  }
  ImgReadyTilesForWrite(copy, target->bounds);
  const int result = ApplyImages(ctx, copy, target->destination, target->bounds);
  ImgFree(copy);
  return result;
}

void CEffect12118::ResetMesh(bool withMoved, int32_t w, int32_t h) {
  const int32_t n = mesh.meshRows;
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < n; ++j) {
      const int32_t at = i * AUTO_MESH_STRIDE + j;
      gridX[at] = float(std::floor(double(w) / (n - 1) * j));
      gridY[at] = float(std::floor(double(h) / (n - 1) * i));
      if (withMoved) {
        mesh.movedX[at] = gridX[at];
        mesh.movedY[at] = gridY[at];
      }
    }
  }
}

void CEffect12118::ScaleMesh(float a, float b) {
  const int32_t n = mesh.meshRows;
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < n; ++j) {
      mesh.movedX[i * AUTO_MESH_STRIDE + j] *= a;
      mesh.movedY[i * AUTO_MESH_STRIDE + j] *= b;
    }
  }
}

void CEffect12118::ScaleMeshInverse(float a, float b) { ScaleMesh(1 / a, 1 / b); }

void CEffect12118::MirrorMesh() {
  const int32_t n = mesh.meshRows;
  float* mx = mesh.movedX;
  float* my = mesh.movedY;
  for (int32_t i = 1; i <= n / 2 - 1; ++i) {
    const int32_t k = n - 1 - i;
    for (int32_t j = 1; j <= n - 2; ++j) {
      const int32_t a = i * AUTO_MESH_STRIDE + j, b = k * AUTO_MESH_STRIDE + j;
      const float dxa = mx[a] - gridX[a], dya = my[a] - gridY[a];
      const float dxb = mx[b] - gridX[b], dyb = my[b] - gridY[b];
      mx[a] = gridX[a] + dxb;
      my[a] = gridY[a] - dyb;
      mx[b] = gridX[b] + dxa;
      my[b] = gridY[b] - dya;
    }
  }
  if (n % 2 == 1) {
    const int32_t m = (n - 1) / 2;
    for (int32_t j = 1; j <= n - 2; ++j) {
      const int32_t at = m * AUTO_MESH_STRIDE + j;
      my[at] = 2 * gridY[at] - my[at];
    }
  }
}

void CEffect12118::SeparateNodes() {
  const int32_t n = mesh.meshRows;
  float* mx = mesh.movedX;
  float* my = mesh.movedY;
  const auto at = [](int32_t i, int32_t j) { return i * AUTO_MESH_STRIDE + j; };
  // Each pass raises values; far from the origin +1 may change nothing, so the passes end.
  for (int32_t pass = 0; pass < n * n; ++pass) {
    bool changed = false;
    const auto nudge = [&](float* v, int32_t here, int32_t other, bool first) {
      if (v[other] != v[here]) return;
      v[first ? other : here] += 1;
      changed = true;
    };
    for (int32_t i = 0; i <= n - 2; ++i) {
      for (int32_t j = 0; j <= n - 2; ++j) {
        if (i != 0) {
          nudge(mx, at(i, j), at(i, j + 1), j == 0);
          if (j < n - 2) nudge(mx, at(i, j), at(i, j + 2), j == 0);
        }
        if (j != 0) {
          nudge(my, at(i, j), at(i + 1, j), i == 0);
          if (i < n - 2) nudge(my, at(i, j), at(i + 2, j), i == 0);
        }
      }
    }
    if (!changed) return;
  }
}

int CEffect12118::ApplyImages(DrawContext* ctx, ImageHeader* source, ImageHeader* destination,
                              const RectL& rect) {
  const int32_t n = mesh.meshRows;
  if (n < AUTO_MESH_MIN || n > AUTO_MESH_STRIDE || mesh.meshColumns != n) return EFFECT_FAILED;
  if (!source || !destination || rect.bottom < 0 || rect.x0 < 0 ||
      rect.top >= source->height || rect.x1 >= source->width) {
    return EFFECT_FAILED;
  }
  const int32_t w = rect.x1 - rect.x0 + 1, h = rect.top - rect.bottom + 1;
  if (h > destination->height || w > destination->width || source->type != destination->type)
    return EFFECT_FAILED;
  FxProgress progress;
  FxProgress* engine = EffectEngineProgress(ctx, Record(), &progress);
  ResetMesh(false, w, h);
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < n; ++j) {
      float& x = mesh.movedX[i * AUTO_MESH_STRIDE + j];
      float& y = mesh.movedY[i * AUTO_MESH_STRIDE + j];
      // Held to the area; not a number counts as 0.
      x = x > 0 ? std::min(x, 1.0f) : 0.0f;
      y = y > 0 ? std::min(y, 1.0f) : 0.0f;
    }
  }
  const MeshGrid held = mesh;
  ScaleMesh(float(w), float(h));
  MirrorMesh();
  const MeshGrid placed = mesh;
  SeparateNodes();
  const int result = FxWarpMesh(destination, 0, 0, source, rect.x0, rect.bottom, w, h, engine,
                                n, n, gridX, gridY, mesh.movedX, mesh.movedY);
  // Back to fractions. The nodes the separation left alone keep their fractions exactly: the
  // way to pixels and back moves them by a rounding, and the moved mesh, recorded again on
  // Redo, would not replay to the same pixels.
  const MeshGrid separated = mesh;
  mesh = placed;
  MirrorMesh();
  ScaleMeshInverse(float(w), float(h));
  const MeshGrid unseparated = mesh;
  mesh = separated;
  MirrorMesh();
  ScaleMeshInverse(float(w), float(h));
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < n; ++j) {
      const int32_t at = i * AUTO_MESH_STRIDE + j;
      if (mesh.movedX[at] == unseparated.movedX[at]) mesh.movedX[at] = held.movedX[at];
      if (mesh.movedY[at] == unseparated.movedY[at]) mesh.movedY[at] = held.movedY[at];
    }
  }
  if (result == FX_DONE) return EFFECT_DONE;
  ReportEngineError(result);
  return result == FX_CANCELLED ? EFFECT_CANCELLED : EFFECT_FAILED;
}
