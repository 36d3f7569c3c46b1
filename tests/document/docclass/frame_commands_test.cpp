// Moving between the frames of a sequence: go-to, next, previous, first and last with their
// enable rules, each undone and redone with every frame's pixels kept, and replayed from the
// calls they record.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "automation/automation_server.h"
#include "document/commands/command_methods.h"
#include "document/commands/frame_commands.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/frame_seq.h"
#include "foundation/temp_storage.h"
#include "raster/image_rec.h"
#include "tests/document/docclass/path_fixture.h"

namespace cmd_test {
namespace {

constexpr int32_t W = 6, H = 4, FRAMES = 5;

class FrameCommands : public PathCommandTest {
 protected:
  void SetUp() override {
    PathCommandTest::SetUp();
    ASSERT_TRUE(TempStorageStartup());
    CommandsRegisterMethods();
  }
  void TearDown() override {
    PathCommandTest::TearDown();
    TempStorageShutdown();
  }
  // A document over a sequence of `count` grey frames of seeded random pixels, frame 1 shown;
  // each frame's hash goes into hashes_.
  CImageDocument* Sequence(int32_t count = FRAMES) {
    FrameSeq* seq = FrameSeqCreate(count, IMG_GRAY8, nullptr, W, H, 1);
    EXPECT_NE(seq, nullptr);
    hashes_.assign(size_t(count) + 1, 0);
    for (int32_t n = 1; n <= count; ++n) {
      ImageHeader* frame = FrameSeqGoTo(seq, n);
      FillRandom(frame, uint32_t(n));
      hashes_[size_t(n)] = ImageHash(frame);
    }
    CImageDocument* doc = NewDocument();
    DocFree(&doc->record);
    doc->record = DocFromFrameSeq(seq, 1);
    doc->record->document = doc;
    seq->document = doc;
    return doc;
  }
  static int32_t Current(CImageDocument* doc) { return FrameSeqCurrentNumber(doc->record->frames); }
  // The frame shown is the current one, with its own pixels.
  void ExpectShows(CImageDocument* doc, int32_t number, const char* what) {
    EXPECT_EQ(Current(doc), number) << what;
    EXPECT_EQ(ImageHash(doc->record->objects->bitmap), hashes_[size_t(number)]) << what;
  }
  static CFrameGotoCommand* Goto(CImageDocument* doc, int32_t target) {
    auto* command = new CFrameGotoCommand(doc, FRAME_STR_GOTO);
    command->target = target;
    return command;
  }

  std::vector<uint64_t> hashes_;
};

using Make = std::function<CCommand*(CImageDocument*)>;

TEST_F(FrameCommands, EachStepShowsItsFrameAndUndoesToTheOneBefore) {
  struct Case {
    const char* name;
    Make make;
    int32_t from, to;
    const char* calls;
  };
  const Case cases[] = {
      {"next", [](CImageDocument* d) { return new CFrameNextCommand(d); }, 3, 4, "96"},
      {"previous", [](CImageDocument* d) { return new CFramePrevCommand(d); }, 3, 2, "97"},
      {"first", [](CImageDocument* d) { return new CFrameFirstCommand(d); }, 3, 1, "98"},
      {"last", [](CImageDocument* d) { return new CFrameLastCommand(d); }, 3, 5, "95"},
      {"go to 7 of 5 wraps to 2", [](CImageDocument* d) { return Goto(d, 7); }, 3, 2, "53(7)"},
      {"go to 0 is the last", [](CImageDocument* d) { return Goto(d, 0); }, 3, 5, "53(0)"},
  };
  for (const Case& c : cases) {
    CImageDocument* doc = Sequence();
    FrameSeqGoTo(doc->record->frames, c.from);
    ASSERT_TRUE(DocShowFrameImage(doc->record, doc->record->frames->image));
    ASSERT_EQ(Run(c.make(doc)), 1) << c.name;
    ExpectShows(doc, c.to, c.name);
    EXPECT_EQ(FlatCalls(doc->history), c.calls) << c.name;
    ASSERT_EQ(doc->Undo(), 1) << c.name;
    ExpectShows(doc, c.from, c.name);
    ASSERT_EQ(doc->Redo(), 1) << c.name;
    ExpectShows(doc, c.to, c.name);
    // Every frame kept its pixels through the steps.
    for (int32_t n = 1; n <= FRAMES; ++n)
      EXPECT_EQ(ImageHash(FrameSeqGoTo(doc->record->frames, n)), hashes_[size_t(n)]) << c.name << n;
  }
}

TEST_F(FrameCommands, AGotoToTheCurrentFrameKeepsNoUndoData) {
  CImageDocument* doc = Sequence();
  ASSERT_EQ(Run(Goto(doc, 1)), 1);
  ExpectShows(doc, 1, "stays");
  CCommand* top = doc->GetUndoTop();
  EXPECT_TRUE(top == nullptr || top->undoRecord == nullptr);
}

TEST_F(FrameCommands, EnableRules) {
  struct Case {
    const char* name;
    Make make;
    bool onFirst, onLast;
  };
  const Case cases[] = {
      {"next", [](CImageDocument* d) { return new CFrameNextCommand(d); }, true, false},
      {"previous", [](CImageDocument* d) { return new CFramePrevCommand(d); }, false, true},
      {"first", [](CImageDocument* d) { return new CFrameFirstCommand(d); }, false, true},
      {"last", [](CImageDocument* d) { return new CFrameLastCommand(d); }, true, false},
      {"go to", [](CImageDocument* d) { return Goto(d, 2); }, true, true},
  };
  CImageDocument* doc = Sequence();
  CImageDocument* single = Sequence(1);
  CImageDocument* plain = NewDocument();
  for (const Case& c : cases) {
    auto enabled = [&](CImageDocument* d) {
      std::unique_ptr<CCommand> command(c.make(d));
      return command->IsEnabled();
    };
    FrameSeqSetCurrentNumber(doc->record->frames, 1);
    EXPECT_EQ(enabled(doc), c.onFirst) << c.name;
    FrameSeqSetCurrentNumber(doc->record->frames, FRAMES);
    EXPECT_EQ(enabled(doc), c.onLast) << c.name;
    EXPECT_FALSE(enabled(single)) << c.name << ": one frame";
    EXPECT_FALSE(enabled(plain)) << c.name << ": no sequence";
    // Not while the mask is edited as an image, nor while one channel shows alone.
    FrameSeqSetCurrentNumber(doc->record->frames, 3);
    doc->record->editMode = 1;
    EXPECT_FALSE(enabled(doc)) << c.name << ": mask edited";
    doc->record->editMode = 2;
    doc->record->shownChannel = 0;
    EXPECT_FALSE(enabled(doc)) << c.name << ": one channel";
    doc->record->shownChannel = -1;
    EXPECT_TRUE(enabled(doc)) << c.name;
  }
  // Without a sequence nothing runs, and nothing is recorded.
  EXPECT_EQ(Run(new CFrameNextCommand(plain)), 0);
  EXPECT_EQ(Run(Goto(plain, 2)), 0);
  EXPECT_EQ(FlatCalls(plain->history), "");
}

TEST_F(FrameCommands, TheStepsReplayFromTheirCalls) {
  CImageDocument* doc = Sequence();
  ASSERT_EQ(Run(Goto(doc, 4)), 1);
  ASSERT_EQ(Run(new CFrameNextCommand(doc)), 1);
  ASSERT_EQ(Run(new CFramePrevCommand(doc)), 1);
  ASSERT_EQ(Run(new CFramePrevCommand(doc)), 1);
  ExpectShows(doc, 3, "recorded");
  EXPECT_EQ(FlatCalls(doc->history), "53(4) 96 97 97");
  CImageDocument* again = Sequence();
  ReplayFailure failure;
  ASSERT_TRUE(ReplayOnto(doc->history, again, &failure)) << failure.id << " " << failure.code;
  ExpectShows(again, 3, "replayed");

  // Played without the enable rule, next on the last frame wraps to the first and previous on
  // the first to the last.
  g_automationServerClass = nullptr;
  CAutomationServer* server = AutoServerCreate();
  ASSERT_NE(server, nullptr);
  server->SetDocument(again);
  server->SetExternal(0);
  EXPECT_EQ(CallMethod(server, AUTO_ID_FRAME_LAST, {}), 0);
  ExpectShows(again, FRAMES, "last");
  EXPECT_EQ(CallMethod(server, AUTO_ID_FRAME_NEXT, {}), 0);
  ExpectShows(again, 1, "next wraps");
  EXPECT_EQ(CallMethod(server, AUTO_ID_FRAME_PREVIOUS, {}), 0);
  ExpectShows(again, FRAMES, "previous wraps");
  EXPECT_EQ(CallMethod(server, AUTO_ID_FRAME_GOTO, {2}), 0);
  ExpectShows(again, 2, "go to");
  server->GetIDispatch(FALSE)->Release();
}

}  // namespace
}  // namespace cmd_test
