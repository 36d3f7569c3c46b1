/*
 * Binds the script calls for moving, turning, scaling, skewing, flipping and distorting objects to
 * their commands. A handler makes its command on the server, fills it from the call's arguments
 * and passes it to AutoRunCommand. The table at the end ties the dispatch ids to names, parameter
 * lists and handlers, and is registered in one call.
 */
#include "document/commands/object_geometry_methods.h"

#include "automation/auto_methods.h"
#include "document/commands/auto_protocol.h"
#include "document/commands/auto_transform_args.h"
#include "document/commands/object_geometry_commands.h"
#include "document/docclass/image_document.h"

namespace {

// The index passed to args.Int must agree with the parameter list in the table: the point takes 0
// and 1, so the copy flag is 2.
void Move(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMakeOn<CMoveObjectsCommand>(server);
  AutoTakeMove(command, args);
  command->copyFirst = args.Int(2);
  AutoRunCommand(server, command);
}

void Rotate(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMakeOn<CRotateObjectsCommand>(server);
  AutoTakeRotation(command, args);
  command->copyFirst = args.Int(4);
  AutoRunCommand(server, command);
}

// The point takes 0 and 1 and the two doubles 2 and 3, which leaves 4 for antiAlias and 5 for
// copyFirst.
void Scale(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMakeOn<CScaleObjectsCommand>(server);
  AutoTakeScale(command, args);
  command->antiAlias = args.Int(4);
  command->copyFirst = args.Int(5);
  AutoRunCommand(server, command);
}

void Skew(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMakeOn<CSkewObjectsCommand>(server);
  AutoTakeSkew(command, args);
  command->copyFirst = args.Int(3);
  AutoRunCommand(server, command);
}

// One point is two parameters, so it moves the index of what follows by two: the four corners of
// DistortObjects fill 0 to 7.
#define VTS_POINT VTS_I4 VTS_I4

const AutoMethodRow kRows[] = {
    {AUTO_ID_MOVE_OBJECTS, "MoveObjects", VTS_POINT VTS_I4, AUTO_ARGS_ALWAYS, Move},
    {AUTO_ID_ROTATE_OBJECTS, "RotateObjects", VTS_POINT VTS_I4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS,
     Rotate},
    {AUTO_ID_SCALE_OBJECTS, "ScaleObjects", VTS_POINT VTS_R8 VTS_R8 VTS_I4 VTS_I4,
     AUTO_ARGS_ALWAYS, Scale},
    {AUTO_ID_DISTORT_OBJECTS, "DistortObjects",
     VTS_POINT VTS_POINT VTS_POINT VTS_POINT VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS,
     AutoTakeAndRun<CDistortObjectsCommand, AutoTakeCorners>},
    {AUTO_ID_SKEW_OBJECTS, "SkewObjects", VTS_I4 VTS_I4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, Skew},
    {AUTO_ID_FLIP_OBJECTS_VERTICAL, "FlipObjectsVertical", "", 0,
     AutoRunPlain<CFlipObjectsVerticalCommand>},
    {AUTO_ID_FLIP_OBJECTS_HORIZONTAL, "FlipObjectsHorizontal", "", 0,
     AutoRunPlain<CFlipObjectsHorizontalCommand>},
    {AUTO_ID_FREE_TRANSFORM_OBJECTS, "FreeTransformObjects",
     VTS_POINT VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I4, AUTO_ARGS_ALWAYS,
     AutoTakeAndRun<CFreeTransformObjectsCommand, AutoTakeMatrix>},
};

}  // namespace

void ObjectGeometryRegisterMethods() { AutoRegisterMethods(kRows); }
