// The whole-image commands' engine on a 6000 x 4000 photo-like RGB document in the tile cache,
// on 1 and 8 threads, beside libvips on the same pixels at the same concurrency (written to
// memory, so that every pixel is made): the resample to 50 % smoothed against vips_shrink 2 x 2,
// the quarter turn against vips_rot D270 (whose bytes must be ours), the turn by 17 degrees
// smoothed against vips_rotate bilinear, and the conversion to 256 optimised colours with error
// diffusion, whose peer (ImageMagick's -colors 256) whole_image.sh times. Each row is the
// command's Do, the new record freed after it.
// With --write-input=FILE the program writes the document's pixels as a PPM and stops.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/raster/photo_like.h"
#include "bench/raster/ppm.h"
#include "bench/raster/scratch_cache.h"
#include "document/commands/convert_mode_command.h"
#include "document/commands/resample_command.h"
#include "document/commands/rotate_commands.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "raster/workers.h"

#ifdef LIMNER_BENCH_VIPS
#include <vips/vips.h>
#endif

namespace {

constexpr int32_t kWidth = 6000, kHeight = 4000;

// Blue, green, red rows from the top, as libvips and the PPM hold them.
const std::vector<uint8_t>& TopDown() {
  static const std::vector<uint8_t> pixels = PhotoLike(kWidth, kHeight, 91);
  return pixels;
}

// The same picture in an image whose rows go up.
ImageHeader* PictureImage() {
  const std::vector<uint8_t>& pixels = TopDown();
  const size_t row = size_t(kWidth) * 3;
  std::vector<uint8_t> bottomUp(pixels.size());
  for (int32_t y = 0; y < kHeight; ++y) {
    std::memcpy(&bottomUp[size_t(kHeight - 1 - y) * row], &pixels[size_t(y) * row], row);
  }
  ImageHeader* image = ImgCreate(IMG_RGB24, kWidth, kHeight, 2834646, 2834646, IMG_STORE_TILES,
                                 nullptr, nullptr);
  ImgWriteRect(image, 0, 0, kWidth, kHeight, int32_t(row), bottomUp.data(), COMP_PLAIN);
  return image;
}

CImageDocument* Document() {
  static CImageDocument* doc = [] {
    auto* made = new CImageDocument;
    made->record = DocFromBitmap(PictureImage());
    made->record->document = made;
    return made;
  }();
  return doc;
}

// The image's rows from the top, tightly packed.
std::vector<uint8_t> TopDownBytes(ImageHeader* image) {
  const int32_t stride = int32_t(ImgRowBytesFor(image->width, 24));
  const size_t row = size_t(image->width) * 3;
  std::vector<uint8_t> read(size_t(stride) * image->height), out(row * image->height);
  const ImgReadRequest request = {image, 0, 0, image->width, image->height, read.data()};
  ImgReadRect(&request);
  for (int32_t y = 0; y < image->height; ++y) {
    std::memcpy(&out[size_t(image->height - 1 - y) * row], &read[size_t(y) * stride], row);
  }
  return out;
}

// Runs the command's engine, then frees the record it made; false when it failed.
bool RunEngine(CCommand* command, ImageHeader** made = nullptr) {
  CImageDocument* doc = Document();
  const bool done = command->Do() != 0;
  if (done && made) *made = ImageCopyAlone(doc->incomingRecord->objects->bitmap);
  DocFree(&doc->incomingRecord);
  delete command;
  return done;
}

CCommand* Resample() {
  auto* command = new CResampleCommand(Document());
  command->resample.width = kWidth / 2;
  command->resample.height = kHeight / 2;
  command->resample.smooth = 1;
  return command;
}

CCommand* Rotate(int angle, int smooth) {
  auto* command = new CRotateImageCommand(Document(), 0);
  command->rotate.angle = angle;
  command->rotate.smooth = smooth;
  return command;
}

CCommand* Palette256() {
  auto* command = new CConvertModeCommand(Document(), DOC_MODE_PALETTED);
  command->paletteKind = CONVERT_PALETTE_OPTIMISED;
  command->colorCount = 256;
  command->ditherMode = 2;
  return command;
}

void Threads(benchmark::internal::Benchmark* b) {
  b->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
  b->Iterations(3);
}

void Engine(benchmark::State& state, CCommand* (*make)()) {
  ImgWorkersSetCount(int32_t(state.range(0)));
  for (auto _ : state) {
    if (!RunEngine(make())) {
      state.SkipWithError("the command failed");
      break;
    }
  }
  ImgWorkersSetCount(0);
}

void BM_Resample50(benchmark::State& state) { Engine(state, Resample); }
BENCHMARK(BM_Resample50)->Apply(Threads);
void BM_Rotate90(benchmark::State& state) { Engine(state, [] { return Rotate(90, 0); }); }
BENCHMARK(BM_Rotate90)->Apply(Threads);
void BM_Rotate17Smooth(benchmark::State& state) { Engine(state, [] { return Rotate(17, 1); }); }
BENCHMARK(BM_Rotate17Smooth)->Apply(Threads);
void BM_Palette256(benchmark::State& state) { Engine(state, Palette256); }
BENCHMARK(BM_Palette256)->Apply(Threads)->Iterations(1);

#ifdef LIMNER_BENCH_VIPS
VipsImage* VipsInput() {
  return vips_image_new_from_memory(TopDown().data(), TopDown().size(), kWidth, kHeight, 3,
                                    VIPS_FORMAT_UCHAR);
}

// Runs the operation and writes its result to memory (handed out when asked); false on failure.
template <class Operation>
bool VipsRun(Operation operation, std::vector<uint8_t>* bytes = nullptr) {
  VipsImage* in = VipsInput();
  VipsImage* out = nullptr;
  bool done = operation(in, &out) == 0;
  if (done) {
    size_t size = 0;
    void* memory = vips_image_write_to_memory(out, &size);
    done = memory != nullptr;
    if (done && bytes) bytes->assign(static_cast<uint8_t*>(memory), static_cast<uint8_t*>(memory) + size);
    g_free(memory);
    g_object_unref(out);
  }
  g_object_unref(in);
  return done;
}

template <class Operation>
void Vips(benchmark::State& state, Operation operation) {
  vips_concurrency_set(int(state.range(0)));
  for (auto _ : state) {
    if (!VipsRun(operation)) {
      state.SkipWithError(vips_error_buffer());
      break;
    }
  }
}

void BM_VipsShrink(benchmark::State& state) {
  Vips(state, [](VipsImage* in, VipsImage** out) { return vips_shrink(in, out, 2.0, 2.0, nullptr); });
}
BENCHMARK(BM_VipsShrink)->Apply(Threads);
void BM_VipsRot270(benchmark::State& state) {
  Vips(state, [](VipsImage* in, VipsImage** out) { return vips_rot(in, out, VIPS_ANGLE_D270, nullptr); });
}
BENCHMARK(BM_VipsRot270)->Apply(Threads);
void BM_VipsRotate17Bilinear(benchmark::State& state) {
  Vips(state, [](VipsImage* in, VipsImage** out) {
    VipsInterpolate* bilinear = vips_interpolate_new("bilinear");
    const int result = vips_rotate(in, out, 17.0, "interpolate", bilinear, nullptr);
    g_object_unref(bilinear);
    return result;
  });
}
BENCHMARK(BM_VipsRotate17Bilinear)->Apply(Threads);
#endif

// The quarter turn must give libvips' bytes.
bool SameQuarterTurn() {
#ifdef LIMNER_BENCH_VIPS
  ImageHeader* ours = nullptr;
  if (!RunEngine(Rotate(90, 0), &ours)) return false;
  std::vector<uint8_t> theirs;
  const bool vipsDone = VipsRun(
      [](VipsImage* in, VipsImage** out) { return vips_rot(in, out, VIPS_ANGLE_D270, nullptr); },
      &theirs);
  const bool same = vipsDone && TopDownBytes(ours) == theirs;
  ImgFree(ours);
  std::fprintf(stderr, "rotate 90 against vips_rot D270: %s\n", same ? "the same bytes" : "DIFFERENT");
  return same;
#else
  return true;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--write-input=", 14) == 0) {
      return WritePpm(argv[i] + 14, TopDown().data(), kWidth, kHeight) ? 0 : 1;
    }
  }
#ifdef LIMNER_BENCH_VIPS
  if (VIPS_INIT(argv[0])) return 1;
  vips_cache_set_max(0);
#endif
  return RunWithScratchCache(argc, argv, "whole-image-bench", SameQuarterTurn);
}
