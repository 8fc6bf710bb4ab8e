// Checking a saved double-colour-ball ticket file against one stored draw: the prize check's
// report in a message box and the winning bets in a list.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <array>
#include <vector>

#include "analysis/TicketFile.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;

class WinningBetModel final : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;

    void Reset(std::vector<WinningBet> bets);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    std::vector<WinningBet> bets_;
};

class CShuangSeQiuCheckFileDlg : public QDialog {
    Q_OBJECT
  public:
    // Opens with no file, no blue ticked and the newest stored draw in the issue field.
    explicit CShuangSeQiuCheckFileDlg(QWidget* parent = nullptr);

    void Browse();
    void Check();

    WinningBetModel* winners() const { return model_; }

  private:
    QLineEdit* pathField_ = nullptr;
    QLineEdit* issueField_ = nullptr;
    std::array<QCheckBox*, 16> blueBoxes_{};
    QTableView* list_ = nullptr;
    WinningBetModel* model_ = nullptr;
};
