// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

// The keyboard of a designed window: Tab and Shift+Tab walk the controls marked as tab stops in
// creation order; the arrow keys walk the siblings of the focused control, tab stop or not, and
// wrap; Enter and Space click a focused button. Nothing else, and no accelerators.
class KeyboardNavigation : public QObject
{
public:
    explicit KeyboardNavigation(QWidget *window);

    // The control focused after Tab (forward) or Shift+Tab from `from`.
    QWidget *nextTabStop(QWidget *from, bool forward) const;
    // The control focused after an arrow key from `from`.
    QWidget *nextSibling(QWidget *from, bool forward) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
};
