/*
 * Turns automation calls into effect commands: a handler makes the command for the server's
 * document, fills its fields and hands it to AutoRunCommand. Effects whose parameters fit one call
 * take them straight from the arguments, mostly through RunRow. The others are staged: earlier
 * calls leave values in the server's table block, effect words or colour records, and a last call
 * without arguments copies them into a new command. The staging calls must therefore come first,
 * on the same server.
 */
#include "effects/colour_methods.h"

#include <cstring>
#include <new>

#include "automation/auto_methods.h"
#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "document/commands/auto_protocol.h"
#include "effects/colour_effects.h"
#include "effects/level_effects.h"
#include "effects/tone_effects.h"

// BeginTableMap clears the block by the first size, while TableMap copies as much as the command's
// tables hold.
static_assert(AUTO_TABLE_BYTES == FX_TABLE_BYTES, "the server stages the four tables");

namespace {

// Where the staged values lie in the server's effect words: the levels' four values, then
// their five channels of five, then the sample colours' five values.
constexpr int LEVEL_VALUES = 0;
// Value i of channel c lies at word 4 + 5 * c + i, so the last value of channel 2 is word 18.
constexpr int LEVEL_RANGES = 4;
constexpr int SAMPLE_VALUES = LEVEL_RANGES + 5 * FX_LEVEL_CHANNELS;
static_assert(SAMPLE_VALUES + 5 <= AUTO_EFFECT_WORDS, "the staged values fit");

// A set bit n marks argument n as left out; the shift needs an index below 32.
bool Given(const CAutomationServer& server, int index) {
  return (server.MissingMask() & (1u << index)) == 0;
}

// The index argument of a staging call, or 1004.
int32_t Index(const CAutomationServer& server, const AutoArgs& args, int32_t count) {
  const int32_t index = args.Int(0);
  // The index goes on to address the staging areas, so `count` itself is refused as well as
  // negative values.
  if (!Given(server, 0) || index < 0 || index >= count) AutoThrow(AUTO_ERROR_REFUSED);
  return index;
}

// The arguments into the fields in order; with fewer than `Required` the command asks.
template <class Effect, int Required = AUTO_ARGS_ALWAYS>
void RunRow(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMade(new (std::nothrow) Effect(server.RequireDocument()));
  AutoTakeOrAsk(server, command, Required, [&] {
    // row.count keeps the writes within the effect's own parameters, args.Count() the reads within
    // the call. A slot left out keeps the value the constructor gave it.
    for (int slot = 0; slot < command->row.count && slot < args.Count(); ++slot)
      if (Given(server, slot)) command->param[slot] = args.Int(slot);
  });
  AutoRunCommand(server, command);
}

void Combined(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMade(new (std::nothrow) CCombinedColorEffect(server.RequireDocument()));
  // Tested before the loop reaches through the parts. The command has not been handed over yet, so
  // it is deleted here, and its destructor frees whichever part was made.
  if (!command->hueSatLight || !command->brightContrast) {
    delete command;
    AutoThrowMemory(__FILE__, __LINE__);
  }
  for (int slot = 0; slot < 6 && slot < args.Count(); ++slot) {
    // Slots 0 to 2 go to the first part and 3 to 5 to the second (slot 4 is the second's
    // param[1]), the order in which the command's Commit records them.
    int32_t* field = slot < 3 ? &command->hueSatLight->param[slot]
                              : &command->brightContrast->param[slot - 3];
    if (Given(server, slot)) *field = args.Int(slot);
  }
  AutoRunCommand(server, command);
}

void BeginTableMap(CAutomationServer& server, AutoArgs&) {
  // The tables start as zeros, not as the identity, so an entry that no later call sets maps to 0.
  std::memset(server.TableBlock(), 0, AUTO_TABLE_BYTES);
}

void SetTableMapEntry(CAutomationServer& server, AutoArgs& args) {
  const int32_t index = Index(server, args, 256);
  // One call sets the same entry in four tables of 256 bytes laid end to end: index 10 in table 2
  // is byte 522. The cast keeps the low eight bits, so 256 is stored as 0 and -1 as 255.
  for (int k = 0; k < 4; ++k) server.TableBlock()[256 * k + index] = uint8_t(args.Int(1 + k));
  args.Return(index);
}

void TableMap(CAutomationServer& server, AutoArgs&) {
  auto* command = AutoMade(new (std::nothrow) CEffect12114(server.RequireDocument()));
  std::memcpy(command->tables, server.TableBlock(), sizeof command->tables);
  AutoRunCommand(server, command);
}

// The call's `count` values staged from word `first` on; the fourth is the answer.
template <int First, int Count>
void Stage(CAutomationServer& server, AutoArgs& args) {
  // The levels' call writes words 0 to 3 only, so channel words staged before it stay as they
  // were.
  for (int i = 0; i < Count; ++i) server.EffectValues()[First + i] = args.Int(i);
  args.Return(args.Int(3));
}

void SetLevelsChannel(CAutomationServer& server, AutoArgs& args) {
  // The check matters to the sample colours as well: with five channels, an index of 5 would write
  // from word 29, where their values begin.
  const int32_t index = Index(server, args, FX_LEVEL_CHANNELS);
  for (int i = 0; i < 5; ++i)
    server.EffectValues()[LEVEL_RANGES + 5 * index + i] = args.Int(1 + i);
  // Argument 0 is the channel, so argument 4 is the fourth staged value, which Levels reads as
  // outHigh.
  args.Return(args.Int(4));
}

void Levels(CAutomationServer& server, AutoArgs&) {
  // False makes the command for levels given in full; AutoLevels makes the same class with true.
  auto* command =
      AutoMade(new (std::nothrow) CHistogramEffect12156(server.RequireDocument(), false));
  const int32_t* v = server.EffectValues();
  FxLevelSettings& s = command->levels;
  s.mode = v[LEVEL_VALUES];
  s.autoLow = v[LEVEL_VALUES + 1];
  s.autoHigh = v[LEVEL_VALUES + 2];
  s.useAuto = v[LEVEL_VALUES + 3];
  for (int c = 0; c < FX_LEVEL_CHANNELS; ++c) {
    // Channel 2 reads words 14 to 18. The order of the five must match the argument order of
    // SetLevelsChannel.
    const int32_t* r = v + LEVEL_RANGES + 5 * c;
    s.inLow[c] = r[0];
    s.inHigh[c] = r[1];
    s.outLow[c] = r[2];
    s.outHigh[c] = r[3];
    s.gamma[c] = r[4];
  }
  AutoRunCommand(server, command);
}

void AutoLevels(CAutomationServer& server, AutoArgs& args) {
  auto* command =
      AutoMade(new (std::nothrow) CHistogramEffect12156(server.RequireDocument(), true));
  // A limit left out keeps what the constructor set.
  if (Given(server, 0)) command->levels.autoLow = args.Int(0);
  if (Given(server, 1)) command->levels.autoHigh = args.Int(1);
  AutoRunCommand(server, command);
}

void HistogramRange(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMade(new (std::nothrow) CHistogramEffect12157(server.RequireDocument()));
  // The order of the pointers is the argument order of the call; the loop's bound of 5 must follow
  // any change to it.
  int32_t* fields[] = {&command->channel, &command->rangeLow, &command->rangeMid,
                       &command->rangeHigh, &command->rangeOption};
  for (int slot = 0; slot < 5 && slot < args.Count(); ++slot)
    if (Given(server, slot)) *fields[slot] = args.Int(slot);
  AutoRunCommand(server, command);
}

void SetSampleColour(CAutomationServer& server, AutoArgs& args) {
  const int32_t index = Index(server, args, AUTO_COLOUR_RECORDS);
  // The colour's own arguments begin at 1, after the index, and are read straight into the
  // server's record.
  if (!AutoColourArgument(args, 1, AUTO_LAB_KEPT, &server.ColourRecord(index)))
    AutoThrow(AUTO_ERROR_REFUSED);
  args.Return(index);
}

void Samples(CAutomationServer& server, AutoArgs&) {
  auto* command = AutoMade(new (std::nothrow) CHistogramEffect12178(server.RequireDocument()));
  // Copies records 0 to 5 whether or not this script set them.
  for (int i = 0; i < 6; ++i) command->sample[i] = server.ColourRecord(i);
  const int32_t* v = server.EffectValues() + SAMPLE_VALUES;
  command->channel = v[0];
  // Starts at word 30, just past the channel, and takes as many bytes as `picked` holds;
  // allChannels is word 33.
  std::memcpy(command->picked, v + 1, sizeof command->picked);
  command->allChannels = v[4];
  AutoRunCommand(server, command);
}

// Each name's digit is its number of long arguments; adjacent string literals join, so I5 is I4
// with one more.
#define I1 VTS_I4
#define I3 VTS_I4 VTS_I4 VTS_I4
#define I4 I3 VTS_I4
#define I5 I4 VTS_I4
#define I6 I5 VTS_I4
#define I7 I6 VTS_I4

// Where a row gives a number of arguments instead of AUTO_ARGS_ALWAYS, RunRow's second template
// argument repeats it, and the two must be changed together. The signature must supply every
// argument the handler reads by a fixed index.
const AutoMethodRow kRows[] = {
    {AUTO_ID_BRIGHT_CONTRAST, "BrightContrast", I3, 3, RunRow<CBrightContrastEffect, 3>},
    {AUTO_ID_HUE_SAT_LIGHT, "HueSatLight", I3, 3, RunRow<CHueSatLightEffect, 3>},
    {AUTO_ID_COLOR_BALANCE, "ColorBalance", I7, 7, RunRow<CColorBalanceEffect, 7>},
    {AUTO_ID_DESATURATE, "Desaturate", "", AUTO_ARGS_ALWAYS, RunRow<CDesaturateEffect>},
    {AUTO_ID_SELF_COMPOSITE, "SelfComposite", "", AUTO_ARGS_ALWAYS,
     RunRow<CSelfCompositeEffect>},
    {AUTO_ID_POSTERIZE, "Posterize", I1, 1, RunRow<CPosterizeEffect, 1>},
    {AUTO_ID_BIT_PLANE, "BitPlane", I3, AUTO_ARGS_ALWAYS, RunRow<CBitPlaneEffect>},
    {AUTO_ID_GAMMA, "Gamma", I1, AUTO_ARGS_ALWAYS, RunRow<CGammaEffect>},
    {AUTO_ID_SOLARIZE, "Solarize", I1, AUTO_ARGS_ALWAYS, RunRow<CSolarizeEffect>},
    {AUTO_ID_EFFECT_12113, "Effect12113", I7, AUTO_ARGS_ALWAYS, RunRow<CEffect12113>},
    {AUTO_ID_COMBINED_COLOUR, "CombinedColor", I6, AUTO_ARGS_ALWAYS, Combined},
    {AUTO_ID_TABLE_MAP_BEGIN, "BeginEffect12114", "", AUTO_ARGS_ALWAYS, BeginTableMap},
    {AUTO_ID_TABLE_MAP_ENTRY, "SetEffect12114Entry", I5, AUTO_ARGS_ALWAYS, SetTableMapEntry},
    {AUTO_ID_TABLE_MAP, "Effect12114", "", AUTO_ARGS_ALWAYS, TableMap},
    {AUTO_ID_LEVELS_BEGIN, "BeginHistogramEffect12156", I4, AUTO_ARGS_ALWAYS,
     Stage<LEVEL_VALUES, 4>},
    {AUTO_ID_LEVELS_CHANNEL, "SetHistogramEffect12156Range", I6, AUTO_ARGS_ALWAYS,
     SetLevelsChannel},
    {AUTO_ID_LEVELS, "HistogramEffect12156", "", AUTO_ARGS_ALWAYS, Levels},
    {AUTO_ID_AUTO_LEVELS, "HistogramEffect12156B", VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, AutoLevels},
    {AUTO_ID_HISTOGRAM_RANGE, "HistogramEffect12157", I5, AUTO_ARGS_ALWAYS, HistogramRange},
    {AUTO_ID_SAMPLES_BEGIN, "BeginHistogramEffect12178", I5, AUTO_ARGS_ALWAYS,
     Stage<SAMPLE_VALUES, 5>},
    {AUTO_ID_SAMPLE_COLOUR, "SetHistogramEffect12178Color", I6, AUTO_ARGS_ALWAYS,
     SetSampleColour},
    {AUTO_ID_SAMPLES, "HistogramEffect12178", "", AUTO_ARGS_ALWAYS, Samples},
};

}  // namespace

// The rows have static storage, so they outlive this call.
void ColourEffectsRegisterMethods() { AutoRegisterMethods(kRows); }
