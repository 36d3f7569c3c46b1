// The preview's marks and sheet dialog over a laid-out job: the fields shown from the job, OK
// and Apply writing what differs and noting its style settings, Cancel and an unchanged OK
// writing nothing, Apply only with a preview, the tint editor's and the crop fields' limits.
#include "print/preview/ui/marks_dlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/units.h"
#include "framework/doc/app.h"
#include "platform/user/position.h"
#include "print/marks/mark_geometry.h"
#include "print/sheet_layout.h"
#include "print/style_notes.h"
#include "print/ui/options_page.h"
#include "print/ui/print_options_dialog.h"
#include "print/preview/ui/preview_commands.h"
#include "tests/print/preview/ui/preview_fixture.h"
#include "ui/controls/control_classes.h"

namespace {

using ID = CPreviewDlg12310;

// A message box procedure gets no context argument, so what it was given is kept in globals for
// the tests to read.
std::string g_boxText, g_boxCaption;
int g_boxes = 0;
// Takes the place of the real box and answers at once, so a refusal inside the dialog does not
// wait for a user. Null text is kept as an empty string, because a std::string cannot be built
// from null.
int RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT) {
  g_boxText = text ? text : "";
  g_boxCaption = caption ? caption : "";
  ++g_boxes;
  return IDOK;
}

// The parts of a job the dialog edits.
struct Edited {
  uint32_t markFlags, outputFlags;
  char label[PRN_MARKS_NAME_BYTES];
  int32_t tints[PRN_TINT_STEPS], tintCount;
  PrnRect sheetRect;
  bool modified;
};
// Copies the arrays whole, so the snapshot stays as it was while the dialog writes to the job.
Edited Take(const PrintJob* job) {
  Edited e = {job->markFlags, job->outputFlags, {}, {}, job->tintStepCount, job->sheetRect,
              (job->deviceFlags & DEV_STYLE_MODIFIED) != 0};
  std::memcpy(e.label, job->marksFileName, sizeof e.label);
  std::memcpy(e.tints, job->tintSteps, sizeof e.tints);
  return e;
}
// The tints are compared over the full array, so a write to a slot past the count shows too; the
// label is compared only up to its terminator.
void ExpectSame(const Edited& a, const Edited& b) {
  EXPECT_EQ(a.markFlags, b.markFlags);
  EXPECT_EQ(a.outputFlags, b.outputFlags);
  EXPECT_STREQ(a.label, b.label);
  EXPECT_EQ(0, std::memcmp(a.tints, b.tints, sizeof a.tints));
  EXPECT_EQ(a.tintCount, b.tintCount);
  EXPECT_EQ(a.sheetRect.left, b.sheetRect.left);
  EXPECT_EQ(a.sheetRect.bottom, b.sheetRect.bottom);
  EXPECT_EQ(a.modified, b.modified);
}

class MarksDialog : public PreviewFixture {
 protected:
  void SetUp() override {
    PreviewFixture::SetUp();
    app_ = std::make_unique<CWinApp>("Limner Test");
    ASSERT_TRUE(ItemWndRegisterClass());
    ASSERT_TRUE(GridRegisterClass());
    // The base SetUp has to run first, since the job under test is the fixture's working copy and
    // not one made here.
    job_ = working_;
    Reset();
    // The earlier procedure is kept so that TearDown can put it back.
    previousBox_ = ReportSetMessageBox(RecordBox);
    g_boxes = 0;
  }
  // The job's marks as every test starts with them.
  void Reset() {
    // Only the marks named here are cleared and set; the job's other flag bits stay. The kind's
    // bits must be cleared before 2 is put in, or an earlier kind 1 would combine with it to 3.
    job_->markFlags = (job_->markFlags & ~(MARK_CROP | MARK_OUTER_EDGES_ONLY | MARK_FILE_INFO | MARK_LABELS_INSIDE |
                                           MARK_PAGE_NUMBER | MARK_REGISTRATION | MARK_REG_KIND_MASK |
                                           MARK_COLOR_BARS | MARK_DENSITY_PATCHES)) |
                      MARK_CROP | MARK_LABELS_INSIDE | MARK_REGISTRATION | (2u << MARK_REG_KIND_SHIFT);
    job_->outputFlags = (job_->outputFlags & ~OUT_NEGATIVE) | OUT_MIRROR;
    std::snprintf(job_->marksFileName, sizeof job_->marksFileName, "Proof");
    job_->tintStepCount = 3;
    job_->tintSteps[0] = 10, job_->tintSteps[1] = 20, job_->tintSteps[2] = 30;
    // With each bit set the style holds every setting, so a change to any of them has to raise
    // DEV_STYLE_MODIFIED, which starts cleared below.
    std::memset(job_->styleMask, 0xFF, sizeof job_->styleMask);
    job_->deviceFlags &= ~DEV_STYLE_MODIFIED;
  }
  void TearDown() override {
    ReportSetMessageBox(previousBox_);
    // ApplyWithAPreviewFollowsTheChanges points this at the host window, which must not stay in
    // the job as its preview.
    job_->previewWindow = 0;
    app_.reset();
    // Run wraps the host with FromHandle, which can leave a temporary CWnd in the map; it is
    // dropped before the base fixture is taken down.
    CWnd::DeleteTempMap();
    PreviewFixture::TearDown();
  }

  // Runs the dialog over the host; `steps` run once its loop waits for input.
  INT_PTR Run(std::function<void(ID&)> steps) {
    ID dialog(CWnd::FromHandle(host_), job_);
    // Holds the dialog by reference, which is good only while DoModal runs below. The message is
    // posted rather than sent, so the dialog's own loop delivers it once the window is up. The
    // steps have to end the dialog themselves, with IDOK or IDCANCEL.
    steps_ = [&dialog, steps = std::move(steps)](HWND) { steps(dialog); };
    PostMessageA(host_, WM_STEPS, 0, 0);
    return dialog.DoModal();
  }
  static void Command(ID& d, int id, UINT code = BN_CLICKED) {
    // Sent, not posted, so the dialog has handled the command by the time this returns and the
    // next line can check the outcome.
    SendMessageA(d.m_hWnd, WM_COMMAND, MAKEWPARAM(id, code), LPARAM(GetDlgItem(d.m_hWnd, id)));
  }
  static void Toggle(ID& d, int id) {
    // CheckDlgButton changes the box without telling the parent, so the click notification follows
    // by hand; the dialog then sees the new state as after a real click.
    CheckDlgButton(d.m_hWnd, id, Checked(d.m_hWnd, id) ? BST_UNCHECKED : BST_CHECKED);
    Command(d, id);
  }
  static void SetTint(ID& d, int row, double value) {
    const ValueItem item = {value, UNIT_PLAIN, 0};
    // The value goes in before the change is announced, so a handler that reads the cell finds the
    // new one.
    d.m_tints.SetCellValue(0, row, &item);
    d.m_tints.Notify(GN_CELLCHANGED, 0, row, nullptr);
  }
  static RECT Place(HWND dialog, int id) {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    // Turns the screen rectangle into the dialog's client coordinates, both corners in one call.
    MapWindowPoints(0, dialog, reinterpret_cast<LPPOINT>(&r), 2);
    return r;
  }

  std::unique_ptr<CWinApp> app_;
  PrintJob* job_ = nullptr;
  ReportMessageBoxProc previousBox_ = nullptr;
};

TEST_F(MarksDialog, ShowsTheJobAndCancelChangesNothing) {
  const Edited before = Take(job_);
  const PrnRect crop = PreviewCropOnPaper(job_);
  const INT_PTR answer = Run([&](ID& d) {
    const HWND box = d.m_hWnd;
    struct Shown { int id; bool checked; };
    // Four boxes are checked because Reset turns on four things: crop marks, labels inside,
    // registration marks and mirroring.
    const Shown checks[] = {{1012, true}, {1013, false}, {1010, false}, {1011, true}, {1015, false},
                            {1016, true}, {1018, false}, {1017, false}, {1019, true}, {1020, false}};
    for (const Shown& c : checks) EXPECT_EQ(Checked(box, c.id), c.checked) << c.id;
    // File information off: its label settings are kept but greyed; the colour bars' tints too.
    struct Enable { int id; bool on; };
    const Enable enables[] = {{1013, true}, {1011, false}, {1023, false}, {1024, false},
                              {1022, true}, {1025, true},  {1027, false}, {1026, false}};
    for (const Enable& e : enables) EXPECT_EQ(Enabled(box, e.id), e.on) << e.id;
    EXPECT_EQ(Text(box, ID::ID_LABEL), "Proof");
    // Reset stored kind 2, which is the square.
    EXPECT_EQ(d.m_kinds.m_value, MARK_KIND_SQUARE);
    ASSERT_EQ(d.m_tints.RowCount(0), 3);
    EXPECT_EQ(d.m_tints.GetCellValue(0, 2), 30);
    // This order fixes what the fields' indices mean in the tests below: m_crop[0] is left, 1 top,
    // 2 right and 3 bottom.
    const int32_t edges[4] = {crop.left, crop.top, crop.right, crop.bottom};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d.m_crop[i].GetValue(SPIN_INTERNAL), edges[i]) << i;
    EXPECT_EQ(HICON(SendDlgItemMessageA(box, ID::ID_PICTURE, STM_GETICON, 0, 0)), d.m_icons[1]) << "mirrored";
    // Without a preview, Help stands where Apply was.
    EXPECT_FALSE(Visible(box, ID::ID_APPLY));
    // A hidden window keeps its rectangle, so Apply's place can still be measured.
    EXPECT_EQ(Place(box, ID_HELP_BUTTON).left, Place(box, ID::ID_APPLY).left);
    // From here on there are real edits to boxes, label and tints, so that Cancel has something to
    // throw away.
    Toggle(d, 1012);
    Toggle(d, 1020);
    EXPECT_FALSE(Enabled(box, 1013)) << "crop marks off grey their outer-edge choice";
    // Negative is now on as well as mirrored, which moves the picture from icon 1 to icon 3.
    EXPECT_EQ(HICON(SendDlgItemMessageA(box, ID::ID_PICTURE, STM_GETICON, 0, 0)), d.m_icons[3]);
    SetWindowTextA(GetDlgItem(box, ID::ID_LABEL), "Other");
    SetTint(d, 0, 55);
    Command(d, IDCANCEL);
  });
  EXPECT_EQ(answer, IDCANCEL);
  ExpectSame(Take(job_), before);
}

// The tint grid shows every step the job keeps without scrolling.
TEST_F(MarksDialog, TheTintGridShowsEveryStep) {
  // Only the count is raised; the test looks at the number of rows and not at their values.
  job_->tintStepCount = PRN_TINT_STEPS;
  Run([&](ID& d) {
    ASSERT_EQ(d.m_tints.RowCount(0), PRN_TINT_STEPS);
    EXPECT_GE(d.m_tints.RowsThatFit(), PRN_TINT_STEPS);
    Command(d, IDCANCEL);
  });
}

TEST_F(MarksDialog, AnUnchangedOkWritesAndNotesNothing) {
  // Reset leaves every setting held by the style, so even one needless note would show as a raised
  // modified flag.
  const Edited before = Take(job_);
  EXPECT_EQ(Run([](ID& d) { Command(d, IDOK); }), IDOK);
  ExpectSame(Take(job_), before);
}

TEST_F(MarksDialog, OkWritesWhatChangedAndNotesItsStyleSetting) {
  // Each case edits the open dialog with change, then looks at the job with check after OK. The
  // setting is a bit number in styleMask.
  struct Case {
    const char* what;
    std::function<void(ID&)> change;
    int32_t setting;  // -1: the kind, which belongs to no setting
    std::function<void(const PrintJob*)> check;
  };
  const Case cases[] = {
      {"a label choice made, then the file information off: the choice is written",
       [](ID& d) {
         // File information has to go on first, as the label choice is greyed without it. It ends
         // off as it began, so setting 3 is the only one that differs.
         Toggle(d, 1010);
         Toggle(d, 1011);
         Toggle(d, 1010);
         EXPECT_FALSE(Enabled(d.m_hWnd, 1011));
       },
       3,
       [](const PrintJob* j) {
         EXPECT_FALSE(j->markFlags & MARK_FILE_INFO);
         EXPECT_FALSE(j->markFlags & MARK_LABELS_INSIDE);
       }},
      {"file information on", [](ID& d) { Toggle(d, 1010); }, 2,
       [](const PrintJob* j) { EXPECT_TRUE(j->markFlags & MARK_FILE_INFO); }},
      {"negative", [](ID& d) { Toggle(d, 1020); }, 0,
       [](const PrintJob* j) { EXPECT_TRUE(j->outputFlags & OUT_NEGATIVE); }},
      {"outer edges only", [](ID& d) { Toggle(d, 1013); }, 7,
       [](const PrintJob* j) { EXPECT_TRUE(j->markFlags & MARK_OUTER_EDGES_ONLY); }},
      {"the label", [](ID& d) { SetWindowTextA(GetDlgItem(d.m_hWnd, ID::ID_LABEL), "Second proof"); }, 4,
       [](const PrintJob* j) { EXPECT_STREQ(j->marksFileName, "Second proof"); }},
      {"fewer tint steps",
       [](ID& d) {
         // Removing row 1 takes out the 20 and moves the 30 up into its place; that row then
         // becomes 75.9. The job should hold 10 and 75, where rounding would have given 76.
         d.m_tints.GetColumn(0)->DeleteRow(1);
         SetTint(d, 1, 75.9);
       },
       11,
       [](const PrintJob* j) {
         EXPECT_EQ(j->tintStepCount, 2);
         EXPECT_EQ(j->tintSteps[0], 10);
         EXPECT_EQ(j->tintSteps[1], 75) << "truncated";
       }},
      {"the crop rectangle",
       [](ID& d) { d.m_crop[0].SetValue(d.m_crop[0].GetValue(SPIN_INTERNAL) + 254000, SPIN_INTERNAL); }, 12,
       [](const PrintJob* j) {
         ImposeSize sheet;
         PrnSheetSize(j, &sheet);
         // The crop is measured from the paper's left edge but sheetRect from the sheet's centre.
         // On a sheet 2159000 wide, a crop at 254000 is stored as 254000 - 1079500 = -825500.
         EXPECT_EQ(j->sheetRect.left, PreviewCropOnPaper(const_cast<PrintJob*>(j)).left - sheet.width / 2);
       }},
      {"the registration kind", [](ID& d) { d.m_kinds.SetCurrent(MARK_KIND_STAR, TRUE); }, -1,
       [](const PrintJob* j) { EXPECT_EQ(PrnRegMarkKind(j), MARK_KIND_STAR); }},
  };
  for (const Case& c : cases) {
    for (bool held : {true, false}) {
      // The run before has written to the job, so each pass must start from the same marks and a
      // cleared modified flag.
      Reset();
      // The style holds only the changed setting, or every setting but it.
      std::memset(job_->styleMask, held ? 0 : 0xFF, sizeof job_->styleMask);
      if (c.setting >= 0) {
        // Setting 11 is bit 3 of byte 1: that byte becomes 0x08 when only this setting is held,
        // and 0xF7 when all but this one are.
        uint8_t& byte = job_->styleMask[c.setting / 8];
        byte = held ? uint8_t(byte | (1u << (c.setting % 8))) : uint8_t(byte & ~(1u << (c.setting % 8)));
      }
      EXPECT_EQ(Run([&](ID& d) {
                  c.change(d);
                  Command(d, IDOK);
                }),
                IDOK)
          << c.what;
      // The value must reach the job in both passes; only the modified flag depends on whether the
      // style holds the setting.
      c.check(job_);
      // The kind has no setting, so its flag must stay clear even in the pass where the whole mask
      // is set.
      EXPECT_EQ((job_->deviceFlags & DEV_STYLE_MODIFIED) != 0, held && c.setting >= 0) << c.what << " " << held;
    }
  }
}

TEST_F(MarksDialog, ApplyWithAPreviewFollowsTheChanges) {
  // A window here is what makes the dialog offer Apply; the host will do, as no real preview is
  // needed.
  job_->previewWindow = host_;
  const INT_PTR answer = Run([&](ID& d) {
    const HWND box = d.m_hWnd;
    EXPECT_TRUE(Visible(box, ID::ID_APPLY));
    EXPECT_FALSE(Enabled(box, ID::ID_APPLY)) << "nothing to apply yet";
    Toggle(d, 1015);
    EXPECT_TRUE(Enabled(box, ID::ID_APPLY));
    // A second toggle brings back the job's value, so Apply must follow the difference from the
    // job and not the mere fact of an edit.
    Toggle(d, 1015);
    EXPECT_FALSE(Enabled(box, ID::ID_APPLY)) << "back as the job is";
    Toggle(d, 1017);
    Command(d, ID::ID_APPLY);
    EXPECT_TRUE(job_->markFlags & MARK_DENSITY_PATCHES) << "applied with the dialog open";
    // The job now equals the fields again, so there is nothing left to apply.
    EXPECT_FALSE(Enabled(box, ID::ID_APPLY));
    Command(d, IDCANCEL);
  });
  EXPECT_EQ(answer, IDCANCEL);
  EXPECT_TRUE(job_->markFlags & MARK_DENSITY_PATCHES) << "Cancel keeps what was applied";
}

TEST_F(MarksDialog, TintsAndCropEdgesKeepToTheirLimits) {
  const Edited before = Take(job_);
  const INT_PTR answer = Run([&](ID& d) {
    // The editor has to be created before valueField is read, since the limits are asked of the
    // editor itself.
    d.m_tints.GetColumn(0)->CreateEditor();
    CGridValueEdit* editor = static_cast<CValueColumn*>(d.m_tints.GetColumn(0))->valueField;
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetMin(UNIT_PLAIN), 0);
    EXPECT_EQ(editor->GetMax(UNIT_PLAIN), 100);
    for (CUnitSpinField& edge : d.m_crop) {
      EXPECT_EQ(edge.GetMin(SPIN_INTERNAL), -457200000);
      EXPECT_EQ(edge.GetMax(SPIN_INTERNAL), 457200000);
    }
    // Far beyond the limit, and beyond what 32 bits hold, so the field must cut the value down
    // before it is stored.
    d.m_crop[3].SetValue(1e12, SPIN_INTERNAL);
    EXPECT_EQ(d.m_crop[3].GetValue(SPIN_INTERNAL), 457200000) << "held at 1800 inches";
    // A left edge right of the right edge is refused; the dialog stays with the typed values.
    d.m_crop[0].SetValue(d.m_crop[2].GetValue(SPIN_INTERNAL) + 2540, SPIN_INTERNAL);
    Command(d, IDOK);
    // RecordBox returned at once, so the refusal is already counted when the command comes back.
    EXPECT_EQ(g_boxes, 1);
    EXPECT_EQ(g_boxText, ResLoadString(PRV_STR_CROP_INSIDE_OUT));
    EXPECT_EQ(g_boxCaption, job_->title);
    EXPECT_TRUE(IsWindow(d.m_hWnd) && IsWindowVisible(d.m_hWnd));
    // The refused OK left the loop running, so the dialog still has to be ended.
    Command(d, IDCANCEL);
  });
  EXPECT_EQ(answer, IDCANCEL);
  ExpectSame(Take(job_), before);
}

// The options page's Marks button runs the dialog over the options dialog, on the job the
// options dialog edits.
TEST_F(MarksDialog, TheOptionsPagesButtonOpensIt) {
  PrvInstallPreview();
  HWND shown = 0, owner = 0, options = 0;
  bool enabled = false;
  RunSteps([this] { return PrnOptionsDialogRun(job_, host_); }, [&](HWND dialog) {
    options = dialog;
    ChooseTab(dialog, TabIndexOfKind(dialog, PRN_PAGE_OPTIONS));
    const HWND page = PageWindowOfKind(dialog, PRN_PAGE_OPTIONS);
    enabled = Enabled(page, OPT_ID_MARKS);
    // These inner steps are for the marks dialog, while the outer ones are still running inside
    // the options dialog.
    steps_ = [&](HWND) {
      shown = ShownWindowCaptioned("Marks and Sheet");
      if (!shown) return;
      owner = GetWindow(shown, GW_OWNER);
      CheckDlgButton(shown, 1017, BST_CHECKED);
      Press(shown, 1017);
      Press(shown, IDOK);
    };
    // Must be posted before the button is pressed: Press does not return until the marks dialog
    // closes, and that dialog's loop delivers the message.
    PostMessageA(host_, WM_STEPS, 0, 0);
    Press(page, OPT_ID_MARKS);
    // The steps refer to locals of this test, so they are dropped as soon as they have served.
    steps_ = nullptr;
    // Checked before the options dialog's own OK, so the marks dialog must have written to the job
    // by itself.
    EXPECT_TRUE(job_->markFlags & MARK_DENSITY_PATCHES);
    Press(dialog, IDOK);
  });
  EXPECT_TRUE(enabled);
  ASSERT_NE(shown, 0u);
  EXPECT_EQ(owner, options);
}

// The preview's command runs the dialog over its frame only when the request offers
// separations; OK then writes into the job the preview shows.
TEST_F(MarksDialog, ThePreviewsCommandOpensItWithSeparations) {
  for (bool separations : {true, false}) {
    PrnSetBits(&request_->callerOptions, CALLER_SEPARATIONS, separations);
    // Clears the density patches the first pass wrote; otherwise the pass without separations
    // would find them set.
    Reset();
    HWND shown = 0;
    // Each starts opposite to what is expected with separations, so steps that never ran cannot
    // pass.
    bool applyShown = false, applyEnabled = true, enabled = false;
    RunPreview([&](CPrintPreview* preview) {
      enabled = preview->IsCommandEnabled(PRV_CMD_PLATES_DIALOG);
      steps_ = [&](HWND) {
        shown = ShownWindowCaptioned("Marks and Sheet");
        // Without separations no dialog comes up, and the steps have nothing to press.
        if (!shown) return;
        applyShown = Visible(shown, ID::ID_APPLY);
        // Read before the box is changed, while the dialog still matches the job.
        applyEnabled = Enabled(shown, ID::ID_APPLY);
        CheckDlgButton(shown, 1017, BST_CHECKED);
        Press(shown, 1017);
        Press(shown, IDOK);
      };
      PostMessageA(host_, WM_STEPS, 0, 0);
      preview->ExecuteCommand(PRV_CMD_PLATES_DIALOG);
      steps_ = nullptr;
      preview->EndPreview(PRV_RESULT_CLOSED);
    });
    // The command is enabled in both passes; without separations it runs but opens nothing.
    EXPECT_TRUE(enabled) << separations;
    EXPECT_EQ(shown != 0, separations);
    EXPECT_EQ((job_->markFlags & MARK_DENSITY_PATCHES) != 0, separations);
    if (!separations) continue;
    EXPECT_TRUE(applyShown) << "the preview shows what Apply writes";
    EXPECT_FALSE(applyEnabled);
  }
}

}  // namespace
