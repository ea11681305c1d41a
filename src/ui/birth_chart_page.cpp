#include "ui/birth_chart_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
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

QString placeKey(const Birthplace& p) {
    return fromGbk(p.province) + QChar('/') + fromGbk(p.displayName());
}

}  // namespace

BirthChartPage::BirthChartPage(QComboBox* year, QComboBox* month, QComboBox* day, QComboBox* hour,
                               QComboBox* minute, QWidget* parent)
    : QWidget(parent),
      mainYear_(year),
      mainMonth_(month),
      mainDay_(day),
      mainHour_(hour),
      mainMinute_(minute) {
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
    minute_ = combo("组合框_八字分钟");
    const std::pair<QComboBox*, const char*> parts[] = {
        {year_, "年"}, {month_, "月"}, {day_, "日"}, {hour_, "时"}, {minute_, "分"}};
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

    // How the moment is reckoned: Beijing time or the sun at the birthplace, and which day a
    // birth after 23:00 belongs to.
    trueSolarTime_ = named(new QCheckBox(q("按真太阳时排盘")), "复选框_真太阳时");
    trueSolarTime_->setToolTip(
        q("按出生地的经度（每度4分钟，以东经120度为准）和当天的均时差，把北京时间换算成当地"
          "的真太阳时，再排日柱和时柱；年柱、月柱仍按节气交接的时刻。"));
    province_ = combo("组合框_出生省份");
    place_ = combo("组合框_出生地");
    province_->setMinimumContentsLength(8);
    place_->setMinimumContentsLength(8);
    longitude_ = named(new QDoubleSpinBox, "编辑框_出生地经度");
    longitude_->setRange(73.0, 135.5);
    longitude_->setDecimals(2);
    longitude_->setSingleStep(0.1);
    longitude_->setValue(120.0);
    longitude_->setPrefix(q("东经 "));
    longitude_->setSuffix(q("°"));
    longitude_->setToolTip(q("可以直接输入经度；选了出生地会自动填上"));
    elevenRule_ = named(new QRadioButton(q("23点换日")), "单选框_23点换日");
    midnightRule_ = named(new QRadioButton(q("0点换日（晚子时）")), "单选框_0点换日");
    midnightRule_->setToolTip(
        q("23点到24点出生：按23点换日时，日柱算第二天；按0点换日时，日柱仍算当天，"
          "时柱取第二天日干起的子时（晚子时）。"));
    elevenRule_->setChecked(true);
    // The date source and the 子时 rule share a group box: each pair is a group of its own.
    auto* sourceGroup = new QButtonGroup(this);
    sourceGroup->addButton(useMainDate_);
    sourceGroup->addButton(useCustomDate_);
    auto* ruleGroup = new QButtonGroup(this);
    ruleGroup->addButton(elevenRule_);
    ruleGroup->addButton(midnightRule_);
    auto* reckoning = new QHBoxLayout;
    reckoning->addWidget(trueSolarTime_);
    reckoning->addWidget(new QLabel(q("出生地:")));
    reckoning->addWidget(province_);
    reckoning->addWidget(place_);
    reckoning->addWidget(longitude_);
    reckoning->addSpacing(16);
    reckoning->addWidget(new QLabel(q("子时:")));
    reckoning->addWidget(elevenRule_);
    reckoning->addWidget(midnightRule_);
    reckoning->addStretch(1);
    source->addLayout(reckoning, 2, 0, 1, 3);
    layout->addWidget(queryBar);

    connect(trueSolarTime_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            loadBirthplaces();
        }
        updateReckoningControls();
    });
    connect(province_, &QComboBox::activated, this, &BirthChartPage::fillPlaces);
    connect(place_, &QComboBox::activated, this, &BirthChartPage::choosePlace);
    connect(longitude_, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!settingPlace_) {
            // A typed longitude is a place of its own.
            placeName_.clear();
            place_->setCurrentIndex(-1);
        }
    });
    updateReckoningControls();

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
    auto* naming = new QHBoxLayout;
    namingLabel_ = named(new QLabel, "标签_起名五行");
    nameButton_ = named(new QPushButton(q("按八字五行起名")), "按钮_按八字五行起名");
    nameButton_->setToolTip(
        q("把八字所缺的五行（不缺时取最弱的）填进超吉起名的“所有字必须带五行”，并开始起名"));
    nameButton_->setEnabled(false);
    connect(nameButton_, &QPushButton::clicked, this,
            [this] { emit nameFromChartRequested(fromGbk(NamingElements(chart_))); });
    auto* plan = named(new QPushButton(q("预产期起名规划…")), "按钮_预产期起名规划");
    plan->setToolTip(q("还没出生时：看预产期前后每个时辰的八字缺什么，提前选好名字"));
    connect(plan, &QPushButton::clicked, this, &BirthChartPage::planRequested);
    naming->addWidget(namingLabel_, 1);
    naming->addWidget(nameButton_);
    naming->addWidget(plan);
    chartLayout->addLayout(naming);
    layout->addWidget(chartGroup, 1);
}

void BirthChartPage::setBirthplaceLoader(std::function<std::vector<Birthplace>()> loader) {
    loader_ = std::move(loader);
}

void BirthChartPage::loadBirthplaces() {
    if (placesLoaded_ || !loader_) {
        return;
    }
    places_ = loader_();
    placesLoaded_ = !places_.empty();
    if (!placesLoaded_) {
        return;  // the store is not ready yet: asked again when the page opens
    }
    province_->clear();
    for (const Birthplace& p : places_) {
        const QString name = fromGbk(p.province);
        if (province_->findText(name) < 0) {
            province_->addItem(name);
        }
    }
    // Show the saved place, if it is one of the table's.
    const QString saved = placeName_;
    const QString savedProvince = saved.section(QChar('/'), 0, 0);
    const int provinceIndex = province_->findText(savedProvince);
    fillPlaces(provinceIndex >= 0 ? provinceIndex : 0);
    for (int i = 0; i < place_->count(); ++i) {
        const auto at = static_cast<size_t>(place_->itemData(i).toInt());
        if (!saved.isEmpty() && placeKey(places_[at]) == saved) {
            place_->setCurrentIndex(i);
        }
    }
    placeName_ = saved;
    if (saved.isEmpty()) {
        place_->setCurrentIndex(-1);
    }
    updateReckoningControls();
}

void BirthChartPage::fillPlaces(int provinceIndex) {
    province_->setCurrentIndex(provinceIndex);
    place_->clear();
    const QString province = province_->itemText(provinceIndex);
    for (size_t i = 0; i < places_.size(); ++i) {
        const Birthplace& p = places_[i];
        if (fromGbk(p.province) != province) {
            continue;
        }
        // Counties stand indented under their city.
        place_->addItem(p.county.empty() ? fromGbk(p.city) : q("　") + fromGbk(p.county),
                        static_cast<int>(i));
    }
    place_->setCurrentIndex(-1);
}

void BirthChartPage::choosePlace(int placeIndex) {
    if (placeIndex < 0) {
        return;
    }
    const Birthplace& p = places_[static_cast<size_t>(place_->itemData(placeIndex).toInt())];
    settingPlace_ = true;
    longitude_->setValue(p.longitude);
    settingPlace_ = false;
    placeName_ = placeKey(p);
}

void BirthChartPage::updateReckoningControls() {
    const bool on = trueSolarTime_->isChecked();
    province_->setEnabled(on && placesLoaded_);
    place_->setEnabled(on && placesLoaded_);
    longitude_->setEnabled(on);
    if (on && !placesLoaded_ && loader_) {
        province_->setToolTip(q("出生地表还没有载入，可以直接输入经度"));
    }
}

ChartOptions BirthChartPage::options() const {
    ChartOptions options;
    options.dayChange = midnightRule_->isChecked() ? DayChange::AtMidnight : DayChange::AtEleven;
    if (trueSolarTime_->isChecked()) {
        options.longitude = longitude_->value();
        options.place = toGbkOrEmpty(placeName_.section(QChar('/'), 1));
    }
    return options;
}

BirthChartPage::Reckoning BirthChartPage::reckoning() const {
    Reckoning r;
    r.trueSolarTime = trueSolarTime_->isChecked();
    r.birthplace = placeName_;
    r.longitude = longitude_->value();
    r.dayChange = midnightRule_->isChecked() ? DayChange::AtMidnight : DayChange::AtEleven;
    return r;
}

void BirthChartPage::setReckoning(const Reckoning& r) {
    settingPlace_ = true;
    longitude_->setValue(r.longitude);
    settingPlace_ = false;
    placeName_ = r.birthplace;
    (r.dayChange == DayChange::AtMidnight ? midnightRule_ : elevenRule_)->setChecked(true);
    // The table is read only when true solar time is on.
    trueSolarTime_->setChecked(r.trueSolarTime);
    if (!placesLoaded_ && !r.birthplace.isEmpty()) {
        province_->clear();
        province_->addItem(r.birthplace.section(QChar('/'), 0, 0));
        place_->clear();
        place_->addItem(r.birthplace.section(QChar('/'), 1));
    }
    updateReckoningControls();
}

void BirthChartPage::prepare() {
    mainDateLabel_->setText(mainYear_->currentText() + q("年") + mainMonth_->currentText() +
                            q("月") + mainDay_->currentText() + q("日") + mainHour_->currentText() +
                            q("时") + mainMinute_->currentText() + q("分"));
    fillNumbers(year_, 1970, 2030, kStartYearIndex);
    fillNumbers(month_, 1, 12, 0);
    fillNumbers(day_, 1, 31, 0);
    fillNumbers(hour_, 0, 23, 0);
    fillNumbers(minute_, 0, 59, 0);
    if (trueSolarTime_->isChecked()) {
        loadBirthplaces();
    }
}

void BirthChartPage::queryBirthChart() {
    const bool custom = useCustomDate_->isChecked();
    BirthMoment moment;
    moment.year = (custom ? year_ : mainYear_)->currentText().toInt();
    moment.month = (custom ? month_ : mainMonth_)->currentText().toInt();
    moment.day = (custom ? day_ : mainDay_)->currentText().toInt();
    moment.hour = (custom ? hour_ : mainHour_)->currentText().toInt();
    moment.minute = (custom ? minute_ : mainMinute_)->currentText().toInt();

    chart_ = BuildBirthChart(calendar_, moment, options());
    std::string text = chart_.text;
    AppendZodiacAdvice(chart_, text);
    chartBox_->setPlainText(fromGbk(text).replace(q("\r\n"), q("\n")));
    elementsLabel_->setText(fromGbk(chart_.elementString));
    missingLabel_->setText(fromGbk(chart_.missingText));
    const QString naming = fromGbk(NamingElements(chart_));
    nameButton_->setEnabled(chart_.valid);
    namingLabel_->setText(!chart_.valid ? QString()
                          : chart_.missingElements.empty()
                              ? q("五行不缺，起名可补最弱的：") + naming
                              : q("八字五行缺") + naming + q("，起名宜补") + naming);
}

}  // namespace bn
