// The about box over the program's resource module: its texts, the registration texts edited
// from it, and the credits window a double click opens.
#include "foundation/ui/about_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/res_module.h"
#include "foundation/ui/credits.h"
#include "platform/base/msgbox_codes.h"
#include "platform/user/dialog.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "tests/foundation/env_fixture.h"
#include "tests/foundation/ui/ui_fixture.h"

namespace {

constexpr UINT WM_STEPS = WM_APP + 40;
constexpr UINT ABOUT_NOTICE = 20624;  // to the owner, with the box and its help context

std::string Text(HWND dialog, int id) {
  char text[1024] = "";
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

std::string Caption(HWND window) {
  char text[256] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

class AboutBox : public UiHost {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(scratch_.File("config"));
    InstForget();
    UiHost::SetUp();
    previousResources_ = AfxGetResourceHandle();
    AfxSetResourceHandle(g_resModule);
    // Each window the steps wait for announces itself to the host; the next step runs from
    // the host's queue, inside the modal loop of that window.
    log.handler = [this](HWND window, UINT message, WPARAM, LPARAM lParam, LRESULT*) {
      if (window != host) return false;
      if (message == ABOUT_NOTICE) {
        notices_.push_back(lParam);
        if (lParam) PostMessageA(host, WM_STEPS, 0, 0);
      } else if (message == WM_STEPS && !steps_.empty()) {
        auto step = std::move(steps_.front());
        steps_.erase(steps_.begin());
        step(GetActiveWindow());
      }
      return false;
    };
  }
  void TearDown() override {
    AfxSetResourceHandle(previousResources_);
    UiHost::TearDown();
    InstForget();
  }
  // The descriptor the shell's Help > About gives.
  ProductInfo Info() const {
    return {host, 0, 10100, g_resModule, 203, 10100, 200, 201, 202, 204, 2};
  }

  ScratchFolder scratch_;
  ScopedEnv config_{"XDG_CONFIG_HOME", scratch_.File("config")};
  std::vector<std::function<void(HWND)>> steps_;
  std::vector<LPARAM> notices_;
  HINSTANCE previousResources_ = 0;
};

TEST_F(AboutBox, ShowsTheProgramsTextsAndOkClosesIt) {
  struct Shown {
    std::string caption, name, version, lines, notice, freeSpace;
    RECT frame = {}, linesRect = {}, freeSpaceRect = {};
    bool noticeShown = false, freeTextShown = true, moreShown = true;
  } shown;
  steps_.push_back([&](HWND about) {
    shown.caption = Caption(about);
    shown.name = Text(about, 102);
    shown.version = Text(about, 103);
    shown.lines = Text(about, 104);
    shown.notice = Text(about, 107);
    shown.freeSpace = Text(about, 109);
    GetWindowRect(GetDlgItem(about, 101), &shown.frame);
    GetWindowRect(GetDlgItem(about, 104), &shown.linesRect);
    GetWindowRect(GetDlgItem(about, 109), &shown.freeSpaceRect);
    shown.noticeShown = IsWindowVisible(GetDlgItem(about, 107));
    shown.freeTextShown = IsWindowVisible(GetDlgItem(about, 108));
    shown.moreShown = IsWindowVisible(GetDlgItem(about, 110));
    SendMessageA(about, WM_COMMAND, IDOK, 0);
  });
  const ProductInfo info = Info();
  EXPECT_EQ(AboutBoxRun(&info), 1);
  EXPECT_EQ(shown.caption, "About Limner");
  EXPECT_EQ(shown.name, "Limner");
  EXPECT_EQ(shown.version, "Version 1.0");
  EXPECT_NE(shown.lines.find("replays from a recorded script.\nCopyright the Limner developers."), std::string::npos)
      << shown.lines;
  // The lines take the height of their text; the frame round them grows and what is below moves.
  EXPECT_LE(shown.linesRect.bottom, shown.frame.bottom);
  EXPECT_GT(shown.freeSpaceRect.top, shown.frame.bottom);
  EXPECT_TRUE(shown.noticeShown);
  EXPECT_EQ(shown.notice, "Raster image editor");
  EXPECT_FALSE(shown.freeTextShown) << "no free text: hidden";
  EXPECT_FALSE(shown.moreShown) << "no secondary dialog: no button for it";
  EXPECT_EQ(shown.freeSpace.rfind("Free disk space: ", 0), 0u) << shown.freeSpace;
  EXPECT_EQ(shown.freeSpace.substr(shown.freeSpace.size() - 7), " KB (/)") << shown.freeSpace;
  ASSERT_FALSE(notices_.empty());
  EXPECT_EQ(notices_.front(), ABOUT_TEMPLATE);
  EXPECT_EQ(notices_.back(), 0) << "the box tells its owner it is gone";
}

TEST_F(AboutBox, TheRegistrationTextsAreEditedInTheBox) {
  std::string before, after, cancelled;
  steps_.push_back([&](HWND about) {
    before = Text(about, 106);
    PostMessageA(host, WM_STEPS, 0, 0);
    SendMessageA(about, WM_COMMAND, 111, 0);  // the registration dialog runs here
    after = Text(about, 106);
    PostMessageA(host, WM_STEPS, 0, 0);
    SendMessageA(about, WM_COMMAND, 111, 0);
    cancelled = Text(about, 106);
    SendMessageA(about, WM_COMMAND, IDOK, 0);
  });
  steps_.push_back([&](HWND registration) {
    EXPECT_EQ(Caption(registration), "Registration");
    SetDlgItemTextA(registration, 100, "Ann Painter");
    SetDlgItemTextA(registration, 101, "Works");
    SendMessageA(registration, WM_COMMAND, IDOK, 0);
  });
  steps_.push_back([&](HWND registration) {
    EXPECT_EQ(Text(registration, 100), "Ann Painter") << "the dialog starts from the stored texts";
    SetDlgItemTextA(registration, 100, "Bob");
    SendMessageA(registration, WM_COMMAND, IDCANCEL, 0);
  });
  const ProductInfo info = Info();
  AboutBoxRun(&info);
  EXPECT_NE(before.find("unregistered"), std::string::npos) << before;
  EXPECT_NE(after.find("Licensed to Ann Painter\nWorks"), std::string::npos) << after;
  EXPECT_EQ(cancelled, after) << "Cancel keeps the texts";
}

TEST_F(AboutBox, ADoubleClickOnThePictureRunsTheCreditsUntilOk) {
  struct Credits {
    std::string aboutCaption;
    RECT rect = {};
    RECT screen = {};
    bool topmost = false;
    int lines = 0;
    std::string first;
  } credits;
  steps_.push_back([&](HWND about) {
    // A point of the picture's frame that no other control covers.
    RECT frame;
    GetWindowRect(GetDlgItem(about, 101), &frame);
    POINT p = {frame.right - 4, frame.bottom - 4};
    ScreenToClient(about, &p);
    PostMessageA(host, WM_STEPS, 0, 0);
    SendMessageA(about, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  });
  steps_.push_back([&](HWND window) {
    credits.aboutCaption = Caption(window);
    GetWindowRect(window, &credits.rect);
    GetClientRect(window, &credits.screen);
    MapWindowPoints(window, 0, reinterpret_cast<POINT*>(&credits.screen), 2);
    credits.topmost = (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    credits.lines = CreditsLineCount();
    int length = 0;
    const char* line = CreditsLine(0, &length);
    credits.first.assign(line, size_t(length));
    SendMessageA(window, WM_COMMAND, IDOK, 0);
  });
  const ProductInfo info = Info();
  EXPECT_EQ(AboutBoxRun(&info), 1);
  EXPECT_EQ(credits.aboutCaption.find("About"), std::string::npos) << "the about box closed first";
  EXPECT_EQ(credits.screen.left, 0);
  EXPECT_EQ(credits.screen.top, 0);
  EXPECT_EQ(credits.screen.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(credits.screen.bottom, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_TRUE(credits.topmost);
  EXPECT_EQ(credits.lines, 12);
  EXPECT_EQ(credits.first, "Limner");
  EXPECT_EQ(CreditsLineCount(), 0) << "the text is freed with the window";
}

TEST(Credits, TheLineTableCutsTheTextAtItsLineBreaks) {
  ASSERT_EQ(CreditsLoadText(), 1);
  ASSERT_EQ(CreditsLineCount(), 12);
  int length = 0;
  const char* last = CreditsLine(11, &length);
  EXPECT_EQ(std::string(last, size_t(length)), "Thank you for painting with Limner");
  EXPECT_STREQ(CreditsLine(12, &length), "");
  EXPECT_EQ(length, 0);
  EXPECT_STREQ(CreditsLine(-1, &length), "");
}

}  // namespace
