// The standard dialogs: Qt's Japanese texts are loaded, so that a file dialog speaks Japanese
// (its picture goes to the artifacts), and each kind of dialog starts in the folder asked for,
// else the one last used for its kind, else the user's home folder.
#include "platform/os/FileDialogs.h"
#include "platform/os/FileSystem.h"

#include "support/TempProgramFolder.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QStringList TextsOf(const QWidget *w)
{
    QStringList out;
    for (const QLabel *l : w->findChildren<QLabel *>())
        out << l->text();
    for (const QAbstractButton *b : w->findChildren<QAbstractButton *>())
        out << b->text();
    return out;
}

TEST(FileDialogsTest, SaveDialogSpeaksJapanese)
{
    ASSERT_TRUE(FileDialogs::InstallJapaneseQtTexts())
        << "qtbase_ja is missing (scripts/install-deps.sh installs qt6-translations-l10n)";
    EXPECT_TRUE(FileDialogs::InstallJapaneseQtTexts()); // once is enough; again is harmless

    const std::unique_ptr<QFileDialog> made = FileDialogs::NewDialog(nullptr, QStringLiteral("PDF保存"));
    QFileDialog &dlg = *made;
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    dlg.setDirectory(FileDialogs::StartFolder(QStringLiteral("never used")));
    dlg.selectFile(QStringLiteral("見積書.pdf"));
    dlg.resize(720, 460);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(QDir(dlg.directory()), QDir(QDir::homePath()));

    const QStringList texts = TextsOf(&dlg);
    for (const QString english : {"Look in:", "File &name:", "Files of type:", "&Save", "Cancel"})
        EXPECT_FALSE(texts.contains(english)) << english.toStdString() << " in " << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("キャンセル"))) << texts.join('|').toStdString();
    EXPECT_TRUE(dlg.grab().save(ArtifactPath(QStringLiteral("JapaneseFileDialog.png"))));
    dlg.close();
}

// Qt's file dialog saves its state into Qt's own settings file as it goes, following a symbolic
// link standing there: with one planted at that name and leading to the database, a dialog of
// the program's opened, used and closed writes nothing there, nor anywhere beside it.
TEST(FileDialogsTest, AFileDialogWritesNothingThroughQtsSettingsFile)
{
    TempProgramFolder tmp;
    const QString config = tmp.FilePath("config");
    QDir().mkpath(config);
    QDir().mkpath(tmp.FilePath("data"));
    const QString database = tmp.FilePath("data/Kelmora.mdb");
    const QByteArray bytes = QByteArray("SQLite format 3") + QByteArray(4081, '\x01');
    QFile db(database);
    ASSERT_TRUE(db.open(QIODevice::WriteOnly));
    db.write(bytes);
    db.close();
    // Qt's settings file where Qt looks for it (as ~/.config/QtProject.conf): a link to the database.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
    ASSERT_TRUE(QFile::link(database, config + "/QtProject.conf"));
    for (const bool accepted : {false, true}) {
        const std::unique_ptr<QFileDialog> dialog = FileDialogs::NewDialog(
            nullptr, QStringLiteral("PDF保存"), tmp.FilePath("data"), QStringLiteral("PDF (*.pdf)"));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        dialog->selectFile(QStringLiteral("見積書.pdf"));
        accepted ? static_cast<QDialog *>(dialog.get())->accept() : dialog->reject();
    }
    ASSERT_TRUE(db.open(QIODevice::ReadOnly));
    EXPECT_EQ(db.readAll(), bytes);
    EXPECT_EQ(QDir(config).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("QtProject.conf")});
}

TEST(FileDialogsTest, StartFolderPerKind)
{
    TempProgramFolder tmp;
    QDir().mkpath(tmp.FilePath("csv"));
    QDir().mkpath(tmp.FilePath("asked"));
    QDir().mkpath(tmp.FilePath("gone"));
    const QString csv = QDir::cleanPath(tmp.FilePath("csv"));
    const QString asked = QDir::cleanPath(tmp.FilePath("asked"));

    QMap<QString, QString> kept; // the settings file's section, as the program wires it
    FileDialogs::SetFolderStore([&](const QString &kind) { return kept.value(kind); },
                                [&](const QString &kind, const QString &folder) { kept.insert(kind, folder); });
    EXPECT_EQ(FileDialogs::StartFolder("CSV"), QDir::homePath()); // nothing used yet
    FileDialogs::RememberFile("CSV", csv + "/一覧.csv");
    EXPECT_EQ(kept.value("CSV"), csv);
    FileDialogs::RememberFolder("backup", tmp.FilePath("gone"));
    QDir(tmp.FilePath("gone")).removeRecursively();

    const struct {
        const char *kind;
        QString requested, start;
    } cases[] = {
        {"CSV", QString(), csv},                  // the folder last used for the kind
        {"CSV", asked, asked},                    // the folder asked for
        {"CSV", tmp.FilePath("missing"), csv},    // a missing folder asked for
        {"PDF保存", QString(), QDir::homePath()}, // another kind, never used
        {"backup", QString(), QDir::homePath()},  // a remembered folder that is gone
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileDialogs::StartFolder(c.kind, c.requested), c.start) << c.kind << " " << c.requested.toStdString();

    // A new session reads what the last one kept.
    FileDialogs::SetFolderStore([&](const QString &kind) { return kept.value(kind); }, {});
    EXPECT_EQ(FileDialogs::StartFolder("CSV"), csv);
    FileDialogs::SetFolderStore({}, {});
}

} // namespace

// A name typed into a save dialog without an extension takes the chosen filter's, so that a
// double-click opens the file with the program for its kind; a name with one keeps it.
TEST(FileDialogsTest, TypedNameTakesTheFiltersExtension)
{
    const struct {
        const char *filter, *typed, *saved;
    } cases[] = {
        {"*.csv", "/tmp/一覧", "/tmp/一覧.csv"},
        {"ｶﾝﾏ区切り csvﾌｧｲﾙ (*.csv)", "/tmp/一覧", "/tmp/一覧.csv"},
        {"PDF (*.pdf)", "/tmp/見積書", "/tmp/見積書.pdf"},
        {"*.csv", "/tmp/一覧.", "/tmp/一覧.csv"},                // a trailing dot is not doubled
        {"*.csv", "/tmp/一覧.csv", "/tmp/一覧.csv"},             // named already
        {"*.csv", "/tmp/一覧.txt", "/tmp/一覧.txt"},             // another extension is the clerk's choice
        {"*.csv", "/tmp/data.v2/一覧", "/tmp/data.v2/一覧.csv"}, // a dot in the folder is no extension
        {"*.txt;*.csv", "/tmp/一覧", "/tmp/一覧.txt"},           // of several patterns the first
        {"すべてのﾌｧｲﾙ (*.*)", "/tmp/一覧", "/tmp/一覧"},
        {"*", "/tmp/一覧", "/tmp/一覧"},
        {"*.csv", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileDialogs::WithFilterSuffix(QString::fromUtf8(c.typed), QString::fromUtf8(c.filter)),
                  QString::fromUtf8(c.saved))
            << c.filter << " " << c.typed;
    EXPECT_EQ(FileDialogs::ReplaceQuestion(QStringLiteral("/tmp/一覧.csv")),
              QStringLiteral("一覧.csv は既に存在します。\n置き換えますか？"));
}

// A folder typed as a clerk types it: "~" is the home folder, as in a shell.
TEST(FileDialogsTest, TypedFolderExpandsHome)
{
    const QString home = QDir::homePath();
    const struct {
        QString typed, path;
    } cases[] = {
        {"~", home},
        {"~/.local/lib/kelmora/samples/kakaku", home + "/.local/lib/kelmora/samples/kakaku"},
        {" ~/samples ", home + "/samples"},
        {"~\\samples", home + "/samples"},
        {"/srv/~/x", "/srv/~/x"},
        {"~other/x", "~other/x"},
        {"samples", "samples"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileSystem::ExpandHome(c.typed), c.path) << c.typed.toStdString();
}
