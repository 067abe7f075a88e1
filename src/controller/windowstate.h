// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The two states the controller and the windows give a child window.
enum class WindowState { Normal, Minimized };
