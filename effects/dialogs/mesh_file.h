// The mesh warp's files: one mesh of 980 bytes, little-endian, its nodes kept as fractions of
// the area it was made over, so that a mesh read over another area takes that area's size.
// Layout: i32 kind (0), i32 columns, i32 rows, 121 f32 x at 12 and 121 f32 y at 496, node
// (row r, column c) at entry r x 11 + c; entries past the mesh's size carry nothing.
#pragma once
#include <cstddef>
#include <string>

struct MeshGrid;

inline constexpr size_t MESH_FILE_BYTES = 980;

enum MeshFileResult {
  MESH_FILE_OK,
  MESH_FILE_MISSING,  // no file, or not one that can be read
  MESH_FILE_DAMAGED,  // not 980 bytes, a size outside 5..11, rows unlike columns, a value
                      // that is not a finite number
};

// The file's mesh into `mesh`, its x multiplied by `w` and y by `h`; the mesh is left as it
// was unless the answer is MESH_FILE_OK.
MeshFileResult MeshFileRead(const std::string& path, float w, float h, MeshGrid* mesh);
// The mesh, its x divided by `w` and y by `h`, as the whole file at `path`: written beside it
// and renamed over it, so that a failed write leaves the file before it as it was. False when
// it could not be written or the mesh's size is outside 5..11.
bool MeshFileWrite(const std::string& path, const MeshGrid& mesh, float w, float h);
