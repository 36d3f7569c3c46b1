// The plug-in filters' placeholder in an Effects menu of 20 items, with 249 filters in 12
// categories: the placeholder's update once the menu is expanded (the load asked and the
// expansion found done, which runs each time the menu updates), and for comparison a whole
// expansion with the filters taken out again. Items are updates.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "io/plugins/plugin_filters.h"
#include "io/plugins/plugin_menu.h"
#include "io/plugins/plugins.h"
#include "platform/user/menu.h"

namespace {

constexpr int kFilters = PLUGIN_LAST_COMMAND - PLUGIN_FIRST_COMMAND + 1;
constexpr int kPlaceholderAt = 21;  // after 20 effects and a separator

HMENU g_bar = 0;

// The menu bar with its Effects pop-up, the placeholder last, and the filters registered.
HMENU Effects() {
  static HMENU effects = [] {
    for (int i = 0; i < kFilters; ++i) {
      PlugInFilterEntry entry = {};
      std::snprintf(entry.category, sizeof entry.category, "Category %02d", i % 12);
      std::snprintf(entry.title, sizeof entry.title, "Filter %03d", i);
      entry.modes = ~0u;
      PlugInRegisterFilter(entry);
    }
    g_bar = CreateMenu();
    const HMENU made = CreatePopupMenu();
    for (int i = 0; i < kPlaceholderAt - 1; ++i)
      AppendMenuA(made, MF_STRING, UINT_PTR(34310 + i), "Effect");
    AppendMenuA(made, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(made, MF_STRING, UINT_PTR(PLUGIN_MENU_PLACEHOLDER), "Plug-in Filters");
    AppendMenuA(g_bar, MF_POPUP, UINT_PTR(made), "Effects");
    PlugInSetShellHooks([] { return g_bar; }, nullptr);
    return made;
  }();
  return effects;
}

void BM_PlugInUpdateOfTheExpandedMenu(benchmark::State& state) {
  const HMENU effects = Effects();
  if (!PlugInExpandMenu(effects, kPlaceholderAt)) state.SkipWithError("not expanded");
  for (auto _ : state) {
    PlugInLoadFilters();
    benchmark::DoNotOptimize(PlugInExpandMenu(effects, kPlaceholderAt));
  }
  PlugInUpdateMenu();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlugInUpdateOfTheExpandedMenu);

void BM_PlugInExpandAndRemove(benchmark::State& state) {
  const HMENU effects = Effects();
  for (auto _ : state) {
    if (!PlugInExpandMenu(effects, kPlaceholderAt) || !PlugInUpdateMenu()) {
      state.SkipWithError("not expanded");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlugInExpandAndRemove)->Unit(benchmark::kMicrosecond);

}  // namespace
