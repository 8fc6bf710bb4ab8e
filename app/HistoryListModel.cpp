#include "app/HistoryListModel.h"

#include "history/HistoryRows.h"

HistoryListModel::HistoryListModel(QObject* parent) : QAbstractTableModel(parent) {}

void HistoryListModel::Rebuild(LotteryKind kind) {
    beginResetModel();
    kind_ = kind;
    headings_.clear();
    for (const std::string& heading : HistoryHeadings(kind))
        headings_ << QString::fromStdString(heading);
    widths_ = HistoryColumnWidths(kind);
    rows_.clear();
    for (const HistoryRow& row : HistoryRowList(kind)) {
        QStringList cells;
        for (const std::string& cell : HistoryRowCells(kind, row.year, row.issue))
            cells << QString::fromStdString(cell);
        while (cells.size() < headings_.size())
            cells << QString();
        rows_.push_back(std::move(cells));
    }
    endResetModel();
}

void HistoryListModel::Clear() {
    beginResetModel();
    headings_.clear();
    widths_.clear();
    rows_.clear();
    endResetModel();
}

int HistoryListModel::columnWidth(int column) const {
    return column >= 0 && column < static_cast<int>(widths_.size()) ? widths_[column] : 0;
}

QString HistoryListModel::cellText(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
    return rows_[row].value(column);
}

int HistoryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int HistoryListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headings_.size());
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::DisplayRole) return rows_[index.row()].value(index.column());
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

QVariant HistoryListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= headings_.size()) return {};
    if (role == Qt::DisplayRole) return headings_[section];
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

Qt::ItemFlags HistoryListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
