/*
 * Turns one curve into the body bytes of a preset file and back. Writing goes from the curve
 * through CurvePresetBody to PresetWrite. Reading goes from PresetRead through Parse into a local
 * CurveBody and only then into the curve, so damaged bytes are refused before the curve is
 * touched. CurvePresetSetPoints also serves the channel curves' presets.
 */
#include "effects/dialogs/curve_preset.h"

#include <cstring>

#include "effects/dialogs/preset_file.h"
#include "foundation/curve.h"
#include "foundation/res_string.h"

namespace {

constexpr int LEVELS = 256;
constexpr int POINTS_MAX = 255;  // what the count byte holds
constexpr uint8_t DIRECTIONS = 2, KINDS = 3;

struct CurveBody {
  uint8_t direction, kind, count;
  uint8_t points[POINTS_MAX][2];
  uint8_t table[LEVELS];
};

// The body's fields, each in its range: n points from x 0 to x 255, rising.
bool Parse(const std::vector<uint8_t>& bytes, CurveBody* body) {
  PresetCursor cursor = {bytes.data(), bytes.size()};
  if (!PresetTake(&cursor, &body->direction, 1) || !PresetTake(&cursor, &body->kind, 1) ||
      !PresetTake(&cursor, &body->count, 1))
    return false;
  // A count of at least 2 keeps the index count - 1 below valid and gives both ends a point of
  // their own.
  if (body->direction >= DIRECTIONS || body->kind >= KINDS || body->count < 2) return false;
  if (!PresetTake(&cursor, body->points, size_t(body->count) * 2) ||
      !PresetTake(&cursor, body->table, LEVELS))
    return false;
  if (body->points[0][0] != 0 || body->points[body->count - 1][0] != LEVELS - 1) return false;
  // Two points at one x are refused too: x values 0, 40, 40, 255 fail at i = 2.
  for (int i = 1; i < body->count; ++i)
    if (body->points[i][0] <= body->points[i - 1][0]) return false;
  return true;
}

}  // namespace

std::vector<uint8_t> CurvePresetBody(const CurveRec& curve, int direction) {
  // A count of 256 would wrap to 0 in its byte. The empty vector is the refusal that
  // CurvePresetWrite tests for; a curve of 2 points gives 3 + 4 + 256 = 263 bytes.
  if (curve.pointCount > POINTS_MAX || curve.size != LEVELS) return {};
  std::vector<uint8_t> out = {uint8_t(direction ? 1 : 0), uint8_t(curve.kind),
                              uint8_t(curve.pointCount)};
  for (const CurveNode* p = curve.first; p; p = p->next) {
    out.push_back(uint8_t(p->x));
    out.push_back(uint8_t(p->y));
  }
  for (int i = 0; i < LEVELS; ++i) out.push_back(uint8_t(curve.table[i]));
  return out;
}

// Changes the points alone; the table and the kind are left to the caller. Both ends stay in the
// list, since the second point is the one removed and count is at least 2.
bool CurvePresetSetPoints(CurveRec* curve, const uint8_t (*points)[2], int count) {
  // The point list made n long: surplus inner points go, missing ones are inserted anywhere
  // inside, since every point takes the file's place next.
  while (curve->pointCount > count) CurveRemovePoint(curve, curve->first->next);
  for (int x = 1; curve->pointCount < count; ++x)
    if (!CurveInsertPoint(curve, POINT{x, 0})) return false;
  int i = 0;
  for (CurveNode* p = curve->first; p; p = p->next, ++i) {
    p->x = points[i][0];
    p->y = points[i][1];
  }
  return true;
}

int CurvePresetApply(const std::vector<uint8_t>& bytes, CurveRec* curve, int32_t* direction) {
  CurveBody body;
  if (curve->size != LEVELS || !Parse(bytes, &body)) return PRESET_DAMAGED;
  if (!CurvePresetSetPoints(curve, body.points, body.count)) return PRESET_NO_MEMORY;
  // The table is taken as stored, not rebuilt from the points, which could not give back a curve
  // drawn by hand.
  for (int level = 0; level < LEVELS; ++level) curve->table[level] = body.table[level];
  curve->kind = body.kind;
  curve->flag = body.direction;
  *direction = body.direction;
  return PRESET_OK;
}

int CurvePresetWrite(LPCSTR path, LPCSTR description, const CurveRec& curve, int direction) {
  const std::vector<uint8_t> body = CurvePresetBody(curve, direction);
  if (body.empty()) return PRESET_NOT_WRITTEN;
  return PresetWrite(path, ResLoadString(CURVE_PRESET_STR_SIGNATURE), description, body.data(),
                     body.size());
}

int CurvePresetRead(LPCSTR path, char* description, CurveRec* curve, int32_t* direction) {
  char text[PRESET_DESCRIPTION_BYTES];
  std::vector<uint8_t> body;
  int result = PresetRead(path, ResLoadString(CURVE_PRESET_STR_SIGNATURE), text, &body);
  if (result == PRESET_OK) result = CurvePresetApply(body, curve, direction);
  // Copied last, so a refused body leaves the caller's text alone. The buffer must hold all
  // PRESET_DESCRIPTION_BYTES, however short the text is.
  if (result == PRESET_OK) std::memcpy(description, text, sizeof text);
  return result;
}
