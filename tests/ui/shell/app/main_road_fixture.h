// The main road's fixture: the application on a 1024 x 768 screen with a folder of the case's
// own, photo-like pictures written there, the screen against goldens, and the documents open.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tests/ui/shell/app/shell_fixture.h"

class CImageDocument;
class CImageView;
struct DocRecord;
struct ImageHeader;
struct RectL;

// A photo-like picture: smooth light over the frame, a disc and a seeded grain in 16-pixel
// patches (coarse, so that the goldens stay small). RGB rows, top first.
std::vector<uint8_t> PhotoPixels(int width, int height);

// The base bitmap's pixels of a record, RGB rows from the bottom; those of an image alike.
std::vector<uint8_t> BasePixels(DocRecord* record);
std::vector<uint8_t> ImagePixels(ImageHeader* image);
// The RGB bytes of a saved image, top row first, as ImageMagick reads them.
std::vector<uint8_t> SavedRgb(const std::string& path);
// Blue, green, red rows (the bottom one first) as RGB, top row first.
std::vector<uint8_t> AsRgb(const std::vector<uint8_t>& bgr, int width, int height);
// The document's mask made fully selecting over `area` (inclusive, y up), its outline drawn anew.
void MaskRect(CImageDocument* doc, const RectL& area);
// The key pressed with Ctrl (and Shift), then the waiting messages served.
void CtrlKey(UINT vk, bool shift = false);
// The messages served until the active document's background job has ended.
void WaitIdle();

// Notes the commands a frame gets while it lives, in order; the command `held` (0: none) stops
// there, the others go on. One at a time.
class FrameCommandNotes {
 public:
  explicit FrameCommandNotes(HWND frame, UINT held = 0);
  ~FrameCommandNotes();
  FrameCommandNotes(const FrameCommandNotes&) = delete;
  FrameCommandNotes& operator=(const FrameCommandNotes&) = delete;
  std::vector<WPARAM> commands;

 private:
  static LRESULT Note(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND frame_;
  UINT held_;
  WNDPROC frameProc_;
};

class MainRoad : public ShellTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The photo under a fixed name (photo-<width>x<height>.png unless named), so that the
  // window's title is the same every run.
  std::string WritePhoto(int width, int height, const std::string& name = "");
  // Empty when the screen, once the queue is idle, matches the golden.
  std::string Screen(const char* name);
  static CImageView* ActiveImageView();
  static int DocumentCount();

  std::filesystem::path folder_;
};
