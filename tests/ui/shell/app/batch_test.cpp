// The batch in the started program: files that cannot be opened are skipped and reported, a
// script that cannot be read stops it before any file, recorded saves are not played, a call
// that would ask, whose command failed with a report or that the image does not offer (an
// effect on a black-and-white file) fails its file, a file open with changes is skipped and
// kept, targets keep the case of their folder and take the format's own extension, a target
// too long for a path, one another file of the batch was written to or that is another file
// of the batch is refused, a script text writes what the same recorded commands write;
// and a script played on the active document opens its files beside it and stops at a call
// that fails or is refused.
#include <png.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/dispatch_ids.h"
#include "automation/command_history.h"
#include "automation/recorded_file.h"
#include "automation/recording_driver.h"
#include "automation/script_files.h"
#include "automation/script_header.h"
#include "automation/script_run.h"
#include "document/commands/auto_protocol.h"
#include "document/commands/command.h"
#include "document/commands/mask_commands.h"
#include "document/commands/object_list_commands.h"
#include "document/commands/object_mask_commands.h"
#include "document/commands/save_command.h"
#include "document/commands/object_ids.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "foundation/report.h"
#include "tests/automation/variants.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "ui/shell/batch.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;

// A command that asks its parameters, as most commands do when a call leaves them out.
class CAskingCommand : public CCommand {
 public:
  using CCommand::CCommand;
  bool AskParameters() override { return true; }
};

// A two-level grey image (a checkerboard), which opens as black and white.
std::string WriteBits(const std::filesystem::path& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  EXPECT_NE(file, nullptr);
  if (file == nullptr) return path.string();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, 16, 16, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < 16; ++y) {
    png_byte row[2] = {png_byte(y & 1 ? 0xAA : 0x55), png_byte(y & 1 ? 0xAA : 0x55)};
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return path.string();
}

// A command whose run fails, with an error report (as one that runs out of memory) or without
// one (as one that finds nothing to do).
template <bool reports>
class CFailingCommand : public CCommand {
 public:
  using CCommand::CCommand;
  int Do() override {
    if (reports) ReportNoMemoryAt(__FILE__, __LINE__);
    return 0;
  }
};

// A step during which the user presses Ctrl+C on its second run.
int g_interruptRuns = 0;
void InterruptOnSecondRun(CAutomationServer&, AutoArgs&) {
  if (++g_interruptRuns == 2) std::raise(SIGINT);
}

constexpr DISPID ASKING = 9301, FAILING = 9302, IDLE = 9303, INTERRUPT = 9304;
void Asking(CAutomationServer& server, AutoArgs&) {
  auto* command = AutoMade(new (std::nothrow) CAskingCommand(server.RequireDocument()));
  AutoTakeOrAsk(server, command, 1, [] {});
  AutoRunCommand(server, command);
}
// Like most methods, they leave the run's result alone.
template <bool reports>
void Failing(CAutomationServer& server, AutoArgs&) {
  AutoRunCommand(server,
                 AutoMade(new (std::nothrow) CFailingCommand<reports>(server.RequireDocument())));
}
const AutoMethodRow kRows[] = {{ASKING, "Asking", VTS_I4, 1, Asking},
                               {FAILING, "Failing", "", 0, Failing<true>},
                               {IDLE, "Idle", "", 0, Failing<false>},
                               {INTERRUPT, "Interrupt", "", 0, InterruptOnSecondRun}};

struct Call {
  DISPID id;
  std::vector<VARIANT> block;  // dispatch order
  bool on = true;              // the record's switch in the script
};

class Batch : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    ASSERT_TRUE(Start());
    AutoRegisterMethods(kRows);
  }
  void TearDown() override {
    AutoUnregisterMethods(kRows);
    app_->m_batch = nullptr;
    MainRoad::TearDown();
  }
  // The calls written as a recorded-command file, or as a script text when `name` ends in .lsc.
  std::string Script(const char* name, std::vector<Call> calls) {
    CCommandHistory script(AutoMethodTypeInfo(), SCRIPT_NAME);
    for (Call& c : calls) {
      DISPPARAMS params = {c.block.data(), nullptr, UINT(c.block.size()), 0};
      script.Invoke(c.id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
      for (VARIANT& v : c.block) VariantClear(&v);
      script.EntryAt(script.GetCount() - 1)->SetEnabled(c.on);
    }
    const std::string path = (folder_ / name).string();
    if (fs::path(path).extension() == ".lsc")
      EXPECT_EQ(ScriptTextFileWrite(&script, path.c_str(), "a script text"), RECFILE_OK);
    else
      EXPECT_EQ(RecordedFileWrite(&script, path.c_str()), RECFILE_OK);
    return path;
  }
  // The batch's exit code; what it said goes to `said`.
  int Run(const std::vector<std::string>& words, std::string* said = nullptr) {
    BatchSpec spec;
    std::string error;
    EXPECT_TRUE(BatchParseArgs(words, &spec, &error)) << error;
    app_->m_batch = &spec;
    testing::internal::CaptureStderr();
    const int code = BatchRun(spec);
    const std::string text = testing::internal::GetCapturedStderr();
    if (said) *said = text;
    app_->m_batch = nullptr;
    return code;
  }
  std::string Folder(const std::string& name) {
    const fs::path folder = folder_ / name;
    fs::create_directories(folder);
    return folder.string();
  }
};

TEST_F(Batch, FilesAreSkippedFailedOrWrittenAsTheyMayBe) {
  const std::string a = WritePhoto(40, 30, "a.png"), b = WritePhoto(40, 30, "b.png");
  const std::string checkpoint = Script("cp.lrec", {{45, {}}, {46, {}}});
  const std::string victim = (folder_ / "victim.png").string();
  const std::string saving = Script("save.lrec", {{42, {VarInt(0), VarInt(802), VarText(victim)}}});
  const std::string asking = Script("ask.lrec", {{ASKING, {}}});
  const std::string failing = Script("fail.lrec", {{FAILING, {}}});
  const std::string idle = Script("idle.lrec", {{IDLE, {}}});
  const std::string bits = WriteBits(folder_ / "bits.png");
  const Call blurCall = {AUTO_ID_WINDOW_EFFECT_12151, {VarInt(2), VarInt(100)}};
  const std::string blur = Script("blur.lrec", {blurCall}), blurText = Script("blur.lsc", {blurCall});
  const std::string damaged = (folder_ / "damaged.lrec").string();
  std::ofstream(damaged) << "not a script";
  const std::string missing = (folder_ / "missing.png").string();
  const std::string longFolder =
      Folder(std::string(100, 'l') + "/" + std::string(100, 'm') + "/" + std::string(60, 'n'));

  struct Case {
    const char* what;
    std::vector<std::string> words;
    int code;
    std::vector<std::string> written;
    std::vector<std::string> absent;
    std::string said;  // a text the batch said, or empty
  };
  const std::string out = Folder("out"), upper = Folder("OUT"), tif = Folder("tif");
  Folder("sub");
  const std::string namesake = WritePhoto(20, 10, "sub/a.png");
  const std::string twinTif = WritePhoto(20, 10, "sub/../twin.tif"),
                    twinPng = WritePhoto(20, 10, "twin.png");
  const Case cases[] = {
      {"a missing input is skipped, the others written",
       {checkpoint, "--out", out, "--", a, missing, b}, SHELL_EXIT_BATCH_FILES,
       {out + "/a.png", out + "/b.png"}, {out + "/missing.png"}, "missing.png: skipped"},
      {"a recorded save is not played", {saving, "--out", out, "--", a}, SHELL_EXIT_NORMAL,
       {out + "/a.png"}, {victim}, ""},
      {"--format tif writes .tif", {checkpoint, "--out", tif, "--format", "tif", "--", a},
       SHELL_EXIT_NORMAL, {tif + "/a.tif"}, {tif + "/a.png"}, ""},
      {"a target too long for a path is refused", {checkpoint, "--out", longFolder, "--", a},
       SHELL_EXIT_BATCH_FILES, {}, {longFolder + "/a.png"}, "longer than a path"},
      {"a damaged script does nothing", {damaged, "--out", out, "--", b}, SHELL_EXIT_BATCH_SCRIPT,
       {}, {out + "/b.png"}, "does not begin with its Script line"},
      {"an upper-case folder keeps its case", {checkpoint, "--out", upper, "--", a},
       SHELL_EXIT_NORMAL, {upper + "/a.png"}, {}, ""},
      {"a call that would ask fails its file", {asking, "--out", out, "--", b},
       SHELL_EXIT_BATCH_FILES, {}, {out + "/b.png"}, "The replay stopped at Asking"},
      {"a call whose command failed fails its file", {failing, "--out", out, "--", b},
       SHELL_EXIT_BATCH_FILES, {}, {out + "/b.png"}, "The replay stopped at Failing"},
      {"a command with nothing to do fails nothing", {idle, "--out", out, "--", b},
       SHELL_EXIT_NORMAL, {out + "/b.png"}, {}, ""},
      {"an effect the image does not offer fails its file", {blur, "--out", out, "--", bits, a},
       SHELL_EXIT_BATCH_FILES, {out + "/a.png"}, {out + "/bits.png"},
       "bits.png: not saved: " + blur + ": The replay stopped at WindowEffect12151 100, 2: The command "
       "cannot run on this image."},
      {"so does its script text", {blurText, "--out", out, "--", bits}, SHELL_EXIT_BATCH_FILES,
       {}, {out + "/bits.png"}, "The replay stopped at WindowEffect12151"},
      {"a file of the same name is not written over the first one's",
       {checkpoint, "--out", out, "--", a, namesake}, SHELL_EXIT_BATCH_FILES, {out + "/a.png"}, {},
       namesake + ": not done: " + out + "/a.png was written for " + a + " in this batch"},
      {"nor is another file of the batch, whatever it is named",
       {checkpoint, "--out", folder_.string() + "/sub/..", "--format", "png", "--", twinTif,
        twinPng},
       SHELL_EXIT_BATCH_FILES, {}, {}, twinTif + ": not done: " + folder_.string() +
       "/sub/../twin.png is one of the batch's files"},
  };
  for (const Case& c : cases) {
    for (const std::string& dir : {out, upper, tif, longFolder})
      for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) fs::remove(entry.path());
    std::string said;
    EXPECT_EQ(Run(c.words, &said), c.code) << c.what << "\n" << said;
    for (const std::string& file : c.written) EXPECT_TRUE(fs::exists(file)) << c.what << ": " << file;
    for (const std::string& file : c.absent) EXPECT_FALSE(fs::exists(file)) << c.what << ": " << file;
    if (!c.said.empty()) {
      EXPECT_NE(said.find(c.said), std::string::npos) << c.what << "\n" << said;
    }
    EXPECT_EQ(DocumentCount(), 0) << c.what << ": every document closed";
  }
}

// Ctrl+C stops the batch between two steps: the file done is whole, the one under way is not
// saved, the one after is not begun, and the exit code tells the signal.
TEST_F(Batch, CtrlCStopsItBetweenTwoSteps) {
  const std::string a = WritePhoto(40, 30, "a.png"), b = WritePhoto(40, 30, "b.png"),
                    c = WritePhoto(40, 30, "c.png");
  const std::string script = Script("stop.lsc", {{118, {}}, {INTERRUPT, {}}});
  const std::string out = Folder("out");
  g_interruptRuns = 0;
  std::string said;
  EXPECT_EQ(Run({script, "--out", out, "--", a, b, c}, &said), 128 + SIGINT) << said;
  EXPECT_TRUE(fs::exists(out + "/a.png"));
  EXPECT_FALSE(fs::exists(out + "/b.png"));
  EXPECT_FALSE(fs::exists(out + "/c.png"));
  EXPECT_EQ(g_interruptRuns, 2) << "nothing played on c.png";
  EXPECT_NE(said.find(b + ": not saved: the batch was cancelled"), std::string::npos) << said;
  EXPECT_NE(said.find("batch cancelled: 1 of 3 files done, 0 skipped, 0 failed"),
            std::string::npos)
      << said;
  EXPECT_EQ(DocumentCount(), 0) << "every document closed";
}

// A call whose values are not taken fails its file, and the batch says which line of which
// script, which argument and why, in words.
TEST_F(Batch, ACallWhoseValuesAreNotTakenSaysWhereAndWhy) {
  const std::string a = WritePhoto(40, 30, "a.png");
  const std::string out = Folder("out");
  const auto text = [&](const char* name, const std::string& call) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path) << "Script \"limner\"\n' a comment line\n\t." << call << "\nEnd Script Text\n";
    return path;
  };
  struct Case {
    const char* what;
    std::string script;
    int code;
    std::string said;  // empty: played through
  };
  const Case cases[] = {
      {"a real too big for an integer", Script("big.lrec", {{3, {Var(VT_R8, 1e10)}}}),
       SHELL_EXIT_BATCH_FILES,
       "The replay stopped at RotateImage 1e+10: argument 1 of RotateImage is out of the range "
       "of its type."},
      {"a text for a number", Script("text.lrec", {{3, {VarText("left")}}}), SHELL_EXIT_BATCH_FILES,
       "argument 1 of RotateImage is not of the type it takes."},
      // Read as an integer, and then refused as an angle the rotate dialog never gives.
      {"the lowest integer is an integer",
       text("low.lsc", "RotateImage -2147483648, 0, 0, 5, 255, 255, 255, 0"),
       SHELL_EXIT_BATCH_FILES,
       "RotateImage -2147483648, 0, 0, 5, 255, 255, 255, 0 (line 3): The command's values were "
       "refused"},
      {"an opacity above 100", text("500.lsc", "SetOpacity 500"), SHELL_EXIT_BATCH_FILES,
       "The replay stopped at SetOpacity 500 (line 3): The command's values were refused"},
      {"an opacity below 0", text("-20.lsc", "SetOpacity -20"), SHELL_EXIT_BATCH_FILES,
       "SetOpacity -20 (line 3): The command's values were refused"},
      {"a merge mode past the last", text("24.lsc", "SetMergeMode 24"), SHELL_EXIT_BATCH_FILES,
       "SetMergeMode 24 (line 3): The command's values were refused"},
      {"a merge mode before the first", text("m1.lsc", "SetMergeMode -1"),
       SHELL_EXIT_BATCH_FILES, "SetMergeMode -1 (line 3): The command's values were refused"},
      // Taken, and then without an object to set.
      {"the last merge mode", text("23.lsc", "SetMergeMode 23"), SHELL_EXIT_BATCH_FILES,
       "SetMergeMode 23 (line 3): The command cannot run on this image."},
      {"a full opacity", text("100.lsc", "SetOpacity 100"), SHELL_EXIT_BATCH_FILES,
       "SetOpacity 100 (line 3): The command cannot run on this image."},
  };
  for (const Case& c : cases) {
    std::string said;
    EXPECT_EQ(Run({c.script, "--out", out, "--", a}, &said), c.code) << c.what << "\n" << said;
    if (!c.said.empty()) {
      EXPECT_NE(said.find(c.said), std::string::npos) << c.what << "\n" << said;
    }
    EXPECT_EQ(said.find("0x8"), std::string::npos) << c.what << "\n" << said;
  }
}

// The batch neither plays on the user's unsaved changes, nor saves them, nor closes them away.
TEST_F(Batch, AFileOpenWithChangesIsSkippedAndKept) {
  const std::string a = WritePhoto(40, 30, "a.png");
  ASSERT_NE(app_->OpenDocumentFile(a.c_str()), nullptr);
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  doc->SetModifiedFlag(TRUE);
  const std::string out = Folder("out");
  std::string said;
  EXPECT_EQ(Run({Script("flip.lrec", {{119, {}}}), "--out", out, "--", a}, &said),
            SHELL_EXIT_BATCH_FILES);
  EXPECT_NE(said.find("a.png: skipped: it is open with unsaved changes"), std::string::npos)
      << said;
  EXPECT_FALSE(fs::exists(out + "/a.png"));
  ASSERT_EQ(DocumentCount(), 1);
  EXPECT_EQ(app_->GetActiveDocument(), doc);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(doc->history->GetCount(), 1) << "only its open: the flip was not played on it";
}

// A record switched off in the script is kept in its text and not played: a failing call
// switched off leaves the file done.
TEST_F(Batch, ARecordSwitchedOffInTheScriptIsNotPlayed) {
  const std::string a = WritePhoto(40, 30, "a.png");
  const struct {
    bool on;
    int code;
  } cases[] = {{false, SHELL_EXIT_NORMAL}, {true, SHELL_EXIT_BATCH_FILES}};
  for (const auto& c : cases) {
    const std::string script = Script("off.lsc", {{118, {}}, {FAILING, {}, c.on}});
    const std::string out = Folder(c.on ? "on" : "off");
    std::string said;
    EXPECT_EQ(Run({script, "--out", out, "--", a}, &said), c.code) << said;
    EXPECT_EQ(fs::exists(out + "/a.png"), !c.on) << said;
  }
}

TEST_F(Batch, AScriptTextWritesWhatTheSameRecordedCommandsWrite) {
  const std::string a = WritePhoto(40, 30, "a.png");
  const std::string recorded = Script("flip.lrec", {{118, {}}, {119, {}}});
  const std::string text = Script("flip.lsc", {{118, {}}, {119, {}}});
  const std::string fromRecorded = Folder("recorded"), fromText = Folder("text");
  ASSERT_EQ(Run({recorded, "--out", fromRecorded, "--", a}), SHELL_EXIT_NORMAL);
  ASSERT_EQ(Run({text, "--out", fromText, "--", a}), SHELL_EXIT_NORMAL);
  const auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string written = bytes(fromText + "/a.png");
  EXPECT_FALSE(written.empty());
  EXPECT_EQ(written, bytes(fromRecorded + "/a.png"));
  EXPECT_NE(written, bytes(a)) << "the script changed the image";
}

// The object mask commands run in the editor on the whole image floated to an object, their
// history written as a recorded-command file: the batch writes what the editor saved.
TEST_F(Batch, TheObjectMaskCommandsWriteWhatTheEditorSaved) {
  const std::string a = WritePhoto(40, 30, "a.png");
  ASSERT_NE(app_->OpenDocumentFile(a.c_str()), nullptr);
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  auto* feather = new CFeatherObjectsCommand(doc);
  feather->featherCount = 6;
  feather->featherMode = 1;
  for (CCommand* command : std::initializer_list<CCommand*>{
           new CMaskAllCommand(doc, nullptr), new CFloatToObjectCommand(doc, nullptr, 1), feather,
           new CMaskToImageCommand(doc, 0)})
    ASSERT_EQ(command->Run(RUN_COMMIT), 1) << command->GetRuntimeClass()->m_lpszClassName;
  const std::string script = (folder_ / "masks.lrec").string();
  ASSERT_EQ(RecordedFileWrite(doc->history, script.c_str()), RECFILE_OK);
  const std::string edited = (folder_ / "edited.png").string();
  auto* save = new CSaveCommand(doc, SAVE_KIND_SAVE);
  std::snprintf(save->path, sizeof save->path, "%s", edited.c_str());
  save->formatId = doc->record->formatId;
  save->exportOption = doc->record->formatOptions;
  save->noRecentEntry = 1;
  ASSERT_EQ(save->Run(0), 1);
  doc->SetModifiedFlag(FALSE);
  doc->OnCloseDocument();
  const std::string out = Folder("masks");
  ASSERT_EQ(Run({script, "--out", out, "--", a}), SHELL_EXIT_NORMAL);
  const auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string written = bytes(out + "/a.png");
  EXPECT_FALSE(written.empty());
  EXPECT_EQ(written, bytes(edited));
  EXPECT_NE(written, bytes(a)) << "the commands changed the image";
}

// A script played on the active image stops at the first call that fails, is refused or that
// the image does not offer, and says where and why; the call after it is not played.
TEST_F(Batch, AScriptOnTheActiveDocumentStopsAtACallThatFailsAndSaysWhere) {
  const std::string photo = WritePhoto(40, 30, "a.png"), bits = WriteBits(folder_ / "bits.png");
  const struct {
    const char* what;
    std::string image;
    Call call;
    std::string said;
  } cases[] = {
      {"an open of a missing file", photo,
       {40, {VarInt(0), VarInt(0), VarInt(0), VarInt(0), VarInt(0),
             VarText((folder_ / "missing.png").string())}},
       "stopped at OpenFile"},
      {"an opacity above 100", photo, {AUTO_ID_SET_OPACITY, {VarInt(500)}},
       "The replay stopped at SetOpacity 500: The command's values were refused"},
      {"a call whose command failed", photo, {FAILING, {}}, "The replay stopped at Failing"},
      {"an effect the image does not offer", bits,
       {AUTO_ID_WINDOW_EFFECT_12151, {VarInt(2), VarInt(100)}},
       "The replay stopped at WindowEffect12151 100, 2: The command cannot run on this image."},
  };
  for (const auto& c : cases) {
    ASSERT_NE(app_->OpenDocumentFile(c.image.c_str()), nullptr) << c.what;
    CImageDocument* doc = app_->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    const std::string script = Script("stop.lrec", {c.call, {38, {VarInt(1)}}});
    const INT_PTR before = doc->history->GetCount();
    g_boxes.clear();
    EXPECT_EQ(ScriptRunFile(script.c_str()), 0) << c.what;
    EXPECT_EQ(doc->history->GetCount(), before) << c.what << ": the toggle after it was not played";
    bool told = false;
    for (const std::string& box : g_boxes) told = told || box.find(c.said) != std::string::npos;
    EXPECT_TRUE(told) << c.what;
  }
}

// A script run on the active image is run as a script runtime runs it, as an outside client:
// its open reads the file into an image of its own, which the calls after it act on, and the
// image worked on keeps its changes.
TEST_F(Batch, AScriptRunOpensItsFileBesideTheImageWorkedOn) {
  ASSERT_NE(app_->OpenDocumentFile(WritePhoto(40, 30, "a.png").c_str()), nullptr);
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  doc->SetModifiedFlag(TRUE);
  const std::string other = WritePhoto(50, 20, "b.png");
  const std::string script = Script(
      "open.lrec",
      {{40, {VarInt(0), VarInt(0), VarInt(0), VarInt(0), VarInt(0), VarText(other)}}, {119, {}}});
  const INT_PTR before = doc->history->GetCount();
  EXPECT_EQ(ScriptRunFile(script.c_str()), 1);
  EXPECT_EQ(DocumentCount(), 2);
  EXPECT_EQ(doc->record->width, 40);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(doc->history->GetCount(), before) << "the mirror went to the image opened";
  CImageDocument* opened = app_->GetActiveDocument();
  ASSERT_NE(opened, nullptr);
  EXPECT_NE(opened, doc);
  EXPECT_EQ(opened->record->width, 50);
}

}  // namespace
