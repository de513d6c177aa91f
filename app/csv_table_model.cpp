#include "csv_table_model.h"

namespace kinevar {

void CsvTableModel::setCsv(const QString& csv) {
    beginResetModel();
    QStringList lines = csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    header_ = lines.isEmpty() ? QStringList() : lines.takeFirst().split(QLatin1Char(','));
    rows_.clear();
    rows_.reserve(std::size_t(lines.size()));
    for (const QString& line : lines) rows_.push_back(line.split(QLatin1Char(',')));
    endResetModel();
}

int CsvTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int CsvTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(header_.size());
}

QVariant CsvTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || std::size_t(index.row()) >= rows_.size()) return {};
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    return rows_[std::size_t(index.row())].value(index.column());
}

QVariant CsvTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return header_.value(section);
    return section + 1;
}

}  // namespace kinevar
