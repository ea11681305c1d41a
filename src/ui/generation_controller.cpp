#include "ui/generation_controller.h"

#include <cerrno>
#include <cstring>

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

#include "generation/books_names.h"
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

// Pages of 高级选择夹1.
constexpr int kHighScorePage = 1;
constexpr int kPoetryPage = 2;
constexpr int kCombinationPage = 3;
constexpr int kNicknamePage = 4;
constexpr int kEnglishPage = 5;
constexpr int kSuperAuspiciousPage = 9;
constexpr int kClassicPage = 10;
constexpr int kBooksPage = 11;

// How long a pause waits for the worker to hold before the handler goes on: the worker checks
// between candidates, microseconds apart.
constexpr std::chrono::milliseconds kPauseWait{500};

struct ModeWidgets {
    GenerationMode mode;
    const char* radio;
    const char* list;  // nullptr: no result list of ResultRow
};

const ModeWidgets kModes[] = {
    {GenerationMode::HighScore, "单选框_高分起名", "超级列表框_高分起名"},
    {GenerationMode::Classic, "单选框_经典起名", nullptr},
    {GenerationMode::Poetry, "单选框_诗词起名", "超级列表框_诗名列表"},
    {GenerationMode::Combination, "单选框_组合起名", "超级列表框_组合列表"},
    {GenerationMode::Nickname, "单选框_起小名", "超级列表框_小名列表"},
    {GenerationMode::English, "单选框_起英文名", nullptr},
    {GenerationMode::SuperAuspicious, "单选框_超吉起名", "超级列表框_超吉起名"},
    {GenerationMode::Books, "单选框_典籍起名", "超级列表框_典籍起名"},
};

const char* const kHeaderBoxes[] = {"选择框_第二个字五行限定", "选择框_第三个字五行限定",
                                    "选择框_所有字必带五行", "选择框_所有字不能带五行"};
const char* const kElementNames[] = {"金", "木", "水", "火", "土"};

QString elementBoxName(int element, int row) {
    return q("选择框_") + q(kElementNames[element]) + QString::number(row);
}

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
                                           SqliteDatabase& db, NameDataStore& store,
                                           ProgramPaths paths)
    : QObject(window),
      window_(window),
      pages_(pages),
      db_(db),
      store_(store),
      paths_(std::move(paths)),
      // A run started while the store is still being built waits for it on the worker.
      runner_(db, [&store] { store.awaitBuild(); }),
      liveSurname_(std::make_shared<SharedSurname>()) {
    surname_ = find<QLineEdit>("编辑框_姓氏");
    sex_ = find<QComboBox>("组合框_性别");
    nameLength_ = find<QComboBox>("组合框_名字个数");
    generationLabel_ = find<QLabel>("标签_设置辈份");
    classicView_ = find<QPlainTextEdit>("编辑框_经典名字");
    poetry_ = window_->findChild<PoetryPage*>();
    for (const ModeWidgets& m : kModes) {
        radios_[m.mode] = find<QRadioButton>(m.radio);
    }
    // The worker reads the surname box for every candidate: a surname typed during a run
    // takes effect from the next candidate on.
    connect(surname_, &QLineEdit::textChanged, this,
            [this](const QString& text) { liveSurname_->set(toGbkOrEmpty(text)); });
    liveSurname_->set(toGbkOrEmpty(surname_->text()));
    generationLabel_->installEventFilter(this);
    generationLabel_->setCursor(Qt::PointingHandCursor);
    colourGenerationLabel();
    connectButtons();
    buildElementFilterRules();
}

GenerationController::~GenerationController() {
    stopAll();
}

template <typename T>
T* GenerationController::find(const char* name) const {
    T* widget = window_->findChild<T*>(q(name));
    Q_ASSERT_X(widget != nullptr, "GenerationController", name);
    return widget;
}

EnglishNameModel* GenerationController::englishModel() const {
    return qobject_cast<EnglishNameModel*>(find<QTableView>("超级列表框_英文列表")->model());
}

// 按钮_英文起名: its own surname and given name must be filled; a run replaces the list.
void GenerationController::englishButton() {
    const char* missing = find<QLineEdit>("编辑框_英文姓氏")->text().isEmpty()   ? "请输入姓氏"
                          : find<QLineEdit>("编辑框_英文名字")->text().isEmpty() ? "请输入名字"
                                                                                 : nullptr;
    if (missing != nullptr) {
        QMessageBox box(QMessageBox::NoIcon, q("提示"), q(missing), QMessageBox::Ok, window_);
        box.setObjectName(QStringLiteral("提示框"));
        box.exec();
        return;
    }
    englishModel()->clear();
    startRun(GenerationMode::English);
}

ResultTableModel* GenerationController::listModel(GenerationMode mode) const {
    for (const ModeWidgets& m : kModes) {
        if (m.mode == mode && m.list != nullptr) {
            return qobject_cast<ResultTableModel*>(find<QTableView>(m.list)->model());
        }
    }
    return nullptr;
}

QPushButton* GenerationController::pauseButton(GenerationMode mode) const {
    if (mode == GenerationMode::HighScore) {
        return find<QPushButton>("按钮_高分暂停");
    }
    if (mode == GenerationMode::SuperAuspicious) {
        return find<QPushButton>("按钮_超吉暂停");
    }
    return nullptr;
}

GenerationMode GenerationController::checkedMode() const {
    for (const auto& [mode, radio] : radios_) {
        if (radio->isChecked()) {
            return mode;
        }
    }
    return GenerationMode::Classic;
}

void GenerationController::connectButtons() {
    const auto onClick = [this](const char* name, auto handler) {
        connect(find<QPushButton>(name), &QPushButton::clicked, this, handler);
    };
    onClick("按钮_起名", [this] { startButton(); });
    // The repeat and page buttons: a fresh list, a new run.
    const std::pair<const char*, GenerationMode> listStarts[] = {
        {"按钮_再生成一次", GenerationMode::HighScore},
        {"按钮_超吉生成", GenerationMode::SuperAuspicious},
        {"按钮_诗词起名", GenerationMode::Poetry},
        {"按钮_组合起名", GenerationMode::Combination},
        {"按钮_起小名", GenerationMode::Nickname},
        {"按钮_典籍起名", GenerationMode::Books}};
    for (const auto& [name, mode] : listStarts) {
        onClick(name, [this, m = mode] {
            listModel(m)->clear();
            startRun(m);
        });
    }
    onClick("按钮_经典生成", [this] { startRun(GenerationMode::Classic); });
    onClick("按钮_英文起名", [this] { englishButton(); });
    onClick("按钮_高分暂停", [this] { togglePause(GenerationMode::HighScore); });
    onClick("按钮_超吉暂停", [this] { togglePause(GenerationMode::SuperAuspicious); });
    onClick("按钮_高分导出", [this] { exportList(GenerationMode::HighScore); });
    onClick("按钮_超吉导出", [this] { exportList(GenerationMode::SuperAuspicious); });
    onClick("按钮_经典导出", [this] { exportClassic(); });
}

void GenerationController::startButton() {
    const QString surname = surname_->text();
    if (surname.isEmpty()) {
        QMessageBox box(QMessageBox::Information, q("提示"), q("请输入姓氏!"), QMessageBox::Ok,
                        window_);
        box.exec();
        return;
    }
    switch (checkedMode()) {
        case GenerationMode::Classic:
            startRun(GenerationMode::Classic);
            break;
        case GenerationMode::Poetry:
            if (!confirmDataUsable(window_, store_, db_)) {
                return;
            }
            poetry_->fillPoetList();
            pages_->setCurrentIndex(kPoetryPage);
            break;
        case GenerationMode::HighScore: {
            const bool fresh = takeNewSurname(GenerationMode::HighScore, surname);
            pages_->setCurrentIndex(kHighScorePage);
            if (fresh) {
                startRun(GenerationMode::HighScore);
            }
            break;
        }
        case GenerationMode::Combination:
            listModel(GenerationMode::Combination)->clear();
            pages_->setCurrentIndex(kCombinationPage);
            break;
        case GenerationMode::Nickname:
            listModel(GenerationMode::Nickname)->clear();
            pages_->setCurrentIndex(kNicknamePage);
            break;
        case GenerationMode::English:
            find<QLineEdit>("编辑框_英文姓氏")->setText(surname);
            englishModel()->clear();
            pages_->setCurrentIndex(kEnglishPage);
            break;
        case GenerationMode::Books:
            // The books page starts at once with the collections it shows ticked.
            listModel(GenerationMode::Books)->clear();
            pages_->setCurrentIndex(kBooksPage);
            startRun(GenerationMode::Books);
            break;
        case GenerationMode::SuperAuspicious: {
            const bool fresh = takeNewSurname(GenerationMode::SuperAuspicious, surname);
            pages_->setCurrentIndex(kSuperAuspiciousPage);
            if (fresh) {
                stopCurrentRun();
            }
            applyHeaderRule(ElementFilter::MustHave);
            break;
        }
    }
}

// The high-score and super-auspicious lists belong to a surname: a new one clears the list and
// gives the page its buttons back. True when the surname is new.
bool GenerationController::takeNewSurname(GenerationMode mode, const QString& surname) {
    QString& last =
        mode == GenerationMode::SuperAuspicious ? lastSuperSurname_ : lastHighScoreSurname_;
    if (surname == last) {
        return false;
    }
    listModel(mode)->clear();
    pauseButton(mode)->setText(q("暂停"));
    find<QPushButton>(mode == GenerationMode::HighScore ? "按钮_再生成一次" : "按钮_超吉生成")
        ->setEnabled(true);
    last = surname;
    return true;
}

RunInputs GenerationController::readInputs(GenerationMode mode) const {
    RunInputs inputs;
    inputs.mode = mode;
    inputs.surname = toGbkOrEmpty(surname_->text());
    inputs.liveSurname = liveSurname_;  // kept in step with the box by textChanged
    inputs.nameLength = nameLength_->currentText() == q("二字") ? 2 : 1;
    inputs.sex = toGbkOrEmpty(sex_->currentText());
    inputs.generationName = generationName_;
    inputs.combinationText = toGbkOrEmpty(find<QLineEdit>("编辑框_组合的字")->text());
    inputs.poetryCharacters = poetry_->tickedCharacters();
    const std::pair<const char*, NicknameStyle> styles[] = {{"单选框_AA型", NicknameStyle::DoubleA},
                                                            {"单选框_小A型", NicknameStyle::XiaoA},
                                                            {"单选框_A儿型", NicknameStyle::AEr},
                                                            {"单选框_阿A型", NicknameStyle::AhA}};
    for (const auto& [name, style] : styles) {
        if (find<QRadioButton>(name)->isChecked()) {
            inputs.nicknameStyle = style;
        }
    }
    inputs.elementFilter = readElementFilter();
    if (const BooksPage* books = window_->findChild<BooksPage*>()) {
        inputs.bookCollections = books->collections();  // books mode
    }
    inputs.englishGivenName = toGbkOrEmpty(find<QLineEdit>("编辑框_英文名字")->text());
    inputs.englishStyle =
        find<QRadioButton>("单选框_女性化")->isChecked()   ? EnglishNameStyle::Feminine
        : find<QRadioButton>("单选框_中性化")->isChecked() ? EnglishNameStyle::Neutral
                                                           : EnglishNameStyle::Masculine;
    inputs.seed = seed_;
    if (screenSource_ != nullptr) {
        inputs.nameScreen = screenSource_->get();
    }
    inputs.screen = find<QCheckBox>("复选框_过滤生僻字和不雅谐音")->isChecked();
    inputs.avoidedCharacters = SplitNameText(
        KeepChineseCharacters(toGbkOrEmpty(find<QLineEdit>("编辑框_避用字")->text())));
    return inputs;
}

ElementFilter GenerationController::readElementFilter() const {
    ElementFilter filter;
    for (int r = 0; r < 4; ++r) {
        filter.rows[static_cast<size_t>(r)].header = find<QCheckBox>(kHeaderBoxes[r])->isChecked();
        for (int e = 0; e < 5; ++e) {
            filter.rows[static_cast<size_t>(r)].elements[static_cast<size_t>(e)] =
                window_->findChild<QCheckBox*>(elementBoxName(e, r))->isChecked();
        }
    }
    return filter;
}

void GenerationController::startRun(GenerationMode mode) {
    // Every mode but the classic one reads the name data: without it a run would list
    // nothing and look finished.
    if (mode != GenerationMode::Classic && !confirmDataUsable(window_, store_, db_)) {
        return;
    }
    if (mode == GenerationMode::Combination) {
        const std::string text = toGbkOrEmpty(find<QLineEdit>("编辑框_组合的字")->text());
        if (const std::optional<std::string> problem = CombinationTextProblem(text)) {
            QMessageBox box(QMessageBox::Information, q("提示"), fromGbk(*problem), QMessageBox::Ok,
                            window_);
            box.setObjectName(QStringLiteral("提示框"));
            box.exec();
            return;
        }
    }
    if (mode == GenerationMode::Books) {
        // Books mode: a run needs at least one collection to read.
        const BooksPage* books = window_->findChild<BooksPage*>();
        if (books != nullptr && books->collections().empty()) {
            QMessageBox box(QMessageBox::Information, q("提示"), q("请至少选择一部典籍"),
                            QMessageBox::Ok, window_);
            box.setObjectName(QStringLiteral("提示框"));
            box.exec();
            return;
        }
    }
    // One run at a time: the old one ends before the new one reads anything.
    stopCurrentRun();
    if (noticeBox_) {
        noticeBox_->close();
    }
    const RunInputs inputs = readInputs(mode);
    ++runId_;
    runningMode_ = mode;
    setRunStartStates(mode);
    runner_.start(inputs, std::make_shared<Sink>(this, runId_));
}

void GenerationController::stopCurrentRun() {
    if (!runningMode_) {
        return;
    }
    runner_.stop();
    // What the worker posted before it ended is shown first: a run that had already finished
    // keeps its sorted list; a stopped one keeps the rows it found. Its notices are moot.
    flushingStoppedRun_ = true;
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    flushingStoppedRun_ = false;
    if (runningMode_) {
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
    find<QAction>("工具_模式选择")->setEnabled(false);
    find<QAction>("菜单_模式选择")->setEnabled(false);
    switch (mode) {
        case GenerationMode::HighScore:
            find<QPushButton>("按钮_高分暂停")->setEnabled(false);
            find<QPushButton>("按钮_再生成一次")->setEnabled(false);
            find<QPushButton>("按钮_高分导出")->setEnabled(false);
            pages_->setCurrentIndex(kHighScorePage);
            break;
        case GenerationMode::SuperAuspicious:
            find<QPushButton>("按钮_超吉生成")->setEnabled(false);
            find<QPushButton>("按钮_超吉暂停")->setEnabled(false);
            find<QPushButton>("按钮_超吉导出")->setEnabled(false);
            break;
        case GenerationMode::Classic:
            pages_->setCurrentIndex(kClassicPage);
            classicView_->clear();
            classicText_.clear();
            break;
        case GenerationMode::Poetry:
            poetry_->showResults();
            break;
        case GenerationMode::Books:
            pages_->setCurrentIndex(kBooksPage);
            break;
        default:
            break;
    }
}

void GenerationController::setRunEndStates() {
    closeWaitingWindow();
    find<QAction>("工具_模式选择")->setEnabled(true);
    find<QAction>("菜单_模式选择")->setEnabled(true);
    find<QPushButton>("按钮_高分导出")->setEnabled(true);
    for (const auto& [mode, radio] : radios_) {
        if (mode != GenerationMode::Classic) {
            radio->setEnabled(true);
        }
    }
    // Nothing is left to pause once the run is over.
    for (GenerationMode mode : {GenerationMode::HighScore, GenerationMode::SuperAuspicious}) {
        QPushButton* pause = pauseButton(mode);
        pause->setText(q("暂停"));
        pause->setEnabled(false);
    }
    runningMode_.reset();
}

// A run ended early by another start: its list keeps the rows found so far, and its page's
// buttons come back so the user can start it again.
void GenerationController::endStoppedRun() {
    const std::optional<GenerationMode> mode = runningMode_;
    QPushButton* pause = mode ? pauseButton(*mode) : nullptr;
    if (pause != nullptr && pause->text() == q("继续")) {
        // Its 继续 is gone with it: give back what the pause took.
        setOtherRadiosEnabled(*mode, true);
    }
    setRunEndStates();
    if (mode) {
        setListFinishedStates(*mode);
    }
}

// The list is final: its page may start again, and the super-auspicious one export.
void GenerationController::setListFinishedStates(GenerationMode mode) {
    if (mode == GenerationMode::HighScore) {
        find<QPushButton>("按钮_再生成一次")->setEnabled(true);
    } else if (mode == GenerationMode::SuperAuspicious) {
        find<QPushButton>("按钮_超吉生成")->setEnabled(true);
        find<QPushButton>("按钮_超吉导出")->setEnabled(true);
    }
}

void GenerationController::setOtherRadiosEnabled(GenerationMode mode, bool enabled) {
    for (const auto& [m, radio] : radios_) {
        if (m != mode) {
            radio->setEnabled(enabled);
        }
    }
}

void GenerationController::togglePause(GenerationMode mode) {
    QPushButton* pause = pauseButton(mode);
    QPushButton* exportButton =
        find<QPushButton>(mode == GenerationMode::HighScore ? "按钮_高分导出" : "按钮_超吉导出");
    if (pause->text() == q("暂停")) {
        if (runningMode_ != mode) {
            return;
        }
        runner_.pauseAndWait(kPauseWait);
        // The rows the worker found before it stopped are on their way: show them now, so the
        // list, and an export, hold every one.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        if (runningMode_ != mode) {
            return;  // the run ended just now: nothing is left to pause
        }
        find<QAction>("工具_模式选择")->setEnabled(true);
        setOtherRadiosEnabled(mode, false);
        exportButton->setEnabled(true);
        pause->setText(q("继续"));
    } else {
        if (runningMode_ == mode) {
            runner_.resume();
        }
        pause->setText(q("暂停"));
        setOtherRadiosEnabled(mode, true);
        exportButton->setEnabled(false);
    }
}

// ---- element filters -----------------------------------------------------------------------

void GenerationController::buildElementFilterRules() {
    for (int r = 0; r < 4; ++r) {
        connect(find<QCheckBox>(kHeaderBoxes[r]), &QCheckBox::clicked, this,
                [this, r] { applyHeaderRule(r); });
    }
    applyHeaderRule(ElementFilter::MustHave);
}

// Rows 0 and 1 (by position) and rows 2 and 3 (all characters) are the two groups; at most
// one group is active. Unchecking a header here does not run that header's own rule.
void GenerationController::applyHeaderRule(int row) {
    QCheckBox* header = find<QCheckBox>(kHeaderBoxes[row]);
    const int groupStart = row < 2 ? 0 : 2;
    const int otherStart = row < 2 ? 2 : 0;
    const int sibling = groupStart + (row == groupStart ? 1 : 0);
    for (int e = 0; e < 5; ++e) {
        window_->findChild<QCheckBox*>(elementBoxName(e, row))->setEnabled(header->isChecked());
    }
    if (header->isChecked()) {
        for (int r = otherStart; r < otherStart + 2; ++r) {
            QCheckBox* other = find<QCheckBox>(kHeaderBoxes[r]);
            other->setChecked(false);
            other->setEnabled(false);
        }
    } else if (!find<QCheckBox>(kHeaderBoxes[sibling])->isChecked()) {
        for (int r = otherStart; r < otherStart + 2; ++r) {
            find<QCheckBox>(kHeaderBoxes[r])->setEnabled(true);
        }
    }
}

// ---- exports -------------------------------------------------------------------------------

void GenerationController::exportList(GenerationMode mode) {
    const std::string path = paths_.generatedFile(
        mode == GenerationMode::HighScore ? kHighScoreExportFile : kSuperAuspiciousExportFile);
    int error = 0;
    if (ExportResultList(listModel(mode)->rows(), path, &error)) {
        openFile(path);
    } else {
        reportExportFailure(path, error);
    }
}

void GenerationController::exportClassic() {
    const std::string path = paths_.generatedFile(kClassicExportFile);
    int error = 0;
    if (ExportClassicText(classicText_, path, &error)) {
        openFile(path);
    } else {
        reportExportFailure(path, error);
    }
}

void GenerationController::reportExportFailure(const std::string& path, int error) {
    QString reason;
    switch (error) {
        case EACCES:
        case EPERM:
            reason = q("没有写入这个文件夹的权限");
            break;
        case EISDIR:
            reason = q("这个位置已经有一个同名的文件夹");
            break;
        case EROFS:
            reason = q("磁盘是只读的");
            break;
        case ENOSPC:
        case EDQUOT:
            reason = q("磁盘空间不足");
            break;
        case ENOENT:
        case ENOTDIR:
            reason = q("文件夹不存在");
            break;
        default:
            reason = QString::fromLocal8Bit(std::strerror(error));
    }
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
    if (watched == generationLabel_ && event->type() == QEvent::MouseButtonRelease &&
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
    generationLabel_->setStyleSheet(
        QStringLiteral("color: rgb(%1,%2,%3);").arg(c.red).arg(c.green).arg(c.blue));
}

// ---- events of the worker ------------------------------------------------------------------

void GenerationController::onNotice(uint64_t run, const Notice& notice) {
    if (run != runId_ || flushingStoppedRun_) {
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
        if (run == runId_) {
            runner_.acknowledgeNotice();
        }
    });
    noticeBox_ = box;
    box->open();
}

void GenerationController::onCandidatesFormed(uint64_t run, size_t count) {
    if (run != runId_ || !runningMode_) {
        return;
    }
    const GenerationMode mode = *runningMode_;
    if (ResultTableModel* model = listModel(mode)) {
        const size_t cap = mode == GenerationMode::HighScore         ? kHighScoreCap
                           : mode == GenerationMode::SuperAuspicious ? kSuperAuspiciousCap
                           : mode == GenerationMode::Combination     ? kCombinationCap
                           : mode == GenerationMode::Books           ? kBooksCap
                                                                     : count;
        model->reserve(std::min(cap, count));
    }
    if (mode == GenerationMode::Poetry || mode == GenerationMode::Combination ||
        mode == GenerationMode::Nickname) {
        closeWaitingWindow();
    }
}

void GenerationController::onRows(uint64_t run, std::vector<ResultRow> rows) {
    if (run != runId_ || !runningMode_) {
        return;
    }
    if (ResultTableModel* model = listModel(*runningMode_)) {
        model->appendRows(rows);
    }
}

void GenerationController::onFirstRow(uint64_t run) {
    if (run != runId_ || !runningMode_) {
        return;
    }
    closeWaitingWindow();
    if (QPushButton* pause = pauseButton(*runningMode_)) {
        pause->setEnabled(true);
    }
}

void GenerationController::onFinished(uint64_t run, RunOutcome outcome) {
    if (run != runId_ || !runningMode_ || outcome.stopped) {
        return;
    }
    const GenerationMode mode = outcome.mode;
    if (mode == GenerationMode::Classic) {
        classicText_ = outcome.classicText;
        // The view shows lines; the text keeps its "\r\n" for the export.
        classicView_->setPlainText(fromGbk(classicText_).replace(q("\r\n"), q("\n")));
    } else if (mode == GenerationMode::English) {
        englishModel()->setRows(std::move(outcome.englishRows));
    } else if (ResultTableModel* model = listModel(mode)) {
        model->setRows(std::move(outcome.rows));
    }
    setListFinishedStates(mode);
    setRunEndStates();
    // The data may have failed while the run waited for it or read it.
    if (const QString problem = dataProblem(store_, db_);
        mode != GenerationMode::Classic && !problem.isEmpty()) {
        auto* box =
            new QMessageBox(QMessageBox::Warning, q("提示"), problem, QMessageBox::Ok, window_);
        box->setObjectName(QStringLiteral("数据提示框"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
    emit runFinished(mode);
}

}  // namespace bn
