/*
 * Turns layouts into names and back through a table made from the same list as the enumerators, so
 * an enumerator's value is the index of its name.
 */
#include "reports/csdocuments/basCsLayouts.h"

namespace {

constexpr const char *kNames[] = {
#define KELMORA_CS_LAYOUT_NAME(name) #name,
    KELMORA_CS_LAYOUTS(KELMORA_CS_LAYOUT_NAME)
#undef KELMORA_CS_LAYOUT_NAME
};
static_assert(std::size(kNames) == kCsLayouts.size());

} // namespace

QString CsLayoutName(CsLayout Layout) { return QString::fromLatin1(kNames[static_cast<int>(Layout)]); }

std::optional<CsLayout> CsLayoutOfName(const QString &Name)
{
    for (CsLayout layout : kCsLayouts)
        if (Name == QLatin1String(kNames[static_cast<int>(layout)]))
            return layout;
    return std::nullopt;
}
