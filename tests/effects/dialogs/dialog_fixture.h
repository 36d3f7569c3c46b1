// The effect dialogs in the running application: the main road's fixture with the dialogs
// installed, a photo open, and a driver that runs the test's steps from inside the next modal
// loop, where it types, moves the virtual clock and serves the dialog's messages.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "raster/rect.h"
#include "tests/ui/shell/road/road_fixture.h"

class CCommand;
class CEffectDlg;
class CImageDocument;
struct ImageHeader;

class EffectDialogTest : public MainRoad {
 public:
  // What the queue holds, through the dialog keys as the modal loop does.
  static void Serve();
  // The virtual clock on, what it made due served.
  static void Tick(unsigned ms);
  // Waits for the document's background job to end.
  static void WaitIdle(CImageDocument* doc);
  // Runs a new command with the flags as the menu does (it goes when it did not run), then
  // waits for its job: the run's answer.
  static int RunCommand(CCommand* command, int flags);

 protected:
  void SetUp() override;
  void TearDown() override;

  // The photo of the road (PhotoPixel) as a document.
  CImageDocument* OpenPhoto(int width, int height);
  // `steps` runs with the dialog the next modal loop shows (its window); steps given in turn
  // wait for a dialog each.
  void WhenTheDialogRuns(std::function<void(HWND dialog)> steps);
  // The file dialog that the next click opens answered with `path`.
  void AnswerFileDialog(const std::string& path);
  HWND driver_ = 0;
};

// The dialog, its focus on OK, once its queue is served and a build shown, against the golden
// `name` of the effect dialogs: empty when it matches.
std::string DialogShot(HWND dialog, const char* name);
// The effect dialog of the window; null for another window.
CEffectDlg* EffectDialogOf(HWND dialog);
// The text of the item `id`.
std::string ItemText(HWND dialog, int id);
// The bytes of a file (none when it cannot be read), and bytes written as a file.
std::vector<uint8_t> FileBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// A click of the button `id` as the dialog hears it.
void ClickItem(HWND dialog, int id);
// The notification `code` of the item `id` as the dialog hears it.
void Command(HWND dialog, int id, int code);
// The preview requests the dialog took since the last call.
int Requests(HWND dialog);
// The text typed into the item `id` over what it shows, then Tab, and the queue served.
void TypeInto(HWND dialog, int id, const char* text);
// The slider `id` moved to the value, and its command to the dialog.
void SlideItem(HWND dialog, int id, int value);
// The bytes of an image, rows from the bottom, as the image keeps them.
std::vector<uint8_t> ImageBytes(ImageHeader* image);
// A strip image of the type with these bytes; null when it cannot be made.
ImageHeader* ImageOfBytes(int32_t type, int32_t width, int32_t height,
                          const std::vector<uint8_t>& bytes);
// The pixels of the dialog's preview image that differ from an image `width` pixels wide (the
// bytes of the whole source) over the source view's visible part; -1 without a preview of that
// part's size.
long PreviewDifferences(HWND dialog, const std::vector<uint8_t>& expected, int width,
                        int bytesPerPixel);
// An editable object of these pixels and 8-bit shape (both owned by it from now) whose corner
// lies at the image's, over a base that is no longer editable: the document shows transparency.
void AddObjectOverLockedBase(CImageDocument* doc, ImageHeader* pixels, ImageHeader* shape);
// The document's selection made of these rectangles (y upwards) and nothing else.
void SelectRects(CImageDocument* doc, std::initializer_list<RectL> rects);
// The 0x00RRGGBB colour of an RGB image's pixel (x, y), y upwards.
uint32_t RgbAt(const std::vector<uint8_t>& bytes, int width, int x, int y);
