// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/drag.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>

DragController::DragController(QWidget *window, Accepts accepts, Drop drop)
    : QObject(window)
    , m_window(window)
    , m_accepts(std::move(accepts))
    , m_drop(std::move(drop))
{
    m_window->installEventFilter(this);
}

DragController::~DragController()
{
    if (m_overrideCursor) {
        QApplication::restoreOverrideCursor();
    }
}

void DragController::addSource(QWidget *control)
{
    m_sources.push_back(control);
    control->installEventFilter(this);
}

bool DragController::eventFilter(QObject *watched, QEvent *event)
{
    // While a drag runs this filter also sees every event of the application, windows included:
    // a window's mouse event must pass, or it never reaches the control holding the grab.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (isDragging()) {
            return widget == m_source; // another button during a drag is ignored
        }
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && isSource(widget)) {
            begin(widget);
            return true;
        }
        return false;
    }
    case QEvent::MouseMove:
        if (isDragging() && widget == m_source) {
            moveTo(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease: {
        if (!isDragging() || widget != m_source) {
            return false;
        }
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        if (button == Qt::LeftButton || button == Qt::RightButton) {
            finish(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        }
        return true;
    }
    case QEvent::KeyPress:
        if (isDragging() && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            cancel();
            return true;
        }
        return false;
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        if (isDragging() && (widget == m_window || widget == m_source)) {
            cancel();
        }
        return false;
    default:
        return false;
    }
}

bool DragController::isSource(QWidget *control) const
{
    return std::ranges::count(m_sources, control) > 0;
}

void DragController::begin(QWidget *source)
{
    m_source = source;
    source->grabMouse();
    // Escape, wherever the focus is; other keys go on to the focused control.
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(m_cursors.forAnswer(false));
    m_overrideCursor = true;
    // The pressed control is asked first, so the cursor is right before the first movement.
    QApplication::changeOverrideCursor(m_cursors.forAnswer(ask(source)));
}

void DragController::moveTo(const QPoint &globalPos)
{
    if (m_overrideCursor) {
        QApplication::changeOverrideCursor(m_cursors.forAnswer(ask(controlAt(globalPos))));
    }
}

void DragController::finish(const QPoint &globalPos)
{
    QWidget *source = m_source;
    QWidget *target = controlAt(globalPos);
    const bool accepted = ask(target);
    end();
    if (accepted && source) {
        m_drop(target, source);
    }
}

void DragController::cancel()
{
    end();
}

void DragController::end()
{
    QWidget *source = m_source;
    m_source = nullptr;
    qApp->removeEventFilter(this);
    if (source) {
        source->releaseMouse();
    }
    if (m_overrideCursor) {
        m_overrideCursor = false;
        QApplication::restoreOverrideCursor();
    }
}

bool DragController::ask(QWidget *target)
{
    if (!target || !m_source || !isSource(target)) {
        return false; // only the drag sources (the slots) answer
    }
    return m_accepts(target, m_source);
}

QWidget *DragController::controlAt(const QPoint &globalPos) const
{
    // The pointer's place comes from the event: QCursor::pos() does not follow synthetic events.
    return m_window->childAt(m_window->mapFromGlobal(globalPos));
}
