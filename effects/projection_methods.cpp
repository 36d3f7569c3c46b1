/*
 * Replays recorded automation calls as effect commands. Each handler reads its arguments by
 * position, and the rows pair a dispatch id and argument types with the handler. Cube and Quad
 * build and run a command from one call, while the mesh is gathered in the server's pending mesh
 * by BeginMesh and SetMeshNode before Mesh runs it, so those calls have to keep that order.
 */
#include "effects/projection_methods.h"

#include <new>

#include "automation/auto_methods.h"
#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "document/commands/auto_protocol.h"
#include "effects/projection_effects.h"

namespace {

// The values go into the fields as they come, unchecked; the effects refuse what they cannot
// draw.
void Cube(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMade(new (std::nothrow) CEffect12171(server.RequireDocument()));
  command->turn = args.Int(0);
  command->tilt = args.Int(1);
  command->face = args.Int(2);
  command->fitToArea = args.Int(3);
  AutoRunCommand(server, command);
}

// The corners in the frame a replay uses.
void Quad(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMade(new (std::nothrow) CEffect12172(server.RequireDocument()));
  // Corner i takes arguments 2i and 2i + 1, so corner 3 reads 6 and 7 and the integer flag follows
  // at 8, as the row's eight reals and one integer lay out.
  for (int i = 0; i < 4; ++i) {
    command->cornerX[i] = float(args.Real(2 * i));
    command->cornerY[i] = float(args.Real(2 * i + 1));
  }
  command->fitToArea = args.Int(8);
  command->dragMode = 16;
  command->referenceSize = FX_QUAD_REFERENCE;
  AutoRunCommand(server, command);
}

void BeginMesh(CAutomationServer& server, AutoArgs& args) {
  server.PendingMesh().meshRows = args.Int(0);
  server.PendingMesh().meshColumns = args.Int(1);
}

// A node outside the 11 x 11 planes is refused.
void SetMeshNode(CAutomationServer& server, AutoArgs& args) {
  const int32_t i = args.Int(0), j = args.Int(1);
  if (i < 0 || i >= AUTO_MESH_STRIDE || j < 0 || j >= AUTO_MESH_STRIDE)
    AutoThrow(AUTO_ERROR_REFUSED);
  MeshGrid& mesh = server.PendingMesh();
  // Rows are 11 apart: node (2, 3) is element 2 * 11 + 3 = 25. Both indexes are checked above,
  // since (0, 11) would otherwise land on node (1, 0).
  mesh.movedX[i * AUTO_MESH_STRIDE + j] = float(args.Real(2));
  mesh.movedY[i * AUTO_MESH_STRIDE + j] = float(args.Real(3));
}

void Mesh(CAutomationServer& server, AutoArgs&) {
  auto* command = AutoMade(new (std::nothrow) CEffect12118(server.RequireDocument()));
  command->mesh = server.PendingMesh();
  AutoRunCommand(server, command);
}

const AutoMethodRow kRows[] = {
    {AUTO_ID_EFFECT_12171, "Effect12171", VTS_I4 VTS_I4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, Cube},
    {AUTO_ID_EFFECT_12172, "Effect12172",
     VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I4, AUTO_ARGS_ALWAYS, Quad},
    {AUTO_ID_MESH_BEGIN, "BeginMesh", VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, BeginMesh},
    {AUTO_ID_MESH_NODE, "SetMeshNode", VTS_I4 VTS_I4 VTS_R8 VTS_R8, AUTO_ARGS_ALWAYS,
     SetMeshNode},
    {AUTO_ID_MESH, "MeshWarp", "", AUTO_ARGS_ALWAYS, Mesh},
};

}  // namespace

void ProjectionEffectsRegisterMethods() { AutoRegisterMethods(kRows); }
