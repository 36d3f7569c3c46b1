/*
 * Gives scripts the calls that the two lighting effects record. The lighting takes a sequence: a
 * begin call stores the count, element calls fill the pending state, and the run call moves that
 * state into a new command and runs it. The glow needs one call, which builds its command straight
 * from the arguments.
 */
#include "effects/lighting_methods.h"

#include <new>

#include "automation/auto_errors.h"
#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "document/commands/auto_protocol.h"
#include "effects/lighting_effects.h"

namespace {

// The lighting a script builds call by call: the count of the first call, the elements filled
// by the calls after it, run by the last. One script plays at a time, on the GUI thread.
struct PendingLighting {
  int32_t count = -1;  // no lighting begun
  FxElementShared shared = {};
  FxElementRec elements[FX_MAX_ELEMENTS] = {};
};
PendingLighting g_pendingLighting;

// Bit n of the mask stands for argument n, so a mask of 4 means that argument 2 was left out.
bool Given(const CAutomationServer& server, int index) {
  return (server.MissingMask() & (1u << index)) == 0;
}

void BeginLighting(CAutomationServer& server, AutoArgs& args) {
  const int32_t count = args.Int(0);
  // The checks come before the reset, so a refused call leaves a lighting already begun as it was.
  // A count of 0 is accepted.
  if (!Given(server, 0) || count < 0 || count > FX_MAX_ELEMENTS) AutoThrow(AUTO_ERROR_REFUSED);
  // Clears the elements and shared values too, so nothing from an earlier sequence shows through
  // in an element that is not set.
  g_pendingLighting = {};
  g_pendingLighting.count = count;
}

// Index, place x and y, kind, extent, angle, levels 1 to 5, the four shared values, red, green,
// blue.
void SetLightingElement(CAutomationServer& server, AutoArgs& args) {
  PendingLighting& p = g_pendingLighting;
  const int32_t index = args.Int(0);
  // With no lighting begun the count is -1, so the last test refuses every index.
  if (!Given(server, 0) || index < 0 || index >= FX_MAX_ELEMENTS || index >= p.count)
    AutoThrow(AUTO_ERROR_REFUSED);
  FxElementRec& e = p.elements[index];
  e.posX = float(args.Real(1));
  e.posY = float(args.Real(2));
  // The order must match arguments 3 to 14: entry 0 takes argument 3, the kind, and entry 11 takes
  // argument 14. The last four are shared, so the latest element call decides them.
  int32_t* fields[] = {&e.kind,   &e.extent, &e.angle,  &e.level1,
                       &e.level2, &e.level3, &e.level4, &e.level5,
                       &p.shared.sharedLevel3, &p.shared.source, &p.shared.sharedLevel1,
                       &p.shared.sharedLevel2};
  for (int i = 0; i < 12; ++i) *fields[i] = args.Int(3 + i);
  // Argument 15 is red and 17 is blue, so they are passed in the order blue, green, red.
  e.colour = ClrPlain(CLR_RGB, args.Int(17), args.Int(16), args.Int(15), 0);
  args.Return(index);
}

void Lighting(CAutomationServer& server, AutoArgs&) {
  CImageDocument* document = server.RequireDocument();  // without one, refused as every row is
  PendingLighting& p = g_pendingLighting;
  if (p.count < 0) AutoThrow(AUTO_ERROR_REFUSED);
  auto* command = AutoMade(new (std::nothrow) CEffect12115(document));
  command->elementCount = p.count;
  command->shared = p.shared;
  for (int32_t i = 0; i < p.count; ++i) {
    command->elements[i] = p.elements[i];
    // Points the copied element at the command's shared values instead of the pointer that came
    // with the pending one.
    command->elements[i].sharedRef = &command->shared;
  }
  // Uses up the pending lighting before the run, so another run call is refused until a new begin.
  p.count = -1;
  AutoRunCommand(server, command);
}

void Glow(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMade(new (std::nothrow) CEffect12117(server.RequireDocument()));
  int32_t* fields[] = {&command->glow.centreX, &command->glow.centreY, &command->glow.amount,
                       &command->glow.style};
  // An argument left out keeps the constructor's default, so a call without any uses 33, 33, 100
  // and style 0.
  for (int slot = 0; slot < 4; ++slot)
    if (slot < args.Count() && Given(server, slot)) *fields[slot] = args.Int(slot);
  command->glow.colour = AutoColourFor(command, args, 4, AUTO_LAB_KEPT);
  AutoRunCommand(server, command);
}

#define I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4
// Eighteen arguments: the index, two reals and fifteen integers. CEffect12115::Commit passes the
// same list, and the two must change together.
#define ELEMENT VTS_I4 VTS_R8 VTS_R8 I4 I4 I4 VTS_I4 VTS_I4 VTS_I4

const AutoMethodRow kRows[] = {
    {AUTO_ID_EFFECT_12115_BEGIN, "BeginEffect12115", VTS_I4, AUTO_ARGS_ALWAYS, BeginLighting},
    {AUTO_ID_EFFECT_12115_ELEMENT, "SetEffect12115Element", ELEMENT, AUTO_ARGS_ALWAYS,
     SetLightingElement},
    {AUTO_ID_EFFECT_12115, "Effect12115", "", AUTO_ARGS_ALWAYS, Lighting},
    {AUTO_ID_EFFECT_12117, "Effect12117", I4 VTS_COLOUR, AUTO_ARGS_ALWAYS, Glow},
};

#undef ELEMENT
#undef I4

}  // namespace

void LightingEffectsRegisterMethods() { AutoRegisterMethods(kRows); }
