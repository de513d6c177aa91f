// A table shown as a CSV file holds it: the header line names the columns, each further line is
// a row, the cells are the file's texts. The sweep window shows its points through it, so the
// table on screen and the saved file cannot disagree. Each column is shown through its
// presentation (a header in words, cells rounded for reading); the exact text stays the cell's
// tooltip, and kSortRole gives the value to sort on.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <vector>

#include "sweep_columns.h"

namespace kinevar {

class CsvTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kSortRole = Qt::UserRole;

    // Columns shown as they are unless `present` says otherwise.
    using Presenter = std::function<ColumnPresentation(const QString& name)>;
    explicit CsvTableModel(Presenter present = {}, QObject* parent = nullptr);

    // Replaces the table by the lines of `csv` (comma-separated, no quoting, "\n" line ends).
    void setCsv(const QString& csv);
    // The name of a column in the file's header line.
    QString columnName(int column) const { return header_.value(column); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    Presenter present_;
    QStringList header_;
    std::vector<ColumnPresentation> columns_;
    std::vector<QStringList> rows_;
};

}  // namespace kinevar
