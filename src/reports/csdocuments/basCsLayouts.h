// The layouts of the documents the estimate screen prints, each declared once: the enumerator is
// the layout's name, and the name the registry and the messages use is made from it, so a layout
// that does not exist does not compile.
#pragma once

#include <QString>
#include <array>
#include <optional>

// One X(...) per layout, in no particular order.
#define KELMORA_CS_LAYOUTS(X)                                                                                          \
    /* Estimates, breakdowns and details. */                                                                           \
    X(repCsEstimate2A4)                                                                                                \
    X(repCsEstimateB5)                                                                                                 \
    X(repCsEstItemA4)                                                                                                  \
    X(repCsEstItemB5)                                                                                                  \
    /* Claims and receipts. */                                                                                         \
    X(repCsEstAskA4OnM)                                                                                                \
    X(repCsEstAskA4NoM)                                                                                                \
    X(repCsEstAskA4NoM2)                                                                                               \
    X(repCsEstAskB5)                                                                                                   \
    X(repCsEstPay2A4)                                                                                                  \
    X(repCsEstPayB5)                                                                                                   \
    /* The workers' accident forms. */                                                                                 \
    X(repCsEstWorkimateA4)                                                                                             \
    X(repCsEstReceipt)                                                                                                 \
    X(repCsEstWorkKara1)                                                                                               \
    X(repCsEstWorkKara2)                                                                                               \
    X(repCsEstWorkFrame1)                                                                                              \
    X(repCsEstWorkFrame2)                                                                                              \
    X(repCsEstWorkAskA4)                                                                                               \
    X(repCsEstWorkAsk2A4)                                                                                              \
    X(repCsEstWorkEquip1)                                                                                              \
    X(repCsEstWorkEquip2)                                                                                              \
    X(repCsEstWorkWheelchair1)                                                                                         \
    X(repCsEstWorkWheelchair3)                                                                                         \
    /* Opinions and fitting certificates. */                                                                           \
    X(repCsEstOpinionA4T141)                                                                                           \
    X(repCsEstOpinionB5T141)                                                                                           \
    X(repCsEstOpinionA4T145)                                                                                           \
    X(repCsEstOpinionB5T145)

enum class CsLayout {
#define KELMORA_CS_LAYOUT_ENUMERATOR(name) name,
    KELMORA_CS_LAYOUTS(KELMORA_CS_LAYOUT_ENUMERATOR)
#undef KELMORA_CS_LAYOUT_ENUMERATOR
};

// Every layout, in the order of the list above.
inline constexpr std::array kCsLayouts = {
#define KELMORA_CS_LAYOUT_VALUE(name) CsLayout::name,
    KELMORA_CS_LAYOUTS(KELMORA_CS_LAYOUT_VALUE)
#undef KELMORA_CS_LAYOUT_VALUE
};

// The layout's name ("repCsEstimate2A4").
QString CsLayoutName(CsLayout Layout);
// The layout of that name (exactly as written), none for a name no layout has.
std::optional<CsLayout> CsLayoutOfName(const QString &Name);
