// Texture fills in scripts: Edit Fill with the tiled pattern of a picture or with a library
// texture records the fill by name, and the entry played onto a second copy of the photo gives
// the same pixels; a name too long for its field, a texture the library does not hold, a
// picture that cannot be read or a tile of no size is not taken.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "automation/automation_server.h"
#include "automation/command_history.h"
#include "automation/recorded_command.h"
#include "document/commands/fill_command.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "raster/fill.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "tests/automation/variants.h"
#include "tests/tools/settings/fill_dialog/fill_dialog_fixture.h"
#include "tests/ui/shell/road/photo.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/texture_library.h"

namespace {

// One built-in texture of three numbers and two colours.
constexpr char kBuiltin[] =
    "[Libraries]\nName=Standard\nLibrary0=Standard\nCurrent=Standard\n"
    "[Standard]\nCurrent=Clouds\nTexture0=Clouds\nBase0=Clouds\n"
    "[Standard:Clouds]\n"
    "Param0=Number,Seed,0,0,0,32767,1234,1\n"
    "Param1=Number,Scale %,1,0,1,100,25,0\n"
    "Param2=Number,Detail,2,0,1,8,5,0\n"
    "Param3=RGB,Sky,0,1,0,100,20,40,90,0\n"
    "Param4=RGB,Clouds,1,1,0,100,100,100,100,0\n"
    "Step0=limtex,1,0,1,2\nStep1=limtex,3,3,4\n";

// The ids of the calls an entry holds: its own, then its sub-list's.
std::vector<DISPID> CallsOf(const CHistoryEntry* entry) {
  std::vector<DISPID> ids = {entry->DispatchId()};
  if (CRecordedCommandList* list = entry->SubList())
    for (POSITION at = list->GetHeadPosition(); at;) ids.push_back(list->GetNext(at)->DispatchId());
  return ids;
}

class TextureFillReplay : public FillDialogs {
 protected:
  void SetUp() override {
    FillDialogs::SetUp();
    const std::string builtin = (folder_ / "textures.ini").string();
    const std::string user = (folder_ / "usertex.ini").string();
    WriteBytes(builtin, std::vector<uint8_t>(kBuiltin, kBuiltin + sizeof kBuiltin - 1));
    WriteBytes(user, {});
    ASSERT_EQ(TextureLibrariesOpen(builtin.c_str(), user.c_str(), folder_.c_str()), 1);
  }
  void TearDown() override {
    TextureLibrariesInit();
    FillDialogs::TearDown();
  }

  CImageDocument* Photo(const char* name) {
    const std::string path = (folder_ / name).string();
    if (!WritePhoto(path, 64, 48)) return nullptr;
    CImageDocument* doc = Open(path, false);
    Pump();
    return doc;
  }

  // A call of the server's dispatch interface; the arguments from the last parameter to the
  // first.
  static HRESULT Call(CAutomationServer* server, DISPID id, std::vector<VARIANT> block) {
    DISPPARAMS params = {block.data(), nullptr, UINT(block.size()), 0};
    const HRESULT status = server->GetIDispatch(FALSE)->Invoke(
        id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    for (VARIANT& v : block) VariantClear(&v);
    return status;
  }
};

TEST_F(TextureFillReplay, EditFillWithATextureFillRecordsItAndPlaysBackToTheSamePixels) {
  struct Case {
    const char* name;
    int32_t kind;  // of the current fill
    DISPID recorded;
  };
  const Case cases[] = {
      {"the tiled pattern of a picture", CURRENT_FILL_PATTERN, 167},
      {"a library texture", CURRENT_FILL_TEXTURE, 166},
  };
  int n = 0;
  for (const Case& c : cases) {
    FillSettings& current = CurrentFillSettings();
    if (c.kind == CURRENT_FILL_TEXTURE) {
      TextureSelection& texture = current.Texture();
      texture = {};
      std::strcpy(texture.texture, "Clouds");
      ASSERT_EQ(TextureResolve(&texture), 1) << c.name;
    }
    current.SetKind(c.kind);
    ASSERT_EQ(current.GetKind(), c.kind) << c.name;
    ASSERT_EQ(GetCurrentFill()->kind, FILL_TEXTURE) << c.name;

    CImageDocument* doc = Photo(("first" + std::to_string(n) + ".png").c_str());
    CImageDocument* again = Photo(("again" + std::to_string(n++) + ".png").c_str());
    ASSERT_NE(doc, nullptr) << c.name;
    ASSERT_NE(again, nullptr) << c.name;
    const std::vector<uint8_t> photo = ImageBytes(doc->record->objects->bitmap);
    ASSERT_EQ(RunCommand(new CFillCommand(doc, nullptr), RUN_COMMIT), 1) << c.name;
    WaitIdle(doc);
    const std::vector<uint8_t> filled = ImageBytes(doc->record->objects->bitmap);
    ASSERT_NE(filled, photo) << c.name;

    const INT_PTR newest = doc->history->GetCount() - 1;
    const std::vector<DISPID> calls = CallsOf(doc->history->EntryAt(newest));
    EXPECT_EQ(calls, (std::vector<DISPID>{178, c.recorded, 345})) << c.name;
    // The same settings chosen anew between the two would let a fill that is not replayed
    // pass: the current fill becomes plain white meanwhile.
    const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
    current.SetColor(&white);
    CAutomationServer* server = AutoServerCreate();
    ASSERT_NE(server, nullptr);
    server->SetDocument(again);
    server->SetExternal(0);
    doc->history->Play(server->GetIDispatch(FALSE), int(newest), -1);
    server->GetIDispatch(FALSE)->Release();
    WaitIdle(again);
    EXPECT_EQ(ImageBytes(again->record->objects->bitmap), filled) << c.name;
  }
}

TEST_F(TextureFillReplay, ANameTooLongOrATextureTheLibraryLacksIsNotTaken) {
  CAutomationServer* server = AutoServerCreate();
  ASSERT_NE(server, nullptr);
  server->SetDocument(Photo("photo.png"));
  ASSERT_NE(server->GetDocument(), nullptr);
  const std::string longest(31, 'x'), tooLong(32, 'x');
  struct Case {
    const char* name;
    std::string library, texture, base;
    HRESULT status;
    uint32_t kind;
  };
  const Case cases[] = {
      {"the built-in texture", "", "Clouds", "Clouds", S_OK, FILL_TEXTURE},
      {"an unknown base", "", "Clouds", "Marble", S_OK, FILL_UNIFORM},
      {"a user library the files lack", "Mine", "Pale", "Clouds", S_OK, FILL_UNIFORM},
      {"a library name of 32 bytes", tooLong, "Clouds", "Clouds", DISP_E_EXCEPTION, FILL_UNIFORM},
      {"a texture name of 31 bytes", "", longest, "Clouds", S_OK, FILL_TEXTURE},
      {"a base name of 32 bytes", "", "Clouds", tooLong, DISP_E_EXCEPTION, FILL_UNIFORM},
  };
  for (const Case& c : cases) {
    // Each starts from a uniform fill.
    CAutomationServer::ResetFill(server->Fill());
    EXPECT_EQ(Call(server, 166, {VarText(c.base), VarText(c.texture), VarText(c.library)}),
              c.status)
        << c.name;
    EXPECT_EQ(server->Fill()->kind, c.kind) << c.name;
  }
  // A picture fill: its path, the tile's width and height, no offsets, no shift, no flags.
  struct Picture {
    const char* name;
    std::string path;
    int32_t tile;
    HRESULT status;
  };
  const Picture pictures[] = {
      {"a picture that cannot be read", (folder_ / "none.png").string(), 254000, S_OK},
      {"a tile of no width", (folder_ / "photo.png").string(), 0, DISP_E_EXCEPTION},
      {"a path of 260 bytes", std::string(260, 'x'), 254000, DISP_E_EXCEPTION},
  };
  for (const Picture& p : pictures) {
    CAutomationServer::ResetFill(server->Fill());
    std::vector<VARIANT> block(7, VarInt(0));
    block.push_back(VarInt(p.tile));
    block.push_back(VarInt(p.tile));
    block.push_back(VarText(p.path));
    EXPECT_EQ(Call(server, 167, block), p.status) << p.name;
    EXPECT_EQ(server->Fill()->kind, FILL_UNIFORM) << p.name;
  }
  server->GetIDispatch(FALSE)->Release();
}

}  // namespace
