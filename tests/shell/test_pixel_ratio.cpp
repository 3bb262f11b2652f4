// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures hold as many pixels as the screen shows over them: run as well with QT_SCALE_FACTOR=2 (the
// test shell.PixelRatioTest.scaleFactor2), where every one of them has twice its logical size in pixels.
#include "fixture.h"
#include "registry.h"

#include "game/reponse.h"
#include "platform/controls.h"
#include "shell/form1.h"

#include <QtTest>

namespace {
qreal expectedRatio()
{
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                                        : 1;
}

void comparePixels(const QImage &picture, QSize logical)
{
    QCOMPARE(picture.devicePixelRatio(), expectedRatio());
    QCOMPARE(picture.size(), ScaledPicture::devicePixels(logical, expectedRatio()));
}
} // namespace

class PixelRatioTest : public QObject
{
    Q_OBJECT

private slots:
    void copiesButtonsAndFaces()
    {
        WorkingFolder folder;
        folder.addPicture(QStringLiteral("a.bmp"), { 1200, 900 });
        ErrorRecorder errors;
        FormOptions options;
        options.edition = Edition::fourObjects();
        options.screenSize = { 1024, 768 };
        options.random = std::make_shared<ScriptedRandom>();
        TForm1 form(std::move(options));
        form.showOnScreen(QRect(0, 0, 1024, 768), false);
        QCOMPARE(errors.messages, QStringList());
        QCOMPARE(form.devicePixelRatioF(), expectedRatio());

        // The layout keeps the logical sizes; the copies' renderings have the pixels.
        for (int k = 0; k < 4; ++k) {
            const PictureBox *box = form.slotBox({ Row::Source, k });
            const ScaledPicture &shown = box->picture();
            QVERIFY(!shown.rendering().isNull());
            QCOMPARE(shown.box(), box->size());
            comparePixels(shown.rendering(), shown.drawnSize());
        }
        for (const BitmapButton *button : { form.BitBtn1, form.Aide, form.Quitter }) {
            comparePixels(button->glyph(), button->glyphRect().size());
        }

        TReponse reponse(60000, &form);
        reponse.setVerdict(VerdictCorrect);
        reponse.show();
        comparePixels(reponse.bien->picture().rendering(), reponse.bien->size());
    }
};

REGISTER_TEST(PixelRatioTest);
#include "test_pixel_ratio.moc"
