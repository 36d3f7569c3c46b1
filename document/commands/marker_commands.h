// The guide commands: adding a guide at an image point, moving the guide under a device point
// of a view to an image point, and deleting the guide under a device point. Each keeps the
// guide list as it was for its undo, records nothing into the history or the script, and is
// never an enabled menu command or repeated. A command owns the guide it made until the guide
// joins the list, and deletes the one it removed.
#pragma once
#include <cstdint>

#include "document/commands/command.h"
#include "framework/core/list.h"

class CMarker;
class CToolView;

inline constexpr UINT CMD_STR_ADD_MARKER = 7903;  // undo texts
inline constexpr UINT CMD_STR_MOVE_MARKER = 7904;
inline constexpr UINT CMD_STR_DELETE_MARKER = 7905;
inline constexpr UINT CMD_STR_EDIT_MARKERS = 7906;

class CMarkerCommand : public CCommand {
  DECLARE_DYNAMIC(CMarkerCommand)
 public:
  CMarkerCommand(CImageDocument* document, CToolView* view);
  void Commit() override;
  bool CanRepeat() override;
  bool IsEnabled() override;

  CToolView* view;
  CMarker* marker = nullptr;

 protected:
  // The guide under the device point (null: none, or no list).
  POSITION Hit(int32_t x, int32_t y) const;
  // The undo record of the list as it is now, with the text, then the floating object merged.
  bool PrepareChange(UINT textId);
  // After a change of `marker`: its line redrawn when idle, and the document modified.
  void MarkChanged(int result);
};

class CAddMarkerCommand : public CMarkerCommand {
  DECLARE_DYNAMIC(CAddMarkerCommand)
 public:
  CAddMarkerCommand(CImageDocument* document, CToolView* view, int32_t x, int32_t y,
                    int32_t attachedNode, int32_t orientation);
  ~CAddMarkerCommand() override;
  bool Prepare() override;
  int Do() override;
  void Done(int result) override;

  int32_t x, y;
  int32_t attachedNode;  // the guide's tag
  int32_t orientation;   // 1 horizontal, 0 vertical

 private:
  bool m_appended = false;
};

class CMoveMarkerCommand : public CMarkerCommand {
  DECLARE_DYNAMIC(CMoveMarkerCommand)
 public:
  // (x, y) the device point that was hit; it becomes the guide's old image point. A guide
  // that would stay on its line is not moved.
  CMoveMarkerCommand(CImageDocument* document, CToolView* view, int32_t x, int32_t y,
                     int32_t newX, int32_t newY);
  bool Prepare() override;
  int Do() override;
  void Done(int result) override;

  int32_t x, y;
  int32_t newX, newY;
  POSITION listPosition = nullptr;
};

class CDeleteMarkerCommand : public CMarkerCommand {
  DECLARE_DYNAMIC(CDeleteMarkerCommand)
 public:
  CDeleteMarkerCommand(CImageDocument* document, CToolView* view, int32_t x, int32_t y);
  bool Prepare() override;
  int Do() override;
  void Done(int result) override;

  int32_t x, y;
  POSITION listPosition = nullptr;
};
