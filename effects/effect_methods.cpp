#include "effects/effect_methods.h"

#include <cstring>
#include <new>

#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "effects/linked_block_effects.h"
#include "effects/table_effects.h"
#include "effects/user_kernel_effect.h"
#include "effects/window_effects.h"
#include "foundation/report.h"

namespace {

int NoMemory() {
  ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
  return FX_AUTO_NO_MEMORY;
}

// Runs the command with the server's flags; one whose run ended with 0 goes.
int RunMade(CCommand* command, const EffectCall& call) {
  if (!command->Run(call.runFlags)) delete command;
  return 0;
}

// The arguments go into the fields in the recorded order; with fewer than `Required` of
// them the command asks instead, and a refusal cancels.
template <class Effect, int Required = FX_ARGS_ALWAYS>
int RunWithParams(EffectCall& call) {
  if (!call.document) return FX_AUTO_NO_DOCUMENT;
  auto* command = new (std::nothrow) Effect(call.document);
  if (!command) return NoMemory();
  const auto& row = Effect::Row();
  if (Required != FX_ARGS_ALWAYS && call.supplied < Required) {
    if (!command->AskParameters()) {
      delete command;
      return FX_AUTO_CANCELLED;
    }
  } else {
    for (int slot = 0; slot < row.recordedCount && slot < call.supplied; ++slot) {
      const int index = row.recorded[slot];
      if (index >= 0 && index < row.count) command->param[index] = call.args[slot];
    }
  }
  return RunMade(command, call);
}

template <class Effect>
int RunBlock(EffectCall& call) {
  if (!call.document) return FX_AUTO_NO_DOCUMENT;
  auto* command = new (std::nothrow) Effect(call.document);
  if (!command) return NoMemory();
  if (call.supplied > 0) command->horizontal = call.args[0];
  if (call.supplied > 1) command->vertical = call.args[1];
  return RunMade(command, call);
}

int BeginUserKernel(EffectCall& call) {
  call.kernel->words[25] = call.supplied > 0 ? call.args[0] : 0;
  call.kernel->words[26] = call.supplied > 1 ? call.args[1] : 0;
  return 0;
}

int SetUserKernelEntry(EffectCall& call) {
  const int32_t index = call.supplied > 0 ? call.args[0] : -1;
  if (index < 0 || index >= FX_KERNEL_WEIGHTS) return FX_AUTO_CANCELLED;
  call.kernel->words[index] = call.supplied > 1 ? call.args[1] : 0;
  return 0;
}

int UserKernel(EffectCall& call) {
  if (!call.document) return FX_AUTO_NO_DOCUMENT;
  auto* command = new (std::nothrow) CUserKernelEffect(call.document);
  if (!command) return NoMemory();
  std::memcpy(command->kernelWeights, call.kernel->words, sizeof command->kernelWeights);
  command->kernelDivisor = call.kernel->words[25];
  command->kernelOffset = call.kernel->words[26];
  return RunMade(command, call);
}

constexpr const char* ONE = VTS_I4;
constexpr const char* TWO = VTS_I4 VTS_I4;

}  // namespace

const EffectMethodRow FX_WINDOW_METHODS[9] = {
    {AUTO_ID_WINDOW_EFFECT_12154, "WindowEffect12154", TWO, FX_ARGS_ALWAYS,
     RunWithParams<CWindowEffect12154>},
    {AUTO_ID_WINDOW_EFFECT_12151, "WindowEffect12151", TWO, FX_ARGS_ALWAYS,
     RunWithParams<CWindowEffect12151>},
    {AUTO_ID_WINDOW_EFFECT_12150, "WindowEffect12150", ONE, FX_ARGS_ALWAYS,
     RunWithParams<CWindowEffect12150>},
    {AUTO_ID_WINDOW_EFFECT_12153, "WindowEffect12153", TWO, FX_ARGS_ALWAYS,
     RunWithParams<CWindowEffect12153>},
    {AUTO_ID_WINDOW_EFFECT_12148, "WindowEffect12148", TWO, FX_ARGS_ALWAYS,
     RunWithParams<CWindowEffect12148>},
    {AUTO_ID_WINDOW_EFFECT_12149, "WindowEffect12149", TWO, FX_ARGS_ALWAYS,
     RunWithParams<CWindowEffect12149>},
    {AUTO_ID_WINDOW_EFFECT_12147, "WindowEffect12147", TWO, FX_ARGS_ALWAYS,
     RunWithParams<CWindowEffect12147>},
    {AUTO_ID_WINDOW_EFFECT_12152, "WindowEffect12152", TWO, FX_ARGS_ALWAYS,
     RunWithParams<CWindowEffect12152>},
    {AUTO_ID_WINDOW_EFFECT_12146, "WindowEffect12146", TWO, FX_ARGS_ALWAYS,
     RunWithParams<CWindowEffect12146>},
};

const EffectMethodRow FX_TABLE_METHODS[11] = {
    {AUTO_ID_TABLE_EFFECT_12136, "TableEffect12136", TWO, 2,
     RunWithParams<CTableEffect12136, 2>},
    {AUTO_ID_TABLE_EFFECT_12137, "TableEffect12137", TWO, FX_ARGS_ALWAYS,
     RunWithParams<CTableEffect12137>},
    {AUTO_ID_TABLE_EFFECT_12166, "TableEffect12166", ONE, FX_ARGS_ALWAYS,
     RunWithParams<CTableEffect12166>},
    {AUTO_ID_WINDOW_EFFECT_12162, "WindowEffect12162", ONE, FX_ARGS_ALWAYS,
     RunWithParams<CWindowEffect12162>},
    {AUTO_ID_WINDOW_EFFECT_12161, "WindowEffect12161", ONE, FX_ARGS_ALWAYS,
     RunWithParams<CWindowEffect12161>},
    {AUTO_ID_TABLE_EFFECT_12110, "TableEffect12110", ONE, FX_ARGS_ALWAYS,
     RunWithParams<CTableEffect12110>},
    {AUTO_ID_TABLE_EFFECT_12164, "TableEffect12164", TWO, FX_ARGS_ALWAYS,
     RunWithParams<CTableEffect12164>},
    {AUTO_ID_TABLE_EFFECT_12163, "TableEffect12163", ONE, FX_ARGS_ALWAYS,
     RunWithParams<CTableEffect12163>},
    {AUTO_ID_TABLE_EFFECT_12158, "TableEffect12158", ONE, FX_ARGS_ALWAYS,
     RunWithParams<CTableEffect12158>},
    {AUTO_ID_TABLE_EFFECT_12160, "TableEffect12160", TWO, FX_ARGS_ALWAYS,
     RunWithParams<CTableEffect12160>},
    {AUTO_ID_TABLE_EFFECT_12159, "TableEffect12159", TWO, FX_ARGS_ALWAYS,
     RunWithParams<CTableEffect12159>},
};

const EffectMethodRow FX_BLOCK_METHODS[3] = {
    {AUTO_ID_EFFECT_12135, "Effect12135", TWO, FX_ARGS_ALWAYS, RunBlock<CEffect12135>},
    {AUTO_ID_EFFECT_12128, "Effect12128", TWO, FX_ARGS_ALWAYS, RunBlock<CEffect12128>},
    {AUTO_ID_EFFECT_12126, "Effect12126", TWO, FX_ARGS_ALWAYS, RunBlock<CEffect12126>},
};

const EffectMethodRow FX_KERNEL_METHODS[3] = {
    {AUTO_ID_USER_KERNEL_BEGIN, "BeginUserKernel", TWO, FX_ARGS_ALWAYS, BeginUserKernel},
    {AUTO_ID_USER_KERNEL_ENTRY, "SetUserKernelEntry", TWO, FX_ARGS_ALWAYS, SetUserKernelEntry},
    {AUTO_ID_USER_KERNEL, "UserKernel", nullptr, FX_ARGS_ALWAYS, UserKernel},
};

const EffectMethodRow* EffectFindMethod(DISPID id) {
  const auto find = [id](const EffectMethodRow* rows, int count) -> const EffectMethodRow* {
    for (int i = 0; i < count; ++i)
      if (rows[i].id == id) return &rows[i];
    return nullptr;
  };
  if (const EffectMethodRow* row = find(FX_WINDOW_METHODS, 9)) return row;
  if (const EffectMethodRow* row = find(FX_TABLE_METHODS, 11)) return row;
  if (const EffectMethodRow* row = find(FX_BLOCK_METHODS, 3)) return row;
  return find(FX_KERNEL_METHODS, 3);
}
