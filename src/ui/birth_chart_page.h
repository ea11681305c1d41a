#pragma once

#include <QWidget>

#include "chart/birth_chart.h"
#include "chart/chinese_calendar.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;

namespace bn {

// Page 6, 生辰八字: charts the main window's birth moment or a date picked here.
class BirthChartPage : public QWidget {
    Q_OBJECT
public:
    // The main window's pickers (组合框_年份, 组合框_月份, 组合框_日子, 组合框_时间), read on
    // every query that uses the main window's date.
    BirthChartPage(QComboBox* year, QComboBox* month, QComboBox* day, QComboBox* hour,
                   QWidget* parent = nullptr);

    // Opening the page from the toolbar or the menu: shows the main window's date in the label
    // and resets this page's pickers to 2013-1-1, hour 0. The chart is left as it is.
    void prepare();
    // Charts the chosen date and appends the zodiac advice, replacing the whole chart text.
    void queryBirthChart();

    const BirthChart& chart() const { return chart_; }

private:
    QComboBox* mainYear_;
    QComboBox* mainMonth_;
    QComboBox* mainDay_;
    QComboBox* mainHour_;

    QRadioButton* useMainDate_ = nullptr;
    QRadioButton* useCustomDate_ = nullptr;
    QLabel* mainDateLabel_ = nullptr;
    QComboBox* year_ = nullptr;
    QComboBox* month_ = nullptr;
    QComboBox* day_ = nullptr;
    QComboBox* hour_ = nullptr;
    QPlainTextEdit* chartBox_ = nullptr;
    QLabel* elementsLabel_ = nullptr;
    QLabel* missingLabel_ = nullptr;

    ChineseCalendar calendar_;
    BirthChart chart_;
};

}  // namespace bn
