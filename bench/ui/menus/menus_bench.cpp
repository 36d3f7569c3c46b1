// A key press to its command through the key translator, with 200, 1000 and 5000 bindings in
// the database: Ctrl+N bound alone (the last binding of the list, after every sequence it
// begins), and the two presses of the sequence Ctrl+K, C. The command goes to a main window on
// the headless screen, as the frames' pre-translation would send it. Items are key presses
// (two an iteration for the sequence): compare the rows of one run, the medians of
// --benchmark_repetitions=5.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "framework/doc/app.h"
#include "framework/doc/frame.h"
#include "platform/backend/headless/headless.h"
#include "platform/user/input.h"
#include "ui/menus/command_database.h"
#include "ui/menus/key_translator.h"

namespace {

constexpr UINT kSingleCommand = 0xE100, kSequenceCommand = 33050;

// Counts the commands the translator sends.
class CountingFrame : public CFrameWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_COMMAND) return CFrameWnd::WindowProc(message, wParam, lParam);
    ++commands;
    return 0;
  }
  long commands = 0;
};

class BenchApp : public CWinApp {
 public:
  BenchApp() : CWinApp("Limner Bench") {}
};

void PumpQueue() {
  MSG msg;
  while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// One application, its main window and Ctrl held down, for the whole run.
CountingFrame* Frame() {
  static CountingFrame* frame = [] {
    new BenchApp;
    AfxWinInit(0, "", SW_SHOW);
    auto* made = new CountingFrame;
    made->Create(nullptr, "Keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300));
    AfxGetApp()->m_pMainWnd = made;
    ::SetFocus(made->m_hWnd);
    HeadlessKey(VK_CONTROL, true);
    PumpQueue();
    return made;
  }();
  return frame;
}

// `count` bindings as a user's list might hold them: Ctrl, Alt and Shift mixed over letters,
// digits and function keys, most of them sequences of two or three keys, so that a first key
// begins many bindings (Ctrl+N and Ctrl+K among them). Ctrl+N alone comes last, after every
// sequence that Ctrl+N begins; Ctrl+K, C stands in the middle.
bool Measured(const KeyBinding& b) {
  if (!b.ctrl || b.alt || b.shift) return false;
  return (b.keys[0] == 'N' && b.keys[1] == 0) ||
         (b.keys[0] == 'K' && (b.keys[1] == 0 || b.keys[1] == 'C'));
}

std::vector<KeyBinding> Bindings(int count) {
  static const uint16_t firstKeys[] = {'A', 'B', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L',
                                       'M', 'N', 'P', 'Q', 'R', 'T', 'U', 'V', 'W', 'X', 'Y',
                                       '1', '2', '3', '4', '5', 0x71, 0x72, 0x73, 0x74, 0x76};
  constexpr int kFirst = sizeof firstKeys / sizeof firstKeys[0];
  std::vector<KeyBinding> list;
  for (int i = 0; static_cast<int>(list.size()) < count - 2; ++i) {
    KeyBinding b = {};
    const int mods = i % 6;  // Ctrl, Alt, Ctrl+Alt, Ctrl+Shift, Alt+Shift, Ctrl+Alt+Shift
    b.ctrl = mods != 1 && mods != 4;
    b.alt = mods == 1 || mods == 2 || mods >= 4;
    b.shift = mods >= 3;
    b.keys[0] = firstKeys[(i / 6) % kFirst];
    const int rest = i / (6 * kFirst);
    if (rest > 0) b.keys[1] = static_cast<uint16_t>('A' + rest % 26);
    if (rest > 26) b.keys[2] = static_cast<uint16_t>('A' + rest / 26 % 26);
    b.commandId = static_cast<uint16_t>(34000 + i % 500);
    if (!Measured(b)) list.push_back(b);
  }
  KeyBinding sequence = {};
  sequence.ctrl = 1;
  sequence.keys[0] = 'K';
  sequence.keys[1] = 'C';
  sequence.commandId = kSequenceCommand;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(list.size() / 2), sequence);
  KeyBinding single = {};
  single.ctrl = 1;
  single.keys[0] = 'N';
  single.commandId = kSingleCommand;
  list.push_back(single);
  return list;
}

struct Translator {
  CommandDatabase db;
  CUIMessageWnd wnd;
  explicit Translator(int count) {
    db.InitReservedKeys();
    db.AddHeaderRecord();
    const std::vector<KeyBinding> list = Bindings(count);
    db.bindings.insert(db.bindings.end(), list.begin(), list.end());
    db.groupSplit = 1;
    db.RebuildAcceleratorTable();
    wnd.database = &db;
  }
};

MSG KeyDown(UINT vk) {
  MSG msg = {};
  msg.hwnd = Frame()->m_hWnd;
  msg.message = WM_KEYDOWN;
  msg.wParam = vk;
  return msg;
}

void BM_TranslateSingleKey(benchmark::State& state) {
  CountingFrame* frame = Frame();
  Translator t(static_cast<int>(state.range(0)));
  const MSG press = KeyDown('N');
  const long before = frame->commands;
  for (auto _ : state) benchmark::DoNotOptimize(t.wnd.TranslateKey(press));
  if (frame->commands - before != static_cast<long>(state.iterations()))
    state.SkipWithError("a press did not reach its command");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TranslateSingleKey)->Arg(200)->Arg(1000)->Arg(5000);

void BM_TranslateSequence(benchmark::State& state) {
  CountingFrame* frame = Frame();
  Translator t(static_cast<int>(state.range(0)));
  const MSG first = KeyDown('K'), second = KeyDown('C');
  const long before = frame->commands;
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.wnd.TranslateKey(first));
    benchmark::DoNotOptimize(t.wnd.TranslateKey(second));
  }
  if (frame->commands - before != static_cast<long>(state.iterations()))
    state.SkipWithError("a sequence did not reach its command");
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_TranslateSequence)->Arg(200)->Arg(1000)->Arg(5000);

}  // namespace

BENCHMARK_MAIN();
