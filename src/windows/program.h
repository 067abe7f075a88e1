// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

class MessageBoxes;

// Everything the program does once its QApplication exists: the frame's start, then the event loop.
// Returns the exit status: 1 when the data file cannot be opened.
int runProgram(MessageBoxes& messages);
