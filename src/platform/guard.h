// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

// Where Qt calls into the program (a click, a drag callback, the window's creation), a failure is
// shown in the standard error box and the program goes on. Tests replace the box with a recorder.
using ErrorReporter = std::function<void(const QString &message)>;

// Installs a reporter; an empty one restores the standard error box. Returns the previous one.
ErrorReporter setErrorReporter(ErrorReporter reporter);

// The standard error box: a critical message box titled with the application title, stop icon, OK.
void showStandardErrorBox(const QString &message);

// Shows a failure as a handler's would be shown, through the reporter, and returns once it is closed.
void reportFailure(const QString &message);

// Runs a handler; a failure that escapes it goes to the error reporter.
void guarded(const std::function<void()> &handler);
