/*
 * Applies effects that combine the document with a second picture read from a file. Folder and
 * name come from the settings, the dialog or a script; LoadImageFile imports the file they name
 * and TakePicture converts and keeps the result. The derived BeginApply then builds the engine's
 * description from the values and that picture, so a picture has to be loaded before it runs.
 * Commit records the path and the values in an order that the automation methods read back.
 */
#include "effects/image_file_effects.h"

#include <cstdio>
#include <cstring>

#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "document/docclass/image_document.h"
#include "effects/effect_files.h"
#include "effects/engine/picture_effects.h"
#include "foundation/file_path.h"
#include "foundation/install.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "io/filter/filter_api.h"
#include "io/import/import_run.h"
#include "platform/kernel/files.h"
#include "raster/convert/convert.h"
#include "raster/draw_context.h"
#include "raster/image.h"

IMPLEMENT_DYNAMIC(CImageFileEffect, CSourceEffectCommand)
IMPLEMENT_DYNAMIC(CEffect12170, CImageFileEffect)
IMPLEMENT_DYNAMIC(CEffect12139, CImageFileEffect)

namespace {

constexpr UINT STR_NO_PICTURE = 2023;  // the file gave no picture
constexpr UINT STR_NO_MEMORY = 2001;
constexpr UINT STR_NOT_CHOSEN = 37160;  // ID_STR_PICTURE_NOT_CHOSEN: no file to load
// The request bit of the image-file effects.
constexpr uint32_t FRQ_EFFECT_PICTURE = 0x800000;

// Parameters stand in the order of the class's enum, because value[i] is paired with params[i]
// when defaults, loading and saving run: the fourth entry belongs to value[D].
const ImageFileRow ROW_12170 = {
    7926, 12170, FX_TYPES_PIXELS, 5, 2542, 2543, 7897, 7898, 6,
    {{2544, 100, 0, 100}, {2545, 0, -100, 100}, {2546, 0, -100, 100}, {2547, 100, 0, 200},
     {2548, 0, 0, 100}, {2549, 0, 0, 2}}};
const ImageFileRow ROW_12139 = {
    7929, 12139, FX_TYPES_WITH_PALETTE, 6, 2550, 2551, 7872, 7873, 4,
    {{2552, 10, 0, 100}, {2553, 10, 0, 100}, {2554, 0, 0, 1}, {2555, 0, 0, 1}}};

// A text copied whole into a MAX_PATH field; false, the field untouched, when it does not fit.
bool CopyField(char* field, const std::string& text) {
  // The terminator needs a place too: with MAX_PATH at 260, a text of 259 characters fits and one
  // of 260 is refused.
  if (text.size() >= MAX_PATH) return false;
  std::memcpy(field, text.c_str(), text.size() + 1);
  return true;
}

std::string InstallSubfolder(UINT folderText) {
  char install[MAX_PATH] = {};
  InstCopyInstallDir(install, MAX_PATH);
  std::string folder = install;
  // A separator is added only when the installation folder lacks one, so C:\App becomes C:\App/
  // before the folder text. File names are later appended directly, so the folder text must bring
  // its own closing separator.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  folder += ResLoadString(folderText);
  return folder.size() < MAX_PATH ? folder : std::string();
}

// The message of a string with the file's path in its place; made without allocating, as it
// also tells of memory that ran out.
void ShowFileMessage(UINT textId, const char* folder, const char* name) {
  char path[2 * MAX_PATH];
  std::snprintf(path, sizeof path, "%s%s", folder, name);
  char text[3 * MAX_PATH];
  std::snprintf(text, sizeof text, ResLoadString(textId), path);
  FrameError(text);
}

void RecordCall(CImageDocument* document, DISPID id, const std::string& path, const int32_t* v,
            int count) {
  CRecordingDriver* driver = &document->recorder;
  // The argument list is variadic, so the type string must match the values passed one for one.
  // Any count other than 6 reads exactly four values from v.
  if (count == 6) {
    AutoInvoke(driver, id, DISPATCH_METHOD, VT_EMPTY, nullptr,
               VTS_PSTR VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, path.c_str(), v[0], v[1],
               v[2], v[3], v[4], v[5]);
  } else {
    AutoInvoke(driver, id, DISPATCH_METHOD, VT_EMPTY, nullptr,
               VTS_PSTR VTS_I4 VTS_I4 VTS_I4 VTS_I4, path.c_str(), v[0], v[1], v[2], v[3]);
  }
}

}  // namespace

// The row is kept by reference and must outlive the command. Values start at their defaults, so a
// script that passes fewer arguments still runs with a full set.
CImageFileEffect::CImageFileEffect(CImageDocument* doc, const ImageFileRow& r)
    : CDialogEffect(doc, r.textId, r.dialogId, r.types, r.typeCount), row(r) {
  tiled = 1;
  for (int i = 0; i < row.count; ++i) value[i] = row.params[i].def;
}

CImageFileEffect::~CImageFileEffect() { ImgFree(picture); }

std::string CImageFileEffect::DefaultFolder() const { return InstallSubfolder(row.folderText); }

std::string CImageFileEffect::DefaultName() const {
  char name[MAX_PATH] = {};
  const std::string folder = DefaultFolder();
  const std::string pattern = ResLoadString(row.pattern);
  if (folder.empty() || !EffectFirstFile(folder.c_str(), pattern.c_str(), name, MAX_PATH))
    return "";
  return name;
}

void CImageFileEffect::LoadSettings() {
  EffectLoadText(row.folderKey, DefaultFolder().c_str(), folder, MAX_PATH);
  EffectLoadText(row.nameKey, "", fileName, MAX_PATH);
  // A missing name is filled from the remembered folder, which need not be the default one.
  if (!fileName[0]) {
    const std::string pattern = ResLoadString(row.pattern);
    EffectFirstFile(folder, pattern.c_str(), fileName, MAX_PATH);
  }
  EffectSaveText(row.folderKey, folder);
  EffectSaveText(row.nameKey, fileName);
  EffectLoadParams(row.params, row.count, value);
}

void CImageFileEffect::SaveSettings() {
  EffectSaveText(row.folderKey, folder);
  EffectSaveText(row.nameKey, fileName);
  EffectSaveParams(row.params, row.count, value);
}

bool CImageFileEffect::Prepare() {
  // After an ask the picture is normally loaded already and is used as it is, without reading the
  // file again.
  if (asked && picture) return CSourceEffectCommand::Prepare();
  // A script's or a replay's command loads its file here, and so does an asked one whose
  // dialog left it no picture; without a file to load the run is refused, saying why.
  if (!fileName[0]) {
    const std::string effect = ResLoadString(row.textId);
    char text[256];
    std::snprintf(text, sizeof text, ResLoadString(STR_NOT_CHOSEN), effect.c_str());
    FrameError(text);
    return false;
  }
  return LoadImageFile(nullptr) && CSourceEffectCommand::Prepare();
}

bool CImageFileEffect::ResetDefaults() {
  const std::string defaultFolder = DefaultFolder(), defaultName = DefaultName();
  // A kept picture alone makes the reset count as a change, even when the folder, the name and all
  // values already match.
  bool set = !picture && defaultName == fileName && defaultFolder == folder;
  for (int i = 0; i < row.count && set; ++i) set = value[i] == row.params[i].def;
  if (set) return false;
  // Freed here as well as in LoadImageFile, since that call is skipped when the default folder
  // offers no file and the old picture would otherwise stay in use.
  ImgFree(picture);
  picture = nullptr;
  CopyField(folder, defaultFolder);
  CopyField(fileName, defaultName);
  EffectResetParams(row.params, row.count, value);
  // A default folder with no picture of the pattern leaves the effect with none to load.
  if (fileName[0]) LoadImageFile(nullptr);
  return true;
}

bool CImageFileEffect::LoadImageFile(FilterRequest* given) {
  FilterRequest own = {};
  // Declared outside the branches because own.fileName points into this string's buffer until the
  // request is finished with.
  std::string path;
  FilterRequest* request = given;
  if (given) {
    // The chosen path as the folder and the name; one that does not fit is refused.
    path = given->fileName ? given->fileName : "";
    const size_t cut = path.find_last_of("/\\");
    const std::string chosenFolder = cut == std::string::npos ? "" : path.substr(0, cut + 1);
    const std::string chosenName = cut == std::string::npos ? path : path.substr(cut + 1);
    // Both lengths are tested before either field is written, so a refused path leaves the folder,
    // the name and the kept picture as they were.
    if (chosenFolder.size() >= MAX_PATH || chosenName.size() >= MAX_PATH) return false;
    CopyField(folder, chosenFolder);
    CopyField(fileName, chosenName);
  } else {
    path = std::string(folder) + fileName;
    own.size = sizeof own;
    own.flags = FRQ_NO_DIALOG;
    own.fileName = path.data();
    request = &own;
  }
  // Dropped before the import, so a failed load leaves no picture and the next Prepare tries the
  // file again or refuses.
  ImgFree(picture);
  picture = nullptr;
  if (request->page == 0) request->page = 1;
  request->flags |= FRQ_EFFECT_PICTURE;
  bool kept = false;
  if (FltBegin(request) && FltImport(request)) {
    ImageHeader* imported = request->resultImage;
    // TakePicture frees the imported picture, so the request must let go of it before its blocks
    // are released below.
    request->resultImage = nullptr;
    kept = TakePicture(imported);
  } else {
    ReportFilterError(request, 1);
  }
  // Reached on success and on failure alike, and also for a request passed in, whose blocks are
  // therefore released here and not left for the caller.
  FltEnd(request);
  FreeRequestBlocks(request);
  return kept;
}

bool CImageFileEffect::TakePicture(ImageHeader* imported) {
  ImgFree(picture);
  picture = nullptr;
  // The message follows the stage reached: no picture at first, then out of memory once there is
  // one, which also covers a failed conversion.
  UINT failure = STR_NO_PICTURE;
  if (imported) {
    failure = STR_NO_MEMORY;
    const int32_t type = imported->type == IMG_CMYK32 ? IMG_CMYK32 : IMG_RGB24;
    ImageHeader* made = ImgCreate(type, imported->width, imported->height,
                                  imported->resolutionX, imported->resolutionY, IMG_STORE_TILES,
                                  nullptr, nullptr);
    DrawContext* ctx = made ? CtxCreate() : nullptr;
    if (ctx && ImgConvert(ctx, made, 0, 0, imported, 0, 0, imported->width, imported->height)) {
      CtxFree(ctx);
      ImgFree(imported);
      picture = made;
      return true;
    }
    CtxFree(ctx);
    ImgFree(made);
    ImgFree(imported);
  }
  // The message has to come before the name is cleared, as it shows the path. With the name empty,
  // a later Prepare refuses at once instead of loading the same file again.
  ShowFileMessage(failure, folder, fileName);
  fileName[0] = 0;
  return false;
}

std::string CImageFileEffect::RecordedPath() const {
  // A bare name is enough here because ImageFilePlace looks for it in the installation's subfolder
  // on replay. The comparison is exact, so the same folder spelled with other slashes or letter
  // case is recorded as a full path.
  if (DefaultFolder() == folder) return fileName;
  return std::string(folder) + fileName;
}

CEffect12170::CEffect12170(CImageDocument* doc) : CImageFileEffect(doc, ROW_12170) {}

const ImageFileRow& CEffect12170::Row() { return ROW_12170; }

bool CEffect12170::CanApply(CImageDocument* doc) {
  return CanApplyTo(doc, ROW_12170.types, ROW_12170.typeCount);
}

void CEffect12170::Commit() {
  // This order must stay equal to ORDER in the Texture automation method. It differs from the
  // factory's, which takes E before the mode.
  const int32_t v[6] = {value[A], value[D], value[B], value[C], value[MODE], value[E]};
  RecordCall(document, AUTO_ID_EFFECT_12170, RecordedPath(), v, 6);
  CImageFileEffect::Commit();
}

int CEffect12170::BeginApply() {
  // The description of an earlier application is released first, so repeated runs with changed
  // values do not pile up descriptions.
  FxFree(sourceDesc);
  sourceDesc = FxCreateTexture(sourceType, value[A], value[D], value[B], value[C], value[E],
                               value[MODE], picture);
  return sourceDesc ? CImageFileEffect::BeginApply() : EFFECT_FAILED;
}

CEffect12139::CEffect12139(CImageDocument* doc) : CImageFileEffect(doc, ROW_12139) {}

const ImageFileRow& CEffect12139::Row() { return ROW_12139; }

bool CEffect12139::CanApply(CImageDocument* doc) {
  return CanApplyTo(doc, ROW_12139.types, ROW_12139.typeCount);
}

void CEffect12139::Commit() {
  const int32_t v[4] = {value[P], value[Q], value[A], value[B]};
  RecordCall(document, AUTO_ID_EFFECT_12139, RecordedPath(), v, 4);
  CImageFileEffect::Commit();
}

int CEffect12139::BeginApply() {
  FxFree(sourceDesc);
  sourceDesc = FxCreateDisplace(sourceType, value[P], value[Q], value[A], value[B], picture);
  return sourceDesc ? CImageFileEffect::BeginApply() : EFFECT_FAILED;
}

// With no strength in either direction the stretch and the wrap have nothing to act on, so they
// are not tested.
bool CEffect12139::IsNeutral() { return value[A] == 0 && value[B] == 0; }

bool ImageFilePlace(const char* path, UINT folderText, char* folder, char* name) {
  const std::string given = path ? path : "";
  const size_t cut = given.find_last_of("/\\");
  const std::string place =
      cut == std::string::npos ? InstallSubfolder(folderText) : given.substr(0, cut + 1);
  const std::string file = cut == std::string::npos ? given : given.substr(cut + 1);
  const std::string full = place + file;
  // An empty folder or name and an overlong path are turned into the same result as a missing
  // file, so one test and one message cover them all. The limit applies to the folder and name
  // together.
  const DWORD attributes = place.empty() || file.empty() || full.size() >= MAX_PATH
                               ? INVALID_FILE_ATTRIBUTES
                               : GetFileAttributesA(full.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    ShowFileMessage(FX_STR_FILE_MISSING, place.c_str(), file.c_str());
    return false;
  }
  // Neither copy can fail here, since the joined path was already found shorter than MAX_PATH.
  return CopyField(folder, place) && CopyField(name, file);
}
