// The frame preview's step: a 100-frame 800 x 600 GIF (photo-like frames, each moved on from
// the one before) in the preview control of the open dialog, moved to the next frame and
// painted (the frame read and drawn), beside ImageMagick writing the same frame
// (`convert 'anim.gif[n]'`), which runs from starting the program to its exit. The rows are
// ours_frame_step/gif and magick_frame_step/gif; bench/io/dialogs/run.sh prints the ratio.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/io/dialogs/file_layer.h"
#include "bench/io/register.h"
#include "bench/raster/photo_like.h"
#include "bench/raster/ppm.h"
#include "io/dialogs/open_preview.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "tests/io/formats/format_harness.h"
#include "tests/io/io_fixture.h"

namespace {

constexpr int WIDTH = 800, HEIGHT = 600, FRAMES = 100;
// The frames stepped to, one an iteration, in the middle of the file.
constexpr int FIRST_STEP = 50;

const std::string& Animation() {
  static const std::string gif = [] {
    StartFileLayer();
    const std::string ppm = IoScratchFolder() + "frame.ppm";
    const std::vector<uint8_t> bgr = PhotoLike(WIDTH, HEIGHT, 29);
    if (!WritePpm(ppm, bgr.data(), WIDTH, HEIGHT)) std::abort();
    const std::string out = IoScratchFolder() + "anim.gif";
    std::vector<std::string> args = {"convert", ppm};
    for (int k = 1; k <= FRAMES; ++k)
      args.insert(args.end(), {"(", "-clone", "0", "-roll",
                               "+" + std::to_string(8 * k) + "+" + std::to_string(6 * k), ")"});
    args.insert(args.end(), {"-delete", "0", "-delay", "4", out});
    int status = -1;
    RunProgram(args, &status);
    if (status != 0) std::abort();
    std::remove(ppm.c_str());
    return out;
  }();
  return gif;
}

// The preview over the file in a window of the dialog's place size, on frame FIRST_STEP - 1.
struct Preview {
  HWND parent = 0;
  CFilePreviewCtrl control;
};

Preview& OpenPreview() {
  static Preview* preview = [] {
    const std::string& gif = Animation();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "FrameStepPlace";
    RegisterClassA(&wc);
    auto* p = new Preview;
    p->parent = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, 0,
                                0, 0, nullptr);
    CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD | WS_VISIBLE, 10, 10, 240, 182, p->parent,
                    (HMENU)(UINT_PTR)1012, 0, nullptr);
    p->control.SetFile(gif.c_str(), FIRST_STEP - 1);
    if (!p->control.Attach(1012, p->parent)) std::abort();
    UpdateWindow(p->control.Window());
    return p;
  }();
  return *preview;
}

void OursStep(benchmark::State& state) {
  Preview& p = OpenPreview();
  int32_t frame = FIRST_STEP;
  for (auto _ : state) {
    p.control.SetFrame(frame++);
    UpdateWindow(p.control.Window());
  }
}

void MagickStep(benchmark::State& state) {
  const std::string& gif = Animation();
  const std::string out = IoScratchFolder() + "frame.ppm";
  int index = FIRST_STEP - 1;  // ImageMagick counts from 0
  for (auto _ : state) {
    int status = -1;
    RunProgram({"convert", gif + "[" + std::to_string(index++) + "]", out}, &status);
    if (status != 0) state.SkipWithError("convert failed");
  }
}

const int REGISTERED = [] {
  Register("ours_frame_step/gif", OursStep);
  Register("magick_frame_step/gif", MagickStep);
  return 0;
}();

}  // namespace
