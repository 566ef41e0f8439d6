/*
 * Ties a code box, an optional name box and a button to a filtered list of master rows. Leaving
 * the box with changed, non-empty text or clicking the button ends in Select, which runs Pick and
 * records the taken code in the entry text that the next leave is compared with.
 */
#include "ui/clsCodePicker.h"

#include "core/basCommon.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/ImText.h"
#include "ui/basControlUtil.h"
#include "ui/frmSelectList.h"
#include "ui/basFocusEvents.h"
#include "ui/basScreenKit.h"

#include <QPushButton>

namespace {

// The source's base condition and the code's prefix, escaped.
QString SourceWhere(const clsCodePicker::Source &source, const QString &code)
{
    // A base of [有効Flg] = 0 and the code 12 on [受注先コード] give [有効Flg] = 0 AND [受注先コード] LIKE '12%'.
    QString where = source.BaseWhere;
    if (!code.isEmpty()) {
        if (!where.isEmpty())
            where += QStringLiteral(" AND ");
        where += source.CodeField + QStringLiteral(" LIKE '") + EscapeSql(code, true) + QStringLiteral("%'");
    }
    return where;
}

} // namespace

clsCodePicker::clsCodePicker(ImText *code, ImText *name, QPushButton *button, Source source,
                             std::shared_ptr<QString> entryText)
    : QObject(code), m_code(code), m_name(name), m_source(std::move(source)),
      m_entry(entryText ? std::move(entryText) : std::make_shared<QString>())
{
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, [this] { Select(); });
    OnGotFocus(code, [this] { *m_entry = RTrim(m_code->Text()); });
    OnLostFocus(code, [this] { LostFocus(); });
}

QString clsCodePicker::WhereFor(const QString &code) const { return SourceWhere(m_source, code); }

void clsCodePicker::LostFocus()
{
    const QString code = RTrim(m_code->Text());
    if (code == *m_entry)
        return;
    // Emitted before the list opens, so a listener hears the typed code first and Picked
    // afterwards, if a row is taken.
    emit CodeChanged(code);
    if (!code.isEmpty())
        Select();
}

bool clsCodePicker::Pick(const Source &source, ImText *code, ImText *name)
{
    const Recordset rs = source.Read(SourceWhere(source, ConditionText(code->Text())), source.Order);
    QStringList values;
    bool cancel = true;
    QString estId;
    // Index 1 must exist because the code is read from it; index 0 is the hidden first column.
    if (!ShowSelectList(source.Title, rs, values, cancel, estId, 1) || cancel || values.size() < 2)
        return false;
    code->SetText(values.at(1));
    if (name && values.size() > 2)
        name->SetText(values.at(2));
    return true;
}

bool clsCodePicker::Select()
{
    bool taken = false;
    RunWithWaitCursor([&] {
        if (!Pick(m_source, m_code, m_name))
            return;
        *m_entry = RTrim(m_code->Text());
        taken = true;
        emit Picked(*m_entry);
    });
    return taken;
}
