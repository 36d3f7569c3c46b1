/*
 * Moves tone curves between linked point lists and flat little-endian bytes. Reading runs in
 * stages: the bytes go into StoredChannel records, those are checked, new lists are made from
 * them, and only then do the new lists replace the old ones, so a failure at an earlier stage
 * leaves the caller's curves alone. Writing gathers the bytes in a vector first and hands them to
 * WriteWhole. The block form also carries the level tables and the useOverprints switch, which the
 * files leave out.
 */
#include "color/tone_curve_files.h"

#include <cstring>
#include <string>
#include <vector>

#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "platform/base/bytes.h"
#include "platform/base/handles.h"
#include "platform/kernel/files.h"
#include "platform/kernel/process.h"

namespace {

// The largest whole-set file: every channel with the most points.
constexpr size_t MOST_FILE_BYTES =
    TONE_OVERPRINT_BYTES + 1 + TONE_MAX_INKS * (TONE_CHANNEL_HEAD_BYTES + 4 * TONE_MAX_POINTS);

// A channel as stored, checked before anything is made of it.
struct StoredChannel {
  // A fixed-size staging record that owns no list, so dropping it on a failed check needs no
  // cleanup.
  ColorRec color;
  int count;
  int16_t points[TONE_MAX_POINTS][2];
};

// Reads of a byte run that fail once it is used up.
struct Cursor {
  // Take moves forward only when the whole request fits, and the pointer it gives lies inside the
  // byte run, which must outlive it.
  const uint8_t* at;
  size_t left;
  bool Take(size_t bytes, const uint8_t** out) {
    if (bytes > left) return false;
    *out = at;
    at += bytes;
    left -= bytes;
    return true;
  }
};

// Points in range and rising in x.
bool PointsGood(const StoredChannel& c) {
  if (c.count < 2 || c.count > TONE_MAX_POINTS) return false;
  for (int i = 0; i < c.count; ++i) {
    const int x = c.points[i][0], y = c.points[i][1];
    if (x < 0 || x > TONE_MAX_X || y < 0 || y > TONE_MAX_Y) return false;
    // Strictly rising: two points at one x would give ToneCurveBuildTable a zero denominator.
    if (i > 0 && x <= c.points[i - 1][0]) return false;
  }
  return true;
}

void ReadPoints(const uint8_t* from, StoredChannel* c) {
  for (int i = 0; i < c->count; ++i) {
    c->points[i][0] = int16_t(LeGetU16(from + 4 * i));
    c->points[i][1] = int16_t(LeGetU16(from + 4 * i + 2));
  }
}

// One channel record of a file.
bool ReadChannelRecord(Cursor* in, StoredChannel* c) {
  const uint8_t *head = nullptr, *points = nullptr;
  if (!in->Take(TONE_CHANNEL_HEAD_BYTES, &head)) return false;
  c->color = ClrRecordRead(head);
  c->count = head[CLR_RECORD_BYTES];
  // The count is one byte, so at most 255, and ReadPoints fills the array before PointsGood tests
  // the upper limit: the array has to hold as many points as a byte can announce. A record of two
  // points takes 13 + 8 = 21 bytes.
  if (c->count < 2 || !in->Take(size_t(4) * size_t(c->count), &points)) return false;
  ReadPoints(points, c);
  return PointsGood(*c);
}

void WriteChannelRecord(const ToneCurveChannel& c, std::vector<uint8_t>* out) {
  uint8_t head[TONE_CHANNEL_HEAD_BYTES];
  ClrRecordWrite(c.inkColor, head);
  // The count is written from pointCount but the points from the list. The two must agree, or a
  // reader would take the next record from the wrong place.
  head[CLR_RECORD_BYTES] = c.pointCount;
  out->insert(out->end(), head, head + sizeof head);
  for (const ToneCurvePoint* p = c.first; p; p = p->next) {
    uint8_t point[4];
    LePutU16(point, uint16_t(p->x));
    LePutU16(point + 2, uint16_t(p->y));
    out->insert(out->end(), point, point + 4);
  }
}

void FreeList(ToneCurvePoint* first) {
  while (first) {
    // The link is read before its node is freed.
    ToneCurvePoint* next = first->next;
    MemFree(first);
    first = next;
  }
}

// A new point list of the stored points into `into` (its old list untouched); false
// (reported) when memory runs out.
bool MakeList(const StoredChannel& c, ToneCurveChannel* into) {
  ToneCurvePoint *first = nullptr, *last = nullptr;
  for (int i = 0; i < c.count; ++i) {
    auto* p = static_cast<ToneCurvePoint*>(MemCalloc(1, sizeof(ToneCurvePoint)));
    if (p == nullptr) {
      // The partial list is not yet in into, so it is freed here and the caller sees no change.
      FreeList(first);
      ReportNoMemoryAt(__FILE__, __LINE__);
      return false;
    }
    p->x = c.points[i][0];
    p->y = c.points[i][1];
    // The first node becomes the head, later ones hang on the previous node. The zero-filled
    // allocation leaves the tail's next null, which ends the walks over the list.
    p->prev = last;
    (last ? last->next : first) = p;
    last = p;
  }
  into->first = first;
  into->last = last;
  into->pointCount = uint8_t(c.count);
  return true;
}

// Puts the new lists of `made` (one per stored channel) in place of the old ones.
void SwapLists(ToneCurveChannel* channels, ToneCurveChannel* made, int count) {
  // Ownership of the new lists passes to channels, so made must not be freed afterwards. The ink
  // colour and the level table are not touched; callers set the colour themselves.
  for (int i = 0; i < count; ++i) {
    FreeList(channels[i].first);
    channels[i].first = made[i].first;
    channels[i].last = made[i].last;
    channels[i].pointCount = made[i].pointCount;
  }
}

// The whole file, at most `most` bytes (a longer file is read that far); false when it cannot
// be opened or read.
bool ReadWhole(const char* path, size_t most, std::vector<uint8_t>* out) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
  if (file == INVALID_HANDLE_VALUE) return false;
  out->resize(most);
  DWORD got = 0;
  const BOOL ok = ReadFile(file, out->data(), DWORD(most), &got, nullptr);
  CloseHandle(file);
  // Cut to what was really read, so that a short file runs the Cursor dry instead of giving zero
  // bytes as data.
  out->resize(got);
  return ok != FALSE;
}

// Writes the bytes to a new file beside `path` and renames it over it; false (the old file as
// it was) when any of that fails.
bool WriteWhole(const char* path, const std::vector<uint8_t>& bytes) {
  // The process id keeps two processes that save the same path from writing into one part file.
  const std::string part = std::string(path) + "." + std::to_string(GetCurrentProcessId()) + ".part";
  HANDLE file = CreateFileA(part.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS, 0, 0);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  bool ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &put, nullptr) && put == bytes.size();
  // CloseHandle stands first so that it runs even after a failed write; the handle must be closed
  // before the rename or the delete.
  ok = CloseHandle(file) && ok;
  ok = ok && MoveFileExA(part.c_str(), path, MOVEFILE_REPLACE_EXISTING);
  if (!ok) DeleteFileA(part.c_str());
  return ok;
}

}  // namespace

int ToneCurvesRead(ToneCurveSet* set, const char* path) {
  std::vector<uint8_t> bytes;
  if (!ReadWhole(path, MOST_FILE_BYTES, &bytes)) return 0;
  Cursor in{bytes.data(), bytes.size()};
  const uint8_t *overprints = nullptr, *count = nullptr;
  // Four channel records follow whatever the ink count says, so the smallest whole-set file has
  // 176 + 1 + 4 x 21 = 261 bytes.
  if (!in.Take(TONE_OVERPRINT_BYTES, &overprints) || !in.Take(1, &count) || *count < 1 ||
      *count > TONE_MAX_INKS)
    return 0;
  std::vector<StoredChannel> stored(TONE_MAX_INKS);
  for (StoredChannel& c : stored)
    if (!ReadChannelRecord(&in, &c)) return 0;

  // Everything read and checked: the set takes it whole.
  ToneCurveChannel made[TONE_MAX_INKS] = {};
  for (int i = 0; i < TONE_MAX_INKS; ++i)
    if (!MakeList(stored[size_t(i)], &made[i])) {
      // Frees the lists of the channels before i; MakeList has already freed its own partial one.
      for (int j = 0; j < i; ++j) FreeList(made[j].first);
      return 0;
    }
  SwapLists(set->channels, made, TONE_MAX_INKS);
  for (int i = 0; i < TONE_MAX_INKS; ++i) set->channels[i].inkColor = stored[size_t(i)].color;
  // overprints points into bytes, which is still alive here. Value c of entry e lies at 16e + 4c,
  // so the last one, entry 10 and value 3, is at 172.
  for (int e = 0; e < TONE_OVERPRINTS; ++e)
    for (int c = 0; c < 4; ++c) set->overprints[e].cmyk[c] = int32_t(LeGetU32(overprints + 16 * e + 4 * c));
  set->inkCount = *count;
  return 1;
}

int ToneCurvesWrite(const ToneCurveSet* set, const char* path) {
  std::vector<uint8_t> bytes(TONE_OVERPRINT_BYTES + 1);
  for (int e = 0; e < TONE_OVERPRINTS; ++e)
    for (int c = 0; c < 4; ++c) LePutU32(&bytes[size_t(16 * e + 4 * c)], uint32_t(set->overprints[e].cmyk[c]));
  bytes[TONE_OVERPRINT_BYTES] = set->inkCount;
  for (const ToneCurveChannel& c : set->channels) WriteChannelRecord(c, &bytes);
  return WriteWhole(path, bytes) ? 1 : 0;
}

int ToneCurveRead(ToneCurveChannel* channel, const char* path) {
  std::vector<uint8_t> bytes;
  if (!ReadWhole(path, TONE_CHANNEL_HEAD_BYTES + 4 * TONE_MAX_POINTS, &bytes)) return 0;
  Cursor in{bytes.data(), bytes.size()};
  StoredChannel stored;
  ToneCurveChannel made = {};
  // MakeList runs only on a record that passed its checks, and channel is first changed by
  // SwapLists below.
  if (!ReadChannelRecord(&in, &stored) || !MakeList(stored, &made)) return 0;
  SwapLists(channel, &made, 1);
  channel->inkColor = stored.color;
  return 1;
}

int ToneCurveWrite(const ToneCurveChannel* channel, const char* path) {
  std::vector<uint8_t> bytes;
  WriteChannelRecord(*channel, &bytes);
  return WriteWhole(path, bytes) ? 1 : 0;
}

uint8_t* ToneCurvesToBlock(const ToneCurveSet* set) {
  auto* block = static_cast<uint8_t*>(MemCalloc(1, TONE_BLOCK_BYTES));
  if (block == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return nullptr;
  }
  for (int i = 0; i < TONE_MAX_INKS; ++i) {
    const ToneCurveChannel& c = set->channels[i];
    // Channel 1 starts at 2064, so its points lie from 2066, its table from 2064 + 1028 = 3092 and
    // its colour from 4116. The room behind the last point stays zero from the allocation.
    uint8_t* at = block + TONE_BLOCK_CHANNEL_BYTES * uint32_t(i);
    at[0] = c.pointCount;
    uint8_t* point = at + TONE_BLOCK_POINTS_AT;
    for (const ToneCurvePoint* p = c.first; p; p = p->next, point += 4) {
      LePutU16(point, uint16_t(p->x));
      LePutU16(point + 2, uint16_t(p->y));
    }
    for (int k = 0; k < TONE_LEVELS; ++k) LePutU32(at + TONE_BLOCK_TABLE_AT + 4 * k, uint32_t(c.table[k]));
    ClrRecordWrite(c.inkColor, at + TONE_BLOCK_COLOR_AT);
  }
  for (int e = 0; e < TONE_OVERPRINTS; ++e)
    for (int c = 0; c < 4; ++c)
      LePutU32(block + TONE_BLOCK_OVERPRINTS_AT + 16 * e + 4 * c, uint32_t(set->overprints[e].cmyk[c]));
  block[TONE_BLOCK_INK_COUNT_AT] = set->inkCount;
  LePutU32(block + TONE_BLOCK_USE_OVERPRINTS_AT, uint32_t(set->useOverprints));
  return block;
}

ToneCurveSet* ToneCurvesFromBlock(const uint8_t* block) {
  if (block == nullptr) return nullptr;
  const int inks = block[TONE_BLOCK_INK_COUNT_AT];
  const uint32_t useOverprints = LeGetU32(block + TONE_BLOCK_USE_OVERPRINTS_AT);
  // Everything is checked before the set is allocated, so the refusals up to there have nothing to
  // free.
  if (inks < 1 || inks > TONE_MAX_INKS || useOverprints > 1) return nullptr;
  std::vector<StoredChannel> stored(TONE_MAX_INKS);
  for (int i = 0; i < TONE_MAX_INKS; ++i) {
    const uint8_t* at = block + TONE_BLOCK_CHANNEL_BYTES * uint32_t(i);
    StoredChannel& c = stored[size_t(i)];
    c.count = at[0];
    if (c.count < 2) return nullptr;
    ReadPoints(at + TONE_BLOCK_POINTS_AT, &c);
    if (!PointsGood(c)) return nullptr;
    for (int k = 0; k < TONE_LEVELS; ++k) {
      const uint32_t value = LeGetU32(at + TONE_BLOCK_TABLE_AT + 4 * k);
      // Compared unsigned, so a stored negative value becomes a very large one and fails the same
      // test.
      if (value > uint32_t(TONE_MAX_Y)) return nullptr;
    }
    c.color = ClrRecordRead(at + TONE_BLOCK_COLOR_AT);
  }

  auto* set = static_cast<ToneCurveSet*>(MemCalloc(1, sizeof(ToneCurveSet)));
  if (set == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return nullptr;
  }
  for (int i = 0; i < TONE_MAX_INKS; ++i) {
    ToneCurveChannel& c = set->channels[i];
    if (!MakeList(stored[size_t(i)], &c)) {
      // The set came zero-filled, so channels not yet reached have empty lists and ToneCurvesFree
      // can walk them all.
      ToneCurvesFree(set);
      return nullptr;
    }
    c.inkColor = stored[size_t(i)].color;
    // The table is taken from the block as checked above, not rebuilt from the points.
    const uint8_t* table = block + TONE_BLOCK_CHANNEL_BYTES * uint32_t(i) + TONE_BLOCK_TABLE_AT;
    for (int k = 0; k < TONE_LEVELS; ++k) c.table[k] = int32_t(LeGetU32(table + 4 * k));
  }
  for (int e = 0; e < TONE_OVERPRINTS; ++e)
    for (int c = 0; c < 4; ++c)
      set->overprints[e].cmyk[c] = int32_t(LeGetU32(block + TONE_BLOCK_OVERPRINTS_AT + 16 * e + 4 * c));
  set->inkCount = uint8_t(inks);
  set->useOverprints = int32_t(useOverprints);
  return set;
}
