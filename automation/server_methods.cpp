#include "automation/server_methods.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "automation/auto_arguments.h"
#include "automation/auto_errors.h"
#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/recording_driver.h"
#include "document/doc_hooks.h"
#include "platform/base/types.h"
#include "raster/fill.h"
#include "raster/fills/fill_access.h"

namespace {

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

// A tile's side given by a script, scaled to the document; refused below 1 or beyond 32 bits.
int32_t TileSide(int32_t side, double scale) {
  const double scaled = std::trunc(side * scale);
  if (!(scaled >= 1 && scaled <= double(INT32_MAX))) AutoThrow(AUTO_ERROR_REFUSED);
  return int32_t(scaled);
}

// The fill becomes the texture fill of the call when the application can make it; otherwise
// it stays as it was reset.
void MakeTextureFill(CAutomationServer& server, const TextureFillCall& call) {
  FillRec* fill = server.Fill();
  CAutomationServer::ResetFill(fill);
  if (const auto make = AutoServerHooksOf().makeTextureFill) make(fill, &call);
}

// A library texture by its library, texture and base names.
void SetFillTexture(CAutomationServer& server, AutoArgs& args) {
  server.RequireDocument();
  TextureFillCall call = {};
  call.kind = TEXTURE_FILL_LIBRARY;
  for (int i = 0; i < 3; ++i) {
    const std::string& name = args.Text(i);
    if (!Fits(name, TEXTURE_FILL_NAME_BYTES)) AutoThrow(AUTO_ERROR_REFUSED);
    std::memcpy(call.names[i], name.c_str(), name.size() + 1);
  }
  MakeTextureFill(server, call);
}

// The pattern of an image file: the tile's width and height (scaled to the document), its x
// and y offsets and shift, then its flags 1, 0x20, 4 and 0x10 as four values.
void SetFillImage(CAutomationServer& server, AutoArgs& args) {
  server.RequireDocument();
  const std::string& path = args.Text(0);
  if (!Fits(path, MAX_PATH)) AutoThrow(AUTO_ERROR_REFUSED);
  TextureFillCall call = {};
  call.kind = TEXTURE_FILL_IMAGE;
  std::memcpy(call.path, path.c_str(), path.size() + 1);
  call.tileWidth = TileSide(args.Int(1), server.ScaleX());
  call.tileHeight = TileSide(args.Int(2), server.ScaleY());
  call.offsetX = int16_t(args.Int(3));
  call.offsetY = int16_t(args.Int(4));
  call.shift = int16_t(args.Int(5));
  const uint16_t flags[4] = {0x1, 0x20, 0x4, 0x10};
  for (int i = 0; i < 4; ++i)
    if (args.Int(6 + i)) call.flags |= flags[i];
  server.SetFillImagePath(call.path);
  MakeTextureFill(server, call);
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
