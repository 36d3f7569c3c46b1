// The node-editing tool's commands on the current collection: add, delete, join, break, refit,
// lines, curves and the three node kinds, each one collection operation with the tool's edit
// callbacks (which draw the marks; the selection and the hit segment are the paths' own). Each
// is undone through the copy of the collection the path command base keeps, and recorded as
// the whole path. The callbacks stay the tool's. GUI thread only.
#pragma once
#include "document/commands/path_command.h"
#include "geometry/geo_types.h"
#include "geometry/paths/edit_state.h"

class CPathNodeCommand : public CPathCommand {
  DECLARE_DYNAMIC(CPathNodeCommand)
 public:
  CPathNodeCommand(CImageDocument* document, const PathEditCallbacks* callbacks);

  // BeginEdit, then the operation on the current collection; 1, or 0 when BeginEdit refused.
  int Do() override;
  // The union of the bounds before and after is redrawn; then the base's Done.
  void Done(int result) override;

  const PathEditCallbacks* callbacks;
  int32_t boundsOption = 1;
  GeoRect before = {0, 0, -1, 0};

 protected:
  // Keeps the bounds, then the base's BeginChange.
  bool BeginEdit();
  virtual void Apply(CPathCollection* paths) = 0;
};

// A node in the hit segment of the marked path, or nodes between the selected ones everywhere.
class CPathAddNodeCommand : public CPathNodeCommand {
  DECLARE_DYNAMIC(CPathAddNodeCommand)
 public:
  using CPathNodeCommand::CPathNodeCommand;

 protected:
  void Apply(CPathCollection* paths) override;
};

// The curve being drawn, then every selected node; empty paths go. Its Done redraws nothing.
class CPathDeleteNodeCommand : public CPathNodeCommand {
  DECLARE_DYNAMIC(CPathDeleteNodeCommand)
 public:
  using CPathNodeCommand::CPathNodeCommand;
  void Done(int result) override;

 protected:
  void Apply(CPathCollection* paths) override;
};

#define LIMNER_PATH_NODE_COMMAND(Name)             \
  class Name : public CPathNodeCommand {           \
    DECLARE_DYNAMIC(Name)                          \
   public:                                         \
    using CPathNodeCommand::CPathNodeCommand;      \
                                                   \
   protected:                                      \
    void Apply(CPathCollection* paths) override;   \
  };

// Two selected open ends joined; closed subpaths opened and others split at the selected nodes;
// the selected segments fitted again; made lines; made curves; and the selected nodes made
// cusps, smooth or symmetric.
LIMNER_PATH_NODE_COMMAND(CPathJoinCommand)
LIMNER_PATH_NODE_COMMAND(CPathBreakCommand)
LIMNER_PATH_NODE_COMMAND(CPathRefitCommand)
LIMNER_PATH_NODE_COMMAND(CPathToLineCommand)
LIMNER_PATH_NODE_COMMAND(CPathToCurveCommand)
LIMNER_PATH_NODE_COMMAND(CPathNodeKind0Command)
LIMNER_PATH_NODE_COMMAND(CPathNodeKind1Command)
LIMNER_PATH_NODE_COMMAND(CPathNodeKind2Command)

#undef LIMNER_PATH_NODE_COMMAND
