// The multi-pick result list: reads the rows of key 9999 from the store on demand, so a million
// results show at once; headings, widths and cell texts come from the core.
#pragma once

#include <QAbstractTableModel>

class QTableView;

class MultiPickListModel final : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit MultiPickListModel(QObject* parent = nullptr);

    // No rows; the columns stay once shown.
    void Clear();
    // Shows the columns (from the first fill on) and takes the rows from key 9999 again.
    void Refill();
    bool HasColumns() const { return columns_; }
    // Report view: grid lines, whole-row selection; the widths once the columns exist.
    void SetUpView(QTableView* view);
    // The text of a cell as shown ("" outside the rows).
    QString cellText(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    bool columns_ = false;
    int rows_ = 0;
};
