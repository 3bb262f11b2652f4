// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A real main window on a 650 × 500 screen (of the four-object edition unless told), shown and
// active, its first deal giving the source row the ranks 1, 2, 3 … from left to right; and the mouse
// driven through the window as the system delivers it, so the drag's mouse grab is really in the way.

#include "fixture.h"

#include "platform/controls.h"
#include "shell/form1.h"

#include <QtTest>

class ShownBoard
{
public:
    // The one picture of the game: blue, so that it never looks like a green or red box.
    static inline const QColor PictureColour { 0x00, 0x00, 0xFF };

    explicit ShownBoard(const Edition &edition = Edition::fourObjects())
    {
        folder.addPicture(QStringLiteral("a.bmp"), { 40, 40 }, PictureColour);
        folder.addPicture(QStringLiteral("b.bmp"), { 40, 40 }, PictureColour);
        auto random = std::make_shared<ScriptedRandom>();
        random->draws = { 0, 1, 2, 3 };
        FormOptions options;
        options.edition = edition;
        options.screenSize = { 650, 500 };
        options.random = random;
        form = std::make_unique<TForm1>(std::move(options));
        form->showOnScreen(QRect(0, 0, 650, 500), false);
    }

    // Shown, exposed and the active window, as the learner finds it.
    bool makeActive() const
    {
        if (!QTest::qWaitForWindowExposed(form.get())) {
            return false;
        }
        form->activateWindow();
        return QTest::qWaitForWindowActive(form.get());
    }

    QWindow *window() const { return form->windowHandle(); }
    QWidget *control(const QString &name) const { return form->layout().control(name); }

    // A point of a named place, in window coordinates: a slot's or a button's centre, a panel's top
    // border row (a target box's slot starts one row lower), a guide bar's uncovered left part.
    QPoint place(const QString &name) const
    {
        QWidget *widget = control(name);
        QPoint local = widget->rect().center();
        switch (controlOf(widget)->traits.kind) {
        case ControlKind::Panel:
            local = { widget->width() / 2, 0 };
            break;
        case ControlKind::Shape:
            local = { 4, widget->height() / 2 };
            break;
        default:
            break;
        }
        return widget->mapTo(form.get(), local);
    }

    void press(const QString &name, Qt::MouseButton button = Qt::LeftButton) const
    {
        QTest::mousePress(window(), button, {}, place(name));
    }
    void move(const QString &name) const { QTest::mouseMove(window(), place(name)); }
    void release(const QString &name, Qt::MouseButton button = Qt::LeftButton) const
    {
        QTest::mouseRelease(window(), button, {}, place(name));
    }
    // A whole drag with the left button: press, one move, release.
    void drag(const QString &from, const QString &to) const
    {
        press(from);
        move(to);
        release(to);
    }
    // Drags written "from>to", one after the other.
    void dragAll(const QStringList &moves) const
    {
        for (const QString &move : moves) {
            drag(move.section('>', 0, 0), move.section('>', 1, 1));
        }
    }
    void click(const QString &name) const { QTest::mouseClick(window(), Qt::LeftButton, {}, place(name)); }

    // Lets go of any button a failed test left held, over the banner, where nothing can drop.
    void releaseButtons() const
    {
        for (Qt::MouseButton button : { Qt::LeftButton, Qt::RightButton }) {
            if (QTestPrivate::qtestMouseButtons.testFlag(button)) {
                QTest::mouseRelease(window(), button, {}, place(QStringLiteral("Panel5")));
            }
        }
    }

    // What the learner sees at a point of a named control, in the window's painted image.
    QColor colourAt(const QString &name, QPoint local) const
    {
        return form->grab().toImage().pixelColor(control(name)->mapTo(form.get(), local));
    }
    // A target box's own colour: right of any picture its slot can show (127 wide at most).
    QColor targetBoxColour(int index) const
    {
        const QString name = QStringLiteral("PanelFin%1").arg(index + 1);
        const QWidget *box = control(name);
        return colourAt(name, { box->width() - 2, box->height() / 2 });
    }

    // The folder is declared first, so it outlives the window that reads and writes in it.
    WorkingFolder folder;
    ErrorRecorder errors;
    std::unique_ptr<TForm1> form;
};
