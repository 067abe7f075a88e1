// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

// The system's reason for a failed call, in the program's language: the C library would give it in the C locale's
// English under a Japanese program.
namespace SystemError {
QString text(int error);
}
