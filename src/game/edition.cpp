// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/edition.h"

const Edition &Edition::fourObjects()
{
    // The function-local static is built on the first call and returned by reference afterwards.
    // The fields follow Edition's order: title, N, expected order, layout, seeding per draw,
    // desktop id.
    static const Edition edition { QStringLiteral("Classer des objets"), 4, QStringLiteral("1234"),
        QStringLiteral(":/layout/classer.json"), false, QStringLiteral("fr.classer.Classer") };
    return edition;
}

const Edition &Edition::threeObjects()
{
    // Seeds before every draw.
    static const Edition edition { QStringLiteral("Classer 3 objets"), 3, QStringLiteral("123"),
        QStringLiteral(":/layout/classer3.json"), true, QStringLiteral("fr.classer.Classer3") };
    return edition;
}
