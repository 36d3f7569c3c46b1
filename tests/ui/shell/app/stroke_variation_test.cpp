// The pen-pressure panel of Tools > Pen Pressure: its settings to the tool state and back, the
// preset library file (adding, listing, choosing, deleting, protected presets, values held to
// their limits), the last preset remembered, the command's check mark, and a stroke painted
// with the pen's pressure changing the size against one with the setting off.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/docclass/image_document.h"
#include "document/tool_ids.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/controls/controls.h"
#include "platform/profile/profile.h"
#include "platform/user/messages.h"
#include "raster/image.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/tool_road.h"
#include "tools/stroke_tool.h"
#include "tools/tool_settings.h"
#include "ui/shell/accessors.h"
#include "ui/shell/app_commands.h"
#include "ui/shell/stroke_variation_panel.h"
#include "ui/shell/tools.h"

namespace fs = std::filesystem;

namespace {

const ColorRec kWhite = ClrPlain(CLR_RGB, 255, 255, 255, 0);

// The panel's boxes, answered in order (OK once the answers are used up).
std::vector<std::string> g_asked;
std::vector<int> g_answers;

int AnswerBox(HWND, LPCSTR text, LPCSTR, UINT) {
  g_asked.emplace_back(text ? text : "");
  if (g_answers.empty()) return IDOK;
  const int answer = g_answers.front();
  g_answers.erase(g_answers.begin());
  return answer;
}

class StrokeVariationTest : public ClockedToolRoad {
 protected:
  void SetUp() override {
    ClockedToolRoad::SetUp();
    g_asked.clear();
    g_answers.clear();
    previousBox_ = ReportSetMessageBox(AnswerBox);
    KeyStepsMoveTheClock() = true;  // the name prompt's steps run on the fixture's clock
  }
  void TearDown() override {
    KeyStepsMoveTheClock() = false;
    ReportSetMessageBox(previousBox_);
    ClockedToolRoad::TearDown();
  }
  CStrokeVariationDlg* Panel() { return app_->m_strokeVariationDlg; }
  CStrokeVariationDlg* OpenPanel() {
    SendFrameCommand(ID_APP_STROKE_VARIATION);
    Pump();
    EXPECT_TRUE(Panel() && Panel()->open);
    return Panel();
  }
  HWND Item(int id) { return GetDlgItem(Panel()->m_hWnd, id); }
  void Click(int id) {
    SendMessageA(Panel()->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(Item(id)));
    Pump();
  }
  void Choose(int list, int entry) {
    SendMessageA(Item(list), CB_SETCURSEL, WPARAM(entry), 0);
    SendMessageA(Panel()->m_hWnd, WM_COMMAND, MAKEWPARAM(list, CBN_SELCHANGE), LPARAM(Item(list)));
    Pump();
  }
  // A click on the grid's cell, as the user gives it.
  void ClickCell(int column, int row) {
    CGridWnd& grid = *Panel()->grid;
    RECT r;
    ASSERT_TRUE(grid.GetCellRect(column, row, &r));
    POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(grid.m_hWnd, &p);
    HeadlessClockAdvance(1000);  // never a double click
    HeadlessClick(p.x, p.y);
    Pump();
  }
  // The amount typed into the row's cell and taken with Return.
  void TypeAmount(int row, const char* text) {
    ClickCell(1, row);
    CWnd* field = Panel()->grid->GetColumnEditor(1);
    ASSERT_TRUE(field && IsWindowVisible(field->m_hWnd));
    SendMessageA(GetDlgItem(field->m_hWnd, 1), EM_SETSEL, 0, -1);
    HeadlessType(text);
    HeadlessPress(VK_RETURN);
    Pump();
  }
  double Amount(int row) { return Panel()->grid->GetCellValue(1, row); }
  bool On(int row) { return Panel()->grid->GetCellValue(0, row) != 0; }
  bool Enabled(int id) { return IsWindowEnabled(Item(id)) != 0; }
  std::string Text(int id) {
    char text[64] = "";
    GetWindowTextA(Item(id), text, sizeof text);
    return text;
  }
  std::vector<std::string> Listed() {
    std::vector<std::string> names;
    const int n = int(SendMessageA(Item(SVD_PRESETS), CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char text[64] = "";
      SendMessageA(Item(SVD_PRESETS), CB_GETLBTEXT, WPARAM(i), LPARAM(text));
      names.push_back(text);
    }
    return names;
  }
  // Save, the name typed over the one proposed and taken; `then` the steps after it.
  void SaveAs(const char* name, std::vector<KeyStep> then = {}) {
    std::vector<KeyStep> steps = {WaitFor("Save Preset"), Type(name), Press(VK_RETURN)};
    steps.insert(steps.end(), then.begin(), then.end());
    Steps(steps);
    Click(SVD_SAVE);
  }
  std::string Library() { return (folder_ / "presets.ini").string(); }

  ReportMessageBoxProc previousBox_ = nullptr;
};

StrokeVariation Preset(double first, uint32_t flags, int32_t tool) {
  StrokeVariation v = StrokeVariationReset();
  v.values[0] = first;
  v.values[4] = -50;
  v.flags = flags;
  v.toolId = tool;
  return v;
}

// Rows 4 and 5 scale between the panel's percent and the state's -255..255, rounded half away
// from zero; the other rows are truncated toward zero.
TEST_F(StrokeVariationTest, SettingsScaleAndTruncateIntoTheToolState) {
  struct Case {
    int row;
    double panel;
    int stored;
  };
  const Case toState[] = {{4, 100, 255}, {4, -100, -255}, {5, -50, -128}, {5, 1, 3},
                          {0, 12.7, 12}, {0, -12.7, -12}, {3, -360, -360}, {8, 99.9, 99}};
  for (const Case& c : toState) {
    StrokeVariation v = StrokeVariationReset();
    v.values[c.row] = c.panel;
    ToolState state = {};
    StrokeVariationToState(v, &state);
    EXPECT_EQ(state.pressureAmounts[c.row], c.stored) << c.row << " " << c.panel;
  }
  const Case fromState[] = {{4, -50, -128}, {4, -50, -127}, {5, 100, 255}, {5, 1, 2}, {0, 299, 299}};
  for (const Case& c : fromState) {
    ToolState state = {};
    state.pressureAmounts[c.row] = c.stored;
    state.pressureFlags = 0x21;
    state.hookTool = 34526;
    const StrokeVariation v = StrokeVariationFromState(state);
    EXPECT_EQ(v.values[c.row], c.panel) << c.stored;
    EXPECT_EQ(v.flags, 0x21u);
    EXPECT_EQ(v.toolId, 34526);
  }
}

TEST_F(StrokeVariationTest, NamesThatASectionCannotHoldAreRefused) {
  const struct {
    const char* name;
    bool valid;
  } cases[] = {
      {"Soft", true},
      {"Twenty-nine characters long!!", true},
      {"Thirty characters long, or so.", false},
      {"", false},
      {"a]b", false},
      {"a=b", false},
      {"[head", false},
      {";note", false},
      {"tab\there", false},
      {"presets", false},  // the index section, whatever the case
  };
  for (const auto& c : cases) EXPECT_EQ(StrokeVariationNameValid(c.name), c.valid) << c.name;
}

TEST_F(StrokeVariationTest, TheLibraryAddsListsReadsAndDeletesPresets) {
  const std::string path = Library();
  ASSERT_TRUE(StrokeLibraryOpen(path));
  EXPECT_TRUE(fs::exists(path));
  EXPECT_TRUE(StrokeLibraryNames(path).empty());
  const char* names[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    int index = -1;
    ASSERT_TRUE(StrokeLibraryAdd(path, names[i], &index));
    EXPECT_EQ(index, i);
    ASSERT_TRUE(StrokeLibraryWrite(path, names[i], index, Preset(10 * (i + 1), 1u << i, 34526)));
  }
  // Written only under the name the index holds there.
  EXPECT_FALSE(StrokeLibraryWrite(path, "C", 0, Preset(1, 0, 34526)));
  EXPECT_EQ(StrokeLibraryNames(path), (std::vector<std::string>{"A", "B", "C"}));
  const StrokeVariation b = StrokeLibraryRead(path, "B");
  EXPECT_EQ(b.values[0], 20);
  EXPECT_EQ(b.values[4], -50);
  EXPECT_EQ(b.flags, 2u);
  EXPECT_EQ(b.toolId, 34526);

  // B goes: A stays at 0, C moves to 1, the count is 2 and C keeps its settings.
  ASSERT_TRUE(StrokeLibraryDelete(path, 1));
  EXPECT_EQ(StrokeLibraryNames(path), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(GetPrivateProfileIntA("Presets", "Count", -1, path.c_str()), 2u);
  EXPECT_EQ(StrokeLibraryRead(path, "C").values[0], 30);
  char left[8] = "";
  EXPECT_EQ(GetPrivateProfileStringA("B", "Pressure1", "", left, sizeof left, path.c_str()), 0u);
  EXPECT_FALSE(StrokeLibraryDelete(path, 2));

  // A protected preset stays, the file as it was.
  WritePrivateProfileStringA("A", "Protected", "1", path.c_str());
  std::ifstream before(path);
  const std::string kept((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(StrokeLibraryProtected(path, "A"));
  EXPECT_FALSE(StrokeLibraryDelete(path, 0));
  std::ifstream after(path);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), kept);
}

// What a library written by hand holds is read within the panel's limits.
TEST_F(StrokeVariationTest, ValuesReadFromTheLibraryAreHeldToTheirLimits) {
  const std::string path = Library();
  std::ofstream(path) << "[Presets]\nCount=99999999\nCustom0=Wild\n"
                         "[Wild]\nPressureFlags=-1\nPressure1=5000\nPressure4=-999\n"
                         "Pressure5=77\n";
  const std::vector<std::string> names = StrokeLibraryNames(path);
  EXPECT_EQ(names.size(), size_t(SV_PRESET_MAX));
  EXPECT_EQ(names[0], "Wild");
  const StrokeVariation v = StrokeLibraryRead(path, "Wild");
  EXPECT_EQ(v.values[0], 299);
  EXPECT_EQ(v.values[3], -360);
  EXPECT_EQ(v.values[4], 77);
  EXPECT_EQ(v.flags, 0x1FFu);
  EXPECT_EQ(v.toolId, TOOL_HOOK_DEFAULT) << "no tool key: the eraser";
  std::ofstream(path) << "[Presets]\nCount=-4\n";
  EXPECT_TRUE(StrokeLibraryNames(path).empty());
  // A library past its size takes no more presets.
  std::ofstream(path) << "[Presets]\nCount=0\n;" << std::string(32000, 'x') << "\n";
  EXPECT_TRUE(StrokeLibraryFull(path));
}

TEST_F(StrokeVariationTest, TheCommandMakesThePanelOnceAndChecksItWhileOpen) {
  NotedState state = UpdatedState(ID_APP_STROKE_VARIATION);
  EXPECT_EQ(state.enabled, 1);
  EXPECT_EQ(state.checked, 0);
  CStrokeVariationDlg* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(GetParent(panel->m_hWnd), g_hwndMain) << "owned by the main window";
  state = UpdatedState(ID_APP_STROKE_VARIATION);
  EXPECT_EQ(state.checked, 1);
  EXPECT_EQ(state.enabled, 0);
  EXPECT_FALSE(Enabled(SVD_APPLY));
  SendMessageA(panel->m_hWnd, WM_CLOSE, 0, 0);
  Pump();
  EXPECT_EQ(panel->open, 0);
  EXPECT_EQ(panel->m_hWnd, HWND(0));
  EXPECT_EQ(UpdatedState(ID_APP_STROKE_VARIATION).checked, 0);
  EXPECT_EQ(OpenPanel(), panel) << "the same panel shown again";
}

// Every row's switch and amount, and the tool of the pen's other end, go to the tool state with
// Apply and come back when the panel opens again.
TEST_F(StrokeVariationTest, EachSettingReachesTheToolStateAndComesBack) {
  OpenPanel();
  const char* typed[SV_ROWS] = {"250", "-80", "40", "-300", "100", "-50", "7", "-100", "60"};
  const int stored[SV_ROWS] = {250, -80, 40, -300, 255, -128, 7, -100, 60};
  for (int row = 0; row < SV_ROWS; ++row) {
    ClickCell(0, row);
    TypeAmount(row, typed[row]);
    EXPECT_TRUE(On(row)) << row;
    EXPECT_EQ(Amount(row), std::atof(typed[row])) << row;
  }
  // A value past the row's limit is held to it.
  TypeAmount(2, "150");
  EXPECT_EQ(Amount(2), 100);
  TypeAmount(2, "40");
  EXPECT_TRUE(Enabled(SVD_APPLY));
  Choose(SVD_TOOLS, int(SendMessageA(Item(SVD_TOOLS), CB_FINDSTRINGEXACT, WPARAM(-1),
                                     LPARAM("Paint Brush"))));
  Click(SVD_APPLY);
  EXPECT_FALSE(Enabled(SVD_APPLY));
  ToolState* s = GetToolState();
  for (int row = 0; row < SV_ROWS; ++row) EXPECT_EQ(s->pressureAmounts[row], stored[row]) << row;
  EXPECT_EQ(s->pressureFlags, 0x1FF);
  EXPECT_EQ(s->hookTool, 34526);
  // Kept in the settings file, as the next start reads it.
  ToolState read = {};
  ToolDefaultsLoad(&read);
  EXPECT_EQ(read.pressureAmounts[5], -128);
  EXPECT_EQ(read.hookTool, 34526);

  SendMessageA(Panel()->m_hWnd, WM_CLOSE, 0, 0);
  Pump();
  EXPECT_TRUE(g_asked.empty()) << "nothing left to apply";
  s->pressureAmounts[4] = -128;
  s->pressureFlags = 0x10;
  s->hookTool = TOOL_ERASER;
  OpenPanel();
  EXPECT_EQ(Amount(4), -50);
  EXPECT_EQ(Amount(0), 250);
  for (int row = 0; row < SV_ROWS; ++row) EXPECT_EQ(On(row), row == 4) << row;
  EXPECT_EQ(Text(SVD_TOOLS), "Eraser");

  // Closing with changes not applied asks, and Yes applies them.
  ClickCell(0, 0);
  g_answers = {IDYES};
  SendMessageA(Panel()->m_hWnd, WM_CLOSE, 0, 0);
  Pump();
  ASSERT_EQ(g_asked, (std::vector<std::string>{ResLoadString(1361)}));
  EXPECT_EQ(s->pressureFlags, 0x11);
}

TEST_F(StrokeVariationTest, PresetsAreSavedChosenRememberedAndDeleted) {
  OpenPanel();
  CStrokeVariationDlg* panel = Panel();
  const std::string library = panel->libraryPath;
  EXPECT_TRUE(fs::exists(library)) << "made when the panel is built";
  EXPECT_EQ(Text(SVD_PRESETS), "Custom");

  ClickCell(0, 0);
  TypeAmount(0, "80");
  SaveAs("Soft");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Soft"}));
  EXPECT_EQ(panel->presetName, "Soft");
  EXPECT_FALSE(Enabled(SVD_SAVE));
  EXPECT_EQ(StrokeLibraryRead(library, "Soft").values[0], 80);

  // A change makes the settings unnamed again; a second preset.
  ClickCell(0, 1);
  EXPECT_EQ(Text(SVD_PRESETS), "Custom");
  EXPECT_TRUE(Enabled(SVD_SAVE));
  TypeAmount(1, "-30");
  SaveAs("Hard");
  EXPECT_EQ(StrokeLibraryNames(library), (std::vector<std::string>{"Soft", "Hard"}));

  // The unnamed text is refused and the prompt comes again; an existing name answered No asks
  // again with that name, Yes replaces the preset.
  std::string second;
  g_answers = {IDOK, IDNO, IDYES};
  TypeAmount(2, "5");
  SaveAs("Custom", {WaitFor("Save Preset"),
                    [&](HWND prompt) {
                      char text[64] = "";
                      GetDlgItemTextA(prompt, SVD_NAME, text, sizeof text);
                      second = text;
                    },
                    Type("Soft"), Press(VK_RETURN), WaitFor("Save Preset"), Press(VK_RETURN)});
  ASSERT_EQ(g_asked, (std::vector<std::string>{ResLoadString(2085), ResLoadString(1360),
                                                ResLoadString(1360)}));
  EXPECT_EQ(second, "Custom");
  EXPECT_EQ(StrokeLibraryRead(library, "Soft").values[2], 5);
  EXPECT_EQ(StrokeLibraryNames(library).size(), 2u);

  // Choosing a preset loads it; Apply remembers its name for the next opening.
  Choose(SVD_PRESETS, int(SendMessageA(Item(SVD_PRESETS), CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("Hard"))));
  EXPECT_EQ(Amount(1), -30);
  EXPECT_EQ(Amount(2), 0);
  EXPECT_TRUE(On(1));
  EXPECT_TRUE(Enabled(SVD_APPLY));
  EXPECT_FALSE(Enabled(SVD_SAVE));
  Click(SVD_APPLY);
  EXPECT_EQ(StrokeVariationLastPreset(), "Hard");
  EXPECT_EQ(GetToolState()->pressureAmounts[1], -30);
  SendMessageA(panel->m_hWnd, WM_CLOSE, 0, 0);
  Pump();
  OpenPanel();
  EXPECT_EQ(Text(SVD_PRESETS), "Hard");
  EXPECT_FALSE(Enabled(SVD_SAVE));

  // Deleting the chosen preset takes it from the file and the list and loads the first left.
  SendMessageA(panel->m_hWnd, WM_COMMAND, SVD_CMD_DELETE, 0);
  Pump();
  EXPECT_EQ(StrokeLibraryNames(library), (std::vector<std::string>{"Soft"}));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Soft"}));
  EXPECT_EQ(panel->presetName, "Soft");
  EXPECT_EQ(Amount(0), 80);
  // A protected one stays in both.
  WritePrivateProfileStringA("Soft", "Protected", "1", library.c_str());
  SendMessageA(panel->m_hWnd, WM_COMMAND, SVD_CMD_DELETE, 0);
  Pump();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Soft"}));
  EXPECT_EQ(StrokeLibraryNames(library), (std::vector<std::string>{"Soft"}));
  // Delete All, answered Yes, leaves only the protected one.
  SaveAs("Gone");
  g_asked.clear();
  g_answers = {IDYES};
  SendMessageA(panel->m_hWnd, WM_COMMAND, SVD_CMD_DELETE_ALL, 0);
  Pump();
  EXPECT_EQ(g_asked, (std::vector<std::string>{ResLoadString(1362)}));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Soft"}));
  EXPECT_EQ(StrokeLibraryNames(library), (std::vector<std::string>{"Soft"}));
  // Reset: everything off and 0, the eraser, unnamed.
  SendMessageA(panel->m_hWnd, WM_COMMAND, SVD_CMD_RESET, 0);
  Pump();
  EXPECT_EQ(Amount(0), 0);
  EXPECT_FALSE(On(0));
  EXPECT_EQ(Text(SVD_TOOLS), "Eraser");
  EXPECT_EQ(Text(SVD_PRESETS), "Custom");
}

// The same pen stroke with the size following the pressure and with that row off.
TEST_F(StrokeVariationTest, AStrokeWithTheSizeOnFollowsThePensPressure) {
  std::vector<uint8_t> painted[2];
  for (int on = 0; on < 2; ++on) {
    Open(120, 80, kWhite);
    app_->SelectTool(34526);
    ToolState* s = GetToolState();
    RoundNib(s, 6, 0);
    s->nib.transparency = 0;
    RefreshCurrentTool();
    OpenPanel();
    TypeAmount(0, "200");
    if (on) ClickCell(0, 0);
    Click(SVD_APPLY);
    SendMessageA(Panel()->m_hWnd, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_EQ(s->pressureFlags & 1, on);
    const int pressures[] = {1000, 4000, 7000, 10000, 10000, 8000};
    MoveTo(20, 40);
    Button(BB_LEFT, true);
    for (int i = 0; i < 6; ++i) {
      view_->m_penSeen = 1;
      view_->m_penPressure = pressures[i];
      MoveTo(20 + 14 * (i + 1), 40);
      HeadlessClockAdvance(20);
      Pump();
    }
    Button(BB_LEFT, false);
    const ImageHeader* base = app_->GetActiveDocument()->record->objects->bitmap;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 120; ++x) painted[on].push_back(ImgPixelAddress(base, x, y)[0]);
  }
  auto count = [](const std::vector<uint8_t>& pixels) {
    size_t n = 0;
    for (uint8_t p : pixels) n += p < 128;
    return n;
  };
  EXPECT_GT(count(painted[0]), 0u);
  EXPECT_GT(count(painted[1]), count(painted[0]) * 3 / 2) << "a wider stroke where the pen pressed";
}

}  // namespace
