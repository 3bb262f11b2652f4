// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCursor>
#include <optional>

// A two-colour cursor with a transparency mask, hot spot at its top-left corner, from the program's
// resources (":/cursors/<name>.xbm" and "<name>_mask.xbm"), enlarged by whole pixels on a dense screen;
// nothing when either is missing.
std::optional<QCursor> loadResourceCursor(const QString &name);

// The two cursors a drag shows: over a place that accepts the drop, and over one that refuses it.
// An empty slot shows the ordinary arrow.
struct DragCursors
{
    std::optional<QCursor> accepted; // crDrag
    std::optional<QCursor> refused; // crNoDrop
    QCursor forAnswer(bool accepts) const;
};
