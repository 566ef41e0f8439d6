// The price revision dialog driven by control name: options, the folder box, the year field,
// the list of saved years, the run button, the counts and bars of the progress rows.
#pragma once

#include "core/basMain.h"
#include "platform/widgets/FractionBar.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "pricescreens/frmKakakuUpdate.h"
#include "support/app/ScreenDriving.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

class KakakuUpdateDriver {
public:
    // Loads the dialog as the menu does and shows it as the active window.
    void OpenDialog()
    {
        dlg = std::make_unique<frmKakakuUpdate>();
        dlg->Load();
        ASSERT_TRUE(dlg->Loaded());
        ScreenDriving::Activate(dlg.get());
    }

    template <class T>
    T *Ctl(const QString &name, int index = -1) const
    {
        for (T *w : dlg->findChildren<T *>(name))
            if (index < 0 || w->property("Index").toInt() == index)
                return w;
        ADD_FAILURE() << name.toStdString() << "(" << index << ")";
        return nullptr;
    }
    QRadioButton *Option(int index) const { return Ctl<QRadioButton>("opData", index); }
    // "running／total" of a pair of count labels.
    QString Counts(const QString &labels) const
    {
        return Ctl<QLabel>(labels, 0)->text() + "／" + Ctl<QLabel>(labels, 1)->text();
    }
    double Bar(const QString &name) const { return Ctl<FractionBar>(name)->Value(); }
    void ClickKakaku() const { Ctl<QPushButton>("cbKakaku")->click(); }

    // A revision from a folder typed into the folder box.
    void Revise(const QString &folder, const QString &year) const
    {
        Option(frmKakakuUpdate::OptFolder)->click();
        Ctl<ImText>("txtDir")->SetText(folder);
        Ctl<ImDate>("idtSelYear")->SetValue(year);
        ClickKakaku();
    }
    // The saved years the list offers once the switch is chosen and the list has the focus.
    QStringList SavedYears() const
    {
        Option(frmKakakuUpdate::OptSwitch)->click();
        auto *cbo = Ctl<QComboBox>("cboChgKakaku");
        cbo->setFocus();
        QStringList out;
        for (int i = 0; i < cbo->count(); ++i)
            out << cbo->itemText(i);
        return out;
    }
    // A switch to a saved year chosen in the list.
    void SwitchTo(const QString &year) const
    {
        Option(frmKakakuUpdate::OptSwitch)->click();
        auto *cbo = Ctl<QComboBox>("cboChgKakaku");
        cbo->setFocus();
        cbo->setCurrentIndex(cbo->findText(year));
        ClickKakaku();
    }

    std::unique_ptr<frmKakakuUpdate> dlg;
};
