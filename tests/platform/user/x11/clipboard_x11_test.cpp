// The clipboard with another program (xclip) on the same server: pictures as PNG both ways,
// damaged ones refused, an edit's text both ways with the keys, and pictures above 4 MB in
// pieces.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/controls/controls.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/png.h"
#include "platform/kernel/memory.h"
#include "platform/user/clipboard.h"
#include "tests/platform/kernel/temp_folder.h"
#include "tests/platform/user/x11/x11_fixture.h"

namespace {

// A picture of `width` x `height`: smooth, or noise that no coder can shrink.
Surface Picture(int width, int height, bool noise) {
  Surface s;
  SurfaceInit(&s, width, height, 32);
  // The fixed seed gives the same noise on each run.
  uint32_t seed = 12345;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The unsigned product wraps modulo 2^32, which is well defined.
      seed = seed * 1664525u + 1013904223u;
      // Both forms leave the top byte 0, which matters because SamePixels compares it too. The
      // smooth pixel at x = 2, y = 1 is 0x020140.
      SurfaceRow(s, y)[x] =
          noise ? seed >> 8 : ((uint32_t)x << 16 | (uint32_t)y << 8 | 0x40) & 0xFFFFFF;
    }
  return s;
}

// A packed 24-bit bottom-up DIB of a picture.
std::vector<uint8_t> DibOf(const Surface& s) {
  // DIB rows are padded to a multiple of 4 bytes: a width of 33 needs 99 bytes and takes (99 + 3)
  // / 4 * 4 = 100.
  const size_t rowBytes = ((size_t)s.width * 3 + 3) / 4 * 4;
  BITMAPINFOHEADER h = {};
  h.biSize = 40;
  h.biWidth = s.width;
  h.biHeight = s.height;
  h.biPlanes = 1;
  h.biBitCount = 24;
  std::vector<uint8_t> dib(40 + rowBytes * s.height, 0);
  std::memcpy(dib.data(), &h, 40);
  for (int y = 0; y < s.height; ++y) {
    // A positive biHeight means bottom-up, so the top row goes last: with a height of 48, y = 0
    // lands in stored row 47.
    uint8_t* row = dib.data() + 40 + (size_t)(s.height - 1 - y) * rowBytes;
    for (int x = 0; x < s.width; ++x) {
      const uint32_t c = SurfaceRow(s, y)[x];
      // A 24-bit DIB stores blue, green, red, which is the low byte of the pixel first.
      row[3 * x] = (uint8_t)c;
      row[3 * x + 1] = (uint8_t)(c >> 8);
      row[3 * x + 2] = (uint8_t)(c >> 16);
    }
  }
  return dib;
}

// Compares whole 32-bit pixels, the unused top byte included, so both pictures must fill it alike.
bool SamePixels(const Surface& a, const Surface& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; ++y)
    if (std::memcmp(SurfaceRow(a, y), SurfaceRow(b, y), (size_t)a.width * 4) != 0) return false;
  return true;
}

// The picture of a packed DIB, through the drawing layer's reader.
bool PictureOfDib(const void* dib, size_t bytes, Surface* out) {
  DibLayout l;
  // The check comes first because it fills the layout: the size of the surface and the offset of
  // the pixels below are taken from it.
  if (!DibCheckPacked(dib, bytes, DIB_RGB_COLORS, &l) || !SurfaceInit(out, l.width, l.height, 32))
    return false;
  const uint8_t* bits = static_cast<const uint8_t*>(dib) + l.headerBytes + l.colorBytes;
  for (int y = 0; y < l.height; ++y)
    DibDecodeRow(l, DibRow(l, bits, y), 0, l.width, nullptr, SurfaceRow(*out, y));
  return true;
}

// Puts data on the clipboard, owned by `owner`.
void Offer(HWND owner, UINT format, const void* bytes, size_t size) {
  // The clipboard wants movable memory and takes the block over once SetClipboardData succeeds, so
  // it is not freed here.
  const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(h), bytes, size);
  GlobalUnlock(h);
  // A failed ASSERT leaves this helper only; the calling case runs on.
  ASSERT_TRUE(OpenClipboard(owner));
  // Emptying makes the window that opened the clipboard its owner, so it must come between opening
  // it and setting the data.
  EmptyClipboard();
  SetClipboardData(format, h);
  CloseClipboard();
}

// Asks the server over a connection of its own, so the answer doesn't depend on what the program
// believes about the owner.
Window SelectionOwner() {
  const XConnection d = ConnectX();
  return d ? XGetSelectionOwner(d.get(), XInternAtom(d.get(), "CLIPBOARD", False)) : None;
}

// A file of this process's own folder: other cases run beside it.
std::string WriteFile(const char* name, const std::vector<uint8_t>& bytes) {
  // Made on the first call and kept until the process ends, so the files stay readable for later
  // tools.
  static const TempFolder folder;
  const std::string path = folder.File(name);
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

// What xclip puts on the clipboard, once the server and the program see xclip owns it.
void XclipSets(const std::string& type, const std::string& file) {
  // Read before xclip starts, because the wait below needs the former owner to recognise a new
  // one.
  const Window before = SelectionOwner();
  ASSERT_EQ(RunTool({"xclip", "-selection", "clipboard", "-t", type, "-i", file}), 0);
  ASSERT_TRUE(PumpUntil([before] {
    // When one xclip follows another, only the changed window shows that the new one has taken
    // over. GetClipboardOwner giving 0 shows that the program has noticed as well.
    const Window now = SelectionOwner();
    return now != None && now != before && GetClipboardOwner() == 0;
  }));
}

// The DIB the program reads of another program's picture; false for none.
bool ReadDib(Surface* out) {
  if (!OpenClipboard(0)) return false;
  bool read = false;
  // A null handle leaves `read` false, and the clipboard is still closed below. The block belongs
  // to the clipboard, so it is unlocked but not freed.
  if (const HGLOBAL h = GetClipboardData(CF_DIB)) {
    read = PictureOfDib(GlobalLock(h), GlobalSize(h), out);
    GlobalUnlock(h);
  }
  CloseClipboard();
  return read;
}

// A window of the test that owns what the program puts on the clipboard.
class X11Clipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(InstallX11(), nullptr);
    RegisterLoggingClass("ClipOwner");
    owner =
        scope.Add(CreateWindowExA(0, "ClipOwner", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr));
  }
  // The order of the members matters: they are destroyed in reverse, so the windows go while the
  // log they write to is still there and current.
  MessageLog log;
  LogScope logScope{&log};
  WindowScope scope;
  HWND owner = 0;
};

TEST_F(X11Clipboard, PicturesCrossWithAnotherProgramAsPng) {
  const Surface ours = Picture(64, 48, false);
  const std::vector<uint8_t> dib = DibOf(ours);
  Offer(owner, CF_DIB, dib.data(), dib.size());
  std::string targets, png;
  // Only CF_DIB was offered, so both picture types in the list are conversions by the program.
  EXPECT_EQ(RunTool({"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"}, &targets), 0);
  EXPECT_NE(targets.find("image/png"), std::string::npos) << targets;
  EXPECT_NE(targets.find("image/bmp"), std::string::npos) << targets;
  EXPECT_EQ(RunTool({"xclip", "-selection", "clipboard", "-t", "image/png", "-o"}, &png), 0);
  Surface seen;
  ASSERT_TRUE(PngDecode(png.data(), png.size(), &seen, nullptr));
  EXPECT_TRUE(SamePixels(seen, ours)) << "xclip reads the same pixels";

  // A PNG that xclip puts there arrives as CF_DIB, and a damaged one as nothing.
  const Surface theirs = Picture(33, 21, false);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(PngEncode(theirs, nullptr, &bytes));
  XclipSets("image/png", WriteFile("theirs.png", bytes));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
  Surface read;
  ASSERT_TRUE(ReadDib(&read));
  EXPECT_TRUE(SamePixels(read, theirs));

  // Half the file keeps the PNG's beginning but loses its end, so the damage shows only when it is
  // decoded.
  bytes.resize(bytes.size() / 2);
  XclipSets("image/png", WriteFile("damaged.png", bytes));
  EXPECT_FALSE(ReadDib(&read)) << "a damaged picture gives null";
  ASSERT_TRUE(OpenClipboard(0));
  // The format is still listed because the offer goes by type; the bad data shows when it is
  // fetched.
  EXPECT_EQ(EnumClipboardFormats(0), (UINT)CF_DIB) << "the clipboard still answers";
  EXPECT_EQ(GetClipboardData(CF_BITMAP), 0u);
  CloseClipboard();
}

TEST_F(X11Clipboard, ARegisteredFormatCrossesAsItsBytes) {
  const UINT own = RegisterClipboardFormatA("Limner Objects");
  // The array has 12 bytes, counting the zero inside and the one that ends the literal. The inner
  // zero would cut the data short if it were handled as a string.
  const char bytes[] = "\x01\x02objects\x00\xFF";
  Offer(owner, own, bytes, sizeof bytes);
  std::string targets, got;
  EXPECT_EQ(RunTool({"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"}, &targets), 0);
  EXPECT_NE(targets.find("application/x-limner-Limner Objects"), std::string::npos) << targets;
  EXPECT_EQ(RunTool({"xclip", "-selection", "clipboard", "-t",
                     "application/x-limner-Limner Objects", "-o"},
                    &got),
            0);
  EXPECT_EQ(got, std::string(bytes, sizeof bytes));

  // Two pointers in braces pick the vector's range constructor, so the file holds the first 5
  // bytes. The shorter length also tells this data from the 12 bytes offered before.
  XclipSets("application/x-limner-Limner Objects",
            WriteFile("objects.bin", {(const uint8_t*)bytes, (const uint8_t*)bytes + 5}));
  ASSERT_TRUE(OpenClipboard(0));
  const HGLOBAL h = GetClipboardData(own);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(h)), GlobalSize(h)),
            std::string(bytes, 5));
  GlobalUnlock(h);
  CloseClipboard();
}

TEST_F(X11Clipboard, PicturesAbove4MbCrossInPiecesBothWays) {
  Backend* b = InstallX11();
  // At 3 bytes a pixel this is 4,620,000 bytes, above the 4,194,304 of 4 MB, and noise keeps the
  // PNG from shrinking below that.
  const Surface ours = Picture(1400, 1100, true);
  const std::vector<uint8_t> dib = DibOf(ours);
  Offer(owner, CF_DIB, dib.data(), dib.size());
  // The counts are compared as differences from this point, so earlier transfers don't matter.
  // Both halves of the case use this one snapshot.
  const X11TransferCounts before = X11Transfers(b);
  std::string png;
  EXPECT_EQ(RunTool({"xclip", "-selection", "clipboard", "-t", "image/png", "-o"}, &png), 0);
  EXPECT_GT(png.size(), size_t{4} << 20);
  Surface seen;
  ASSERT_TRUE(PngDecode(png.data(), png.size(), &seen, nullptr));
  EXPECT_TRUE(SamePixels(seen, ours));
  EXPECT_EQ(X11Transfers(b).incrSent, before.incrSent + 1) << "sent in pieces";

  const Surface theirs = Picture(1300, 1200, true);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(PngEncode(theirs, nullptr, &bytes));
  // Without this a smaller PNG might cross in one go and the count below would fail for the wrong
  // reason.
  ASSERT_GT(bytes.size(), size_t{4} << 20);
  XclipSets("image/png", WriteFile("large.png", bytes));
  Surface read;
  ASSERT_TRUE(ReadDib(&read));
  EXPECT_TRUE(SamePixels(read, theirs));
  EXPECT_EQ(X11Transfers(b).incrReceived, before.incrReceived + 1) << "received in pieces";
}

TEST_F(X11Clipboard, AnEditsTextCrossesWithTheKeys) {
  // The edit class must be registered before a window of it can be created.
  ControlsRegisterClasses();
  RegisterLoggingClass("ClipHost");
  const HWND host = scope.Add(
      CreateWindowExA(0, "ClipHost", "", WS_POPUP | WS_VISIBLE, 50, 50, 300, 80, 0, 0, 0, nullptr));
  const HWND edit = CreateWindowExA(0, WC_EDITA, "caf\xC3\xA9 \xE4\xB8\xAD", WS_CHILD | WS_VISIBLE,
                                    10, 10, 280, 24, host, (HMENU)30, 0, nullptr);
  ASSERT_NE(edit, 0u);
  SetFocus(edit);
  const unsigned long window = XWindowOf(host);
  // The tool's keys go to the window that has the server's focus, so typing waits until the server
  // has moved it to the host.
  ASSERT_TRUE(PumpUntil([window] { return ServerFocus() == window; }));
  SendMessageA(edit, EM_SETSEL, 0, -1);
  EXPECT_EQ(RunTool({"xdotool", "key", "ctrl+c"}), 0);
  // The edit itself becomes the owner, not the fixture's window. Pumping is what lets the typed
  // key reach it.
  ASSERT_TRUE(PumpUntil([edit] { return GetClipboardOwner() == edit; }));
  std::string text;
  EXPECT_EQ(RunTool({"xclip", "-selection", "clipboard", "-o"}, &text), 0);
  EXPECT_EQ(text, "caf\xC3\xA9 \xE4\xB8\xAD") << "Ctrl+C reaches xclip";

  const std::string theirs = "\xC3\xA9\xE4\xB8\xAD";
  XclipSets("UTF8_STRING", WriteFile("text.txt", {theirs.begin(), theirs.end()}));
  // Emptied first, so that any text seen below must come from the paste.
  SetWindowTextA(edit, "");
  EXPECT_EQ(RunTool({"xdotool", "key", "ctrl+v"}), 0);
  char shown[64] = "";
  EXPECT_TRUE(PumpUntil([&] {
    // Each turn reads the text afresh, so `shown` holds the latest text when the wait ends.
    GetWindowTextA(edit, shown, sizeof shown);
    return shown[0] != 0;
  }));
  EXPECT_STREQ(shown, theirs.c_str()) << "Ctrl+V pastes it whole";
}

}  // namespace
