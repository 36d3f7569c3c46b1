// The frames of a sequence: go-to, next, previous, first and last with their enable rules;
// frames inserted, deleted and moved; each undone and redone with every frame's pixels kept,
// and replayed from the calls they record. Playing through the document's play and stop
// commands, and a single image made a sequence.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automation/automation_server.h"
#include "document/commands/background_job.h"
#include "document/commands/command_methods.h"
#include "document/commands/frame_commands.h"
#include "document/commands/frame_file_commands.h"
#include "document/commands/frame_play_command.h"
#include "document/dialogs/frame_dialogs.h"
#include "document/doc_hooks.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/frame_seq.h"
#include "document/frame_seq_record.h"
#include "document/image_like.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "foundation/temp_storage.h"
#include "framework/doc/view.h"
#include "framework/wnd/cmd_ui.h"
#include "io/filter/filter_text.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "raster/image_rec.h"
#include "tests/document/docclass/path_fixture.h"

namespace cmd_test {
namespace {

// A sequence has five frames unless a test asks for another count, so frame 3 is the middle one,
// with two frames on either side.
constexpr int32_t W = 6, H = 4, FRAMES = 5;

// Builds documents over frame sequences and tells frames apart by the hash of their pixels. A
// frame therefore keeps its identity when an insert, a delete or a move gives it another number.
class FrameCommands : public PathCommandTest {
 protected:
  // The base fixture comes up first. A failed ASSERT returns from here at once, so the methods are
  // registered only once temporary storage is up.
  void SetUp() override {
    PathCommandTest::SetUp();
    ASSERT_TRUE(TempStorageStartup());
    CommandsRegisterMethods();
  }
  // Temporary storage is shut down last, so whatever the base fixture still releases in its own
  // TearDown can reach it.
  void TearDown() override {
    PathCommandTest::TearDown();
    TempStorageShutdown();
  }
  // A document over a sequence of `count` grey frames of seeded random pixels, frame 1 shown;
  // each frame's hash goes into hashes_.
  CImageDocument* Sequence(int32_t count = FRAMES) {
    // The sequence is made first and filled through FrameSeqGoTo, one frame at a time. The loop
    // leaves it on its last frame, so the record made below has to bring frame 1 back.
    FrameSeq* seq = FrameSeqCreate(count, IMG_GRAY8, nullptr, W, H, 1);
    EXPECT_NE(seq, nullptr);
    // Index n holds the hash of frame n and slot 0 stays unused, so five frames need six entries.
    // Each call refills the table, which then describes the newest sequence.
    hashes_.assign(size_t(count) + 1, 0);
    for (int32_t n = 1; n <= count; ++n) {
      ImageHeader* frame = FrameSeqGoTo(seq, n);
      // The seed is the frame number, so two sequences of the same length hold the same pixels.
      // The replay tests rely on this: the table filled for the second document also fits the
      // first.
      FillRandom(frame, uint32_t(n));
      hashes_[size_t(n)] = ImageHash(frame);
    }
    CImageDocument* doc = NewDocument();
    // The record that came with the new document is given up for one over the sequence. The
    // pointers back to the document, in the record and in the sequence, are then set by hand.
    DocFree(&doc->record);
    doc->record = DocFromFrameSeq(seq, 1);
    doc->record->document = doc;
    seq->document = doc;
    return doc;
  }
  static int32_t Current(CImageDocument* doc) { return FrameSeqCurrentNumber(doc->record->frames); }
  // The frame shown is the current one, with its own pixels.
  void ExpectShows(CImageDocument* doc, int32_t number, const char* what) {
    // Number and pixels are checked apart, because the sequence can stand on one frame while the
    // record's bitmap still holds another.
    EXPECT_EQ(Current(doc), number) << what;
    EXPECT_EQ(ImageHash(doc->record->objects->bitmap), hashes_[size_t(number)]) << what;
  }
  // Returns a new command with its target set directly, so no dialog is needed. The caller passes
  // it to Run or deletes it, as EnableRules does through a unique_ptr.
  static CFrameGotoCommand* Goto(CImageDocument* doc, int32_t target) {
    auto* command = new CFrameGotoCommand(doc, FRAME_STR_GOTO);
    command->target = target;
    return command;
  }

  // The frames in order, each as the number it had when made (0 for a new blank frame, -n for
  // a copy of frame n is not told apart from frame n); the current frame stays current.
  std::vector<int> Order(CImageDocument* doc) {
    FrameSeq* seq = doc->record->frames;
    // Reading a frame means going to it, which changes the current number. It is kept here and
    // restored after the loop, or the checks of Current that follow would see the last frame.
    const int32_t current = FrameSeqCurrentNumber(seq);
    std::vector<int> order;
    for (int32_t n = 1; n <= seq->frameCount; ++n) {
      const uint64_t hash = ImageHash(FrameSeqGoTo(seq, n));
      // Stays 0 when the pixels match no frame of the table, which is how a blank frame reads. A
      // copy of frame 3 has the hash of frame 3 and reads as 3.
      int found = 0;
      for (size_t k = 1; k < hashes_.size(); ++k)
        if (hashes_[k] == hash) found = int(k);
      order.push_back(found);
    }
    FrameSeqGoTo(seq, current);
    return order;
  }

  // Hashes by the number each frame had when made, from index 1. They are not changed by edits, so
  // they serve as the reference after an undo too.
  std::vector<uint64_t> hashes_;
};

using Make = std::function<CCommand*(CImageDocument*)>;

// The commands that change the frames, with their numbers set as a dialog or a script sets them.
Make InsertFrames(int32_t at, int32_t n, int32_t before = 0, int32_t copy = 0) {
  // The numbers are captured by value, so the maker can be kept in a table and called later for
  // any document. Here `before` goes in through the constructor, while the other numbers are set
  // as fields.
  return [=](CImageDocument* d) -> CCommand* {
    auto* command = new CFrameInsertCommand(d, before);
    command->frameNumber = at;
    command->count = n;
    command->copy = copy;
    return command;
  };
}

// Both ends belong to the range: 2 to 4 takes three frames out of ten and leaves seven.
Make DeleteFrames(int32_t first, int32_t last) {
  return [=](CImageDocument* d) -> CCommand* {
    auto* command = new CFrameCommand5189(d);
    command->first = first;
    command->last = last;
    return command;
  };
}

// The range includes both ends, and `to` is a number in the order before the move. Frames 2 to 3
// moved after 6 give 1 4 5 6 2 3 7, so the block starts at place 5 and not at 7.
Make MoveFrames(int32_t first, int32_t last, int32_t to, int32_t before = 1) {
  return [=](CImageDocument* d) -> CCommand* {
    auto* command = new CFrameCommand5190(d);
    command->first = first;
    command->last = last;
    command->destination = to;
    command->before = before;
    return command;
  };
}

TEST_F(FrameCommands, EachStepShowsItsFrameAndUndoesToTheOneBefore) {
  // `calls` is the history as FlatCalls writes it: the method's number, then its arguments in
  // brackets if it has some.
  struct Case {
    const char* name;
    Make make;
    int32_t from, to;
    const char* calls;
  };
  // The go-to rows wrap round the five frames: 7 is two past the end and lands on 2, and 0 is one
  // before the first and lands on 5. The call keeps the number asked for, so 7 is recorded and not
  // 2.
  const Case cases[] = {
      {"next", [](CImageDocument* d) { return new CFrameNextCommand(d); }, 3, 4, "96"},
      {"previous", [](CImageDocument* d) { return new CFramePrevCommand(d); }, 3, 2, "97"},
      {"first", [](CImageDocument* d) { return new CFrameFirstCommand(d); }, 3, 1, "98"},
      {"last", [](CImageDocument* d) { return new CFrameLastCommand(d); }, 3, 5, "95"},
      {"go to 7 of 5 wraps to 2", [](CImageDocument* d) { return Goto(d, 7); }, 3, 2, "53(7)"},
      {"go to 0 is the last", [](CImageDocument* d) { return Goto(d, 0); }, 3, 5, "53(0)"},
  };
  for (const Case& c : cases) {
    // A new document for each row, so the history holds the call of this step alone.
    CImageDocument* doc = Sequence();
    // The start frame is set without a command, so it leaves no call and no undo step. Going to
    // the frame moves the sequence, and DocShowFrameImage then puts its image into the record.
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
  // Going to the frame already shown still counts as a run, so the result is 1 and not a refusal.
  ASSERT_EQ(Run(Goto(doc, 1)), 1);
  ExpectShows(doc, 1, "stays");
  // Two outcomes pass: no command on the undo list, or one there that holds no undo record.
  CCommand* top = doc->GetUndoTop();
  EXPECT_TRUE(top == nullptr || top->undoRecord == nullptr);
}

TEST_F(FrameCommands, EnableRules) {
  // `onFirst` and `onLast` are the answers expected with the first and with the last frame
  // current. A step is refused where it would lead nowhere, while go-to is open on both.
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
    // The command is made only to be asked and is deleted at once. Nothing runs, so one document
    // can serve every row.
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
    // Frame 3 is in the middle, where all five commands would be enabled, so a refusal here can
    // come only from the edit mode.
    doc->record->editMode = 1;
    EXPECT_FALSE(enabled(doc)) << c.name << ": mask edited";
    doc->record->editMode = 2;
    doc->record->shownChannel = 0;
    EXPECT_FALSE(enabled(doc)) << c.name << ": one channel";
    // The edit mode stays 2, and clearing the shown channel alone enables the command again. So it
    // is the single channel that refuses, not mode 2. The document is also left usable for the
    // next row.
    doc->record->shownChannel = -1;
    EXPECT_TRUE(enabled(doc)) << c.name;
  }
  // Without a sequence nothing runs, and nothing is recorded.
  EXPECT_EQ(Run(new CFrameNextCommand(plain)), 0);
  EXPECT_EQ(Run(Goto(plain, 2)), 0);
  // A refused command must leave no call, or a replay would try a step that never took place.
  EXPECT_EQ(FlatCalls(plain->history), "");
}

TEST_F(FrameCommands, TheStepsReplayFromTheirCalls) {
  CImageDocument* doc = Sequence();
  // The path is 1 to 4, then 5, then 4, then 3. It touches the last frame without passing it, so
  // no step needs to wrap.
  ASSERT_EQ(Run(Goto(doc, 4)), 1);
  ASSERT_EQ(Run(new CFrameNextCommand(doc)), 1);
  ASSERT_EQ(Run(new CFramePrevCommand(doc)), 1);
  ASSERT_EQ(Run(new CFramePrevCommand(doc)), 1);
  ExpectShows(doc, 3, "recorded");
  EXPECT_EQ(FlatCalls(doc->history), "53(4) 96 97 97");
  CImageDocument* again = Sequence();
  ReplayFailure failure;
  // The failure names the call that stopped the replay and its code, which the message prints.
  ASSERT_TRUE(ReplayOnto(doc->history, again, &failure)) << failure.id << " " << failure.code;
  ExpectShows(again, 3, "replayed");

  // Played without the enable rule, next on the last frame wraps to the first and previous on
  // the first to the last.
  g_automationServerClass = nullptr;
  CAutomationServer* server = AutoServerCreate();
  ASSERT_NE(server, nullptr);
  // The server works on the replayed document, which stands on frame 3. The calls go straight to
  // the methods and do not ask IsEnabled first.
  server->SetDocument(again);
  server->SetExternal(0);
  // CallMethod gives 0 for a call that went through, unlike Run, which gives 1.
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

TEST_F(FrameCommands, InsertDeleteAndMoveUndoAndRedo) {
  // `after` lists the frames as Order names them, and `current` is the number of the current frame
  // after the edit. That is the first new frame after an insert, the first moved frame after a
  // move, and the frame before the gap after a delete: with 2 to 4 gone, frame 1. The arguments in
  // `calls` stand in the same order as those of the makers.
  struct Case {
    const char* name;
    Make make;
    std::vector<int> after;
    int32_t current;
    const char* calls;
  };
  const Case cases[] = {
      {"3 blank after frame 5", InsertFrames(5, 3, 0, 0), {1, 2, 3, 4, 5, 0, 0, 0, 6, 7, 8, 9, 10}, 6,
       "54(5,3,0,0)"},
      {"3 blank before frame 5", InsertFrames(5, 3, 1, 0), {1, 2, 3, 4, 0, 0, 0, 5, 6, 7, 8, 9, 10}, 5,
       "54(5,3,1,0)"},
      // The copies are of the current frame, frame 3.
      {"2 copies after the last", InsertFrames(10, 2, 0, 1), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 3, 3}, 11,
       "54(10,2,0,1)"},
      {"frames 2 to 4 deleted", DeleteFrames(2, 4), {1, 5, 6, 7, 8, 9, 10}, 1, "55(2,4)"},
      {"frames 2 to 3 after 6", MoveFrames(2, 3, 6, 0), {1, 4, 5, 6, 2, 3, 7, 8, 9, 10}, 5,
       "56(2,3,6,0)"},
      {"frames 7 to 9 before 2", MoveFrames(7, 9, 2, 1), {1, 7, 8, 9, 2, 3, 4, 5, 6, 10}, 2,
       "56(7,9,2,1)"},
  };
  const std::vector<int> before = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  for (const Case& c : cases) {
    CImageDocument* doc = Sequence(10);
    // Frame 3 is made current without a command. The copies are taken from it, and each undo has
    // to come back to it.
    FrameSeqGoTo(doc->record->frames, 3);
    ASSERT_TRUE(DocShowFrameImage(doc->record, doc->record->frames->image));
    ASSERT_EQ(Run(c.make(doc)), 1) << c.name;
    EXPECT_EQ(Order(doc), c.after) << c.name;
    EXPECT_EQ(Current(doc), c.current) << c.name;
    EXPECT_EQ(FlatCalls(doc->history), c.calls) << c.name;
    // Compared with the sequence's own frame and not with hashes_: the numbers have shifted by
    // now, and a blank frame has no entry in the table.
    EXPECT_EQ(ImageHash(doc->record->objects->bitmap),
              ImageHash(FrameSeqGoTo(doc->record->frames, Current(doc))))
        << c.name << ": the current frame shows";
    // Undo shows the frame current before the edit, redo the one after it.
    ASSERT_EQ(doc->Undo(), 1) << c.name;
    // The deleted frames must be back with their pixels as well as their places, since Order would
    // name a frame with other pixels 0.
    EXPECT_EQ(Order(doc), before) << c.name;
    ExpectShows(doc, 3, c.name);
    ASSERT_EQ(doc->Redo(), 1) << c.name;
    EXPECT_EQ(Order(doc), c.after) << c.name;
    EXPECT_EQ(Current(doc), c.current) << c.name;
    EXPECT_EQ(ImageHash(doc->record->objects->bitmap),
              ImageHash(FrameSeqGoTo(doc->record->frames, Current(doc))))
        << c.name << ": the current frame shows after the redo";
    // A script replays it onto the same frames.
    CImageDocument* again = Sequence(10);
    // The call does not record which frame was current, so the second document must stand on frame
    // 3 too, or the copies would be of another frame.
    FrameSeqGoTo(again->record->frames, 3);
    ReplayFailure failure;
    ASSERT_TRUE(ReplayOnto(doc->history, again, &failure)) << c.name << failure.id;
    EXPECT_EQ(Order(again), c.after) << c.name;
  }
}

// The record's mask lies over whichever frame shows: each step, its undo and its redo leave it
// attached to the base and whole, and so does a single image made a sequence and back.
TEST_F(FrameCommands, TheMaskStaysAttachedToTheFrameShown) {
  struct Case {
    const char* name;
    Make make;
  };
  const Case cases[] = {
      {"go to", [](CImageDocument* d) { return Goto(d, 4); }},
      {"next", [](CImageDocument* d) { return new CFrameNextCommand(d); }},
      {"insert", InsertFrames(2, 2, 0, 1)},
      {"delete", DeleteFrames(1, 2)},
      {"move", MoveFrames(1, 1, 3, 0)},
      {"make a sequence", [](CImageDocument* d) { return new CMakeFrameSequenceCommand(d); }},
  };
  for (const Case& c : cases) {
    // The row is recognised by its name, so renaming it here means renaming it in the table. This
    // command needs a document without a sequence, and the other rows need one with five frames.
    const bool single = std::string(c.name) == "make a sequence";
    CImageDocument* doc = single ? NewDocument() : Sequence();
    // This pointer is used across the run, the undos and the redos, so the commands must keep the
    // same record and change only what it holds.
    DocRecord* r = doc->record;
    ImageHeader* mask = DocGetMask(r, 1, 0);
    ASSERT_NE(mask, nullptr);
    // Random pixels make a mask that was cleared or filled anew show up in the hash.
    FillRandom(mask, 11);
    DocMaskChanged(r);
    const uint64_t pixels = ImageHash(mask);
    // Checks that it is the very same mask and not an equal copy: the record and the shown bitmap
    // must both point to it. The ASSERT leaves only this lambda, so the steps after it still run.
    auto expectKept = [&](const char* when) {
      ASSERT_EQ(r->mask, mask) << c.name << when;
      EXPECT_EQ(r->objects->bitmap->mask, mask) << c.name << when;
      EXPECT_EQ(ImageHash(mask), pixels) << c.name << when;
    };
    ASSERT_EQ(Run(c.make(doc)), 1) << c.name;
    expectKept(" done");
    // The second round undoes a state reached by redo, where the first undoes the one left by the
    // run itself.
    for (int round = 0; round < 2; ++round) {
      ASSERT_EQ(doc->Undo(), 1) << c.name;
      expectKept(" undone");
      ASSERT_EQ(doc->Redo(), 1) << c.name;
      expectKept(" redone");
    }
  }
}

TEST_F(FrameCommands, NumbersOutsideTheSequenceAreRefused) {
  // Most rows lie just past a limit: 0 and 101 for a count of 1 to 100, frame 6 of 5, and all five
  // frames deleted, where one has to remain.
  struct Case {
    const char* name;
    Make make;
  };
  const Case cases[] = {
      {"no frames inserted", InsertFrames(2, 0)},
      {"more than 100 inserted", InsertFrames(2, 101)},
      {"inserted at frame 6 of 5", InsertFrames(6, 1)},
      {"every frame deleted", DeleteFrames(1, FRAMES)},
      {"a range past the end deleted", DeleteFrames(4, 6)},
      {"a range backwards deleted", DeleteFrames(3, 2)},
      {"a move into its own range", MoveFrames(2, 4, 3)},
      {"a move past the end", MoveFrames(1, 1, FRAMES + 2)},
  };
  for (const Case& c : cases) {
    CImageDocument* doc = Sequence();
    // A refusal must leave no trace: the result is 0, the order is unchanged and no call is
    // recorded.
    EXPECT_EQ(Run(c.make(doc)), 0) << c.name;
    EXPECT_EQ(Order(doc), (std::vector<int>{1, 2, 3, 4, 5})) << c.name;
    EXPECT_EQ(FlatCalls(doc->history), "") << c.name;
  }
}

TEST(FrameRangeFields, TheOtherFieldFollows) {
  // The field just edited keeps its value and the other one gives way. With `keepOne` the range
  // may not cover every frame, so 1 to 10 of 10 shrinks by one at the end that was not edited.
  struct Case {
    int32_t first, last;
    bool editedFirst, keepOne;
    int32_t wantFirst, wantLast;
  };
  const Case cases[] = {
      {5, 3, true, false, 5, 5},    // the last raised to the first
      {5, 3, false, false, 3, 3},   // the first lowered to the last
      {1, 10, false, true, 2, 10},  // every frame: the first goes to the second frame
      {1, 10, true, true, 1, 9},    // or the last below the end
      {1, 10, true, false, 1, 10},  // a move may take them all
      {2, 9, true, true, 2, 9},
  };
  for (const Case& c : cases) {
    // The range is corrected in place. The limits passed with it are 1 and 10, the first and last
    // frame.
    int32_t range[2] = {c.first, c.last};
    FrameRangeHold(range, 1, 10, c.editedFirst, c.keepOne);
    EXPECT_EQ(range[0], c.wantFirst) << c.first << " " << c.last;
    EXPECT_EQ(range[1], c.wantLast) << c.first << " " << c.last;
  }
}

// What the main window of the play's job saw: the progress values, and the finish.
struct PlayLog {
  // One value for each progress message, in the order they came in.
  std::vector<int> progress;
  int finished = 0;
};
// Global, because a window procedure has no access to the fixture. FramePlay clears it before each
// test.
PlayLog g_play;

// Stands in for the main window and is reached when PumpUntil dispatches the queue, so the log is
// written on the thread that runs the test.
LRESULT PlayWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_JOB_PROGRESS:
      g_play.progress.push_back(int(wParam));
      return 0;
    case WM_JOB_CANCEL_QUERY:
      return 0;  // a job asked to stop stops
    case WM_JOB_FINISHED:
      JobFinish(reinterpret_cast<CBackgroundJob*>(lParam));
      // Counted after JobFinish, so a test waiting for this count goes on only when the job has
      // been finished.
      ++g_play.finished;
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// An update that keeps both what it was told.
struct NotedCmdUI : CCmdUI {
  explicit NotedCmdUI(UINT id) { m_nID = id; }
  void Enable(BOOL on) override { enabled = on; }
  void SetCheck(int check) override { checked = check; }
  BOOL enabled = FALSE;
  // Starts at -1, so an update that never sets the check can be told from one that sets it to 0.
  int checked = -1;
};

// Adds a window for the play's job to report to, and collects the error texts instead of showing
// them.
class FramePlay : public FrameCommands {
 protected:
  void SetUp() override {
    FrameCommands::SetUp();
    g_play = PlayLog{};
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PlayWindowProc;
    wc.lpszClassName = "LimnerFramePlayTestMain";
    // TearDown destroys the window but leaves its class registered, so the class from an earlier
    // test is removed before it is registered again.
    UnregisterClassA(wc.lpszClassName, 0);
    RegisterClassA(&wc);
    window_ = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 10, 10, 0, 0, 0, 0);
    // The hook is a plain function without captures, which is why the texts go to the static list
    // behind Errors.
    ShellSetFrameError([](LPCSTR text) -> LRESULT {
      Errors().push_back(text);
      return 0;
    });
    // The list outlives the single test, so the texts of the one before are dropped.
    Errors().clear();
  }
  void TearDown() override {
    ShellSetFrameError(nullptr);
    // The base goes before the window, because the documents' job blocks still hold its handle.
    FrameCommands::TearDown();
    DestroyWindow(window_);
  }
  static std::vector<std::string>& Errors() {
    static std::vector<std::string> errors;
    return errors;
  }
  CImageDocument* Playable(int32_t count) {
    CImageDocument* doc = Sequence(count);
    // The play's job sends its messages to this window. Without it the log would stay empty and
    // PumpUntil would have nothing to wait for.
    doc->jobBlock->window = window_;
    return doc;
  }
  // Asks the document as a menu would and returns what it answered for this command.
  static NotedCmdUI Update(CImageDocument* doc, UINT id) {
    NotedCmdUI ui(id);
    doc->OnUpdateFrameCommand(&ui);
    return ui;
  }
  // Serves the queue (the worker's frame steps among it) until `done` holds.
  template <class Done>
  static void PumpUntil(Done done) {
    // The condition is tested before each wait, so no message is taken once it holds. GetMessageA
    // gives 0 for a quit message and -1 for an error, and both end the loop.
    MSG msg;
    while (!done() && GetMessageA(&msg, 0, 0, 0) > 0) DispatchMessageA(&msg);
  }

  HWND window_ = 0;
};

TEST_F(FramePlay, PlayStepsRoundTheFramesUntilStoppedAndRecordsWhereItStopped) {
  CImageDocument* doc = Playable(3);
  // Whatever the preferences say, the frames play in a job of their own.
  Shell().background = 0;
  EXPECT_TRUE(Update(doc, ID_FRAME_PLAY).enabled);
  NotedCmdUI stop = Update(doc, ID_FRAME_STOP);
  EXPECT_FALSE(stop.enabled);
  EXPECT_EQ(stop.checked, 1) << "only the play is missing";
  // Returns while the frames are still playing. The steps are carried out as the queue is served
  // below.
  doc->OnFrameCommand(ID_FRAME_PLAY);
  // Four steps are one more than the three frames, so the log shows the play passing from the last
  // frame to the first.
  PumpUntil([] { return g_play.progress.size() >= 4; });
  NotedCmdUI play = Update(doc, ID_FRAME_PLAY);
  EXPECT_FALSE(play.enabled) << "busy";
  EXPECT_EQ(play.checked, 1);
  stop = Update(doc, ID_FRAME_STOP);
  EXPECT_TRUE(stop.enabled);
  EXPECT_EQ(stop.checked, 0);
  // This only asks the job to stop. The end arrives as a message, so the queue has to be served
  // until it does.
  doc->OnFrameCommand(ID_FRAME_STOP);
  PumpUntil([] { return g_play.finished > 0; });
  // Frames 2, 3, 1, 2 ... at 67, 100, 33, 67 percent.
  ASSERT_GE(g_play.progress.size(), 4u);
  // The percentage is the frame's number over the count, rounded: 2 of 3 is 67 and 1 of 3 is 33.
  // Only the first four are compared, because the play may step further before the stop takes
  // effect.
  EXPECT_EQ(std::vector<int>(g_play.progress.begin(), g_play.progress.begin() + 4),
            (std::vector<int>{67, 100, 33, 67}));
  EXPECT_FALSE(doc->IsBusy());
  EXPECT_EQ(doc->record->frames->playing, 0);
  // Where the play stops depends on timing, so the frame is checked against whatever number is
  // current and not a fixed one.
  ExpectShows(doc, Current(doc), "the frame of the stop");
  // One go-to of the frame current at the stop, and nothing on the undo list.
  EXPECT_EQ(FlatCalls(doc->history), "53(" + std::to_string(Current(doc)) + ")");
  EXPECT_EQ(doc->GetUndoTop(), nullptr);
  EXPECT_FALSE(Update(doc, ID_FRAME_STOP).enabled);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(FramePlay, PlayIsRefusedInTwoWindowsAndAsksWhileAnotherDocumentPlays) {
  class CPlainView : public CView {
   public:
    void OnDraw(CDC*) override {}
  };
  CImageDocument* doc = Playable(3);
  // A document normally deletes itself when its last view is removed. This one is used again after
  // both views are gone.
  doc->m_bAutoDelete = FALSE;
  // The views live on the stack and must be removed from the document before this test ends.
  CPlainView first, second;
  doc->AddView(&first);
  doc->AddView(&second);
  doc->OnFrameCommand(ID_FRAME_PLAY);
  EXPECT_EQ(Errors(), std::vector<std::string>{ResLoadString(FRAME_STR_ONE_VIEW)});
  EXPECT_FALSE(doc->IsBusy());
  EXPECT_EQ(doc->record->frames->playing, 0);
  // With no views left, the refusal for two windows no longer applies, and the second play gets as
  // far as the question about the other document.
  doc->RemoveView(&first);
  doc->RemoveView(&second);

  CImageDocument* other = Playable(2);
  // The other document is only marked as playing and no job runs for it. The mark is taken off
  // again at the end of the test.
  other->record->frames->playing = 1;
  // Static, so that the hook below can reach it without a capture. It keeps its contents between
  // runs and is therefore cleared first.
  static std::vector<std::string> asked;
  asked.clear();
  // A copy of the hooks in use with one replaced, so every other hook works as before.
  DocHooks hooks = DocHooksOf();
  hooks.msgOkCancel = [](LPCSTR text) {
    asked.push_back(text);
    return IDCANCEL;
  };
  const DocHooks* fixture = DocSetHooks(&hooks);
  doc->OnFrameCommand(ID_FRAME_PLAY);
  // The earlier hooks go back before anything else, since the replaced table is a local of this
  // test.
  DocSetHooks(fixture);
  EXPECT_EQ(asked, std::vector<std::string>{ResLoadString(FRAME_STR_OTHER_PLAYING)});
  EXPECT_FALSE(doc->IsBusy());
  EXPECT_EQ(doc->record->frames->playing, 0);
  // The answer was Cancel, so the document must stay on its frame, unmarked and with no call
  // recorded.
  EXPECT_EQ(Current(doc), 1);
  EXPECT_EQ(FlatCalls(doc->history), "");
  other->record->frames->playing = 0;
}

TEST_F(FrameCommands, ASingleImageBecomesAOneFrameSequenceAndBack) {
  CImageDocument* doc = NewDocument();
  DocRecord* r = doc->record;
  FillRandom(r->objects->bitmap, 7);
  const uint64_t pixels = ImageHash(r->objects->bitmap);
  // The name, format, options and text get values that differ from what the command leaves, so
  // both the change and its undo can be seen.
  std::snprintf(r->fileName, sizeof r->fileName, "%s", "/tmp/picture.png");
  r->formatId = 770;
  r->formatOptions = 3;
  r->formatText3 = FltCopyText("option");
  EXPECT_TRUE(CMakeFrameSequenceCommand::CanRun(doc));
  ASSERT_EQ(Run(new CMakeFrameSequenceCommand(doc)), 1);
  ASSERT_NE(r->frames, nullptr);
  EXPECT_EQ(r->frames->frameCount, 1);
  EXPECT_FALSE(CMakeFrameSequenceCommand::CanRun(doc)) << "a sequence already";
  EXPECT_STREQ(r->fileName, "/tmp/picture.gif");
  EXPECT_EQ(r->formatId, FRAME_SEQUENCE_FORMAT);
  EXPECT_EQ(r->formatOptions, 0);
  EXPECT_EQ(r->formatText3, nullptr);
  EXPECT_EQ(ImageHash(r->objects->bitmap), pixels);
  // The image became frame 1 with its pixels unchanged, in the sequence as well as in the record.
  EXPECT_EQ(ImageHash(FrameSeqGoTo(r->frames, 1)), pixels);
  EXPECT_EQ(FlatCalls(doc->history), "295");
  // Undone: the image, its name, format and texts as they were.
  ASSERT_EQ(doc->Undo(), 1);
  // Undo takes the sequence away altogether instead of leaving one with a single frame.
  EXPECT_EQ(r->frames, nullptr);
  EXPECT_STREQ(r->fileName, "/tmp/picture.png");
  EXPECT_EQ(r->formatId, 770);
  EXPECT_EQ(r->formatOptions, 3);
  ASSERT_NE(r->formatText3, nullptr);
  EXPECT_STREQ(r->formatText3, "option");
  EXPECT_EQ(ImageHash(r->objects->bitmap), pixels);
  ASSERT_EQ(doc->Redo(), 1);
  ASSERT_NE(r->frames, nullptr);
  EXPECT_EQ(ImageHash(r->objects->bitmap), pixels);
  // A script makes the same sequence; inks (mode 6) never become one.
  CImageDocument* again = NewDocument();
  ReplayFailure failure;
  ASSERT_TRUE(ReplayOnto(doc->history, again, &failure)) << failure.id << " " << failure.code;
  // Only the sequence itself is checked here: this document's image was not filled with the seeded
  // pixels, so its hash is not compared.
  ASSERT_NE(again->record->frames, nullptr);
  CImageDocument* inks = NewDocument();
  // Set directly on the record. The document has no sequence yet, so the refusal comes from the
  // colour mode alone.
  inks->record->colorMode = DOC_MODE_INKS;
  EXPECT_FALSE(CMakeFrameSequenceCommand::CanRun(inks));
}

}  // namespace
}  // namespace cmd_test
