// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/photos/import_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QVBoxLayout>

namespace {
// Stored under framingKey. Any other value read back, or none, means Crop.
const QString cropValue = QStringLiteral("recadrer");
const QString padValue = QStringLiteral("completer");

// The singular text is used only for exactly 1; otherwise %1 takes n, so 0 gives "0 images
// ajoutées".
QString countText(qsizetype n, const QString &one, const QString &many)
{
    return n == 1 ? one : many.arg(n);
}
} // namespace

// For example, a batch cancelled after 2 of 5 with firstPlace 12 gives "Ajout annulé : 2 images
// ajoutées sur 5.", then "de la 12e à la 13e place". The place line appears only when firstPlace >
// 0 and at least one picture was added.
QString reportText(const ImportReport &report)
{
    QStringList lines;
    const qsizetype added = report.added.size();
    if (report.cancelled) {
        lines << QStringLiteral("Ajout annulé : %1 sur %2.")
                     .arg(countText(
                         added, QStringLiteral("1 image ajoutée"), QStringLiteral("%1 images ajoutées")))
                     .arg(report.total);
    } else {
        lines << countText(added, QStringLiteral("1 image ajoutée."), QStringLiteral("%1 images ajoutées."));
    }
    if (!report.madeFolder.isEmpty()) {
        lines << QStringLiteral("Le dossier des images a été créé : %1.")
                     .arg(QDir::toNativeSeparators(report.madeFolder));
    }
    if (report.firstPlace > 0 && added == 1) {
        lines << QStringLiteral("Elle vient en dernier dans l'ordre du jeu, à la %1e place.")
                     .arg(report.firstPlace);
    } else if (report.firstPlace > 0 && added > 1) {
        lines << QStringLiteral("Elles viennent en dernier dans l'ordre du jeu, de la %1e à la %2e place.")
                     .arg(report.firstPlace)
                     .arg(report.firstPlace + added - 1);
    }
    if (!report.failed.isEmpty()) {
        lines << countText(report.failed.size(), QStringLiteral("1 photo n'a pas pu être ajoutée :"),
            QStringLiteral("%1 photos n'ont pas pu être ajoutées :"));
        for (const PhotoOutcome &failure : report.failed) {
            lines << QStringLiteral("%1 : %2").arg(QFileInfo(failure.photo).fileName(), failure.reason);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

ImportDialog::ImportDialog(
    QStringList photos, QString folder, QSettings *settings, int largestSide, QWidget *parent)
    : QDialog(parent)
    , m_photos(std::move(photos))
    , m_folder(std::move(folder))
    , m_settings(settings)
    , m_largestSide(largestSide)
{
    setWindowTitle(QStringLiteral("Ajouter des images"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(countText(m_photos.size(), QStringLiteral("1 photo à ajouter aux images du jeu."),
            QStringLiteral("%1 photos à ajouter aux images du jeu."))));

    auto *framingBox = new QGroupBox(QStringLiteral("Les images du jeu sont carrées :"));
    auto *framingLayout = new QGridLayout(framingBox);
    m_crop = new QRadioButton(QStringLiteral("Recadrer"));
    m_pad = new QRadioButton(QStringLiteral("Compléter"));
    // Said beside each choice, not only in a tooltip that a finger or a keyboard never shows.
    const auto explain = [framingLayout](QRadioButton *choice, const QString &what) {
        auto *label = new QLabel(what);
        label->setWordWrap(true);
        label->setBuddy(choice);
        choice->setToolTip(what);
        const int row = framingLayout->rowCount();
        framingLayout->addWidget(choice, row, 0, Qt::AlignTop);
        framingLayout->addWidget(label, row, 1);
    };
    explain(m_crop, QStringLiteral("garde le centre de la photo et coupe ce qui dépasse du carré"));
    explain(m_pad, QStringLiteral("garde toute la photo et remplit le reste du carré de blanc"));
    framingLayout->setColumnStretch(1, 1);
    layout->addWidget(framingBox);
    const QString remembered
        = m_settings ? m_settings->value(QLatin1String(framingKey)).toString() : QString();
    // The framing chosen last time comes back; Crop is used if nothing is remembered.
    setFraming(remembered == padValue ? Framing::Pad : Framing::Crop);

    m_progress = new QProgressBar;
    // Each photoDone sets the bar to index + 1, so it reaches the count once the last photo is
    // written.
    m_progress->setRange(0, int(m_photos.size()));
    m_progress->setValue(0);
    m_progress->hide();
    layout->addWidget(m_progress);
    m_current = new QLabel;
    // Plain text so that file names and reasons are never read as markup.
    m_current->setTextFormat(Qt::PlainText);
    layout->addWidget(m_current);
    m_report = new QLabel;
    m_report->setTextFormat(Qt::PlainText);
    m_report->setWordWrap(true);
    m_report->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A long report scrolls rather than being cut at the dialog's edge.
    m_reportArea = new QScrollArea;
    m_reportArea->setObjectName(QStringLiteral("reportArea"));
    m_reportArea->setWidget(m_report);
    m_reportArea->setWidgetResizable(true);
    m_reportArea->setFrameShape(QFrame::NoFrame);
    m_reportArea->hide();
    layout->addWidget(m_reportArea, 1);

    auto *buttons = new QDialogButtonBox;
    m_start = buttons->addButton(QStringLiteral("Ajouter"), QDialogButtonBox::AcceptRole);
    m_cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    m_start->setDefault(true);
    layout->addWidget(buttons);
    connect(m_start, &QPushButton::clicked, this, &ImportDialog::start);
    // While the batch runs, this button cancels and stays disabled until showReport turns it into
    // "Fermer". Otherwise it closes through QDialog::reject directly.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (isRunning()) {
            // Stops at the next step of the photo under way; the report follows, and "Fermer" closes.
            m_batch->cancel();
            m_cancel->setEnabled(false);
        } else {
            QDialog::reject();
        }
    });
}

// A running batch is still a child, so deleting the dialog would delete it and its destructor
// would block until the photos under way stop; abandon detaches it instead.
ImportDialog::~ImportDialog()
{
    if (isRunning()) {
        m_batch->abandon(); // never waited for: the window keeps painting
    }
}

Framing ImportDialog::framing() const
{
    return m_pad->isChecked() ? Framing::Pad : Framing::Crop;
}

void ImportDialog::setFraming(Framing framing)
{
    (framing == Framing::Pad ? m_pad : m_crop)->setChecked(true);
}

bool ImportDialog::isRunning() const
{
    // False after reject, which nulls m_batch, and after finished has been delivered.
    return m_batch && !m_batchEnded; // from start(), its thread being started from the event loop
}

// The framing is saved before the batch starts, and the batch gets its own copy of the settings.
void ImportDialog::start()
{
    if (m_batch) {
        return; // once per dialog
    }
    if (m_settings) {
        m_settings->setValue(QLatin1String(framingKey), framing() == Framing::Pad ? padValue : cropValue);
    }
    m_crop->setEnabled(false);
    m_pad->setEnabled(false);
    m_start->hide();
    m_progress->show();
    m_batch = new ImportBatch(m_photos, ImportSettings { m_folder, framing(), m_largestSide }, this);
    connect(m_batch, &ImportBatch::photoStarted, this,
        [this](int, const QString &fileName) { m_current->setText(fileName); });
    connect(m_batch, &ImportBatch::photoDone, this,
        [this](int index, const PhotoOutcome &) { m_progress->setValue(index + 1); });
    connect(m_batch, &ImportBatch::finished, this, &ImportDialog::showReport);
    // From the event loop: whoever started the dialog can still connect to the batch, a child of it.
    QMetaObject::invokeMethod(m_batch, &ImportBatch::start, Qt::QueuedConnection);
}

// Once abandoned, the batch's signals reach nobody and showReport never runs. So the partial
// report is copied first and batchFinished is emitted here, and m_batch is nulled because the
// batch now deletes itself.
void ImportDialog::reject()
{
    if (isRunning()) {
        // What was written stays, whole; the photo under way is dropped when it ends, never waited for.
        m_batch->cancel();
        m_lastReport = m_batch->report();
        m_batch->abandon();
        m_batch = nullptr;
        emit batchFinished(m_lastReport); // the dialog may be gone before the thread's own word arrives
    }
    QDialog::reject();
}

// The clamps run bottom before top and right before left, so a dialog larger than the screen keeps
// its top-left corner visible. E.g. bottom 1100 with the available bottom at 1040 moves it up by
// 60.
void ImportDialog::showReport(const ImportReport &report)
{
    m_batchEnded = true;
    m_lastReport = report;
    m_current->clear();
    m_report->setText(reportText(report));
    m_reportArea->show();
    adjustSize(); // as tall as the report asks, within the screen; past that it scrolls
    // Grown downwards, it is moved back up to stay whole on the screen.
    if (const QScreen *shownOn = screen()) {
        const QRect available = shownOn->availableGeometry();
        QRect frame = frameGeometry();
        frame.moveBottom(std::min(frame.bottom(), available.bottom()));
        frame.moveRight(std::min(frame.right(), available.right()));
        frame.moveTop(std::max(frame.top(), available.top()));
        frame.moveLeft(std::max(frame.left(), available.left()));
        move(frame.topLeft());
    }
    m_cancel->setText(QStringLiteral("Fermer"));
    m_cancel->setEnabled(true);
    m_cancel->setFocus();
    emit batchFinished(report);
}
