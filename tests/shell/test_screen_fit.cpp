// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture.h"
#include "registry.h"

#include "platform/controls.h"
#include "shell/form1.h"
#include "shell/screen_fit.h"

#include <QtTest>

namespace {
class PlainForm : public QWidget, public Control
{
public:
    // A bare widget that is also a Control, marked as a form with a 10-point font and sized as
    // given, so the fitting rules run without the game window.
    explicit PlainForm(QSize size)
    {
        traits.kind = ControlKind::Form;
        traits.fontPoints = 10;
        resize(size);
    }
};
} // namespace

// The fitting rules on a bare form: when it is maximized instead of resized, and what moves.
class ScreenFitTest : public QObject
{
    Q_OBJECT

private slots:
    // Only heights from 591 to 609 make the form maximized instead of resized; 590 and 610 are the
    // edges on either side.
    void maximizedNearSixHundredHigh_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("maximized");
        QTest::newRow("590") << 590 << false;
        QTest::newRow("591") << 591 << true;
        QTest::newRow("600") << 600 << true;
        QTest::newRow("609") << 609 << true;
        QTest::newRow("610") << 610 << false;
        QTest::newRow("500") << 500 << false;
    }
    void maximizedNearSixHundredHigh()
    {
        QFETCH(int, height);
        QFETCH(bool, maximized);
        PlainForm form({ 400, height });
        auto *child = new Panel(&form);
        child->setGeometry(10, 10, 100, 50);
        ScreenFit fit;
        // A 1300 × 1000 screen gives factors 1300/650 = 2 and 1000/500 = 2, the source of every
        // doubling below.
        fit.ComputeScreenScale({ 1300, 1000 });
        // FitFormToScreen reports whether it maximized: if so the size stays, otherwise 400 wide
        // becomes 800 and the height doubles.
        QCOMPARE(fit.FitFormToScreen(&form), maximized);
        QCOMPARE(form.size(), maximized ? QSize(400, height) : QSize(800, 2 * height));
        // The child's 10, 10, 100, 50 becomes 20, 20, 200, 100 in both cases.
        QCOMPARE(child->geometry(), QRect(20, 20, 200, 100)); // children are scaled either way
    }

    void nothingBeforeTheFactorsAreKnown()
    {
        PlainForm form({ 650, 500 });
        auto *child = new Panel(&form);
        child->setGeometry(10, 10, 100, 50);
        ScreenFit fit;
        // Without ComputeScreenScale first there are no factors: the call returns false and
        // neither form nor child moves.
        QVERIFY(!fit.FitFormToScreen(&form));
        QCOMPARE(form.size(), QSize(650, 500));
        QCOMPARE(child->geometry(), QRect(10, 10, 100, 50));
    }

    void anchoredLeftTopRightKeepsItsLeft()
    {
        PlainForm form({ 650, 500 });
        auto *anchored = new Panel(&form);
        anchored->traits.anchorRight = true;
        anchored->setGeometry(30, 10, 100, 50);
        ScreenFit fit;
        fit.ComputeScreenScale({ 1300, 1000 });
        // Only the children are scaled; the right-anchored panel keeps its left at 30 while top,
        // width and height double.
        fit.ScaleChildControls(&form);
        QCOMPARE(anchored->geometry(), QRect(30, 20, 200, 100));
    }

    // ScaleX is the width over 650 and ScaleY the height over 500, so 768 high gives 1.536 and
    // 1050 gives 2.1.
    void factorsAtTheCommonScreens_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("scaleX");
        QTest::addColumn<double>("scaleY");
        QTest::newRow("650 x 500") << QSize(650, 500) << 1.0 << 1.0;
        QTest::newRow("1024 x 768") << QSize(1024, 768) << 1024 / 650.0 << 1.536;
        QTest::newRow("1400 x 1050") << QSize(1400, 1050) << 1400 / 650.0 << 2.1;
    }
    void factorsAtTheCommonScreens()
    {
        QFETCH(QSize, screen);
        QFETCH(double, scaleX);
        QFETCH(double, scaleY);
        ScreenFit fit;
        fit.ComputeScreenScale(screen);
        QVERIFY(fit.ScaleReady);
        QCOMPARE(fit.ScreenWidth, screen.width());
        QCOMPARE(fit.ScaleX, scaleX);
        QCOMPARE(fit.ScaleY, scaleY);
    }

    // The rightmost copy of the game's first deal is its largest, the size the pictures page and the photo
    // import plan for.
    void gameDealsTheLargestCopy_data()
    {
        QTest::addColumn<bool>("four");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("largest");
        for (bool four : { true, false }) {
            const char *edition = four ? "4" : "3";
            // The expected size is the same for both editions; at the design screen it is 127 ×
            // 127.
            QTest::addRow("%s, 650 x 500", edition) << four << QSize(650, 500) << QSize(127, 127);
            QTest::addRow("%s, 800 x 600", edition) << four << QSize(800, 600) << QSize(156, 182);
            QTest::addRow("%s, 1024 x 768", edition) << four << QSize(1024, 768) << QSize(200, 299);
            QTest::addRow("%s, 3840 x 2160", edition) << four << QSize(3840, 2160) << QSize(750, 2371);
        }
    }
    void gameDealsTheLargestCopy()
    {
        QFETCH(bool, four);
        QFETCH(QSize, screen);
        QFETCH(QSize, largest);
        WorkingFolder folder;
        folder.addPicture(QStringLiteral("a.bmp"));
        ErrorRecorder errors;
        const Edition edition = four ? Edition::fourObjects() : Edition::threeObjects();
        auto random = std::make_shared<ScriptedRandom>();
        random->draws = { 0, 1, 2, 3 };
        FormOptions options;
        options.edition = edition;
        options.screenSize = screen;
        options.random = random;
        // The form is never shown: its layout already holds the fitted sizes once constructed.
        TForm1 form(std::move(options));
        // The rightmost copy is debut3 or debut4 by object count, and largestCopy must give the
        // same size for that screen.
        const QString rightmost = QStringLiteral("debut%1").arg(edition.ObjectCount);
        QCOMPARE(form.layout().control(rightmost)->size(), largest);
        QCOMPARE(largestCopy(screen), largest);
    }
};

REGISTER_TEST(ScreenFitTest);
#include "test_screen_fit.moc"
