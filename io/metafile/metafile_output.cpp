/*
 * Carries the drawing calls of the metafile interpreters over to a device chain.
 * MetafileOutputTable fills a table with the functions here and the import state as user data;
 * each call recovers the state from that pointer and draws on its chain. Text from Windows
 * metafiles has its matrix worked into positions and size first, while enhanced text passes
 * unchanged.
 */
#include "io/metafile/metafile_output.h"

#include <cmath>
#include <vector>

#include "render/devices/clip_shape.h"
#include "render/rp_calls.h"

namespace {

MetafileImportState* StateOf(void* user) { return static_cast<MetafileImportState*>(user); }

int32_t DrawPath(void* user, const GeoPoint* points, const uint8_t* types, int32_t count,
                 FillDesc* fill, PenDesc* pen, const RectL* bounds, int32_t fillRule,
                 ClipShape* clip, int32_t clipPath) {
  // A chain takes at most 65535 points in one path.
  if (count <= 0 || count > 0xFFFF) return 0;
  COutputDevice* chain = StateOf(user)->chain;
  if (clipPath && clip != nullptr) {
    // The shape is released before it is rebuilt from the path, and pushed only if that succeeds.
    // Nothing is drawn in this case.
    ClipShapeFree(clip);
    if (ClipShapeFromPath(clip, points, types, count)) RpPushClip(chain, clip, 0);
    return 0;
  }
  StyleRec style = {fill, pen, nullptr, 0, nullptr, nullptr};
  // Only 2 passes as it is; every other rule value becomes 1.
  const int32_t rule = fillRule == 2 ? 2 : 1;
  if (RpGetFillRule(chain) != rule) RpSetFillRule(chain, rule);
  // The count test above keeps this narrowing exact: 65536 would become 0 in 16 bits.
  RpDrawPath(chain, &style, static_cast<uint16_t>(count), points, types, bounds, 0);
  return 0;
}

int32_t DrawText(void* user, int32_t fontId, uint32_t styleBits, int32_t size, int32_t angle,
                 Matrix2D* matrix, GeoPoint* positions, const uint16_t* codes, int32_t count,
                 FillDesc* fill, PenDesc* pen, const RectL* box) {
  MetafileImportState* state = StateOf(user);
  if (!state->enhanced && count > 0) {
    // Positions and size take up the matrix here, and it is then reset to identity so that the
    // chain does not apply it a second time.
    MtxTransformPointsEx(positions, matrix, count, true);
    // Rotated text scales by the length of the transformed x unit vector: m0 = 3 and m3 = 4 give
    // 5, so size 10 becomes 50. Unrotated text takes m4 with its sign.
    const double scale = angle != 0 ? std::hypot(matrix->m0, matrix->m3) : matrix->m4;
    size = static_cast<int32_t>(std::lround(size * scale));
    MtxIdentity(matrix);
    if (state->targetType == 12) {
      // The first position moves into the matrix, so it must be read before the loop clears the
      // positions.
      MtxSetTranslation(matrix, positions[0].x, positions[0].y);
      for (int32_t i = 0; i < count; ++i) positions[i] = {0, 0};
    }
  }
  StyleRec style = {fill, pen, nullptr, 0, nullptr, nullptr};
  const int32_t result = RpDrawText(state->chain, &style, fontId, static_cast<int32_t>(styleBits),
                                    size, angle, matrix, reinterpret_cast<const int32_t*>(positions),
                                    codes, count, box);
  return result == RP_OK ? 0 : 1;
}

int32_t DrawImage(void* user, ImageRef* image, FillDesc* fill, PenDesc* pen, const RectL* source,
                  const Matrix2D* placement, const RectL* destination, int32_t oneBit) {
  StyleRec style = {fill, pen, nullptr, 0, nullptr, nullptr};
  const int32_t result = RpDrawImage(StateOf(user)->chain, &style, image, oneBit ? 2 : 5, source,
                                     placement, destination, 0, 0);
  // A failed image answers 4, a failed text run 1.
  return result == RP_OK ? 0 : 4;
}

int32_t PushClip(void* user, ClipShape* shape, int32_t mode) {
  RpPushClip(StateOf(user)->chain, shape, mode);
  return 0;
}

int32_t PopClip(void* user) {
  RpPopClip(StateOf(user)->chain);
  return 0;
}

}  // namespace

void MetafileOutputTable(MetafileImportState* state, MfOutput* output) {
  *output = {DrawPath, DrawText, DrawImage, PushClip, PopClip, state};
}
