// The save command through the document's saves: Save As asks the save dialog, owned by the main
// window, and saves by the chosen name; a cancel writes nothing; Save of a saved record writes
// in place without asking, and asks for a name when the file could not be written in place; a
// failed save keeps the old file and the document modified; a save that loses what the format
// cannot keep (objects, mask channels, the mask, the frame places of a sequence read in part)
// asks first, and Cancel writes nothing; with no one to answer, the EPS options (also asked for
// the rendered vector format), the image maps and the frame range of a partly read sequence are
// taken as their dialogs open, and no dialog opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "document/doc_hooks.h"
#include "document/commands/frame_file_commands.h"
#include "document/commands/save_command.h"
#include "document/doc_info.h"
#include "document/doc_inks.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/frame_seq.h"
#include "document/mask_channel_list.h"
#include "document/object_list.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/shell_services.h"
#include "foundation/temp_storage.h"
#include "framework/doc/app.h"
#include "framework/thread/thread.h"
#include "framework/wnd/wnd.h"
#include "io/export/export_run.h"
#include "io/export/save_dialog.h"
#include "io/import/import_run.h"
#include "io/import/options_step.h"
#include "platform/base/msgbox_codes.h"
#include "platform/kernel/files.h"
#include "platform/profile/profile.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "tests/io/formats/format_test.h"
#include "tests/platform/user/key_steps.h"

namespace {

std::string g_answer;  // the name the dialog answers; empty: cancelled
int g_asked = 0;
HWND g_owner = 0;  // the window the dialog was owned by
std::vector<std::string> g_warnings;  // the OK/Cancel questions, in turn
int g_warningAnswer = IDOK;

int NoteWarning(LPCSTR text) {
  g_warnings.emplace_back(text);
  return g_warningAnswer;
}

int FakeSaveDialog(FilterRequest* request, HWND owner, SaveDialogSetup*) {
  ++g_asked;
  g_owner = owner;
  if (g_answer.empty()) return 0;
  request->fileName = static_cast<char*>(MemAlloc(g_answer.size() + 1));
  std::memcpy(request->fileName, g_answer.c_str(), g_answer.size() + 1);
  request->formatId = ExportFormatForPath(g_answer.c_str());
  request->formatOption = ExportDefaultOption(request->formatId);
  return 1;
}

class SaveCommand : public FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    ExportSetSaveDialog(FakeSaveDialog);
    g_asked = 0;
    g_answer.clear();
    g_warnings.clear();
    g_warningAnswer = IDOK;
    DocHooks hooks = DocHooksOf();
    hooks.msgOkCancel = NoteWarning;
    m_hooks = hooks;
    m_oldHooks = DocSetHooks(&m_hooks);
    DocRecord* record = DocFromBitmap(PatternImage(IMG_RGB24, 21, 13, 0, 9, 2834646));
    DocSetModified(record, 1);
    m_doc.record = record;
    record->document = &m_doc;
  }
  void TearDown() override {
    FileSetWriteLimit(-1);
    ExportSetSaveDialog(nullptr);
    DocSetHooks(m_oldHooks);
    m_doc.record->document = nullptr;
    DocFree(&m_doc.record);
  }

  // The document's record becomes a modified one of the image type, with a ramp of a mask
  // and a second object when asked.
  void UseRecord(int32_t type, bool mask, bool secondObject) {
    m_doc.record->document = nullptr;
    DocFree(&m_doc.record);
    DocRecord* record = DocFromBitmap(PatternImage(type, 21, 13, type == IMG_PALETTED ? 8 : 0, 5, 2834646));
    if (mask) {
      ImageHeader* image = DocGetMask(record, 0, 0);
      std::vector<uint8_t> rows(size_t(24) * 13);
      for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t(i * 7);
      ImgWriteRect(image, 0, 0, 21, 13, 24, rows.data(), 0);
      DocMaskChanged(record);
    }
    if (secondObject) {
      ObjectNode* node = NodeCreate(PatternImage(type, 5, 4, type == IMG_PALETTED ? 8 : 0, 6, 2834646));
      node->rect = node->box = RectL{2, 5, 6, 2};
      DocAppendObject(record, node);
    }
    DocSetModified(record, 1);
    m_doc.record = record;
    record->document = &m_doc;
  }

  CImageDocument m_doc;
  DocHooks m_hooks = {};
  const DocHooks* m_oldHooks = nullptr;
};

TEST_F(SaveCommand, SaveAsAsksAndSavesByTheChosenName) {
  // The dialog is owned by the main window (modal to it, which gets the keyboard back after).
  struct CurrentThread : CWinThread {
    CurrentThread() { SetCurrent(this); }
    ~CurrentThread() override { SetCurrent(nullptr); }
  } thread;
  WNDCLASSA plain = {};
  plain.lpfnWndProc = DefWindowProcA;
  plain.lpszClassName = "SaveOwner";
  RegisterClassA(&plain);
  CWnd main;
  main.Attach(CreateWindowExA(0, "SaveOwner", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr));
  ASSERT_NE(main.m_hWnd, (HWND)0);
  thread.m_pMainWnd = &main;
  g_answer = IoScratchFolder() + "chosen.png";
  ASSERT_TRUE(m_doc.DoSave(nullptr));
  thread.m_pMainWnd = nullptr;
  EXPECT_EQ(g_owner, main.m_hWnd);
  main.DestroyWindow();
  EXPECT_EQ(g_asked, 1);
  EXPECT_EQ(LoadFile(g_answer).formatId, 0x322);
  EXPECT_STREQ(m_doc.record->fileName, g_answer.c_str());
  EXPECT_EQ(std::string(m_doc.GetPathName()), g_answer);
  EXPECT_EQ(m_doc.record->modified, 0);
  EXPECT_EQ(m_doc.record->formatId, 0x322);
  EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(SaveCommand, WarnsBeforeTheFormatLosesPartsOfTheRecordAndCancelWritesNothing) {
  constexpr UINT OBJECTS = 1314, MASK = 1322;
  struct Case {
    const char* name;
    int32_t type;
    bool mask, secondObject;
    std::vector<UINT> warnings;
  };
  const Case cases[] = {
      {"rgb.png", IMG_RGB24, true, false, {}},
      {"grey.tif", IMG_GRAY8, true, false, {}},
      {"rgb.lmn", IMG_RGB24, true, false, {}},
      {"plain.jpg", IMG_RGB24, false, false, {}},
      {"paletted.png", IMG_PALETTED, true, false, {}},
      {"bits.png", IMG_BITS1, true, false, {}},
      {"paletted.tif", IMG_PALETTED, true, false, {MASK}},
      {"rgb.jpg", IMG_RGB24, true, false, {MASK}},
      {"objects.lmn", IMG_RGB24, true, true, {}},
      {"objects.png", IMG_RGB24, false, true, {OBJECTS}},
      {"objects.jpg", IMG_RGB24, true, true, {OBJECTS, MASK}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> texts;
    for (UINT id : c.warnings) texts.emplace_back(ResLoadString(id));
    // Cancel at the last question leaves the file as it was and the document modified.
    const std::string old = "the file as it was";
    g_answer = IoScratchFolder() + c.name;
    IoWriteFile(c.name, old);
    if (!c.warnings.empty()) {
      UseRecord(c.type, c.mask, c.secondObject);
      g_warnings.clear();
      g_warningAnswer = IDCANCEL;
      EXPECT_FALSE(m_doc.DoSave(nullptr)) << c.name;
      EXPECT_EQ(g_warnings, std::vector<std::string>(texts.begin(), texts.begin() + 1)) << c.name;
      EXPECT_EQ(IoReadFile(g_answer), old) << c.name;
      EXPECT_EQ(m_doc.record->modified, 1) << c.name;
    }
    // OK to each writes the file; what was warned about is not in it, the rest is.
    UseRecord(c.type, c.mask, c.secondObject);
    g_warnings.clear();
    g_warningAnswer = IDOK;
    ASSERT_TRUE(m_doc.DoSave(nullptr)) << c.name;
    EXPECT_EQ(g_warnings, texts) << c.name;
    LoadedPage page = LoadFile(g_answer);
    EXPECT_EQ(page.formatId, ExportFormatForPath(g_answer.c_str())) << c.name;
    if (c.mask || c.secondObject) {
      const auto warned = [&c](UINT id) {
        return std::find(c.warnings.begin(), c.warnings.end(), id) != c.warnings.end();
      };
      DocRecord* back = ImportFile(nullptr, g_answer.c_str(), 1);
      ASSERT_NE(back, nullptr) << c.name;
      if (c.mask) { EXPECT_EQ(back->mask != nullptr, !warned(MASK)) << c.name; }
      if (c.secondObject) { EXPECT_EQ(DocCountObjects(back), warned(OBJECTS) ? 1 : 2) << c.name; }
      DocFree(&back);
    }
  }
}

TEST_F(SaveCommand, ACancelledDialogWritesNothing) {
  EXPECT_FALSE(m_doc.DoSave(nullptr));
  EXPECT_EQ(g_asked, 1);
  EXPECT_EQ(m_doc.record->modified, 1);
}

// A chosen name of 260 characters or more is refused with a warning of its own, naming it.
TEST_F(SaveCommand, ANameTooLongForAPathIsRefusedWithItsWarning) {
  static std::vector<std::string> shown;
  shown.clear();
  ShellSetServices(nullptr, [](LPCSTR text) -> LRESULT {
    shown.emplace_back(text);
    return 0;
  });
  g_answer = IoScratchFolder() + std::string(300, 'n') + ".png";
  EXPECT_FALSE(m_doc.DoSave(nullptr));
  ShellSetServices(nullptr, nullptr);
  EXPECT_EQ(m_doc.record->modified, 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(g_answer), std::string::npos);
  EXPECT_NE(shown[0].find("too long"), std::string::npos) << shown[0];
}

TEST_F(SaveCommand, SaveWritesInPlaceUnlessTheFileCannotBeWritten) {
  g_answer = IoScratchFolder() + "place.tif";
  ASSERT_TRUE(m_doc.DoSave(nullptr));
  DocSetModified(m_doc.record, 1);
  g_asked = 0;
  ASSERT_TRUE(m_doc.DoSave(m_doc.record->fileName));
  EXPECT_EQ(g_asked, 0);
  EXPECT_EQ(m_doc.record->modified, 0);
  // A file that could not be opened for writing asks for another name.
  m_doc.record->saveFailed = 1;
  DocSetModified(m_doc.record, 1);
  g_answer = IoScratchFolder() + "other.tif";
  ASSERT_TRUE(m_doc.DoSave(m_doc.record->fileName));
  EXPECT_EQ(g_asked, 1);
  EXPECT_EQ(LoadFile(g_answer).formatId, 0x304);
}

TEST_F(SaveCommand, AFailedSaveKeepsTheOldFileAndTheDocumentModified) {
  g_answer = IoScratchFolder() + "old.png";
  ASSERT_TRUE(m_doc.DoSave(nullptr));
  const std::string before = IoReadFile(g_answer);
  DocSetModified(m_doc.record, 1);
  FileSetWriteLimit(64);
  EXPECT_FALSE(m_doc.DoSave(m_doc.record->fileName));
  FileSetWriteLimit(-1);
  EXPECT_EQ(IoReadFile(g_answer), before);
  EXPECT_EQ(m_doc.record->modified, 1);
}

// EPS cannot be read back: a multi-ink document written as EPS stays the document of its own
// file and format (a document never saved stays without one), and a plain Save writes that
// file again, not an EPS over it.
TEST_F(SaveCommand, AnEpsLeavesTheDocumentItsOwnFileAndFormat) {
  ASSERT_TRUE(TempStorageStartup());
  struct Stop {
    ~Stop() { TempStorageShutdown(); }
  } stop;
  m_doc.record->document = nullptr;
  DocFree(&m_doc.record);
  DocRecord* record = DocFromBitmap(PatternImage(IMG_GRAY8, 21, 13, 0, 5, 2834646));
  ASSERT_TRUE(DocSetToneCurves(record, nullptr));
  DocSetModified(record, 1);
  m_doc.record = record;
  record->document = &m_doc;
  // Written as a batch or a script writes it, without asking.
  const std::string eps = IoScratchFolder() + "inks.eps";
  const auto writeEps = [&] {
    auto* save = new CSaveCommand(&m_doc, SAVE_KIND_SAVE);
    std::snprintf(save->path, sizeof save->path, "%s", eps.c_str());
    save->formatId = 1289;
    if (save->Run(0)) return true;
    delete save;
    return false;
  };
  ASSERT_TRUE(writeEps());
  EXPECT_EQ(record->savedToFile, 0) << "a document never saved has no file of its own yet";
  g_answer = IoScratchFolder() + "inks.lmn";
  ASSERT_TRUE(m_doc.DoSave(nullptr));
  ASSERT_TRUE(writeEps());
  EXPECT_EQ(IoReadFile(eps).substr(0, 4), "\xC5\xD0\xD3\xC6");
  EXPECT_STREQ(record->fileName, g_answer.c_str());
  EXPECT_EQ(record->modified, 0);
  ASSERT_EQ(record->formatId, 0x707);

  DocSetModified(record, 1);
  ASSERT_TRUE(m_doc.DoSave(record->fileName));
  EXPECT_EQ(g_asked, 1);
  EXPECT_EQ(LoadFile(g_answer).formatId, 0x707);
}

}  // namespace

namespace {

TEST_F(SaveCommand, ABusyDocumentRefusesToClose) {
  DocSetModified(m_doc.record, 0);
  m_doc.SetModifiedFlag(FALSE);
  EXPECT_TRUE(m_doc.SaveModified());
  m_doc.busy = 1;
  EXPECT_FALSE(m_doc.SaveModified());
  m_doc.busy = 0;
}

}  // namespace

namespace {

// A run with no one to answer (the probe says so). A dialog that opens all the same is noted
// and cancelled at once, so that the test fails rather than waits.
class UnattendedSave : public SaveCommand {
 protected:
  void SetUp() override {
    SaveCommand::SetUp();
    ASSERT_TRUE(TempStorageStartup());
    FltSetOptionsAskProbe([] { return 0; });
    Opened().clear();
    Steps({[](HWND shown) {
      char caption[128] = {};
      GetWindowTextA(shown, caption, sizeof caption);
      Opened().emplace_back(caption);
      SendMessageA(shown, WM_COMMAND, IDCANCEL, 0);
    }});
  }
  void TearDown() override {
    PendingKeySteps().clear();
    FltSetOptionsAskProbe(nullptr);
    TempStorageShutdown();
    SaveCommand::TearDown();
  }
  static std::vector<std::string>& Opened() {
    static std::vector<std::string> opened;
    return opened;
  }
  // A record of two objects whose upper one carries the link over its rectangle.
  void UseLinkedRecord(const char* url) {
    UseRecord(IMG_RGB24, false, true);
    ObjectNode* linked = NodeTop(m_doc.record->objects);
    linked->linkUrl = static_cast<char*>(MemAlloc(std::strlen(url) + 1));
    std::memcpy(linked->linkUrl, url, std::strlen(url) + 1);
    linked->hotSpotShape = 1;
  }
  static int EpsSetting(UINT key) { return IniGetInt(ResLoadString(4155), ResLoadString(key), -7); }
};

// The EPS options are stored as the dialog opens with them beside the document: the mask is the
// clip's source, the rest as stored (here nothing yet: no preview, no clip).
TEST_F(UnattendedSave, AMultiInkEpsTakesTheOptionsTheDialogOpensWith) {
  constexpr UINT KEYS[] = {4156, 4157, 4158, 4159, 4160, 4161, 4162, 4163};
  for (UINT key : KEYS) WritePrivateProfileStringA(ResLoadString(4155), ResLoadString(key), nullptr, IniGetPath());
  UseRecord(IMG_GRAY8, true, false);
  ASSERT_TRUE(DocSetToneCurves(m_doc.record, nullptr));
  g_answer = IoScratchFolder() + "unattended.eps";
  std::remove(g_answer.c_str());
  ASSERT_TRUE(m_doc.DoSave(nullptr));
  EXPECT_EQ(Opened(), std::vector<std::string>{});
  std::vector<int> stored;
  for (UINT key : KEYS) stored.push_back(EpsSetting(key));
  EXPECT_EQ(stored, (std::vector<int>{0, 0, 4, 72, 0, 0, 0, 0}));
  EXPECT_EQ(IoReadFile(g_answer).substr(0, 4), "\xC5\xD0\xD3\xC6");
}

// The image maps of a linked object are written as the dialog's OK writes them on the values it
// opens with: a client-side map beside the image, under the image's name.
TEST_F(UnattendedSave, ALinkedObjectSavedAsPngGetsTheDefaultImageMap) {
  const char url[] = "http://example.org/linked";
  UseLinkedRecord(url);
  g_answer = IoScratchFolder() + "linked.png";
  const std::string map = IoScratchFolder() + "linked.html";
  std::remove(map.c_str());
  ASSERT_TRUE(m_doc.DoSave(nullptr));
  EXPECT_EQ(Opened(), std::vector<std::string>{});
  EXPECT_EQ(LoadFile(g_answer).formatId, 0x322);
  const std::string html = IoReadFile(map);
  EXPECT_NE(html.find(url), std::string::npos) << html;
  EXPECT_NE(html.find("usemap=\"#linked\""), std::string::npos) << html;
  EXPECT_EQ(GetFileAttributesA((IoScratchFolder() + "linked.map").c_str()), INVALID_FILE_ATTRIBUTES);
}

// A file name without a stem leaves the map without a name: the box that would ask for one is
// told, and the image is saved without maps.
TEST_F(UnattendedSave, AMapWithoutANameIsToldAndTheImageSavedWithoutIt) {
  UseLinkedRecord("http://example.org/linked");
  std::filesystem::remove_all(IoScratchFolder() + "stemless");
  std::filesystem::create_directories(IoScratchFolder() + "stemless");
  g_answer = IoScratchFolder() + "stemless/.png";
  ASSERT_TRUE(m_doc.DoSave(nullptr));
  EXPECT_EQ(Opened(), std::vector<std::string>{});
  EXPECT_EQ(g_warnings, (std::vector<std::string>{ResLoadString(1314), ResLoadString(1351)}));
  EXPECT_EQ(LoadFile(g_answer).formatId, 0x322);
  EXPECT_FALSE(std::filesystem::exists(IoScratchFolder() + "stemless/.html"));
}

}  // namespace

namespace {

constexpr UINT STR_OBJECTS = 1314, STR_CHANNELS = 1323, STR_RENUMBERED = 1320;

std::vector<std::string> Texts(const std::vector<UINT>& ids) {
  std::vector<std::string> texts;
  for (UINT id : ids) texts.emplace_back(ResLoadString(id));
  return texts;
}

// Mask channels are lost by every format that cannot keep them, whether it keeps objects or
// not: the save asks first, Cancel writes nothing, OK writes the file without them.
TEST_F(SaveCommand, AFormatWithoutMaskChannelsWarnsThatTheyAreLost) {
  const struct {
    const char* name;
    bool secondObject;
    std::vector<UINT> warnings;
  } cases[] = {
      {"channel.lmn", true, {}},
      {"channel.png", false, {STR_CHANNELS}},
      {"channel.jpg", false, {STR_CHANNELS}},
      {"channels.jpg", true, {STR_OBJECTS, STR_CHANNELS}},
  };
  const auto useRecord = [this](bool secondObject) {
    UseRecord(IMG_RGB24, false, secondObject);
    ImageHeader* grey = PatternImage(IMG_GRAY8, 21, 13, 0, 7, 2834646);
    ASSERT_NE(MaskChannelAdd(m_doc.record, grey), nullptr);
    ImgFree(grey);
  };
  for (const auto& c : cases) {
    const std::string old = "the file as it was";
    g_answer = IoScratchFolder() + c.name;
    IoWriteFile(c.name, old);
    if (!c.warnings.empty()) {
      useRecord(c.secondObject);
      g_warnings.clear();
      g_warningAnswer = IDCANCEL;
      EXPECT_FALSE(m_doc.DoSave(nullptr)) << c.name;
      EXPECT_EQ(g_warnings, Texts({c.warnings[0]})) << c.name;
      EXPECT_EQ(IoReadFile(g_answer), old) << c.name;
      EXPECT_EQ(m_doc.record->modified, 1) << c.name;
    }
    useRecord(c.secondObject);
    g_warnings.clear();
    g_warningAnswer = IDOK;
    ASSERT_TRUE(m_doc.DoSave(nullptr)) << c.name;
    EXPECT_EQ(g_warnings, Texts(c.warnings)) << c.name;
    DocRecord* back = ImportFile(nullptr, g_answer.c_str(), 1);
    ASSERT_NE(back, nullptr) << c.name;
    EXPECT_EQ(MaskChannelCount(back), c.warnings.empty() ? 1 : 0) << c.name;
    DocFree(&back);
  }
}

// The rendered vector format asks the EPS options too, without the record's mask or paths to
// clip to: the clip's source is stored as none although the record has a mask.
TEST_F(UnattendedSave, TheRenderedFormatAsksTheEpsOptionsWithoutTheRecordsClip) {
  constexpr UINT KEYS[] = {4156, 4157, 4158, 4159, 4160, 4161, 4162, 4163};
  for (UINT key : KEYS) WritePrivateProfileStringA(ResLoadString(4155), ResLoadString(key), nullptr, IniGetPath());
  UseRecord(IMG_RGB24, true, false);
  ExportSetSaveDialog([](FilterRequest* request, HWND, SaveDialogSetup*) {
    const std::string name = IoScratchFolder() + "rendered.wmf";
    request->fileName = static_cast<char*>(MemAlloc(name.size() + 1));
    std::memcpy(request->fileName, name.c_str(), name.size() + 1);
    request->formatId = 801;
    return 1;
  });
  auto* save = new CSaveCommand(&m_doc, SAVE_KIND_SAVE_AS);
  ASSERT_TRUE(save->AskParameters());
  EXPECT_EQ(save->formatId, 801);
  delete save;
  EXPECT_EQ(Opened(), std::vector<std::string>{});
  std::vector<int> stored;
  for (UINT key : KEYS) stored.push_back(EpsSetting(key));
  EXPECT_EQ(stored, (std::vector<int>{0, 0, 4, 72, 0, -1, 0, 0}));
}

// A GIF of three frames read as its frames 2 and 3: a sequence read in part.
class PartlyReadSave : public UnattendedSave {
 protected:
  void SetUp() override {
    UnattendedSave::SetUp();
    m_source = IoScratchFolder() + "parts.gif";
    const std::string ppm = SourcePicture(12, 8);
    ASSERT_TRUE(MagickMake({ppm, "(", ppm, "-flop", ")", "(", ppm, "-flip", ")", "+remap", m_source}, m_source));
    DocRecord* record = ImportFileFrames(nullptr, m_source.c_str(), 2, 3, 1);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->frames, nullptr);
    ASSERT_EQ(record->frames->partial, 1);
    m_doc.record->document = nullptr;
    DocFree(&m_doc.record);
    m_doc.record = record;
    record->document = &m_doc;
    record->frames->document = &m_doc;
    DocSetModified(record, 1);
  }
  static int FramesIn(const std::string& path) {
    DocRecord* back = ImportFile(nullptr, path.c_str(), 1);
    const int frames = back && back->frames ? back->frames->frameCount : 0;
    DocFree(&back);
    return frames;
  }
  std::string m_source;
};

// Frames added to the range read ask before the save; Cancel keeps the file, OK saves the
// frames between the file's others. The range as it was read asks nothing.
TEST_F(PartlyReadSave, FramesAddedToTheRangeReadAskBeforeTheSave) {
  ASSERT_TRUE(m_doc.DoSave(m_doc.record->fileName));
  EXPECT_EQ(g_warnings, std::vector<std::string>{});
  EXPECT_EQ(FramesIn(m_source), 3);

  ASSERT_TRUE(FrameSeqInsertBlankFrames(m_doc.record->frames, 1, 1, 3));
  DocSetModified(m_doc.record, 1);
  const std::string before = IoReadFile(m_source);
  g_warningAnswer = IDCANCEL;
  EXPECT_FALSE(m_doc.DoSave(m_doc.record->fileName));
  EXPECT_EQ(g_warnings, Texts({STR_RENUMBERED}));
  EXPECT_EQ(IoReadFile(m_source), before);
  EXPECT_EQ(m_doc.record->modified, 1);

  g_warnings.clear();
  g_warningAnswer = IDOK;
  ASSERT_TRUE(m_doc.DoSave(m_doc.record->fileName));
  EXPECT_EQ(g_warnings, Texts({STR_RENUMBERED}));
  EXPECT_EQ(FramesIn(m_source), 4);
}

// Saved whole with no one to answer: no window opens, and the new file holds the frames read.
TEST_F(PartlyReadSave, SavedWholeWithNoOneToAnswerOpensNoWindow) {
  g_answer = IoScratchFolder() + "whole.gif";
  std::remove(g_answer.c_str());
  auto* save = new CFrameSaveWholeCommand(&m_doc);
  ASSERT_EQ(save->Run(RUN_INTERACTIVE), 1);
  EXPECT_EQ(Opened(), std::vector<std::string>{});
  EXPECT_EQ(g_warnings, std::vector<std::string>{});
  EXPECT_EQ(FramesIn(g_answer), 2);
  EXPECT_EQ(m_doc.record->frames->partial, 0);
}

// Another range read with no one to answer takes the range the dialog opens with, the frames
// held, without showing it.
TEST_F(PartlyReadSave, AnotherRangeWithNoOneToAnswerTakesTheRangeHeld) {
  DocSetModified(m_doc.record, 0);
  auto* range = new CFrameImportCommand(&m_doc);
  ASSERT_EQ(range->Run(RUN_INTERACTIVE), 1);
  EXPECT_EQ(Opened(), std::vector<std::string>{});
  EXPECT_EQ(m_doc.record->frames->firstNumber, 2);
  EXPECT_EQ(m_doc.record->frames->frameCount, 2);
}

// Changed frames with no one to answer: the question takes its default, Yes, and the frames go
// into their file as the save dialog's opening name and format would have them, without it.
TEST_F(PartlyReadSave, ChangedFramesWithNoOneToAnswerAreSavedIntoTheirFileFirst) {
  struct DefaultAnswerApp : CWinApp {
    int DoMessageBox(const char*, UINT, UINT) override { return IDYES; }
  } app;
  ASSERT_TRUE(FrameSeqInsertBlankFrames(m_doc.record->frames, 1, 1, 3));
  auto* range = new CFrameImportCommand(&m_doc);
  ASSERT_EQ(range->Run(RUN_INTERACTIVE), 1);
  EXPECT_EQ(g_asked, 0);
  EXPECT_EQ(Opened(), std::vector<std::string>{});
  EXPECT_EQ(g_warnings, Texts({STR_RENUMBERED}));
  EXPECT_EQ(FramesIn(m_source), 4);
  EXPECT_EQ(m_doc.record->frames->firstNumber, 2);
  EXPECT_EQ(m_doc.record->frames->frameCount, 3);
}

}  // namespace
