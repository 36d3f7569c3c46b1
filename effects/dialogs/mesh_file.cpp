/*
 * Stores a square warp mesh as a fixed-size block of bytes, turning node positions into fractions
 * of the area on writing and back into positions on reading. Both directions use the same
 * byte-order helpers and the same row stride, so even in a 5 x 5 mesh row 1 begins at entry 11.
 */
#include "effects/dialogs/mesh_file.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "automation/auto_mesh.h"
#include "platform/profile/folders.h"

namespace {

constexpr size_t X_AT = 12;
constexpr size_t Y_AT = X_AT + 4 * AUTO_MESH_NODES;
static_assert(Y_AT + 4 * AUTO_MESH_NODES == MESH_FILE_BYTES, "the file holds the two planes");

// Built from the highest byte down, so the result does not depend on the machine's byte order:
// bytes 05 00 00 00 give 5. The uint8_t cast keeps a byte above 127 from sign-extending over the
// higher bits.
uint32_t Word(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = v << 8 | uint8_t(bytes[at + size_t(k)]);
  return v;
}

void PutWord(std::string& bytes, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) bytes[at + size_t(k)] = char(uint8_t(v >> (8 * k)));
}

float FloatAt(const std::string& bytes, size_t at) {
  const uint32_t v = Word(bytes, at);
  float f;
  std::memcpy(&f, &v, sizeof f);
  return f;
}

void PutFloat(std::string& bytes, size_t at, float f) {
  uint32_t v;
  std::memcpy(&v, &f, sizeof v);
  PutWord(bytes, at, v);
}

bool SizeFits(int32_t n) { return n >= AUTO_MESH_MIN && n <= AUTO_MESH_STRIDE; }

}  // namespace

MeshFileResult MeshFileRead(const std::string& path, float w, float h, MeshGrid* mesh) {
  std::string bytes;
  if (ProfileReadFile(path, bytes) != PROFILE_READ_OK) return MESH_FILE_MISSING;
  if (bytes.size() != MESH_FILE_BYTES) return MESH_FILE_DAMAGED;
  const auto columns = int32_t(Word(bytes, 4)), rows = int32_t(Word(bytes, 8));
  if (!SizeFits(columns) || rows != columns) return MESH_FILE_DAMAGED;
  // Nodes are staged in local arrays, so the caller's mesh is touched only after each one has
  // passed the finite check.
  float x[AUTO_MESH_NODES] = {}, y[AUTO_MESH_NODES] = {};
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      const int32_t at = r * AUTO_MESH_STRIDE + c;
      x[at] = FloatAt(bytes, X_AT + 4 * size_t(at));
      y[at] = FloatAt(bytes, Y_AT + 4 * size_t(at));
      if (!std::isfinite(x[at]) || !std::isfinite(y[at])) return MESH_FILE_DAMAGED;
    }
  }
  mesh->meshRows = rows;
  mesh->meshColumns = columns;
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      const int32_t at = r * AUTO_MESH_STRIDE + c;
      mesh->movedX[at] = x[at] * w;
      mesh->movedY[at] = y[at] * h;
    }
  }
  return MESH_FILE_OK;
}

bool MeshFileWrite(const std::string& path, const MeshGrid& mesh, float w, float h) {
  const int32_t n = mesh.meshColumns;
  if (!SizeFits(n) || mesh.meshRows != n) return false;
  // The zero fill supplies the kind word and the entries that the loop below skips.
  std::string bytes(MESH_FILE_BYTES, '\0');
  PutWord(bytes, 4, uint32_t(n));
  PutWord(bytes, 8, uint32_t(n));
  for (int32_t r = 0; r < n; ++r) {
    for (int32_t c = 0; c < n; ++c) {
      const int32_t at = r * AUTO_MESH_STRIDE + c;
      PutFloat(bytes, X_AT + 4 * size_t(at), mesh.movedX[at] / w);
      PutFloat(bytes, Y_AT + 4 * size_t(at), mesh.movedY[at] / h);
    }
  }
  return ProfileReplaceFile(path, bytes);
}
