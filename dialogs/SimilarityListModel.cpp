#include "dialogs/SimilarityListModel.h"

#include <QTableView>

#include "analysis/SinglePick.h"
#include "app/ReportView.h"
#include "store/RecordStore.h"

SimilarityListModel::SimilarityListModel(LotteryKind kind, QObject* parent)
    : QAbstractTableModel(parent), kind_(kind) {}

void SimilarityListModel::Clear() {
    beginResetModel();
    rows_ = 0;
    endResetModel();
}

void SimilarityListModel::Refill(Messages* messages) {
    beginResetModel();
    rows_ = CountSimilarityRecords(kind_, messages);
    endResetModel();
}

void SimilarityListModel::SetUpView(QTableView* view) {
    view->setModel(this);
    SetUpReportView(view);
    const auto& columns = SimilarityColumns(kind_);
    for (int c = 0; c < static_cast<int>(columns.size()); ++c)
        view->setColumnWidth(c, columns[static_cast<size_t>(c)].width);
}

int SimilarityListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int SimilarityListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(SimilarityColumns(kind_).size());
}

QVariant SimilarityListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_) return {};
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    if (role != Qt::DisplayRole) return {};
    // The store may have changed under a list that is about to be refilled.
    const float* record = StorePeekRecord(ResultGroup(kind_), ResultKey(kind_), index.row() + 1,
                                          SimilarityRecordValues);
    if (!record) return {};
    const std::vector<std::string> cells = SimilarityRowCells(kind_, index.row() + 1, record);
    if (index.column() >= static_cast<int>(cells.size())) return {};
    return QString::fromStdString(cells[static_cast<size_t>(index.column())]);
}

QVariant SimilarityListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    const auto& columns = SimilarityColumns(kind_);
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns.size()))
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(columns[static_cast<size_t>(section)].heading);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}
