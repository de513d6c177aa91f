#include "csv_table_model.h"

namespace kinevar {

CsvTableModel::CsvTableModel(Presenter present, QObject* parent)
    : QAbstractTableModel(parent), present_(std::move(present)) {}

void CsvTableModel::setCsv(const QString& csv) {
    beginResetModel();
    QStringList lines = csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    header_ = lines.isEmpty() ? QStringList() : lines.takeFirst().split(QLatin1Char(','));
    columns_.clear();
    for (const QString& name : header_)
        columns_.push_back(present_ ? present_(name) : ColumnPresentation{name, nullptr, nullptr});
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
    const QString cell = rows_[std::size_t(index.row())].value(index.column());
    const ColumnPresentation& column = columns_[std::size_t(index.column())];
    switch (role) {
        case Qt::TextAlignmentRole:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::DisplayRole:
            return column.shown ? column.shown(cell) : cell;
        case Qt::ToolTipRole:
            return cell;  // the exact value, as the file holds it
        case kSortRole:
            return column.sortKey ? column.sortKey(cell) : QVariant(cell);
        default:
            return {};
    }
}

QVariant CsvTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= int(columns_.size())) return {};
    if (role == Qt::DisplayRole) return columns_[std::size_t(section)].header;
    if (role == Qt::ToolTipRole) return header_.value(section);  // the file's column name
    return {};
}

}  // namespace kinevar
