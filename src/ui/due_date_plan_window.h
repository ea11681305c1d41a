#pragma once

#include <QDate>
#include <QWidget>
#include <array>

#include "chart/birth_time.h"
#include "chart/chinese_calendar.h"
#include "chart/due_date_plan.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace bn {

class NameDataStore;
class NameScreenSource;
class SqliteDatabase;

// A bar per element: in how many two-hour periods of the window it is missing.
class ElementBars : public QWidget {
    Q_OBJECT
public:
    explicit ElementBars(QWidget* parent = nullptr);
    void setCounts(const std::array<int, 5>& missing, int periods);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<int, 5> missing_{};
    int periods_ = 0;
};

// 预产期起名规划: before the birth, the charts of every two-hour period around the due date,
// which elements they lack, the filter that serves most of them and names that fit it.
class DueDatePlanWindow : public QWidget {
    Q_OBJECT
public:
    DueDatePlanWindow(SqliteDatabase& db, NameDataStore& store, NameScreenSource* screen,
                      QWidget* parent = nullptr);

    // What the main window holds now: the due date, the chart page's reckoning, the surname,
    // the sex and the characters to avoid. Plans at once.
    void setInputs(const QDate& due, const ChartOptions& options, const QString& surname,
                   const QString& sex, const QString& avoided);
    // Charts the window and lists names for the proposed filter.
    void plan();

    const DueDatePlan& result() const { return plan_; }

signals:
    void nameWithElementsRequested(const QString& elements);

private:
    void listNames();

    SqliteDatabase& db_;
    NameDataStore& store_;
    NameScreenSource* screen_;
    ChartOptions options_;
    QString surname_;
    QString sex_;
    QString avoided_;

    QDateEdit* due_ = nullptr;
    QSpinBox* span_ = nullptr;
    QLabel* reckoning_ = nullptr;
    ElementBars* bars_ = nullptr;
    QTableWidget* days_ = nullptr;
    QLabel* proposal_ = nullptr;
    QPushButton* nameButton_ = nullptr;
    QTableWidget* names_ = nullptr;
    QLabel* namesNote_ = nullptr;

    ChineseCalendar calendar_;
    DueDatePlan plan_;
};

}  // namespace bn
