// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

class QIODevice;

// The system's reason for a failed call, in the program's language: the C library would give it in the C locale's
// English under a Japanese program.
// Lower layers hand up the errno; this alone words it, wherever a user will read it.
namespace SystemError {
// The reason for errno error, translated in the "SystemError" context; the C library's text for one the table
// does not hold.
QString text(int error);
// The reason a device gives for its last failure, in these words when it is the system's reason for error (the
// errno the failed call left); the device's own text otherwise.
QString deviceText(const QIODevice& device, int error);
} // namespace SystemError
