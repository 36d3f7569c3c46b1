// Automatic saving on the virtual clock: off starts no timer; without documents a tick does
// nothing; a captured mouse puts the tick off for five seconds; the question before the first
// save, and switching auto-save off when it is declined; a titled document is saved in place
// silently, an untitled one or one whose file is read-only asks for a path; a busy document is
// left alone, read-only or not.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "document/doc_checkpoint.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "io/export/export_run.h"
#include "io/export/save_dialog.h"
#include "io/filter/filter_request.h"
#include "platform/base/msgbox_codes.h"
#include "platform/profile/profile.h"
#include "platform/user/input.h"
#include "tests/ui/shell/road/road_fixture.h"
#include "ui/shell/auto_save.h"

namespace {

constexpr unsigned MINUTE = 60000;
constexpr UINT STR_SWITCH_OFF = 1354;

std::string g_savePath;  // what the save dialog answers
int g_saveAsked = 0;

int AnswerSaveDialog(FilterRequest* request, HWND, SaveDialogSetup*) {
  ++g_saveAsked;
  request->fileName = static_cast<char*>(MemAlloc(g_savePath.size() + 1));
  std::memcpy(request->fileName, g_savePath.c_str(), g_savePath.size() + 1);
  request->formatId = ExportFormatForPath(g_savePath.c_str());
  request->formatOption = 0;
  return 1;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool IsPng(const std::string& path) { return Contents(path).rfind("\x89PNG", 0) == 0; }

// READ_ONLY: titled, its file not writable in place (as after a failed save).
enum Documents { NONE, TITLED, UNTITLED, BUSY, READ_ONLY, BUSY_READ_ONLY, NONE_THEN_TITLED };

TEST_F(MainRoad, AutoSave) {
  struct Case {
    const char* what;
    int on;           // key 2627
    int ask;          // key 2630
    Documents docs;
    bool captured;    // the mouse is held over the first tick, released for the retry
    std::string keys;  // typed into the question of the first tick
    std::deque<int> boxes;  // the answers of the message boxes
    bool saved;       // the document was written (and is no longer modified)
    int dialogs;      // how often the save asked for a path
    bool switchOff;   // message 1354 was asked
    int onAfter;      // key 2627 afterwards
    int kind = 1;     // key 2629: 1 saves, 0 writes checkpoints
  };
  const Case cases[] = {
      {"off", 0, 0, TITLED, false, "", {}, false, 0, false, 0},
      {"no document", 1, 0, NONE_THEN_TITLED, false, "", {}, true, 0, false, 1},
      {"captured", 1, 0, TITLED, true, "", {}, true, 0, false, 1},
      {"titled", 1, 0, TITLED, false, "", {}, true, 0, false, 1},
      {"untitled", 1, 0, UNTITLED, false, "", {}, true, 1, false, 1},
      {"busy", 1, 0, BUSY, false, "", {}, false, 0, false, 1},
      {"read-only", 1, 0, READ_ONLY, false, "", {}, true, 1, false, 1},
      {"busy, read-only", 1, 0, BUSY_READ_ONLY, false, "", {}, false, 0, false, 1},
      {"asked, yes", 1, 1, TITLED, false, " ", {}, true, 0, false, 1},
      {"asked, no, kept on", 1, 1, TITLED, false, "\t ", {IDNO}, false, 0, true, 1},
      {"asked, no, switched off", 1, 1, TITLED, false, "\t ", {IDYES}, false, 0, true, 0},
      {"checkpoint", 1, 0, TITLED, false, "", {}, false, 0, false, 1, 0},
  };
  const std::string section = ResLoadString(2604), onKey = ResLoadString(2627);
  const std::string switchOff = ResLoadString(STR_SWITCH_OFF);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (started_) {
      Stop();
      NewApplication();
      std::filesystem::remove(Settings());
    }
    g_boxes.clear();
    g_boxAnswers = c.boxes;
    SetPreference("AutoSave", std::to_string(c.on));
    SetPreference("AutoSaveMinutes", "1");
    SetPreference("AutoSaveAsk", std::to_string(c.ask));
    SetPreference("AutoSaveKind", std::to_string(c.kind));
    ASSERT_TRUE(Start());
    ExportSetSaveDialog(AnswerSaveDialog);
    g_saveAsked = 0;
    g_savePath = (folder_ / "chosen.png").string();
    std::filesystem::remove(g_savePath);
    const std::string titled = WriteImage("titled.png");
    CImageDocument* doc = nullptr;
    if (c.docs == TITLED || c.docs == BUSY || c.docs == READ_ONLY || c.docs == BUSY_READ_ONLY)
      doc = Open(titled, true);
    if (c.docs == UNTITLED) doc = NewUntitled();
    if (c.docs != NONE && c.docs != NONE_THEN_TITLED) {
      ASSERT_NE(doc, nullptr);
    }
    if (c.docs == BUSY || c.docs == BUSY_READ_ONLY) doc->busy = 1;
    if (c.docs == READ_ONLY || c.docs == BUSY_READ_ONLY) doc->record->saveFailed = 1;
    // What is on disk now is no save of ours.
    std::ofstream(titled, std::ios::binary | std::ios::trunc) << "stale";
    HWND frame = app_->m_pMainWnd->m_hWnd;
    if (c.captured) SetCapture(frame);
    Advance(MINUTE, AUTO_SAVE_TIMER, c.keys);
    if (c.docs == NONE_THEN_TITLED) {
      EXPECT_TRUE(g_boxes.empty());
      doc = Open(WriteImage("titled.png"), true);
      ASSERT_NE(doc, nullptr);
      std::ofstream(titled, std::ios::binary | std::ios::trunc) << "stale";
      Advance(MINUTE);
    }
    if (c.captured) {
      EXPECT_EQ(Contents(titled), "stale") << "saved while the mouse was held";
      ReleaseCapture();
      Advance(5000);
    }
    const bool elsewhere = c.docs == UNTITLED || c.docs == READ_ONLY || c.docs == BUSY_READ_ONLY;
    const std::string written = elsewhere ? g_savePath : titled;
    EXPECT_EQ(IsPng(written), c.saved);
    if (doc) {
      EXPECT_EQ(doc->record->modified, c.saved ? 0 : 1);
    }
    EXPECT_EQ(g_saveAsked, c.dialogs);
    if (doc) {
      EXPECT_EQ(DocHasCheckpoint(doc->record) != 0, c.kind == 0);
    }
    const bool askedOff = std::find(g_boxes.begin(), g_boxes.end(), switchOff) != g_boxes.end();
    EXPECT_EQ(askedOff, c.switchOff);
    EXPECT_EQ(int(GetPrivateProfileIntA(section.c_str(), onKey.c_str(), -1, Settings().c_str())),
              c.onAfter);
    // Switched off, the timer is not armed again: later minutes ask nothing.
    if (c.onAfter == 0 && c.on) {
      const size_t boxes = g_boxes.size();
      Advance(2 * MINUTE);
      EXPECT_EQ(g_boxes.size(), boxes);
      EXPECT_EQ(Contents(titled), "stale");
    }
    if (doc) doc->busy = 0;
    ExportSetSaveDialog(nullptr);
  }
}

}  // namespace
