/*
 * Replays recorded distortion calls: a table row ties each method name and its argument types to a
 * handler, which builds the effect on the server's document, fills its fields from the script's
 * arguments and hands it to AutoRunCommand. Which argument goes to which field is read from the
 * effect's own Row(), so recording and replay share one order.
 */
#include "effects/distort_methods.h"

#include <new>

#include "automation/auto_methods.h"
#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "document/commands/auto_protocol.h"
#include "effects/distort_effects.h"

namespace {

// One bit stands for each argument position, bit 0 for the first: with a mask of 2 the second
// argument was left out, and index 1 answers false.
bool Given(const CAutomationServer& server, int index) {
  return (server.MissingMask() & (1u << index)) == 0;
}

// The arguments go into the fields in the recorded order as they come, unclamped; a seeded
// row's seed follows them, and without it the new command's own is kept.
template <class Effect>
Effect* Take(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMade(new (std::nothrow) Effect(server.RequireDocument()));
  const DistortEffectRow& row = Effect::Row();
  // A short call or an omitted argument leaves its field as the constructor set it.
  for (int slot = 0; slot < row.recordedCount && slot < args.Count(); ++slot)
    if (Given(server, slot)) command->param[row.recorded[slot]] = args.Int(slot);
  // The seed's position is the count of values: after two values it is argument 2, counted from 0.
  const int last = row.recordedCount;
  if (row.seeded && last < args.Count() && Given(server, last)) command->seed = args.Int(last);
  return command;
}

template <class Effect>
void Run(CAutomationServer& server, AutoArgs& args) {
  AutoRunCommand(server, Take<Effect>(server, args));
}

// The recorded wave always has its own angle.
void Wave(CAutomationServer& server, AutoArgs& args) {
  auto* command = Take<CEffect12134>(server, args);
  // Set after Take, because direction modes 0 and 1 would replace the script's angle with 90 or 0.
  command->param[3] = 2;
  AutoRunCommand(server, command);
}

constexpr const char* ONE = VTS_I4;
constexpr const char* FOUR = VTS_I4 VTS_I4 VTS_I4 VTS_I4;
// The values, then the seed.
constexpr const char* TWO_SEEDED = VTS_I4 VTS_I4 VTS_I4;
constexpr const char* FOUR_SEEDED = VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4;

const AutoMethodRow kRows[] = {
    {AUTO_ID_EFFECT_12103, "Effect12103", ONE, AUTO_ARGS_ALWAYS, Run<CEffect12103>},
    {AUTO_ID_EFFECT_12134, "Effect12134", FOUR, AUTO_ARGS_ALWAYS, Wave},
    {AUTO_ID_EFFECT_12119, "Effect12119", TWO_SEEDED, AUTO_ARGS_ALWAYS, Run<CEffect12119>},
    {AUTO_ID_EFFECT_12145, "Effect12145", FOUR, AUTO_ARGS_ALWAYS, Run<CEffect12145>},
    {AUTO_ID_EFFECT_12133, "Effect12133", FOUR_SEEDED, AUTO_ARGS_ALWAYS, Run<CEffect12133>},
    {AUTO_ID_EFFECT_12143, "Effect12143", ONE, AUTO_ARGS_ALWAYS, Run<CEffect12143>},
    {AUTO_ID_EFFECT_12127, "Effect12127", FOUR, AUTO_ARGS_ALWAYS, Run<CEffect12127>},
    {AUTO_ID_EFFECT_12131, "Effect12131", FOUR, AUTO_ARGS_ALWAYS, Run<CEffect12131>},
};

}  // namespace

void DistortEffectsRegisterMethods() { AutoRegisterMethods(kRows); }
