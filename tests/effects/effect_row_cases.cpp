#include "tests/effects/effect_row_cases.h"

#include "automation/dispatch_ids.h"
#include "effects/linked_block_effects.h"
#include "effects/table_effects.h"
#include "effects/user_kernel_effect.h"
#include "effects/window_effects.h"

namespace fx_test {
namespace {

template <class Effect>
std::function<CEffectCommand*(CImageDocument*)> Set(std::vector<int32_t> p) {
  return [p](CImageDocument* doc) {
    auto* command = new Effect(doc);
    for (size_t i = 0; i < p.size(); ++i) command->param[i] = p[i];
    return command;
  };
}

template <class Effect>
std::function<CEffectCommand*(CImageDocument*)> Sized(int32_t h, int32_t v) {
  return [h, v](CImageDocument* doc) {
    auto* command = new Effect(doc);
    command->horizontal = h;
    command->vertical = v;
    return command;
  };
}

CEffectCommand* Kernel(CImageDocument* doc) {
  auto* command = new CUserKernelEffect(doc);
  command->kernelWeights[7] = 2;
  command->kernelWeights[0] = -1;
  command->kernelDivisor = 3;
  command->kernelOffset = 10;
  return command;
}

}  // namespace

const std::vector<EffectRowCase>& EffectRowCases() {
  static const std::vector<EffectRowCase> cases = {
      {"12146", {AUTO_ID_WINDOW_EFFECT_12146}, Set<CWindowEffect12146>({70, 2})},
      {"12147", {AUTO_ID_WINDOW_EFFECT_12147}, Set<CWindowEffect12147>({60, 2})},
      {"12148", {AUTO_ID_WINDOW_EFFECT_12148}, Set<CWindowEffect12148>({40, 3})},
      {"12149", {AUTO_ID_WINDOW_EFFECT_12149}, Set<CWindowEffect12149>({2})},
      {"12150", {AUTO_ID_WINDOW_EFFECT_12150}, Set<CWindowEffect12150>({80})},
      {"12151", {AUTO_ID_WINDOW_EFFECT_12151}, Set<CWindowEffect12151>({70, 3})},
      {"12152", {AUTO_ID_WINDOW_EFFECT_12152}, Set<CWindowEffect12152>({50, 2})},
      {"12153", {AUTO_ID_WINDOW_EFFECT_12153}, Set<CWindowEffect12153>({30, 2})},
      {"12154", {AUTO_ID_WINDOW_EFFECT_12154}, Set<CWindowEffect12154>({5, 2, 0})},
      {"12110", {AUTO_ID_TABLE_EFFECT_12110}, Set<CTableEffect12110>({40})},
      {"12136", {AUTO_ID_TABLE_EFFECT_12136}, Set<CTableEffect12136>({4, 1})},
      {"12137", {AUTO_ID_TABLE_EFFECT_12137}, Set<CTableEffect12137>({90, 1})},
      {"12158", {AUTO_ID_TABLE_EFFECT_12158}, Set<CTableEffect12158>({80})},
      {"12159", {AUTO_ID_TABLE_EFFECT_12159}, Set<CTableEffect12159>({60, 150})},
      {"12160", {AUTO_ID_TABLE_EFFECT_12160}, Set<CTableEffect12160>({80, 1})},
      {"12161", {AUTO_ID_WINDOW_EFFECT_12161}, Set<CWindowEffect12161>({90})},
      {"12162", {AUTO_ID_WINDOW_EFFECT_12162}, Set<CWindowEffect12162>({20})},
      {"12163", {AUTO_ID_TABLE_EFFECT_12163}, Set<CTableEffect12163>({90})},
      {"12164", {AUTO_ID_TABLE_EFFECT_12164}, Set<CTableEffect12164>({20, 0})},
      {"12166", {AUTO_ID_TABLE_EFFECT_12166}, Set<CTableEffect12166>({80})},
      {"12135", {AUTO_ID_EFFECT_12135}, Sized<CEffect12135>(3, 5)},
      {"12128", {AUTO_ID_EFFECT_12128}, Sized<CEffect12128>(6, 9)},
      {"12126", {AUTO_ID_EFFECT_12126}, Sized<CEffect12126>(4, 2), true},
      {"the user kernel",
       {AUTO_ID_USER_KERNEL_BEGIN, AUTO_ID_USER_KERNEL_ENTRY, AUTO_ID_USER_KERNEL},
       Kernel},
  };
  return cases;
}

}  // namespace fx_test
