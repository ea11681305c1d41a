#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "app/program_paths.h"
#include "generation/generation_mode.h"
#include "skin/skin_table.h"
#include "ui/generation_widgets.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QTableView;
class QToolBar;

namespace bn {

class ArticleWindow;
class BirthChartPage;
struct Settings;
class GenerationController;
class NameScreenSource;
class NameDataStore;
class ReportWindow;
class SingleReportWindow;
class ResultTableModel;
class SqliteDatabase;
struct ResultRow;

// What the main window needs from the process: the one database, its builder and the paths.
struct AppContext {
    SqliteDatabase& database;
    NameDataStore& store;
    ProgramPaths paths;
};

// LumoBaoBaoMain: the toolbar, the menus, the status bar and the eleven work pages.
class EnglishNameSpeaker;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(AppContext context, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The creation sequence after the single-instance guard: applies the start skin (another
    // entry for a picture of it), shows the window, fills the date pickers, restores the
    // settings and starts the store builder in the background.
    void create(int skinEntry = kStartSkinEntry);
    // The shutdown sequence; runs once, however often it is asked for.
    void shutdown();
    // Writes config.dat from the window as it stands (the session's logout request, which may
    // yet be cancelled: nothing is stopped or closed).
    void saveSettings();
    // A second start asked for the window: shown, raised and given the focus.
    void bringToFront();

    // The toolbar's click handler, by button index (odd indexes are separators).
    void selectToolbarButton(int index);
    // Shows work page `index` (0..10) as the user reaches it: the pages behind toolbar
    // buttons through them, the poetry page through a poetry start.
    void showPage(int index);

    QString lastRunSurname(GenerationMode mode) const;
    GenerationController* generation() const { return generation_; }
    const AppContext& context() const { return context_; }

    // Opens the report of the current row of a list: result lists take the surname from the
    // surname box, the scoring list and the saved names from column 1 itself.
    void openNameReport(QTableView* list);
    // The scoring tab's "评分".
    void scoreTypedName();

    // An item of the article menus: opens the category (table word 育儿百科 or 算命风水) in
    // the article window, the one already open or a new one.
    void openArticleCategory(const QString& table, const QString& category);
    ArticleWindow* articleWindow() const;

signals:
    void shutdownFinished();
    void reportOpened(ReportWindow* window);
    void manualOpened(SingleReportWindow* window);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    QWidget* buildModePage();
    QWidget* buildHighScorePage();
    QWidget* buildPoetryPage();
    QWidget* buildCombinationPage();
    QWidget* buildNicknamePage();
    QWidget* buildEnglishPage();
    QWidget* buildScoringPage();
    QWidget* buildRecordsPage();
    QWidget* buildSuperAuspiciousPage();
    QWidget* buildClassicPage();
    QWidget* buildBooksPage();
    QTableView* makeResultList(const QString& objectName, ResultTableModel* model);
    void speakEnglishName(QTableView* view);

    void fillMainDatePickers();
    void prepareScoringPage();
    void setModeHint(int imageIndex, const QString& text);
    void applySettings();
    void applyBirthSettings(const Settings& s);
    void saveBirthSettings(Settings& s) const;
    void deleteSelectedRecord();
    void openUserManual();
    void openAboutWindow();
    void openDictionaryWindow();
    void showNotice(const QString& text);

    AppContext context_;
    bool shutDown_ = false;
    GenerationController* generation_ = nullptr;
    // Filled while the pages are built, for the generation controller.
    GenerationWidgets generationWidgets_;
    std::unique_ptr<NameScreenSource> screenSource_;

    QTabWidget* pages_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QLabel* statusImage_ = nullptr;
    QLabel* statusText_ = nullptr;

    QLineEdit* surname_ = nullptr;
    QComboBox* gender_ = nullptr;
    QComboBox* nameLength_ = nullptr;
    QComboBox* year_ = nullptr;
    QComboBox* month_ = nullptr;
    QComboBox* day_ = nullptr;
    QComboBox* hour_ = nullptr;
    QComboBox* minute_ = nullptr;
    QLineEdit* combinationChars_ = nullptr;
    QCheckBox* screenNames_ = nullptr;
    QLineEdit* avoidedChars_ = nullptr;
    QLineEdit* englishName_ = nullptr;
    EnglishNameSpeaker* englishSpeaker_ = nullptr;
    std::string pronunciationHost_;  // 英文发音服务, GBK, written back as read
    QLineEdit* scoringSurname_ = nullptr;
    QLineEdit* scoringName_ = nullptr;
    BirthChartPage* birthChart_ = nullptr;
    QPointer<ArticleWindow> articleWindow_;

    // A saved text its box could not show whole (bytes that are not GBK, or more than the box
    // holds), written back unchanged while the box still shows what it came up with.
    struct SavedText {
        QLineEdit* box;
        QString shown;
        std::string bytes;
    };
    std::vector<SavedText> savedTexts_;

    ResultTableModel* records_ = nullptr;
    QTableView* recordsView_ = nullptr;
    ResultTableModel* scoring_ = nullptr;
    QTableView* scoringView_ = nullptr;
};

}  // namespace bn
