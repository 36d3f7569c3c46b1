// The objects panel of the started program on a document of a 6000 x 4000 base and 20 objects
// of 1000 x 1000: the rebuild of every thumbnail that an edit of the document brings (the
// panel's notice 1249), against libvips making 50-pixel thumbnails of the same 20 images, in
// turns on one thread (goal: at most 1.5 times libvips' time).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "document/doc_info.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "framework/doc/app.h"
#include "platform/user/queue.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/transfer.h"
#include "tools/settings/panel_notify.h"
#include "ui/controls/rollup_access.h"
#include "ui/frame/rollups/app_rollup_manager.h"
#include "ui/shell/image_app.h"

#if LIMNER_PEER_VIPS
#include <vips/vips.h>
#endif

#include "bench/effects/engine/contenders.h"
#include "bench/ui/bench_app.h"

namespace {

constexpr int BASE_WIDTH = 6000, BASE_HEIGHT = 4000, SIDE = 1000, OBJECTS = 20;
constexpr int THUMBNAIL_SIDE = 50;
constexpr int32_t RES_96DPI = 3779528;  // 96 dots per inch in dots per 1000 m

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Object k's pixels, packed RGB rows: a gradient of its own with a grain, so that no two
// objects and no two rows are alike.
std::vector<uint8_t> ObjectPixels(int k) {
  std::vector<uint8_t> rgb(size_t(SIDE) * SIDE * 3);
  uint32_t seed = 2654435761u * uint32_t(k + 1);
  for (int y = 0; y < SIDE; ++y)
    for (int x = 0; x < SIDE; ++x) {
      seed = seed * 1664525u + 1013904223u;
      uint8_t* p = &rgb[(size_t(y) * SIDE + x) * 3];
      const int grain = int(seed >> 28);
      p[0] = uint8_t((x * 255 / SIDE + grain + k * 11) & 255);
      p[1] = uint8_t((y * 255 / SIDE + grain) & 255);
      p[2] = uint8_t(((x + y) * 127 / SIDE + k * 37) & 255);
    }
  return rgb;
}

struct Scene {
  std::vector<std::vector<uint8_t>> pixels;  // each object's, packed
  HWND page = 0;                             // the objects panel's
};

// The program started once with the document open in a window and the objects panel open.
const Scene& Started() {
  static const Scene scene = [] {
    Scene s;
    CImageApp* app = StartBenchApp("panels");
    const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
    ImageHeader* base =
        ImgCreate(1, BASE_WIDTH, BASE_HEIGHT, RES_96DPI, RES_96DPI, 2, &white, nullptr);
    DocRecord* record = base ? DocFromBitmap(base) : nullptr;
    if (!record) std::abort();
    DocSetFileName(record, "panels.png");
    for (int k = 0; k < OBJECTS; ++k) {
      s.pixels.push_back(ObjectPixels(k));
      ObjectNode* node = NodeCreateBlank(DOC_MODE_RGB, SIDE, SIDE, RES_96DPI, RES_96DPI, nullptr);
      if (!node) std::abort();
      node->editable = node->visible = 1;
      DocInsertAfter(record, NodeTop(record->objects), node);
      if (!ImgWriteRect(NodeGetBitmap(record, node), 0, 0, SIDE, SIDE, SIDE * 3,
                        s.pixels.back().data(), 0))
        std::abort();
    }
    if (!app->OpenDocRecord(record)) std::abort();
    auto* manager = dynamic_cast<CAppRollupManager*>(g_rollupHost);
    if (!manager || !manager->OpenPanel(PANEL_OBJECTS)) std::abort();
    Pump();
    s.page = RollupGetWindow(g_rollupHost, PANEL_OBJECTS);
    if (!s.page) std::abort();
    // The rebuild makes every object's thumbnail at full size.
    SendMessageA(s.page, PANEL_DOCUMENT_EDITED, 0, 0);
    for (ObjectNode* n = record->objects->next; n; n = n->next)
      if (!n->thumbnail || n->thumbnail->width != THUMBNAIL_SIDE) std::abort();
    return s;
  }();
  return scene;
}

// The panel told the document was edited: every thumbnail made again from its object.
bool OurRebuild() {
  SendMessageA(Started().page, PANEL_DOCUMENT_EDITED, 0, 0);
  return true;
}

#if LIMNER_PEER_VIPS
// libvips' thumbnail of each object's pixels, each made to its end in memory.
bool VipsThumbnails() {
  for (const std::vector<uint8_t>& rgb : Started().pixels) {
    VipsImage* in = vips_image_new_from_memory(rgb.data(), rgb.size(), SIDE, SIDE, 3,
                                               VIPS_FORMAT_UCHAR);
    VipsImage* out = nullptr;
    const bool made = in && vips_thumbnail_image(in, &out, THUMBNAIL_SIDE, nullptr) == 0;
    size_t size = 0;
    void* memory = made ? vips_image_write_to_memory(out, &size) : nullptr;
    g_free(memory);
    if (out) g_object_unref(out);
    if (in) g_object_unref(in);
    if (!memory) return false;
  }
  return true;
}
#endif

void PanelThumbnails(benchmark::State& state) {
  Started();
  std::vector<Contender> contenders = {{"ours", nullptr, OurRebuild}};
#if LIMNER_PEER_VIPS
  contenders.push_back({"vips", nullptr, VipsThumbnails});
#endif
  InTurns(state, contenders);
}
BENCHMARK(PanelThumbnails)->Arg(1)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
#if LIMNER_PEER_VIPS
  if (VIPS_INIT(argv[0])) return 1;
  vips_cache_set_max(0);  // every run computes anew
#endif
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
