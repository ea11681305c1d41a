#include "ui/chart_naming.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "ui/birth_chart_page.h"
#include "ui/due_date_plan_window.h"

namespace bn {
namespace {

constexpr int kSuperAuspiciousPage = 9;

QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

}  // namespace

ChartNaming::ChartNaming(QMainWindow* window, QTabWidget* pages, BirthChartPage* page,
                         SqliteDatabase& db, NameDataStore& store, NameScreenSource* screen)
    : QObject(window),
      window_(window),
      pages_(pages),
      page_(page),
      db_(db),
      store_(store),
      screen_(screen) {
    connect(page, &BirthChartPage::nameFromChartRequested, this, &ChartNaming::nameWithElements);
    connect(page, &BirthChartPage::planRequested, this, &ChartNaming::openPlan);
}

void ChartNaming::nameWithElements(const QString& elements) {
    const auto find = [this](const char* name) { return window_->findChild<QCheckBox*>(q(name)); };
    if (window_->findChild<QLineEdit*>(q("编辑框_姓氏"))->text().isEmpty()) {
        QMessageBox box(QMessageBox::Information, q("提示"), q("请输入姓氏!"), QMessageBox::Ok,
                        window_);
        box.exec();
        pages_->setCurrentIndex(0);
        return;
    }
    // The header boxes are clicked, so their enabling rules run as for the user.
    const char* const others[] = {"选择框_第二个字五行限定", "选择框_第三个字五行限定",
                                  "选择框_所有字不能带五行"};
    for (const char* name : others) {
        if (find(name)->isChecked()) {
            find(name)->click();
        }
    }
    QCheckBox* must = find("选择框_所有字必带五行");
    if (!must->isChecked()) {
        must->click();
    }
    for (const char* element : {"金", "木", "水", "火", "土"}) {
        window_->findChild<QCheckBox*>(q("选择框_") + q(element) + QChar('2'))
            ->setChecked(elements.contains(q(element)));
    }
    window_->findChild<QRadioButton*>(q("单选框_超吉起名"))->click();
    pages_->setCurrentIndex(kSuperAuspiciousPage);
    QPushButton* start = window_->findChild<QPushButton*>(q("按钮_超吉生成"));
    if (start->isEnabled()) {
        start->click();
    }
}

void ChartNaming::openPlan() {
    if (!plan_) {
        plan_ = new DueDatePlanWindow(db_, store_, screen_, window_);
        connect(plan_, &DueDatePlanWindow::nameWithElementsRequested, this,
                &ChartNaming::nameWithElements);
    }
    // The due date starts at the birth date of the main page.
    const auto pick = [this](const char* name) {
        return window_->findChild<QComboBox*>(q(name))->currentText().toInt();
    };
    const QDate due(pick("组合框_年份"), pick("组合框_月份"), pick("组合框_日子"));
    plan_->setInputs(due.isValid() ? due : QDate(2013, 1, 1), page_->options(),
                     window_->findChild<QLineEdit*>(q("编辑框_姓氏"))->text(),
                     window_->findChild<QComboBox*>(q("组合框_性别"))->currentText(),
                     window_->findChild<QLineEdit*>(q("编辑框_避用字"))->text());
    plan_->show();
    plan_->raise();
    plan_->activateWindow();
}

}  // namespace bn
