#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "chart/birth_chart.h"
#include "chart/birthplace.h"
#include "chart/chinese_calendar.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace bn {

// Page 6, 生辰八字: charts the main window's birth moment or a date picked here, to the
// minute, in Beijing time or in true solar time at a birthplace, under either 子时 rule.
class BirthChartPage : public QWidget {
    Q_OBJECT
public:
    // The main window's pickers (组合框_年份, 组合框_月份, 组合框_日子, 组合框_时间,
    // 组合框_分钟), read on every query that uses the main window's date.
    BirthChartPage(QComboBox* year, QComboBox* month, QComboBox* day, QComboBox* hour,
                   QComboBox* minute, QWidget* parent = nullptr);

    // Where the birthplaces come from; asked once, when the page first needs them.
    void setBirthplaceLoader(std::function<std::vector<Birthplace>()> loader);

    // Opening the page from the toolbar or the menu: shows the main window's date in the label
    // and resets this page's pickers to 2013-1-1 0:00. The chart is left as it is.
    void prepare();
    // Charts the chosen date and appends the zodiac advice, replacing the whole chart text.
    void queryBirthChart();

    const BirthChart& chart() const { return chart_; }

    // How the page reckons a moment: the 子时 rule and, with true solar time on, the
    // birthplace's longitude and name.
    ChartOptions options() const;
    // The settings' side: the state of the reckoning controls.
    struct Reckoning {
        bool trueSolarTime = false;
        QString birthplace;  // "省/市区县", empty for a typed longitude
        double longitude = 120.0;
        DayChange dayChange = DayChange::AtEleven;
    };
    Reckoning reckoning() const;
    void setReckoning(const Reckoning& reckoning);

signals:
    // "按八字五行起名": the elements the current chart wants of a name (金木水火土 order).
    void nameFromChartRequested(const QString& elements);
    // "预产期起名规划".
    void planRequested();

private:
    void loadBirthplaces();
    void fillPlaces(int provinceIndex);
    void choosePlace(int placeIndex);
    void updateReckoningControls();

    QComboBox* mainYear_;
    QComboBox* mainMonth_;
    QComboBox* mainDay_;
    QComboBox* mainHour_;
    QComboBox* mainMinute_;

    QRadioButton* useMainDate_ = nullptr;
    QRadioButton* useCustomDate_ = nullptr;
    QLabel* mainDateLabel_ = nullptr;
    QComboBox* year_ = nullptr;
    QComboBox* month_ = nullptr;
    QComboBox* day_ = nullptr;
    QComboBox* hour_ = nullptr;
    QComboBox* minute_ = nullptr;
    QCheckBox* trueSolarTime_ = nullptr;
    QComboBox* province_ = nullptr;
    QComboBox* place_ = nullptr;
    QDoubleSpinBox* longitude_ = nullptr;
    QRadioButton* elevenRule_ = nullptr;
    QRadioButton* midnightRule_ = nullptr;
    QPlainTextEdit* chartBox_ = nullptr;
    QLabel* elementsLabel_ = nullptr;
    QLabel* missingLabel_ = nullptr;
    QLabel* namingLabel_ = nullptr;
    QPushButton* nameButton_ = nullptr;

    std::function<std::vector<Birthplace>()> loader_;
    bool placesLoaded_ = false;
    std::vector<Birthplace> places_;
    QString placeName_;  // "省/市区县" of the chosen place; empty for a typed longitude
    bool settingPlace_ = false;

    ChineseCalendar calendar_;
    BirthChart chart_;
};

}  // namespace bn
