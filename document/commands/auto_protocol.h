// The automation methods' protocol for commands: a command made or memory reported, its
// parameters taken from the call (a value its dialog would not give refused) or asked in its
// dialog, and its run with the server's flags.
// A method that registers rows for a command of its library builds on these.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "automation/auto_arguments.h"
#include "automation/auto_errors.h"
#include "automation/automation_server.h"

class CCommand;
class CImageDocument;
struct RectL;

// The command `made` by new (std::nothrow), or 1000 reported when it is null.
template <class T>
T* AutoMade(T* made) {
  if (made == nullptr) AutoThrowMemory(__FILE__, __LINE__);
  return made;
}
// A command made on the server's document with the further arguments, as AutoMade makes it.
template <class Command, class... Args>
Command* AutoMakeOn(CAutomationServer& server, Args... args) {
  return AutoMade(new (std::nothrow) Command(server.RequireDocument(), args...));
}
// Asks the command's parameters in its dialog. A cancel, or a dialog no dialog may show now (a
// batch), deletes the command and raises 1004.
void AutoAskParameters(CCommand* command);
// Takes the call's arguments into the command when its first `required` are there (`take`),
// else asks them.
template <class Take>
void AutoTakeOrAsk(CAutomationServer& server, CCommand* command, int required, Take take) {
  if (server.ArgsPresent(required))
    take();
  else
    AutoAskParameters(command);
}
// Runs the command with `flags` (the server's run flags unless given); one whose run ended with
// 0 is deleted and the server told of it, and of whether the document offered it. The run's
// result.
int AutoRunCommand(CAutomationServer& server, CCommand* command, int flags = -1);
// A method of no arguments: runs the command that `Make` makes, by default on the server's
// document alone.
template <class Command, Command* (*Make)(CAutomationServer&) = AutoMakeOn<Command>>
void AutoRunPlain(CAutomationServer& server, AutoArgs&) {
  AutoRunCommand(server, Make(server));
}
// The colour of arguments first .. first + 4 for the command (AutoColourArgument); a model the
// method does not take deletes the command and raises 1004.
ColorRec AutoColourFor(CCommand* command, const AutoArgs& args, int first, AutoLabColour lab);
// Refuses the call unless `valid`: the command deleted and 1004 raised, as for any value the
// command cannot take.
void AutoRefuseUnless(bool valid, CCommand* command);
// A value of a call that its command's dialog would give: `value` when it lies in low..high,
// else the call refused as AutoRefuseUnless refuses it.
int32_t AutoInRange(int32_t value, int32_t low, int32_t high, CCommand* command);
// The most pixels a side of a new, resampled or canvas-sized image has in the size dialogs.
inline constexpr int32_t AUTO_MAX_SIDE = 30000;
// A width or height of 1..AUTO_MAX_SIDE pixels, else the call refused.
inline int32_t AutoSideInRange(int32_t pixels, CCommand* command) {
  return AutoInRange(pixels, 1, AUTO_MAX_SIDE, command);
}
// A resolution of 1..10000 dots per inch, as the documents keep it (AutoResolutionArgument),
// else the call refused.
int32_t AutoResolutionInRange(int32_t dotsPerInch, CCommand* command);
// The pixels across (or, when `vertical`, up) the document's image; 0 without one.
int32_t AutoImageSide(const CImageDocument* document, bool vertical);
// An offset of a placement or a move: refused only when its negation, or its sum with a side
// of `side` pixels, would leave the 32-bit range, so every offset a dialog or a drag gives runs.
int32_t AutoOffsetInRange(int32_t offset, int32_t side, CCommand* command);
// A value of a call as a replay factor scales it, rounded halves away from zero as the commands
// round it: the scaled value when it lies in low..high, else the call refused.
int32_t AutoScaledInRange(int32_t value, double factor, int32_t low, int32_t high,
                          CCommand* command);
// An offset or a point that a replay factor scales: refused unless both it and its scaled value
// stay as clear of overflow beside a side of `side` pixels as AutoOffsetInRange asks. The offset
// as given.
int32_t AutoScaledOffsetInRange(int32_t offset, double factor, int32_t side, CCommand* command);
// Whether the replay takes a point a script gives (y counted down, in `unit` steps: 1 for pixels,
// 256 for 1/256 pixel) into the document's image clear of overflow: each coordinate, given and
// scaled by the document's factor, stays as clear of it beside the image's side in those steps
// as AutoScaledOffsetInRange asks, or beside `margin` steps when that is wider.
bool AutoScriptPointFits(const CImageDocument* document, int32_t x, int32_t y, int32_t unit = 1,
                         int32_t margin = 0);
// Whether AutoScriptPointFits holds for the rect's corners (left, top and right, bottom).
bool AutoScriptRectFits(const CImageDocument* document, const RectL& rect);
// Whether AutoScriptPointFits holds for each of the `count` points (their x and y fields).
template <class Point>
bool AutoScriptPointsFit(const CImageDocument* document, const Point* points, size_t count,
                         int32_t unit = 1, int32_t margin = 0) {
  for (size_t i = 0; i < count; ++i)
    if (!AutoScriptPointFits(document, points[i].x, points[i].y, unit, margin)) return false;
  return true;
}
// The most a scale factor grows a side by, as the transform pages give it (a pixel sized to the
// largest side); a factor shrinks at most by its inverse.
inline constexpr double AUTO_MAX_SCALE = AUTO_MAX_SIDE;
// A scale factor of a call: finite, its size within 1 / AUTO_MAX_SCALE .. AUTO_MAX_SCALE
// (negative mirrors), else the call refused.
double AutoScaleFactorInRange(double factor, CCommand* command);
// A text argument into a fixed field of `bytes` with its terminator; a longer one deletes the
// command and raises 1004.
void AutoCopyText(char* field, size_t bytes, const std::string& text, CCommand* command);
