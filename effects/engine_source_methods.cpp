/*
 * Turns a recorded automation call back into a run of the matching source effect. A table pairs
 * each method with an argument signature and a handler. The handler builds the command on the
 * server's document, writes the arguments into its fields and passes it to AutoRunCommand. Soften
 * and tint has a handler of its own because of its colour; the others are instantiations of one
 * template.
 */
#include "effects/engine_source_methods.h"

#include <initializer_list>
#include <new>

#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "document/commands/auto_protocol.h"
#include "effects/engine_source_effects.h"

namespace {

// The values a call gives go into the fields in the recorded order, as they are; one left out
// keeps what the constructor gave.
template <class Effect>
void TakeFields(const CAutomationServer& server, const AutoArgs& args, Effect* command,
                std::initializer_list<int32_t Effect::*> fields) {
  int slot = 0;
  for (int32_t Effect::*field : fields) {
    // Bit n of the mask marks argument n as left out: with two arguments and a mask of 2, slot 0
    // is taken and slot 1 keeps its value. A call shorter than the field list leaves the remaining
    // fields alone.
    if (slot < args.Count() && (server.MissingMask() & (1u << slot)) == 0)
      command->*field = args.Int(slot);
    ++slot;
  }
}

// The fields are template arguments so that each instantiation is a plain function a table row can
// point to.
template <class Effect, int32_t Effect::*... Fields>
void Replay(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMade(new (std::nothrow) Effect(server.RequireDocument()));
  TakeFields(server, args, command, {Fields...});
  AutoRunCommand(server, command);
}

// The three values, then the colour by its model.
void SoftenTint(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMade(new (std::nothrow) CEffect12129(server.RequireDocument()));
  TakeFields(server, args, command,
             {&CEffect12129::tint, &CEffect12129::soften, &CEffect12129::ownColour});
  // The colour starts at argument 3, behind the values in slots 0 to 2.
  command->colour = AutoColourFor(command, args, 3, AUTO_LAB_KEPT);
  AutoRunCommand(server, command);
}

#define TWO VTS_I4 VTS_I4
#define FOUR VTS_I4 VTS_I4 VTS_I4 VTS_I4

// A Replay row needs one VTS_I4 for each field it lists. The fields stand in argument order, not
// in declaration order: Noise takes valueB before valueA.
const AutoMethodRow kRows[] = {
    {AUTO_ID_EFFECT_12107, "Effect12107", VTS_I4, AUTO_ARGS_ALWAYS,
     Replay<CEffect12107, &CEffect12107::mode>},
    {AUTO_ID_EFFECT_12109, "Effect12109", FOUR, AUTO_ARGS_ALWAYS,
     Replay<CEffect12109, &CEffect12109::radius, &CEffect12109::angle1, &CEffect12109::angle2,
            &CEffect12109::angle3>},
    {AUTO_ID_EFFECT_12138, "Effect12138", FOUR VTS_I4, AUTO_ARGS_ALWAYS,
     Replay<CEffect12138, &CEffect12138::inner, &CEffect12138::outer, &CEffect12138::gainA,
            &CEffect12138::gainB, &CEffect12138::gainC>},
    {AUTO_ID_NOISE, "Noise", FOUR VTS_I4, AUTO_ARGS_ALWAYS,
     Replay<CNoiseEffect, &CNoiseEffect::valueB, &CNoiseEffect::valueA, &CNoiseEffect::flag,
            &CNoiseEffect::kind, &CNoiseEffect::seed>},
    {AUTO_ID_EFFECT_12141, "Effect12141", TWO, AUTO_ARGS_ALWAYS,
     Replay<CEffect12141, &CEffect12141::mode, &CEffect12141::amount>},
    {AUTO_ID_EFFECT_12129, "Effect12129", VTS_I4 TWO VTS_COLOUR, AUTO_ARGS_ALWAYS, SoftenTint},
    {AUTO_ID_EFFECT_12167, "Effect12167", TWO, AUTO_ARGS_ALWAYS,
     Replay<CEffect12167, &CEffect12167::size, &CEffect12167::flag>},
    {AUTO_ID_EFFECT_12169, "Effect12169", VTS_I4 TWO, AUTO_ARGS_ALWAYS,
     Replay<CEffect12169, &CEffect12169::length, &CEffect12169::angle, &CEffect12169::edgeMode>},
    {AUTO_ID_EFFECT_12179, "Effect12179", FOUR, AUTO_ARGS_ALWAYS,
     Replay<CEffect12179, &CEffect12179::mode, &CEffect12179::amount, &CEffect12179::centreX,
            &CEffect12179::centreY>},
    {AUTO_ID_WINDOW_EFFECT_12165, "WindowEffect12165", FOUR, AUTO_ARGS_ALWAYS,
     Replay<CWindowEffect12165, &CWindowEffect12165::radius, &CWindowEffect12165::amount,
            &CWindowEffect12165::angle, &CWindowEffect12165::colourMode>},
};

#undef TWO
#undef FOUR

}  // namespace

void EngineSourceEffectsRegisterMethods() { AutoRegisterMethods(kRows); }
