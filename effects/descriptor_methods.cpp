/*
 * Lets scripts run the descriptor effects and the curve shift. A row of kRows ties a dispatch id
 * to its argument types and a handler, which makes a command for the server's document, fills its
 * fields from the argument slots and passes it to AutoRunCommand. For the descriptor effects the
 * slots must follow the order in which Commit records the values, or a replayed call would fill
 * the wrong fields. The curve shift instead takes several calls that share staging buffers in the
 * server: begin, entries, then run.
 */
#include "effects/descriptor_methods.h"

#include <cstring>
#include <new>

#include "automation/auto_errors.h"
#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "document/commands/auto_protocol.h"
#include "effects/curve_shift_effect.h"
#include "effects/descriptor_effects.h"

namespace {

// The values a call gives go into the fields as they are: the effects hold them where they
// map them. One left out keeps what the constructor gave.
bool Given(const CAutomationServer& server, int index) {
  // A set bit marks an argument left out: with a mask of 4, index 2 is missing and 0 and 1 are
  // given.
  return (server.MissingMask() & (1u << index)) == 0;
}

void Take(const CAutomationServer& server, const AutoArgs& args, int slot, int32_t* field) {
  // The count is tested first, so a call with fewer arguments never has a slot read beyond its
  // end.
  if (slot < args.Count() && Given(server, slot)) *field = args.Int(slot);
}

void PageCurl(CAutomationServer& server, AutoArgs& args) {
  // The nothrow new can give null and the next lines use the pointer at once, so AutoMade must not
  // return in that case.
  auto* command = AutoMade(new (std::nothrow) CEffect12142(server.RequireDocument()));
  int32_t* fields[5] = {&command->corner, &command->direction, &command->widthPercent,
                        &command->heightPercent, &command->second};
  for (int slot = 0; slot < 5; ++slot) Take(server, args, slot, fields[slot]);
  // Each colour takes five slots, hence the starts at 5 and 10.
  command->firstColour = AutoColourFor(command, args, 5, AUTO_LAB_KEPT);
  command->secondColour = AutoColourFor(command, args, 10, AUTO_LAB_KEPT);
  AutoRunCommand(server, command);
}

// Without a seed the smear takes the new command's own.
void Smear(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMade(new (std::nothrow) CEffect12130(server.RequireDocument()));
  Take(server, args, 0, &command->amount);
  Take(server, args, 1, &command->strength);
  Take(server, args, 2, &command->angle);
  Take(server, args, 3, &command->seed);
  AutoRunCommand(server, command);
}

// Without a seed the streaks take the new command's own.
void FlowStreaks(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMade(new (std::nothrow) CEffect12144(server.RequireDocument()));
  for (int slot = 0; slot < 5; ++slot) Take(server, args, slot, &command->value[slot]);
  // Take writes a signed field, so the seed passes through a copy. With slot 5 left out, the two
  // casts give back the command's own seed unchanged.
  int32_t seed = int32_t(command->seed);
  Take(server, args, 5, &seed);
  command->seed = uint32_t(seed);
  AutoRunCommand(server, command);
}

void Cells(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMade(new (std::nothrow) CEffect12132(server.RequireDocument()));
  Take(server, args, 0, &command->cellWidth);
  Take(server, args, 1, &command->cellHeight);
  Take(server, args, 2, &command->strength);
  Take(server, args, 3, &command->cellMode);
  AutoRunCommand(server, command);
}

void BellBlur(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMade(new (std::nothrow) CEffect12168(server.RequireDocument()));
  Take(server, args, 0, &command->radius);
  AutoRunCommand(server, command);
}

// The curve shift's values and entries are staged in the server, then run.
void BeginCurveShift(CAutomationServer& server, AutoArgs& args) {
  // The slots are amount, edge mode and direction, read back in that order by CurveShift.
  for (int slot = 0; slot < 3; ++slot) server.CurveValues()[slot] = args.Int(slot);
}

void SetCurveShiftEntry(CAutomationServer& server, AutoArgs& args) {
  const int32_t index = args.Int(0);
  // The index is checked before it reaches the 256-entry block: 255 is the last one accepted, and
  // a missing index is refused too.
  if (!Given(server, 0) || index < 0 || index > 255) AutoThrow(AUTO_ERROR_REFUSED);
  // The cast keeps the low byte, so 300 is stored as 44.
  server.CurveBlock()[index] = uint8_t(args.Int(1));
}

void CurveShift(CAutomationServer& server, AutoArgs&) {
  auto* command = AutoMade(new (std::nothrow) CEffect12112(server.RequireDocument()));
  const int32_t* v = server.CurveValues();
  command->amount = v[0];
  command->edgeMode = v[1];
  command->direction = v[2];
  // Copies all 256 bytes, so the staged block must be at least that long. The staged values are
  // not cleared here.
  std::memcpy(command->curve, server.CurveBlock(), sizeof command->curve);
  AutoRunCommand(server, command);
}

// The VTS names are string literals that the compiler joins, so there must be no commas between
// them.
#define FIVE VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4

const AutoMethodRow kRows[] = {
    {AUTO_ID_EFFECT_12142, "Effect12142", FIVE VTS_COLOUR VTS_COLOUR, AUTO_ARGS_ALWAYS,
     PageCurl},
    {AUTO_ID_EFFECT_12130, "Effect12130", VTS_I4 VTS_I4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, Smear},
    {AUTO_ID_EFFECT_12144, "Effect12144", FIVE VTS_I4, AUTO_ARGS_ALWAYS, FlowStreaks},
    {AUTO_ID_EFFECT_12132, "Effect12132", VTS_I4 VTS_I4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, Cells},
    {AUTO_ID_EFFECT_12168, "Effect12168", VTS_I4, AUTO_ARGS_ALWAYS, BellBlur},
    {AUTO_ID_CURVE_SHIFT_BEGIN, "BeginCurveShift", VTS_I4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS,
     BeginCurveShift},
    {AUTO_ID_CURVE_SHIFT_ENTRY, "SetCurveShiftEntry", VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS,
     SetCurveShiftEntry},
    {AUTO_ID_CURVE_SHIFT, "CurveShift", "", AUTO_ARGS_ALWAYS, CurveShift},
};

#undef FIVE

}  // namespace

void DescriptorEffectsRegisterMethods() { AutoRegisterMethods(kRows); }
