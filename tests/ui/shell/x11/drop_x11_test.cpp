// Drops from another program onto the program's frame, from a drag source of the test's own
// that speaks XDND: a file's URI opens the file, a picture's bytes open as a new document with
// its pixels, and a type the program does not take is refused without its data being asked for.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/x11/road_x11.h"

namespace {

using namespace road;

// What a drag offers: its types with their bytes.
using Offer = std::map<std::string, std::string>;

// A drag source: a window that owns XdndSelection, offers the types of `data` with their bytes,
// and tells what the target answered.
class DragSource {
 public:
  explicit DragSource(Offer data) : data_(std::move(data)) {
    d_ = XOpenDisplay(nullptr);
    if (d_ == nullptr) return;
    XErrorsPassedOver::Add(d_);
    window_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 0, 0, 1, 1, 0, 0, 0);
    selection_ = Atom("XdndSelection");
    XSetSelectionOwner(d_, selection_, window_, CurrentTime);
    XSync(d_, False);
  }
  DragSource(const DragSource&) = delete;
  DragSource& operator=(const DragSource&) = delete;
  ~DragSource() {
    if (d_ == nullptr) return;
    XDestroyWindow(d_, window_);
    DisconnectX(d_);
  }
  bool Owns() { return d_ && XGetSelectionOwner(d_, selection_) == window_; }

  struct Answer {
    bool came = false;
    bool accepted = false;
    std::string action;
  };
  // Enters `target` and moves to `point` (asking for a copy); the target's status.
  Answer EnterAndMove(Window target, POINT point) {
    target_ = target;
    long types[3] = {0, 0, 0};
    int i = 0;
    for (const auto& [type, bytes] : data_) types[i++] = (long)Atom(type.c_str());
    Send("XdndEnter", 5L << 24, types[0], types[1], types[2]);
    status_ = {};
    Send("XdndPosition", 0, (long)point.x << 16 | point.y, CurrentTime,
         (long)Atom("XdndActionCopy"));
    Pump([&] { return status_.came; });
    return status_;
  }
  // Drops where it moved to last; the target's end of the drop.
  Answer Drop() {
    finished_ = {};
    Send("XdndDrop", 0, CurrentTime, 0, 0);
    Pump([&] { return finished_.came; });
    return finished_;
  }
  int Requests() const { return requests_; }

 private:
  ::Atom Atom(const char* name) { return XInternAtom(d_, name, False); }
  void Send(const char* type, long l1, long l2, long l3, long l4) {
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = target_;
    e.xclient.message_type = Atom(type);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)window_;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(d_, target_, False, NoEventMask, &e);
    XFlush(d_);
  }
  // Serves the target's requests for the data and takes its answers until `done`, waiting on
  // the connection, at most until the test's deadline.
  void Pump(const std::function<bool()>& done) {
    pollfd connection = {ConnectionNumber(d_), POLLIN, 0};
    while (!done()) {
      if (XPending(d_) == 0) {
        const int wait = MillisecondsUntil(TestDeadline());
        if (wait <= 0 || poll(&connection, 1, wait) == 0) return;
        continue;
      }
      XEvent e;
      XNextEvent(d_, &e);
      if (e.type == SelectionRequest) Serve(e.xselectionrequest);
      if (e.type != ClientMessage) continue;
      Answer* answer = e.xclient.message_type == Atom("XdndStatus")     ? &status_
                       : e.xclient.message_type == Atom("XdndFinished") ? &finished_
                                                                         : nullptr;
      if (answer == nullptr) continue;
      const long action = e.xclient.message_type == Atom("XdndStatus") ? e.xclient.data.l[4]
                                                                       : e.xclient.data.l[2];
      answer->came = true;
      answer->accepted = e.xclient.data.l[1] & 1;
      if (char* name = action ? XGetAtomName(d_, (::Atom)action) : nullptr) {
        answer->action = name;
        XFree(name);
      }
    }
  }
  void Serve(const XSelectionRequestEvent& r) {
    ++requests_;
    XSelectionEvent reply = {};
    reply.type = SelectionNotify;
    reply.requestor = r.requestor;
    reply.selection = r.selection;
    reply.target = r.target;
    reply.time = r.time;
    char* name = XGetAtomName(d_, r.target);
    auto it = name ? data_.find(name) : data_.end();
    if (name) XFree(name);
    if (it != data_.end()) {
      XChangeProperty(d_, r.requestor, r.property, r.target, 8, PropModeReplace,
                      (const unsigned char*)it->second.data(), (int)it->second.size());
      reply.property = r.property;
    }
    XSendEvent(d_, r.requestor, False, NoEventMask, (XEvent*)&reply);
    XFlush(d_);
  }

  Display* d_ = nullptr;
  Window window_ = None, target_ = None;
  ::Atom selection_ = None;
  Offer data_;
  Answer status_, finished_;
  int requests_ = 0;
};

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The program on `root` without a file, its frame shown and taking drops; the middle of the
// frame, where the drops go.
struct DropRun {
  pid_t limner = -1;
  unsigned long frame = 0;
  POINT middle = {0, 0};
};
testing::AssertionResult StartForDrops(const fs::path& root, DropRun* run) {
  if ((run->limner = Start(root, {})) <= 0) return testing::AssertionFailure() << "no start";
  if ((run->frame = WaitForFrame("^Limner$")) == 0) return testing::AssertionFailure() << "no frame";
  if (!HasProperty(run->frame, "XdndAware")) return testing::AssertionFailure() << "not aware";
  const RECT r = WindowRect(run->frame);
  run->middle = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  return testing::AssertionSuccess();
}

void Stop(const DropRun& run) {
  kill(run.limner, SIGKILL);  // the dropped documents are modified: no questions on the way out
  WaitTool(run.limner);
}

TEST(DropX11, AFileDroppedOpens) {
  const fs::path root = FreshRoot("drop-file");
  const fs::path file = root / "dropped one.png";
  ASSERT_TRUE(WriteSolid(file, 30, 20, "#30a050"));
  DropRun run;
  ASSERT_TRUE(StartForDrops(root, &run));
  // A file manager offers the paths as text too: the file opens, no text is pasted.
  DragSource source(Offer{{"text/uri-list", "file://" + root.string() + "/dropped%20one.png\r\n"},
                     {"text/plain;charset=utf-8", file.string()}});
  ASSERT_TRUE(source.Owns());
  const DragSource::Answer status = source.EnterAndMove(run.frame, run.middle);
  EXPECT_TRUE(status.came && status.accepted);
  EXPECT_EQ(status.action, "XdndActionCopy");
  const DragSource::Answer finished = source.Drop();
  EXPECT_TRUE(finished.came && finished.accepted);
  EXPECT_EQ(finished.action, "XdndActionCopy");
  EXPECT_NE(WaitForWindow("^dropped one.png - Limner$"), 0u);
  Stop(run);
}

// A modal dialog over the frame leaves the frame disabled: a file dragged over the frame,
// beside the dialog, is refused there, so that nothing opens behind the dialog.
TEST(DropX11, AFrameUnderAModalDialogTakesNoFile) {
  const fs::path root = FreshRoot("drop-disabled");
  const fs::path file = root / "behind.png";
  ASSERT_TRUE(WriteSolid(file, 30, 20, "#30a050"));
  DropRun run;
  ASSERT_TRUE(StartForDrops(root, &run));
  ASSERT_EQ(Keys({"ctrl+n"}), 0);
  const unsigned long dialog = WaitForFocusedWindow("^New Image$");
  ASSERT_NE(dialog, 0u);
  const RECT frame = WindowRect(run.frame), box = WindowRect(dialog);
  const POINT beside = {frame.left + 80, frame.bottom - 80};
  ASSERT_FALSE(beside.x >= box.left && beside.x < box.right && beside.y >= box.top &&
               beside.y < box.bottom);
  DragSource source(Offer{{"text/uri-list", "file://" + file.string() + "\r\n"}});
  ASSERT_TRUE(source.Owns());
  const DragSource::Answer status = source.EnterAndMove(run.frame, beside);
  EXPECT_TRUE(status.came);
  EXPECT_FALSE(status.accepted);
  const DragSource::Answer finished = source.Drop();
  EXPECT_TRUE(finished.came);
  EXPECT_FALSE(finished.accepted);
  Stop(run);
}

TEST(DropX11, PictureBytesOpenAsANewDocumentAndOtherTypesAreRefused) {
  const fs::path root = FreshRoot("drop-picture");
  ASSERT_TRUE(WriteSolid(root / "p.png", 40, 30, "#3070b0"));
  DropRun run;
  ASSERT_TRUE(StartForDrops(root, &run));
  {
    // Nothing takes this type: refused, and its data never asked for.
    DragSource source(Offer{{"application/x-nothing-known", "bytes"}});
    ASSERT_TRUE(source.Owns());
    const DragSource::Answer status = source.EnterAndMove(run.frame, run.middle);
    EXPECT_TRUE(status.came);
    EXPECT_FALSE(status.accepted);
    const DragSource::Answer finished = source.Drop();
    EXPECT_TRUE(finished.came);
    EXPECT_FALSE(finished.accepted);
    EXPECT_EQ(source.Requests(), 0);
  }
  // A browser offers the picture's address beside it: the picture is taken.
  DragSource source(Offer{{"text/uri-list", "https://example.com/p.png\r\n"},
                     {"image/png", FileBytes(root / "p.png")}});
  ASSERT_TRUE(source.Owns());
  const DragSource::Answer status = source.EnterAndMove(run.frame, run.middle);
  EXPECT_TRUE(status.came && status.accepted);
  EXPECT_EQ(status.action, "XdndActionMove") << "no key held: a move";
  const DragSource::Answer finished = source.Drop();
  EXPECT_TRUE(finished.came && finished.accepted);
  EXPECT_EQ(finished.action, "XdndActionMove");
  // The first new document: the refused drop made none.
  EXPECT_NE(WaitForWindow("^Untitled-1.* - Limner$"), 0u);
  EXPECT_TRUE(ServerUntil([] {
    Surface screen;
    if (!ReadWholeScreen(&screen)) return false;
    const ColourArea a = FindColour(screen, 0x3070b0);
    return a.count == 40 * 30 && a.box.right - a.box.left == 40 && a.box.bottom - a.box.top == 30;
  }));
  Stop(run);
}

}  // namespace
