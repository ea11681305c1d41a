#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/program_paths.h"
#include "generation/generation_mode.h"
#include "generation/generation_name_setting.h"
#include "generation/naming_session.h"
#include "generation/run_generation.h"
#include "ui/generation_widgets.h"

class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMessageBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace bn {

class EnglishNameModel;
class NameDataStore;
class NameScreenSource;
class PoetryPage;
class ResultTableModel;
class SqliteDatabase;
class WaitingWindow;

// The naming side of the main window: the start, repeat, pause and export buttons of the mode
// pages, the one generation worker, the waiting window, the element filters and the
// generation-name setting. The window builds the controls and hands them over typed; this binds
// them to the naming session and shows what it says: which mode runs, in which state, and what
// each state allows.
class GenerationController : public QObject {
    Q_OBJECT
public:
    GenerationController(QMainWindow* window, QTabWidget* pages, const GenerationWidgets& widgets,
                         SqliteDatabase& db, NameDataStore& store, ProgramPaths paths);
    ~GenerationController() override;

    // 按钮_起名.
    void startButton();
    // Starts a run of a mode with the inputs the window shows now; a running run ends first.
    void startRun(GenerationMode mode);
    // Stops the worker and waits for it (shutdown).
    void stopAll();

    GenerationMode checkedMode() const;
    // The surname whose list the high-score or super-auspicious page holds (empty before its
    // first run); each of the two modes keeps its own.
    QString lastRunSurname(GenerationMode mode) const;
    const GenerationNameSetting& generationName() const { return generationName_; }
    // A run has started and its end has not been shown yet.
    bool running() const { return session_.activeMode().has_value(); }
    // The worker thread is still at work (its end may not have been shown yet).
    bool workerActive() const { return runner_.running(); }
    // Fixes the shuffles of the following runs (reproducible lists); nullopt for fresh ones.
    void setSeed(std::optional<uint64_t> seed) { seed_ = seed; }
    // Where runs take the name screen from (read once by the window, shared by every run).
    void setNameScreenSource(NameScreenSource* source) { screenSource_ = source; }
    // Opens the "设置辈份" dialog (the label's click).
    void openGenerationNameDialog();

signals:
    // A run has ended and its list, or text, is final.
    void runFinished(bn::GenerationMode mode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Sink;
    friend class Sink;

    using ModeControls = GenerationWidgets::Mode;

    const ModeControls& controls(GenerationMode mode) const { return w_.modes.at(mode); }
    ResultTableModel* listModel(GenerationMode mode) const { return controls(mode).list; }
    void englishButton();
    void showNotice(const QString& text);
    // What the start button does on the way to a mode's page; false stops it there.
    bool preparePage(GenerationMode mode);

    bool takeNewSurname(GenerationMode mode, const QString& surname);
    RunInputs readInputs(GenerationMode mode) const;
    ElementFilter readElementFilter() const;
    void connectButtons();
    void buildElementFilterRules();
    void applyHeaderRule(int row);

    void showWaitingWindow();
    void closeWaitingWindow();
    void setRunStartStates(GenerationMode mode);
    void setRunEndStates();
    void setListFinishedStates(GenerationMode mode);
    void stopCurrentRun();
    void endStoppedRun();
    void togglePause(GenerationMode mode);
    void setOtherRadiosEnabled(GenerationMode mode, bool enabled);
    // The pause button of the mode: 继续 while its run is paused, usable while it can act.
    void showPauseState(GenerationMode mode);
    void exportList(GenerationMode mode);
    // Says in a message box that an export could not be written, and why.
    void reportExportFailure(const std::string& path, int error);
    void openFile(const std::string& path);
    void colourGenerationLabel();

    // Sink events, delivered on this thread; events of an older run are dropped.
    void onNotice(uint64_t run, const Notice& notice);
    void onCandidatesFormed(uint64_t run, size_t count);
    void onRows(uint64_t run, std::vector<ResultRow> rows);
    void onFirstRow(uint64_t run);
    void onFinished(uint64_t run, RunOutcome outcome);

    QMainWindow* window_;
    QTabWidget* pages_;
    SqliteDatabase& db_;
    NameDataStore& store_;
    ProgramPaths paths_;
    GenerationRunner runner_;
    std::shared_ptr<SharedSurname> liveSurname_;
    GenerationNameSetting generationName_;
    std::optional<uint64_t> seed_;

    NamingSession session_;
    bool flushingStoppedRun_ = false;
    QPointer<WaitingWindow> waiting_;
    QPointer<QMessageBox> noticeBox_;
    std::string classicText_;  // GBK, as the export writes it

    // The controls the window built, typed.
    GenerationWidgets w_;
    NameScreenSource* screenSource_ = nullptr;
};

}  // namespace bn
