// Long work on the main road, watched step by step at the status bar: opening a photo, an effect
// run in the foreground and a save each show the progress pane with a position that only
// grows, and leave the bar idle; Esc pressed during a run that may stop ends it there.
#include <algorithm>
#include <string>
#include <vector>

#include "document/commands/resample_command.h"
#include "document/commands/rotate_commands.h"
#include "document/doc_hooks.h"
#include "document/docclass/image_document.h"
#include "effects/effect_dialog.h"
#include "effects/window_effects.h"
#include "raster/workers.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "ui/shell/main_frame.h"
#include "ui/shell/status_bar.h"

namespace {

// What the bar showed after one step of the work.
struct Seen {
  bool pane;  // the progress pane
  int position;
};
std::vector<Seen> g_seen;
int g_escAt = -1;  // the step before which the user presses Esc; -1 never

CAppStatusBar& Bar() { return static_cast<CMainFrame*>(AfxGetMainWnd())->m_statusBar; }

int WatchedStep(int percent) {
  if (int(g_seen.size()) == g_escAt) HeadlessPress(VK_ESCAPE);
  const int answer = StatusProgressStep(percent);
  CProgressPaneWnd* pane = Bar().m_progressPane;
  g_seen.push_back({pane != nullptr, pane ? pane->GetPos() : -1});
  return answer;
}

// The worker pool held to one worker while it lives.
struct OneWorker {
  const int32_t before = ImgWorkersCount();
  OneWorker() { ImgWorkersSetCount(1); }
  ~OneWorker() { ImgWorkersSetCount(before); }
};

int BlurDialog(CEffectCommand* command, UINT templateId) {
  if (templateId != 12151) return FX_DIALOG_CANCEL;
  static_cast<CWindowEffect12151*>(command)->param[1] = 2;
  return FX_DIALOG_OK;
}

class LongSteps : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    SetPreference("BackgroundJobs", "0");
  }
  // Installs the watch over the program's own hooks once it has started.
  void Watch() {
    previous_ = DocSetHooks(nullptr);
    DocHooks watched = *previous_;
    watched.statusProgressStep = WatchedStep;
    hooks_ = watched;
    DocSetHooks(&hooks_);
    g_seen.clear();
    g_escAt = -1;
  }
  void TearDown() override {
    if (previous_) DocSetHooks(previous_);
    MainRoad::TearDown();
  }
  // The steps since the last look: several, each showing the pane, its position never going
  // back; then the bar idle again.
  void ExpectShownAndIdle(const char* work) {
    SCOPED_TRACE(work);
    EXPECT_GE(g_seen.size(), 3u);
    int last = 0;
    for (const Seen& s : g_seen) {
      EXPECT_TRUE(s.pane);
      EXPECT_GE(s.position, last);
      last = s.position;
    }
    EXPECT_GT(last, 0);
    Pump();
    EXPECT_EQ(StatusProgressActive(), 0);
    EXPECT_EQ(Bar().PaneWindowCount(), 0);
    g_seen.clear();
  }
  void Blur(CImageDocument* doc) {
    const EffectDialogRunner before = EffectSetDialogRunner(BlurDialog);
    auto* command = new CWindowEffect12151(doc);
    if (!command->Run(RUN_INTERACTIVE | RUN_COMMIT)) delete command;  // stopped
    EffectSetDialogRunner(before);
    Pump();
  }

  const DocHooks* previous_ = nullptr;
  DocHooks hooks_ = {};
};

TEST_F(LongSteps, OpeningAnEffectAndASaveShowTheirProgress) {
  ASSERT_TRUE(Start());
  Watch();
  const std::string photo = WritePhoto(1200, 900);
  ASSERT_NE(app_->OpenDocumentFile(photo.c_str()), nullptr);
  ExpectShownAndIdle("open");
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  Blur(doc);
  ExpectShownAndIdle("effect");
  ASSERT_TRUE(doc->IsModified());
  EXPECT_TRUE(doc->DoSave(photo.c_str()));
  Pump();
  ExpectShownAndIdle("save");
  EXPECT_FALSE(doc->IsModified());
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(LongSteps, EscStopsAnOpenAndAnEffectAtTheStepItIsPressedBefore) {
  ASSERT_TRUE(Start());
  const std::string photo = WritePhoto(1200, 900);
  ASSERT_NE(app_->OpenDocumentFile(photo.c_str()), nullptr);
  CImageDocument* doc = app_->GetActiveDocument();
  const std::vector<uint8_t> before = BasePixels(doc->record);
  Watch();
  ASSERT_EQ(doc->GetProgressMode(), 1) << "a run that may stop";
  g_escAt = 2;
  {
    // On one worker the steps come between the pieces of work: with several, the pieces may
    // all be done by the time the stopping step is answered, and the result then stands.
    const OneWorker one;
    Blur(doc);
  }
  EXPECT_EQ(g_seen.size(), 3u) << "no step after the one Esc stopped";
  EXPECT_EQ(BasePixels(doc->record), before);
  Pump();
  EXPECT_EQ(StatusProgressActive(), 0);
  EXPECT_EQ(Bar().PaneWindowCount(), 0);

  g_seen.clear();
  const int documents = DocumentCount();
  EXPECT_EQ(app_->OpenDocumentFile(WritePhoto(1200, 900, "second.png").c_str()), nullptr);
  EXPECT_EQ(g_seen.size(), 3u);
  Pump();
  EXPECT_EQ(DocumentCount(), documents);
  EXPECT_EQ(StatusProgressActive(), 0);
  EXPECT_EQ(Bar().PaneWindowCount(), 0);
  EXPECT_TRUE(g_boxes.empty()) << "a cancel is not told of";
}

// Run as background jobs, an effect, a resample to a larger size and a rotation by an angle each
// bring their steps to the bar through the main frame while the program's own loop waits for
// the job: the pane shows a position that only grows, and goes when the job has finished.
TEST_F(LongSteps, BackgroundJobsShowTheirProgressUntilTheyEnd) {
  SetPreference("BackgroundJobs", "1");
  ASSERT_TRUE(Start());
  ASSERT_NE(app_->OpenDocumentFile(WritePhoto(1200, 900).c_str()), nullptr);
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  struct Job {
    const char* name;
    CCommand* (*make)(CImageDocument*);
    int flags;
  };
  const Job jobs[] = {
      {"blur", [](CImageDocument* d) -> CCommand* { return new CWindowEffect12151(d); },
       RUN_INTERACTIVE},
      {"resample",
       [](CImageDocument* d) -> CCommand* {
         auto* c = new CResampleCommand(d);
         c->resample.width = 2400;
         c->resample.height = 1800;
         return c;
       },
       0},
      {"rotate",
       [](CImageDocument* d) -> CCommand* {
         auto* c = new CRotateImageCommand(d, 0);
         c->rotate.angle = 30;
         return c;
       },
       0},
  };
  const EffectDialogRunner before = EffectSetDialogRunner(BlurDialog);
  // On one worker every step of the work is reported from the job's own thread, in order.
  const OneWorker one;
  for (const Job& job : jobs) {
    SCOPED_TRACE(job.name);
    CCommand* command = job.make(doc);
    ASSERT_EQ(command->Run(job.flags | RUN_COMMIT | RUN_BACKGROUND), 1);
    ASSERT_TRUE(doc->IsBusy()) << "the work runs on a worker";
    std::vector<int> positions;
    while (doc->IsBusy()) {
      AfxGetApp()->PumpMessage();
      if (CProgressPaneWnd* pane = Bar().m_progressPane) positions.push_back(pane->GetPos());
    }
    Pump();
    ASSERT_FALSE(positions.empty()) << "the pane showed while the job ran";
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_GT(positions.back(), 0);
    EXPECT_EQ(StatusProgressActive(), 0);
    EXPECT_EQ(Bar().PaneWindowCount(), 0);
  }
  EffectSetDialogRunner(before);
  EXPECT_TRUE(g_boxes.empty());
}

}  // namespace
