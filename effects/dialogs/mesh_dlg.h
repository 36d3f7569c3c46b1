// The mesh warp's dialog: the work area fitted into the preview with the mesh drawn over it as
// smooth curves through its nodes in inverted pixels, the inner nodes dragged with the mouse,
// the grid size from 5 x 5 to 11 x 11 on a slider, and meshes saved to, chosen from and deleted
// in the mesh folder, the regular grid heading the list. While it runs the mesh is in pixels of
// the work area; the effect keeps and runs it in fractions of the area.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "effects/dialogs/source_effect_dlg.h"
#include "platform/user/window.h"

class CEffect12118;
struct MeshGrid;

// Items of template 12118 beside the preview (90) and the base's buttons.
enum : int {
  FXD_MESH_SIZE = 210,    // the slider: the grid size less 1, 4..10
  FXD_MESH_LIST = 213,    // the regular grid, then the mesh folder's files
  FXD_MESH_SAVE = 214,
  FXD_MESH_DELETE = 216,
};
// A node's box reaches this far each way from the node.
inline constexpr int FXD_MESH_BOX = 4;
// The longest list text and regular-grid name kept.
inline constexpr int FXD_MESH_NAME_MAX = 39;

// The polyline of the cubic Bezier piece from p0 to p3 with control points p1 and p2: the start,
// one point for each of its (sum of the control polygon's legs) / 5 pieces (5 when that is below
// 6) sampled by exact forward differences, and the end.
std::vector<POINT> MeshBezierPoints(POINT p0, POINT p1, POINT p2, POINT p3);

class CEffectDlg12118 : public CMaskedEffectDlg {
 public:
  CEffectDlg12118(CEffect12118* effect, CWnd* parent);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The chosen entry applied again: a file read anew, or the regular grid.
  void OnReset() override;
  // A preview runs the effect on the mesh in fractions, and gives it back in pixels.
  void BeforeBuild() override;
  void AfterBuild() override;

  // The list anew from the mesh folder, the remembered entry (or the first) chosen and read.
  void FillMeshList();
  void RefreshMeshList();
  // The chosen entry applied (unless `onlyNew` and it was applied last): 1 when it is a file
  // (read, or left as it was when it cannot be), 0 for the regular grid or nothing chosen.
  int ApplyMeshEntry(bool onlyNew);
  // The mesh folder's file of the name into the mesh, in pixels of the work area: false, the
  // mesh as it was, when it cannot be read (a damaged file is reported).
  bool ReadMeshFile(const std::string& name);
  bool WriteMeshFile(const std::string& path);
  // The inner node whose box holds the client point becomes the dragged one; false for none.
  bool HitTestMeshNode(POINT point);
  // The dragged node to the client point, the preview and the mesh drawn again.
  void DragMeshNode(POINT point);
  // Where a mesh point shows in the preview item's client area.
  POINT ScreenOf(float x, float y) const;

  CEffect12118* warp;
  MeshGrid* mesh;
  int32_t areaWidth = 1, areaHeight = 1;  // W and H: the work area's size plus 1
  int32_t previewWidth = 1, previewHeight = 1;
  double scaleX = 1, scaleY = 1;
  std::string meshFolder;
  std::string regularName;
  int32_t appliedEntry = -1;
  int32_t dragRow = 0, dragColumn = 0;
  int32_t dragging = 0;

 protected:
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  static LRESULT CALLBACK MeshPreviewProc(HWND item, UINT message, WPARAM wParam,
                                          LPARAM lParam);
  // The whole mesh in inverted pixels over the painted preview, so that it shows on any colour.
  void DrawMesh();
  // One row (`across`) or column of nodes as its curve.
  void DrawMeshLine(HDC dc, int32_t index, bool across);
  void DrawNodeBox(HDC dc, int32_t row, int32_t column);
  std::string ListText() const;
  void SaveMesh();
  void DeleteMesh();
  // The mesh back to fractions of the work area before the dialog ends.
  void MeshToFractions();
  HWND Preview() const;
  WNDPROC previous_ = nullptr;
  HCURSOR cursor_ = 0;
};

// The mesh warp's dialog over the command when it is the mesh warp, run modally, its answer
// into `answer`; false when it is not.
bool MeshDialogModal(CEffectCommand* command, INT_PTR* answer);
