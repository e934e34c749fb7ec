#pragma once
// The host's graphics operations that the plug-ins call: the view of the
// graphics window (zoom, screen centre, fitting, screen <-> view mapping), its
// background, grid and temporary axes, and its device context.
//
// "uu" coordinates are those of the graphics view (plane type 0): view point =
// M * world point with M the view's matrix; only x and y are shown. Screen
// coordinates are client pixels of the graphics window, x to the right and y
// downwards; the screen centre is at (client width / 2, client height / 2) and
// the view height spans the client height. docs/graphics.md has the details.
#include <windows.h>

#include "hostapi/HostApi.h"
#include "hostapi/HostTypes.h"

// View units spanned by the graphics window's client height.
HOST_API double get_wk_height();
// The view point shown at the centre of the graphics window.
HOST_API void get_scrn_center(p_3d& centre);
// Shows `centre` (a view point) at the window's centre with `height` view units
// over the client height. A height that is not a positive number keeps the
// current one. Repaints.
HOST_API void set_parms(const p_3d& centre, double height);
// Zooms so that the visible geometry (entities on visible levels) fills the
// window, with a margin of 5% of the window on each side, centred on it. An
// empty part leaves the view as it is. Repaints.
HOST_API void fit();
// A view point to screen pixels (exact, not rounded).
HOST_API void uu_to_scrn(const p_3d& uu, p_2d& scrn);
// Screen pixels to a view point (z: the screen centre's).
HOST_API void scrn_to_uu(const p_2d& scrn, p_3d& uu);

// Repaints the graphics window now (also what repaint_graphics asks for):
// after it returns, the window's pixels show the current part and view.
HOST_API void gl_real_flush();
// A device context of the graphics window (WindowFromDC finds the window).
// Owned by the window; not to be released. Null while there is no window.
HOST_API HDC GetCurrentViewHDC();

// Background colour: a palette index (0 black ... 15 white).
extern HOST_API unsigned char gr_back_color;
// 0: a plain background; otherwise a vertical gradient from the background
// colour (at the top when positive, at the bottom when negative) to a darker
// shade of it.
extern HOST_API short gradient_direction;

// The grid of the graphics window.
struct GridSettings {
    bool display = false; // the grid is shown
    bool snap = false;    // kept, not used by the simulated host
    double spacing = 1.0; // view units between grid points (thinned when dense)
};
extern HOST_API GridSettings sel_grid;
// Hide / show the grid and repaint. The argument is the host's (0 from the
// plug-ins); kept, not used.
HOST_API void ShowGridOff(int how);
HOST_API void ShowGridOn(int how);

// Draws temporary axes until GrTemp_RemoveAll: from `origin` (world
// coordinates) along the rows of `matrix` (X red, Y green, Z blue), each
// `size` times the view height long (0.06 from the plug-ins: 6% of the window's
// height). Returns how many temporary axes are drawn now.
HOST_API int GrTemp_AddAxes(const matrix_33& matrix, const p_3d& origin, double size);
// Removes every temporary graphic and repaints.
HOST_API void GrTemp_RemoveAll();
