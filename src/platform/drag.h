// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/cursors.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QWidget;

// The window's own drag between controls, over mouse capture (not the desktop's drag and drop):
// a left press on a drag source starts it at once; at every move the control under the pointer is
// asked whether it would accept the drop and the cursor shows the answer; releasing the left or
// right button drops on a control that still says yes. Escape or losing the capture cancels.
class DragController : public QObject
{
public:
    using Accepts = std::function<bool(QWidget *target, QWidget *source)>;
    using Drop = std::function<void(QWidget *target, QWidget *source)>;

    DragController(QWidget *window, Accepts accepts, Drop drop);
    ~DragController() override;

    void addSource(QWidget *control);
    void setCursors(DragCursors cursors) { m_cursors = std::move(cursors); }
    const DragCursors &cursors() const { return m_cursors; }

    bool isDragging() const { return !m_source.isNull(); }
    QWidget *source() const { return m_source; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void begin(QWidget *source);
    void moveTo(const QPoint &globalPos);
    void finish(const QPoint &globalPos);
    void cancel();
    void end();
    bool ask(QWidget *target);
    bool isSource(QWidget *control) const;
    QWidget *controlAt(const QPoint &globalPos) const;

    QWidget *m_window;
    Accepts m_accepts;
    Drop m_drop;
    DragCursors m_cursors;
    std::vector<QWidget *> m_sources;
    QPointer<QWidget> m_source;
    bool m_overrideCursor = false;
};
