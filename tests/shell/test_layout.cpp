// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture.h"
#include "registry.h"

#include "platform/controls.h"
#include "shell/form1.h"

#include <QtTest>

// The main window of both editions, fitted to the screens a school meets.
class LayoutTest : public QObject
{
    Q_OBJECT

    static std::unique_ptr<TForm1> makeForm(const Edition &edition, QSize screen)
    {
        // Each test gets a new form built only from these options, with a scripted random source
        // in place of chance, so no row's deal or layout carries into the next.
        FormOptions options;
        options.edition = edition;
        options.screenSize = screen;
        options.random = std::make_shared<ScriptedRandom>();
        auto form = std::make_unique<TForm1>(std::move(options));
        form->showOnScreen(QRect(QPoint(0, 0), screen), false);
        return form;
    }
    static QRect geometryOf(const TForm1 &form, const QString &name)
    {
        // Qt gives geometry in the parent widget's coordinates, so a nested control's rectangle
        // leaves out its parent's offset.
        return form.layout().control(name)->geometry();
    }

private slots:
    // Rows are tagged by edition and control, such as "4 Panel5"; the loop adds the rows both
    // editions share, then each edition adds its own.
    void designLayoutAt650x500_data()
    {
        QTest::addColumn<bool>("four");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("geometry");
        const auto row = [](bool four, const char *name, QRect rect) {
            QTest::addRow("%s %s", four ? "4" : "3", name) << four << QString::fromLatin1(name) << rect;
        };
        // The four bands stack without gaps at the design size: Panel6 starts at 57, the banner's
        // height; 57 + 160 = 217 starts Panel8; 217 + 202 = 419 starts Panel7; 419 + 81 = 500 is
        // the screen height.
        for (bool four : { true, false }) {
            row(four, "Panel5", { 0, 0, 650, 57 });
            row(four, "Panel6", { 0, 57, 650, 160 });
            row(four, "Panel7", { 0, 419, 650, 81 });
            row(four, "Panel8", { 0, 217, 650, 202 });
            row(four, "Image", { 488, 0, 127, 127 });
            row(four, "Button1", { 376, 416, 75, 25 });
            row(four, "Panel1", { 24, 16, 129, 129 });
            row(four, "PanelFin1", { 24, 22, 129, 129 });
            row(four, "fin1", { 0, 0, 127, 127 });
            row(four, "MemoProfil", { 448, 32, 65, 49 });
        }
        // Rows found only in the four-object edition; threeObjectEditionHasNoFourthBox checks that
        // Panel4 and Aide1d are absent with three.
        row(true, "Panel4", { 496, 16, 129, 129 });
        row(true, "PanelFin3", { 339, 22, 129, 129 });
        row(true, "BitBtn1", { 192, 11, 265, 60 });
        row(true, "Quitter", { 488, 11, 145, 60 });
        row(true, "Aide", { 16, 11, 144, 60 });
        row(true, "Rejouer", { 576, 60, 76, 20 });
        row(true, "Aide1d", { 10, 118, 17, 33 });
        row(true, "Aide1a", { 482, 22, 17, 129 });
        // The three-object edition places the shared buttons a little differently, e.g. BitBtn1 at
        // y 8 instead of 11.
        row(false, "Panel2", { 261, 24, 129, 129 });
        row(false, "PanelFin2", { 264, 24, 129, 129 });
        row(false, "BitBtn1", { 192, 8, 265, 60 });
        row(false, "Aide", { 16, 8, 145, 60 });
        row(false, "Rejouer", { 584, 60, 65, 20 });
        row(false, "Aide1b", { 248, 67, 17, 86 });
    }
    void designLayoutAt650x500()
    {
        QFETCH(bool, four);
        QFETCH(QString, control);
        QFETCH(QRect, geometry);
        // The folder and recorder are declared before the form so they outlive it, since locals
        // are destroyed in reverse order.
        WorkingFolder folder;
        ErrorRecorder errors;
        // At 650 × 500 both scale factors are 1.0, as factorsAtTheCommonScreens checks, so the
        // design rectangles come out unchanged.
        auto form = makeForm(four ? Edition::fourObjects() : Edition::threeObjects(), { 650, 500 });
        QCOMPARE(geometryOf(*form, control), geometry);
    }

    void threeObjectEditionHasNoFourthBox()
    {
        WorkingFolder folder;
        ErrorRecorder errors;
        auto form = makeForm(Edition::threeObjects(), { 650, 500 });
        for (const char *name : { "Panel4", "PanelFin4", "debut4", "fin4", "Aide1d" }) {
            QVERIFY2(!form->layout().controls.contains(QString::fromLatin1(name)), name);
        }
        // Only widgets tied to a control whose traits say PictureBox are kept; sorting makes the
        // result independent of child order.
        QStringList pictureBoxes;
        for (QWidget *widget : form->findChildren<QWidget *>()) {
            if (controlOf(widget) && controlOf(widget)->traits.kind == ControlKind::PictureBox) {
                pictureBoxes << widget->objectName();
            }
        }
        pictureBoxes.sort();
        // Seven boxes: Image plus a debut and a fin for each of three objects, with no debut4 or
        // fin4.
        QCOMPARE(pictureBoxes.join(' '), QStringLiteral("Image debut1 debut2 debut3 fin1 fin2 fin3"));
    }

    // At 1024 × 768 the factors are 1024/650 ≈ 1.575 and 768/500 = 1.536, rounded to the nearest
    // pixel: Panel1's 24, 16, 129, 129 becomes 38, 25, 203, 198, and bands 57, 160, 202, 81 high
    // become 88, 246, 310, 124, still summing to 768.
    void fittedToScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("1024 box") << QSize(1024, 768) << "Panel1" << QRect(38, 25, 203, 198);
        QTest::newRow("1024 Image") << QSize(1024, 768) << "Image" << QRect(769, 0, 127, 195);
        QTest::newRow("1024 banner") << QSize(1024, 768) << "Panel5" << QRect(0, 0, 1024, 88);
        QTest::newRow("1024 source row") << QSize(1024, 768) << "Panel6" << QRect(0, 88, 1024, 246);
        QTest::newRow("1024 bottom bar") << QSize(1024, 768) << "Panel7" << QRect(0, 644, 1024, 124);
        QTest::newRow("1024 target row") << QSize(1024, 768) << "Panel8" << QRect(0, 334, 1024, 310);
        // At 800 × 600 the factors are ≈ 1.231 and 1.2: Panel1 becomes 30, 19, 159, 155 and
        // Image's x 488 becomes 601.
        QTest::newRow("800 box") << QSize(800, 600) << "Panel1" << QRect(30, 19, 159, 155);
        QTest::newRow("800 Image") << QSize(800, 600) << "Image" << QRect(601, 0, 127, 152);
        QTest::newRow("1400 bar Aide1c") << QSize(1400, 1050) << "Aide1c" << QRect(358, 181, 37, 137);
        QTest::newRow("1400 bar Aide1b") << QSize(1400, 1050) << "Aide1b" << QRect(698, 113, 37, 204);
    }
    void fittedToScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, control);
        QFETCH(QRect, geometry);
        WorkingFolder folder;
        ErrorRecorder errors;
        auto form = makeForm(Edition::fourObjects(), screen);
        QCOMPARE(form->size(), screen);
        QCOMPARE(geometryOf(*form, control), geometry);
    }

    // The form font grows from 13 to 20 pixels and the banner's from 24 to 37 as the screen goes
    // from 500 to 768 high.
    void fontsFollowTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("formPixels");
        QTest::addColumn<int>("bannerPixels");
        QTest::newRow("650 x 500") << QSize(650, 500) << 13 << 24;
        QTest::newRow("1024 x 768") << QSize(1024, 768) << 20 << 37;
        QTest::newRow("780 x 600") << QSize(780, 600) << 15 << 28;
    }
    void fontsFollowTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(int, formPixels);
        QFETCH(int, bannerPixels);
        WorkingFolder folder;
        ErrorRecorder errors;
        auto form = makeForm(Edition::fourObjects(), screen);
        QCOMPARE(form->font().pixelSize(), formPixels);
        // Panel5, the banner, carries its own larger font, checked apart from the form's.
        QCOMPARE(form->layout().control(QStringLiteral("Panel5"))->font().pixelSize(), bannerPixels);
        // The buttons keep their own font on every screen.
        QCOMPARE(form->Quitter->font().pixelSize(), 24);
        QVERIFY(form->Quitter->font().bold());
    }

    void windowIsBorderlessOnTopAndTitled()
    {
        WorkingFolder folder;
        ErrorRecorder errors;
        auto form = makeForm(Edition::threeObjects(), { 650, 500 });
        QVERIFY(form->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(form->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(form->windowTitle(), QStringLiteral("Classer 3 objets"));
        QCOMPARE(form->caption(), QStringLiteral("Jeu de classement"));
        QCOMPARE(form->palette().color(QPalette::Window), QColor(0xFF, 0xF1, 0x93));
        // The three-object edition has exactly three guide bars, all hidden at start.
        QVERIFY(form->layout().guideBars.size() == 3);
        for (QWidget *bar : form->layout().guideBars) {
            QVERIFY(bar->isHidden());
        }
        QVERIFY(form->Image->isHidden());
        QVERIFY(form->Rejouer->isHidden());
    }

    void paintedDesignColours()
    {
        WorkingFolder folder;
        ErrorRecorder errors;
        auto form = makeForm(Edition::fourObjects(), { 650, 500 });
        const QImage shot = form->grab().toImage();
        QCOMPARE(shot.pixelColor(630, 30), QColor(0xFF, 0xF8, 0xCA)); // banner
        QCOMPARE(shot.pixelColor(165, 100), QColor(0xFF, 0xF4, 0xA6)); // source row
        QCOMPARE(shot.pixelColor(10, 300), QColor(0xFF, 0xEF, 0x82)); // target row
        QCOMPARE(shot.pixelColor(5, 450), QColor(0xFF, 0xEC, 0x66)); // bottom bar
        // PanelFin1 sits at 24, 22 inside Panel8, which starts at y 217; adding 60 lands inside
        // its 129-pixel square.
        QCOMPARE(shot.pixelColor(24 + 60, 217 + 22 + 60), QColor(0x80, 0x80, 0x80)); // target box
        // Panel1 sits at 24, 16 inside Panel6, which starts at y 57; 128 is the last row of its
        // 129-pixel height.
        QCOMPARE(shot.pixelColor(24 + 60, 57 + 16 + 128), QColor(0xA0, 0xA0, 0xA0)); // box's raised bevel
    }
};

REGISTER_TEST(LayoutTest);
#include "test_layout.moc"
