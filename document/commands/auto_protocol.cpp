/*
 * Guards the step between an automation call and the command it builds. Values are checked before
 * the command runs, and a refusal deletes the command and raises AUTO_ERROR_REFUSED, so a caller
 * must not touch its pointer afterwards. AutoRunCommand runs what passed and deletes the command
 * only when the result is 0. Checks on scaled values compare in double before anything is narrowed
 * to 32 bits.
 */
#include "document/commands/auto_protocol.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/commands/command.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "raster/image_rec.h"
#include "raster/rect.h"

namespace {

// An offset and its value scaled by `factor` (rounded as AutoScaledInRange rounds it) within the
// reach AutoOffsetInRange gives beside `side` pixels.
bool ScaledOffsetFits(int32_t offset, double factor, int32_t side) {
  // For a side of 30000 the reach is 2147453647, so offset + side and -offset both fit in 32 bits.
  // A negative side counts as 0, because subtracting it would overflow.
  const int32_t reach = INT32_MAX - std::max(side, 0);
  const double scaled = std::round(offset * factor);
  return offset >= -reach && offset <= reach && scaled >= -reach && scaled <= reach;
}

}  // namespace

void AutoAskParameters(CCommand* command) {
  const AutoServerHooks& hooks = AutoServerHooksOf();
  // Without a hook, asking is allowed. Where it is not, AskParameters is not called and the
  // outcome matches a cancel.
  const bool mayAsk = !hooks.mayAsk || hooks.mayAsk();
  if (!mayAsk || !command->AskParameters()) {
    delete command;
    AutoThrow(AUTO_ERROR_REFUSED);
  }
}

int AutoRunCommand(CAutomationServer& server, CCommand* command, int flags) {
  // Read before the run, because a failed command is already deleted when the server is told.
  const bool offered = command->IsEnabled();
  const int result = command->Run(flags < 0 ? server.GetRunFlags() : flags);
  if (result == 0) {
    delete command;
    server.NoteFailedRun(offered);
  }
  return result;
}

ColorRec AutoColourFor(CCommand* command, const AutoArgs& args, int first, AutoLabColour lab) {
  ColorRec colour;
  if (!AutoColourArgument(args, first, lab, &colour)) {
    delete command;
    AutoThrow(AUTO_ERROR_REFUSED);
  }
  return colour;
}

void AutoRefuseUnless(bool valid, CCommand* command) {
  if (valid) return;
  delete command;
  AutoThrow(AUTO_ERROR_REFUSED);
}

int32_t AutoInRange(int32_t value, int32_t low, int32_t high, CCommand* command) {
  AutoRefuseUnless(value >= low && value <= high, command);
  return value;
}

int32_t AutoResolutionInRange(int32_t dotsPerInch, CCommand* command) {
  return AutoResolutionArgument(AutoInRange(dotsPerInch, 1, 10000, command));
}

int32_t AutoImageSide(const CImageDocument* document, bool vertical) {
  const DocRecord* record = document ? document->record : nullptr;
  const ImageHeader* base = record && record->objects ? record->objects->bitmap : nullptr;
  if (base == nullptr) return 0;
  return vertical ? base->height : base->width;
}

int32_t AutoOffsetInRange(int32_t offset, int32_t side, CCommand* command) {
  const int32_t reach = INT32_MAX - std::max(side, 0);
  return AutoInRange(offset, -reach, reach, command);
}

int32_t AutoScaledInRange(int32_t value, double factor, int32_t low, int32_t high,
                          CCommand* command) {
  // 5 by 0.5 gives 2.5 and rounds to 3. A NaN fails the comparison, so the cast below sees only
  // values within low..high.
  const double scaled = std::round(value * factor);
  AutoRefuseUnless(scaled >= low && scaled <= high, command);
  return int32_t(scaled);
}

int32_t AutoScaledOffsetInRange(int32_t offset, double factor, int32_t side, CCommand* command) {
  AutoRefuseUnless(ScaledOffsetFits(offset, factor, side), command);
  return offset;
}

bool AutoScriptPointFits(const CImageDocument* document, int32_t x, int32_t y, int32_t unit,
                         int32_t margin) {
  const DocRecord* record = document ? document->record : nullptr;
  if (record == nullptr) return true;  // nothing to take the point into
  const auto side = [&](int32_t pixels) {
    // 64-bit, since pixels times unit can pass the 32-bit range; 1000 pixels in steps of 256 are
    // 256000. The cap at INT32_MAX leaves a reach of 0.
    const int64_t steps = int64_t(std::max(pixels, 0)) * unit;
    return int32_t(std::min<int64_t>(std::max<int64_t>(steps, margin), INT32_MAX));
  };
  return ScaledOffsetFits(x, document->scaleX, side(record->width)) &&
         ScaledOffsetFits(y, document->scaleY, side(record->height));
}

bool AutoScriptRectFits(const CImageDocument* document, const RectL& rect) {
  return AutoScriptPointFits(document, rect.x0, rect.top) &&
         AutoScriptPointFits(document, rect.x1, rect.bottom);
}

double AutoScaleFactorInRange(double factor, CCommand* command) {
  const double size = std::fabs(factor);
  // A NaN fails both comparisons and an infinity the upper one; the sign plays no part here and is
  // kept in the result.
  AutoRefuseUnless(size >= 1 / AUTO_MAX_SCALE && size <= AUTO_MAX_SCALE, command);
  return factor;
}

void AutoCopyText(char* field, size_t bytes, const std::string& text, CCommand* command) {
  // Equal length is refused too, as the terminator needs a byte: a field of 8 takes 7 characters.
  if (text.size() >= bytes) {
    delete command;
    AutoThrow(AUTO_ERROR_REFUSED);
  }
  std::memcpy(field, text.c_str(), text.size() + 1);
}
