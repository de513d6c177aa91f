// A table shown as a CSV file holds it: the header line names the columns, each further line is
// a row, the cells are the file's texts. The sweep window shows its points through it, so the
// table on screen and the saved file cannot disagree.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace kinevar {

class CsvTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces the table by the lines of `csv` (comma-separated, no quoting, "\n" line ends).
    void setCsv(const QString& csv);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList header_;
    std::vector<QStringList> rows_;
};

}  // namespace kinevar
