// The history list of one lottery, newest draw first. Texts, headings, widths and row order come
// from the core; the model only holds the texts of the last rebuild.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

#include "history/Draws.h"

class HistoryListModel final : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit HistoryListModel(QObject* parent = nullptr);

    // Reads the whole history of the lottery from the store again.
    void Rebuild(LotteryKind kind);
    // Drops every row and column (the store is about to go away).
    void Clear();

    LotteryKind kind() const { return kind_; }
    int columnWidth(int column) const;
    QString cellText(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    LotteryKind kind_ = LotteryKind::Ssq;
    QStringList headings_;
    std::vector<int> widths_;
    std::vector<QStringList> rows_;
};
