// How the sweep window shows each column of the sweep's table: a French header with its unit,
// and the cell rounded for reading (K_v to 3 decimals, forces to 0.1 N, fractions in %). The
// cells keep their exact text for the file and the tooltip.
#pragma once

#include <QString>
#include <QVariant>

namespace kinevar {

struct ColumnPresentation {
    QString header;  // French, with the unit
    // The cell as shown, from its exact text.
    QString (*shown)(const QString& cell) = nullptr;
    // The value sorted on: a number for numeric columns, else the text shown.
    QVariant (*sortKey)(const QString& cell) = nullptr;
};

// The presentation of a column by its name in the table's header line; a column the window
// does not know shows its name and its text as they are.
ColumnPresentation sweepColumnPresentation(const QString& name);

}  // namespace kinevar
