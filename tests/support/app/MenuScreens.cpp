/*
 * ClickEach fixes the order of the menu's buttons; OpenEach runs through it, pairing each click
 * with one expected modal screen that it hands to the caller.
 */
#include "support/app/MenuScreens.h"

#include "support/app/MessageExpectations.h"

#include "app/frmMenu.h"

#include <QDialog>
#include <QGroupBox>
#include <QPushButton>

namespace MenuScreens {

QString NameOf(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(nothing)");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QStringList OpenEach(frmMenu *menu, MessageExpectations &msgs, const std::function<void(QDialog *)> &look)
{
    QStringList opened;
    const auto open = [&](QPushButton *button) {
        // The empty name accepts whichever screen comes; its real name is noted from the dialog.
        msgs.ExpectModal(QString(), [&](QDialog *d) {
            opened << NameOf(d);
            look(d);
            d->hide();
            return int(QDialog::Rejected);
        });
        button->click();
        // Checked per click, so a button that opens nothing fails here and leaves no expectation
        // for the next one.
        msgs.Verify();
    };
    ClickEach(menu, open);
    return opened;
}

void ClickEach(frmMenu *menu, const std::function<void(QPushButton *)> &click)
{
    for (QPushButton *b : {menu->cbCsEstimate, menu->cmdUrikake, menu->cmdEquip})
        click(b);
    for (int group = 0; group < 5; ++group) {
        menu->cbSelectMenu[group]->click();
        // The abnormal search is recognised by its object name, so renaming that button would
        // bring it into the walk.
        for (QPushButton *b : menu->fraMenu[group]->findChildren<QPushButton *>())
            if (b->objectName() != QStringLiteral("cbSearchAbnormal"))
                click(b);
    }
}

} // namespace MenuScreens
