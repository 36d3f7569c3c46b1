// The error trap and the images windows are presented from.
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend/x11/x11_internal.h"

namespace {

// The serial of the oldest request a trap watches (0: no trap) and whether one failed.
std::mutex g_trapLock;
std::map<Display*, std::pair<unsigned long, bool>> g_traps;

// Xlib runs this on whichever thread reads the error, inside a library call, so it makes no
// requests of its own. With a trap whose first serial is 120, an error of request 118 is dropped
// and one of 120 marks the trap.
int OnError(Display* display, XErrorEvent* error) {
  std::lock_guard<std::mutex> guard(g_trapLock);
  auto it = g_traps.find(display);
  if (it != g_traps.end() && error->serial >= it->second.first) it->second.second = true;
  return 0;
}

// The connection to the display is lost (the server went). The process ends at once, on the
// display thread that found it: running the destructors of the program's objects here, while
// its GUI thread and workers still use them, would tear down what they are using.
int OnConnectionLost(Display*) {
  static const char said[] = "limner: the connection to the display is lost\n";
  ssize_t written = write(STDERR_FILENO, said, sizeof said - 1);
  (void)written;
  _exit(1);
}

}  // namespace

// Until this has run, Xlib's default handler ends the process on a request's error, so a trap
// could not report it.
void X11InstallErrorHandler() {
  XSetErrorHandler(OnError);
  XSetIOErrorHandler(OnConnectionLost);
}

X11ErrorTrap::X11ErrorTrap(Display* display) : display_(display), first_(NextRequest(display)) {
  std::lock_guard<std::mutex> guard(g_trapLock);
  g_traps[display_] = {first_, false};
}

X11ErrorTrap::~X11ErrorTrap() {
  std::lock_guard<std::mutex> guard(g_trapLock);
  g_traps.erase(display_);
}

// The sync comes before the lock: it may run OnError on this thread, which takes the same mutex
// and would block for ever if it were held here.
bool X11ErrorTrap::Failed() {
  XSync(display_, False);
  std::lock_guard<std::mutex> guard(g_trapLock);
  return g_traps[display_].second;
}

std::unique_ptr<X11Image> X11Image::Make(Display* display, Visual* visual, int depth, int width,
                                         int height, bool shared) {
  std::unique_ptr<X11Image> made(new X11Image);
  made->display_ = display;
  if (shared) {
    XImage* image = XShmCreateImage(display, visual, (unsigned)depth, ZPixmap, nullptr,
                                    &made->segment_, (unsigned)width, (unsigned)height);
    if (image) {
      const size_t bytes = (size_t)image->bytes_per_line * (size_t)height;
      made->segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
      void* at = made->segment_.shmid >= 0 ? shmat(made->segment_.shmid, nullptr, 0) : (void*)-1;
      bool attached = false;
      if (at != (void*)-1) {
        made->segment_.shmaddr = image->data = static_cast<char*>(at);
        made->segment_.readOnly = False;
        X11ErrorTrap trap(display);
        // XShmAttach only queues the request; a refusal comes back later as an error, which Failed
        // waits for. The same wait has the server attached before the segment is marked for
        // removal.
        attached = XShmAttach(display, &made->segment_) && !trap.Failed();
      }
      // The segment goes away with its last user, also when the process ends.
      if (made->segment_.shmid >= 0) shmctl(made->segment_.shmid, IPC_RMID, nullptr);
      if (attached) {
        made->image_ = image;
        made->shared_ = true;
      } else {
        if (at != (void*)-1) shmdt(at);
        image->data = nullptr;
        XDestroyImage(image);
        made->segment_ = {};
      }
    }
  }
  if (made->image_ == nullptr) {
    // Given a row length of 0, Xlib rounds each row up to this many bits: 5 pixels of 16 bits are
    // 80 bits, so a row takes 12 bytes.
    const int pad = 32;
    XImage* image = XCreateImage(display, visual, (unsigned)depth, ZPixmap, 0, nullptr,
                                 (unsigned)width, (unsigned)height, pad, 0);
    if (image == nullptr) return nullptr;
    // From calloc, because XDestroyImage releases it with free.
    image->data = static_cast<char*>(std::calloc((size_t)image->bytes_per_line, (size_t)height));
    if (image->data == nullptr) {
      XDestroyImage(image);
      return nullptr;
    }
    made->image_ = image;
  }
  const XImage* i = made->image_;
  made->direct_ =
      i->bits_per_pixel == 32 && i->red_mask == 0xFF0000 && i->green_mask == 0xFF00 &&
      i->blue_mask == 0xFF &&
      i->byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
  return made;
}

X11Image::~X11Image() {
  // The sync has the server finish the queued puts and the detach before the memory is unmapped
  // here.
  if (shared_) {
    XShmDetach(display_, &segment_);
    XSync(display_, False);
    shmdt(segment_.shmaddr);
    image_->data = nullptr;
  }
  XDestroyImage(image_);  // frees the data of an unshared image
}

void X11Image::Fill(const Surface& pixels, const RECT& rect) {
  const int w = rect.right - rect.left;
  for (int y = rect.top; y < rect.bottom; ++y) {
    const uint32_t* from = SurfaceRow(pixels, y) + rect.left;
    if (direct_) {
      char* to = image_->data + (size_t)y * image_->bytes_per_line + (size_t)rect.left * 4;
      std::memcpy(to, from, (size_t)w * 4);
      continue;
    }
    // Another layout: each pixel through the image's own conversion.
    for (int x = 0; x < w; ++x) {
      const uint32_t rgb = from[x];
      unsigned long value = 0;
      for (const auto& [mask, shift] :
           {std::pair{image_->red_mask, 16}, std::pair{image_->green_mask, 8},
            std::pair{image_->blue_mask, 0}}) {
        // The mask gives the channel's place and width. For a red mask of 0xF800, low is 11 and
        // bits is 5, so 0xFF becomes 0x1F and lands as 0xF800. A channel wider than 8 bits is
        // shifted up instead, and an empty mask adds nothing.
        int low = 0, bits = 0;
        for (unsigned long m = mask; m && !(m & 1); m >>= 1) ++low;
        for (unsigned long m = mask >> low; m & 1; m >>= 1) ++bits;
        const unsigned long v = (rgb >> shift) & 0xFF;
        value |= (bits >= 8 ? v << (bits - 8) : v >> (8 - bits)) << low;
      }
      XPutPixel(image_, rect.left + x, y, value);
    }
  }
}

void X11Image::Put(Drawable drawable, GC gc, const RECT& rect) {
  const unsigned w = (unsigned)(rect.right - rect.left), h = (unsigned)(rect.bottom - rect.top);
  // The shared put carries no pixels: the server reads the segment when it gets to the request, so
  // a Fill before the caller's sync could change what is shown. XPutImage sends the pixels
  // themselves.
  if (shared_)
    XShmPutImage(display_, drawable, gc, image_, rect.left, rect.top, rect.left, rect.top, w, h,
                 False);
  else
    XPutImage(display_, drawable, gc, image_, rect.left, rect.top, rect.left, rect.top, w, h);
}

bool X11Image::Set(int x, int y) const {
  if (direct_) {
    // The top byte is left out because Fill copies whole words, whatever that byte holds:
    // 0xFF000000 counts as 0.
    uint32_t v;
    std::memcpy(&v, image_->data + (size_t)y * image_->bytes_per_line + (size_t)x * 4, 4);
    return (v & 0xFFFFFF) != 0;
  }
  return XGetPixel(image_, x, y) != 0;
}
