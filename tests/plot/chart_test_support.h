// Shared by the chart tests: the series of one type in a chart, and an empty scratch folder.
#pragma once

#include <QChart>
#include <QDir>
#include <QString>
#include <vector>

namespace kinevar::test {

template <typename Series>
std::vector<Series*> seriesOf(QChart& chart) {
    std::vector<Series*> found;
    for (QAbstractSeries* series : chart.series())
        if (auto* typed = qobject_cast<Series*>(series)) found.push_back(typed);
    return found;
}

// `name` under the tests' temporary folder, emptied.
inline QString scratch(const QString& name) {
    QDir dir(QStringLiteral(KINEVAR_TEST_TMP));
    dir.mkpath(name);
    QDir folder(dir.filePath(name));
    folder.removeRecursively();
    folder.mkpath(QStringLiteral("."));
    return folder.path();
}

}  // namespace kinevar::test
