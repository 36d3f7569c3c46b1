// The menu tree's built-in layout 201 read into a new menu bar (what the start-up restore does
// with it), beside GIO's GMenu building the same tree of items, sections and sub-menus; and the
// upgrade merge of three menus of 600 items (ten pop-ups of sixty). Items are the tree's items:
// compare the rows of one run, the medians of --benchmark_repetitions=5.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "foundation/res_module.h"
#include "framework/core/module_state.h"
#include "platform/resource/resource.h"
#include "platform/user/menu.h"
#include "ui/frame/layout/layout_store.h"
#include "ui/menus/menu_merger.h"
#include "ui/menus/menu_stream.h"

#ifdef LIMNER_BENCH_GIO
#include <gio/gio.h>
#endif

namespace {

void OpenResources() {
  static const bool opened = [] {
    g_resModule = ResModuleOpen(LIMNER_RES_MODULE);
    AfxSetResourceHandle(g_resModule);
    MenuLoadMarkers();
    return g_resModule != 0;
  }();
  (void)opened;
}

// The tree as plain records, read once from the menu the layout was made of.
struct Node {
  std::string text;
  UINT id = 0;
  bool popup = false;
  std::vector<Node> items;
};

std::vector<Node> Tree(HMENU menu) {
  std::vector<Node> nodes;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[128] = {};
    GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
    Node node{text, GetMenuItemID(menu, i), GetSubMenu(menu, i) != 0, {}};
    if (node.popup) node.items = Tree(GetSubMenu(menu, i));
    nodes.push_back(std::move(node));
  }
  return nodes;
}

int Count(const std::vector<Node>& nodes) {
  int count = 0;
  for (const Node& node : nodes) count += 1 + Count(node.items);
  return count;
}

const std::vector<Node>& MenuTree() {
  static const std::vector<Node> tree = [] {
    OpenResources();
    const HMENU menu = LoadMenuA(g_resModule, MAKEINTRESOURCEA(22002));
    std::vector<Node> nodes = Tree(menu);
    DestroyMenu(menu);
    return nodes;
  }();
  return tree;
}

void BM_RestoreLayout201(benchmark::State& state) {
  OpenResources();
  for (auto _ : state) {
    int version = 0;
    CArchive* ar = LayoutOpenResourceStream("Menus", LAYOUT_KEY_MENUS, version, 201);
    const HMENU bar = CreateMenu();
    MenuRead(*ar, bar);
    LayoutCloseStream(ar);
    benchmark::DoNotOptimize(bar);
    DestroyMenu(bar);
  }
  state.SetItemsProcessed(state.iterations() * Count(MenuTree()));
}
BENCHMARK(BM_RestoreLayout201);

#ifdef LIMNER_BENCH_GIO
// Separators start a new section, as GMenu has no separator items.
GMenu* GMenuOf(const std::vector<Node>& nodes) {
  GMenu* menu = g_menu_new();
  GMenu* section = g_menu_new();
  for (const Node& node : nodes) {
    if (node.popup) {
      GMenu* sub = GMenuOf(node.items);
      g_menu_append_submenu(section, node.text.c_str(), G_MENU_MODEL(sub));
      g_object_unref(sub);
    } else if (node.id == 0) {
      g_menu_append_section(menu, nullptr, G_MENU_MODEL(section));
      g_object_unref(section);
      section = g_menu_new();
    } else {
      const std::string action = "app.c" + std::to_string(node.id);
      g_menu_append(section, node.text.c_str(), action.c_str());
    }
  }
  g_menu_append_section(menu, nullptr, G_MENU_MODEL(section));
  g_object_unref(section);
  return menu;
}

void BM_GMenuSameTree(benchmark::State& state) {
  const std::vector<Node>& tree = MenuTree();
  for (auto _ : state) {
    GMenu* menu = GMenuOf(tree);
    benchmark::DoNotOptimize(menu);
    g_object_unref(menu);
  }
  state.SetItemsProcessed(state.iterations() * Count(tree));
}
BENCHMARK(BM_GMenuSameTree);
#endif

// Ten pop-ups of sixty commands; `shift` moves the ids, `drop` leaves out every drop-th one.
HMENU Menu600(UINT shift, int drop) {
  const HMENU bar = CreateMenu();
  for (int p = 0; p < 10; ++p) {
    const HMENU popup = CreatePopupMenu();
    for (int i = 0; i < 60; ++i) {
      if (drop && i % drop == 0) continue;
      const UINT id = 40000 + p * 100 + i + shift;
      AppendMenuA(popup, MF_STRING, id, ("Item " + std::to_string(id)).c_str());
    }
    AppendMenuA(bar, MF_POPUP, (UINT_PTR)popup, ("&Popup " + std::to_string(p)).c_str());
  }
  return bar;
}

void BM_MergeThree600(benchmark::State& state) {
  OpenResources();
  const HMENU u = Menu600(0, 7), n = Menu600(20, 0), o = Menu600(0, 0);
  for (auto _ : state) {
    const HMENU r = CreateMenu();
    MenuMerger::MergeThreeWay(u, n, o, r);
    MenuMerger::RemoveStraySeparators(r);
    benchmark::DoNotOptimize(r);
    DestroyMenu(r);
  }
  state.SetItemsProcessed(state.iterations() * 600);
  for (HMENU menu : {u, n, o}) DestroyMenu(menu);
}
BENCHMARK(BM_MergeThree600)->Unit(benchmark::kMillisecond);

}  // namespace
