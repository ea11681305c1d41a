#include "ui/birth_chart_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

using namespace bn;

namespace {

QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

void fill(QComboBox& box, int first, int last) {
    for (int n = first; n <= last; ++n) {
        box.addItem(QString::number(n));
    }
}

void select(QComboBox* box, const char* text) {
    const int index = box->findText(q(text));
    QVERIFY(index >= 0);
    box->setCurrentIndex(index);
}

}  // namespace

class BirthChartPageTest : public QObject {
    Q_OBJECT

private:
    // The main window's four pickers at their start values, and the page over them.
    struct Fixture {
        QComboBox year, month, day, hour, minute;
        std::unique_ptr<BirthChartPage> page;

        Fixture() {
            fill(year, 1970, 2030);
            fill(month, 1, 12);
            fill(day, 1, 31);
            fill(hour, 0, 23);
            fill(minute, 0, 59);
            year.setCurrentIndex(43);
            page = std::make_unique<BirthChartPage>(&year, &month, &day, &hour, &minute);
        }
        template <typename W>
        W* find(const char* name) {
            W* w = page->findChild<W*>(q(name));
            if (!w) {
                qFatal("no widget %s", name);
            }
            return w;
        }
        QString chartText() { return find<QPlainTextEdit>("编辑框_八字信息")->toPlainText(); }
        void query() { QTest::mouseClick(find<QPushButton>("按钮_八字查询"), Qt::LeftButton); }
        void pickCustom(const char* y, const char* m, const char* d, const char* h) {
            find<QRadioButton>("单选框_自定义日期")->setChecked(true);
            select(find<QComboBox>("组合框_八字年份"), y);
            select(find<QComboBox>("组合框_八字月份"), m);
            select(find<QComboBox>("组合框_八字日子"), d);
            select(find<QComboBox>("组合框_八字时间"), h);
        }
    };

private slots:
    void startsWithTheMainDateChosenAndEmptyPickers() {
        Fixture f;
        QVERIFY(f.find<QRadioButton>("单选框1")->isChecked());
        QCOMPARE(f.find<QRadioButton>("单选框1")->text(), q("使用起名日期:"));
        QCOMPARE(f.find<QRadioButton>("单选框_自定义日期")->text(), q("自定义日期:"));
        QCOMPARE(f.find<QPushButton>("按钮_八字查询")->text(), q("查询"));
        QCOMPARE(f.find<QComboBox>("组合框_八字年份")->count(), 0);
        QVERIFY(f.find<QPlainTextEdit>("编辑框_八字信息")->isReadOnly());
    }

    void queryChartsTheMainDate() {
        Fixture f;
        f.page->queryBirthChart();
        const QString text = f.chartText();
        QVERIFY(text.startsWith(
            q("公历日期：2013年1月1日0时0分\n\n排盘时间：北京时间2013年1月1日0时0分；"
              "子时：23点换日\n\n农历日期：壬辰年    冬月  二十日  "
              "庚子时\n\n八字四柱：壬辰年  壬子月  丁卯日  庚子时\n\n")));
        QVERIFY(text.contains(q("八字五行：水,土,水,水,火,木,金,水, ( 五行不缺 ) \n\n")));
        QVERIFY(text.contains(q("五行纳音：长流水  桑柘木  炉中火  壁上土\n\n生肖属相：龙。")));
        QVERIFY(!text.contains(QChar('\r')));
        QCOMPARE(f.find<QLabel>("八字五行标签")->text(), q("水,土,水,水,火,木,金,水,"));
        QCOMPARE(f.find<QLabel>("缺五行标签")->text(), q("五行不缺"));
    }

    void prepareShowsTheMainDateAndResetsThePickers() {
        Fixture f;
        f.page->prepare();
        QCOMPARE(f.find<QLabel>("透明标签_起名日期")->text(), q("2013年1月1日0时0分"));
        const std::pair<const char*, int> counts[] = {{"组合框_八字年份", 61},
                                                      {"组合框_八字月份", 12},
                                                      {"组合框_八字日子", 31},
                                                      {"组合框_八字时间", 24},
                                                      {"组合框_八字分钟", 60}};
        for (const auto& [name, count] : counts) {
            QCOMPARE(f.find<QComboBox>(name)->count(), count);
        }
        f.pickCustom("2020", "6", "15", "13");
        select(&f.year, "1999");
        select(&f.hour, "23");
        // Opening again: the custom date is lost, the label follows the main pickers.
        f.page->prepare();
        QCOMPARE(f.find<QLabel>("透明标签_起名日期")->text(), q("1999年1月1日23时0分"));
        QCOMPARE(f.find<QComboBox>("组合框_八字年份")->currentText(), q("2013"));
        QCOMPARE(f.find<QComboBox>("组合框_八字月份")->currentText(), q("1"));
        QCOMPARE(f.find<QComboBox>("组合框_八字日子")->currentText(), q("1"));
        QCOMPARE(f.find<QComboBox>("组合框_八字时间")->currentText(), q("0"));
        QCOMPARE(f.find<QComboBox>("组合框_八字年份")->count(), 61);
    }

    void prepareLeavesTheChartAlone() {
        Fixture f;
        f.page->queryBirthChart();
        const QString before = f.chartText();
        select(&f.year, "2020");
        f.page->prepare();
        QCOMPARE(f.chartText(), before);
    }

    void customDateQueriedTwiceShowsTheAdviceOnce() {
        Fixture f;
        f.page->prepare();
        f.pickCustom("2013", "2", "5", "12");
        f.query();
        f.query();
        const QString text = f.chartText();
        QVERIFY(text.startsWith(q("公历日期：2013年2月5日12时0分\n\n")));
        QVERIFY(text.contains(q("八字四柱：癸巳年  甲寅月")));
        QVERIFY(text.contains(q("农历日期：癸巳年    腊月  廿五日")));
        QCOMPARE(text.count(q("生肖属相：")), 1);
        QVERIFY(text.endsWith(q("忌：小、石、刀、血、弓、火、人、犭、父、纟等部首。")));
    }

    void mainDateIsReadWhenTheButtonIsPressed() {
        Fixture f;
        f.page->prepare();
        select(&f.year, "2020");
        f.query();
        QVERIFY(f.chartText().startsWith(q("公历日期：2020年1月1日0时")));
        QCOMPARE(f.find<QLabel>("透明标签_起名日期")->text(), q("2013年1月1日0时0分"));
    }

    // 立春 2013 at 00:13: the minute picked on either page decides the year and month.
    void theMinuteCountsOnBothPickers() {
        Fixture f;
        f.page->prepare();
        const struct {
            bool custom;
            const char* minute;
            const char* pillars;
        } cases[] = {{false, "12", "壬辰年  癸丑月"},
                     {false, "14", "癸巳年  甲寅月"},
                     {true, "12", "壬辰年  癸丑月"},
                     {true, "14", "癸巳年  甲寅月"}};
        for (const auto& c : cases) {
            if (c.custom) {
                f.pickCustom("2013", "2", "4", "0");
                select(f.find<QComboBox>("组合框_八字分钟"), c.minute);
            } else {
                f.find<QRadioButton>("单选框1")->setChecked(true);
                select(&f.month, "2");
                select(&f.day, "4");
                select(&f.minute, c.minute);
            }
            f.query();
            const QString text = f.chartText();
            QVERIFY2(text.contains(q("公历日期：2013年2月4日0时") + q(c.minute) + q("分")),
                     qPrintable(text.left(40)));
            QVERIFY(text.contains(q("八字四柱：") + q(c.pillars)));
            QVERIFY(text.contains(q("提醒：出生时刻离立春")));
        }
    }

    // Urumqi at 08:00 Beijing time: the sun says about 05:47, a 卯 hour; the rule shows.
    void trueSolarTimeAndTheMidnightRuleReachTheChart() {
        Fixture f;
        BirthChartPage::Reckoning r;
        r.trueSolarTime = true;
        r.birthplace = q("新疆维吾尔自治区/乌鲁木齐市");
        r.longitude = 87.63;
        r.dayChange = DayChange::AtMidnight;
        f.page->setReckoning(r);
        select(&f.hour, "8");
        f.page->queryBirthChart();
        QVERIFY(f.chartText().contains(q("八字四柱：壬辰年  壬子月  丁卯日  癸卯时")));
        QVERIFY(f.chartText().contains(q("真太阳时2013年1月1日5时47分（乌鲁木齐市，东经87.63°")));
        QVERIFY(f.chartText().contains(q("子时：0点换日")));
        QCOMPARE(f.page->reckoning().birthplace, r.birthplace);
        QCOMPARE(f.page->reckoning().dayChange, DayChange::AtMidnight);
        // Off again: Beijing time, 辰 hour.
        f.find<QCheckBox>("复选框_真太阳时")->setChecked(false);
        f.page->queryBirthChart();
        QVERIFY(f.chartText().contains(q("丁卯日  甲辰时")));
    }

    // A typed longitude is a place of its own: the chart names no city.
    void aTypedLongitudeForgetsThePlace() {
        Fixture f;
        BirthChartPage::Reckoning r;
        r.trueSolarTime = true;
        r.birthplace = q("新疆维吾尔自治区/乌鲁木齐市");
        r.longitude = 87.63;
        f.page->setReckoning(r);
        f.find<QDoubleSpinBox>("编辑框_出生地经度")->setValue(100.0);
        QCOMPARE(f.page->reckoning().birthplace, QString());
        f.page->queryBirthChart();
        QVERIFY(f.chartText().contains(q("（东经100°，比北京时间早")));
    }

    void theNamingButtonSendsTheMissingElements() {
        Fixture f;
        QVERIFY(!f.find<QPushButton>("按钮_按八字五行起名")->isEnabled());
        QSignalSpy spy(f.page.get(), &BirthChartPage::nameFromChartRequested);
        // 2013-01-02 04:00: 壬辰 壬子 戊辰 甲寅 lacks 金 and 火.
        select(&f.day, "2");
        select(&f.hour, "4");
        f.query();
        QCOMPARE(f.find<QLabel>("标签_起名五行")->text(), q("八字五行缺金火，起名宜补金火"));
        QTest::mouseClick(f.find<QPushButton>("按钮_按八字五行起名"), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), q("金火"));
        // A chart that lacks nothing sends its weakest elements.
        select(&f.day, "1");
        select(&f.hour, "0");
        f.query();
        QTest::mouseClick(f.find<QPushButton>("按钮_按八字五行起名"), Qt::LeftButton);
        QCOMPARE(spy.at(1).at(0).toString(), q("金木火土"));
    }

    void aDateTheMonthDoesNotHaveSaysSo() {
        Fixture f;
        f.page->prepare();
        f.pickCustom("2013", "2", "30", "0");
        f.query();
        QCOMPARE(f.chartText(),
                 q("公历日期：2013年2月30日0时0分\n\n"
                   "这个日期不存在：2013年2月只有28天，没有30日。请重新选择出生日期。\n\n"));
        QCOMPARE(f.find<QLabel>("缺五行标签")->text(), QString());
        // A real date afterwards charts again.
        select(f.find<QComboBox>("组合框_八字日子"), "28");
        f.query();
        QVERIFY(f.chartText().contains(q("生肖属相：")));
    }
};

QTEST_MAIN(BirthChartPageTest)
#include "birth_chart_page_test.moc"
