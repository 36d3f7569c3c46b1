#include "tools/stroke_methods.h"

#include <new>
#include <string>

#include "automation/auto_arguments.h"
#include "automation/auto_errors.h"
#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "document/commands/auto_protocol.h"
#include "document/commands/fill_tool_command.h"
#include "document/commands/path_stroke_commands.h"
#include "document/commands/stroke_command.h"
#include "document/commands/stroke_settings.h"
#include "platform/base/codepage.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/nib_rec.h"
#include "tools/color_replace_apply.h"
#include "tools/path_stamp_methods.h"
#include "tools/tool_base.h"
#include "tools/tool_images.h"
#include "tools/tool_settings.h"
#include "tools/tool_state.h"

namespace {

constexpr int MASK_MODE_FIRST = 33275;

// The tool state the played settings go into, the server's tool painting with it; the seed for
// the next stroke; the stroke being played.
ToolState g_scriptState;
int32_t g_scriptSeed = 0;
CStrokeCommand* g_scriptStroke = nullptr;

// The server's tool of the id with the script state, loaded anew when the tool changes.
ToolState* ScriptState(CAutomationServer& server, int toolId) {
  server.RequireDocument();
  server.UseTool(toolId);
  CToolBase* tool = server.Tool();
  if (!tool) AutoThrow(AUTO_ERROR_NO_DOCUMENT);
  if (g_scriptState.toolId != toolId || tool->m_toolState != &g_scriptState) {
    ToolStateFreeImages(&g_scriptState);
    g_scriptState = {};
    g_scriptState.toolId = toolId;
    ToolStateLoad(&g_scriptState, 0);
    // The pen's pressure options are the program's, as the recorded stroke painted with them.
    ToolDefaultsLoad(&g_scriptState);
  }
  // The shapes fill with the fill the script sets, not the program's current one; the server
  // keeps it, as the view keeps the one the tool takes otherwise.
  if (tool->m_ctx) CtxSetFill(tool->m_ctx, server.Fill());
  return &g_scriptState;
}

// The state of the server's tool for the calls inside a stroke's group.
ToolState* CurrentScriptState(CAutomationServer& server) {
  if (!server.Tool() || server.Tool()->m_toolState != &g_scriptState)
    AutoThrow(AUTO_ERROR_SEQUENCE);
  return &g_scriptState;
}

// The server's tool takes the script state; the image stamp, whose engine takes a state only
// when it is refreshed, is refreshed, so that every call of a stroke's group reaches its engine.
void Applied(CAutomationServer& server) {
  server.Tool()->OnApplyState(&g_scriptState);
  if (g_scriptState.toolId == TOOL_IMAGE_STAMP) server.Tool()->OnRefresh(&g_scriptState);
}

// The image stamp's sheet from the recorded path, read anew when it is another path or none
// is loaded.
void StampSheet(ToolState* state, const std::string& path) {
  if (state->image34531 && path == state->imagePath34531) return;
  lstrcpynA(state->imagePath34531, path.c_str(), sizeof state->imagePath34531);
  Image34531Load(state, 0);
}

void StrokeSettings(CAutomationServer& server, AutoArgs& args, DISPID id) {
  const StrokeSettingsRow* row = StrokeSettingsRowById(id);
  ToolState* state = ScriptState(server, row->toolId);
  int32_t values[STROKE_SETTINGS_MAX_VALUES] = {};
  const int first = row->args == STROKE_ARGS_STAMP ? 1 : 0;
  if (first) StampSheet(state, args.Text(0));
  // The values up to the first one the call left out.
  int given = 0;
  for (int i = first; i < args.Count() && i - first < STROKE_SETTINGS_MAX_VALUES; ++i) {
    values[i - first] = args.Int(i);
    if (given == i - first && !(server.MissingMask() & (1u << i))) ++given;
  }
  const int mode = StrokeSettingsApply(*row, state, values, given);
  if (mode >= 0) {
    if (const AutoServerHooks& hooks = AutoServerHooksOf(); hooks.setMaskMode)
      hooks.setMaskMode(MASK_MODE_FIRST + mode);
  }
  Applied(server);
}

template <DISPID ID>
void Settings(CAutomationServer& server, AutoArgs& args) {
  StrokeSettings(server, args, ID);
}

// The image file a played call names becomes the state's: `read` reads it (a new image or
// null) into `image` and the name into `field`, unless `held` says the state holds it already.
// A name that reads as no image (a script of an older version kept the file name alone)
// leaves the state's own. Whether the state holds the named file's image.
template <class Read>
bool TakeNamedFile(const std::string& path, bool held, char* field, ImageHeader** image,
                   Read read) {
  if (path.empty()) return false;
  if (held) return true;
  ImageHeader* taken = read(path.c_str());
  if (!taken) return false;
  ImgFree(*image);
  *image = taken;
  lstrcpynA(field, path.c_str(), TOOL_PATH_CHARS);
  return true;
}

// An image nib is read from the entry of the image file the call names, so that the stroke
// paints with the nib it was painted with whichever nib the settings hold.
void NibShape(CAutomationServer& server, AutoArgs& args) {
  ToolState* s = CurrentScriptState(server);
  const std::string& path = args.Text(0);
  const int entry = args.Int(1);
  s->nib.nibShape = args.Int(2);
  s->nib.roundness = int16_t(args.Int(3));
  s->nib.angle = int16_t(args.Int(4));
  const bool held = path == s->nibLibraryPath && entry == s->nibEntryToLoad && s->nibImage;
  if (ToolStateGetAttr7101(s) == NIB_IMAGE &&
      TakeNamedFile(path, held, s->nibLibraryPath, &s->nibImage,
                    [entry](LPCSTR file) { return NibReadImage(file, entry); })) {
    // Read from a file as a library's nib is: not kept among the tool's own yet.
    s->nibEntryToLoad = entry;
    s->nibEntry = -1;
  } else {
    s->nibEntry = entry;
  }
  Applied(server);
}

void NibValues(CAutomationServer& server, AutoArgs& args) {
  ToolState* s = CurrentScriptState(server);
  s->nib.softness = args.Int(0);
  s->nib.spacing = args.Int(1);
  s->nib.scatter = args.Int(2);
  s->nib.bristles = args.Int(3);
  ToolStateSetValue1(s, args.Int(4));
  ToolStateSetValue2(s, args.Int(5));
  ToolStateSetValue3(s, args.Int(6));
  Applied(server);
}

// The nib's texture file, read anew when it is another one than the state holds.
void Texture(CAutomationServer& server, AutoArgs& args) {
  ToolState* s = CurrentScriptState(server);
  const std::string& path = args.Text(0);
  TakeNamedFile(path, path == s->nib.texturePath && s->nib.textureImage, s->nib.texturePath,
                &s->nib.textureImage, BrushTextureRead);
  s->nib.textureCoreDepth = args.Int(1);
  Applied(server);
}

void Tolerances(CAutomationServer& server, AutoArgs& args) {
  ToolState* s = CurrentScriptState(server);
  ToolStateSetToleranceMode(s, args.Int(0));
  ToolStateSetTolerance(s, args.Int(1));
  ToolStateSetTolerance2(s, args.Int(2));
  ToolStateSetTolerance3(s, args.Int(3));
  ToolStateSetTolerance4(s, args.Int(4));
  Applied(server);
}

void ToolBlock(CAutomationServer& server, AutoArgs& args) {
  int32_t values[STROKE_OPTION_VALUES];
  for (int i = 0; i < STROKE_OPTION_VALUES; ++i) values[i] = args.Int(i);
  StrokeOptionsApply(CurrentScriptState(server), values);
  Applied(server);
}

void Seed(CAutomationServer&, AutoArgs& args) { g_scriptSeed = args.Int(0); }

// The first point opens the stroke on the server's tool.
void BeginStroke(CAutomationServer& server, AutoArgs& args, int first) {
  CImageDocument* doc = server.RequireDocument();
  if (!server.Tool()) AutoThrow(AUTO_ERROR_NO_DOCUMENT);
  delete g_scriptStroke;
  g_scriptStroke = AutoMade(new (std::nothrow) CStrokeCommand(doc, server.Tool(), nullptr));
  g_scriptStroke->seed = g_scriptSeed;
  g_scriptSeed = 0;
  g_scriptStroke->AddPointEx(
      {args.Int(first), args.Int(first + 1), args.Int(first + 2), args.Int(first + 3)}, 0);
}

void StrokeBegin(CAutomationServer& server, AutoArgs& args) { BeginStroke(server, args, 0); }
// The clone family's first point leads with where its dab read from.
void StrokeBeginClone(CAutomationServer& server, AutoArgs& args) {
  BeginStroke(server, args, 2);
  g_scriptStroke->sourceSet = 1;
  g_scriptStroke->sourcePoint = {args.Int(0), args.Int(1)};
}

void StrokePoint(CAutomationServer&, AutoArgs& args) {
  if (!g_scriptStroke) AutoThrow(AUTO_ERROR_SEQUENCE);
  g_scriptStroke->AddPointEx({args.Int(0), args.Int(1), args.Int(2), args.Int(3)}, 0);
}

void StrokeEnd(CAutomationServer& server, AutoArgs&) {
  CStrokeCommand* command = g_scriptStroke;
  g_scriptStroke = nullptr;
  if (!command) AutoThrow(AUTO_ERROR_SEQUENCE);
  // The figure of a recorded path stamp placement is stamped, not painted where it lies.
  if (PathStampPending()) return PathStampEndStroke(server, command);
  // A point the replay factors would take past overflow refuses the stroke.
  AutoRefuseUnless(command->ScriptPointsFit(), command);
  if (!AutoRunCommand(server, command)) AutoThrow(AUTO_ERROR_REFUSED);
}

// A stroke along a shape the command works out runs at once on the server's tool, with the
// settings and the seed the calls before it gave.
void RunShapeStroke(CAutomationServer& server, CStrokeCommand* command) {
  command->seed = g_scriptSeed;
  g_scriptSeed = 0;
  if (!AutoRunCommand(server, command)) AutoThrow(AUTO_ERROR_REFUSED);
}

CToolBase* ShapeStrokeTool(CAutomationServer& server) {
  server.RequireDocument();
  CToolBase* tool = server.Tool();
  if (!tool) AutoThrow(AUTO_ERROR_REFUSED);
  if (tool->m_toolState == &g_scriptState) Applied(server);
  return tool;
}

void StrokeCurrentPath(CAutomationServer& server, AutoArgs&) {
  CToolBase* tool = ShapeStrokeTool(server);
  RunShapeStroke(server, AutoMade(new (std::nothrow) CCurrentPathStrokeCommand(
                             server.RequireDocument(), tool, nullptr)));
}

// The mode: 0 on the mask's outline, 1 inside it, 2 outside it.
void StrokeMaskOutline(CAutomationServer& server, AutoArgs& args) {
  const int32_t mode = args.Int(0);
  if (mode < OUTLINE_STROKE_ON || mode > OUTLINE_STROKE_OUTSIDE) AutoThrow(AUTO_ERROR_REFUSED);
  CToolBase* tool = ShapeStrokeTool(server);
  RunShapeStroke(server, AutoMade(new (std::nothrow) CMaskOutlineStrokeCommand(
                             server.RequireDocument(), tool, nullptr, mode)));
}

void FillToolSettings(CAutomationServer& server, AutoArgs& args) {
  ToolState* s = ScriptState(server, TOOL_FILL);
  ToolStateSetAttr7102(s, args.Int(0));
  ToolStateSetMergeModeId(s, 6350 + args.Int(1));
  Applied(server);
}

void FillAtPoint(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  ToolState* s = ScriptState(server, TOOL_FILL);
  (void)s;
  auto* command = AutoMade(
      new (std::nothrow) CToolCommand34525(doc, server.Tool(), args.Int(0), args.Int(1)));
  AutoRefuseUnless(AutoScriptPointFits(doc, command->point.x, command->point.y), command);
  command->antiAlias = args.Int(2);
  if (!AutoRunCommand(server, command)) AutoThrow(AUTO_ERROR_REFUSED);
}

void ColorFill(CAutomationServer& server, AutoArgs&) {
  CImageDocument* doc = server.RequireDocument();
  auto* command = AutoMade(new (std::nothrow) CColorFillCommand(doc, server.GetView()));
  if (!AutoRunCommand(server, command)) AutoThrow(AUTO_ERROR_REFUSED);
}

#define VTS_I4X4 VTS_I4 VTS_I4 VTS_I4 VTS_I4
#define VTS_NIB VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4
#define VTS_BRUSH VTS_NIB VTS_I4 VTS_I4 VTS_I4 VTS_I4

const AutoMethodRow kRows[] = {
    {58, "StrokeBegin", VTS_I4X4, AUTO_ARGS_ALWAYS, StrokeBegin},
    {59, "StrokePoint", VTS_I4X4, AUTO_ARGS_ALWAYS, StrokePoint},
    {60, "StrokeEnd", "", AUTO_ARGS_ALWAYS, StrokeEnd},
    {201, "StrokeBeginClone", VTS_I4 VTS_I4 VTS_I4X4, AUTO_ARGS_ALWAYS, StrokeBeginClone},
    {190, "PolygonMaskSettings", VTS_I4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, Settings<190>},
    {191, "ColorMaskSettings", VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, Settings<191>},
    {192, "MaskBrushSettings", VTS_I4 VTS_NIB VTS_I4, AUTO_ARGS_ALWAYS, Settings<192>},
    {193, "RestoreBrushSettings", VTS_NIB VTS_I4, AUTO_ARGS_ALWAYS, Settings<193>},
    {194, "BrushSettings34516", VTS_NIB VTS_I4, AUTO_ARGS_ALWAYS, Settings<194>},
    {264, "ColorReplaceSettings", VTS_NIB VTS_I4, AUTO_ARGS_ALWAYS, Settings<264>},
    {195, "LineSettings", VTS_NIB, AUTO_ARGS_ALWAYS, Settings<195>},
    {197, "PolygonSettings", VTS_NIB VTS_I4, AUTO_ARGS_ALWAYS, Settings<197>},
    {198, "PaintBrushSettings", VTS_BRUSH VTS_I4, AUTO_ARGS_ALWAYS, Settings<198>},
    {199, "EffectBrushSettings", VTS_BRUSH VTS_I4, AUTO_ARGS_ALWAYS, Settings<199>},
    {200, "CloneBrushSettings", VTS_BRUSH VTS_I4, AUTO_ARGS_ALWAYS, Settings<200>},
    {270, "ImageStampSettings", VTS_PSTR VTS_I4 VTS_I4X4 VTS_I4X4, AUTO_ARGS_ALWAYS,
     Settings<270>},
    {299, "ObjectBrushSettings", VTS_NIB VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, Settings<299>},
    {334, "LassoMaskSettings", VTS_I4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, Settings<334>},
    {144, "NibShape", VTS_PSTR VTS_I4X4, AUTO_ARGS_ALWAYS, NibShape},
    {145, "NibValues", VTS_I4X4 VTS_I4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, NibValues},
    {140, "Texture", VTS_PSTR VTS_I4, AUTO_ARGS_ALWAYS, Texture},
    {159, "Tolerances", VTS_I4X4 VTS_I4, AUTO_ARGS_ALWAYS, Tolerances},
    {181, "ToolBlock", VTS_I4X4 VTS_I4X4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, ToolBlock},
    {274, "StrokeSeed", VTS_I4, AUTO_ARGS_ALWAYS, Seed},
    {AUTO_ID_STROKE_CURRENT_PATH, "StrokeCurrentPath", "", AUTO_ARGS_ALWAYS, StrokeCurrentPath},
    {AUTO_ID_STROKE_MASK_OUTLINE, "StrokeMaskOutline", VTS_I4, AUTO_ARGS_ALWAYS,
     StrokeMaskOutline},
    {261, "FillToolSettings", VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, FillToolSettings},
    {158, "FillAtPoint", VTS_I4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, FillAtPoint},
    {88, "ColorFill", "", AUTO_ARGS_ALWAYS, ColorFill},
};

}  // namespace

void ToolsRegisterMethods() { AutoRegisterMethods(kRows); }

void ToolScriptStateEnd(const CToolBase* tool) {
  if (tool->m_toolState != &g_scriptState) return;
  ToolStateFreeImages(&g_scriptState);
  g_scriptState = {};
}

ToolState* ToolScriptState(CAutomationServer& server, int toolId) {
  return ScriptState(server, toolId);
}
