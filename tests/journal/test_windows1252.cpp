// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/windows1252.h"
#include "registry.h"

#include <QStringDecoder>
#include <QTest>

// The journal's code page both ways, checked against the system's codec where it has one.
class Windows1252Test : public QObject
{
    Q_OBJECT

private slots:
    // Decodes each of the 256 single bytes. Every one must give exactly one character, and every
    // defined byte must encode back to itself.
    void everyByteReadAndWrittenBack()
    {
        // When the system has no codec under this name, isValid is false and only the round trip
        // is checked.
        QStringDecoder system("windows-1252");
        for (int value = 0; value < 256; ++value) {
            const char byte = char(value);
            const QString text = Windows1252::decode(QByteArrayView(&byte, 1));
            QCOMPARE(text.size(), 1);
            // These five bytes have no character in the code page. The test expects U+FFFD for
            // them and skips the round trip.
            const bool undefined
                = value == 0x81 || value == 0x8D || value == 0x8F || value == 0x90 || value == 0x9D;
            if (undefined) {
                QCOMPARE(text.at(0), QChar(0xFFFD));
                continue;
            }
            if (system.isValid()) {
                QCOMPARE(text, system.decode(QByteArrayView(&byte, 1)));
            }
            QCOMPARE(Windows1252::encode(text), std::optional(QByteArray(1, byte)));
        }
    }

    void textOutsideTheCodePageRefused_data()
    {
        QTest::addColumn<QString>("text");
        // In this code page byte 0x80 is the euro sign, so the character U+0080 itself has no
        // byte.
        QTest::newRow("C1 control that is not the euro") << QStringLiteral("\u0080");
        QTest::newRow("Chinese designator") << QStringLiteral("下午");
        // The letters a and b would encode, but one character outside the page makes the whole
        // string fail.
        QTest::newRow("emoji") << QStringLiteral("a😀b");
    }
    void textOutsideTheCodePageRefused()
    {
        QFETCH(QString, text);
        QCOMPARE(Windows1252::encode(text), std::nullopt);
    }
};

REGISTER_TEST(Windows1252Test);
#include "test_windows1252.moc"
