/*
 * Packs the five curves of an image into one preset body and unpacks them again. CurveAt turns a
 * position in the file into an index in the caller's array, for writing and reading alike, and
 * PositionUsed tells which positions the reader applies. CurveSetRead works in three passes: it
 * parses all records into copies, checks the curves they will go to, and only then changes those
 * curves.
 */
#include "effects/dialogs/curve_set_preset.h"

#include <cstring>
#include <vector>

#include "effects/dialogs/curve_preset.h"
#include "effects/dialogs/preset_file.h"
#include "foundation/curve.h"
#include "foundation/res_string.h"
#include "raster/image_rec.h"

namespace {

constexpr int LEVELS = 256;
constexpr int POINTS_MAX = 255;  // what the count byte holds
constexpr uint8_t KINDS = 4;
constexpr int32_t GAMMA_MIN = 10, GAMMA_MAX = 1000;
constexpr int MASTER = 4;

struct CurveRecord {
  uint8_t kind, count;
  int32_t gamma;
  uint8_t points[POINTS_MAX][2];
  uint8_t table[LEVELS];
};

// The curve at file position `position`: Lab images swap the lightness and the master.
int CurveAt(int position, int32_t type) {
  // For Lab, position 0 is index 4 and position 4 is index 0, while 1 to 3 stay. Writer and reader
  // must share this mapping, or a curve would come back at another index.
  if (type != IMG_LAB24) return position;
  return position == 0 ? MASTER : position == MASTER ? 0 : position;
}

// Asks about the file position, not the array index. For Lab, positions 1, 2 and 4 are used, which
// are indexes 1, 2 and 0, so the master at index 4 is left alone.
bool PositionUsed(int position, int32_t type) {
  switch (type) {
    case IMG_CMYK32: return true;
    case IMG_GRAY8: return position == MASTER;
    case IMG_LAB24: return position != 0 && position != 3;
    default: return position != 3;
  }
}

bool ParseRecord(PresetCursor* cursor, CurveRecord* r) {
  uint8_t gamma[4];
  if (!PresetTake(cursor, &r->kind, 1) || !PresetTake(cursor, gamma, 4) ||
      !PresetTake(cursor, &r->count, 1))
    return false;
  // Low byte first: 100, 0, 0, 0 is 100, a gamma of 1.00. A top byte of 128 or more gives a
  // negative number, which the range check refuses.
  r->gamma = int32_t(uint32_t(gamma[0]) | uint32_t(gamma[1]) << 8 | uint32_t(gamma[2]) << 16 |
                     uint32_t(gamma[3]) << 24);
  if (r->kind >= KINDS || r->gamma < GAMMA_MIN || r->gamma > GAMMA_MAX || r->count < 2) return false;
  if (!PresetTake(cursor, r->points, size_t(r->count) * 2) ||
      !PresetTake(cursor, r->table, LEVELS))
    return false;
  if (r->points[0][0] != 0 || r->points[r->count - 1][0] != LEVELS - 1) return false;
  for (int i = 1; i < r->count; ++i)
    if (r->points[i][0] <= r->points[i - 1][0]) return false;
  return true;
}

bool AppendRecord(std::vector<uint8_t>* out, const CurveRec& curve) {
  // Tested before anything is appended, so a refused curve adds no partial record.
  if (curve.pointCount > POINTS_MAX || curve.size != LEVELS) return false;
  const uint32_t gamma = uint32_t(curve.parameter);
  out->insert(out->end(), {uint8_t(curve.kind), uint8_t(gamma), uint8_t(gamma >> 8),
                           uint8_t(gamma >> 16), uint8_t(gamma >> 24), uint8_t(curve.pointCount)});
  for (const CurveNode* p = curve.first; p; p = p->next) {
    out->push_back(uint8_t(p->x));
    out->push_back(uint8_t(p->y));
  }
  for (int i = 0; i < LEVELS; ++i) out->push_back(uint8_t(curve.table[i]));
  return true;
}

}  // namespace

int CurveSetWrite(LPCSTR path, LPCSTR description, CurveRec* const* curves, int32_t type) {
  std::vector<uint8_t> body;
  for (int position = 0; position < CURVE_SET_COUNT; ++position) {
    const CurveRec* curve = curves[CurveAt(position, type)];
    // All five curves must be present, even those the type does not use, because the reader
    // expects five records.
    if (!curve || !AppendRecord(&body, *curve)) return PRESET_NOT_WRITTEN;
  }
  return PresetWrite(path, ResLoadString(CURVE_SET_STR_SIGNATURE), description, body.data(),
                     body.size());
}

int CurveSetRead(LPCSTR path, char* description, CurveRec** curves, int32_t type) {
  char text[PRESET_DESCRIPTION_BYTES];
  std::vector<uint8_t> body;
  const int result = PresetRead(path, ResLoadString(CURVE_SET_STR_SIGNATURE), text, &body);
  if (result != PRESET_OK) return result;
  std::vector<CurveRecord> records(CURVE_SET_COUNT);
  PresetCursor cursor = {body.data(), body.size()};
  for (CurveRecord& record : records)
    if (!ParseRecord(&cursor, &record)) return PRESET_DAMAGED;
  // A target curve that is missing or has another size counts as damage. All used positions are
  // tested before the first curve changes, so a bad one at the end cannot leave the earlier ones
  // replaced.
  for (int position = 0; position < CURVE_SET_COUNT; ++position)
    if (PositionUsed(position, type) && (!curves[CurveAt(position, type)] ||
                                         curves[CurveAt(position, type)]->size != LEVELS))
      return PRESET_DAMAGED;
  for (int position = 0; position < CURVE_SET_COUNT; ++position) {
    if (!PositionUsed(position, type)) continue;
    const CurveRecord& r = records[size_t(position)];
    CurveRec* curve = curves[CurveAt(position, type)];
    if (!CurvePresetSetPoints(curve, r.points, r.count)) return PRESET_NO_MEMORY;
    curve->kind = r.kind;
    curve->parameter = r.gamma;
    for (int level = 0; level < LEVELS; ++level) curve->table[level] = r.table[level];
  }
  std::memcpy(description, text, sizeof text);
  return PRESET_OK;
}
