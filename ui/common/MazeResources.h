#pragma once

// Registers the pictures compiled into the window library. The library is
// static, so its resources are not registered by themselves; every window that
// shows a picture calls this first. Calling it again does nothing.
void initMazeResources();
