#include "automation/server_methods.h"

#include <algorithm>
#include <cstring>

#include "automation/auto_arguments.h"
#include "automation/auto_errors.h"
#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/recording_driver.h"
#include "platform/base/types.h"
#include "raster/fill.h"
#include "raster/fills/fill_access.h"

namespace {

// The three names a texture is asked by: 32, 32 and the rest of a 204-byte block.
constexpr size_t TEXTURE_NAME_BYTES = 32, TEXTURE_BLOCK_BYTES = 204;

ColorRec Colour(const AutoArgs& args, int first) {
  ColorRec colour;
  if (!AutoColourArgument(args, first, AUTO_LAB_KEPT, &colour)) AutoThrow(AUTO_ERROR_REFUSED);
  return colour;
}

bool Fits(const std::string& text, size_t bytes) { return text.size() < bytes; }

// The fill keeps everything but what the call names.
void SetKind(FillRec* fill, uint32_t kind, int32_t steps, uint32_t stopCount, const ColorRec* stops,
             int32_t angle, int32_t centerX, int32_t centerY, uint32_t edgePad) {
  if (!ImgFillSet(fill, kind, steps, stopCount, stops, fill->positions, &fill->color1,
                  &fill->color2, angle, centerX, centerY, edgePad, fill->image, fill->textureProc,
                  fill->fillRule))
    AutoThrow(AUTO_ERROR_REFUSED);
}

void SetFillColor(CAutomationServer& server, AutoArgs& args) {
  server.RequireDocument();
  const ColorRec colour = Colour(args, 0);
  FillRec* fill = server.Fill();
  CAutomationServer::ResetFill(fill);
  SetKind(fill, FILL_UNIFORM, fill->steps, 1, &colour, fill->angle, fill->centerX, fill->centerY,
          fill->edgePad);
}

void SetFillStop(CAutomationServer& server, AutoArgs& args) {
  server.RequireDocument();
  const ColorRec colour = Colour(args, 0);
  const int32_t position = args.Int(5), index = args.Int(6);
  if (index < 0 || uint32_t(index) >= FILL_MAX_STOPS || position < 0) AutoThrow(AUTO_ERROR_REFUSED);
  FillRec* fill = server.Fill();
  fill->stopCount = FILL_MAX_STOPS;
  ImgFillSetStop(nullptr, fill, &colour, uint32_t(index));
  args.Return(int32_t(ImgFillSetStopPos(fill, uint32_t(position), uint32_t(index))));
}

void SetFillParameters(CAutomationServer& server, AutoArgs& args) {
  server.RequireDocument();
  const int32_t kind = args.Int(0), stopCount = args.Int(1);
  if (kind < int32_t(FILL_NONE) || kind > int32_t(FILL_TEXTURE) || stopCount < 0 ||
      uint32_t(stopCount) > FILL_MAX_STOPS)
    AutoThrow(AUTO_ERROR_REFUSED);
  FillRec* fill = server.Fill();
  CAutomationServer::ResetFill(fill);
  ImgFillSetMidpoint(fill, args.Int(7));
  SetKind(fill, uint32_t(kind), args.Int(2), uint32_t(stopCount), fill->stops, args.Int(3),
          args.Int(5), args.Int(6), uint32_t(args.Int(4)));
  // The call gives every geometry value, whether the kind uses it or not.
  fill->angle = args.Int(3);
  fill->edgePad = uint32_t(args.Int(4));
  fill->centerX = std::clamp(args.Int(5), -100, 100);
  fill->centerY = std::clamp(args.Int(6), -100, 100);
}

// The texture library is asked for the texture by its names; without one it is never found,
// and the fill stays as it was reset.
void SetFillTexture(CAutomationServer& server, AutoArgs& args) {
  server.RequireDocument();
  if (!Fits(args.Text(0), TEXTURE_NAME_BYTES) || !Fits(args.Text(1), TEXTURE_NAME_BYTES) ||
      !Fits(args.Text(2), TEXTURE_BLOCK_BYTES - 2 * TEXTURE_NAME_BYTES))
    AutoThrow(AUTO_ERROR_REFUSED);
  CAutomationServer::ResetFill(server.Fill());
}

// The fill context's image loader reads the image of an image fill; without one nothing happens
// beyond the path's check.
void SetFillImage(CAutomationServer& server, AutoArgs& args) {
  server.RequireDocument();
  if (!Fits(args.Text(0), MAX_PATH)) AutoThrow(AUTO_ERROR_REFUSED);
}

// Opens the group of a graded fill in a recording; nothing to do, not even the document check.
void BeginFill(CAutomationServer&, AutoArgs&) {}

const AutoMethodRow kRows[] = {
    {163, "SetFillColor", VTS_COLOUR, AUTO_ARGS_ALWAYS, SetFillColor},
    {164, "SetFillStop", VTS_COLOUR VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, SetFillStop},
    {165, "SetFillParameters", VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4,
     AUTO_ARGS_ALWAYS, SetFillParameters},
    {166, "SetFillTexture", VTS_BSTR VTS_BSTR VTS_BSTR, AUTO_ARGS_ALWAYS, SetFillTexture},
    {167, "SetFillImage",
     VTS_BSTR VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS,
     SetFillImage},
    {283, "BeginFill", "", AUTO_ARGS_ALWAYS, BeginFill},
};

}  // namespace

void AutoRegisterServerMethods() { AutoRegisterMethods(kRows); }
