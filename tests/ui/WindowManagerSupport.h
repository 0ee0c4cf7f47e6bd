#pragma once

class QWidget;

namespace WindowManager {

// What a window manager's close button sends: the X client message
// WM_DELETE_WINDOW, through the X server, so that it reaches the program as
// every window-system event does. False on any platform but xcb.
bool askToClose(const QWidget* window);

} // namespace WindowManager
