#include "document/commands/path_methods.h"

#include <memory>
#include <new>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "document/commands/auto_protocol.h"
#include "document/commands/path_command.h"
#include "document/commands/path_general_commands.h"
#include "document/commands/path_library_commands.h"
#include "document/paths/path_collection.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/normalize.h"
#include "geometry/paths/path_points.h"

namespace {

// The path a script is building: the count its first call announced and the nodes so far.
struct PathStaging {
  int32_t expected = -1;  // -1: no path begun
  std::vector<GeoPoint> points;
  std::vector<uint8_t> types;
};
PathStaging g_path;

void BeginPath(CAutomationServer&, AutoArgs& args) {
  const int32_t count = args.Int(0);
  if (count < 0 || count > PATH_FILE_MAX_NODES) AutoThrow(AUTO_ERROR_REFUSED);
  g_path = PathStaging();
  g_path.expected = count;
  g_path.points.reserve(size_t(count));
  g_path.types.reserve(size_t(count));
}

// A node: x, y counted downwards, the closed bit, the node kind and the segment kind. A played
// node is not selected, and every node but a control point shows its mark.
void PathNode(CAutomationServer&, AutoArgs& args) {
  const int32_t closed = args.Int(2), kind = args.Int(3), role = args.Int(4);
  if (g_path.expected < 0 || int32_t(g_path.types.size()) >= g_path.expected || closed < 0 ||
      closed > 1 || kind < 0 || kind > 2 || role < 0 || role > 3) {
    AutoThrow(AUTO_ERROR_REFUSED);
  }
  uint8_t type = uint8_t(role << 6 | kind << NODE_KIND_SHIFT | closed * NODE_CLOSED);
  if (!NodeIsControl(type)) type |= NODE_MARKED;
  g_path.points.push_back(GeoPoint{args.Int(0), args.Int(1)});
  g_path.types.push_back(type);
}

// A node the replay factors would take past overflow refuses the call.
void EndPath(CAutomationServer& server, AutoArgs&) {
  PathStaging staged = std::move(g_path);
  g_path = PathStaging();
  if (staged.expected < 0 || int32_t(staged.types.size()) != staged.expected)
    AutoThrow(AUTO_ERROR_REFUSED);
  CImageDocument* doc = server.RequireDocument();
  const int n = int(staged.types.size());
  // Nodes that a script wrote in no valid order are brought into one before anyone reads them.
  const int count = PathNormalize(staged.types.data(), staged.points.data(), n);
  // Each node within a quarter of the 32-bit range, so that the span of two nodes and the
  // margin the path's bounds take stay in it.
  constexpr int32_t kNodeMargin = INT32_MAX - INT32_MAX / 4;
  if (!AutoScriptPointsFit(doc, staged.points.data(), size_t(count), 1, kNodeMargin))
    AutoThrow(AUTO_ERROR_REFUSED);
  std::unique_ptr<CPathPoints> path(
      new (std::nothrow) CPathPoints(count, staged.points.data(), staged.types.data()));
  if (!path || (count > 0 && !path->points)) AutoThrowMemory(__FILE__, __LINE__);
  auto* command = AutoMade(new (std::nothrow) CPathCopyCommand(doc, path.get()));
  AutoRunCommand(server, command, server.GetRunFlags() | RUN_NO_UNDO);
}

// The two curve-fitting values, each 1 to 10.
void PathFromMask(CAutomationServer& server, AutoArgs& args) {
  const int32_t first = args.Int(0), second = args.Int(1);
  if (first < 1 || first > 10 || second < 1 || second > 10) AutoThrow(AUTO_ERROR_REFUSED);
  // The paths traced go into the current collection, which the path tool made when the call
  // was recorded: a played script makes it as the tool did.
  CImageDocument* document = server.RequireDocument();
  PathsCurrentOrMade(document);
  AutoRunCommand(server, AutoMade(new (std::nothrow) CPathCommand293(document, first, second)));
}

// A played delete-file flag is asked about before a file goes.
void DeletePath(CAutomationServer& server, AutoArgs& args) {
  AutoRunCommand(server, AutoMade(new (std::nothrow)
                                      CPathCommand289(server.RequireDocument(), args.Int(0) != 0)));
}

void PathToMask(CAutomationServer& server, AutoArgs& args) {
  AutoRunCommand(server, AutoMade(new (std::nothrow) CPathRenderCommand(
                             server.RequireDocument(), args.Int(0) != 0)));
}

void OpenPaths(CAutomationServer& server, AutoArgs& args) {
  AutoRunCommand(server, AutoMade(new (std::nothrow) CPathLibraryCommand6558(
                             server.RequireDocument(), args.Text(0))));
}

void SavePaths(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMade(new (std::nothrow) CPathLibraryCommand285(server.RequireDocument()));
  command->fileName = args.Text(0);
  AutoRunCommand(server, command);
}

void NewPaths(CAutomationServer& server, AutoArgs&) {
  AutoRunCommand(server, AutoMade(new (std::nothrow) CPathLibraryCommand296(server.RequireDocument())));
}

const AutoMethodRow kRows[] = {
    {AUTO_ID_PATH_BEGIN, "BeginPath", VTS_I4, AUTO_ARGS_ALWAYS, BeginPath},
    {AUTO_ID_PATH_NODE, "PathNode", VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS,
     PathNode},
    {AUTO_ID_PATH_END, "EndPath", "", AUTO_ARGS_ALWAYS, EndPath},
    {AUTO_ID_PATH_DELETE, "DeletePath", VTS_I4, AUTO_ARGS_ALWAYS, DeletePath},
    {AUTO_ID_PATH_FROM_MASK, "PathFromMask", VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, PathFromMask},
    {AUTO_ID_PATH_TO_MASK, "PathToMask", VTS_I4, AUTO_ARGS_ALWAYS, PathToMask},
    {AUTO_ID_PATH_OPEN, "OpenPaths", VTS_BSTR, AUTO_ARGS_ALWAYS, OpenPaths},
    {AUTO_ID_PATH_SAVE, "SavePaths", VTS_BSTR, AUTO_ARGS_ALWAYS, SavePaths},
    {AUTO_ID_PATH_NEW, "NewPaths", "", AUTO_ARGS_ALWAYS, NewPaths},
};

}  // namespace

void PathRegisterMethods() { AutoRegisterMethods(kRows); }
