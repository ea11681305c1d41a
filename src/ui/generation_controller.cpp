#include "ui/generation_controller.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>

#include "app/whole_file.h"
#include "generation/export.h"
#include "store/name_data_store.h"
#include "text/name_text.h"
#include "ui/books_page.h"
#include "ui/data_status.h"
#include "ui/english_name_model.h"
#include "ui/generation_name_dialog.h"
#include "ui/name_screen_source.h"
#include "ui/poetry_page.h"
#include "ui/qt_text.h"
#include "ui/result_table_model.h"
#include "ui/waiting_window.h"

namespace bn {
namespace {

QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// How long a pause waits for the worker to hold before the handler goes on: the worker checks
// between candidates, microseconds apart.
constexpr std::chrono::milliseconds kPauseWait{500};

}  // namespace

// The worker's side: posts every event to the controller's thread and returns at once.
// The controller outlives every worker (its destructor joins it), so the pointer stays valid.
class GenerationController::Sink : public GenerationSink {
public:
    Sink(GenerationController* controller, uint64_t run) : controller_(controller), run_(run) {}

    void notice(const Notice& notice) override {
        post([c = controller_, run = run_, notice] { c->onNotice(run, notice); });
    }
    void candidatesFormed(size_t count) override {
        post([c = controller_, run = run_, count] { c->onCandidatesFormed(run, count); });
    }
    void rowsFound(std::vector<ResultRow> rows) override {
        post([c = controller_, run = run_, rows = std::move(rows)]() mutable {
            c->onRows(run, std::move(rows));
        });
    }
    void firstRowWritten() override {
        post([c = controller_, run = run_] { c->onFirstRow(run); });
    }
    void finished(RunOutcome outcome) override {
        post([c = controller_, run = run_, outcome = std::move(outcome)]() mutable {
            c->onFinished(run, std::move(outcome));
        });
    }

private:
    template <typename F>
    void post(F&& f) {
        QMetaObject::invokeMethod(controller_, std::forward<F>(f), Qt::QueuedConnection);
    }
    GenerationController* controller_;
    uint64_t run_;
};

GenerationController::GenerationController(QMainWindow* window, QTabWidget* pages,
                                           const GenerationWidgets& widgets, SqliteDatabase& db,
                                           NameDataStore& store, ProgramPaths paths)
    : QObject(window),
      window_(window),
      pages_(pages),
      db_(db),
      store_(store),
      paths_(std::move(paths)),
      // A run started while the store is still being built waits for it on the worker.
      runner_(db, [&store] { store.awaitBuild(); }),
      liveSurname_(std::make_shared<SharedSurname>()),
      w_(widgets) {
    // Every mode has its radio button and its page's start button.
    for (const ModeTraits& traits : NamingModes()) {
        Q_ASSERT(w_.modes.count(traits.mode) == 1 && w_.modes.at(traits.mode).radio != nullptr &&
                 w_.modes.at(traits.mode).start != nullptr);
    }
    // The worker reads the surname box for every candidate: a surname typed during a run
    // takes effect from the next candidate on.
    connect(w_.surname, &QLineEdit::textChanged, this,
            [this](const QString& text) { liveSurname_->set(toGbkOrEmpty(text)); });
    liveSurname_->set(toGbkOrEmpty(w_.surname->text()));
    w_.generationLabel->installEventFilter(this);
    w_.generationLabel->setCursor(Qt::PointingHandCursor);
    colourGenerationLabel();
    connectButtons();
    buildElementFilterRules();
}

GenerationController::~GenerationController() {
    stopAll();
}

QString GenerationController::lastRunSurname(GenerationMode mode) const {
    return fromGbk(session_.lastSurname(mode));
}

void GenerationController::showNotice(const QString& text) {
    QMessageBox box(QMessageBox::Information, q("提示"), text, QMessageBox::Ok, window_);
    box.setObjectName(QStringLiteral("提示框"));
    box.exec();
}

// 按钮_英文起名: its own surname and given name must be filled; a run replaces the list.
void GenerationController::englishButton() {
    RunInputs inputs;
    inputs.mode = GenerationMode::English;
    inputs.englishSurname = toGbkOrEmpty(w_.englishSurname->text());
    inputs.englishGivenName = toGbkOrEmpty(w_.englishGivenName->text());
    if (const std::optional<std::string> problem = StartProblem(inputs)) {
        QMessageBox box(QMessageBox::NoIcon, q("提示"), q(problem->c_str()), QMessageBox::Ok,
                        window_);
        box.setObjectName(QStringLiteral("提示框"));
        box.exec();
        return;
    }
    w_.englishModel->clear();
    startRun(GenerationMode::English);
}

GenerationMode GenerationController::checkedMode() const {
    for (const auto& [mode, c] : w_.modes) {
        if (c.radio->isChecked()) {
            return mode;
        }
    }
    return GenerationMode::Classic;
}

void GenerationController::connectButtons() {
    connect(w_.startButton, &QPushButton::clicked, this, [this] { startButton(); });
    for (const auto& [mode, c] : w_.modes) {
        const ModeTraits& traits = TraitsOf(mode);
        // The page's own button: a list page starts a fresh list; the English page checks its
        // names first.
        connect(c.start, &QPushButton::clicked, this, [this, m = mode] {
            if (m == GenerationMode::English) {
                englishButton();
                return;
            }
            if (ResultTableModel* list = listModel(m)) {
                list->clear();
            }
            startRun(m);
        });
        if (c.pause != nullptr && traits.pauses) {
            connect(c.pause, &QPushButton::clicked, this, [this, m = mode] { togglePause(m); });
        }
        if (c.exportButton != nullptr && traits.exports()) {
            connect(c.exportButton, &QPushButton::clicked, this,
                    [this, m = mode] { exportList(m); });
        }
    }
}

void GenerationController::startButton() {
    const QString surname = w_.surname->text();
    if (const std::optional<std::string> problem = SurnameProblem(toGbkOrEmpty(surname))) {
        showNotice(q(problem->c_str()));
        return;
    }
    const GenerationMode mode = checkedMode();
    const ModeTraits& traits = TraitsOf(mode);
    if (traits.startButtonRuns && !traits.keepsListPerSurname) {
        if (ResultTableModel* list = listModel(mode)) {
            list->clear();
        }
        startRun(mode);
        return;
    }
    if (!preparePage(mode)) {
        return;
    }
    const bool fresh = traits.keepsListPerSurname && takeNewSurname(mode, surname);
    pages_->setCurrentIndex(controls(mode).page);
    if (fresh) {
        if (traits.startButtonRuns) {
            startRun(mode);
        } else {
            stopCurrentRun();  // the page's own button starts it, with its filters
        }
    }
}

// The pages whose inputs the start button fills or clears on the way.
bool GenerationController::preparePage(GenerationMode mode) {
    switch (mode) {
        case GenerationMode::Poetry:
            // The poet list comes from the name data.
            if (!confirmDataUsable(window_, store_, db_)) {
                return false;
            }
            w_.poetry->fillPoetList();
            return true;
        case GenerationMode::English:
            w_.englishSurname->setText(w_.surname->text());
            w_.englishModel->clear();
            return true;
        case GenerationMode::SuperAuspicious:
            applyHeaderRule(ElementFilter::MustHave);
            return true;
        default:
            // A page that lists at once shows its new list only.
            if (!TraitsOf(mode).keepsListPerSurname) {
                if (ResultTableModel* list = listModel(mode)) {
                    list->clear();
                }
            }
            return true;
    }
}

// The high-score and super-auspicious lists belong to a surname: a new one clears the list and
// gives the page its buttons back. True when the surname is new.
bool GenerationController::takeNewSurname(GenerationMode mode, const QString& surname) {
    if (!session_.takeNewSurname(mode, toGbkOrEmpty(surname))) {
        return false;
    }
    const ModeControls& c = controls(mode);
    c.list->clear();
    c.pause->setText(q("暂停"));
    c.start->setEnabled(true);
    return true;
}

RunInputs GenerationController::readInputs(GenerationMode mode) const {
    RunInputs inputs;
    inputs.mode = mode;
    inputs.surname = toGbkOrEmpty(w_.surname->text());
    inputs.liveSurname = liveSurname_;  // kept in step with the box by textChanged
    inputs.nameLength = w_.nameLength->currentText() == q("二字") ? 2 : 1;
    inputs.sex = toGbkOrEmpty(w_.sex->currentText());
    inputs.generationName = generationName_;
    inputs.combinationText = toGbkOrEmpty(w_.combinationText->text());
    inputs.poetryCharacters = w_.poetry->tickedCharacters();
    for (const auto& [style, radio] : w_.nicknameStyles) {
        if (radio->isChecked()) {
            inputs.nicknameStyle = style;
        }
    }
    inputs.elementFilter = readElementFilter();
    inputs.bookCollections = w_.books->collections();
    inputs.englishSurname = toGbkOrEmpty(w_.englishSurname->text());
    inputs.englishGivenName = toGbkOrEmpty(w_.englishGivenName->text());
    inputs.englishStyle = w_.feminine->isChecked()  ? EnglishNameStyle::Feminine
                          : w_.neutral->isChecked() ? EnglishNameStyle::Neutral
                                                    : EnglishNameStyle::Masculine;
    inputs.seed = seed_;
    if (screenSource_ != nullptr) {
        inputs.nameScreen = screenSource_->get();
    }
    inputs.screen = w_.screenNames->isChecked();
    inputs.avoidedCharacters =
        SplitNameText(KeepChineseCharacters(toGbkOrEmpty(w_.avoidedCharacters->text())));
    return inputs;
}

ElementFilter GenerationController::readElementFilter() const {
    ElementFilter filter;
    for (size_t r = 0; r < w_.filterHeaders.size(); ++r) {
        filter.rows[r].header = w_.filterHeaders[r]->isChecked();
        for (size_t e = 0; e < 5; ++e) {
            filter.rows[r].elements[e] = w_.filterElements[r][e]->isChecked();
        }
    }
    return filter;
}

void GenerationController::startRun(GenerationMode mode) {
    const ModeTraits& traits = TraitsOf(mode);
    // Without the name data a run would list nothing and look finished.
    if (traits.readsNameData() && !confirmDataUsable(window_, store_, db_)) {
        return;
    }
    RunInputs pageInputs;
    pageInputs.mode = mode;
    pageInputs.combinationText = toGbkOrEmpty(w_.combinationText->text());
    pageInputs.englishSurname = toGbkOrEmpty(w_.englishSurname->text());
    pageInputs.englishGivenName = toGbkOrEmpty(w_.englishGivenName->text());
    pageInputs.bookCollections = w_.books->collections();
    if (const std::optional<std::string> problem = StartProblem(pageInputs)) {
        showNotice(q(problem->c_str()));
        return;
    }
    // One run at a time: the old one ends before the new one reads anything.
    stopCurrentRun();
    if (noticeBox_) {
        noticeBox_->close();
    }
    RunInputs inputs = readInputs(mode);
    const uint64_t run = session_.begin(mode);
    setRunStartStates(mode);
    runner_.start(std::move(inputs), std::make_shared<Sink>(this, run));
}

void GenerationController::stopCurrentRun() {
    if (!session_.activeMode()) {
        return;
    }
    runner_.stop();
    // What the worker posted before it ended is shown first: a run that had already finished
    // keeps its sorted list; a stopped one keeps the rows it found. Its notices are moot.
    flushingStoppedRun_ = true;
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    flushingStoppedRun_ = false;
    if (session_.activeMode()) {
        endStoppedRun();
    }
}

void GenerationController::stopAll() {
    runner_.stop();
    closeWaitingWindow();
}

// ---- control states ------------------------------------------------------------------------

void GenerationController::showWaitingWindow() {
    if (!waiting_) {
        waiting_ = new WaitingWindow(window_);
    }
    const QRect frame = window_->geometry();
    waiting_->move(frame.center() - QPoint(waiting_->width() / 2, waiting_->height() / 2));
    waiting_->show();
    waiting_->raise();
}

void GenerationController::closeWaitingWindow() {
    if (waiting_) {
        waiting_->close();  // deletes itself, later: forget it now so a new run gets its own
        waiting_ = nullptr;
    }
}

void GenerationController::setRunStartStates(GenerationMode mode) {
    showWaitingWindow();
    w_.modeTool->setEnabled(false);
    w_.modeMenu->setEnabled(false);
    const ModeControls& c = controls(mode);
    // Nothing to pause before the first row.
    if (c.pause != nullptr) {
        c.pause->setEnabled(false);
    }
    if (!session_.allowed(RunAction::Restart, mode)) {
        c.start->setEnabled(false);
    }
    if (c.exportButton != nullptr && !session_.allowed(RunAction::Export, mode)) {
        c.exportButton->setEnabled(false);
    }
    switch (mode) {
        case GenerationMode::HighScore:
            pages_->setCurrentIndex(c.page);
            break;
        case GenerationMode::Classic:
            pages_->setCurrentIndex(c.page);
            w_.classicView->clear();
            classicText_.clear();
            break;
        case GenerationMode::Poetry:
            w_.poetry->showResults();
            break;
        case GenerationMode::Books:
            pages_->setCurrentIndex(c.page);
            break;
        default:
            break;
    }
}

void GenerationController::setRunEndStates() {
    closeWaitingWindow();
    w_.modeTool->setEnabled(true);
    w_.modeMenu->setEnabled(true);
    controls(GenerationMode::HighScore).exportButton->setEnabled(true);
    for (const auto& [mode, c] : w_.modes) {
        if (mode != GenerationMode::Classic) {
            c.radio->setEnabled(true);
        }
    }
    // Nothing is left to pause once the run is over.
    for (const auto& [mode, c] : w_.modes) {
        if (c.pause != nullptr) {
            showPauseState(mode);
        }
    }
}

// A run ended early by another start: its list keeps the rows found so far, and its page's
// buttons come back so the user can start it again.
void GenerationController::endStoppedRun() {
    const std::optional<GenerationMode> mode = session_.activeMode();
    if (mode && session_.state() == RunState::Paused) {
        // Its 继续 is gone with it: give back what the pause took.
        setOtherRadiosEnabled(*mode, true);
    }
    session_.stop();
    setRunEndStates();
    if (mode) {
        setListFinishedStates(*mode);
    }
}

// The list is final: its page may start again, and export when its mode exports.
void GenerationController::setListFinishedStates(GenerationMode mode) {
    const ModeControls& c = controls(mode);
    c.start->setEnabled(session_.allowed(RunAction::Restart, mode));
    if (c.exportButton != nullptr) {
        c.exportButton->setEnabled(session_.allowed(RunAction::Export, mode));
    }
}

void GenerationController::setOtherRadiosEnabled(GenerationMode mode, bool enabled) {
    for (const auto& [m, c] : w_.modes) {
        if (m != mode) {
            c.radio->setEnabled(enabled);
        }
    }
}

void GenerationController::showPauseState(GenerationMode mode) {
    QPushButton* pause = controls(mode).pause;
    const bool paused = session_.activeMode() == mode && session_.state() == RunState::Paused;
    pause->setText(paused ? q("继续") : q("暂停"));
    pause->setEnabled(paused || session_.allowed(RunAction::Pause, mode));
}

void GenerationController::togglePause(GenerationMode mode) {
    QPushButton* exportButton = controls(mode).exportButton;
    if (session_.activeMode() != mode) {
        return;
    }
    if (session_.state() == RunState::Running) {
        runner_.pauseAndWait(kPauseWait);
        // The rows the worker found before it stopped are on their way: show them now, so the
        // list, and an export, hold every one.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        if (session_.activeMode() != mode || !session_.pause()) {
            return;  // the run ended just now: nothing is left to pause
        }
        w_.modeTool->setEnabled(true);
        setOtherRadiosEnabled(mode, false);
    } else if (session_.resume()) {
        runner_.resume();
        setOtherRadiosEnabled(mode, true);
    }
    exportButton->setEnabled(session_.allowed(RunAction::Export, mode));
    showPauseState(mode);
}

// ---- element filters -----------------------------------------------------------------------

void GenerationController::buildElementFilterRules() {
    for (int r = 0; r < 4; ++r) {
        connect(w_.filterHeaders[static_cast<size_t>(r)], &QCheckBox::clicked, this,
                [this, r] { applyHeaderRule(r); });
    }
    applyHeaderRule(ElementFilter::MustHave);
}

// Rows 0 and 1 (by position) and rows 2 and 3 (all characters) are the two groups; at most
// one group is active. Unchecking a header here does not run that header's own rule.
void GenerationController::applyHeaderRule(int row) {
    const auto header = [this](int r) { return w_.filterHeaders[static_cast<size_t>(r)]; };
    const int groupStart = row < 2 ? 0 : 2;
    const int otherStart = row < 2 ? 2 : 0;
    const int sibling = groupStart + (row == groupStart ? 1 : 0);
    for (QCheckBox* element : w_.filterElements[static_cast<size_t>(row)]) {
        element->setEnabled(header(row)->isChecked());
    }
    if (header(row)->isChecked()) {
        for (int r = otherStart; r < otherStart + 2; ++r) {
            header(r)->setChecked(false);
            header(r)->setEnabled(false);
        }
    } else if (!header(sibling)->isChecked()) {
        for (int r = otherStart; r < otherStart + 2; ++r) {
            header(r)->setEnabled(true);
        }
    }
}

// ---- exports -------------------------------------------------------------------------------

void GenerationController::exportList(GenerationMode mode) {
    const ModeTraits& traits = TraitsOf(mode);
    const std::string path = paths_.generatedFile(traits.exportFile);
    int error = 0;
    const bool written = traits.forming == ModeForming::ClassicText
                             ? ExportClassicText(classicText_, path, &error)
                             : ExportResultList(listModel(mode)->rows(), path, &error);
    if (written) {
        openFile(path);
    } else {
        reportExportFailure(path, error);
    }
}

void GenerationController::reportExportFailure(const std::string& path, int error) {
    const QString reason = fromGbk(WriteFailureReason(error));
    QMessageBox box(QMessageBox::Warning, q("提示"),
                    q("导出失败，无法写入 ") + QString::fromStdString(path) + q("：") + reason,
                    QMessageBox::Ok, window_);
    box.setObjectName(QStringLiteral("导出失败"));
    box.exec();
}

void GenerationController::openFile(const std::string& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

// ---- generation name -----------------------------------------------------------------------

bool GenerationController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == w_.generationLabel && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        openGenerationNameDialog();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void GenerationController::openGenerationNameDialog() {
    GenerationNameDialog dialog(generationName_, window_);
    dialog.exec();
    colourGenerationLabel();
}

void GenerationController::colourGenerationLabel() {
    const LabelColour c = GenerationNameLabelColour(generationName_);
    w_.generationLabel->setStyleSheet(
        QStringLiteral("color: rgb(%1,%2,%3);").arg(c.red).arg(c.green).arg(c.blue));
}

// ---- events of the worker ------------------------------------------------------------------

void GenerationController::onNotice(uint64_t run, const Notice& notice) {
    if (run != session_.runId() || flushingStoppedRun_) {
        return;
    }
    const QMessageBox::Icon icon = notice.icon == Notice::Icon::Information
                                       ? QMessageBox::Information
                                   : notice.icon == Notice::Icon::Warning ? QMessageBox::Warning
                                                                          : QMessageBox::NoIcon;
    // Only the worker waits for the OK: the other pages stay usable meanwhile.
    auto* box = new QMessageBox(icon, q("提示"), fromGbk(notice.text), QMessageBox::Ok, window_);
    box->setObjectName(QStringLiteral("提示框"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    connect(box, &QMessageBox::finished, this, [this, run] {
        if (run == session_.runId()) {
            runner_.acknowledgeNotice();
        }
    });
    noticeBox_ = box;
    box->open();
}

void GenerationController::onCandidatesFormed(uint64_t run, size_t count) {
    const std::optional<GenerationMode> mode = session_.activeMode();
    if (run != session_.runId() || !mode) {
        return;
    }
    const ModeTraits& traits = TraitsOf(*mode);
    if (ResultTableModel* model = listModel(*mode)) {
        model->reserve(traits.capFor(count));
    }
    if (traits.listShownWhenFormed) {
        closeWaitingWindow();
    }
}

void GenerationController::onRows(uint64_t run, std::vector<ResultRow> rows) {
    const std::optional<GenerationMode> mode = session_.activeMode();
    if (run != session_.runId() || !mode) {
        return;
    }
    if (ResultTableModel* model = listModel(*mode)) {
        model->appendRows(std::move(rows));
    }
}

void GenerationController::onFirstRow(uint64_t run) {
    const std::optional<GenerationMode> mode = session_.activeMode();
    if (run != session_.runId() || !mode) {
        return;
    }
    closeWaitingWindow();
    if (QPushButton* pause = controls(*mode).pause) {
        pause->setEnabled(true);
    }
}

void GenerationController::onFinished(uint64_t run, RunOutcome outcome) {
    if (outcome.stopped || !session_.finish(run)) {
        return;  // a stopped run, or an older one
    }
    const GenerationMode mode = outcome.mode;
    const ModeTraits& traits = TraitsOf(mode);
    if (traits.forming == ModeForming::ClassicText) {
        classicText_ = outcome.classicText;
        // The view shows lines; the text keeps its "\r\n" for the export.
        w_.classicView->setPlainText(fromGbk(classicText_).replace(q("\r\n"), q("\n")));
    } else if (traits.forming == ModeForming::EnglishList) {
        w_.englishModel->setRows(std::move(outcome.englishRows));
    } else if (ResultTableModel* model = listModel(mode)) {
        model->setRows(std::move(outcome.rows));
    }
    setListFinishedStates(mode);
    setRunEndStates();
    // The data may have failed while the run waited for it or read it.
    if (const QString problem = dataProblem(store_, db_);
        traits.readsNameData() && !problem.isEmpty()) {
        auto* box =
            new QMessageBox(QMessageBox::Warning, q("提示"), problem, QMessageBox::Ok, window_);
        box->setObjectName(QStringLiteral("数据提示框"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
    emit runFinished(mode);
}

}  // namespace bn
