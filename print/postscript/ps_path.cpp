/*
 * Writes vector paths as PostScript path and paint operators. PsWriteShape puts out the fill, pen
 * and fill-rule setup and passes the shape to PsWritePathWithEnds. PsWritePath sends a path whole
 * or, when it exceeds the job's psPathLimit, has it cut into pieces, separately for fill and
 * stroke. Both ways reach PsWritePathPoints, which turns node types into operators and reports
 * whether a closed figure was met; PsPaintOperator needs that answer, since an open path is not
 * filled. Paths that serve as clips first go through PsWritePathNormalized, which settles their
 * direction.
 */
#include "print/postscript/ps_path.h"

#include <cstring>
#include <vector>

#include "foundation/res_string.h"
#include "geometry/geo_types.h"
#include "geometry/kernel/bands.h"
#include "geometry/kernel/kernel.h"
#include "print/plate_list.h"
#include "print/postscript/ps_arrow.h"
#include "print/postscript/ps_fill.h"
#include "print/postscript/ps_output.h"
#include "print/postscript/ps_path_parts.h"
#include "print/postscript/ps_state.h"
#include "print/postscript/ps_texts.h"
#include "print/print_job.h"
#include "render/fill_desc.h"
#include "render/rp_calls.h"
#include "render/style_rec.h"

namespace {

bool IsClipFill(const FillDesc* fill) { return fill && fill->kind == FILL_DESC_TEXTURE_WHOLE; }
bool PenBehind(const PenDesc* pen) { return PenHasOutline(pen) && (pen->flags & PEN_BEHIND); }

void WriteNode(PrintJob* job, const GeoPoint& p, int rawIntegers) {
  if (rawIntegers)
    PsPrintf(job, "%d %d ", p.x, p.y);
  else
    PsWritePoint(job, POINT{p.x, p.y}, 1.0);
}

// One piece of a split path, written whole with its own paint operator.
struct PieceWriter {
  PrintJob* job;
  const FillDesc* fill;
  const PenDesc* pen;
  // Gathered over the pieces, so it ends up 1 when at least one of them had a closed figure.
  int closed;
};

int32_t WritePiece(const GeoPoint* points, const uint8_t* types, int32_t count, void* user) {
  auto* w = static_cast<PieceWriter*>(user);
  PsGroupOpen(w->job);
  const int closed = PsWritePathPoints(w->job, count, points, types, 0, 0, w->fill, w->pen);
  w->closed |= closed;
  PsPrintf(w->job, "%s\n", PsPaintOperator(w->fill, w->pen, closed, 0));
  PsGroupClose(w->job);
  return !w->job->cancelled;
}

// The whole path at once.
int WriteWhole(PrintJob* job, const PsShape* shape) {
  PsGroupOpen(job);
  int closed;
  if (IsClipFill(shape->fill)) {
    // The caller draws the fill's content through the path as a clip.
    const bool behind = PenBehind(shape->pen);
    closed = PsWritePathNormalized(job, shape->count, shape->points, shape->types, shape->fill,
                                   shape->pen, 0);
    // A pen behind is stroked before the clip section and any other pen after it, so that the
    // stroke lies under or over the content.
    if (behind) {
      PsPrintf(job, "%s", PS_PEN_BEHIND_CLIP);
      PsPrintf(job, "%s\n", PsPaintOperator(shape->fill, shape->pen, closed, 0));
    }
    if (closed) {
      PsPrintf(job, "%s", PS_CLIP);
      if (PrnCurrentPlateSlot(job, job->outputState) == PLATE_SLOT_SPOT) {
        PsPrintf(job, "%s", PS_CLIP_SPOT_PLATE);
      } else {
        // The content's drawing callback runs here once the job runner provides it.
        job->outputState->psFlags |= PS_STATE_IN_FILL_PROC;
        job->outputState->psFlags &= ~PS_STATE_IN_FILL_PROC;
      }
      PsPrintf(job, "%s", PS_CLIP_END);
    }
    if (!behind) PsPrintf(job, "%s\n", PsPaintOperator(shape->fill, shape->pen, closed, 0));
  } else {
    closed = PsWritePathPoints(job, shape->count, shape->points, shape->types, 0, 1, shape->fill,
                               shape->pen);
    PsPrintf(job, "%s\n", PsPaintOperator(shape->fill, shape->pen, closed, 0));
  }
  PsGroupClose(job);
  return closed;
}

}  // namespace

const char* PsPaintOperator(const FillDesc* fill, const PenDesc* pen, int closed, int variant) {
  const bool filled = fill && fill->kind != FILL_DESC_NONE && !IsClipFill(fill) && closed;
  const bool outline = PenHasOutline(pen);
  static const char* const kTexts[2][5] = {{"N", "S", "F", "B", "@B"}, {"o", "r", "e", "a", "@a"}};
  // An open path counts as unfilled, and so does a clip fill, whose content is drawn separately.
  // In variant 0 a solid fill with an outline gives B when closed, @B when the pen also lies
  // behind, and S when the path is open.
  const int which = !filled ? (outline ? 1 : 0) : (!outline ? 2 : (PenBehind(pen) ? 4 : 3));
  return kTexts[variant ? 1 : 0][which];
}

int PsWritePathPoints(PrintJob* job, int count, const GeoPoint* points, const uint8_t* types,
                      int rawIntegers, int allowFigurePaints, const FillDesc* fill,
                      const PenDesc* pen) {
  // `n` counts the lines and curves since the last close made at a move. `closed` follows the
  // current figure, `everClosed` the whole call. `pending` asks for a paint operator at the next
  // move that closes a figure, because a NODE_GROUP node was seen coming. `lastMoveClosed`
  // prevents a second close after the loop when the path ends in a move.
  int n = 0;
  bool closed = false, figureEnd = false, pending = false, everClosed = false;
  bool lastMoveClosed = false, current = false;
  PsCurveControls controls;
  for (int i = 0; i < count; ++i) {
    const uint8_t type = types[i];
    const uint8_t role = PsNodeRole(type);
    if (PsInProc(job) && i > 0 && i % PS_POINTS_PER_BREAK == 0) PsPrintf(job, "%s", PS_POINT_BREAK);
    lastMoveClosed = false;
    // A curve end for which TakeCurve answers false is written as a line to its end point.
    const bool curve = role == NODE_CURVE_END && controls.TakeCurve();
    if (role == NODE_CONTROL) {
      controls.Add(points[i]);
    } else if (role != NODE_MOVE && !current) {
      // A drawing node without a point to start from starts a figure itself.
      controls.Drop();
      WriteNode(job, points[i], rawIntegers);
      PsPrintf(job, "%s", PS_MOVE);
      current = true;
    } else if (role == NODE_MOVE) {
      controls.Drop();
      // `closed` still describes the figure before this move, which has to be closed before the
      // new one starts.
      if (n > 0 && closed) {
        PsPrintf(job, "%s", PS_CLOSE_PATH);
        lastMoveClosed = true;
        n = 0;
        if (allowFigurePaints && pending) {
          PsPrintf(job, "%s\n", PsPaintOperator(fill, pen, 1, 0));
          pending = false;
        }
      }
      // A move followed by another move, or standing last, writes nothing, since it would only
      // start an empty figure.
      if (i + 1 < count && PsNodeRole(types[i + 1]) != NODE_MOVE) {
        WriteNode(job, points[i], rawIntegers);
        PsPrintf(job, "%s", PS_MOVE);
        current = true;
      }
      // Until a NODE_GROUP node has been met, each move resets the state and the figure needs a
      // NODE_CLOSED flag of its own, tested below. After one, `closed` stays set once it is set.
      if (!figureEnd) closed = false;
    } else {
      controls.Drop();
      if (curve) {
        WriteNode(job, controls.points[0], rawIntegers);
        WriteNode(job, controls.points[1], rawIntegers);
      }
      WriteNode(job, points[i], rawIntegers);
      const bool lower = (type & PS_NODE_LOWER_CASE) != 0;
      if (curve)
        PsPrintf(job, "%c\n", lower ? 'c' : 'C');
      else
        PsPrintf(job, "%c\n", lower ? 'l' : 'L');
      ++n;
    }
    if (type & NODE_CLOSED) closed = everClosed = true;
    if (type & NODE_GROUP) figureEnd = true;
    if (i + 1 < count && (types[i + 1] & NODE_GROUP)) pending = true;
  }
  if (closed && !lastMoveClosed) PsPrintf(job, "%s", PS_CLOSE_PATH);
  return everClosed;
}

int PsWritePath(PrintJob* job, const PsShape* shape) {
  if (shape->count <= 0) return 0;
  if (job->psPathLimit >= shape->count || (shape->types[0] & NODE_GROUP))
    return WriteWhole(job, shape);
  if (!PathKernelEnter()) return 0;
  // Four nodes are a move and one whole curve, that is two controls and the end point; a smaller
  // limit could not hold a curve.
  const int limit = job->psPathLimit > 4 ? job->psPathLimit : 4;
  const bool behind = PenBehind(shape->pen);
  const bool outline = PenHasOutline(shape->pen);
  const bool filled = shape->fill && shape->fill->kind != FILL_DESC_NONE;
  // Strokes carry no fill and fills no pen, so each piece is painted for one purpose. The order of
  // the passes below then puts the pen under or over the whole fill.
  PieceWriter strokes{job, nullptr, shape->pen, 0};
  PieceWriter fills{job, shape->fill, nullptr, 0};
  if (outline && behind)
    PathEnumSegmentRuns(shape->points, shape->types, shape->count, limit, shape->pen->flags,
                        WritePiece, &strokes);
  if (filled) PathEnumSubpaths(shape->points, shape->types, shape->count, limit, WritePiece, &fills);
  if (outline && !behind)
    PathEnumSegmentRuns(shape->points, shape->types, shape->count, limit, shape->pen->flags,
                        WritePiece, &strokes);
  // Balances the successful PathKernelEnter above, so a new return between the two would have to
  // leave the kernel as well.
  PathKernelLeave();
  return strokes.closed | fills.closed;
}

double PathSignedArea(const GeoPoint* points, const uint8_t* types, int count) {
  double total = 0, running = 0;
  bool closed = false;
  for (int i = 0; i < count; ++i) {
    if (PsNodeRole(types[i]) == NODE_MOVE) {
      if (closed) total += running;
      running = 0;
      closed = types[i] & NODE_CLOSED;
      continue;
    }
    // Trapezoid sum, twice the area for straight edges. The square (0,0), (0,10), (10,10), (10,0),
    // (0,0) gives 0 + 200 + 0 + 0 = 200, and -200 when walked the other way. Working in double
    // keeps large coordinates from overflowing.
    if (i > 0 && PsNodeRole(types[i]) != NODE_CONTROL)
      running += (double(points[i - 1].y) + points[i].y) * (double(points[i].x) - points[i - 1].x);
  }
  if (closed) total += running;
  return total;
}

void PathReverseSubpaths(GeoPoint* points, uint8_t* types, int count) {
  int start = 0;
  while (start < count) {
    int end = start + 1;
    while (end < count && PsNodeRole(types[end]) != NODE_MOVE) ++end;
    // Open subpaths before the last keep their direction, while the last one is reversed whether
    // closed or not.
    if ((types[start] & NODE_CLOSED) || end == count)
      PathReverseAll(points + start, types + start, end - start);
    start = end;
  }
}

int PsWritePathNormalized(PrintJob* job, int count, const GeoPoint* points, const uint8_t* types,
                          const FillDesc* fill, const PenDesc* pen, int rawIntegers) {
  // Work copies as large as the path.
  std::vector<GeoPoint> p(points, points + count);
  std::vector<uint8_t> t(types, types + count);
  // One total decides for the whole path and its closed subpaths turn together, so a hole keeps
  // running opposite to its outline. The reversal works on the copies because the caller's arrays
  // must not change.
  if (PathSignedArea(p.data(), t.data(), count) < 0) PathReverseSubpaths(p.data(), t.data(), count);
  return PsWritePathPoints(job, count, p.data(), t.data(), rawIntegers, 0, fill, pen);
}

int PsWriteShape(PrintJob* job, int count, GeoPoint* points, uint8_t* types, const FillDesc* fill,
                 const PenDesc* pen, const RectL* bounds, int skipSetup) {
  const bool proc = PsInProc(job);
  // With `skipSetup` neither fill nor pen is written, so they have to be in force already; the
  // path and the closing texts follow either way.
  if (!skipSetup) {
    PsPrintf(job, "%s", PS_SHAPE_SAVE);
    if (proc) PsPrintf(job, "%s", PS_SHAPE_IN_PROC);
    if (!proc) PsPrintf(job, PS_FMT_SHAPE_NOTE, ResLoadString(PS_STR_SHAPE_NOTE));
    if (bounds) {
      PsGroupOpen(job);
      PsWritePoint(job, POINT{bounds->x0, bounds->bottom}, 1.0);
      PsWritePoint(job, POINT{bounds->x1, bounds->top}, 1.0);
      PsPrintf(job, "%s", PS_BOUNDS);
      PsGroupClose(job);
    }
    if (fill) PsWriteFill(job, fill);
    PsWritePen(job, pen);
  } else if (proc) {
    PsPrintf(job, "%s", PS_SHAPE_IN_PROC);
  }
  // Without a device chain the rule is 0, and any value other than 1 selects the nonzero start.
  const int rule = job->deviceChain ? RpGetFillRule(job->deviceChain) : 0;
  PsPrintf(job, "%s", rule == 1 ? PS_PATH_START_EVEN_ODD : PS_PATH_START_NONZERO);
  PsShape shape{count, points, types, fill, pen};
  PsWritePathWithEnds(job, &shape);
  if (proc) PsPrintf(job, "%s", PS_SHAPE_PROC_END);
  PsPrintf(job, "%s", PS_SHAPE_END);
  return 1;
}
