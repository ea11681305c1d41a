#include "ui/birth_chart_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/qt_text.h"

namespace bn {
namespace {

constexpr int kStartYearIndex = 43;  // 2013 in 1970..2030

QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

template <typename W>
W* named(W* widget, const char* objectName) {
    widget->setObjectName(q(objectName));
    return widget;
}

QComboBox* combo(const char* objectName) {
    auto* box = named(new QComboBox, objectName);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

void fillNumbers(QComboBox* box, int first, int last, int index) {
    box->clear();
    for (int n = first; n <= last; ++n) {
        box->addItem(QString::number(n));
    }
    box->setCurrentIndex(index);
}

}  // namespace

BirthChartPage::BirthChartPage(QComboBox* year, QComboBox* month, QComboBox* day, QComboBox* hour,
                               QWidget* parent)
    : QWidget(parent), mainYear_(year), mainMonth_(month), mainDay_(day), mainHour_(hour) {
    auto* layout = new QVBoxLayout(this);

    auto* queryBar = new QGroupBox;
    auto* source = new QGridLayout(queryBar);
    useMainDate_ = named(new QRadioButton(q("使用起名日期:")), "单选框1");
    useMainDate_->setChecked(true);
    mainDateLabel_ = named(new QLabel, "透明标签_起名日期");
    useCustomDate_ = named(new QRadioButton(q("自定义日期:")), "单选框_自定义日期");
    source->addWidget(useMainDate_, 0, 0);
    source->addWidget(mainDateLabel_, 0, 1);
    source->addWidget(useCustomDate_, 1, 0);
    auto* pickers = new QHBoxLayout;
    pickers->addWidget(new QLabel(q("出生日期:")));
    year_ = combo("组合框_八字年份");
    month_ = combo("组合框_八字月份");
    day_ = combo("组合框_八字日子");
    hour_ = combo("组合框_八字时间");
    const std::pair<QComboBox*, const char*> parts[] = {
        {year_, "年"}, {month_, "月"}, {day_, "日"}, {hour_, "时"}};
    for (const auto& [box, unit] : parts) {
        pickers->addWidget(box);
        pickers->addWidget(new QLabel(q(unit)));
    }
    auto* query = named(new QPushButton(q("查询")), "按钮_八字查询");
    connect(query, &QPushButton::clicked, this, &BirthChartPage::queryBirthChart);
    pickers->addWidget(query);
    pickers->addStretch(1);
    source->addLayout(pickers, 1, 1);
    source->setColumnStretch(2, 1);
    layout->addWidget(queryBar);

    auto* chartGroup = new QGroupBox;
    auto* chartLayout = new QVBoxLayout(chartGroup);
    chartBox_ = named(new QPlainTextEdit, "编辑框_八字信息");
    chartBox_->setReadOnly(true);
    chartLayout->addWidget(chartBox_, 1);
    // The element string and the missing elements of the last chart; never shown.
    elementsLabel_ = named(new QLabel, "八字五行标签");
    missingLabel_ = named(new QLabel, "缺五行标签");
    elementsLabel_->setParent(chartGroup);
    missingLabel_->setParent(chartGroup);
    elementsLabel_->hide();
    missingLabel_->hide();
    layout->addWidget(chartGroup, 1);
}

void BirthChartPage::prepare() {
    mainDateLabel_->setText(mainYear_->currentText() + q("年") + mainMonth_->currentText() +
                            q("月") + mainDay_->currentText() + q("日") + mainHour_->currentText() +
                            q("时"));
    fillNumbers(year_, 1970, 2030, kStartYearIndex);
    fillNumbers(month_, 1, 12, 0);
    fillNumbers(day_, 1, 31, 0);
    fillNumbers(hour_, 0, 23, 0);
}

void BirthChartPage::queryBirthChart() {
    const bool custom = useCustomDate_->isChecked();
    BirthMoment moment;
    moment.year = (custom ? year_ : mainYear_)->currentText().toInt();
    moment.month = (custom ? month_ : mainMonth_)->currentText().toInt();
    moment.day = (custom ? day_ : mainDay_)->currentText().toInt();
    moment.hour = (custom ? hour_ : mainHour_)->currentText().toInt();

    chart_ = BuildBirthChart(calendar_, moment);
    std::string text = chart_.text;
    AppendZodiacAdvice(chart_, text);
    chartBox_->setPlainText(fromGbk(text).replace(q("\r\n"), q("\n")));
    elementsLabel_->setText(fromGbk(chart_.elementString));
    missingLabel_->setText(fromGbk(chart_.missingText));
}

}  // namespace bn
