// The register in the entry window: its menu and window, and its settings.

#include "PrintTestSupport.h"
#include "RegisterTestSupport.h"

#include "app/CertificateFile.h"
#include "app/RegisterDialogs.h"
#include "app/RegisterLocation.h"
#include "app/RegisterWindow.h"
#include "records/Register.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

TCertificateRecord recordCertificate(TfmMain &w, const QString &Name)
{
    TNewCertificate c;
    c.Series = QStringLiteral("АБ");
    c.FullName = Name;
    c.IssueDate = QDate(2015, 9, 1);
    c.Printer = QStringLiteral("PDF");
    fillCertificate(w);
    w.Edit_5->setText(Name);
    c.Values = certificateValues(w);
    return w.Register().Record(c);
}

QStringList stockRow(const TfmRegister &r, int Row)
{
    QStringList row;
    for (int i = 0; i < r.Stock->columnCount(); ++i)
        row << r.Stock->item(Row, i)->text();
    return row;
}

QString nameAt(const TfmRegister &r, int Row)
{
    return r.Sorted->index(Row, TRegisterModel::colName).data().toString();
}

} // namespace

TEST(RegisterWindow, ListsFiltersVoidsAndOpensRecords)
{
    TRegisterFolder folder;
    TRegisterOverride location(folder.Database);
    TShownMainWindow shown;
    TfmMain &w = *shown.Window;
    w.Register().AddBlanks(QStringLiteral("АБ"), QStringLiteral("000001"), QStringLiteral("000010"));
    const TCertificateRecord ivanov = recordCertificate(w, QStringLiteral("Иванов Иван Иванович"));
    const TCertificateRecord petrov = recordCertificate(w, QStringLiteral("Петров Пётр"));
    w.N6->trigger();

    w.N13->trigger();
    TfmRegister *r = w.RegisterWindow();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(r->Sorted->rowCount(), 2);
    EXPECT_EQ(stockRow(*r, 0), (QStringList{"АБ", "10", "2", "0", "0", "8"}));
    // Search by name (any case) and by number; state and date filters.
    // The list follows the typing once it pauses.
    auto search = [&](const QString &Text, const QStringList &Names) {
        r->SearchE->setText(Text);
        return QTest::qWaitFor([&] {
            QStringList shown;
            for (int i = 0; i < r->Sorted->rowCount(); ++i)
                shown << nameAt(*r, i);
            return shown == Names;
        });
    };
    EXPECT_TRUE(search(QStringLiteral("петров"), {"Петров Пётр"}));
    EXPECT_TRUE(search(QStringLiteral("АБ 000001"), {"Иванов Иван Иванович"}));
    EXPECT_TRUE(search(QString(), {"Иванов Иван Иванович", "Петров Пётр"}));
    r->StateCB->setCurrentIndex(2);
    EXPECT_EQ(r->Sorted->rowCount(), 0);
    r->StateCB->setCurrentIndex(0);
    r->FromE->setDate(QDate::currentDate().addDays(1));
    EXPECT_EQ(r->Sorted->rowCount(), 0);
    r->FromE->setDate(r->FromE->minimumDate());
    EXPECT_EQ(r->Sorted->rowCount(), 2);
    r->RecordsView->sortByColumn(TRegisterModel::colName, Qt::DescendingOrder);
    EXPECT_EQ(nameAt(*r, 0), "Петров Пётр");

    // Void the selected record's blank, then a free blank typed in.
    r->RecordsView->setCurrentIndex(r->Sorted->index(0, 0));
    answer<TVoidDialog>(shown.Ui, [](TVoidDialog &d) {
        EXPECT_EQ(d.NumberE->text(), "000002");
        d.ReasonE->setText(QStringLiteral("замят"));
    });
    r->VoidB->click();
    EXPECT_EQ(w.Register().Find(petrov.Id)->State, TRecordState::rsSpoiled);
    answer<TVoidDialog>(shown.Ui, [](TVoidDialog &d) {
        d.NumberE->setText(QStringLiteral("000009"));
        d.ReasonE->setText(QStringLiteral("испорчен при доставке"));
    });
    r->VoidB->click();
    EXPECT_EQ(stockRow(*r, 0), (QStringList{"АБ", "10", "1", "0", "2", "7"}));
    r->StateCB->setCurrentIndex(2);
    EXPECT_EQ(r->Sorted->rowCount(), 2);
    r->StateCB->setCurrentIndex(0);
    EXPECT_TRUE(shown.Ui.Messages.empty()) << shown.Ui.MessageTexts().join('\n').toStdString();

    // Open into the entry window; as a duplicate it says so until cleared.
    r->RecordsView->sortByColumn(TRegisterModel::colNumber, Qt::AscendingOrder);
    r->RecordsView->setCurrentIndex(r->Sorted->index(0, 0));
    r->OpenB->click();
    EXPECT_EQ(w.Edit_5->text(), "Иванов Иван Иванович");
    EXPECT_EQ(w.Edit_10->text(), "17");
    EXPECT_FALSE(w.DuplicateOf().has_value());
    r->DuplicateB->click();
    EXPECT_EQ(w.DuplicateOf(), ivanov.Id);
    EXPECT_TRUE(w.DuplicateLabel->text().contains(QStringLiteral("дубликата свидетельства АБ 000001")));
    w.N6->trigger();
    EXPECT_FALSE(w.DuplicateOf().has_value());
    EXPECT_TRUE(w.DuplicateLabel->text().isEmpty());

    // Blanks received from the main menu show in the open window.
    answer<TBlanksDialog>(shown.Ui, [](TBlanksDialog &d) {
        d.SeriesE->setText(QStringLiteral("ВГ"));
        d.FirstE->setText(QStringLiteral("000101"));
        d.LastE->setText(QStringLiteral("000200"));
    });
    w.N14->trigger();
    ASSERT_EQ(r->Stock->rowCount(), 2);
    EXPECT_EQ(stockRow(*r, 1), (QStringList{"ВГ", "100", "0", "0", "0", "100"}));
    EXPECT_EQ(shown.Ui.DialogCaptions,
              (QStringList{"Испортить бланк", "Испортить бланк", "Поступление бланков"}));
}

TEST(RegisterWindow, SettingsKeepTheLocationAndTheRegisterOpensOnFirstUse)
{
    TRegisterFolder folder;
    const QString defaultFile =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/register.sqlite");
    QFile::remove(defaultFile);
    saveRegisterLocation(QString());
    TShownMainWindow shown;
    TfmMain &w = *shown.Window;
    EXPECT_FALSE(QFileInfo::exists(defaultFile)); // not at start-up
    w.N13->trigger();
    EXPECT_TRUE(QFileInfo::exists(defaultFile)) << defaultFile.toStdString();
    EXPECT_TRUE(programSettingsFile().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));

    const QString other = folder.Path(QStringLiteral("other.sqlite"));
    answer<TRegisterSettingsDialog>(shown.Ui, [&](TRegisterSettingsDialog &d) {
        EXPECT_TRUE(d.LocationE->text().isEmpty());
        d.LocationE->setText(other);
    });
    w.N15->trigger();
    EXPECT_EQ(savedRegisterLocation(), other);
    EXPECT_EQ(w.Register().Where(), other);
    EXPECT_TRUE(QFileInfo::exists(other));
    // A password is never kept; the command line's choice wins for its run.
    answer<TRegisterSettingsDialog>(shown.Ui, [](TRegisterSettingsDialog &d) {
        d.LocationE->setText(QStringLiteral("postgresql://school:secret@server/register"));
    });
    w.N15->trigger();
    EXPECT_EQ(savedRegisterLocation(), other);
    ASSERT_EQ(shown.Ui.Messages.size(), 1u);
    EXPECT_TRUE(shown.Ui.Messages[0].Text.startsWith(QStringLiteral("Пароль в настройках не хранится")));
    setRegisterLocationOverride(folder.Database);
    EXPECT_EQ(registerLocation(), folder.Database);
    setRegisterLocationOverride(QString());
    saveRegisterLocation(QString());
}


TEST(RegisterWindow, ArchiveSettingsAndTheArchivedPdfOpen)
{
    TRegisterFolder folder;
    TRegisterOverride location(folder.Database);
    TShownMainWindow shown;
    TfmMain &w = *shown.Window;
    const QString pdf = folder.Path(QStringLiteral("АБ-000001 Иванов.pdf"));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const TCertificateRecord ivanov = recordCertificate(w, QStringLiteral("Иванов Иван"));
    w.Register().SetArchive(ivanov.Id, pdf, QStringLiteral("ab12"));
    recordCertificate(w, QStringLiteral("Петров Пётр"));
    EXPECT_EQ(w.Register().Find(ivanov.Id)->ArchiveSha256, "ab12");

    // The settings: on by default in the default folder; switched off and
    // another folder kept.
    answer<TArchiveSettingsDialog>(shown.Ui, [&](TArchiveSettingsDialog &d) {
        EXPECT_TRUE(d.EnabledC->isChecked());
        EXPECT_TRUE(d.FolderE->text().isEmpty());
        EXPECT_EQ(d.FolderE->placeholderText(), defaultArchiveFolder());
        d.EnabledC->setChecked(false);
        d.FolderE->setText(folder.Path(QStringLiteral("archive")) + QStringLiteral("  "));
    });
    w.ArchiveSettingsAction->trigger();
    EXPECT_FALSE(archiveSettings().Enabled);
    EXPECT_EQ(archiveSettings().Folder, folder.Path(QStringLiteral("archive")));

    // The window opens the selected record's file; a record without one says so.
    shown.Ui.OpenDocumentResult = true;
    w.N13->trigger();
    TfmRegister *r = w.RegisterWindow();
    ASSERT_NE(r, nullptr);
    r->RecordsView->sortByColumn(TRegisterModel::colName, Qt::AscendingOrder);
    r->RecordsView->setCurrentIndex(r->Sorted->index(0, 0));
    r->ArchiveB->click();
    EXPECT_EQ(shown.Ui.OpenedDocuments, QStringList{pdf});
    r->RecordsView->setCurrentIndex(r->Sorted->index(1, 0));
    r->ArchiveB->click();
    EXPECT_EQ(shown.Ui.OpenedDocuments.size(), 1);
    EXPECT_EQ(shown.Ui.MessageTexts(), QStringList{"У этой записи нет копии в архиве PDF."});
}
