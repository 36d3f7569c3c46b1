/*
 * Turns automation calls into effect runs. Each table row ties a dispatch id and its parameter
 * types to a handler, which makes the command for the server's document, fills its fields from the
 * arguments that were given and hands it to AutoRunCommand. The user kernel is spread over several
 * calls: the begin and entry calls write into the server's kernel block, and the final call copies
 * that block into a new command, so the values have to be staged before it. Registering these rows
 * also registers those of the sibling effect groups.
 */
#include "effects/effect_methods.h"

#include <cstring>
#include <new>

#include "automation/auto_methods.h"
#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "document/commands/auto_protocol.h"
#include "effects/colour_methods.h"
#include "effects/distort_methods.h"
#include "effects/descriptor_methods.h"
#include "effects/projection_methods.h"
#include "effects/lighting_methods.h"
#include "effects/engine_source_methods.h"
#include "effects/image_file_methods.h"
#include "effects/linked_block_effects.h"
#include "effects/step_list_effect.h"
#include "effects/table_effects.h"
#include "effects/user_kernel_effect.h"
#include "effects/window_effects.h"

// The kernel handlers index the server's block by the effect's own constants, so both sides have
// to agree on its size.
static_assert(AUTO_KERNEL_WORDS == FX_KERNEL_WORDS, "the server stages the kernel's words");

namespace {

// Each method runs its effect with the server's flags (AutoRunCommand); an effect that refused
// or failed has told the user itself, so the call still succeeds.

// Whether the call gave parameter `index`: one left out keeps what the constructor gave.
bool Given(const CAutomationServer& server, int index) {
  // Bit n of the mask stands for argument n: with a mask of 4, argument 2 was left out while 0 and
  // 1 were given.
  return (server.MissingMask() & (1u << index)) == 0;
}

// The arguments go into the fields in the recorded order; with fewer than `Required` of them
// the command asks instead.
template <class Effect, int Required = AUTO_ARGS_ALWAYS>
void RunWithParams(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMade(new (std::nothrow) Effect(server.RequireDocument()));
  AutoTakeOrAsk(server, command, Required, [&] {
    const auto& row = Effect::Row();
    // `slot` counts the call's arguments and recorded[slot] names the parameter it fills: with a
    // recorded order of 1, 0 the first argument lands in param[1] and the second in param[0]. An
    // index outside the row's parameters drops its argument.
    for (int slot = 0; slot < row.recordedCount && slot < args.Count(); ++slot) {
      const int index = row.recorded[slot];
      if (index >= 0 && index < row.count && Given(server, slot))
        command->param[index] = args.Int(slot);
    }
  });
  AutoRunCommand(server, command);
}

// A seeded row's seed comes third; without it the new command's own is kept.
template <class Effect>
void RunBlock(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMade(new (std::nothrow) Effect(server.RequireDocument()));
  if (Given(server, 0)) command->horizontal = args.Int(0);
  if (Given(server, 1)) command->vertical = args.Int(1);
  // Some rows using this handler declare only two arguments, so the count is tested before a third
  // is read.
  if (Effect::Row().seeded && args.Count() > 2 && Given(server, 2)) command->seed = args.Int(2);
  AutoRunCommand(server, command);
}

// The steps of the call in turn (kind, value A, value B each) up to the first left out; a kind
// the steps do not know is refused.
template <class Effect>
void RunSteps(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMade(new (std::nothrow) Effect(server.RequireDocument()));
  // A lone value after the steps is the seed of their noise; without it the command keeps its
  // own.
  int given = 0;
  while (given < args.Count() && Given(server, given)) ++given;
  // `given` is the length of the unbroken run of arguments from the start. Seven given are two
  // steps and a seed, as 7 % 3 is 1; six are two steps without a seed; a single one is a seed
  // alone.
  const bool seeded = given % 3 == 1;
  // With a seed, the limit stops short of it so that it cannot be read as a kind. Without one the
  // loop ends at the first kind left out.
  const int stepSlots = seeded ? given - 1 : args.Count();
  if (seeded) command->seed = uint32_t(args.Int(given - 1));
  // Only whole triples fit under the limit: with seven given, stepSlots is 6, so the steps at
  // slots 0 and 3 run and slot 6 stays the seed.
  for (int slot = 0; slot + 2 < stepSlots && Given(server, slot); slot += 3) {
    const int32_t kind = args.Int(slot);
    if (kind < 0 || kind > FX_STEP_KIND_LAST) {
      // The command has not been handed to AutoRunCommand yet, so it is still freed here, before
      // the throw leaves the function.
      delete command;
      AutoThrow(AUTO_ERROR_REFUSED);
    }
    // AddStep is passed the kind alone, so the step's two values have to be in the command's
    // fields before the call.
    command->stepValueA = args.Int(slot + 1);
    command->stepValueB = args.Int(slot + 2);
    StepNode* const newest = command->stepNewest;
    command->AddStep(kind);
    // An unchanged newest node is the sign that AddStep made no step, which is reported as a lack
    // of memory.
    if (command->stepNewest == newest) {
      delete command;
      AutoThrowMemory(__FILE__, __LINE__);
    }
  }
  AutoRunCommand(server, command);
}

void BeginUserKernel(CAutomationServer& server, AutoArgs& args) {
  // The divisor and the offset lie in the two words behind the weights, where UserKernel picks
  // them up. The weights themselves are not touched here.
  server.KernelBlock()[FX_KERNEL_WEIGHTS] = args.Int(0);
  server.KernelBlock()[FX_KERNEL_WEIGHTS + 1] = args.Int(1);
}

void SetUserKernelEntry(CAutomationServer& server, AutoArgs& args) {
  const int32_t index = args.Int(0);
  // The bound is the number of weights, not the size of the block, so an entry call cannot
  // overwrite the divisor or the offset. The check has to precede the write, which uses the index
  // directly.
  if (!Given(server, 0) || index < 0 || index >= FX_KERNEL_WEIGHTS) AutoThrow(AUTO_ERROR_REFUSED);
  server.KernelBlock()[index] = args.Int(1);
  args.Return(index);
}

void UserKernel(CAutomationServer& server, AutoArgs&) {
  auto* command = AutoMade(new (std::nothrow) CUserKernelEffect(server.RequireDocument()));
  const int32_t* block = server.KernelBlock();
  // The length comes from the command's own array, so exactly the weights are copied; the two
  // words behind them are read separately below.
  std::memcpy(command->kernelWeights, block, sizeof command->kernelWeights);
  command->kernelDivisor = block[FX_KERNEL_WEIGHTS];
  command->kernelOffset = block[FX_KERNEL_WEIGHTS + 1];
  AutoRunCommand(server, command);
}

constexpr const char* ONE = VTS_I4;
constexpr const char* TWO = VTS_I4 VTS_I4;
#define FX_STEP_TYPES VTS_I4 VTS_I4 VTS_I4
// Five triples and the seed make 5 * 3 + 1 = 16 types, the same number as FX_RECORD_MOST_VALUES
// allows in one recorded call.
constexpr const char* STEPS =
    FX_STEP_TYPES FX_STEP_TYPES FX_STEP_TYPES FX_STEP_TYPES FX_STEP_TYPES VTS_I4;  // the seed
#undef FX_STEP_TYPES
static_assert(FX_STEPS_PER_CALL == 5, "one triple of types a step");

// The type string of a row has to cover the slots its handler reads. Where a row names a minimum
// argument count, the handler's `Required` repeats it, as the 2 of TableEffect12136 does; change
// both together.
const AutoMethodRow kRows[] = {
    {AUTO_ID_WINDOW_EFFECT_12154, "WindowEffect12154", TWO, AUTO_ARGS_ALWAYS,
     RunWithParams<CWindowEffect12154>},
    {AUTO_ID_WINDOW_EFFECT_12151, "WindowEffect12151", TWO, AUTO_ARGS_ALWAYS,
     RunWithParams<CWindowEffect12151>},
    {AUTO_ID_WINDOW_EFFECT_12150, "WindowEffect12150", ONE, AUTO_ARGS_ALWAYS,
     RunWithParams<CWindowEffect12150>},
    {AUTO_ID_WINDOW_EFFECT_12153, "WindowEffect12153", TWO, AUTO_ARGS_ALWAYS,
     RunWithParams<CWindowEffect12153>},
    {AUTO_ID_WINDOW_EFFECT_12148, "WindowEffect12148", TWO, AUTO_ARGS_ALWAYS,
     RunWithParams<CWindowEffect12148>},
    {AUTO_ID_WINDOW_EFFECT_12149, "WindowEffect12149", TWO, AUTO_ARGS_ALWAYS,
     RunWithParams<CWindowEffect12149>},
    {AUTO_ID_WINDOW_EFFECT_12147, "WindowEffect12147", TWO, AUTO_ARGS_ALWAYS,
     RunWithParams<CWindowEffect12147>},
    {AUTO_ID_WINDOW_EFFECT_12152, "WindowEffect12152", TWO, AUTO_ARGS_ALWAYS,
     RunWithParams<CWindowEffect12152>},
    {AUTO_ID_WINDOW_EFFECT_12146, "WindowEffect12146", TWO, AUTO_ARGS_ALWAYS,
     RunWithParams<CWindowEffect12146>},
    {AUTO_ID_TABLE_EFFECT_12136, "TableEffect12136", TWO, 2, RunWithParams<CTableEffect12136, 2>},
    {AUTO_ID_TABLE_EFFECT_12137, "TableEffect12137", TWO, AUTO_ARGS_ALWAYS,
     RunWithParams<CTableEffect12137>},
    {AUTO_ID_TABLE_EFFECT_12166, "TableEffect12166", ONE, AUTO_ARGS_ALWAYS,
     RunWithParams<CTableEffect12166>},
    {AUTO_ID_WINDOW_EFFECT_12162, "WindowEffect12162", ONE, AUTO_ARGS_ALWAYS,
     RunWithParams<CWindowEffect12162>},
    {AUTO_ID_WINDOW_EFFECT_12161, "WindowEffect12161", ONE, AUTO_ARGS_ALWAYS,
     RunWithParams<CWindowEffect12161>},
    {AUTO_ID_TABLE_EFFECT_12110, "TableEffect12110", ONE, AUTO_ARGS_ALWAYS,
     RunWithParams<CTableEffect12110>},
    {AUTO_ID_TABLE_EFFECT_12164, "TableEffect12164", TWO, AUTO_ARGS_ALWAYS,
     RunWithParams<CTableEffect12164>},
    {AUTO_ID_TABLE_EFFECT_12163, "TableEffect12163", ONE, AUTO_ARGS_ALWAYS,
     RunWithParams<CTableEffect12163>},
    {AUTO_ID_TABLE_EFFECT_12158, "TableEffect12158", ONE, AUTO_ARGS_ALWAYS,
     RunWithParams<CTableEffect12158>},
    {AUTO_ID_TABLE_EFFECT_12160, "TableEffect12160", TWO, AUTO_ARGS_ALWAYS,
     RunWithParams<CTableEffect12160>},
    {AUTO_ID_TABLE_EFFECT_12159, "TableEffect12159", TWO, AUTO_ARGS_ALWAYS,
     RunWithParams<CTableEffect12159>},
    {AUTO_ID_EFFECT_12135, "Effect12135", TWO, AUTO_ARGS_ALWAYS, RunBlock<CEffect12135>},
    {AUTO_ID_EFFECT_12128, "Effect12128", TWO, AUTO_ARGS_ALWAYS, RunBlock<CEffect12128>},
    {AUTO_ID_EFFECT_12126, "Effect12126", VTS_I4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS,
     RunBlock<CEffect12126>},  // the sizes, then the seed
    {AUTO_ID_USER_KERNEL_BEGIN, "BeginUserKernel", TWO, AUTO_ARGS_ALWAYS, BeginUserKernel},
    {AUTO_ID_USER_KERNEL_ENTRY, "SetUserKernelEntry", TWO, AUTO_ARGS_ALWAYS, SetUserKernelEntry},
    {AUTO_ID_USER_KERNEL, "UserKernel", "", AUTO_ARGS_ALWAYS, UserKernel},
    {AUTO_ID_STEP_EFFECT_12173, "StepEffect12173", STEPS, AUTO_ARGS_ALWAYS,
     RunSteps<CStepEffect12173>},
    {AUTO_ID_STEP_EFFECT_12174, "StepEffect12174", STEPS, AUTO_ARGS_ALWAYS,
     RunSteps<CStepEffect12174>},
    {AUTO_ID_STEP_EFFECT_12175, "StepEffect12175", STEPS, AUTO_ARGS_ALWAYS,
     RunSteps<CStepEffect12175>},
};

}  // namespace

void EffectsRegisterMethods() {
  AutoRegisterMethods(kRows);
  ColourEffectsRegisterMethods();
  DistortEffectsRegisterMethods();
  DescriptorEffectsRegisterMethods();
  ProjectionEffectsRegisterMethods();
  LightingEffectsRegisterMethods();
  EngineSourceEffectsRegisterMethods();
  ImageFileEffectsRegisterMethods();
}
