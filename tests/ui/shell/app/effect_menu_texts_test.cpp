// The Effects menu names the effect each of its items runs: an item whose effect opens a dialog
// reads as that dialog's caption, the others as the table below; an item's status prompt, where
// it has one, gives the same name.
#include <cstring>
#include <string>

#include "document/docclass/image_document.h"
#include "effects/effect_command.h"
#include "effects/effect_dialog.h"
#include "framework/core/module_state.h"
#include "platform/resource/dialog_template.h"
#include "platform/resource/format.h"
#include "platform/resource/resource.h"
#include "platform/user/menu.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "ui/shell/document_commands.h"

namespace {

// The items whose effects open no dialog with a caption, by their row in the document's table
// of commands.
struct NamedRow {
  UINT row;
  const char* text;
};
const NamedRow WITHOUT_CAPTION[] = {
    {0, "Self Composite"},
    {1, "Desaturate"},
    {68, "Automatic Levels"},
};

// A name as the user reads it: the access-key marks and the part from the tab on dropped, and
// a trailing "...".
std::string Plain(std::string text) {
  if (const size_t tab = text.find('\t'); tab != std::string::npos) text.resize(tab);
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    plain += text[i];
  }
  if (plain.size() >= 3 && plain.compare(plain.size() - 3, 3, "...") == 0)
    plain.resize(plain.size() - 3);
  return plain;
}

// The caption of a dialog template of the resources; empty when there is none.
std::string Caption(UINT templateId) {
  const HMODULE module = AfxGetResourceHandle();
  const HRSRC found = FindResourceA(module, templateId, RT_DIALOG);
  if (!found) return {};
  DlgTemplate dialog;
  const HGLOBAL loaded = LoadResource(module, found);
  EXPECT_TRUE(DlgTemplateParse(LockResource(loaded), SizeofResource(module, found), &dialog))
      << templateId;
  return dialog.caption;
}

// The template the dialog of a made effect was asked for; it is cancelled.
UINT g_template = 0;
int NoteTemplate(CEffectCommand*, UINT templateId) {
  g_template = templateId;
  return FX_DIALOG_CANCEL;
}

using EffectMenuTexts = DocWindowTest;

TEST_F(EffectMenuTexts, EachItemNamesTheEffectItsRowRuns) {
  auto* doc = static_cast<CImageDocument*>(g_app->OpenDocRecord(TestRecord()));
  ASSERT_NE(doc, nullptr);
  const HMENU tree = LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(10221));
  ASSERT_TRUE(tree);
  // The dialogs noted and cancelled for the test's length, whatever way it ends.
  struct Runner {
    EffectDialogRunner before = EffectSetDialogRunner(NoteTemplate);
    ~Runner() { EffectSetDialogRunner(before); }
  } runner;
  for (UINT row = 0; row < CMD_ID_EFFECT_COUNT; ++row) {
    const UINT id = CMD_ID_EFFECT_FIRST + row;
    char text[256] = {};
    ASSERT_GT(GetMenuStringA(tree, id, text, sizeof text, MF_BYCOMMAND), 0) << "row " << row;
    const std::string item = Plain(text);
    // Run on the RGB squares, which every effect takes; a row that asks nothing runs at once.
    g_template = 0;
    ASSERT_EQ(DocumentCommand(doc, id, CN_COMMAND, nullptr, 0), 1) << "row " << row;
    while (doc->IsBusy()) AfxGetApp()->PumpMessage();
    const std::string caption = g_template ? Caption(g_template) : std::string();
    const NamedRow* named = nullptr;
    for (const NamedRow& r : WITHOUT_CAPTION)
      if (r.row == row) named = &r;
    if (!caption.empty()) {
      EXPECT_EQ(item, Plain(caption)) << "row " << row << ": dialog " << g_template;
      EXPECT_EQ(named, nullptr) << "row " << row << " opens a dialog but is listed without one";
    } else {
      ASSERT_NE(named, nullptr) << "row " << row << " (" << item << ") has no name to show";
      EXPECT_EQ(item, named->text) << "row " << row;
    }
    char prompt[512] = {};
    if (LoadStringA(AfxGetResourceHandle(), id, prompt, sizeof prompt) > 0) {
      const char* name = std::strchr(prompt, '\n');
      ASSERT_NE(name, nullptr) << "row " << row << ": " << prompt;
      EXPECT_EQ(item, name + 1) << "row " << row << ": the status prompt";
    }
  }
  DestroyMenu(tree);
}

}  // namespace
