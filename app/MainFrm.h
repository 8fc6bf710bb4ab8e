// The main window: menu, the two lottery toolbars and the history view.
#pragma once

#include <QMainWindow>
#include <QString>
#include <vector>

class CVantoricView;
class QAction;
class QMenu;
class QToolBar;

class CMainFrame final : public QMainWindow {
    Q_OBJECT
  public:
    explicit CMainFrame(const QString& storePath = {}, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CVantoricView* view() const { return view_; }
    QToolBar* ssqToolBar() const { return ssqBar_; }
    QToolBar* qxcToolBar() const { return qxcBar_; }
    QAction* commandAction(int commandId) const;

    // Enabled and pressed states of every toolbar button from the current program state.
    void updateCommandStates();

    QMenu* createPopupMenu() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QToolBar* makeToolBar(const QString& name, const std::vector<int>& commands);
    void onCommand(int commandId);
    void showAbout();
    void editLastYear();

    CVantoricView* view_ = nullptr;
    QToolBar* ssqBar_ = nullptr;
    QToolBar* qxcBar_ = nullptr;
    std::vector<QAction*> toolActions_;
};
