// The clipboard's store, its owner's rendering on request, the formats it makes from each
// other, and the exchange with other programs through the backend's CLIPBOARD selection.
//
// Locking: one lock guards the store. It is never held while a window procedure runs (the
// owner renders with it released) nor while the backend waits for another program, since the
// backend's own threads call back into the store (for what the program offers) and into
// Lost, which takes no lock at all.
#include "platform/user/clipboard.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/base/codepage.h"
#include "platform/base/lasterror.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/threads.h"
#include "platform/user/clipboard_formats.h"
#include "platform/user/clipboard_mime.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace {

constexpr UINT FIRST_REGISTERED = CLIP_FIRST_REGISTERED;
constexpr UINT LAST_REGISTERED = 0xFFFF;

struct Entry {
  UINT format = 0;
  HANDLE data = 0;  // 0 while the owner has still to render it
  bool delayed = false;
  bool synthesized = false;  // made by the clipboard from another format
};

struct ClipState {
  std::mutex lock;
  std::mutex renderLock;  // one rendering by the owner at a time
  bool open = false;
  DWORD openThread = 0;
  HWND openWindow = 0;
  bool changed = false;  // emptied or set while open: offered to other programs at closing
  // The store is the program's own (`local`) from an emptying until another program takes
  // the clipboard; until then reads go to the backend.
  bool local = false;
  HWND owner = 0;
  uint64_t generation = 0;  // each emptying begins a new one
  std::vector<Entry> entries;
  // What was read from another program while the clipboard is open.
  std::vector<Entry> fetched;
  bool typesRead = false;
  std::vector<std::string> types;
  // A rendering under way: the format (0: all), on the owner's thread.
  UINT rendering = 0;
  bool renderingAll = false;
  DWORD renderingThread = 0;
  std::vector<std::string> names;  // registered formats from FIRST_REGISTERED
};

ClipState& Clip() {
  static ClipState* state = new ClipState;  // lives until the process ends
  return *state;
}

// The generation another program took the clipboard from (set by the backend's thread).
std::atomic<uint64_t> g_lostGeneration{UINT64_MAX};

typedef std::unique_lock<std::mutex> ClipLock;

bool OpenedHere(const ClipState& s) { return s.open && s.openThread == GetCurrentThreadId(); }

void FreeData(UINT format, HANDLE data) {
  if (data == 0) return;
  switch (format) {
    case CF_BITMAP:
    case CF_PALETTE:
      DeleteObject(data);
      break;
    case CF_ENHMETAFILE:
      break;  // metafile objects are held as given
    default:
      GlobalFree(data);
      break;
  }
}

void FreeAll(std::vector<Entry>* entries) {
  for (const Entry& e : *entries) FreeData(e.format, e.data);
  entries->clear();
}

Entry* Find(std::vector<Entry>& entries, UINT format) {
  for (Entry& e : entries)
    if (e.format == format) return &e;
  return nullptr;
}

// The store forgets what another program took away.
void TakeLoss(ClipState& s) {
  if (!s.local || g_lostGeneration.load() != s.generation) return;
  FreeAll(&s.entries);
  s.local = false;
  s.owner = 0;
}

// Whether the calling thread has the clipboard open (else ERROR_CLIPBOARD_NOT_OPEN); the
// store forgets what another program took first.
bool UsableHere(ClipState& s) {
  if (!OpenedHere(s)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return false;
  }
  TakeLoss(s);
  return true;
}

std::vector<uint8_t> BytesOf(HGLOBAL block) {
  std::vector<uint8_t> out;
  const SIZE_T size = GlobalSize(block);
  if (const void* p = GlobalLock(block)) {
    out.assign(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + size);
    GlobalUnlock(block);
  }
  return out;
}

// A packed DIB of a bitmap: 1 bit for a monochrome one, else 24 bits.
HGLOBAL DibOfBitmap(HBITMAP bitmap) {
  const HDC dc = CreateCompatibleDC(0);
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[2];
  } info = {};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  HGLOBAL block = 0;
  if (GetDIBits(dc, bitmap, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS)) {
    const int bits = info.header.biBitCount == 1 ? 1 : 24;
    const int height = std::abs(info.header.biHeight);
    BITMAPINFOHEADER h = {};
    h.biSize = sizeof h;
    h.biWidth = info.header.biWidth;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = (WORD)bits;
    h.biCompression = BI_RGB;
    h.biClrUsed = bits == 1 ? 2 : 0;
    const size_t table = bits == 1 ? 2 * sizeof(RGBQUAD) : 0;
    const size_t rows = ((size_t)h.biWidth * bits + 31) / 32 * 4 * (size_t)height;
    h.biSizeImage = (DWORD)rows;
    std::vector<uint8_t> dib(sizeof h + table + rows);
    std::memcpy(dib.data(), &h, sizeof h);
    if (GetDIBits(dc, bitmap, 0, (UINT)height, dib.data() + sizeof h + table,
                  reinterpret_cast<BITMAPINFO*>(dib.data()), DIB_RGB_COLORS) == height)
      block = ClipBlockOf(dib.data(), dib.size());
  }
  DeleteDC(dc);
  return block;
}

// Asks the owner to render `format` (or, with `all`, every format it owes), with the store
// unlocked meanwhile; false without an owner.
bool Render(ClipLock& lk, UINT format, bool all) {
  ClipState& s = Clip();
  const HWND owner = s.owner;
  if (owner == 0) return false;
  lk.unlock();
  std::lock_guard<std::mutex> one(s.renderLock);
  lk.lock();
  if (s.owner != owner) return false;
  s.rendering = format;
  s.renderingAll = all;
  s.renderingThread = GetWindowThreadProcessId(owner, nullptr);
  lk.unlock();
  SendMessageA(owner, all ? WM_RENDERALLFORMATS : WM_RENDERFORMAT, all ? 0 : format, 0);
  lk.lock();
  s.rendering = 0;
  s.renderingAll = false;
  s.renderingThread = 0;
  return true;
}

// The program's own data of a format: rendered by the owner when it is owed, else made from
// CF_DIB or CF_BITMAP; 0 when there is none. `generation` is the store the caller asks for.
HANDLE LocalData(ClipLock& lk, UINT format, uint64_t generation) {
  ClipState& s = Clip();
  Entry* e = Find(s.entries, format);
  if (e && e->delayed) {
    Render(lk, format, false);
    if (s.generation != generation) return 0;
    e = Find(s.entries, format);
  }
  if (e) return e->delayed ? 0 : e->data;
  // The bitmap formats are made from each other, from a format given to the clipboard.
  const UINT from = format == CF_BITMAP ? CF_DIB : format == CF_DIB ? CF_BITMAP : 0;
  const Entry* source = from ? Find(s.entries, from) : nullptr;
  if (source == nullptr || source->synthesized) return 0;
  const HANDLE other = LocalData(lk, from, generation);
  if (other == 0 || s.generation != generation || Find(s.entries, format)) return 0;
  const HANDLE made = format == CF_BITMAP ? ClipBitmapOfDib(BytesOf(other)) : DibOfBitmap(other);
  if (made) s.entries.push_back({format, made, false, true});
  return made;
}

bool Synthesizable(const ClipState& s, UINT format) {
  const UINT from = format == CF_BITMAP ? CF_DIB : format == CF_DIB ? CF_BITMAP : 0;
  for (const Entry& e : s.entries)
    if (e.format == from && !e.synthesized) return true;
  return false;
}

// The registered name of a format, for the type other programs see.
std::string OwnType(const ClipState& s, UINT format) {
  return ClipOwnType(s.names[format - FIRST_REGISTERED]);
}

bool IsRegistered(const ClipState& s, UINT format) {
  return format >= FIRST_REGISTERED && format - FIRST_REGISTERED < s.names.size();
}

// What other programs see of the formats given to the clipboard.
std::vector<std::string> TypesOf(const ClipState& s) {
  std::vector<std::string> types;
  auto add = [&types](const std::string& t) {
    if (std::find(types.begin(), types.end(), t) == types.end()) types.push_back(t);
  };
  for (const Entry& e : s.entries) {
    if (e.format == CF_DIB || e.format == CF_BITMAP) {
      add(MIME_PNG);
      add(MIME_BMP);
    } else if (e.format == CF_TEXT) {
      add(MIME_UTF8);
      add(MIME_TEXT);
    } else if (IsRegistered(s, e.format)) {
      add(OwnType(s, e.format));
    }
  }
  return types;
}

// The types another program offers (read once while the clipboard is open).
std::vector<std::string> ForeignTypes(ClipLock& lk) {
  ClipState& s = Clip();
  if (s.typesRead && OpenedHere(s)) return s.types;
  lk.unlock();
  std::vector<std::string> types;
  if (!BackendGet()->SelectionTypes(BSEL_CLIPBOARD, &types)) types.clear();
  lk.lock();
  if (OpenedHere(s) && !s.local) {
    s.types = types;
    s.typesRead = true;
  }
  return types;
}

// Another program's data of a format, converted and kept until the clipboard closes.
HANDLE ForeignData(ClipLock& lk, UINT format) {
  ClipState& s = Clip();
  if (Entry* e = Find(s.fetched, format)) return e->data;
  const std::vector<std::string> offered = ForeignTypes(lk);
  const std::vector<std::string> names = s.names;
  lk.unlock();
  const HANDLE made = ClipReadForeign(BSEL_CLIPBOARD, offered, names, format);
  lk.lock();
  if (made == 0) return 0;
  if (!OpenedHere(s) || s.local) {  // the clipboard changed meanwhile
    FreeData(format, made);
    return 0;
  }
  s.fetched.push_back({format, made, false, false});
  return made;
}

// What the program offers other programs: the store of one generation, converted on
// request. Called on the backend's threads.
class ClipSource : public BackendSelectionSource {
 public:
  ClipSource(uint64_t generation, HWND owner) : generation_(generation), owner_(owner) {}

  std::vector<std::string> Types() override {
    ClipState& s = Clip();
    ClipLock lk(s.lock);
    TakeLoss(s);
    if (!Current(s)) return {};
    return TypesOf(s);
  }

  bool Render(const std::string& type, std::vector<uint8_t>* out) override {
    ClipState& s = Clip();
    UINT format = 0;
    std::vector<uint8_t> raw;
    {
      ClipLock lk(s.lock);
      TakeLoss(s);
      if (!Current(s)) return false;
      format = ClipFormatOfType(type, s.names);
      if (format == 0) return false;
      const HANDLE data = LocalData(lk, format, generation_);
      if (data == 0 || !Current(s)) return false;
      raw = BytesOf(data);
    }
    // Converted with the store unlocked: a large picture takes a while.
    if (type == MIME_PNG) return ClipDibToPng(raw.data(), raw.size(), out);
    if (type == MIME_BMP) return ClipDibToBmp(raw.data(), raw.size(), out);
    if (format == CF_TEXT) {
      const std::string text = ClipTextToUtf8(raw.data(), raw.size());
      out->assign(text.begin(), text.end());
      return true;
    }
    *out = std::move(raw);
    return true;
  }

  // Runs on the display thread: no lock, the store forgets at its next use.
  void Lost() override {
    g_lostGeneration = generation_;
    if (owner_) PostMessageA(owner_, WM_DESTROYCLIPBOARD, 0, 0);
  }

 private:
  bool Current(const ClipState& s) const { return s.local && s.generation == generation_; }
  uint64_t generation_;
  HWND owner_;
};

}  // namespace

BOOL OpenClipboard(HWND window) {
  ClipState& s = Clip();
  ClipLock lk(s.lock);
  if (s.open && s.openThread != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!s.open) {
    s.changed = false;
    s.typesRead = false;
  }
  s.open = true;
  s.openThread = GetCurrentThreadId();
  s.openWindow = window;
  return TRUE;
}

BOOL CloseClipboard() {
  ClipState& s = Clip();
  ClipLock lk(s.lock);
  if (!UsableHere(s)) return FALSE;
  s.open = false;
  s.openThread = 0;
  s.openWindow = 0;
  FreeAll(&s.fetched);
  s.typesRead = false;
  const bool offer = s.changed && s.local;
  const uint64_t generation = s.generation;
  const HWND owner = s.owner;
  s.changed = false;
  lk.unlock();
  if (offer)
    BackendGet()->OwnSelection(BSEL_CLIPBOARD, std::make_shared<ClipSource>(generation, owner));
  return TRUE;
}

BOOL EmptyClipboard() {
  ClipState& s = Clip();
  ClipLock lk(s.lock);
  if (!UsableHere(s)) return FALSE;
  const HWND oldOwner = s.local ? s.owner : 0;
  FreeAll(&s.entries);
  FreeAll(&s.fetched);
  s.typesRead = false;
  s.local = true;
  ++s.generation;
  s.owner = s.openWindow;
  s.changed = true;
  lk.unlock();
  if (oldOwner && IsWindow(oldOwner)) SendMessageA(oldOwner, WM_DESTROYCLIPBOARD, 0, 0);
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  ClipState& s = Clip();
  ClipLock lk(s.lock);
  const DWORD me = GetCurrentThreadId();
  const bool rendering = s.renderingThread == me && (s.renderingAll || s.rendering == format);
  if (!OpenedHere(s) && !rendering) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return 0;
  }
  TakeLoss(s);
  if (format == 0 || (data == 0 && s.owner == 0 && s.local)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!s.local) {
    // Data set over another program's clipboard begins a store of the program's own.
    FreeAll(&s.fetched);
    s.typesRead = false;
    s.local = true;
    ++s.generation;
    s.owner = s.openWindow;
    if (data == 0 && s.owner == 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
  }
  // What was made from the old data goes with it.
  for (auto it = s.entries.begin(); it != s.entries.end();) {
    if (it->synthesized) {
      FreeData(it->format, it->data);
      it = s.entries.erase(it);
    } else {
      ++it;
    }
  }
  Entry* e = Find(s.entries, format);
  if (e == nullptr) {
    s.entries.push_back({format});
    e = &s.entries.back();
  } else if (e->data != data) {
    FreeData(format, e->data);
  }
  e->data = data;
  e->delayed = data == 0;
  if (!rendering) s.changed = true;
  SetLastError(ERROR_SUCCESS);
  return data;
}

HANDLE GetClipboardData(UINT format) {
  ClipState& s = Clip();
  ClipLock lk(s.lock);
  if (!UsableHere(s)) return 0;
  return s.local ? LocalData(lk, format, s.generation) : ForeignData(lk, format);
}

BOOL IsClipboardFormatAvailable(UINT format) {
  ClipState& s = Clip();
  ClipLock lk(s.lock);
  TakeLoss(s);
  if (s.local) return Find(s.entries, format) != nullptr || Synthesizable(s, format);
  const std::vector<UINT> formats = ClipFormatsOfTypes(ForeignTypes(lk), s.names);
  return std::find(formats.begin(), formats.end(), format) != formats.end();
}

UINT EnumClipboardFormats(UINT format) {
  ClipState& s = Clip();
  ClipLock lk(s.lock);
  if (!UsableHere(s)) return 0;
  std::vector<UINT> formats;
  if (s.local) {
    for (const Entry& e : s.entries) formats.push_back(e.format);
    for (UINT made : {CF_DIB, CF_BITMAP})
      if (Find(s.entries, made) == nullptr && Synthesizable(s, made)) formats.push_back(made);
  } else {
    formats = ClipFormatsOfTypes(ForeignTypes(lk), s.names);
  }
  SetLastError(ERROR_SUCCESS);
  if (format == 0) return formats.empty() ? 0 : formats.front();
  auto it = std::find(formats.begin(), formats.end(), format);
  return it == formats.end() || ++it == formats.end() ? 0 : *it;
}

UINT RegisterClipboardFormatA(LPCSTR name) {
  if (name == nullptr || *name == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ClipState& s = Clip();
  ClipLock lk(s.lock);
  for (size_t i = 0; i < s.names.size(); ++i)
    if (CharEqualNoCase(s.names[i], name)) return FIRST_REGISTERED + (UINT)i;
  if (s.names.size() > LAST_REGISTERED - FIRST_REGISTERED) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  s.names.push_back(name);
  return FIRST_REGISTERED + (UINT)(s.names.size() - 1);
}

std::vector<std::string> ClipRegisteredNames() {
  ClipState& s = Clip();
  ClipLock lk(s.lock);
  return s.names;
}

HWND GetClipboardOwner() {
  ClipState& s = Clip();
  ClipLock lk(s.lock);
  TakeLoss(s);
  return s.local ? s.owner : 0;
}

void ClipboardWindowGoing(HWND window) {
  ClipState& s = Clip();
  ClipLock lk(s.lock);
  TakeLoss(s);
  if (!s.local || s.owner != window || window == 0) return;
  const bool owes =
      std::any_of(s.entries.begin(), s.entries.end(), [](const Entry& e) { return e.delayed; });
  if (owes) Render(lk, 0, true);
  // What the owner did not render is gone with it.
  s.entries.erase(
      std::remove_if(s.entries.begin(), s.entries.end(), [](const Entry& e) { return e.delayed; }),
      s.entries.end());
  if (s.owner == window) s.owner = 0;
}
