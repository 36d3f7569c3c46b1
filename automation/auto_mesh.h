// The stored mesh of the mesh warp: a square grid of moved nodes in fractions of the area, rows
// running downwards. The automation server stages one from a recorded script; the effect takes
// it over whole.
#pragma once
#include <cstdint>

// Nodes of a row lie 11 apart: at most 11 x 11 nodes, at least 5 x 5.
inline constexpr int32_t AUTO_MESH_STRIDE = 11;
inline constexpr int32_t AUTO_MESH_NODES = AUTO_MESH_STRIDE * AUTO_MESH_STRIDE;
inline constexpr int32_t AUTO_MESH_MIN = 5;

struct MeshGrid {
  int32_t reserved;
  int32_t meshRows;
  int32_t meshColumns;
  float movedX[AUTO_MESH_NODES];  // node (i, j) at i x 11 + j
  float movedY[AUTO_MESH_NODES];
};
