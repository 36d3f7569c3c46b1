/*
 * Turns an automation call with a file path and integers into an image-file effect command and
 * runs it. One template serves both methods; each supplies its command class and the list that
 * maps argument positions to value fields.
 */
#include "effects/image_file_methods.h"

#include <cstring>
#include <new>

#include "automation/auto_errors.h"
#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "document/commands/auto_protocol.h"
#include "effects/image_file_effects.h"

namespace {

// The file's place checked, then the command made with the values of arguments 1 on into the
// fields `order` names, as they are: the engine's factory holds them.
template <class T, int N>
void RunImageFile(CAutomationServer& server, AutoArgs& args, const int (&order)[N]) {
  CImageDocument* document = server.RequireDocument();
  char folder[MAX_PATH], name[MAX_PATH];
  // The place is checked before the command exists, so a refusal leaves nothing to free.
  if (!ImageFilePlace(args.Text(0).c_str(), T::Row().folderText, folder, name))
    AutoThrow(AUTO_ERROR_REFUSED);
  auto* command = AutoMade(new (std::nothrow) T(document));
  std::memcpy(command->folder, folder, sizeof folder);
  std::memcpy(command->fileName, name, sizeof name);
  // Argument 0 is the path, so value i comes from argument i + 1: for Texture, argument 2 goes to
  // value[D]. Arguments left out keep the constructor's defaults.
  for (int i = 0; i < N && i + 1 < args.Count(); ++i) command->value[order[i]] = args.Int(i + 1);
  AutoRunCommand(server, command);
}

void Texture(CAutomationServer& server, AutoArgs& args) {
  using E = CEffect12170;
  static constexpr int ORDER[] = {E::A, E::D, E::B, E::C, E::MODE, E::E};
  RunImageFile<E>(server, args, ORDER);
}

void Displace(CAutomationServer& server, AutoArgs& args) {
  using E = CEffect12139;
  static constexpr int ORDER[] = {E::P, E::Q, E::A, E::B};
  RunImageFile<E>(server, args, ORDER);
}

#define FOUR VTS_I4 VTS_I4 VTS_I4 VTS_I4

// The path is followed by six integers for the first row and four for the second, matching the
// lengths of the ORDER lists.
const AutoMethodRow kRows[] = {
    {AUTO_ID_EFFECT_12170, "Effect12170", VTS_BSTR FOUR VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, Texture},
    {AUTO_ID_EFFECT_12139, "Effect12139", VTS_BSTR FOUR, AUTO_ARGS_ALWAYS, Displace},
};

#undef FOUR

}  // namespace

void ImageFileEffectsRegisterMethods() { AutoRegisterMethods(kRows); }
