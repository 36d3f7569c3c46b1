// The four-corner effects: the cube's projection, faces and quadrilateral, the placed and fitted
// corners of the perspective, the mesh's grid, mirror and nudges, their refusals, recorded forms
// and replays, and the pixels of each on every accepted type against the four-corner mapping or
// the mesh warp over geometry computed here, through a document mask, at 1 and 8 threads, with
// undo.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automation/dispatch_ids.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "effects/effect_strings.h"
#include "effects/engine/effect_desc.h"
#include "effects/engine/mesh_warp.h"
#include "effects/projection_effects.h"
#include "effects/quad_paper.h"
#include "platform/user/msgbox.h"
#include "raster/cache/tile.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/image_rec.h"
#include "raster/painting/paint_rect.h"
#include "raster/runs/mask_rec.h"
#include "raster/runs/mask_runs.h"
#include "raster/transfer.h"
#include "raster/transforms/four_corner.h"
#include "raster/workers.h"
#include "tests/effects/effect_fixture.h"
#include "tests/effects/projection_reference.h"
#include "tests/foundation/memory/memory_ceiling.h"

namespace fx_test {
namespace {

const ColorRec kPaper = ClrPlain(CLR_RGB, 30, 140, 220, 0);

class Projection : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    PaperColour() = kPaper;
  }
  void TearDown() override {
    ImgWorkersSetCount(0);
    MessageBeepSetHook(nullptr);
    EffectTest::TearDown();
  }
};

// The reference geometry, from the effects' formulas, single precision.

constexpr float kPi = 3.14159265358979f;
const int kCorners[5][4] = {{0, 1, 2, 3}, {3, 2, 6, 7}, {1, 5, 6, 2}, {4, 5, 1, 0}, {4, 0, 3, 7}};
const float kCube[8][3] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0},
                           {0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}};

// Vertex k seen at the angles: x and y after the perspective division.
void SeeVertex(int k, float turnDeg, float tiltDeg, float* x, float* y) {
  const float turn = std::clamp(turnDeg, -75.0f, 75.0f) * kPi / 180.0f;
  const float tilt = std::clamp(tiltDeg, -75.0f, 75.0f) * kPi / 180.0f;
  // Centred, face 0 towards the viewer.
  float px = kCube[k][0] - 0.5f, py = kCube[k][2] - 0.5f, pz = -(kCube[k][1] - 0.5f);
  const float tx = std::cos(turn) * px + std::sin(turn) * pz;
  pz = std::cos(turn) * pz - std::sin(turn) * px;
  px = tx;
  const float ty = std::cos(tilt) * py - std::sin(tilt) * pz;
  pz = std::sin(tilt) * py + std::cos(tilt) * pz;
  py = ty;
  const float w = 1.0f - pz / 2.0f;
  *x = px / w;
  *y = py / w;
}

// The quadrilateral the cube effect hands to the mapping for a w x h area.
std::vector<POINT> CubeQuad(int turn, int tilt, int face, bool fit, int32_t w, int32_t h) {
  const int use = face == 2 ? 4 : face == 4 ? 2 : face;
  float X[4], Y[4];
  for (int i = 0; i < 4; ++i) {
    float x, y;
    SeeVertex(kCorners[use][i], float(turn), float(-tilt), &x, &y);
    X[i] = float(w) * (0.5f * (1.0f + x));
    Y[i] = float(h) * (0.5f * (1.0f + y));
  }
  // P0 .. P3 from corners c0, c3, c1, c2.
  float px[4] = {X[0], X[3], X[1], X[2]}, py[4] = {Y[0], Y[3], Y[1], Y[2]};
  if (fit) {
    const float mx = std::min(px[0], px[2]), my = std::min(py[0], py[1]);
    for (int i = 0; i < 4; ++i) px[i] -= mx, py[i] -= my;
    const auto d = [](float a, float b) { return int(a - b); };
    const int ex = std::max({d(px[3], px[0]), d(px[2], px[1]), d(px[1], px[0]), d(px[3], px[2])});
    const int ey = std::max({d(py[2], py[0]), d(py[3], py[1]), d(py[3], py[0]), d(py[2], py[1])});
    const float s = float(w) / float(ex), t = float(h) / float(ey), k = t < s ? t : s;
    for (int i = 0; i < 4; ++i) px[i] = std::trunc(px[i] * k), py[i] = std::trunc(py[i] * k);
  }
  std::vector<POINT> quad;
  for (int i : {2, 3, 1, 0})
    quad.push_back({std::clamp(int32_t(px[i]), 0, w - 1), std::clamp(int32_t(py[i]), 0, h - 1)});
  return quad;
}

// A stored mesh of n x n nodes: regular, its inner nodes moved by `moves` (fractions) in turn.
MeshGrid StoredMesh(int32_t n, const std::vector<std::pair<float, float>>& moves) {
  MeshGrid m = {};
  m.meshRows = m.meshColumns = n;
  size_t next = 0;
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < n; ++j) {
      float x = float(j) / float(n - 1), y = float(i) / float(n - 1);
      if (i > 0 && j > 0 && i < n - 1 && j < n - 1 && !moves.empty()) {
        x += moves[next % moves.size()].first;
        y += moves[next % moves.size()].second;
        ++next;
      }
      m.movedX[i * 11 + j] = x;
      m.movedY[i * 11 + j] = y;
    }
  }
  return m;
}

// The mesh warp of a w x h area from the stored mesh: the regular grid in whole pixels, the moved
// grid in pixels with its rows turned upwards.
struct PixelMesh {
  float gx[121] = {}, gy[121] = {}, mx[121] = {}, my[121] = {};
};
PixelMesh MeshInPixels(const MeshGrid& m, int32_t w, int32_t h) {
  PixelMesh p;
  const int32_t n = m.meshRows;
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < n; ++j) {
      const int at = i * 11 + j;
      p.gx[at] = float(std::floor(double(w) / (n - 1) * j));
      p.gy[at] = float(std::floor(double(h) / (n - 1) * i));
    }
  }
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < n; ++j) {
      const int at = i * 11 + j;
      const bool inner = i > 0 && j > 0 && i < n - 1 && j < n - 1;
      // Node (i, j) of the image takes the displacement of stored row n - 1 - i, dy turned.
      const int from = inner ? (n - 1 - i) * 11 + j : at;
      const float sx = m.movedX[from] * float(w), sy = m.movedY[from] * float(h);
      p.mx[at] = inner ? p.gx[at] + (sx - p.gx[from]) : sx;
      p.my[at] = inner ? p.gy[at] - (sy - p.gy[from]) : sy;
    }
  }
  return p;
}

// The base's pixels (with its palette) without what is attached to it.
ImagePtr PixelsOfBase(CImageDocument* doc) {
  ImagePtr copy(ImgDuplicate(doc->record->objects->bitmap));
  ImageHeader* mask = nullptr;
  ImgSetMask(&mask, nullptr, copy.get(), nullptr, nullptr);
  ImgFree(mask);
  MaskRecFree(ImgSetTransparency(copy.get(), nullptr));
  return copy;
}

// A destination of the area's size painted with the paper colour.
ImagePtr PaperImage(ImageHeader* like, int32_t w, int32_t h) {
  ImagePtr out(CreateImageLike(like, w, h));
  DrawContext* ctx = CtxCreate();
  ImgPaintBox(ctx, out.get(), 0, 0, w, h, &kPaper);
  CtxFree(ctx);
  return out;
}

ImagePtr Mapped(ImageHeader* source, const RectL& area, const std::vector<POINT>& quad) {
  ImagePtr out = PaperImage(source, RectWidth(area), RectHeight(area));
  DrawContext* ctx = CtxCreate();
  CtxSetResampleMode(ctx, CTX_RESAMPLE_SMOOTH);
  EXPECT_NE(ImgPerspective(ctx, out.get(), source, &area, quad.data()), nullptr);
  CtxFree(ctx);
  return out;
}

ImagePtr Warped(ImageHeader* source, const RectL& area, const MeshGrid& mesh) {
  const int32_t w = RectWidth(area), h = RectHeight(area);
  ImagePtr out = PaperImage(source, w, h);
  ImagePtr copy(ImgDuplicate(source));
  const PixelMesh p = MeshInPixels(mesh, w, h);
  EXPECT_EQ(FxWarpMesh(out.get(), 0, 0, copy.get(), area.x0, area.bottom, w, h, nullptr,
                       mesh.meshRows, mesh.meshRows, p.gx, p.gy, p.mx, p.my),
            FX_DONE);
  return out;
}

// ---- The cube.

TEST_F(Projection, CubeAnglesFacesAndNeutrality) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  CEffect12171 cube(doc);
  CEffect12171 other(doc);
  // The angles are held to -75..75.
  for (const auto& [given, held] : {std::pair{80.0f, 75.0f}, std::pair{-90.0f, -75.0f}}) {
    cube.SetAngle1(given);
    other.SetAngle1(held);
    EXPECT_TRUE(std::equal(cube.projection, cube.projection + 16, other.projection)) << given;
    EXPECT_FLOAT_EQ(cube.GetAngle1(), held);
    cube.SetAngle2(given);
    EXPECT_FLOAT_EQ(cube.GetAngle2(), held);
    cube.ResetProjection();
  }
  struct FaceCase {
    int turn, tilt;
    std::vector<int> faces;  // the preview's faces by number, in order
  };
  for (const FaceCase& c : {FaceCase{0, 0, {0}}, FaceCase{-30, 0, {0, 1}}, FaceCase{30, 0, {0, 3}},
                            FaceCase{0, 30, {0, 2}}, FaceCase{0, -30, {0, 4}},
                            FaceCase{-15, 15, {0}}, FaceCase{-40, 50, {0, 1, 2}},
                            FaceCase{40, -50, {0, 3, 4}}}) {
    int faces[3][4], count = 0;
    CEffect12171::ComputeFaces(c.turn, c.tilt, faces, &count);
    ASSERT_EQ(count, int(c.faces.size())) << c.turn << " " << c.tilt;
    for (int i = 0; i < count; ++i) {
      EXPECT_TRUE(std::equal(faces[i], faces[i] + 4, kCorners[c.faces[i]])) << c.turn << " " << i;
      EXPECT_EQ(CEffect12171::ClassifyAngle(c.turn, c.tilt, i), c.faces[i]) << c.turn << " " << i;
    }
  }
  // Tilted up, face 2 lies below face 0 in the preview, whose rows run downwards.
  cube.SetAngle2(30);
  float points[24];
  ASSERT_EQ(CEffect12171::ProjectPoints(cube.projection, 8, cube.cubeX, cube.cubeY, cube.cubeZ,
                                        points),
            0);
  const auto meanY = [&](int face) {
    float sum = 0;
    for (int k : kCorners[face]) sum += points[8 + k];
    return sum / 4;
  };
  EXPECT_GT(meanY(2), meanY(0));
  // Neutral only when the face fills the area unturned.
  struct Neutral {
    int fit, turn, tilt, face;
    bool neutral;
  };
  for (const Neutral& n : {Neutral{1, 0, 0, 0, true}, Neutral{0, 0, 0, 0, false},
                           Neutral{1, 5, 0, 0, false}, Neutral{1, 0, 0, 2, false}}) {
    cube.fitToArea = n.fit, cube.turn = n.turn, cube.tilt = n.tilt, cube.face = n.face;
    EXPECT_EQ(cube.IsNeutral(), n.neutral) << n.fit << n.turn << n.face;
  }
  Close(doc);
}

UINT g_beeps = 0;

TEST_F(Projection, PointsAreDividedByTheirDepthAndAZeroDepthBeeps) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  CEffect12171 cube(doc);
  cube.SetAngle1(-35);
  cube.SetAngle2(20);
  // w = 1 - z / 2 of each vertex turned and tilted, z before the perspective.
  for (int k = 0; k < 8; ++k) {
    const float* m = cube.projection;
    const float w = m[12] * cube.cubeX[k] + m[13] * cube.cubeY[k] + m[14] * cube.cubeZ[k] + m[15];
    float x, y;
    SeeVertex(k, -35, 20, &x, &y);
    const float xw = m[0] * cube.cubeX[k] + m[1] * cube.cubeY[k] + m[2] * cube.cubeZ[k] + m[3];
    EXPECT_NEAR(xw / w, x, 1e-5f) << k;
    EXPECT_GT(w, 0.5f) << k;
    EXPECT_LT(w, 1.5f) << k;
  }
  // A matrix whose w is 0 for the second point: a beep, -1, its outputs kept.
  const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, -2};
  const float x[2] = {4, 2}, y[2] = {6, 8}, z[2] = {8, 9};
  float out[6] = {-1, -1, -1, -1, -1, -1};
  g_beeps = 0;
  MessageBeepSetHook([](UINT type) { g_beeps += 1 + type; });
  EXPECT_EQ(CEffect12171::ProjectPoints(m, 2, x, y, z, out), -1);
  EXPECT_EQ(g_beeps, 1u);
  const float want[6] = {2, -1, 3, -1, 4, -1};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(out[i], want[i]) << i;
  Close(doc);
}

// What the mapping saw of the destination, from its progress callback.
struct DuringMapping {
  DrawContext* ctx;
  ImageHeader* destination;
  int mode = -1;
  bool detached = false;
};

TEST_F(Projection, TheMappingRunsSmoothedWithoutTheDestinationsTransparency) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 60, 40, 3);
  ImagePtr source = CopyOfBase(doc);
  ImagePtr destination = PaperImage(source.get(), 60, 40);
  ImageHeader* mask = ImgCreate(IMG_MASK8, 60, 40, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  const RectL part = {10, 30, 40, 5};
  ImgSetMask(nullptr, nullptr, destination.get(), mask, &part);
  MaskRec* transparency = MaskRecCreate(60, 40);
  ImgSetTransparency(destination.get(), transparency);
  DrawContext* ctx = CtxCreate();
  DuringMapping seen{ctx, destination.get()};
  ctx->progress = [](uint32_t, uint32_t, void* data) {
    auto* s = static_cast<DuringMapping*>(data);
    s->mode = CtxGetResampleMode(s->ctx);
    s->detached = ImgGetTransparency(s->destination) == nullptr;
    return 1;
  };
  ctx->progressData = &seen;
  const RectL area = {0, 39, 59, 0};
  for (const int which : {0, 1}) {
    seen.detached = false;
    seen.mode = -1;
    int answer;
    if (which == 0) {
      CEffect12171 cube(doc);
      cube.turn = -20;
      cube.SetAngle1(-20);
      answer = cube.ApplyImages(ctx, source.get(), destination.get(), area);
    } else {
      CEffect12172 quad(doc);
      answer = quad.ApplyImages(ctx, source.get(), destination.get(), area);
    }
    EXPECT_EQ(answer, EFFECT_DONE) << which;
    EXPECT_TRUE(seen.detached) << which;
    EXPECT_EQ(seen.mode, CTX_RESAMPLE_SMOOTH) << which;
    EXPECT_EQ(CtxGetResampleMode(ctx), CTX_RESAMPLE_POINT) << which;
    EXPECT_EQ(ImgGetTransparency(destination.get()), transparency) << which;
    EXPECT_EQ(ImgGetMask(destination.get()), mask) << which;
    EXPECT_EQ(destination->maskRect.x1, 59) << which;
    EXPECT_EQ(destination->maskRect.top, 39) << which;
  }
  // The mode inside the mapping decides the pixels: they are the smoothed mapping's.
  CEffect12171 cube(doc);
  ImagePtr drawn = PaperImage(source.get(), 60, 40);
  ASSERT_EQ(cube.ApplyImages(ctx, source.get(), drawn.get(), area), EFFECT_DONE);
  ImagePtr want = Mapped(source.get(), area, CubeQuad(0, 0, 0, false, 60, 40));
  EXPECT_EQ(cmd_test::ImageHash(drawn.get()), cmd_test::ImageHash(want.get()));
  CtxFree(ctx);
  Close(doc);
}

TEST_F(Projection, RefusalsOfTheCubeAndTheQuadrilateral) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 60, 40, 3);
  ImagePtr source = CopyOfBase(doc);
  ImagePtr other(ImgCreate(IMG_GRAY8, 60, 40, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
  const RectL area = {0, 39, 59, 0};
  DrawContext* ctx = CtxCreate();
  // No image from the mapping (a destination of another type): -9987 told, 4.
  CEffect12171 cube(doc);
  EXPECT_EQ(cube.ApplyImages(ctx, source.get(), other.get(), area), EFFECT_FAILED);
  EXPECT_EQ(Kinds(), "e");
  EXPECT_TRUE(Shown(ERROR, FX_STR_MASKS_MISSING));
  Messages().clear();
  // A face no corner order has, before anything is drawn.
  ImagePtr destination = PaperImage(source.get(), 60, 40);
  const uint64_t paper = cmd_test::ImageHash(destination.get());
  for (const int face : {-1, 5}) {
    cube.face = face;
    EXPECT_EQ(cube.ApplyImages(ctx, source.get(), destination.get(), area), EFFECT_FAILED);
  }
  CEffect12172 quad(doc);
  EXPECT_EQ(quad.ApplyImages(ctx, nullptr, destination.get(), area), 0);
  EXPECT_EQ(quad.ApplyImages(ctx, source.get(), nullptr, area), 0);
  EXPECT_EQ(quad.ApplyImages(nullptr, source.get(), destination.get(), area), 0);
  EXPECT_EQ(quad.ApplyImages(ctx, source.get(), destination.get(), FX_NO_RECT), 0);
  quad.referenceSize = 0;
  EXPECT_EQ(quad.ApplyImages(ctx, source.get(), destination.get(), area), EFFECT_FAILED);
  quad.referenceSize = 48;
  std::fill(quad.cornerX, quad.cornerX + 4, 20.0f);
  std::fill(quad.cornerY, quad.cornerY + 4, 20.0f);
  EXPECT_EQ(quad.ApplyImages(ctx, source.get(), destination.get(), area), EFFECT_FAILED);
  // Corners a script put out of reach, or not numbers, are refused by the mapping.
  quad.referenceSize = 48;
  quad.cornerX[1] = 1e30f;
  quad.cornerY[2] = std::nanf("");
  EXPECT_EQ(quad.ApplyImages(ctx, source.get(), destination.get(), area), EFFECT_FAILED);
  EXPECT_EQ(cmd_test::ImageHash(destination.get()), paper);
  EXPECT_EQ(Kinds(), "e");
  CtxFree(ctx);
  Close(doc);
}

// ---- The quadrilateral.

TEST_F(Projection, CornersArePlacedInTheFrameFittedAndTurnedUpwards) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  CEffect12172 e(doc);
  e.referenceSize = 48;
  float pw, ph;
  int32_t ox, oy;
  CEffect12172::PlaceInFrame(48, 120, 60, &pw, &ph, &ox, &oy);
  EXPECT_EQ(pw, 48);
  EXPECT_EQ(ph, 24);
  EXPECT_EQ(ox, 0);
  EXPECT_EQ(oy, 12);
  CEffect12172::PlaceInFrame(48, 30, 60, &pw, &ph, &ox, &oy);
  EXPECT_EQ(ox, 12);
  EXPECT_EQ(oy, 0);
  struct Case {
    const char* what;
    Corners corners;
    int fit;
    std::vector<POINT> quad;
  };
  const std::vector<Case> cases = {
      // The placed rectangle: the area onto itself, reference (0, 12) at pixel (0, 0).
      {"placed", {{0, 48, 48, 0}, {12, 12, 36, 36}}, 0, {{0, 60}, {120, 60}, {120, 0}, {0, 0}}},
      // A small square grows until it spans the height and is centred across.
      {"fitted", {{20, 26, 26, 20}, {21, 21, 27, 27}}, 1, {{30, 60}, {90, 60}, {90, 0}, {30, 0}}},
      // A bow tie keeps its order.
      {"bow tie", {{0, 48, 0, 48}, {12, 12, 36, 36}}, 0, {{0, 60}, {120, 60}, {0, 0}, {120, 0}}},
  };
  for (const Case& c : cases) {
    std::copy(c.corners.x, c.corners.x + 4, e.cornerX);
    std::copy(c.corners.y, c.corners.y + 4, e.cornerY);
    e.fitToArea = c.fit;
    POINT quad[4];
    ASSERT_TRUE(e.ComputeQuad(120, 60, quad)) << c.what;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(quad[i].x, c.quad[i].x) << c.what << " " << i;
      EXPECT_EQ(quad[i].y, c.quad[i].y) << c.what << " " << i;
    }
    const std::vector<POINT> reference = PerspectiveQuad(c.corners, 48, c.fit, 120, 60);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(reference[i].x, c.quad[i].x) << c.what << " " << i;
  }
  Close(doc);
}

// ---- The mesh.

TEST_F(Projection, MeshGridMirrorAndNudges) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  CEffect12118 e(doc);
  for (const int32_t n : {5, 6, 11}) {
    e.mesh = StoredMesh(n, {{0.05f, -0.03f}, {-0.02f, 0.04f}, {0.01f, 0.02f}});
    e.ResetMesh(false, 200, 100);
    EXPECT_EQ(e.gridX[n - 1], 200) << n;
    EXPECT_EQ(e.gridY[(n - 1) * 11], 100) << n;
    EXPECT_EQ(e.gridX[1], std::floor(200.0 / (n - 1))) << n;
    e.ScaleMesh(200, 100);
    const MeshGrid before = e.mesh;
    e.MirrorMesh();
    if (n % 2) {
      const int m = (n - 1) / 2 * 11 + 1;
      EXPECT_FLOAT_EQ(e.mesh.movedY[m] - e.gridY[m], -(before.movedY[m] - e.gridY[m])) << n;
      EXPECT_FLOAT_EQ(e.mesh.movedX[m], before.movedX[m]) << n;
    }
    // Row 1 takes row n - 2's displacement, its dy turned.
    const int a = 11 + 1, b = (n - 2) * 11 + 1;
    EXPECT_FLOAT_EQ(e.mesh.movedX[a] - e.gridX[a], before.movedX[b] - e.gridX[b]) << n;
    EXPECT_FLOAT_EQ(e.mesh.movedY[a] - e.gridY[a], -(before.movedY[b] - e.gridY[b])) << n;
    e.MirrorMesh();
    for (int i = 0; i < 121; ++i) {
      EXPECT_NEAR(e.mesh.movedX[i], before.movedX[i], 1e-4f) << n << " " << i;
      EXPECT_NEAR(e.mesh.movedY[i], before.movedY[i], 1e-4f) << n << " " << i;
    }
  }
  // The regular mesh, in fractions of the area, leaves the area as it is.
  ImagePtr original = CopyOfBase(doc);
  ImagePtr source = CopyOfBase(doc);
  ImagePtr destination = PaperImage(source.get(), 40, 30);
  const RectL area = {0, 29, 39, 0};
  e.mesh = StoredMesh(5, {});
  e.ResetMesh(true, 40, 30);
  e.ScaleMeshInverse(40, 30);
  ASSERT_EQ(e.ApplyImages(nullptr, source.get(), destination.get(), area), EFFECT_DONE);
  EXPECT_EQ(cmd_test::ImageHash(destination.get()), cmd_test::ImageHash(original.get()));
  // Two inner nodes of a row at one x end a pixel apart, and the fractions keep it.
  e.mesh.movedX[2 * 11 + 1] = e.mesh.movedX[2 * 11 + 2] = 0.4f;
  ASSERT_EQ(e.ApplyImages(nullptr, source.get(), destination.get(), area), EFFECT_DONE);
  EXPECT_NEAR((e.mesh.movedX[2 * 11 + 1] - e.mesh.movedX[2 * 11 + 2]) * 40, 1.0f, 1e-4f);
  // A fraction far out is held to the area, and the nudging ends.
  e.mesh = StoredMesh(5, {});
  e.mesh.movedX[2 * 11 + 1] = e.mesh.movedX[2 * 11 + 2] = 1e9f;
  e.mesh.movedY[1 * 11 + 2] = e.mesh.movedY[2 * 11 + 2] = 1e9f;
  EXPECT_NE(e.ApplyImages(nullptr, source.get(), destination.get(), area), EFFECT_CANCELLED);
  EXPECT_LE(e.mesh.movedX[2 * 11 + 1], 1.1f);
  e.mesh = StoredMesh(5, {});
  e.mesh.movedY[2 * 11 + 2] = std::nanf("");
  EXPECT_EQ(e.ApplyImages(nullptr, source.get(), destination.get(), area), EFFECT_DONE);
  EXPECT_FALSE(std::isnan(e.mesh.movedY[2 * 11 + 2]));
  // Far from the origin +1 changes nothing: the passes are capped.
  e.ResetMesh(true, 1, 1);
  for (int i = 0; i < 121; ++i) e.mesh.movedX[i] = e.mesh.movedY[i] = 3e7f;
  e.SeparateNodes();
  Close(doc);
}

TEST_F(Projection, MeshRefusals) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  ImagePtr source = CopyOfBase(doc);
  ImagePtr destination = PaperImage(source.get(), 40, 30);
  ImagePtr small = PaperImage(source.get(), 39, 30);
  ImagePtr grey(ImgCreate(IMG_GRAY8, 40, 30, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
  const uint64_t paper = cmd_test::ImageHash(destination.get());
  CEffect12118 e(doc);
  const RectL area = {0, 29, 39, 0};
  struct Case {
    const char* what;
    RectL rect;
    ImageHeader* destination;
    int32_t rows, columns;
  };
  for (const Case& c : {Case{"left outside", {-1, 29, 38, 0}, destination.get(), 5, 5},
                        Case{"below", {0, 28, 39, -1}, destination.get(), 5, 5},
                        Case{"above", {0, 30, 39, 1}, destination.get(), 5, 5},
                        Case{"right", {1, 29, 40, 0}, destination.get(), 5, 5},
                        Case{"too narrow", area, small.get(), 5, 5},
                        Case{"another type", area, grey.get(), 5, 5},
                        Case{"one row", area, destination.get(), 1, 1},
                        Case{"twelve", area, destination.get(), 12, 12},
                        Case{"not square", area, destination.get(), 5, 6}}) {
    e.mesh = StoredMesh(5, {});
    e.mesh.meshRows = c.rows;
    e.mesh.meshColumns = c.columns;
    EXPECT_EQ(e.ApplyImages(nullptr, source.get(), c.destination, c.rect), EFFECT_FAILED)
        << c.what;
  }
  EXPECT_EQ(cmd_test::ImageHash(destination.get()), paper);
  EXPECT_EQ(Kinds(), "");
  // No memory for the duplicate of the source.
  ImagePtr strip(ImgCreate(IMG_RGB24, 600, 400, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  ImagePtr out(ImgCreate(IMG_RGB24, 600, 400, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  EffectTarget t = {};
  t.source = strip.get();
  t.bounds = t.sourceRect = {0, 399, 599, 0};
  t.destination = out.get();
  e.mesh = StoredMesh(5, {});
  int result;
  {
    MemoryCeiling ceiling;
    ceiling.Take({4096, 1024, 256, 64, 16});
    result = e.ApplyToTarget(nullptr, &t);
  }
  EXPECT_EQ(result, EFFECT_NO_MEMORY);
  EXPECT_TRUE(Reported(1000));
  Close(doc);
}

// ---- Recorded forms and replays.

TEST_F(Projection, RecordedFormsAndTheirReplays) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30, 4);
  auto* cube = new CEffect12171(doc);
  cube->turn = -30, cube->tilt = 20, cube->face = 1;
  ASSERT_EQ(cube->Run(RUN_COMMIT), 1);
  EXPECT_EQ(HistoryIds(doc), "224");
  EXPECT_EQ(NewestArguments(doc), (std::vector<int>{-30, 20, 1, 0}));
  auto* mesh = new CEffect12118(doc);
  mesh->mesh = StoredMesh(5, {{0.05f, 0.02f}});
  ASSERT_EQ(mesh->Run(RUN_COMMIT), 1);
  EXPECT_EQ(NewestArguments(doc), (std::vector<int>{5, 5}));
  std::string want = "224 277[";
  for (int i = 0; i < 25; ++i) want += "305 ";
  want += "306]";
  EXPECT_EQ(HistoryIds(doc), want);
  Close(doc);
}

// A script's mesh: nodes outside the planes are refused; a size the effect cannot draw fails
// the run without a change.
TEST_F(Projection, AScriptsMeshIsCheckedNodeByNodeAndBySize) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 60, 40, 4);
  const uint64_t before = cmd_test::ImageHash(doc->record->objects->bitmap);
  CAutomationServer* server = AutoServerCreate();
  ASSERT_NE(server, nullptr);
  server->SetDocument(doc);
  server->SetExternal(0);
  for (const std::vector<int32_t>& node : {std::vector<int32_t>{11, 0, 0, 0}, {0, 11, 0, 0},
                                           {-1, 0, 0, 0}, {0, -1, 0, 0}})
    EXPECT_EQ(cmd_test::CallMethod(server, AUTO_ID_MESH_NODE, node), 1004) << node[0] << node[1];
  EXPECT_EQ(cmd_test::CallMethod(server, AUTO_ID_MESH_NODE, {10, 10, 1, 1}), 0);
  for (const int32_t n : {1, 12}) {
    EXPECT_EQ(cmd_test::CallMethod(server, AUTO_ID_MESH_BEGIN, {n, n}), 0);
    EXPECT_EQ(cmd_test::CallMethod(server, AUTO_ID_MESH, {}), 0) << n;
    EXPECT_EQ(cmd_test::ImageHash(doc->record->objects->bitmap), before) << n;
  }
  server->GetIDispatch(FALSE)->Release();
  Close(doc);
}

// A replayed quadrilateral recorded at another frame maps the same area, and the cube built as a
// script builds it projects with its stored angles; the mesh's nodes come back in order.
TEST_F(Projection, ReplaysGiveTheSamePixels) {
  ImgWorkersSetCount(4);
  const std::vector<std::function<CCommand*(CImageDocument*)>> makes = {
      [](CImageDocument* d) {
        auto* e = new CEffect12172(d);
        e->referenceSize = 96;
        const float x[4] = {10, 90, 70, 3}, y[4] = {30, 27, 66, 71};
        std::copy(x, x + 4, e->cornerX);
        std::copy(y, y + 4, e->cornerY);
        e->fitToArea = 0;
        return e;
      },
      [](CImageDocument* d) {
        auto* e = new CEffect12171(d);
        e->turn = 35, e->tilt = -25, e->face = 3;
        return e;
      },
      [](CImageDocument* d) {
        auto* e = new CEffect12118(d);
        e->mesh = StoredMesh(7, {{0.03f, -0.02f}, {-0.01f, 0.03f}});
        return e;
      },
  };
  int index = 0;
  for (const auto& make : makes) {
    CImageDocument* from = NewImageDocument(IMG_RGB24, 150, 90, 8);
    CImageDocument* to = NewImageDocument(IMG_RGB24, 150, 90, 8);
    ASSERT_EQ(make(from)->Run(RUN_COMMIT), 1) << index;
    EXPECT_EQ(ReplayHistory(from, to), 0) << index;
    EXPECT_EQ(cmd_test::ImageHash(to->record->objects->bitmap),
              cmd_test::ImageHash(from->record->objects->bitmap))
        << index;
    Close(from);
    Close(to);
    ++index;
  }
}

// ---- Pixels.

using Expected = std::function<ImagePtr(ImageHeader* before, const RectL& area)>;
struct PixelCase {
  const char* name;
  std::function<CCommand*(CImageDocument*)> make;
  Expected expected;
  bool paletted;
};

std::vector<PixelCase> PixelCases() {
  const Corners corners = {{6, 44, 40, 2}, {15, 10, 38, 31}};
  const MeshGrid mesh5 = [] {
    MeshGrid m = StoredMesh(5, {{0.06f, -0.04f}, {-0.05f, 0.03f}, {0.02f, 0.05f}});
    // Past the 5 x 5 nodes the planes hold what the kernel must not see.
    for (int i = 0; i < 121; ++i)
      if (i % 11 >= 5 || i / 11 >= 5) m.movedX[i] = m.movedY[i] = -7;
    return m;
  }();
  const MeshGrid mesh11 = StoredMesh(11, {{0.02f, 0.01f}, {-0.01f, 0.02f}, {0.015f, -0.01f}});
  const auto cube = [](int turn, int tilt, int face, int fit) {
    return PixelCase{
        "cube",
        [=](CImageDocument* d) -> CCommand* {
          auto* e = new CEffect12171(d);
          e->turn = turn, e->tilt = tilt, e->face = face, e->fitToArea = fit;
          return e;
        },
        [=](ImageHeader* before, const RectL& area) {
          return Mapped(before, area,
                        CubeQuad(turn, tilt, face, fit, RectWidth(area), RectHeight(area)));
        },
        true};
  };
  const auto quad = [](Corners c, int32_t size, int fit) {
    return PixelCase{
        "perspective",
        [=](CImageDocument* d) -> CCommand* {
          auto* e = new CEffect12172(d);
          std::copy(c.x, c.x + 4, e->cornerX);
          std::copy(c.y, c.y + 4, e->cornerY);
          e->referenceSize = size;
          e->fitToArea = fit;
          return e;
        },
        [=](ImageHeader* before, const RectL& area) {
          return Mapped(before, area,
                        PerspectiveQuad(c, size, fit, RectWidth(area), RectHeight(area)));
        },
        true};
  };
  const auto warp = [](MeshGrid m) {
    return PixelCase{"mesh",
                     [=](CImageDocument* d) -> CCommand* {
                       auto* e = new CEffect12118(d);
                       e->mesh = m;
                       return e;
                     },
                     [=](ImageHeader* before, const RectL& area) {
                       return Warped(before, area, m);
                     },
                     false};
  };
  return {cube(0, 0, 0, 0),      cube(0, 0, 0, 1),      cube(-30, 0, 1, 0),
          cube(20, 30, 2, 1),    cube(40, -35, 4, 0),   cube(50, 10, 3, 1),
          quad(corners, 48, 0),  quad(corners, 48, 1),  quad({{0, 48, 0, 48}, {5, 5, 40, 40}}, 48, 0),
          warp(mesh5),           warp(mesh11),          warp(StoredMesh(5, {}))};
}

constexpr int32_t kWidth = 240, kHeight = 200;

class ProjectionPixels : public Projection {
 protected:
  // The class run on a new document of the type (through a document mask over two rects when
  // `masked`), after `earlier` runs of it there: the bytes of the base that differ from the
  // reference inside the mask, and from the base before outside it.
  int64_t Differences(const PixelCase& c, int32_t type, bool masked, int32_t width = kWidth,
                      int32_t height = kHeight, int earlier = 0) {
    CImageDocument* doc = NewImageDocument(type, width, height, 17);
    const RectL first = {20, 150, 130, 30}, second = {100, 190, 220, 110};
    RectL area = {0, height - 1, width - 1, 0};
    if (masked) {
      SetDocumentMaskOver(doc, {first, second});
      area = doc->record->maskBounds;
    }
    for (int run = 0; run < earlier; ++run) RunAndWait(c.make(doc), RUN_COMMIT);
    ImagePtr before = PixelsOfBase(doc);
    ImagePtr expected = c.expected(before.get(), area);
    RunAndWait(c.make(doc), RUN_COMMIT);
    const RectL out = {0, RectHeight(area) - 1, RectWidth(area) - 1, 0};
    const int64_t wrong = WrongBytes(
        cmd_test::AreaBytes(doc->record->objects->bitmap, area),
        cmd_test::AreaBytes(expected.get(), out), cmd_test::AreaBytes(before.get(), area), area,
        ImgBytesPerPixel(doc->record->objects->bitmap->type),
        masked ? std::vector<RectL>{first, second} : std::vector<RectL>{});
    Close(doc);
    return wrong;
  }
};

TEST_F(ProjectionPixels, EveryClassEqualsItsKernelOverTheReferenceGeometry) {
  for (const PixelCase& c : PixelCases()) {
    std::vector<int32_t> types = {IMG_RGB24, IMG_GRAY8, IMG_CMYK32, IMG_LAB24, IMG_MASK8};
    if (c.paletted) types.push_back(IMG_PAL8_STD);
    for (const int32_t type : types) {
      for (const int threads : {1, 8}) {
        ImgWorkersSetCount(threads);
        EXPECT_EQ(Differences(c, type, false), 0)
            << c.name << " type " << type << " threads " << threads;
      }
    }
    EXPECT_EQ(Differences(c, IMG_RGB24, true), 0) << c.name << " masked";
  }
  EXPECT_EQ(Kinds(), "");
}

// A run after another takes the tiles the first one's undo kept, which still hold the picture:
// the paper goes around the quad, or under the whole mesh, and the tiles inside it are drawn
// whole, over a document of several tiles each way.
TEST_F(ProjectionPixels, ASecondRunLeavesNothingOfTheTilesItTakesOver) {
  for (const PixelCase& c : PixelCases()) {
    for (const int32_t type : {IMG_RGB24, IMG_GRAY8}) {
      for (const int threads : {1, 8}) {
        ImgWorkersSetCount(threads);
        EXPECT_EQ(Differences(c, type, false, 900, 820, 1), 0)
            << c.name << " type " << type << " threads " << threads;
      }
    }
  }
  EXPECT_EQ(Kinds(), "");
}

TEST_F(ProjectionPixels, TheUnturnedFaceCoversTheMiddleTwoThirds) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 241, 199, 2);
  ASSERT_EQ((new CEffect12171(doc))->Run(RUN_COMMIT), 1);
  ImageHeader* base = doc->record->objects->bitmap;
  const auto paper = [&](int32_t x, int32_t y) {
    const std::vector<uint8_t> p = cmd_test::AreaBytes(base, {x, y, x, y});
    return p[0] == kPaper.comp[0] && p[1] == kPaper.comp[1] && p[2] == kPaper.comp[2];
  };
  // Paper outside 1/6 .. 5/6 of each side; the picture inside.
  for (const auto& [x, y] : {std::pair{5, 100}, std::pair{235, 100}, std::pair{120, 10},
                             std::pair{120, 190}, std::pair{38, 100}, std::pair{120, 31}})
    EXPECT_TRUE(paper(x, y)) << x << " " << y;
  int inside = 0;
  for (int32_t x = 45; x < 195; x += 10) inside += !paper(x, 100);
  EXPECT_GE(inside, 14);
  // Fitted, the face fills the area.
  ASSERT_EQ(doc->Undo(), 1);
  auto* fitted = new CEffect12171(doc);
  fitted->fitToArea = 1;
  ASSERT_EQ(fitted->Run(RUN_COMMIT), 1);
  int covered = 0;
  for (int32_t y = 0; y < 199; y += 6)
    for (int32_t x = 0; x < 241; x += 6) covered += !paper(x, y);
  EXPECT_EQ(covered, ((241 + 5) / 6) * ((199 + 5) / 6));
  Close(doc);
}

// With its inner nodes moved the mesh's lines bend, and its maps fall a fraction short of the
// area's last row and column: the warp still writes every pixel of the area, none keeps the
// paper the run puts under the result.
TEST_F(ProjectionPixels, AMovedMeshWritesEveryPixelOfTheArea) {
  for (const auto& [x, y] : {std::pair{0.6f, 0.6f}, std::pair{0.35f, 0.4f}, std::pair{0.7f, 0.3f}}) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 301, 221, 5);
    auto* warp = new CEffect12118(doc);
    warp->mesh.movedX[2 * AUTO_MESH_STRIDE + 2] = x;
    warp->mesh.movedY[2 * AUTO_MESH_STRIDE + 2] = y;
    ASSERT_EQ(warp->Run(RUN_COMMIT), 1);
    const std::vector<uint8_t> bytes =
        cmd_test::AreaBytes(doc->record->objects->bitmap, {0, 220, 300, 0});
    int paper = 0;
    for (size_t i = 0; i < bytes.size(); i += 3)
      paper += bytes[i] == kPaper.comp[0] && bytes[i + 1] == kPaper.comp[1] &&
               bytes[i + 2] == kPaper.comp[2];
    EXPECT_EQ(paper, 0) << x << " " << y;
    Close(doc);
  }
}

// Tilted up, the face below the front face in the preview lands below it in the document too:
// the mean row (upwards) of what the face covers lies lower than that of the front face.
TEST_F(ProjectionPixels, TheFaceBelowInThePreviewIsBelowInTheDocument) {
  const auto meanRow = [&](int face) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 120, 100, 2);
    auto* cube = new CEffect12171(doc);
    cube->tilt = 30;
    cube->face = face;
    EXPECT_EQ(cube->Run(RUN_COMMIT), 1);
    const std::vector<uint8_t> bytes =
        cmd_test::AreaBytes(doc->record->objects->bitmap, {0, 99, 119, 0});
    double rows = 0;
    int count = 0;
    for (int i = 0; i < 120 * 100; ++i) {
      const uint8_t* p = &bytes[size_t(i) * 3];
      if (p[0] == kPaper.comp[0] && p[1] == kPaper.comp[1] && p[2] == kPaper.comp[2]) continue;
      rows += i / 120;
      ++count;
    }
    Close(doc);
    EXPECT_GT(count, 0) << face;
    return rows / std::max(count, 1);
  };
  const double front = meanRow(0), below = meanRow(2);
  EXPECT_LT(below, front);
  EXPECT_LT(below, 50);
}

// The paper under a whole result, over one tile that holds pixels and new ones: every pixel
// takes it on one thread and on many; on many the tile in memory takes it in place, so that the
// run reads it without filling it under the tile cache's lock, and the new ones become solid.
TEST_F(ProjectionPixels, ThePaperUnderAWholeResultKeepsTheTilesInMemory) {
  for (const int threads : {1, 8}) {
    ImgWorkersSetCount(threads);
    ImagePtr image(ImgCreate(IMG_RGB24, 400, 300, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
    ASSERT_TRUE(image && ImgIsTiled(image.get()) && image->tilesAcross * image->tilesDown > 2);
    const std::vector<uint8_t> picture(30 * 20 * 3, 77);
    ASSERT_TRUE(ImgWriteRect(image.get(), 0, 0, 30, 20, 30 * 3, picture.data(), 0));
    DrawContext* ctx = CtxCreate();
    EXPECT_EQ(FxPaperOver(ctx, image.get(), &kPaper), 1) << threads;
    CtxFree(ctx);
    // Before the read below, which fills the solid tiles.
    if (threads > 1) {
      EXPECT_EQ(TileSolidColor(&image->tileRows[0][0]), nullptr);
      EXPECT_NE(TileSolidColor(&image->tileRows[image->tilesDown - 1][image->tilesAcross - 1]),
                nullptr);
    }
    const std::vector<uint8_t> bytes = cmd_test::AreaBytes(image.get(), {0, 299, 399, 0});
    int64_t wrong = 0;
    for (size_t i = 0; i < bytes.size(); i += 3)
      wrong += bytes[i] != kPaper.comp[0] || bytes[i + 1] != kPaper.comp[1] ||
               bytes[i + 2] != kPaper.comp[2];
    EXPECT_EQ(wrong, 0) << threads;
  }
}

TEST_F(ProjectionPixels, UndoAndRedoByteForByte) {
  for (const PixelCase& c : PixelCases()) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 160, 120, 4);
    SetDocumentMask(doc, {20, 100, 140, 10}, 200);
    ImageHeader* base = doc->record->objects->bitmap;
    const uint64_t before = cmd_test::ImageHash(base);
    ASSERT_EQ(c.make(doc)->Run(RUN_COMMIT), 1) << c.name;
    const uint64_t after = cmd_test::ImageHash(base);
    EXPECT_NE(after, before) << c.name;
    ASSERT_EQ(doc->Undo(), 1) << c.name;
    EXPECT_EQ(cmd_test::ImageHash(base), before) << c.name;
    ASSERT_EQ(doc->Redo(), 1) << c.name;
    EXPECT_EQ(cmd_test::ImageHash(base), after) << c.name;
    Close(doc);
  }
  EXPECT_EQ(Kinds(), "");
}

}  // namespace
}  // namespace fx_test
