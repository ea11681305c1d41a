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

#include "generation/candidates.h"
#include "ui/birth_chart_page.h"
#include "ui/due_date_plan_window.h"
#include "ui/generation_widgets.h"

namespace bn {
namespace {

QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

}  // namespace

ChartNaming::ChartNaming(QMainWindow* window, QTabWidget* pages, BirthChartPage* page,
                         const GenerationWidgets& widgets, std::array<QComboBox*, 3> birthDate,
                         SqliteDatabase& db, NameDataStore& store, NameScreenSource* screen)
    : QObject(window),
      window_(window),
      pages_(pages),
      page_(page),
      w_(widgets),
      birthDate_(birthDate),
      db_(db),
      store_(store),
      screen_(screen) {
    connect(page, &BirthChartPage::nameFromChartRequested, this, &ChartNaming::nameWithElements);
    connect(page, &BirthChartPage::planRequested, this, &ChartNaming::openPlan);
}

void ChartNaming::nameWithElements(const QString& elements) {
    if (w_.surname->text().isEmpty()) {
        QMessageBox box(QMessageBox::Information, q("提示"), q("请输入姓氏!"), QMessageBox::Ok,
                        window_);
        box.exec();
        pages_->setCurrentIndex(0);
        return;
    }
    // The header boxes are clicked, so their enabling rules run as for the user.
    for (size_t row = 0; row < w_.filterHeaders.size(); ++row) {
        QCheckBox* header = w_.filterHeaders[row];
        if (header->isChecked() != (row == static_cast<size_t>(ElementFilter::MustHave))) {
            header->click();
        }
    }
    const char* const names[] = {"金", "木", "水", "火", "土"};
    for (size_t e = 0; e < 5; ++e) {
        w_.filterElements[ElementFilter::MustHave][e]->setChecked(elements.contains(q(names[e])));
    }
    const GenerationWidgets::Mode& super = w_.modes.at(GenerationMode::SuperAuspicious);
    super.radio->click();
    pages_->setCurrentIndex(super.page);
    if (super.start->isEnabled()) {
        super.start->click();
    }
}

void ChartNaming::openPlan() {
    if (!plan_) {
        plan_ = new DueDatePlanWindow(db_, store_, screen_, window_);
        connect(plan_, &DueDatePlanWindow::nameWithElementsRequested, this,
                &ChartNaming::nameWithElements);
    }
    // The due date starts at the birth date of the main page.
    const QDate due(birthDate_[0]->currentText().toInt(), birthDate_[1]->currentText().toInt(),
                    birthDate_[2]->currentText().toInt());
    plan_->setInputs(due.isValid() ? due : QDate(2013, 1, 1), page_->options(), w_.surname->text(),
                     w_.sex->currentText(), w_.avoidedCharacters->text());
    plan_->show();
    plan_->raise();
    plan_->activateWindow();
}

}  // namespace bn
