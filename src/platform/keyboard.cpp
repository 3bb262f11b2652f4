// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/keyboard.h"

#include "platform/control.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

namespace {

// Our controls among the children of `parent`, in creation order.
std::vector<QWidget *> childControls(QWidget *parent)
{
    // Only widgets that have a control and are not separate windows count.
    std::vector<QWidget *> list;
    for (QObject *object : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(object);
        if (widget && controlOf(widget) && !widget->isWindow()) {
            list.push_back(widget);
        }
    }
    // The sort is stable, so controls with equal creation indexes keep Qt's child order.
    std::ranges::stable_sort(list, [](QWidget *a, QWidget *b) {
        return controlOf(a)->traits.creationIndex < controlOf(b)->traits.creationIndex;
    });
    return list;
}

// Collected depth first: each windowed control, then its own windowed descendants. A windowless
// control is skipped together with everything below it.
void collectWindowed(QWidget *parent, std::vector<QWidget *> &out)
{
    for (QWidget *child : childControls(parent)) {
        if (!controlOf(child)->traits.windowless()) {
            out.push_back(child);
            collectWindowed(child, out);
        }
    }
}

bool canTakeFocus(QWidget *widget)
{
    return widget->isVisible() && widget->isEnabled();
}

} // namespace

KeyboardNavigation::KeyboardNavigation(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    // An application-wide filter sees every object's key events before the object does.
    // eventFilter keeps only this window's, and the window as parent ends the filter with it.
    qApp->installEventFilter(this);
}

QWidget *KeyboardNavigation::nextTabStop(QWidget *from, bool forward) const
{
    std::vector<QWidget *> order;
    collectWindowed(m_window, order);
    const auto count = qsizetype(order.size());
    auto at = std::ranges::find(order, from);
    // An unlisted widget starts just outside the list: forward, step 1 lands on index 0; backward,
    // it lands on count - 1.
    qsizetype index = at == order.end() ? (forward ? -1 : count) : at - order.begin();
    for (qsizetype step = 1; step <= count; ++step) {
        // Wraps both ways. With count 4, index 0 and step -1, (-1 % 4 + 4) % 4 = 3. When count is
        // 0 the loop never runs, so there is no division by zero.
        QWidget *candidate = order[((index + (forward ? step : -step)) % count + count) % count];
        if (controlOf(candidate)->traits.tabStop && canTakeFocus(candidate)) {
            return candidate;
        }
    }
    // If no other tab stop can take focus, focus stays where it was.
    return from;
}

QWidget *KeyboardNavigation::nextSibling(QWidget *from, bool forward) const
{
    QWidget *parent = from->parentWidget();
    // The window itself has no siblings to move to.
    if (!parent || from == m_window) {
        return from;
    }
    std::vector<QWidget *> siblings;
    for (QWidget *child : childControls(parent)) {
        if (!controlOf(child)->traits.windowless()) {
            siblings.push_back(child);
        }
    }
    const auto count = qsizetype(siblings.size());
    const auto at = std::ranges::find(siblings, from);
    if (at == siblings.end()) {
        return from;
    }
    const qsizetype index = at - siblings.begin();
    // Unlike Tab, the arrows ignore the tabStop trait. At step count the search comes back to from
    // itself.
    for (qsizetype step = 1; step <= count; ++step) {
        QWidget *candidate = siblings[((index + (forward ? step : -step)) % count + count) % count];
        if (canTakeFocus(candidate)) {
            return candidate;
        }
    }
    return from;
}

bool KeyboardNavigation::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
        return false;
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    // Only the focused widget's own delivery is handled, so a key that reaches its parents is not
    // acted on twice.
    if (!widget || widget->window() != m_window || widget != QApplication::focusWidget()) {
        return false;
    }
    auto *key = static_cast<QKeyEvent *>(event);
    const bool press = event->type() == QEvent::KeyPress;
    // The keypad flag is dropped so that the keypad's arrows and Enter act like the main keys.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Shift+Tab arrives as Backtab with Shift held. Any other modifier moves nothing, yet the
        // key is still eaten, as are releases.
        if (press && (modifiers & ~Qt::ShiftModifier) == 0) {
            const bool forward = key->key() == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier);
            nextTabStop(widget, forward)->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        }
        return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Up:
        if (press && modifiers == 0) {
            const bool forward = key->key() == Qt::Key_Right || key->key() == Qt::Key_Down;
            nextSibling(widget, forward)->setFocus(Qt::OtherFocusReason);
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Auto-repeat is ignored, so holding the key clicks only once.
        if (press && !key->isAutoRepeat()) {
            if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
                button->click();
            }
        }
        return true;
    default:
        // No accelerators, no Escape: the window's controls answer no other key.
        return controlOf(widget) != nullptr;
    }
}
