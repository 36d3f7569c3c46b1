// The effects over a picture from an image file: the texture and the displacement. Each
// remembers a folder and a file name (by default the installation's folder of such pictures
// and its first file), loads the file through the filter layer as a 24-bit picture (a CMYK
// picture stays CMYK), keeps that picture for as long as the command lives and hands it with
// its values to the engine's factory at each application. The recorded form names the file by
// its name alone when it lies in the default folder, else by its full path.
#pragma once
#include <cstdint>
#include <string>

#include "effects/effect_class.h"
#include "effects/effect_settings.h"
#include "effects/source_effect.h"
#include "platform/ole/dispatch.h"

struct FilterRequest;
struct ImageHeader;

inline constexpr int FX_IMAGE_FILE_MAX_VALUES = 6;
// The message of a replayed file that is not there.
inline constexpr UINT FX_STR_FILE_MISSING = 20004;

// What one image-file effect is made of.
struct ImageFileRow {
  UINT textId;
  UINT dialogId;
  const int32_t* types;
  int typeCount;
  UINT folderKey;
  UINT nameKey;
  UINT folderText;  // the folder under the installation folder
  UINT pattern;     // of the file offered first
  int count;        // values, in field order
  EffectParam params[FX_IMAGE_FILE_MAX_VALUES];
};

class CImageFileEffect : public CDialogEffect<CSourceEffectCommand> {
  DECLARE_DYNAMIC(CImageFileEffect)
 public:
  CImageFileEffect(CImageDocument* document, const ImageFileRow& row);
  // Frees the picture.
  ~CImageFileEffect() override;

  // The folder and the name (without a name, the folder's first matching file), both written
  // back at once; then the values held to their ranges.
  void LoadSettings() override;
  void SaveSettings() override;
  // Without an ask (a script, a replay), or without a picture after one, the file is loaded
  // first; false when it cannot be, and with a message when no file is named.
  bool Prepare() override;
  // The default folder, the default file (the first matching one there) and the values'
  // defaults, the file loaded when there is one; false when they were all set already and no
  // picture is kept.
  bool ResetDefaults();
  // Loads the file that the request from the open dialog names, or without one the folder's
  // file, as the picture (the kept one freed first). A chosen path is split into the folder
  // and the name, and refused when either does not fit. The filter layer's failures are
  // reported; false then, and when TakePicture fails.
  bool LoadImageFile(FilterRequest* request);
  // Keeps the imported picture (freed here; the kept one goes first) converted to CMYK when it
  // is CMYK, else to 24-bit colour. Without a picture message 2023, when the converted one
  // cannot be made message 2001, each clearing the file name; false then.
  bool TakePicture(ImageHeader* imported);
  // The path of the recorded form: the name alone when the folder is the default folder byte
  // for byte, else the folder and the name.
  std::string RecordedPath() const;
  // The installation folder followed by the row's folder text; empty when it does not fit.
  std::string DefaultFolder() const;
  // The first file of the default folder matching the row's pattern, or empty.
  std::string DefaultName() const;

  int32_t value[FX_IMAGE_FILE_MAX_VALUES] = {};
  char folder[MAX_PATH] = {};
  char fileName[MAX_PATH] = {};
  ImageHeader* picture = nullptr;
  const ImageFileRow& row;
};

// The texture: strength A, shifts B and C, scale D, seam E and the tiling mode.
class CEffect12170 : public CImageFileEffect {
  DECLARE_DYNAMIC(CEffect12170)
 public:
  enum { A, B, C, D, E, MODE };
  explicit CEffect12170(CImageDocument* document);
  static const ImageFileRow& Row();
  static bool CanApply(CImageDocument* document);
  // (path, A, D, B, C, mode, E).
  void Commit() override;
  int BeginApply() override;
};

// The displacement: strengths A and B, the stretch P and the wrap Q.
class CEffect12139 : public CImageFileEffect {
  DECLARE_DYNAMIC(CEffect12139)
 public:
  enum { A, B, P, Q };
  explicit CEffect12139(CImageDocument* document);
  static const ImageFileRow& Row();
  static bool CanApply(CImageDocument* document);
  // (path, P, Q, A, B).
  void Commit() override;
  int BeginApply() override;
  // Both strengths 0.
  bool IsNeutral() override;
};

// The place a script names: a path without a folder is taken in the installation folder
// followed by string `folderText`. The folder and the name into MAX_PATH fields; false, after
// the missing-file message, when the file is not there or its path does not fit.
bool ImageFilePlace(const char* path, UINT folderText, char* folder, char* name);
