// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A working folder of its own for a test (with `images` and `personnalisation/profil`), a recorder
// in place of the error box, and a scripted random generator.

#include "game/random_source.h"
#include "platform/guard.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>

class ScriptedRandom : public RandomSource
{
public:
    std::deque<int> draws; // taken in turn; 0 when used up
    int seeds = 0;
    void seedFromClock() override { ++seeds; }
    int draw(int n) override
    {
        int value = 0;
        if (!draws.empty()) {
            value = draws.front();
            draws.pop_front();
        }
        return value % n;
    }
};

class ErrorRecorder
{
public:
    ErrorRecorder()
    {
        m_previous = setErrorReporter([this](const QString &message) { messages << message; });
    }
    ~ErrorRecorder() { setErrorReporter(m_previous); }
    QStringList messages;

private:
    ErrorReporter m_previous;
};

class WorkingFolder
{
public:
    WorkingFolder()
        : m_previous(QDir::currentPath())
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("images"));
        QDir(m_dir.path()).mkpath(QStringLiteral("personnalisation/profil"));
        QDir::setCurrent(m_dir.path());
    }
    ~WorkingFolder() { QDir::setCurrent(m_previous); }
    QString path(const QString &relative = {}) const { return m_dir.filePath(relative); }

    // A 24-bit bitmap of one colour in `images`.
    void addPicture(const QString &name, QSize size = { 40, 40 }, QColor colour = Qt::red) const
    {
        QImage image(size, QImage::Format_RGB888);
        image.fill(colour);
        image.save(path(QStringLiteral("images/") + name), "BMP");
    }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};
