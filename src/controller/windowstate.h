#pragma once

// The two states the controller and the windows give a child window.
enum class WindowState { Normal, Minimized };
