// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/guard.h"

#include "platform/failure.h"

#include <QApplication>
#include <QMessageBox>

namespace {
// A function-local static exists from its first use. It starts empty, which means the standard
// box.
ErrorReporter &currentReporter()
{
    static ErrorReporter reporter;
    return reporter;
}
} // namespace

ErrorReporter setErrorReporter(ErrorReporter reporter)
{
    // The previous reporter is handed back so that a test can reinstall it.
    return std::exchange(currentReporter(), std::move(reporter));
}

void showStandardErrorBox(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), message,
        QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // The adult can select the text to pass it on (and the display tests read it from the X selection).
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    // exec blocks until the box is closed, which is why reportFailure returns only then.
    box.exec();
}

void reportFailure(const QString &message)
{
    if (currentReporter()) {
        currentReporter()(message);
    } else {
        showStandardErrorBox(message);
    }
}

void guarded(const std::function<void()> &handler)
{
    // Failure is caught before std::exception, its base. Exceptions of other types are not caught
    // here and go on to the caller.
    try {
        handler();
    } catch (const Failure &failure) {
        reportFailure(failure.message());
    } catch (const std::bad_alloc &) {
        reportFailure(QStringLiteral("Mémoire insuffisante."));
    } catch (const std::exception &error) {
        reportFailure(QString::fromLocal8Bit(error.what()));
    }
}
