#include "tools/settings/pattern_library.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/report.h"
#include "platform/base/bytes.h"
#include "platform/profile/folders.h"
#include "tools/settings/fill_module.h"

namespace {

inline constexpr int32_t MAX_SIDE = 256;

int g_count = 0;
std::string g_path;

bool ReadAll(std::string* out) {
  std::ifstream in(PatternLibraryPath(), std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

int CountOf(const std::string& file) {
  if (file.size() < 2) return 0;
  return std::min<int>(LeGetU16(Bytes(file)), PATTERN_LIBRARY_MAX);
}

// The record of pattern `index` in the file's bytes; false when its offset or record is bad.
bool RecordOf(const std::string& file, int index, std::string* record) {
  if (index < 0 || index >= CountOf(file) || file.size() < PATTERN_TABLE_BYTES) return false;
  const uint32_t offset = LeGetU32(Bytes(file) + 2 + 4 * index);
  if (offset < PATTERN_TABLE_BYTES || offset >= file.size()) return false;
  const size_t size = PatternRecordBytes(Bytes(file) + offset, file.size() - offset);
  if (size == 0) return false;
  record->assign(file, offset, size);
  return true;
}

// Writes the library anew: its patterns but `skip`, then `extra`; the count written, or -1 with
// the old file kept.
int Rewrite(int skip, const std::string* extra) {
  std::string file;
  ReadAll(&file);
  const int count = CountOf(file);
  std::string out(PATTERN_TABLE_BYTES, '\0');
  int written = 0;
  auto append = [&](const std::string& record) {
    LePutU32(reinterpret_cast<uint8_t*>(out.data()) + 2 + 4 * written, uint32_t(out.size()));
    out += record;
    ++written;
  };
  for (int i = 0; i < count; ++i) {
    if (i == skip) continue;
    std::string record;
    // A damaged record stops the rewrite rather than being lost with it.
    if (!RecordOf(file, i, &record)) return -1;
    append(record);
  }
  if (extra) append(*extra);
  LePutU16(reinterpret_cast<uint8_t*>(out.data()), uint32_t(written));
  if (!ProfileMakeFolders(FillFolder()) || !ProfileReplaceFile(PatternLibraryPath(), out))
    return -1;
  g_count = written;
  return written;
}

}  // namespace

size_t PatternRecordBytes(const uint8_t* r, size_t available) {
  if (r == nullptr || available < PATTERN_HEAD_BYTES) return 0;
  const int32_t width = int32_t(LeGetU32(r + 4)), height = int32_t(LeGetU32(r + 8));
  if (LeGetU32(r) != 40 || width < 1 || width > MAX_SIDE || height < 1 || height > MAX_SIDE ||
      LeGetU16(r + 12) != 1 || LeGetU16(r + 14) != 1 || LeGetU32(r + 16) != 0 ||
      LeGetU32(r + 32) != 0 || LeGetU32(r + 36) != 0)
    return 0;
  const size_t size = PATTERN_HEAD_BYTES + PatternRowBytes(width) * size_t(height);
  return size <= available ? size : 0;
}

const char* PatternLibraryPath() {
  g_path = std::string(FillFolder()) + "patterns.lpl";
  return g_path.c_str();
}

int PatternLibraryOpen() {
  std::string file;
  g_count = ReadAll(&file) ? CountOf(file) : 0;
  return 1;
}

void PatternLibraryClose() { g_count = 0; }

int PatternLibraryCount() { return g_count; }

MemBlock* PatternLibraryRead(int index) {
  if (index < 0 || index >= g_count) return nullptr;
  std::string file, record;
  if (!ReadAll(&file) || !RecordOf(file, index, &record)) return nullptr;
  MemBlock* block = MemBlockAlloc(record.size());
  void* data = block ? MemBlockLock(block) : nullptr;
  if (data == nullptr) {
    MemBlockFree(block);
    ReportNoMemoryAt(__FILE__, __LINE__);
    return nullptr;
  }
  std::memcpy(data, record.data(), record.size());
  MemBlockUnlock(block);
  return block;
}

int PatternLibraryAdd(const MemBlock* pattern) {
  if (pattern == nullptr || g_count >= PATTERN_LIBRARY_MAX) return -1;
  MemBlock* block = const_cast<MemBlock*>(pattern);
  const auto* data = static_cast<const uint8_t*>(MemBlockLock(block));
  const size_t size = PatternRecordBytes(data, MemBlockSize(block));
  const std::string record = size ? std::string(reinterpret_cast<const char*>(data), size) : "";
  MemBlockUnlock(block);
  if (size == 0) return -1;
  const int written = Rewrite(-1, &record);
  return written < 0 ? -1 : written - 1;
}

int PatternLibraryDelete(int index) {
  if (index < 0 || index >= g_count) return -1;
  return Rewrite(index, nullptr) < 0 ? -1 : 1;
}
