// SPDX-License-Identifier: GPL-3.0-or-later
// Saves one journal under the profile folder of FOLDER, as leaving does, once a line arrives on standard
// input: scripts/durability starts it, then kills it at a chosen moment of the save. Exit status 0 when the
// journal was saved, 1 with the error box's text on standard error when not.

#include "journal/profile_store.h"
#include "platform/failure.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: save_once FOLDER BYTES\n");
        return 2;
    }
    // A journal of the given size, as a long session writes it.
    const QByteArray line = "09:00:01 - Nouvelle partie\r\n";
    QByteArray bytes;
    while (bytes.size() < QByteArray(argv[2]).toLongLong()) {
        bytes += line;
    }
    ProfileStore store(QString::fromLocal8Bit(argv[1]));
    char go[8];
    if (!std::fgets(go, sizeof go, stdin)) {
        return 2;
    }
    try {
        store.save(bytes);
    } catch (const Failure &failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    return 0;
}
