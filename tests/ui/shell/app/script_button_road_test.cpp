// A script button on the main road: a script of the script folder put on the standard toolbar
// as a script button runs on the active image when the button is clicked, its edit undone and
// redone as the script's commands are.
#include <filesystem>
#include <string>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/command_history.h"
#include "automation/dispatch_ids.h"
#include "automation/recorded_file.h"
#include "automation/script_files.h"
#include "automation/script_header.h"
#include "document/docclass/image_document.h"
#include "framework/doc/frame.h"
#include "platform/backend/headless/headless.h"
#include "tests/automation/variants.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "tools/settings/toolbox.h"
#include "ui/frame/toolbars/script_button.h"
#include "ui/frame/toolbars/toolbar_edit.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "ui/menus/command_providers.h"
#include "ui/menus/ui_record.h"

namespace {

namespace fs = std::filesystem;

// The configured script folder's provider.
CCommandRecordBase* ScriptFolder() {
  // Walks the providers in table order and returns the first whose dynamic type is
  // CCommandRecordBase. With no table, or no such provider, the result is null, which the caller
  // has to check.
  UserCommandTable* table = UiGetUserCommands();
  if (table == nullptr) return nullptr;
  size_t position = table->GetFirstProvider();
  while (CCommandProvider* provider = table->GetNextProvider(position))
    if (auto* folder = dynamic_cast<CCommandRecordBase*>(provider)) return folder;
  return nullptr;
}

TEST_F(MainRoad, AScriptButtonRunsItsScriptOnTheActiveImageUndoably) {
  ASSERT_TRUE(Start(WritePhoto(64, 48)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  // Kept as a copy so that the image after the click and after the undo can be compared with it
  // byte for byte.
  const std::vector<uint8_t> photo = BasePixels(doc->record);

  // A blur of radius 2 in the script folder, as its script text.
  CCommandRecordBase* folder = ScriptFolder();
  ASSERT_NE(folder, nullptr);
  // The file name is appended to m_folder as it stands, so the folder string has to be non-empty
  // and end in a separator.
  ASSERT_FALSE(folder->m_folder.empty());
  fs::create_directories(folder->m_folder);
  CCommandHistory script(AutoMethodTypeInfo(), SCRIPT_NAME);
  // DISPPARAMS holds arguments last first: 100 is the call's first argument and 2 its second.
  VARIANT args[2] = {VarInt(2), VarInt(100)};
  DISPPARAMS params = {args, nullptr, 2, 0};
  // Invoked on the separate history, not the document's, so the call becomes the script's content.
  script.Invoke(AUTO_ID_WINDOW_EFFECT_12151, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr,
                nullptr, nullptr);
  ASSERT_EQ(ScriptTextFileWrite(&script, (folder->m_folder + "blur.lsc").c_str(), "Blurs"),
            RECFILE_OK);

  auto* frame = static_cast<CFrameWnd*>(app_->m_pMainWnd);
  CAppToolbar* bar = FindBarById(BAR_STANDARD, frame);
  ASSERT_NE(bar, nullptr);
  auto* button = dynamic_cast<CScriptButtonItem*>(
      ToolbarAddButton(bar, 0x7FFFFFFF, SCRIPT_BUTTON_KIND, true));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->SetScript(folder->GetName(), "Blur", 1023, 4), 0u);
  // Laid out before GetRect below, so that the click lands where the new button really is.
  bar->RelayoutBar();
  frame->RecalcLayout();
  WaitIdle();
  ASSERT_TRUE(button->IsEnabled());

  RECT r;
  button->GetRect(&r, SIDE_OWN);
  POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  // The rectangle is in the bar's client coordinates, while the simulated mouse takes screen ones.
  bar->ClientToScreen(&centre);
  HeadlessMouseMove(centre.x, centre.y);
  HeadlessButton(BB_LEFT, true);
  HeadlessButton(BB_LEFT, false);
  WaitIdle();
  EXPECT_TRUE(g_boxes.empty()) << (g_boxes.empty() ? "" : g_boxes.front());
  const std::vector<uint8_t> blurred = BasePixels(doc->record);
  EXPECT_NE(blurred, photo);
  // The newest entry sits at count minus one. It must carry the blur's own dispatch id, the one
  // written to the script.
  CHistoryEntry* entry = doc->history->EntryAt(doc->history->GetCount() - 1);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->DispatchId(), AUTO_ID_WINDOW_EFFECT_12151);

  // A single undo has to take back the whole script run.
  CtrlKey('Z');
  WaitIdle();
  EXPECT_EQ(BasePixels(doc->record), photo);
  CtrlKey('Y');
  WaitIdle();
  EXPECT_EQ(BasePixels(doc->record), blurred);
}

}  // namespace
