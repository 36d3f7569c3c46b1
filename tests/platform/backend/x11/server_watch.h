// Waiting on an X server without polling: a connection of the test's own, read by a thread of
// its own, hears every top-level window made, mapped, moved, renamed, repainted (the DAMAGE
// extension) or given the keyboard, and every change of the CLIPBOARD and PRIMARY owners.
// A wait checks its condition now and again after each such event, until the test's deadline.
#pragma once
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "tests/tool_run.h"

// Errors on a connection of the tests' own are expected (a window gone between a look at the
// tree and a look at it) and passed over; errors on others go to the handler that was there
// before.
class XErrorsPassedOver {
 public:
  static void Add(Display* d) {
    static XErrorsPassedOver* errors = new XErrorsPassedOver;
    std::lock_guard<std::mutex> guard(errors->lock_);
    errors->displays_.insert(d);
    if (errors->previous_ == nullptr) {
      errors->previous_ = XSetErrorHandler(OnError);
      g_errors() = errors;
    }
  }
  static void Remove(Display* d) {
    if (XErrorsPassedOver* errors = g_errors()) {
      std::lock_guard<std::mutex> guard(errors->lock_);
      errors->displays_.erase(d);
    }
  }

 private:
  static XErrorsPassedOver*& g_errors() {
    static XErrorsPassedOver* errors = nullptr;
    return errors;
  }
  static int OnError(Display* display, XErrorEvent* error) {
    XErrorsPassedOver* errors = g_errors();
    XErrorHandler previous = nullptr;
    {
      std::lock_guard<std::mutex> guard(errors->lock_);
      if (errors->displays_.count(display)) return 0;
      previous = errors->previous_;
    }
    return previous ? previous(display, error) : 0;
  }
  std::mutex lock_;
  std::set<Display*> displays_;
  XErrorHandler previous_ = nullptr;
};

class ServerWatch {
 public:
  // The process's watch, opened on $DISPLAY at first use; it lives until the process ends.
  static ServerWatch& Get() {
    static ServerWatch* watch = new ServerWatch;
    return *watch;
  }

  // Waits until `done` holds, checked now and after every event the server sends; false when
  // the test's deadline passed first.
  bool Until(const std::function<bool()>& done) {
    const auto end = TestDeadline();
    for (;;) {
      uint64_t seen;
      {
        std::lock_guard<std::mutex> guard(lock_);
        seen = events_;
      }
      if (done()) return true;
      std::unique_lock<std::mutex> lk(lock_);
      if (!changed_.wait_until(lk, end, [&] { return events_ != seen; })) {
        lk.unlock();
        return done();
      }
    }
  }

  // Wakes the waits as an event does: for what another thread of the test changes.
  void Wake() {
    std::list<std::function<void()>> wakers;
    {
      std::lock_guard<std::mutex> guard(lock_);
      ++events_;
      wakers = wakers_;
    }
    changed_.notify_all();
    for (const auto& wake : wakers) wake();
  }

  // While the returned registration lives, `wake` runs on the watch's thread after every batch
  // of events and once the test's deadline passed: for a thread that waits in its message
  // queue and has to look again.
  class Waker {
   public:
    Waker(ServerWatch* watch, std::list<std::function<void()>>::iterator at)
        : watch_(watch), at_(at) {}
    Waker(const Waker&) = delete;
    Waker& operator=(const Waker&) = delete;
    ~Waker() {
      std::lock_guard<std::mutex> guard(watch_->lock_);
      watch_->wakers_.erase(at_);
    }

   private:
    ServerWatch* watch_;
    std::list<std::function<void()>>::iterator at_;
  };
  [[nodiscard]] std::unique_ptr<Waker> WakeOnEvents(std::function<void()> wake) {
    std::lock_guard<std::mutex> guard(lock_);
    deadline_ = TestDeadline();
    wakers_.push_back(std::move(wake));
    const auto at = std::prev(wakers_.end());
    // The thread may sleep until an event: it computes its time-out again now.
    const char byte = 0;
    [[maybe_unused]] const ssize_t told = write(wakePipe_[1], &byte, 1);
    return std::make_unique<Waker>(this, at);
  }

 private:
  ServerWatch() {
    if (pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    d_ = XOpenDisplay(nullptr);
    if (d_ == nullptr) return;
    XErrorsPassedOver::Add(d_);
    int error = 0;
    damage_ = XDamageQueryExtension(d_, &damageEvent_, &error);
    fixes_ = XFixesQueryExtension(d_, &fixesEvent_, &error);
    const Window root = DefaultRootWindow(d_);
    XSelectInput(d_, root, SubstructureNotifyMask | PropertyChangeMask | FocusChangeMask);
    if (fixes_)
      for (const char* name : {"CLIPBOARD", "PRIMARY"})
        XFixesSelectSelectionInput(d_, root, XInternAtom(d_, name, False),
                                   XFixesSetSelectionOwnerNotifyMask |
                                       XFixesSelectionWindowDestroyNotifyMask |
                                       XFixesSelectionClientCloseNotifyMask);
    Window top = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(d_, root, &top, &parent, &children, &count)) {
      for (unsigned i = 0; i < count; ++i) Watch(children[i]);
      if (children) XFree(children);
    }
    XSync(d_, False);
    std::thread([this] { Read(); }).detach();
  }

  // Events of the window from now on: its properties, focus, structure and content.
  void Watch(Window window) {
    if (watched_.count(window)) return;
    XSelectInput(d_, window, PropertyChangeMask | FocusChangeMask | StructureNotifyMask);
    watched_[window] = damage_ ? XDamageCreate(d_, window, XDamageReportNonEmpty) : 0;
  }

  void Read() {
    std::chrono::steady_clock::time_point told{};  // the deadline the wakers were woken at
    for (;;) {
      // What the connection holds first (a round trip may have queued events it read), the
      // waits woken after each batch.
      bool made = false;
      while (XEventsQueued(d_, QueuedAfterFlush) > 0) {
        XEvent e;
        XNextEvent(d_, &e);
        if (e.type == CreateNotify && e.xcreatewindow.parent == DefaultRootWindow(d_)) {
          Watch(e.xcreatewindow.window);
          made = true;
        } else if (e.type == DestroyNotify) {
          watched_.erase(e.xdestroywindow.window);
        } else if (damage_ && e.type == damageEvent_ + XDamageNotify) {
          XDamageSubtract(d_, reinterpret_cast<XDamageNotifyEvent&>(e).damage, None, None);
        }
        if (XEventsQueued(d_, QueuedAlready) > 0) continue;
        // What a new window did before it was watched shows in the next look at it: the
        // server has applied the watch before the waits are woken.
        if (made) XSync(d_, False);
        made = false;
        Wake();
      }
      pollfd fds[2] = {{ConnectionNumber(d_), POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
      int timeout = -1;
      std::chrono::steady_clock::time_point deadline;
      {
        std::lock_guard<std::mutex> guard(lock_);
        deadline = deadline_;
        if (!wakers_.empty() && deadline != told) timeout = MillisecondsUntil(deadline);
      }
      // At the deadline the wakers look a last time.
      if (poll(fds, 2, timeout) == 0) {
        told = deadline;
        Wake();
      }
      char bytes[64];
      while (read(wakePipe_[0], bytes, sizeof bytes) > 0) continue;
    }
  }

  Display* d_ = nullptr;
  bool damage_ = false, fixes_ = false;
  int damageEvent_ = 0, fixesEvent_ = 0;
  std::map<Window, Damage> watched_;  // the watch's thread only
  int wakePipe_[2] = {-1, -1};
  std::mutex lock_;
  std::condition_variable changed_;
  uint64_t events_ = 0;
  std::list<std::function<void()>> wakers_;
  std::chrono::steady_clock::time_point deadline_;
};

// Waits until `done` holds, looking again at every event of the server.
inline bool ServerUntil(const std::function<bool()>& done) { return ServerWatch::Get().Until(done); }
