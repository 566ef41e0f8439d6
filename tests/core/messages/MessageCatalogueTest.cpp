// The message catalogue and the one road of message boxes and modal screens.
#include "core/ModalHost.h"
#include "core/basMessage.h"
#include "platform/runtime/AppError.h"
#include "support/app/MessageExpectations.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

struct CatalogueRow {
    int code;
    const char *text; // for the subject 顧客名
    int style;
    bool answers;
};

const CatalogueRow kRows[] = {
    {101, "顧客名を入力して下さい。", 48, false},
    {102, "顧客名を選択して下さい。", 48, false},
    {111, "顧客名が無効です。", 48, false},
    {112, "顧客名が重複しています。", 48, false},
    {121, "顧客名が見つかりません。", 48, false},
    {122, "顧客名がありません。", 48, false},
    {123, "顧客名がオーバーフローします。", 48, false},
    {124, "顧客名が設定されていません。", 48, false},
    {201, "顧客名は変更されています。保存しますか？", 35, true},
    {202, "顧客名を削除しますか？", 292, true},
    {203, "顧客名印刷を開始しますか？", 36, true},
    {204, "顧客名をクリアしますか？\r\n\r\n※クリアすると現在の消費税相当額で金額を再計算します。", 292, true},
    {205, "顧客名を実行します。よろしいですか？\r\n\r\n※実行すると現在の消費税相当額で金額を再計算します。", 292, true},
    {301, "顧客名を保存した後、実行して下さい。", 48, false},
    {302, "顧客名の編集を取り消します。よろしいですか？", 36, true},
    {901, "顧客名", 48, false},
    {902, "顧客名", 64, false},
    {904, "顧客名", 36, true},
    {905, "顧客名", 292, true},
    {908, "顧客名", 37, true},
    {909, "顧客名", 35, true},
    {992, "顧客名", 36, true},
    // outside the catalogue
    {0, "未定義ｴﾗｰ", 48, false},
    {103, "未定義ｴﾗｰ", 48, false},
    {200, "未定義ｴﾗｰ", 48, false},
    {300, "未定義ｴﾗｰ", 48, false},
    {903, "未定義ｴﾗｰ", 48, false},
    {906, "未定義ｴﾗｰ", 48, false},
    {907, "未定義ｴﾗｰ", 48, false},
    {993, "未定義ｴﾗｰ", 48, false},
};

TEST(MessageCatalogue, EveryCodeTextStyleAndAnswer)
{
    const QString subject = QStringLiteral("顧客名");
    for (const CatalogueRow &row : kRows) {
        EXPECT_EQ(GetMsgText(row.code, subject), QString::fromUtf8(row.text)) << row.code;
        EXPECT_EQ(GetMsgStyle(row.code), row.style) << row.code;

        // every answer the box can give comes back for questions; 0 for the boxes with OK only
        QList<MsgBoxRequest> seen;
        int reply = 0;
        auto prev = SetMsgBoxHook([&](const MsgBoxRequest &r) {
            seen << r;
            return reply;
        });
        for (int answer : {vbOK, vbCancel, vbRetry, vbYes, vbNo}) {
            reply = answer;
            EXPECT_EQ(ShowMsg(row.code, subject), row.answers ? answer : 0) << row.code << " " << answer;
        }
        SetMsgBoxHook(prev);
        ASSERT_FALSE(seen.isEmpty());
        EXPECT_EQ(seen[0].Prompt, QString::fromUtf8(row.text));
        EXPECT_EQ(seen[0].Style, row.style);
        EXPECT_EQ(seen[0].Title, QStringLiteral("Kelmora"));
        EXPECT_EQ(seen[0].MsgCode, row.code);
    }
}

TEST(MessageCatalogue, SubjectEdgeCases)
{
    EXPECT_EQ(GetMsgText(202, QString()), QStringLiteral("を削除しますか？"));
    EXPECT_EQ(GetMsgText(203, QStringLiteral("見積書")), QStringLiteral("見積書印刷を開始しますか？"));
    EXPECT_EQ(GetMsgText(901, QString()), QString());
    const QString multi = QStringLiteral("新規の顧客IDを自動的に取得できませんでした。\r\n手動で設定して下さい。");
    EXPECT_EQ(GetMsgText(902, multi), multi);
}

TEST(MessageCatalogue, DefaultButtons)
{
    const struct {
        int code;
        int answer;
    } cases[] = {{101, vbOK},  {201, vbYes}, {202, vbNo}, {203, vbYes},   {204, vbNo},  {205, vbNo},
                 {302, vbYes}, {904, vbYes}, {905, vbNo}, {908, vbRetry}, {909, vbYes}, {991, vbOK}};
    for (const auto &c : cases) {
        MsgBoxRequest r;
        r.Style = GetMsgStyle(c.code);
        EXPECT_EQ(r.DefaultAnswer(), c.answer) << c.code;
    }
}

TEST(MessageCatalogue, UnexpectedErrorShowsTheCurrentError)
{
    try {
        AppError::Raise(ERR_OVERFLOW, QStringLiteral("オーバーフローしました。"));
    } catch (...) {
        EXPECT_EQ(GetMsgText(991, QStringLiteral("ignored")), QStringLiteral("オーバーフローしました。 (6)"));
    }
    try {
        AppError::RaiseApp(QStringLiteral("失敗"));
    } catch (...) {
        EXPECT_EQ(GetMsgText(991), QStringLiteral("失敗 (-2147220991)"));
    }
    EXPECT_EQ(GetMsgStyle(991), 16);
}

// The real box: the buttons in Japanese, the default button preselected, and its answer.
TEST(MessageBox, RealBoxAnswersWithTheDefaultButton)
{
    QStringList buttons;
    QString title;
    QTimer::singleShot(0, [&]() {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(w)) {
                title = box->windowTitle();
                for (QAbstractButton *b : box->buttons())
                    buttons << b->text();
                box->defaultButton()->click();
            }
        }
    });
    EXPECT_EQ(ShowMsg(202, QStringLiteral("顧客")), vbNo);
    EXPECT_EQ(title, QStringLiteral("Kelmora"));
    buttons.sort();
    QStringList expected{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")};
    expected.sort();
    EXPECT_EQ(buttons, expected);
}

TEST(ModalHost, ScreensGoThroughTheHook)
{
    QDialog dlg;
    dlg.setObjectName(QStringLiteral("frmTest"));
    QDialog *received = nullptr;
    auto prev = SetModalHook([&](QDialog *d) {
        received = d;
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(ShowModal(&dlg), int(QDialog::Accepted));
    SetModalHook(prev);
    EXPECT_EQ(received, &dlg);
}

// A message box and a file dialog the program shows itself (no hook of their own answers them)
// take the one modal road too, so that a test answers them as it answers a screen.
TEST(ModalHost, MessageBoxesAndFileDialogsTakeTheModalRoad)
{
    const MsgBoxHook msgs = SetMsgBoxHook({});
    const FileDialogHook files = SetFileDialogHook({});
    QStringList received;
    const ModalHook prev = SetModalHook([&](QDialog *d) {
        received << QString::fromLatin1(d->metaObject()->className());
        if (auto *box = qobject_cast<QMessageBox *>(d))
            for (QAbstractButton *b : box->buttons())
                if (b->text().startsWith(QStringLiteral("いいえ")))
                    b->click();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(MsgBox(QStringLiteral("保存しますか？"), vbYesNo | vbQuestion), vbNo);
    FileDialogRequest r;
    r.Title = QStringLiteral("名前を付けて保存");
    r.Kind = QStringLiteral("ModalHostTest");
    EXPECT_EQ(ShowFileDialog(r), QString());
    SetModalHook(prev);
    SetFileDialogHook(files);
    SetMsgBoxHook(msgs);
    EXPECT_EQ(received, (QStringList{QStringLiteral("QMessageBox"), QStringLiteral("QFileDialog")}));
}

TEST(ModalHost, CancelledFileDialogRaisesWhenAsked)
{
    auto prev = SetFileDialogHook([](const FileDialogRequest &) { return QString(); });
    FileDialogRequest r;
    EXPECT_EQ(ShowFileDialog(r), QString());
    r.CancelError = true;
    try {
        ShowFileDialog(r);
        ADD_FAILURE() << "no error";
    } catch (const AppError &e) {
        EXPECT_EQ(e.Number(), ERR_CANCEL);
    }
    SetFileDialogHook(prev);
}

// The real save dialog: each filter once in its own words, and a name typed without an extension
// takes the extension of the filter chosen in the dialog (so that the dialog itself asks before
// replacing that file).
TEST(ModalHost, RealSaveDialogCompletesTheTypedName)
{
    QTemporaryDir dir;
    FileDialogRequest r;
    r.Title = QStringLiteral("名前を付けて保存");
    r.Kind = QStringLiteral("ModalHostTest");
    r.Folder = dir.path();
    r.Filter = QStringLiteral("すべてのﾌｧｲﾙ (*.*)|*.*|ﾃｷｽﾄﾌｧｲﾙ (*.txt)|*.txt|ｶﾝﾏ区切り csvﾌｧｲﾙ (*.csv)|*.csv|");
    r.FilterIndex = 3;
    const struct {
        QString choose; // the filter the clerk picks in the dialog, "" to keep the preset one
        QString saved;
    } cases[] = {
        {QString(), QStringLiteral("一覧.csv")},
        {QStringLiteral("ﾃｷｽﾄﾌｧｲﾙ (*.txt)"), QStringLiteral("一覧.txt")},
        {QStringLiteral("すべてのﾌｧｲﾙ (*.*)"), QStringLiteral("一覧")},
    };
    for (const auto &c : cases) {
        QStringList filters;
        QTimer::singleShot(0, [&]() {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *dlg = qobject_cast<QFileDialog *>(w);
                if (!dlg || !dlg->isVisible())
                    continue;
                filters = dlg->nameFilters();
                if (!c.choose.isEmpty()) {
                    // Chosen in the list of kinds, as the clerk does.
                    auto *kinds = dlg->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
                    const int index = kinds->findText(c.choose);
                    kinds->setCurrentIndex(index);
                    emit kinds->activated(index);
                    emit kinds->textActivated(c.choose);
                }
                dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("一覧"));
                static_cast<QDialog *>(dlg)->accept(); // the dialog's own accept, as its Save button
            }
        });
        EXPECT_EQ(ShowFileDialog(r).toStdString(), QDir(dir.path()).filePath(c.saved).toStdString())
            << c.choose.toStdString();
        EXPECT_EQ(filters, (QStringList{QStringLiteral("すべてのﾌｧｲﾙ (*.*)"), QStringLiteral("ﾃｷｽﾄﾌｧｲﾙ (*.txt)"),
                                        QStringLiteral("ｶﾝﾏ区切り csvﾌｧｲﾙ (*.csv)")}));
    }
}

// ---- the test helper itself ----

TEST(MessageExpectations, AnswersQueuedMessagesInOrder)
{
    MessageExpectations m;
    m.ExpectMsg(202, QStringLiteral("顧客を削除しますか？"), vbYes)
        .ExpectMsg(202)
        .ExpectBox(QStringLiteral("自前の箱"), vbRetry);
    EXPECT_EQ(ShowMsg(202, QStringLiteral("顧客")), vbYes);
    EXPECT_EQ(ShowMsg(202, QStringLiteral("顧客")), vbNo); // the default button
    EXPECT_EQ(MsgBox(QStringLiteral("自前の箱"), vbRetryCancel | vbQuestion), vbRetry);
    EXPECT_TRUE(m.AllMet());
    EXPECT_EQ(m.Shown().size(), 3);
}

TEST(MessageExpectations, UnexpectedOrMissingMessagesFailTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            MessageExpectations m;
            ShowMsg(101, QStringLiteral("顧客名"));
        },
        "顧客名を入力して下さい。");
    EXPECT_NONFATAL_FAILURE(
        {
            MessageExpectations m;
            m.ExpectMsg(101);
            ShowMsg(102, QStringLiteral("顧客名")); // out of turn: fails, the expectation still waits
            ShowMsg(101, QStringLiteral("顧客名"));
        },
        "顧客名を選択して下さい。");
    EXPECT_NONFATAL_FAILURE(
        {
            MessageExpectations m;
            m.ExpectMsg(905);
        },
        "expected but not shown: message 905");
    EXPECT_NONFATAL_FAILURE(
        {
            MessageExpectations m;
            QDialog d;
            d.setObjectName(QStringLiteral("frmOther"));
            EXPECT_EQ(ShowModal(&d), int(QDialog::Rejected));
        },
        "unexpected modal screen \"frmOther\"");
}

TEST(MessageExpectations, ModalScreensAreHandedToTheTest)
{
    MessageExpectations m;
    m.ExpectModal(QStringLiteral("frmTest"), [](QDialog *d) {
        d->setProperty("driven", true);
        return int(QDialog::Accepted);
    });
    QDialog d;
    d.setObjectName(QStringLiteral("frmTest"));
    EXPECT_EQ(ShowModal(&d), int(QDialog::Accepted));
    EXPECT_TRUE(d.property("driven").toBool());
}

// ---- messages held while a maintenance task holds the database ----

// Notices and actions wait, in order, until the outermost scope ends: a scope begun and ended
// inside another keeps the outer one's notices and shows nothing of its own while the outer one
// still holds the database.
TEST(HeldMessages, NestedScopesKeepEveryNoticeUntilTheOuterOneEnds)
{
    MessageExpectations m;
    QStringList done;
    {
        HeldMessages outer;
        ShowMsg(902, QStringLiteral("外側の通知"));
        {
            HeldMessages inner;
            ShowMsg(901, QStringLiteral("内側の誤り"));
            AfterHeldMessages([&] { done << QStringLiteral("ログ"); });
            inner.Release();
            EXPECT_TRUE(HeldMessages::Active());
        }
        EXPECT_TRUE(m.Shown().isEmpty());
        EXPECT_TRUE(done.isEmpty());
        ShowMsg(902, QStringLiteral("外側の二つ目"));
        m.ExpectMsg(902, QStringLiteral("外側の通知"))
            .ExpectMsg(901, QStringLiteral("内側の誤り"))
            .ExpectMsg(902, QStringLiteral("外側の二つ目"));
    }
    EXPECT_FALSE(HeldMessages::Active());
    EXPECT_EQ(done, QStringList{QStringLiteral("ログ")});
    EXPECT_EQ(m.Shown().size(), 3);
    // Nothing stays held for the next scope.
    {
        HeldMessages next;
    }
    EXPECT_EQ(m.Shown().size(), 3);
}

// A question inside a scope is refused: nothing is shown, the program's error is raised for the
// caller to roll back, and the tests' hook fails the running test. Outside a scope it is asked.
TEST(HeldMessages, AQuestionInsideAScopeIsRefused)
{
    MessageExpectations m;
    QStringList told;
    const auto previous = SetHeldQuestionHook([&](const QString &prompt) { told << prompt; });
    {
        HeldMessages held;
        {
            HeldMessages nested;
            try {
                ShowMsg(904, QStringLiteral("続けますか。"));
                ADD_FAILURE() << "the question was not refused";
            } catch (const AppError &e) {
                EXPECT_EQ(e.Number(), ERR_APP);
                EXPECT_TRUE(e.Description().contains(QStringLiteral("続けますか。")));
            }
        }
        EXPECT_THROW(ShowMsg(202, QStringLiteral("顧客")), AppError);
        EXPECT_TRUE(m.Shown().isEmpty());
    }
    SetHeldQuestionHook(previous);
    EXPECT_EQ(told, (QStringList{QStringLiteral("続けますか。"), QStringLiteral("顧客を削除しますか？")}));
    m.ExpectMsg(904, QStringLiteral("続けますか。"), vbYes);
    EXPECT_EQ(ShowMsg(904, QStringLiteral("続けますか。")), vbYes);

    // Where the tests do not listen for it themselves, the refused question fails the test.
    EXPECT_NONFATAL_FAILURE(
        {
            MessageExpectations fresh;
            HeldMessages held;
            EXPECT_THROW(ShowMsg(992, QStringLiteral("変更を反映しますか？")), AppError);
        },
        "a question asked while the database is held: 変更を反映しますか？");
}

} // namespace
