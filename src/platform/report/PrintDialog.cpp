#include "platform/report/PrintDialog.h"

#include "platform/os/ModalDialogs.h"
#include "platform/report/PrintJob.h"
#include "platform/runtime/AppError.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageRanges>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace PrintDialog {
namespace {

// Screen geometry in twips, as the program's screens give it: 15 twips to a pixel at 96 dpi.
int Px(int twips) { return (twips + 7) / 15; }

// What a printer's set-up carries beside the printer's name: a printer picked in the dialog is
// set up the same (the pages keep their paper and orientation).
struct SetUp {
    QString DocName;
    bool FullPage = true;
    QPageLayout Layout;
    QPrinter::PaperSource Source = QPrinter::Auto;
};

// What a printer offers, as Qt's look-up gives it; for a printer picked in the dialog, a printer
// set up for it.
struct Offer {
    bool Missing = false;
    QList<QPrinter::DuplexMode> Duplex;
    QList<QPrinter::ColorMode> Colour;
    std::shared_ptr<QPrinter> Printer;
};

// Asks the print system (Qt's look-up of the printer and the set-up of a printer for it): to be
// run within the answer time.
Offer LookUp(const QString &name, const std::optional<SetUp> &setUp)
{
    Offer offer;
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull()) {
        offer.Missing = true;
        return offer;
    }
    offer.Duplex = info.supportedDuplexModes();
    offer.Colour = info.supportedColorModes();
    if (setUp) {
        auto printer = std::make_shared<QPrinter>(info, QPrinter::HighResolution);
        printer->setDocName(setUp->DocName);
        printer->setFullPage(setUp->FullPage);
        printer->setPageSize(setUp->Layout.pageSize());
        printer->setPageOrientation(setUp->Layout.orientation());
        printer->setPageMargins(setUp->Layout.margins(), setUp->Layout.units());
        printer->setPaperSource(setUp->Source);
        offer.Printer = std::move(printer);
    }
    return offer;
}

// The dialog. Its look-ups run within the answer time; everything it does with a printer on the
// screen's thread is a setting that asks the print system nothing.
class Dialog : public QDialog {
public:
    Dialog(const std::shared_ptr<QPrinter> &printer, int pages, const QList<PrintJob::Queue> &queues,
           const Offer &offer, QWidget *parent);
    // The printer the choices go to, set to them.
    std::shared_ptr<QPrinter> Chosen();

private:
    void ShowPrinter(const QString &name);
    void PrinterPicked(int index);
    void Offers(const QList<QPrinter::DuplexMode> &duplex, const QList<QPrinter::ColorMode> &colour,
                const QPrinter &printer);
    void Print();
    // Says what keeps the dialog open (through ShowModal, as every window of the program).
    void Tell(const QString &text);

    std::shared_ptr<QPrinter> m_printer; // the printer as given
    Offer m_offer;                       // what it offers
    std::shared_ptr<QPrinter> m_picked;  // a printer picked in the dialog, set up for it
    QList<PrintJob::Queue> m_queues;
    int m_pages = 1;
    int m_shown = 0; // the printer's place in the list
    QPageRanges m_list;

    QComboBox *cboPrinter = nullptr;
    QLabel *lblState = nullptr;
    QLabel *lblLocation = nullptr;
    QRadioButton *optAll = nullptr;
    QRadioButton *optFromTo = nullptr;
    QRadioButton *optPages = nullptr;
    QSpinBox *spnFrom = nullptr;
    QSpinBox *spnTo = nullptr;
    QLineEdit *txtPages = nullptr;
    QSpinBox *spnCopies = nullptr;
    QCheckBox *chkCollate = nullptr;
    QComboBox *cboDuplex = nullptr;
    QComboBox *cboColor = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdCancel = nullptr;
};

Dialog::Dialog(const std::shared_ptr<QPrinter> &printer, int pages, const QList<PrintJob::Queue> &queues,
               const Offer &offer, QWidget *parent)
    : QDialog(parent), m_printer(printer), m_offer(offer), m_queues(queues), m_pages(std::max(1, pages))
{
    setObjectName(QStringLiteral("dlgPrint"));
    setWindowTitle(QStringLiteral("印刷"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };

    // The printer.
    auto *printerBox = new QGroupBox(QStringLiteral("プリンタ"), this);
    cboPrinter = new QComboBox(printerBox);
    named(cboPrinter, "cboPrinter");
    cboPrinter->setMinimumWidth(Px(3600));
    // The printer as set up stands in the list even where the list the print system gave lacks it.
    if (std::none_of(m_queues.cbegin(), m_queues.cend(),
                     [&](const PrintJob::Queue &q) { return q.Name == printer->printerName(); }))
        m_queues.prepend({printer->printerName(), false, QString(), QString()});
    for (const PrintJob::Queue &q : m_queues)
        cboPrinter->addItem(q.Default ? QStringLiteral("%1 (既定)").arg(q.Name) : q.Name, q.Name);
    lblState = new QLabel(printerBox);
    named(lblState, "lblState");
    lblLocation = new QLabel(printerBox);
    named(lblLocation, "lblLocation");
    auto *printerGrid = new QGridLayout(printerBox);
    auto *printerCaption = new QLabel(QStringLiteral("プリンタ名(&N)："), printerBox);
    printerCaption->setBuddy(cboPrinter);
    printerGrid->addWidget(printerCaption, 0, 0);
    printerGrid->addWidget(cboPrinter, 0, 1);
    printerGrid->addWidget(new QLabel(QStringLiteral("状態："), printerBox), 1, 0);
    printerGrid->addWidget(lblState, 1, 1);
    printerGrid->addWidget(new QLabel(QStringLiteral("場所："), printerBox), 2, 0);
    printerGrid->addWidget(lblLocation, 2, 1);
    printerGrid->setColumnStretch(1, 1);

    // The pages.
    auto *pagesBox = new QGroupBox(QStringLiteral("印刷範囲"), this);
    optAll = new QRadioButton(QStringLiteral("すべて(&A)　全 %1 ページ").arg(m_pages), pagesBox);
    named(optAll, "optAll");
    optFromTo = new QRadioButton(QStringLiteral("ページ(&G)"), pagesBox);
    named(optFromTo, "optFromTo");
    optPages = new QRadioButton(QStringLiteral("ページ指定(&L)"), pagesBox);
    named(optPages, "optPages");
    auto *range = new QButtonGroup(this);
    for (QRadioButton *o : {optAll, optFromTo, optPages})
        range->addButton(o);
    spnFrom = new QSpinBox(pagesBox);
    named(spnFrom, "spnFrom");
    spnTo = new QSpinBox(pagesBox);
    named(spnTo, "spnTo");
    for (QSpinBox *s : {spnFrom, spnTo}) {
        // A number is taken once typed whole: "12" typed passes through "1", which would pull
        // the other end of the range down with it.
        s->setKeyboardTracking(false);
        s->setRange(1, m_pages);
        s->setMinimumWidth(Px(900));
        s->setAlignment(Qt::AlignRight);
    }
    spnFrom->setValue(1);
    spnTo->setValue(m_pages);
    txtPages = new QLineEdit(pagesBox);
    named(txtPages, "txtPages");
    txtPages->setPlaceholderText(QStringLiteral("例: 1-3,5"));
    auto *pagesGrid = new QGridLayout(pagesBox);
    pagesGrid->addWidget(optAll, 0, 0, 1, 2);
    pagesGrid->addWidget(optFromTo, 1, 0);
    auto *fromTo = new QHBoxLayout;
    fromTo->addWidget(spnFrom);
    fromTo->addWidget(new QLabel(QStringLiteral("～"), pagesBox));
    fromTo->addWidget(spnTo);
    fromTo->addStretch();
    pagesGrid->addLayout(fromTo, 1, 1);
    pagesGrid->addWidget(optPages, 2, 0);
    pagesGrid->addWidget(txtPages, 2, 1);
    pagesGrid->setColumnStretch(1, 1);

    // Copies, sides and colour.
    auto *copiesBox = new QGroupBox(QStringLiteral("部数と印刷方法"), this);
    spnCopies = new QSpinBox(copiesBox);
    named(spnCopies, "spnCopies");
    spnCopies->setRange(1, 999);
    spnCopies->setMinimumWidth(Px(900));
    spnCopies->setAlignment(Qt::AlignRight);
    chkCollate = new QCheckBox(QStringLiteral("部単位で印刷(&O)"), copiesBox);
    named(chkCollate, "chkCollate");
    cboDuplex = new QComboBox(copiesBox);
    named(cboDuplex, "cboDuplex");
    cboColor = new QComboBox(copiesBox);
    named(cboColor, "cboColor");
    auto *copiesGrid = new QGridLayout(copiesBox);
    auto caption = [&](const QString &text, QWidget *buddy, int row) {
        auto *label = new QLabel(text, copiesBox);
        label->setBuddy(buddy);
        copiesGrid->addWidget(label, row, 0);
    };
    caption(QStringLiteral("部数(&C)："), spnCopies, 0);
    auto *copies = new QHBoxLayout;
    copies->addWidget(spnCopies);
    copies->addSpacing(Px(180));
    copies->addWidget(chkCollate);
    copies->addStretch();
    copiesGrid->addLayout(copies, 0, 1);
    caption(QStringLiteral("両面印刷(&D)："), cboDuplex, 1);
    copiesGrid->addWidget(cboDuplex, 1, 1);
    caption(QStringLiteral("カラー(&R)："), cboColor, 2);
    copiesGrid->addWidget(cboColor, 2, 1);
    copiesGrid->setColumnStretch(1, 1);

    cmdPrint = new QPushButton(QStringLiteral("印刷(&P)"), this);
    named(cmdPrint, "cmdPrint");
    cmdPrint->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    named(cmdCancel, "cmdCancel");
    cmdCancel->setAutoDefault(false);
    for (QPushButton *b : {cmdPrint, cmdCancel})
        b->setMinimumWidth(Px(1100));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(Px(120));
    buttons->addStretch();
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdCancel);

    auto *root = new QVBoxLayout(this);
    const int margin = Px(180);
    root->setContentsMargins(margin, margin, margin, margin);
    root->setSpacing(Px(180));
    root->addWidget(printerBox);
    root->addWidget(pagesBox);
    root->addWidget(copiesBox);
    root->addLayout(buttons);
    root->setSizeConstraint(QLayout::SetFixedSize);

    // Tab walks the dialog in reading order: each way of choosing the pages with its fields.
    QWidget *order[] = {cboPrinter, optAll,     optFromTo, spnFrom,  spnTo,    optPages, txtPages,
                        spnCopies,  chkCollate, cboDuplex, cboColor, cmdPrint, cmdCancel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The printer as set up: its choices, its place in the list.
    const QPrinter &p = *m_printer;
    spnCopies->setValue(std::clamp(p.copyCount(), 1, 999));
    chkCollate->setChecked(p.collateCopies());
    chkCollate->setEnabled(spnCopies->value() > 1);
    optAll->setChecked(true);
    m_shown = std::max(0, cboPrinter->findData(p.printerName()));
    cboPrinter->setCurrentIndex(m_shown);
    ShowPrinter(p.printerName());
    Offers(offer.Duplex, offer.Colour, p);

    connect(cboPrinter, &QComboBox::currentIndexChanged, this, [this](int index) { PrinterPicked(index); });
    connect(spnCopies, &QSpinBox::valueChanged, this, [this](int n) { chkCollate->setEnabled(n > 1); });
    // A range typed (once taken) chooses it; the range stays from–to in order.
    connect(spnFrom, &QSpinBox::valueChanged, this, [this](int from) {
        optFromTo->setChecked(true);
        if (spnTo->value() < from)
            spnTo->setValue(from);
    });
    connect(spnTo, &QSpinBox::valueChanged, this, [this](int to) {
        optFromTo->setChecked(true);
        if (spnFrom->value() > to)
            spnFrom->setValue(to);
    });
    connect(txtPages, &QLineEdit::textEdited, this, [this] { optPages->setChecked(true); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { Print(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    cboPrinter->setFocus();
}

void Dialog::ShowPrinter(const QString &name)
{
    QString state, location;
    for (const PrintJob::Queue &q : m_queues)
        if (q.Name == name) {
            state = q.State;
            location = q.Location;
        }
    lblState->setText(state.isEmpty() ? QStringLiteral("－") : state);
    lblLocation->setText(location.isEmpty() ? QStringLiteral("－") : location);
}

void Dialog::Offers(const QList<QPrinter::DuplexMode> &duplex, const QList<QPrinter::ColorMode> &colour,
                    const QPrinter &printer)
{
    cboDuplex->clear();
    cboDuplex->addItem(QStringLiteral("しない"), int(QPrinter::DuplexNone));
    if (duplex.contains(QPrinter::DuplexLongSide))
        cboDuplex->addItem(QStringLiteral("する (長辺とじ)"), int(QPrinter::DuplexLongSide));
    if (duplex.contains(QPrinter::DuplexShortSide))
        cboDuplex->addItem(QStringLiteral("する (短辺とじ)"), int(QPrinter::DuplexShortSide));
    cboDuplex->setCurrentIndex(std::max(0, cboDuplex->findData(int(printer.duplex()))));
    cboDuplex->setEnabled(cboDuplex->count() > 1);

    cboColor->clear();
    if (colour.contains(QPrinter::Color) || colour.isEmpty())
        cboColor->addItem(QStringLiteral("カラー"), int(QPrinter::Color));
    if (colour.contains(QPrinter::GrayScale))
        cboColor->addItem(QStringLiteral("モノクロ"), int(QPrinter::GrayScale));
    cboColor->setCurrentIndex(std::max(0, cboColor->findData(int(printer.colorMode()))));
    cboColor->setEnabled(cboColor->count() > 1);
}

void Dialog::PrinterPicked(int index)
{
    const QString name = cboPrinter->itemData(index).toString();
    const QString before = cboPrinter->itemData(m_shown).toString();
    if (index == m_shown || name.isEmpty())
        return;
    if (name == m_printer->printerName()) { // back to the printer as given
        m_shown = index;
        m_picked = nullptr;
        ShowPrinter(name);
        Offers(m_offer.Duplex, m_offer.Colour, *m_printer);
        return;
    }
    const SetUp setUp{m_printer->docName(), m_printer->fullPage(), m_printer->pageLayout(), m_printer->paperSource()};
    const auto offer = std::make_shared<Offer>();
    QString refusal;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        PrintJob::WithinAnswerTime(name, [offer, name, setUp] { *offer = LookUp(name, setUp); });
        if (offer->Missing)
            refusal = QStringLiteral("プリンタ '%1' が印刷システムに見つかりません。").arg(name);
    } catch (const AppError &) {
        refusal =
            QStringLiteral("プリンタ '%1' の設定を読めません。印刷システムが %2 秒待っても応答しません。印刷システ"
                           "ム (CUPS) が動いているか確かめてください。")
                .arg(name)
                .arg((PrintJob::AnswerTime() + 999) / 1000);
    }
    QApplication::restoreOverrideCursor();
    if (!refusal.isEmpty()) {
        {
            const QSignalBlocker quiet(cboPrinter);
            cboPrinter->setCurrentIndex(m_shown);
        }
        Tell(refusal + QStringLiteral("\nプリンタは '%1' のままです。").arg(before));
        return;
    }
    m_shown = index;
    m_picked = offer->Printer;
    ShowPrinter(name);
    Offers(offer->Duplex, offer->Colour, *offer->Printer);
}

void Dialog::Print()
{
    // A number still being typed in the range is taken as it stands.
    for (QSpinBox *s : {spnFrom, spnTo})
        s->interpretText();
    if (optPages->isChecked()) {
        const QString typed = txtPages->text().trimmed();
        // As typed with the input method on as well: full-width digits and signs, 「、」 between
        // pages and a long sound mark or a wave dash (～) between the ends of a range.
        QString read = typed.normalized(QString::NormalizationForm_KC);
        read.replace(QChar(0x3001), QLatin1Char(','));
        for (const char16_t dash : {u'~', u'\u30fc', u'\u2212', u'\u301c', u'\u2010', u'\u2013'})
            read.replace(QChar(dash), QLatin1Char('-'));
        const QPageRanges list = QPageRanges::fromString(read);
        QString refusal;
        if (list.isEmpty())
            refusal = QStringLiteral("印刷するページ '%1' を読めません (例: 1-3,5)。").arg(typed);
        else if (list.firstPage() < 1 || list.lastPage() > m_pages)
            refusal =
                QStringLiteral("印刷するページ '%1' はこの文書にありません (全 %2 ページ)。").arg(typed).arg(m_pages);
        if (!refusal.isEmpty()) {
            Tell(refusal);
            txtPages->setFocus();
            txtPages->selectAll();
            return;
        }
        m_list = list;
    }
    accept();
}

void Dialog::Tell(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    ShowModal(&box);
}

std::shared_ptr<QPrinter> Dialog::Chosen()
{
    const std::shared_ptr<QPrinter> printer = m_picked ? m_picked : m_printer;
    QPrinter &p = *printer;
    p.setCopyCount(spnCopies->value());
    p.setCollateCopies(spnCopies->value() > 1 && chkCollate->isChecked());
    if (optFromTo->isChecked()) {
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(spnFrom->value(), spnTo->value());
    } else if (optPages->isChecked()) {
        p.setPrintRange(QPrinter::PageRange);
        p.setPageRanges(m_list);
    } else {
        p.setPrintRange(QPrinter::AllPages);
        p.setPageRanges(QPageRanges());
    }
    if (cboDuplex->isEnabled())
        p.setDuplex(QPrinter::DuplexMode(cboDuplex->currentData().toInt()));
    if (cboColor->isEnabled())
        p.setColorMode(QPrinter::ColorMode(cboColor->currentData().toInt()));
    return printer;
}

} // namespace

bool Choose(std::shared_ptr<QPrinter> &printer, int pages, QWidget *parent)
{
    // The list of printers and what the printer offers, in one look-up within the answer time.
    const QString name = printer->printerName();
    const auto asked = std::make_shared<std::pair<QList<PrintJob::Queue>, Offer>>();
    PrintJob::WithinAnswerTime(name, [asked, name] {
        asked->first = PrintJob::Queues();
        asked->second = LookUp(name, std::nullopt);
    });
    Dialog dialog(printer, pages, asked->first, asked->second, parent ? parent : QApplication::activeWindow());
    if (ShowModal(&dialog) != QDialog::Accepted)
        return false;
    printer = dialog.Chosen();
    return true;
}

} // namespace PrintDialog
