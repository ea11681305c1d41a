#pragma once

#include <QObject>
#include <QPointer>
#include <array>

class QComboBox;
class QMainWindow;
class QTabWidget;

namespace bn {

class BirthChartPage;
class DueDatePlanWindow;
class NameDataStore;
class NameScreenSource;
class SqliteDatabase;
struct GenerationWidgets;

// From the birth chart to names: "按八字五行起名" sets the super-auspicious mode's "must
// contain" filter to the chart's elements and starts that mode's run; "预产期起名规划" opens
// the plan window. Works on the naming controls the main window built, as a click would.
class ChartNaming : public QObject {
    Q_OBJECT
public:
    // `birthDate`: the main page's year, month and day pickers (the plan's first due date).
    ChartNaming(QMainWindow* window, QTabWidget* pages, BirthChartPage* page,
                const GenerationWidgets& widgets, std::array<QComboBox*, 3> birthDate,
                SqliteDatabase& db, NameDataStore& store, NameScreenSource* screen);

    // Checks the row "所有字必须带五行" with exactly `elements` (some of 金木水火土), unchecks
    // the other rows, shows the super-auspicious page and starts its run. A missing surname is
    // asked for first, as the start button does.
    void nameWithElements(const QString& elements);
    void openPlan();

private:
    QMainWindow* window_;
    QTabWidget* pages_;
    BirthChartPage* page_;
    const GenerationWidgets& w_;
    std::array<QComboBox*, 3> birthDate_;
    SqliteDatabase& db_;
    NameDataStore& store_;
    NameScreenSource* screen_;
    QPointer<DueDatePlanWindow> plan_;
};

}  // namespace bn
