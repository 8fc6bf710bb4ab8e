// The result list of a single-pick dialog: reads the rows of the result key (8888 or 7777) from
// the store on demand; headings, widths and cell texts come from the core.
#pragma once

#include <QAbstractTableModel>

#include "history/Draws.h"
#include "history/Messages.h"

class QTableView;

class SimilarityListModel final : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit SimilarityListModel(LotteryKind kind, QObject* parent = nullptr);

    // Headings only, no rows.
    void Clear();
    // Takes the rows from the result key again; a failed count leaves no rows and its message.
    void Refill(Messages* messages);
    // Report view: grid lines, whole-row selection, the columns' widths.
    void SetUpView(QTableView* view);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    LotteryKind kind_;
    int rows_ = 0;
};
