// The X11 backend on a server of its own: the X properties of each kind of frame, presented
// pixels read back from the root window, and what the display sends as events.
#include <gtest/gtest.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/backend/keys.h"
#include "platform/backend/x11/x11.h"
#include "platform/gdi/screen.h"
#include "tests/platform/backend/x11/x11_tools.h"

namespace {

Backend* Shared() {
  static Backend* b = X11BackendOpen();
  return b;
}

std::string Hex(unsigned long window) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", window);
  return text;
}

// What xprop (or xwininfo) says of a window.
std::string Tool(const char* tool, unsigned long window) {
  std::string out;
  RunTool({tool, "-id", Hex(window)}, &out);
  return out;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(X11Backend, FramesCarryTheirWindowProperties) {
  Backend* b = Shared();
  ASSERT_NE(b, nullptr) << "no X server";
  BackendSurfaceDesc desc;
  desc.rect = {40, 40, 440, 340};
  desc.title = "Frame \xC3\xA9";
  const BackendSurface frame = b->CreateSurface(desc);
  desc.owner = frame;
  desc.rect = {60, 60, 260, 160};
  desc.title = "Dialog";
  const BackendSurface dialog = b->CreateSurface(desc);
  desc.frame = BF_SELF_FRAMED;
  desc.title = "Roll-up";
  const BackendSurface rollup = b->CreateSurface(desc);
  desc.frame = BF_POPUP;
  desc.title = "";
  const BackendSurface popup = b->CreateSurface(desc);
  for (BackendSurface s : {frame, dialog, rollup, popup}) b->ShowSurface(s, true, false);
  const unsigned long frameWindow = X11SurfaceWindow(b, frame);
  // Shown last: once the server shows it, it holds every property set before.
  ASSERT_TRUE(ServerUntil([&] { return ShownOnServer(X11SurfaceWindow(b, popup)); }));
  const std::string owner = "window id # " + Hex(frameWindow);

  // Every managed window asks the manager for no decorations: the window layer draws its frame.
  const std::string noDecorations = "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x2, 0x0, 0x0, 0x0, 0x0";
  const std::string f = Tool("xprop", frameWindow);
  EXPECT_TRUE(Has(f, noDecorations)) << f;
  EXPECT_TRUE(Has(f, "_NET_WM_NAME(UTF8_STRING) = \"Frame \xC3\xA9\"")) << f;
  EXPECT_TRUE(Has(f, "WM_PROTOCOLS(ATOM): protocols  WM_DELETE_WINDOW")) << f;
  EXPECT_TRUE(Has(f, "WM_CLASS(STRING) = \"limner\", \"Limner\"")) << f;
  EXPECT_TRUE(Has(f, "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL")) << f;
  EXPECT_TRUE(Has(f, "window gravity: Static")) << f;
  EXPECT_FALSE(Has(f, "WM_TRANSIENT_FOR")) << f;
  EXPECT_TRUE(Has(Tool("xwininfo", frameWindow), "Override Redirect State: no"));

  const std::string d = Tool("xprop", X11SurfaceWindow(b, dialog));
  EXPECT_TRUE(Has(d, "WM_TRANSIENT_FOR(WINDOW): " + owner)) << d;
  EXPECT_TRUE(Has(d, "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG")) << d;
  EXPECT_TRUE(Has(d, "WM_DELETE_WINDOW")) << d;
  EXPECT_TRUE(Has(d, noDecorations)) << d;

  const std::string r = Tool("xprop", X11SurfaceWindow(b, rollup));
  EXPECT_TRUE(Has(r, noDecorations)) << r;
  EXPECT_TRUE(Has(r, "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_UTILITY")) << r;
  EXPECT_TRUE(Has(r, "WM_TRANSIENT_FOR(WINDOW): " + owner)) << r;

  const unsigned long popupWindow = X11SurfaceWindow(b, popup);
  EXPECT_TRUE(Has(Tool("xwininfo", popupWindow), "Override Redirect State: yes"));
  const std::string p = Tool("xprop", popupWindow);
  EXPECT_TRUE(Has(p, "WM_TRANSIENT_FOR(WINDOW): " + owner)) << p;
  EXPECT_FALSE(Has(p, "WM_PROTOCOLS")) << p;

  b->SetSurfaceTitle(frame, "Renamed");
  EXPECT_TRUE(ServerUntil(
      [&] { return Has(Tool("xprop", frameWindow), "_NET_WM_NAME(UTF8_STRING) = \"Renamed\""); }));
  for (BackendSurface s : {popup, rollup, dialog, frame}) b->DestroySurface(s);
}

// The hidden cursor, taken while no other cursor was made, still lets windows be made: its
// image's memory is left dirty first, as a busy heap leaves it.
TEST(X11Backend, WindowsMadeAfterTheHiddenCursorReachTheServer) {
  Backend* b = Shared();
  ASSERT_NE(b, nullptr);
  // Through pointers the compiler cannot see through, so that nothing is left out.
  void* (*volatile allocate)(size_t) = std::malloc;
  void (*volatile release)(void*) = std::free;
  for (size_t size : {40, 44, 48, 56}) {
    void* dirty = allocate(size);
    std::memset(dirty, 0x7F, size);
    release(dirty);
  }
  b->SetCursor(nullptr);
  BackendSurfaceDesc desc;
  desc.rect = {10, 10, 110, 60};
  desc.frame = BF_POPUP;
  const BackendSurface popup = b->CreateSurface(desc);
  b->ShowSurface(popup, true, false);
  EXPECT_TRUE(ServerUntil([&] { return ShownOnServer(X11SurfaceWindow(b, popup)); }));
  b->DestroySurface(popup);
}

// Caps Lock as another client of the server sees it.
bool CapsLockOnServer() {
  const XConnection d = ConnectX();
  XkbStateRec state;
  return d && XkbGetState(d.get(), XkbUseCoreKbd, &state) == Success &&
         (state.locked_mods & LockMask) != 0;
}

// The lock keys are the server's: turned without a key they show on its other clients, and a
// synthesised press and release of Caps Lock turns it back as the keyboard's would.
// The server has no pen: the tablet does not open, and no report is ever queued.
TEST(X11Backend, WithoutAPenTheTabletDoesNotOpen) {
  Backend* b = Shared();
  ASSERT_NE(b, nullptr) << "no X server";
  BackendSurfaceDesc desc;
  desc.rect = {20, 20, 220, 120};
  const BackendSurface frame = b->CreateSurface(desc);
  BackendTabletInfo info;
  EXPECT_FALSE(b->OpenTablet(frame, &info));
  EXPECT_FALSE(b->OpenTablet(0, &info));
  BackendPenPacket packets[BACKEND_PEN_QUEUE];
  EXPECT_EQ(b->TakePenPackets(packets), 0);
  b->CloseTablet();
  b->DestroySurface(frame);
}

TEST(X11Backend, LockKeysAreTheServersAndTurnWithOrWithoutAKey) {
  Backend* b = Shared();
  ASSERT_NE(b, nullptr);
  b->SetLockKeys(0);
  EXPECT_EQ(b->LockKeys() & (LOCK_CAPS | LOCK_NUM), 0u);
  EXPECT_FALSE(CapsLockOnServer());
  b->SetLockKeys(LOCK_CAPS | LOCK_NUM);
  EXPECT_EQ(b->LockKeys() & (LOCK_CAPS | LOCK_NUM), UINT(LOCK_CAPS | LOCK_NUM));
  EXPECT_TRUE(CapsLockOnServer());
  b->SynthesizeKey(VK_CAPITAL, true);
  b->SynthesizeKey(VK_CAPITAL, false);
  EXPECT_EQ(b->LockKeys() & (LOCK_CAPS | LOCK_NUM), UINT(LOCK_NUM));
  EXPECT_FALSE(CapsLockOnServer());
  b->SetLockKeys(0);
  EXPECT_EQ(b->LockKeys(), 0u);
}

// A picture every row and column of which differs.
void Pattern(Surface* s, int width, int height, uint32_t seed) {
  ASSERT_TRUE(SurfaceInit(s, width, height, 32));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      SurfaceRow(*s, y)[x] = ((uint32_t)(x * 3 + seed) & 0xFF) << 16 |
                             ((uint32_t)(y * 5) & 0xFF) << 8 | ((uint32_t)(x ^ y) & 0xFF);
}

TEST(X11Backend, PresentedPixelsReadBackFromTheRootThroughBothPaths) {
  for (bool sharedMemory : {true, false}) {
    X11Options options;
    options.sharedMemory = sharedMemory;
    Backend* b = sharedMemory ? Shared() : X11BackendOpen(options);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(X11PresentsThroughSharedMemory(b), sharedMemory)
        << "the server offers MIT-SHM, and the option turns it off";
    BackendSurfaceDesc desc;
    desc.frame = BF_POPUP;
    desc.rect = {100, 80, 100 + 301, 80 + 207};
    const BackendSurface s = b->CreateSurface(desc);
    b->ShowSurface(s, true, false);
    Surface pixels;
    Pattern(&pixels, 301, 207, sharedMemory ? 0 : 77);
    const RECT all = {0, 0, 301, 207};
    b->Present(s, pixels, &all, 1);
    EXPECT_TRUE(ServerUntil([&] { return ScreenShows(desc.rect, pixels); }))
        << (sharedMemory ? "MIT-SHM" : "XPutImage");

    // Only the rectangles presented change.
    Surface next;
    Pattern(&next, 301, 207, 200);
    const RECT part = {10, 20, 110, 60};
    b->Present(s, next, &part, 1);
    for (int y = part.top; y < part.bottom; ++y)
      for (int x = part.left; x < part.right; ++x)
        SurfaceRow(pixels, y)[x] = SurfaceRow(next, y)[x];
    EXPECT_TRUE(ServerUntil([&] { return ScreenShows(desc.rect, pixels); }));
    b->DestroySurface(s);
  }
}

}  // namespace

namespace {

// Offers `types` with the bytes of each, as the clipboard's source would.
class BytesSource : public BackendSelectionSource {
 public:
  explicit BytesSource(std::map<std::string, std::vector<uint8_t>> data) : data_(std::move(data)) {}
  std::vector<std::string> Types() override {
    std::vector<std::string> out;
    for (const auto& [type, bytes] : data_) out.push_back(type);
    return out;
  }
  bool Render(const std::string& type, std::vector<uint8_t>* out) override {
    auto it = data_.find(type);
    if (it == data_.end()) return false;
    *out = it->second;
    return true;
  }
  void Lost() override {
    lost = true;
    ServerWatch::Get().Wake();
  }
  std::atomic<bool> lost{false};

 private:
  std::map<std::string, std::vector<uint8_t>> data_;
};

std::vector<uint8_t> Noise(size_t bytes, uint32_t seed) {
  std::vector<uint8_t> out(bytes);
  for (uint8_t& b : out) {
    seed = seed * 1664525u + 1013904223u;
    b = (uint8_t)(seed >> 24);
  }
  return out;
}

// Bytes cross with xclip both ways, small ones at once and large ones in pieces; taking the
// selection tells the source it lost it.
TEST(X11Backend, SelectionBytesCrossWithAnotherProgramInPiecesWhenLarge) {
  Backend* b = Shared();
  ASSERT_NE(b, nullptr);
  for (size_t size : {size_t{5}, size_t{5} << 20}) {
    const std::vector<uint8_t> ours = Noise(size, 7);
    auto source = std::make_shared<BytesSource>(
        std::map<std::string, std::vector<uint8_t>>{{"application/x-test", ours}});
    ASSERT_TRUE(b->OwnSelection(BSEL_CLIPBOARD, source));
    const X11TransferCounts before = X11Transfers(b);
    std::string targets, got;
    EXPECT_EQ(RunTool({"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"}, &targets), 0);
    EXPECT_NE(targets.find("application/x-test"), std::string::npos) << targets;
    EXPECT_EQ(RunTool({"xclip", "-selection", "clipboard", "-t", "application/x-test", "-o"}, &got),
              0);
    EXPECT_TRUE(got == std::string(ours.begin(), ours.end())) << size << " bytes";
    EXPECT_EQ(X11Transfers(b).incrSent - before.incrSent, size > 1000000 ? 1 : 0);

    // Another program takes the clipboard.
    const std::vector<uint8_t> theirs = Noise(size, 99);
    const std::string file = testing::TempDir() + "/theirs.bin";
    FILE* f = std::fopen(file.c_str(), "wb");
    std::fwrite(theirs.data(), 1, theirs.size(), f);
    std::fclose(f);
    ASSERT_EQ(
        RunTool({"xclip", "-selection", "clipboard", "-t", "application/x-theirs", "-i", file}), 0);
    EXPECT_TRUE(ServerUntil([&] { return source->lost.load(); }));
    std::vector<std::string> types;
    EXPECT_TRUE(ServerUntil([&] {
      return b->SelectionTypes(BSEL_CLIPBOARD, &types) &&
             std::find(types.begin(), types.end(), "application/x-theirs") != types.end();
    }));
    std::vector<uint8_t> read;
    EXPECT_TRUE(b->ReadSelection(BSEL_CLIPBOARD, "application/x-theirs", &read));
    EXPECT_TRUE(read == theirs) << size << " bytes";
    EXPECT_EQ(X11Transfers(b).incrReceived - before.incrReceived, size > 1000000 ? 1 : 0);
  }
}

// An owner on a connection of its own that announces a piecewise answer and never sends a
// piece.
class StalledOwner {
 public:
  StalledOwner() : d_(XOpenDisplay(nullptr)) {
    w_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(d_, XInternAtom(d_, "CLIPBOARD", False), w_, CurrentTime);
    XSync(d_, False);
    if (pipe2(stop_, O_CLOEXEC) != 0) stop_[0] = stop_[1] = -1;
    thread_ = std::thread([this] { Serve(); });
  }
  ~StalledOwner() {
    close(stop_[1]);
    thread_.join();
    close(stop_[0]);
    XCloseDisplay(d_);
  }

 private:
  // Answers requests until the test ends (its end closes the pipe).
  void Serve() {
    for (;;) {
      while (XPending(d_)) {
        XEvent e;
        XNextEvent(d_, &e);
        if (e.type != SelectionRequest) continue;
        const XSelectionRequestEvent& r = e.xselectionrequest;
        const long size = 1 << 20;
        XChangeProperty(d_, r.requestor, r.property, XInternAtom(d_, "INCR", False), 32,
                        PropModeReplace, (const unsigned char*)&size, 1);
        XEvent reply = {};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = r.requestor;
        reply.xselection.selection = r.selection;
        reply.xselection.target = r.target;
        reply.xselection.property = r.property;
        reply.xselection.time = r.time;
        XSendEvent(d_, r.requestor, False, NoEventMask, &reply);
        XFlush(d_);
      }
      pollfd fds[2] = {{ConnectionNumber(d_), POLLIN, 0}, {stop_[0], POLLIN, 0}};
      if (poll(fds, 2, -1) < 0 || fds[1].revents) return;
    }
  }
  Display* d_;
  Window w_;
  int stop_[2];
  std::thread thread_;
};

TEST(X11Backend, AnOwnerThatStopsMidTransferIsGivenUpAfterTheTimeout) {
  Backend* b = Shared();
  ASSERT_NE(b, nullptr);
  StalledOwner owner;
  std::vector<uint8_t> read = {1};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(b->ReadSelection(BSEL_CLIPBOARD, "image/png", &read));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(BACKEND_SELECTION_TIMEOUT_MS - 100));
  EXPECT_LT(waited, TOOL_WAIT);
  EXPECT_EQ(read, std::vector<uint8_t>{1}) << "nothing is handed back";
}

}  // namespace
