#include "ui/due_date_plan_window.h"

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "generation/run_generation.h"
#include "store/name_data_store.h"
#include "text/name_text.h"
#include "ui/name_screen_source.h"
#include "ui/qt_text.h"

namespace bn {
namespace {

constexpr int kNamesShown = 50;

QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

template <typename W>
W* named(W* widget, const char* objectName) {
    widget->setObjectName(q(objectName));
    return widget;
}

// The colours the elements are usually drawn in: 木 green, 火 red, 土 ochre, 金 gold, 水 blue.
const QColor kElementColours[] = {QColor(0x3f, 0x9b, 0x4f), QColor(0xd9, 0x4f, 0x3f),
                                  QColor(0xb0, 0x84, 0x3c), QColor(0xc9, 0xa2, 0x27),
                                  QColor(0x3a, 0x7b, 0xd5)};

// Collects the finished list of a run made on this thread.
class CollectingSink : public GenerationSink {
public:
    explicit CollectingSink(RunControl& control) : control_(control) {}
    void notice(const Notice&) override { control_.acknowledgeNotice(); }
    void rowsFound(std::vector<ResultRow>) override {}
    void firstRowWritten() override {}
    void finished(RunOutcome outcome) override { rows = std::move(outcome.rows); }
    std::vector<ResultRow> rows;

private:
    RunControl& control_;
};

QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

QString dateText(const CivilDate& d) {
    return QDate(d.year, d.month, d.day).toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

ElementBars::ElementBars(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("五行缺失图"));
    setMinimumHeight(150);
}

void ElementBars::setCounts(const std::array<int, 5>& missing, int periods) {
    missing_ = missing;
    periods_ = periods;
    update();
}

QSize ElementBars::sizeHint() const {
    return {420, 170};
}

void ElementBars::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics = fontMetrics();
    const int labelWidth = metrics.horizontalAdvance(q("缺木 ")) + 6;
    const int numberWidth = metrics.horizontalAdvance(QStringLiteral("9999 (100%)")) + 8;
    const int rowHeight = height() / 5;
    const int barSpace = std::max(10, width() - labelWidth - numberWidth);
    for (size_t e = 0; e < 5; ++e) {
        const int top = static_cast<int>(e) * rowHeight;
        const QRect label(0, top, labelWidth, rowHeight);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(label, Qt::AlignVCenter | Qt::AlignLeft,
                         q("缺") + fromGbk(PlanElements()[e]));
        const int length = periods_ > 0 ? barSpace * missing_[e] / periods_ : 0;
        const QRect bar(labelWidth, top + rowHeight / 5, std::max(length, 1), rowHeight * 3 / 5);
        painter.fillRect(bar, kElementColours[e]);
        const int percent = periods_ > 0 ? (missing_[e] * 100 + periods_ / 2) / periods_ : 0;
        painter.drawText(QRect(bar.right() + 6, top, numberWidth, rowHeight),
                         Qt::AlignVCenter | Qt::AlignLeft,
                         QStringLiteral("%1 (%2%)").arg(missing_[e]).arg(percent));
    }
}

DueDatePlanWindow::DueDatePlanWindow(SqliteDatabase& db, NameDataStore& store,
                                     NameScreenSource* screen, QWidget* parent)
    : QWidget(parent, Qt::Window), db_(db), store_(store), screen_(screen) {
    setObjectName(QStringLiteral("预产期起名规划"));
    setWindowTitle(q("预产期起名规划"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    auto* inputs = new QHBoxLayout;
    due_ = named(new QDateEdit, "日期框_预产期");
    due_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    due_->setCalendarPopup(true);
    due_->setDateRange(QDate(ChineseCalendar::kFirstYear, 2, 1),
                       QDate(ChineseCalendar::kLastYear, 11, 30));
    span_ = named(new QSpinBox, "数字框_前后天数");
    span_->setRange(0, 60);
    span_->setValue(14);
    auto* run = named(new QPushButton(q("计算")), "按钮_计算规划");
    connect(run, &QPushButton::clicked, this, &DueDatePlanWindow::plan);
    inputs->addWidget(new QLabel(q("预产期:")));
    inputs->addWidget(due_);
    inputs->addWidget(new QLabel(q("前后")));
    inputs->addWidget(span_);
    inputs->addWidget(new QLabel(q("天")));
    inputs->addWidget(run);
    inputs->addStretch(1);
    layout->addLayout(inputs);
    reckoning_ = named(new QLabel, "标签_规划时间");
    reckoning_->setWordWrap(true);
    layout->addWidget(reckoning_);

    auto* middle = new QHBoxLayout;
    auto* barsGroup = new QGroupBox(q("八字里缺这个五行的时辰数"));
    bars_ = new ElementBars;
    (new QVBoxLayout(barsGroup))->addWidget(bars_);
    middle->addWidget(barsGroup, 1);
    auto* daysGroup = new QGroupBox(q("每天缺各五行的时辰数（每天12个时辰）"));
    days_ = named(new QTableWidget(0, 6), "表格_每日五行");
    QStringList headers{q("日期")};
    for (const std::string& e : PlanElements()) {
        headers << q("缺") + fromGbk(e);
    }
    days_->setHorizontalHeaderLabels(headers);
    days_->verticalHeader()->hide();
    days_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    days_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    (new QVBoxLayout(daysGroup))->addWidget(days_);
    middle->addWidget(daysGroup, 1);
    layout->addLayout(middle, 1);

    auto* proposalRow = new QHBoxLayout;
    proposal_ = named(new QLabel, "标签_建议五行");
    proposal_->setWordWrap(true);
    nameButton_ = named(new QPushButton(q("按建议五行超吉起名")), "按钮_按建议五行起名");
    connect(nameButton_, &QPushButton::clicked, this,
            [this] { emit nameWithElementsRequested(fromGbk(plan_.proposal)); });
    proposalRow->addWidget(proposal_, 1);
    proposalRow->addWidget(nameButton_);
    layout->addLayout(proposalRow);

    auto* namesGroup = new QGroupBox(q("合建议五行的超吉名字（已过滤生僻字和不雅谐音）"));
    auto* namesLayout = new QVBoxLayout(namesGroup);
    namesNote_ = named(new QLabel, "标签_名字说明");
    names_ = named(new QTableWidget(0, 3), "表格_规划名字");
    names_->setHorizontalHeaderLabels({q("姓名"), q("五行"), q("评分")});
    names_->verticalHeader()->hide();
    names_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    names_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    namesLayout->addWidget(namesNote_);
    namesLayout->addWidget(names_, 1);
    layout->addWidget(namesGroup, 1);
    resize(820, 700);
}

void DueDatePlanWindow::setInputs(const QDate& due, const ChartOptions& options,
                                  const QString& surname, const QString& sex,
                                  const QString& avoided) {
    due_->setDate(due);
    options_ = options;
    surname_ = surname;
    sex_ = sex;
    avoided_ = avoided;
    QString clock =
        options.longitude
            ? q("按真太阳时（") +
                  (options.place.empty() ? QString() : fromGbk(options.place) + q("，")) +
                  q("东经") + QString::number(*options.longitude, 'f', 2) + q("°）")
            : q("按北京时间");
    reckoning_->setText(
        clock + (options.dayChange == DayChange::AtMidnight ? q("，0点换日") : q("，23点换日")) +
        q("。每个时辰取中点排盘（子时取0点30分）；不缺五行的时辰，按最弱的五行"
          "算作需要补的五行。出生地和子时规则在“生辰八字”页设置。"));
    plan();
}

void DueDatePlanWindow::plan() {
    const QDate d = due_->date();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    plan_ = PlanDueDate(calendar_, {d.year(), d.month(), d.day()}, span_->value(), options_);
    bars_->setCounts(plan_.missing, plan_.periods);
    days_->setRowCount(static_cast<int>(plan_.days.size()));
    for (size_t r = 0; r < plan_.days.size(); ++r) {
        const PlanDay& day = plan_.days[r];
        const int row = static_cast<int>(r);
        days_->setItem(row, 0, cell(dateText(day.date)));
        for (size_t e = 0; e < 5; ++e) {
            days_->setItem(row, static_cast<int>(e) + 1, cell(QString::number(day.missing[e])));
        }
    }
    QString text;
    if (!plan_.proposal.empty()) {
        const size_t top = static_cast<size_t>(plan_.ranking.front());
        text = q("建议：名字的字都带“") + fromGbk(plan_.proposal) + q("”——这段时间") +
               QString::number(plan_.periods) + q("个时辰里有") +
               QString::number(plan_.needed[top]) + q("个需要补它。");
        if (plan_.ranking.size() > 1) {
            text += q("其次：");
            for (size_t i = 1; i < plan_.ranking.size(); ++i) {
                const auto e = static_cast<size_t>(plan_.ranking[i]);
                text += (i > 1 ? q("、") : QString()) + fromGbk(PlanElements()[e]) + q("（") +
                        QString::number(plan_.needed[e]) + q("）");
            }
            text += q("。");
        }
    }
    proposal_->setText(text);
    nameButton_->setEnabled(!plan_.proposal.empty());
    listNames();
    QApplication::restoreOverrideCursor();
}

void DueDatePlanWindow::listNames() {
    names_->setRowCount(0);
    const std::string surname = TrimNameBlanks(toGbkOrEmpty(surname_));
    if (surname.empty()) {
        namesNote_->setText(q("在主页面输入姓氏后，这里会列出合建议五行的名字。"));
        return;
    }
    if (!store_.ready() || plan_.proposal.empty()) {
        namesNote_->setText(q("名字数据还没有载入，稍后点“计算”再试。"));
        return;
    }
    RunInputs inputs;
    inputs.mode = GenerationMode::SuperAuspicious;
    inputs.surname = surname;
    inputs.sex = toGbkOrEmpty(sex_);
    inputs.screen = true;
    inputs.avoidedCharacters = SplitNameText(KeepChineseCharacters(toGbkOrEmpty(avoided_)));
    if (screen_ != nullptr) {
        inputs.nameScreen = screen_->get();
    }
    inputs.elementFilter = ElementFilter{};
    ElementFilter::RowState& must = inputs.elementFilter.rows[ElementFilter::MustHave];
    must.header = true;
    for (size_t i = 0; i < 5; ++i) {
        must.elements[i] = plan_.proposal.find(ElementCharacters()[i]) != std::string::npos;
    }
    RunControl control;
    CollectingSink sink(control);
    RunGeneration(inputs, db_, sink, control);
    const size_t shown = std::min(sink.rows.size(), static_cast<size_t>(kNamesShown));
    names_->setRowCount(static_cast<int>(shown));
    for (size_t r = 0; r < shown; ++r) {
        const ResultRow& row = sink.rows[r];
        names_->setItem(static_cast<int>(r), 0, cell(fromGbk(row[ResultRow::Name])));
        names_->setItem(static_cast<int>(r), 1, cell(fromGbk(row[ResultRow::Elements])));
        names_->setItem(static_cast<int>(r), 2, cell(fromGbk(row[ResultRow::Score])));
    }
    namesNote_->setText(q("共找到") + QString::number(sink.rows.size()) + q("个，列出前") +
                        QString::number(shown) +
                        q("个；点“按建议五行超吉起名”可在超吉模式里看全部名字和详细解释。"));
}

}  // namespace bn
