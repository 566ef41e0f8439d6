#include "ui/clsCodePicker.h"

#include "core/basCommon.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/ImText.h"
#include "ui/basControlUtil.h"
#include "ui/basFocusEvents.h"
#include "ui/basScreenKit.h"

#include <QPushButton>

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

QString clsCodePicker::WhereFor(const QString &code) const
{
    QString where = m_source.BaseWhere;
    if (!code.isEmpty()) {
        if (!where.isEmpty())
            where += QStringLiteral(" AND ");
        where += m_source.CodeField + QStringLiteral(" LIKE '") + EscapeSql(code, true) + QStringLiteral("%'");
    }
    return where;
}

void clsCodePicker::LostFocus()
{
    const QString code = RTrim(m_code->Text());
    if (code == *m_entry)
        return;
    emit CodeChanged(code);
    if (!code.isEmpty())
        Select();
}

bool clsCodePicker::Select()
{
    bool taken = false;
    RunWithWaitCursor([&] {
        const Recordset rs = m_source.Read(WhereFor(RTrim(m_code->Text())), m_source.Order);
        QStringList values;
        bool cancel = true;
        QString estId;
        if (!ShowSelectList(m_source.Title, rs, values, cancel, estId, 1) || cancel || values.size() < 2)
            return;
        m_code->SetText(values.at(1));
        if (m_name && values.size() > 2)
            m_name->SetText(values.at(2));
        *m_entry = RTrim(m_code->Text());
        taken = true;
        emit Picked(*m_entry);
    });
    return taken;
}
