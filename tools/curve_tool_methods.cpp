#include "tools/curve_tool_methods.h"

#include <new>
#include <vector>

#include "automation/auto_arguments.h"
#include "automation/auto_errors.h"
#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/recording_driver.h"
#include "document/commands/auto_protocol.h"
#include "document/commands/curve_tool_command.h"
#include "document/tool_ids.h"
#include "geometry/paths/path_points.h"
#include "tools/stroke_methods.h"
#include "tools/tool_base.h"
#include "tools/tool_state.h"

namespace {

// The curve being played: the count its begin call announced and the nodes so far (script
// coordinates, which the command turns into image pixels).
struct ScriptCurve {
  int announced = -1;  // -1: no curve open
  std::vector<GeoPoint> points;
  std::vector<uint8_t> types;
};
ScriptCurve g_curve;

void CurveSettings(CAutomationServer& server, AutoArgs& args) {
  ToolState* s = ToolScriptState(server, TOOL_CURVE);
  ToolStateSetSize(s, args.Int(0));
  ToolStateSetAttr7108(s, args.Int(1));
  ToolStateSetAttr7109(s, args.Int(2));
  ToolStateSetAttr7101(s, args.Int(3));
  ToolStateSetAttr7102(s, args.Int(4));
  ToolStateSetAttr7122(s, args.Int(5));
  ToolStateSetMergeModeId(s, MERGE_NAME_NORMAL + args.Int(6));
  s->asObject = args.Int(7);
  // A script of an older version leaves the spacing out: it stays as the settings have it.
  if (!(server.MissingMask() & (1u << 8))) s->nib.spacing = args.Int(8);
  server.Tool()->OnApplyState(s);
}

void CurveBegin(CAutomationServer& server, AutoArgs& args) {
  server.RequireDocument();
  const int count = args.Int(0);
  if (count < 0) AutoThrow(AUTO_ERROR_REFUSED);
  g_curve = {};
  g_curve.announced = count;
}

void CurveNode(CAutomationServer&, AutoArgs& args) {
  if (g_curve.announced < 0) AutoThrow(AUTO_ERROR_SEQUENCE);
  // No more nodes than the begin call announced.
  if (int(g_curve.points.size()) >= g_curve.announced) AutoThrow(AUTO_ERROR_REFUSED);
  g_curve.points.push_back({args.Int(0), args.Int(1)});
  g_curve.types.push_back(
      uint8_t(((args.Int(2) & 1) << 3) | ((args.Int(3) & 3) << 4) | ((args.Int(4) & 3) << 6)));
}

void CurveEnd(CAutomationServer& server, AutoArgs&) {
  ScriptCurve curve = std::move(g_curve);
  g_curve = {};
  if (curve.announced < 0) AutoThrow(AUTO_ERROR_SEQUENCE);
  if (int(curve.points.size()) != curve.announced) AutoThrow(AUTO_ERROR_REFUSED);
  CImageDocument* doc = server.RequireDocument();
  // A node the replay factors would take past overflow refuses the curve.
  if (!AutoScriptPointsFit(doc, curve.points.data(), curve.points.size()))
    AutoThrow(AUTO_ERROR_REFUSED);
  ToolState* s = ToolScriptState(server, TOOL_CURVE);
  server.Tool()->OnRefresh(s);
  const CPathPoints path(curve.announced, curve.points.data(), curve.types.data());
  if (path.count != curve.announced) AutoThrowMemory(__FILE__, __LINE__);
  auto* command = AutoMade(new (std::nothrow) CToolCommand34519(doc, server.Tool(), path));
  if (!AutoRunCommand(server, command)) AutoThrow(AUTO_ERROR_REFUSED);
}

#define VTS_I4X4 VTS_I4 VTS_I4 VTS_I4 VTS_I4

const AutoMethodRow kRows[] = {
    {AUTO_ID_CURVE_SETTINGS, "CurveSettings", VTS_I4X4 VTS_I4X4 VTS_I4, AUTO_ARGS_ALWAYS,
     CurveSettings},
    {AUTO_ID_CURVE_BEGIN, "CurveBegin", VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, CurveBegin},
    {AUTO_ID_CURVE_NODE, "CurveNode", VTS_I4X4 VTS_I4, AUTO_ARGS_ALWAYS, CurveNode},
    {AUTO_ID_CURVE_END, "CurveEnd", "", AUTO_ARGS_ALWAYS, CurveEnd},
};

}  // namespace

void CurveToolRegisterMethods() { AutoRegisterMethods(kRows); }
