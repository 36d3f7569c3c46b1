/*
 * Runs the application inside the test process on a simulated screen and a clock that moves only
 * when a test advances it. SetUp puts the screen, clock, scripted message box and scratch folder
 * in place before a test starts the application, and TearDown stops a running application before
 * taking them away. Input is queued ahead of the call that opens a dialog, because a modal dialog
 * holds the caller until it closes.
 */
#include "tests/ui/shell/road/road_fixture.h"

#include <png.h>
#include <unistd.h>

#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "foundation/report.h"
#include "platform/backend/headless/headless.h"
#include "platform/base/msgbox_codes.h"
#include "platform/gdi/screen.h"
#include "platform/user/input.h"
#include "platform/user/queue.h"
#include "tests/tool_run.h"

std::deque<int> g_boxAnswers;

namespace {

namespace fs = std::filesystem;

// The note of the colour data file this installation lacks is none of the road's boxes.
int ScriptedBox(HWND, LPCSTR text, LPCSTR, UINT) {
  const std::string t = text ? text : "";
  // Returning here keeps the note out of g_boxes and leaves g_boxAnswers in step with the boxes a
  // test expects.
  if (t.find("colour data file") != std::string::npos) return IDOK;
  g_boxes.push_back(t);
  if (g_boxAnswers.empty()) return IDOK;
  const int answer = g_boxAnswers.front();
  g_boxAnswers.pop_front();
  return answer;
}

}  // namespace

void MainRoad::SetUp() {
  ShellTest::SetUp();
  ASSERT_TRUE(GdiSetScreen(1024, 768, 32));
  HeadlessClockStart(100000);
  ReportSetMessageBox(ScriptedBox);
  g_boxAnswers.clear();
  const char* tmp = std::getenv("TEST_TMPDIR");
  // The process id keeps test processes running at the same time out of each other's files.
  folder_ = fs::path(tmp ? tmp : "/tmp") / ("road-b-" + std::to_string(getpid()));
  fs::create_directories(folder_);
}

void MainRoad::TearDown() {
  if (started_) Stop();
  HeadlessClockStop();
  GdiSetScreen(SCREEN_DEFAULT_WIDTH, SCREEN_DEFAULT_HEIGHT, 32);
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
  ShellTest::TearDown();
}

void MainRoad::NewApplication() {
  // The quit message the old main window left would end the new run's first modal loop.
  for (MSG msg; PeekMessageA(&msg, 0, 0, 0, PM_REMOVE);) {
  }
  // Assigning the new object directly would construct it while the old one still exists.
  app_.reset();
  app_ = std::make_unique<TestImageApp>();
}

void MainRoad::Restart() {
  Stop();
  NewApplication();
  ASSERT_TRUE(Start());
}

std::string MainRoad::WriteImage(const std::string& name, int width, int height) {
  std::vector<uint8_t> rgb(size_t(width) * height * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = 200;
    rgb[i + 1] = 120;
    rgb[i + 2] = 40;
  }
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = uint32_t(width);
  image.height = uint32_t(height);
  image.format = PNG_FORMAT_RGB;
  const std::string path = (folder_ / name).string();
  // A row stride of 0 tells libpng the rows are packed without padding, as the loop above fills
  // them: 24 pixels take 72 bytes.
  EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr));
  return path;
}

CImageDocument* MainRoad::Open(const std::string& path, bool modified) {
  auto* doc = static_cast<CImageDocument*>(app_->OpenDocumentFile(path.c_str()));
  if (doc && doc->record && modified) DocSetModified(doc->record, 1);
  return doc;
}

CImageDocument* MainRoad::NewUntitled() {
  // Enter waits in the queue until the dialog opened by the next call takes it.
  Type("\r");
  app_->FileNewCommand();
  // The new image may be made by a job: its window comes when the job's end is handled.
  WaitFor([&] {
    Pump();
    return app_->GetActiveDocument() != nullptr;
  });
  CImageDocument* doc = app_->GetActiveDocument();
  if (doc && doc->record) DocSetModified(doc->record, 1);
  return doc;
}

void MainRoad::Type(const std::string& keys) {
  SetForegroundWindow(app_->m_pMainWnd->m_hWnd);
  HeadlessType(keys.c_str());
}

void MainRoad::Pump() {
  // The peek leaves the message queued, so PumpMessage fetches and handles it itself.
  for (MSG msg; PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE);) app_->PumpMessage();
}

void MainRoad::Advance(unsigned ms, UINT timer, const std::string& keys) {
  HeadlessClockAdvance(ms);
  for (MSG msg; PeekMessageA(&msg, 0, 0, 0, PM_REMOVE);) {
    // Typed before the dispatch, which may not return until the timer's dialog is closed; a timer
    // firing twice gets the keys twice.
    if (msg.message == WM_TIMER && msg.wParam == timer && !keys.empty()) Type(keys);
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}
