// Pieces of the X11 backend shared between its files: the error trap, the server-side picture
// of a window, the keyboard mapping, cursors and the selections. Not for callers outside
// platform/backend/x11. The images and cursors are used with the backend's lock held; the
// selections keep a lock of their own. Xlib is initialised for threads, so the locks only
// order the backend's own state, and each is taken before any Xlib call, never inside one.
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/x11/x11.h"

// Catches the errors of the requests made while it lives (one trap at a time on a display:
// they are made with the backend's lock held); the process-wide handler that
// X11InstallErrorHandler puts in place ignores every other error (a window of another
// program may be gone by the time a request reaches it), and a lost connection to the display
// ends the process at once with exit code 1, without running destructors.
class X11ErrorTrap {
 public:
  explicit X11ErrorTrap(Display* display);
  ~X11ErrorTrap();
  // Waits for the server to handle the requests so far; true when one of them failed.
  bool Failed();

 private:
  Display* display_;
  unsigned long first_;
};
void X11InstallErrorHandler();

// The pixels of a window as last presented, in an image of the window's size that the
// server reads from shared memory or that is sent with XPutImage.
class X11Image {
 public:
  // Null when no image of that size can be made; `shared` asks for shared memory, and the
  // image falls back to XPutImage when the server refuses it.
  static std::unique_ptr<X11Image> Make(Display* display, Visual* visual, int depth, int width,
                                        int height, bool shared);
  ~X11Image();
  X11Image(const X11Image&) = delete;
  X11Image& operator=(const X11Image&) = delete;

  int Width() const { return image_->width; }
  int Height() const { return image_->height; }
  bool Shared() const { return shared_; }
  // Copies `rect` of `pixels` (0x00RRGGBB, clipped by the caller to both) into the image.
  void Fill(const Surface& pixels, const RECT& rect);
  // Sends `rect` of the image to `drawable`; the caller syncs.
  void Put(Drawable drawable, GC gc, const RECT& rect);
  // Whether the pixel at (x, y) of the image is not 0.
  bool Set(int x, int y) const;

 private:
  X11Image() = default;
  Display* display_ = nullptr;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_ = {};
  bool shared_ = false;
  bool direct_ = false;  // the image's pixels are 0x00RRGGBB words of the host
};

// The virtual key of a key event: from the key's unshifted symbol, else from the symbol it
// typed; 0 for a key without one. `extended` tells the extended keys (arrows, the navigation
// block, the right Ctrl and Alt, the keypad's Enter and divide).
UINT X11KeyToVk(KeySym unshifted, KeySym typed, bool* extended);
// The key symbol that types a virtual key on a US keyboard; NoSymbol for none.
KeySym X11VkToKeysym(UINT vk);
// The UTF-8 text of a key symbol, for a display without an input method; 0 bytes for none.
int X11KeysymToUtf8(KeySym sym, char* out, int capacity);

// Cursors of the layer's shapes, made once and kept.
class X11Cursors {
 public:
  explicit X11Cursors(Display* display) : display_(display) {}
  // The X cursor for a shape; null gives the hidden cursor.
  Cursor Get(const BackendCursor* cursor);

 private:
  Cursor System(UINT id);
  Cursor Picture(const BackendCursor& cursor);
  Display* display_;
  std::map<UINT, Cursor> system_;
  std::map<uint64_t, Cursor> pictures_;  // by a digest of the picture
  Cursor hidden_ = 0;
};

// The selections towards other programs, as owner and as requester, with transfers in pieces
// (INCR) both ways. The display thread hands it the selection and property events; requests
// of other programs are answered by a thread of its own, since making the data may wait for a
// window of the program.
class X11Selections {
 public:
  // Lives with the backend until the process ends: its thread is never stopped.
  X11Selections(Display* display, Window helper);

  bool Own(BackendSelection selection, std::shared_ptr<BackendSelectionSource> source, Time time);
  // Called without the backend's lock: they wait for the display thread.
  bool Types(BackendSelection selection, std::vector<std::string>* types);
  bool Read(BackendSelection selection, const std::string& type, std::vector<uint8_t>* out);

  // Events of the display thread; true when the event was the selections' own.
  bool OnEvent(const XEvent& event);
  X11TransferCounts Counts();

 private:
  struct Request {
    XSelectionRequestEvent event;
    std::shared_ptr<BackendSelectionSource> source;
    Time ownedSince;
  };
  struct Transfer;  // a read under way
  struct Sending;   // a piecewise answer under way

  Atom SelectionAtom(BackendSelection selection) const;
  Atom Intern(const std::string& name);
  void Serve();
  void Answer(const Request& request);
  bool SendPieces(Window requestor, Atom property, Atom type, const std::vector<uint8_t>& data,
                  XSelectionEvent* reply);
  bool ReadRaw(BackendSelection selection, Atom target, std::vector<uint8_t>* out, int* format);
  void TakeProperty(Transfer* t, bool first);

  Display* display_;
  Window helper_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::map<std::string, Atom> atoms_;
  Atom clipboard_, drop_, targets_, timestamp_, incr_, atomPair_;
  struct Owned {
    std::shared_ptr<BackendSelectionSource> source;
    Time since = CurrentTime;
  } owned_[2];
  std::deque<Request> requests_;
  std::unique_ptr<Transfer> transfer_;
  std::vector<Sending*> sendings_;
  std::mutex readLock_;  // one read at a time
  unsigned readCount_ = 0;
  X11TransferCounts counts_;
  std::thread server_;
};
