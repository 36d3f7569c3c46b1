// The clipboard inside the program: registered formats, opening by one thread at a time, the
// bitmap formats made from each other, and formats rendered by their owner on request.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/base/lasterror.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/memory.h"
#include "platform/user/clipboard.h"
#include "tests/platform/user/user_fixture.h"

namespace {

// For text the size has to count the closing zero, as in Block("x", 2), since TextOf reads up to
// it. A block that SetClipboardData accepts belongs to the clipboard and isn't freed by the test.
HGLOBAL Block(const void* bytes, size_t size) {
  const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(h), bytes, size);
  GlobalUnlock(h);
  return h;
}

// Copies the text out while the block is locked. A block that can't be locked reads as empty text,
// so a format that wasn't delivered shows up as a failed comparison and not as a crash.
std::string TextOf(HGLOBAL h) {
  const char* p = static_cast<const char*>(GlobalLock(h));
  std::string out = p ? p : "";
  GlobalUnlock(h);
  return out;
}

// A 3 x 2 24-bit packed DIB of known colours.
std::vector<uint8_t> SmallDib() {
  BITMAPINFOHEADER h = {};
  h.biSize = 40;
  h.biWidth = 3;
  h.biHeight = 2;
  h.biPlanes = 1;
  h.biBitCount = 24;
  std::vector<uint8_t> dib(40);
  std::memcpy(dib.data(), &h, 40);
  // Bottom row first: blue, green, red; then white, black, grey.
  const uint8_t rows[] = {0xFF, 0,    0,    0, 0xFF, 0, 0,    0,    0xFF, 0, 0, 0,
                          0xFF, 0xFF, 0xFF, 0, 0,    0, 0x80, 0x80, 0x80, 0, 0, 0};
  // Three pixels take 9 bytes and each row is padded to 12, which makes the whole DIB 40 + 24 = 64
  // bytes.
  dib.insert(dib.end(), rows, rows + sizeof rows);
  return dib;
}

// The colours of a bitmap, top row first.
std::vector<COLORREF> Colours(HBITMAP bitmap, int width, int height) {
  const HDC dc = CreateCompatibleDC(0);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  std::vector<COLORREF> out;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) out.push_back(GetPixel(dc, x, y));
  // The bitmap may be the clipboard's own, so it is taken out of the DC before the DC is deleted
  // and left undeleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  return out;
}

class Clipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterLoggingClass("ClipOwner");
    owner =
        scope.Add(CreateWindowExA(0, "ClipOwner", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr));
  }
  // A failed ASSERT leaves the test body at once, perhaps with the clipboard open; closing it here
  // keeps that from spoiling the tests that follow.
  void TearDown() override { CloseClipboard(); }
  MessageLog log;
  // Holds the address of log, so log has to be declared first: members are destroyed in reverse
  // order, and the log must outlast this scope.
  LogScope logScope{&log};
  WindowScope scope;
  HWND owner = 0;
};

TEST_F(Clipboard, RegisteredNamesGiveOneIdEach) {
  const UINT a = RegisterClipboardFormatA("Limner Objects");
  // Registered formats have ids from 0xC000 up, clear of predefined ones such as CF_TEXT.
  EXPECT_GE(a, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormatA("Limner Objects"), a);
  EXPECT_EQ(RegisterClipboardFormatA("LIMNER objects"), a) << "names ignore case";
  const UINT b = RegisterClipboardFormatA("Limner Document");
  EXPECT_GE(b, 0xC000u);
  EXPECT_NE(b, a);
  EXPECT_EQ(RegisterClipboardFormatA(""), 0u);
  EXPECT_EQ(RegisterClipboardFormatA(nullptr), 0u);
}

TEST_F(Clipboard, OneThreadOpensItAndOnlyWhileOpenIsItChanged) {
  EXPECT_EQ(SetClipboardData(CF_TEXT, Block("x", 2)), 0u) << "not open";
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_CLIPBOARD_NOT_OPEN);
  ASSERT_TRUE(OpenClipboard(owner));
  BOOL otherOpened = TRUE;
  // The clipboard is open for a thread, so the second attempt needs a real one. Joining it at once
  // makes otherOpened readable without a lock.
  std::thread([&] { otherOpened = OpenClipboard(0); }).join();
  EXPECT_FALSE(otherOpened) << "another thread waits its turn";
  ASSERT_TRUE(EmptyClipboard());
  // Six bytes: three letters, the two bytes of é and the closing zero. Within the program the text
  // is handed over as UTF-8, and the other thread reads the same bytes.
  const HGLOBAL text = Block("caf\xC3\xA9", 6);
  EXPECT_EQ(SetClipboardData(CF_TEXT, text), text);
  EXPECT_EQ(GetClipboardOwner(), owner);
  EXPECT_EQ(GetClipboardData(CF_DIB), 0u) << "nothing to make a picture of";
  ASSERT_TRUE(CloseClipboard());

  // Another thread reads the same text.
  std::string read;
  // If the clipboard can't be opened here, read stays empty and the comparison after the join
  // reports it. The text is copied before CloseClipboard, as the block stays the clipboard's.
  std::thread([&] {
    if (!OpenClipboard(0)) return;
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    read = TextOf(GetClipboardData(CF_TEXT));
    CloseClipboard();
  }).join();
  EXPECT_EQ(read, "caf\xC3\xA9");

  // Emptying tells the old owner.
  log.Clear();
  ASSERT_TRUE(OpenClipboard(0));
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(log.Count(owner, WM_DESTROYCLIPBOARD), 1);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(GetClipboardOwner(), 0u);
  CloseClipboard();
}

TEST_F(Clipboard, BitmapFormatsAreMadeFromEachOther) {
  const std::vector<uint8_t> dib = SmallDib();
  // A COLORREF is 0x00BBGGRR, so the DIB's blue bytes FF 00 00 are 0x00FF0000. The list is
  // top-down and so begins with the second row stored in SmallDib.
  const std::vector<COLORREF> expected = {0x00FFFFFF, 0x00000000, 0x00808080,
                                          0x00FF0000, 0x0000FF00, 0x000000FF};
  ASSERT_TRUE(OpenClipboard(owner));
  ASSERT_TRUE(EmptyClipboard());
  SetClipboardData(CF_DIB, Block(dib.data(), dib.size()));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
  // Zero starts the enumeration, each answer is passed back to get the next, and zero ends it. The
  // format that was put there comes before the one that can be made from it.
  EXPECT_EQ(EnumClipboardFormats(0), (UINT)CF_DIB);
  EXPECT_EQ(EnumClipboardFormats(CF_DIB), (UINT)CF_BITMAP);
  EXPECT_EQ(EnumClipboardFormats(CF_BITMAP), 0u);
  const HBITMAP bitmap = GetClipboardData(CF_BITMAP);
  ASSERT_NE(bitmap, 0u);
  EXPECT_EQ(Colours(bitmap, 3, 2), expected) << "CF_DIB read as CF_BITMAP";

  // And the reverse: a bitmap read as a DIB.
  const HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  const HBITMAP given = CreateDIBitmap(
      screen, reinterpret_cast<const BITMAPINFOHEADER*>(dib.data()), CBM_INIT, dib.data() + 40,
      reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS);
  DeleteDC(screen);
  // Without this the CF_DIB put there above would still be found, and the read below would prove
  // nothing about making one from a bitmap.
  ASSERT_TRUE(EmptyClipboard());
  SetClipboardData(CF_BITMAP, given);
  const HGLOBAL made = GetClipboardData(CF_DIB);
  ASSERT_NE(made, 0u);
  const void* p = GlobalLock(made);
  DibLayout l;
  ASSERT_TRUE(DibCheckPacked(p, GlobalSize(made), DIB_RGB_COLORS, &l));
  EXPECT_EQ(l.bits, 24);
  // Equal bytes also mean that the DIB made is bottom-up and has zeros as row padding, as SmallDib
  // has.
  EXPECT_EQ(std::memcmp(static_cast<const uint8_t*>(p) + 40, dib.data() + 40, dib.size() - 40), 0)
      << "CF_BITMAP read as CF_DIB";
  GlobalUnlock(made);
  CloseClipboard();
}

TEST_F(Clipboard, DelayedFormatIsRenderedOnFirstRequest) {
  // The reader has the clipboard open while this runs on the owner's thread, so SetClipboardData
  // has to accept a format being rendered without an OpenClipboard of the owner's.
  log.handler = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
    if (message != WM_RENDERFORMAT || wParam != CF_TEXT) return false;
    EXPECT_NE(SetClipboardData(CF_TEXT, Block("late", 5)), 0u) << "the owner renders unopened";
    (void)hwnd;
    *result = 0;
    return true;
  };
  ASSERT_TRUE(OpenClipboard(owner));
  ASSERT_TRUE(EmptyClipboard());
  // A null handle promises the format for later. The return value is 0 here though the promise
  // counts: the reader below finds CF_TEXT available.
  EXPECT_EQ(SetClipboardData(CF_TEXT, 0), 0u);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(log.Count(owner, WM_RENDERFORMAT), 0) << "nothing rendered before it is asked for";

  // The reader's request reaches the owner's thread, which serves it while it waits.
  std::string read;
  std::atomic<bool> done{false};
  std::thread reader([&] {
    if (OpenClipboard(0)) {
      EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
      read = TextOf(GetClipboardData(CF_TEXT));
      // The second request must be served from the block already rendered, hence "latelate" with a
      // single WM_RENDERFORMAT.
      read += TextOf(GetClipboardData(CF_TEXT));
      CloseClipboard();
    }
    done = true;
  });
  // The owner window belongs to this thread, and the reader's request waits until the message is
  // handled here. Joining the reader without pumping first would leave both threads waiting for
  // each other.
  for (int i = 0; i < 20000 && !done; ++i) {
    PumpIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  reader.join();
  EXPECT_EQ(read, "latelate");
  EXPECT_EQ(log.Count(owner, WM_RENDERFORMAT), 1) << "rendered once, on the owner's thread";
}

TEST_F(Clipboard, AnOwnerThatGoesRendersWhatItStillOwes) {
  const UINT own = RegisterClipboardFormatA("Limner Objects");
  log.handler = [own](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
    if (message != WM_RENDERALLFORMATS) return false;
    EXPECT_NE(SetClipboardData(CF_TEXT, Block("kept", 5)), 0u);
    *result = 0;
    (void)own;  // left unrendered: it goes with the owner
    return true;
  };
  ASSERT_TRUE(OpenClipboard(owner));
  ASSERT_TRUE(EmptyClipboard());
  SetClipboardData(CF_TEXT, 0);
  SetClipboardData(own, 0);
  ASSERT_TRUE(CloseClipboard());
  DestroyWindow(owner);
  // The order matters: the owner must be asked to render while its window still exists, so
  // WM_RENDERALLFORMATS has to come before WM_DESTROY.
  const std::vector<UINT> seen = log.Of(owner, {WM_RENDERALLFORMATS, WM_DESTROY});
  EXPECT_EQ(seen, (std::vector<UINT>{WM_RENDERALLFORMATS, WM_DESTROY}));
  EXPECT_EQ(GetClipboardOwner(), 0u);
  ASSERT_TRUE(OpenClipboard(0));
  EXPECT_EQ(TextOf(GetClipboardData(CF_TEXT)), "kept");
  // Nobody is left to keep this promise, so the format must no longer be offered, while the text
  // rendered in time outlives its owner.
  EXPECT_FALSE(IsClipboardFormatAvailable(own));
  CloseClipboard();
}

}  // namespace
