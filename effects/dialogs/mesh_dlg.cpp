/*
 * Runs the mesh warp dialog by editing the effect's own mesh in place and subclassing the preview
 * control to draw and drag it. A list choice goes through ApplyMeshEntry, which either reads a
 * file or resets the grid. A mouse press goes through MeshPreviewProc to HitTestMeshNode, each
 * move to DragMeshNode, and the release to RequestPreview. BeforeBuild and AfterBuild bracket a
 * build with a change of units and back, and OK and Cancel make that change one last time. The
 * area and preview sizes must be known before a file is read or a node placed, since both scale by
 * them.
 */
#include "effects/dialogs/mesh_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "automation/auto_mesh.h"
#include "effects/dialogs/mesh_file.h"
#include "effects/effect_settings.h"
#include "effects/engine/spline_slopes.h"
#include "effects/projection_effects.h"
#include "foundation/install.h"
#include "foundation/res_string.h"
#include "foundation/ui/slider.h"
#include "framework/doc/app.h"
#include "framework/wnd/wm_entries.h"
#include "platform/controls/controls.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/kernel/files.h"
#include "platform/profile/folders.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "ui/shell/ui_helpers.h"

namespace {

constexpr UINT STR_PATTERN = 7840;
constexpr UINT STR_FILTER = 7841;
constexpr UINT STR_EXTENSION = 7842;
constexpr UINT STR_KEY = 7845;
constexpr UINT STR_FOLDER = 7846;
constexpr UINT STR_REGULAR = 7847;
constexpr UINT STR_SAVE_TITLE = 7849;
constexpr UINT STR_DAMAGED = 2023;  // takes the file's name
constexpr UINT STR_UNWRITTEN = 2024;
constexpr UINT MESH_CURSOR = 8;
constexpr int PATTERN_MAX = 7, EXTENSION_MAX = 7, REGULAR_MAX = 19;
constexpr const char* REGULAR_FALLBACK = "Regular grid";
// The inner control points of a curve piece lie this many times the square root of the piece's
// extent along its axis from its ends: about a third of the nodes' spacing in a usual preview.
constexpr float CONTROL_REACH = 1.7f;

// A resource string cut to `limit` characters.
std::string Loaded(UINT id, int limit) { return std::string(ResLoadString(id)).substr(0, size_t(limit)); }

LRESULT List(HWND dialog, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return ::SendMessageA(::GetDlgItem(dialog, FXD_MESH_LIST), message, wParam, lParam);
}

// Reads a list entry as at most FXD_MESH_NAME_MAX characters, and gives an empty string for an
// index the list does not have.
std::string EntryText(HWND dialog, LRESULT index) {
  const LRESULT length = List(dialog, CB_GETLBTEXTLEN, WPARAM(index));
  if (length < 0) return {};
  // The extra byte is for the terminator that CB_GETLBTEXT writes; the resize below then drops it
  // from the string.
  std::string text(size_t(length) + 1, '\0');
  List(dialog, CB_GETLBTEXT, WPARAM(index), LPARAM(text.data()));
  text.resize(std::strlen(text.c_str()));
  return text.substr(0, FXD_MESH_NAME_MAX);
}

// A name of the mesh folder: never a path that leads out of it.
bool PlainName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

}  // namespace

// Samples each axis as a cubic in k by forward differences. For control values 0, 0, 20, 20 in 5
// pieces, a = -40, b = 60 and c = 0, so d1 = 260, d2 = 360 and d3 = -240; value runs 260, 880,
// 1620, 2240, 2500, which over 125 and rounded gives 2, 7, 13, 18, 20.
std::vector<POINT> MeshBezierPoints(POINT p0, POINT p1, POINT p2, POINT p3) {
  const int64_t legs = std::llabs(int64_t(p1.x) - p0.x) + std::llabs(int64_t(p1.y) - p0.y) +
                       std::llabs(int64_t(p2.x) - p1.x) + std::llabs(int64_t(p2.y) - p1.y);
  int64_t pieces = legs / 5;
  // Short curves get 5 pieces, so the count is never zero and the division by its cube holds: a
  // length of 29 gives 5, one of 30 gives 6.
  if (pieces < 6) pieces = 5;
  std::vector<POINT> out;
  out.reserve(size_t(pieces) + 2);
  out.push_back(p0);
  // Exact in 128 bits: the samples are (a k^3 + b k^2 L + c k L^2) / L^3 from the start, their
  // differences updated by additions alone, in millionths from the control points' corner.
  using Wide = __int128;
  constexpr int64_t SCALE = 1000000;
  const Wide cube = Wide(pieces) * pieces * pieces;
  struct Axis {
    int64_t origin, q0;
    Wide value, d1, d2, d3;
  };
  const auto axis = [&](int64_t v0, int64_t v1, int64_t v2, int64_t v3) {
    // Measuring from the smallest control value keeps every sample at zero or above, since a
    // Bezier curve stays within the range of its control values. The rounding in sample relies on
    // this.
    const int64_t origin = std::min({v0, v1, v2, v3});
    const int64_t q0 = v0 - origin, q1 = v1 - origin, q2 = v2 - origin, q3 = v3 - origin;
    const Wide a = -q0 + 3 * q1 - 3 * q2 + q3, b = 3 * q0 - 6 * q1 + 3 * q2, c = 3 * (q1 - q0);
    const Wide l = pieces;
    return Axis{origin, q0, 0, a + b * l + c * l * l, 6 * a + 2 * b * l, 6 * a};
  };
  Axis x = axis(p0.x, p1.x, p2.x, p3.x), y = axis(p0.y, p1.y, p2.y, p3.y);
  // Each call moves the axis on by one step, so it must be called exactly once per k. The value is
  // used before d1 is advanced, and d1 before d2; another order would give a different curve.
  const auto sample = [&](Axis& s) {
    s.value += s.d1;
    s.d1 += s.d2;
    s.d2 += s.d3;
    const Wide fixed = Wide(s.q0) * SCALE + s.value * SCALE / cube;
    // Adding half a unit and then truncating rounds to nearest, which works only because the value
    // is not negative; the origin, which may be, is added afterwards.
    return LONG(s.origin + int64_t((fixed + SCALE / 2) / SCALE));
  };
  for (int64_t k = 1; k <= pieces; ++k) {
    const LONG sx = sample(x), sy = sample(y);
    out.push_back({sx, sy});
  }
  // The last sample already equals p3, so the end point stands twice in the result; the reserve
  // above counts both.
  out.push_back(p3);
  return out;
}

BEGIN_MESSAGE_MAP(CEffectDlg12118, CMaskedEffectDlg)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CEffectDlg12118::CEffectDlg12118(CEffect12118* e, CWnd* parent)
    : CMaskedEffectDlg(e, 12118, parent), warp(e), mesh(&e->mesh) {
  zoomMode = 0;
  autoPreview = 1;
  mesh->reserved = 0;
  // The size is set before the dialog opens, because OnInitDialog takes the slider's first
  // position from it.
  mesh->meshRows = mesh->meshColumns = AUTO_MESH_MIN;
}

HWND CEffectDlg12118::Preview() const { return ::GetDlgItem(m_hWnd, FXD_SOURCE_VIEW); }

BOOL CEffectDlg12118::OnInitDialog() {
  CMaskedEffectDlg::OnInitDialog();
  const RectL& work = effect->workRect;
  // The absolute value allows for edges given in either order, and the added 1 keeps both sizes
  // above zero, so the scales below never divide by zero.
  areaWidth = std::abs(work.x1 - work.x0) + 1;
  areaHeight = std::abs(work.top - work.bottom) + 1;
  if (previewImage) {
    previewWidth = previewImage->width;
    previewHeight = previewImage->height;
  }
  // Preview pixels per work area pixel: an area 400 wide shown 200 wide gives 0.5.
  scaleX = double(previewWidth) / areaWidth;
  scaleY = double(previewHeight) / areaHeight;
  const HWND preview = Preview();
  ::SetWindowLongPtrA(preview, GWLP_USERDATA, LONG_PTR(this));
  // The dialog pointer is stored before the procedure is swapped, so that MeshPreviewProc can find
  // it from its first message on.
  previous_ = WNDPROC(::SetWindowLongPtrA(preview, GWLP_WNDPROC, LONG_PTR(MeshPreviewProc)));
  regularName = Loaded(STR_REGULAR, REGULAR_MAX);
  if (regularName.empty()) regularName = REGULAR_FALLBACK;
  char config[MAX_PATH] = {};
  InstGetConfigDir(config, sizeof config);
  meshFolder = std::string(config) + ResLoadString(STR_FOLDER);
  // An overlong path leaves the folder empty, which the other methods take as having no mesh
  // folder: the list then holds just the regular grid, and nothing is read or deleted.
  if (meshFolder.size() >= MAX_PATH) meshFolder.clear();
  // The slider holds the grid size less 1, so each read adds 1 and each write takes it off.
  SliderSetRange(m_hWnd, FXD_MESH_SIZE, AUTO_MESH_MIN - 1, AUTO_MESH_STRIDE - 1, 1,
                 mesh->meshRows - 1);
  RefreshMeshList();
  // Refreshing only selects and reads the remembered entry; applying it also resets the grid when
  // that is the choice, sets the Delete button and fills the preview.
  ApplyMeshEntry(false);
  cursor_ = LoadResCursor(MESH_CURSOR);
  ::EnableWindow(::GetDlgItem(m_hWnd, FXD_PREVIEW_1), !autoPreview);
  ::SetFocus(::GetDlgItem(m_hWnd, IDOK));
  // FALSE tells the dialog manager to leave the focus where it was just put.
  return FALSE;
}

// Closing in the middle of a drag must give back the cursor clip and the capture, as both outlast
// the button press that took them.
void CEffectDlg12118::OnDestroy() {
  ::ClipCursor(nullptr);
  if (dragging) ::ReleaseCapture();
  // The control gets its own procedure back before the dialog goes away, since MeshPreviewProc
  // works through a pointer to this object.
  if (previous_) ::SetWindowLongPtrA(Preview(), GWLP_WNDPROC, LONG_PTR(previous_));
  previous_ = nullptr;
  CMaskedEffectDlg::OnDestroy();
}

// The mesh is converted after the base's preparation, and AfterBuild converts it back before the
// base's finish, so the two nest. They must stay paired: a missing half would leave the mesh in
// the wrong units for the next drag or build.
void CEffectDlg12118::BeforeBuild() {
  CMaskedEffectDlg::BeforeBuild();
  warp->ScaleMeshInverse(float(areaWidth), float(areaHeight));
}

void CEffectDlg12118::AfterBuild() {
  warp->ScaleMesh(float(areaWidth), float(areaHeight));
  CMaskedEffectDlg::AfterBuild();
}

// Converts without a way back, so it belongs only where the dialog is ending; a second call would
// scale the mesh twice.
void CEffectDlg12118::MeshToFractions() {
  warp->ScaleMeshInverse(float(areaWidth), float(areaHeight));
}

std::string CEffectDlg12118::ListText() const {
  char text[FXD_MESH_NAME_MAX + 1] = {};
  ::GetDlgItemTextA(m_hWnd, FXD_MESH_LIST, text, sizeof text);
  return text;
}

void CEffectDlg12118::FillMeshList() {
  List(m_hWnd, CB_RESETCONTENT);
  List(m_hWnd, CB_ADDSTRING, 0, LPARAM(regularName.c_str()));
  // The pattern is joined straight onto the folder, so the folder string must end with its
  // separator.
  const std::string pattern = Loaded(STR_PATTERN, PATTERN_MAX);
  if (meshFolder.empty() || pattern.empty()) return;
  WIN32_FIND_DATAA found;
  const HANDLE search = ::FindFirstFileA((meshFolder + pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      List(m_hWnd, CB_ADDSTRING, 0, LPARAM(found.cFileName));
  } while (::FindNextFileA(search, &found));
  ::FindClose(search);
}

void CEffectDlg12118::RefreshMeshList() {
  FillMeshList();
  char remembered[FXD_MESH_NAME_MAX + 1] = {};
  EffectLoadText(STR_KEY, "", remembered, sizeof remembered);
  LRESULT at = remembered[0] ? List(m_hWnd, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(remembered))
                             : CB_ERR;
  // When nothing is remembered, or the remembered file is gone, the first entry is chosen.
  if (at == CB_ERR) at = 0;
  List(m_hWnd, CB_SETCURSEL, WPARAM(at));
  if (ReadMeshFile(EntryText(m_hWnd, at)))
    SliderSetValue(m_hWnd, FXD_MESH_SIZE, mesh->meshRows - 1);
  ::InvalidateRect(Preview(), nullptr, TRUE);
}

int CEffectDlg12118::ApplyMeshEntry(bool onlyNew) {
  const LRESULT chosen = List(m_hWnd, CB_GETCURSEL);
  // With `onlyNew`, picking the entry already in force does nothing, which keeps nodes dragged
  // since it was applied.
  if (chosen == CB_ERR || (onlyNew && chosen == appliedEntry)) return 0;
  // The entry is recorded before the read, so a file that fails to read still counts as applied
  // and is not tried again when merely reselected.
  appliedEntry = int32_t(chosen);
  int result = 0;
  const std::string text = EntryText(m_hWnd, chosen);
  if (text != regularName) {
    ReadMeshFile(text);
    result = 1;
  } else {
    // The regular grid is laid out at the current meshRows, so a caller that wants another size
    // sets that first.
    warp->ResetMesh(true, areaWidth, areaHeight);
  }
  ::EnableWindow(::GetDlgItem(m_hWnd, FXD_MESH_DELETE), result == 1);
  // Until a build, the preview shows the area as it is.
  if (!sourceImage || !previewImage ||
      !ImgComposite(nullptr, previewImage, 0, 0, previewImage->width, previewImage->height,
                    nullptr, sourceImage, 0, 0, sourceImage->width, sourceImage->height, nullptr,
                    0xC0000)) {
    // Without a preview to show, even a file entry answers 0, so the callers request no build.
    return 0;
  }
  ::InvalidateRect(Preview(), nullptr, TRUE);
  // A file brings its own grid size, and the slider has to follow it.
  SliderSetValue(m_hWnd, FXD_MESH_SIZE, mesh->meshRows - 1);
  return result;
}

bool CEffectDlg12118::ReadMeshFile(const std::string& name) {
  if (Loaded(STR_EXTENSION, EXTENSION_MAX).empty() || meshFolder.empty() || !PlainName(name))
    return false;
  const MeshFileResult read =
      MeshFileRead(meshFolder + name, float(areaWidth), float(areaHeight), mesh);
  if (read == MESH_FILE_DAMAGED) {
    char message[512];
    std::snprintf(message, sizeof message, ResLoadString(STR_DAMAGED), name.c_str());
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
  }
  if (read != MESH_FILE_OK) return false;
  // The frame's nodes stay on the regular grid, whatever the file holds: the warp needs them
  // on the area's edges.
  warp->ResetMesh(false, areaWidth, areaHeight);
  // Read after the file, as the file may have changed the size.
  const int32_t n = mesh->meshRows;
  for (int32_t r = 0; r < n; ++r) {
    for (int32_t c = 0; c < n; ++c) {
      // Only the outer ring passes: at 5 x 5 that is 16 of the 25 nodes.
      if (r != 0 && r != n - 1 && c != 0 && c != n - 1) continue;
      // Rows lie AUTO_MESH_STRIDE apart whatever the grid size, so with a stride of 11 node (4, 0)
      // of a 5 x 5 grid is at 44, not 20.
      const int32_t at = r * AUTO_MESH_STRIDE + c;
      mesh->movedX[at] = warp->gridX[at];
      mesh->movedY[at] = warp->gridY[at];
    }
  }
  return true;
}

bool CEffectDlg12118::WriteMeshFile(const std::string& path) {
  return MeshFileWrite(path, *mesh, float(areaWidth), float(areaHeight));
}

// Writes the mesh first, then rebuilds the list so that the new file shows up and can be selected
// by its title.
void CEffectDlg12118::SaveMesh() {
  char fileName[MAX_PATH] = {}, fileTitle[MAX_PATH] = {};
  const std::string initial = ListText();
  std::snprintf(fileName, sizeof fileName, "%s", initial.c_str());
  if (!meshFolder.empty()) ProfileMakeFolders(meshFolder);
  if (!AskFileName(2, STR_SAVE_TITLE, STR_FILTER, STR_EXTENSION,
                   meshFolder.empty() ? nullptr : meshFolder.c_str(), fileName, fileTitle)) {
    return;
  }
  if (!WriteMeshFile(fileName)) {
    AfxMessageBox(ResLoadString(STR_UNWRITTEN), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The list rereads its remembered entry; a file saved outside the mesh folder is not in it,
  // and the mesh stays the one just saved.
  const MeshGrid kept = *mesh;
  RefreshMeshList();
  const LRESULT at = List(m_hWnd, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(fileTitle));
  if (at == CB_ERR) {
    *mesh = kept;
    SliderSetValue(m_hWnd, FXD_MESH_SIZE, mesh->meshRows - 1);
    ::InvalidateRect(Preview(), nullptr, TRUE);
    return;
  }
  List(m_hWnd, CB_SETCURSEL, WPARAM(at));
  // Applied unconditionally, because the rebuilt list may have put the saved file at the index
  // applied last.
  ApplyMeshEntry(false);
  RequestPreview();
}

// Deletes the file named in the list's text field, then falls back to whatever RefreshMeshList
// selects.
void CEffectDlg12118::DeleteMesh() {
  std::string extension = Loaded(STR_EXTENSION, EXTENSION_MAX);
  if (extension.empty() || meshFolder.empty()) return;
  std::string name = ListText();
  // A name with a dot is taken as it stands. One without gets the extension, with a dot put in
  // when the resource lacks it: "abc" and ".abc" both turn "wave" into "wave.abc".
  if (name.find('.') == std::string::npos) {
    if (name == regularName) return;
    name += extension[0] == '.' ? extension : "." + extension;
  }
  if (!PlainName(name) || !::DeleteFileA((meshFolder + name).c_str())) return;
  RefreshMeshList();
  ApplyMeshEntry(false);
}

BOOL CEffectDlg12118::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  switch (id) {
    case IDOK: {
      // Must come before the base handles the command and ends the dialog. Cancel needs it as
      // well, since the mesh being edited is the effect's own.
      MeshToFractions();
      // The name kept here is the one RefreshMeshList looks for when the dialog next opens.
      EffectSaveText(STR_KEY, ListText().c_str());
      break;
    }
    case IDCANCEL: MeshToFractions(); break;
    case FXD_MESH_SIZE: {
      const int32_t n = SliderGetValue(m_hWnd, FXD_MESH_SIZE) + 1;
      // A notification that brings the current size changes nothing; without this test it would
      // throw away dragged nodes.
      if (n != mesh->meshRows) {
        mesh->meshRows = mesh->meshColumns = n;
        // A file's nodes fit only its own grid size, so a new size goes back to the regular grid.
        List(m_hWnd, CB_SETCURSEL,
             WPARAM(List(m_hWnd, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(regularName.c_str()))));
        ApplyMeshEntry(false);
      }
      return TRUE;
    }
    case FXD_MESH_LIST:
      // Only a file needs a build; for the regular grid ApplyMeshEntry has already copied the
      // source into the preview.
      if (code == CBN_SELCHANGE && ApplyMeshEntry(true) == 1)
        RequestPreview();
      return TRUE;
    case FXD_MESH_SAVE:
      if (code == BN_CLICKED) SaveMesh();
      return TRUE;
    case FXD_MESH_DELETE:
      if (code == BN_CLICKED) DeleteMesh();
      return TRUE;
    default: break;
  }
  return CMaskedEffectDlg::OnCommand(wParam, lParam);
}

void CEffectDlg12118::OnReset() {
  if (ApplyMeshEntry(false) == 1) RequestPreview();
}

POINT CEffectDlg12118::ScreenOf(float x, float y) const {
  RectL device = {};
  ImageViewGetVisibleDeviceRect(m_hWnd, FXD_SOURCE_VIEW, &device);
  // Scales and then truncates: with scaleX 0.5 and the view starting at 10, a mesh x of 101 shows
  // at 60.
  return {device.x0 + LONG(double(x) * scaleX), device.top + LONG(double(y) * scaleY)};
}

// Tests the inner nodes only, so the frame cannot be dragged. Where boxes overlap, the first in
// row order wins. PtInRect leaves out the right and bottom edges, so a box catches offsets from -4
// to 3.
bool CEffectDlg12118::HitTestMeshNode(POINT point) {
  const int32_t n = mesh->meshRows;
  for (int32_t r = 1; r <= n - 2; ++r) {
    for (int32_t c = 1; c <= n - 2; ++c) {
      const int32_t at = r * AUTO_MESH_STRIDE + c;
      const POINT p = ScreenOf(mesh->movedX[at], mesh->movedY[at]);
      const RECT box = {p.x - FXD_MESH_BOX, p.y - FXD_MESH_BOX, p.x + FXD_MESH_BOX,
                        p.y + FXD_MESH_BOX};
      if (::PtInRect(&box, point)) {
        dragRow = r;
        dragColumn = c;
        return true;
      }
    }
  }
  return false;
}

// Needs dragRow and dragColumn from a successful HitTestMeshNode.
void CEffectDlg12118::DragMeshNode(POINT point) {
  RectL device = {};
  ImageViewGetVisibleDeviceRect(m_hWnd, FXD_SOURCE_VIEW, &device);
  const int32_t at = dragRow * AUTO_MESH_STRIDE + dragColumn;
  // The reverse of ScreenOf: in an area 400 wide shown 200 wide from 10 on, a pointer at 60 gives
  // a mesh x of 100.
  mesh->movedX[at] = float(double(point.x - device.x0) * areaWidth / previewWidth);
  mesh->movedY[at] = float(double(point.y - device.top) * areaHeight / previewHeight);
  warp->SeparateNodes();
  // The preview painted afresh under the mesh: the nudged neighbours move with it.
  const HWND item = Preview();
  ::InvalidateRect(item, nullptr, FALSE);
  ::UpdateWindow(item);
}

void CEffectDlg12118::DrawMeshLine(HDC dc, int32_t index, bool across) {
  const int32_t n = mesh->meshRows;
  // Along a row the curve is a function of x; down a column, of y.
  float u[AUTO_MESH_STRIDE] = {}, v[AUTO_MESH_STRIDE] = {}, slope[AUTO_MESH_STRIDE];
  POINT at[AUTO_MESH_STRIDE];
  for (int32_t i = 0; i < n; ++i) {
    // `index` picks the row or the column, and i walks the nodes along it.
    const int32_t k = across ? index * AUTO_MESH_STRIDE + i : i * AUTO_MESH_STRIDE + index;
    at[i] = ScreenOf(mesh->movedX[k], mesh->movedY[k]);
    u[i] = float(across ? at[i].x : at[i].y);
    v[i] = float(across ? at[i].y : at[i].x);
  }
  const bool smooth = FxCurvePoints(u, v, slope, n) == FX_CURVE_DONE;
  for (int32_t i = 0; i + 1 < n; ++i) {
    // Without slopes (nodes on one place along the axis) the pieces are straight.
    const float s0 = smooth ? slope[i] : 0, s1 = smooth ? slope[i + 1] : 0;
    // For nodes 36 pixels apart the reach is 6 * 1.7 = 10.2 pixels.
    const float d = std::sqrt(std::fabs(u[i + 1] - u[i])) * CONTROL_REACH;
    // Turns the axis pair back into x and y, undoing the swap made for columns.
    const auto point = [&](float pu, float pv) {
      return across ? POINT{LONG(std::lround(pu)), LONG(std::lround(pv))}
                    : POINT{LONG(std::lround(pv)), LONG(std::lround(pu))};
    };
    // The control points lie on the tangents at the two nodes. Neighbouring pieces share a node's
    // slope, so the curve passes through it without a corner.
    const POINT c1 = smooth ? point(u[i] + d, v[i] + s0 * d) : at[i];
    const POINT c2 = smooth ? point(u[i + 1] - d, v[i + 1] - s1 * d) : at[i + 1];
    const std::vector<POINT> line = MeshBezierPoints(at[i], c1, c2, at[i + 1]);
    ::Polyline(dc, line.data(), int(line.size()));
  }
}

void CEffectDlg12118::DrawNodeBox(HDC dc, int32_t row, int32_t column) {
  const int32_t at = row * AUTO_MESH_STRIDE + column;
  const POINT p = ScreenOf(mesh->movedX[at], mesh->movedY[at]);
  const LONG l = p.x - FXD_MESH_BOX, t = p.y - FXD_MESH_BOX, r = p.x + FXD_MESH_BOX,
             b = p.y + FXD_MESH_BOX;
  // The first corner is repeated at the end because Polyline does not close a figure.
  const POINT box[5] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
  ::Polyline(dc, box, 5);
}

void CEffectDlg12118::DrawMesh() {
  const HWND item = Preview();
  const HDC dc = ::GetDC(item);
  if (!dc) return;
  // Inverting the same pixel twice restores it, so the mesh has to go once over a freshly painted
  // preview; a second pass would wipe it out.
  const int previous = ::SetROP2(dc, R2_NOT);
  const int32_t n = mesh->meshRows;
  for (int32_t r = 0; r < n; ++r) DrawMeshLine(dc, r, true);
  for (int32_t c = 0; c < n; ++c) DrawMeshLine(dc, c, false);
  // The same inner range as in HitTestMeshNode, so a box marks exactly the nodes that can be
  // dragged.
  for (int32_t r = 1; r <= n - 2; ++r)
    for (int32_t c = 1; c <= n - 2; ++c) DrawNodeBox(dc, r, c);
  ::SetROP2(dc, previous);
  ::ReleaseDC(item, dc);
}

LRESULT CALLBACK CEffectDlg12118::MeshPreviewProc(HWND item, UINT message, WPARAM wParam,
                                                  LPARAM lParam) {
  auto* dlg = reinterpret_cast<CEffectDlg12118*>(::GetWindowLongPtrA(item, GWLP_USERDATA));
  // Messages that come before the swap is complete, or after OnDestroy has cleared previous_, get
  // the default handling.
  if (!dlg || !dlg->previous_) return ::DefWindowProcA(item, message, wParam, lParam);
  // Means something for mouse messages only. The signed macros matter, as a captured pointer left
  // of or above the control has negative coordinates.
  const POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_PAINT:
      // The whole preview is painted before the mesh goes over it.
      ::InvalidateRect(item, nullptr, FALSE);
      ::CallWindowProcA(dlg->previous_, item, message, wParam, lParam);
      dlg->DrawMesh();
      // The control's own procedure has already handled this paint; falling through would run it
      // again over the mesh.
      return 0;
    case WM_SETCURSOR:
      if (dlg->cursor_) {
        ::SetCursor(dlg->cursor_);
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN: {
      ::SetFocus(item);
      RECT client;
      ::GetClientRect(item, &client);
      // A press that hits no node starts no drag and still reaches the control's own procedure
      // below.
      dlg->dragging = ::PtInRect(&client, at) && dlg->HitTestMeshNode(at);
      if (dlg->dragging) {
        // ClipCursor takes screen coordinates, hence the window rectangle; it keeps the pointer
        // over the preview during the drag.
        RECT screen;
        ::GetWindowRect(item, &screen);
        ::SetCapture(item);
        ::ClipCursor(&screen);
      }
      break;
    }
    case WM_MOUSEMOVE:
      if (dlg->dragging) dlg->DragMeshNode(at);
      break;
    case WM_LBUTTONUP:
      if (dlg->dragging) {
        dlg->DragMeshNode(at);
        // Cleared before the capture is released, so that a later move no longer drags the node.
        dlg->dragging = 0;
        ::ClipCursor(nullptr);
        ::ReleaseCapture();
        // The effect is built once, at the end of the drag; the moves before it only repaint the
        // mesh.
        dlg->RequestPreview();
      }
      break;
    default: break;
  }
  return ::CallWindowProcA(dlg->previous_, item, message, wParam, lParam);
}

bool MeshDialogModal(CEffectCommand* command, INT_PTR* answer) {
  return EffectDialogModalAs<CEffectDlg12118, CEffect12118>(command, answer);
}
