/*
 * Converts the "desc|pattern" filter strings of the file dialogs into Qt name filters, and reads
 * the first plain extension back out of a Qt name filter.
 */
#include "common/qt/QtFilters.h"

namespace common {

QStringList ToQtNameFilters(const std::string& filter) {
    QStringList result;
    if (filter.empty()) {
        return result;
    }
    const QStringList fields = QString::fromStdString(filter).split(QLatin1Char('|'));
    // Fields are taken in pairs; a trailing field with no partner fails the i + 1 test and is
    // dropped.
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        const QString description = fields[i].trimmed();
        const QString pattern = fields[i + 1].trimmed();
        QString patterns =
            pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        // An empty pattern becomes "*", so the entry still lists every file.
        if (patterns.isEmpty()) {
            patterns = QStringLiteral("*");
        }
        const QString shown = QLatin1Char('(') + pattern + QLatin1Char(')');
        // "Images (*.png;*.bmp)" with pattern "*.png;*.bmp" chops the pattern and its ")" to leave
        // "Images (", then appends "*.png *.bmp)".
        if (!pattern.isEmpty() && description.endsWith(shown)) {
            // Keep the description's own text; only the list inside the parentheses changes.
            result << description.chopped(pattern.size() + 1) + patterns + QLatin1Char(')');
        } else if (description.isEmpty()) {
            result << patterns;
        } else {
            result << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
        }
    }
    return result;
}

QString FirstExtensionOf(const QString& nameFilter) {
    // The last parentheses are used, so a description with earlier parentheses of its own still
    // finds its pattern list.
    const qsizetype open = nameFilter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = nameFilter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close <= open) {
        return {};
    }
    const QStringList patterns =
        nameFilter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& pattern : patterns) {
        // Skips "*" (too short) and "*.*" (two stars), so only a real extension such as "png"
        // comes back.
        if (pattern.startsWith(QStringLiteral("*.")) && pattern.size() > 2 &&
            pattern.count(QLatin1Char('*')) == 1) {
            return pattern.mid(2);
        }
    }
    return {};
}

}  // namespace common
