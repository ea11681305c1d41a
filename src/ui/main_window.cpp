/*
 * Builds the main window and answers its menus, toolbar and result lists. The constructor adds the
 * tab pages in a fixed order, records each naming control and page index in generationWidgets_,
 * and only then gives that struct to a GenerationController and a ChartNaming. create fills the
 * date pickers, restores the saved settings and starts the store's build on another thread. Menu
 * items and toolbar actions both pass even codes to selectToolbarButton, which maps them to page
 * indexes. shutdown runs once, from closeEvent or the destructor: it stops generation, closes the
 * store, saves the settings and signals the side windows to close.
 */
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/settings_file.h"
#include "chart/birthplace.h"
#include "evaluation/name_evaluation.h"
#include "generation/listed_names.h"
#include "generation/result_row.h"
#include "reference/article_menu.h"
#include "report/character_pages.h"
#include "report/name_report.h"
#include "screen/name_screen.h"
#include "store/name_data_store.h"
#include "text/name_text.h"
#include "ui/about_window.h"
#include "ui/article_window.h"
#include "ui/birth_chart_page.h"
#include "ui/books_page.h"
#include "ui/chart_naming.h"
#include "ui/data_status.h"
#include "ui/dictionary_window.h"
#include "ui/english_name_model.h"
#include "ui/english_name_speaker.h"
#include "ui/generation_controller.h"
#include "ui/icons.h"
#include "ui/name_screen_source.h"
#include "ui/poetry_page.h"
#include "ui/qt_text.h"
#include "ui/report_window.h"
#include "ui/result_table_model.h"
#include "ui/skin_menu.h"

namespace bn {
namespace {

// Used by both the main year picker and the scoring page's year picker: index 0 is 1970, so 1970 +
// 43 = 2013.
constexpr int kStartYearIndex = 43;  // 2013 in 1970..2030

// One mode radio button: the mode it selects, its object name and caption, the image index passed
// to modeStatusPixmap, and the hint shown in the status bar when it is clicked. Books reuses image
// index 2, the same badge as Poetry.
struct ModeRadio {
    GenerationMode mode;
    const char* objectName;
    const char* caption;
    int imageIndex;
    const char* hint;
};

// Left to right as they stand on the mode page.
const ModeRadio kModeRadios[] = {
    {GenerationMode::Classic, "单选框_经典起名", "经典起名", 0,
     "高速生成,以好听为主,不考虑名字的五行数理等因素"},
    {GenerationMode::HighScore, "单选框_高分起名", "高分起名", 1,
     "1-20秒内生成10000个90分以上的高分姓名"},
    {GenerationMode::SuperAuspicious, "单选框_超吉起名", "超吉起名", 6,
     "系统将在1000万个名字中提取超吉名字,起名时间较长,并且不考虑单字名"},
    {GenerationMode::Poetry, "单选框_诗词起名", "诗词起名", 2,
     "使用近3000位诗人的数十万诗词进行组合起名"},
    {GenerationMode::Combination, "单选框_组合起名", "组合起名", 3, "使用您自定义的字进行组合起名"},
    {GenerationMode::Nickname, "单选框_起小名", "起小名", 4,
     "小名即为乳名,以好听为主,侧重好记好听顺口,评分不用考虑"},
    {GenerationMode::English, "单选框_起英文名", "起英文名", 5,
     "有了中文名之后,还应该给宝宝起个英文名字,向国际化接轨"},
    // Names from the books: our own mode beside the others.
    {GenerationMode::Books, "单选框_典籍起名", "典籍起名", 2,
     "从诗经、楚辞、唐诗、宋词等典籍的同一句中取字起名,每个名字注明出处"},
};

// Every caption and object name in this file is a UTF-8 literal and passes through here to become
// a QString.
QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

template <typename W>
W* named(W* widget, const char* objectName) {
    widget->setObjectName(q(objectName));
    return widget;
}

QPushButton* button(const char* objectName, const char* caption) {
    return named(new QPushButton(q(caption)), objectName);
}

QComboBox* combo(const char* objectName) {
    auto* box = named(new QComboBox, objectName);
    // Each picker grows to fit its widest entry rather than keeping a fixed width.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

// Fills a picker with the decimal numbers first..last and selects index.
void fillNumbers(QComboBox* box, int first, int last, int index) {
    // Clearing first lets a picker be refilled on every visit without doubling its entries. index
    // is a position, not a number: fillNumbers(box, 1970, 2030, 43) selects 2013.
    box->clear();
    for (int n = first; n <= last; ++n) {
        box->addItem(QString::number(n));
    }
    box->setCurrentIndex(index);
}

QHBoxLayout* row(std::initializer_list<QWidget*> widgets, bool stretch = true) {
    auto* layout = new QHBoxLayout;
    for (QWidget* w : widgets) {
        layout->addWidget(w);
    }
    if (stretch) {
        // The trailing stretch pushes the widgets to the left edge. Every caller here keeps the
        // default, true.
        layout->addStretch(1);
    }
    return layout;
}

// The scoring list and the saved names hold surname and given name on two lines.
void showTwoLineNames(QTableView* view) {
    view->setTextElideMode(Qt::ElideNone);
    view->setWordWrap(true);
    // A row is two lines of the view's font plus 10 pixels high. A name stored as surname, CRLF
    // and given name then shows both lines, and no eliding cuts them off.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().lineSpacing() * 2 + 10);
}

}  // namespace

MainWindow::MainWindow(AppContext context, QWidget* parent)
    : QMainWindow(parent), context_(std::move(context)) {
    setObjectName(QStringLiteral("LumoBaoBaoMain"));
    setWindowTitle(q("朗禾专业宝宝取名软件V1.2"));
    setWindowIcon(badgeIcon(q("名"), QColor(0xd9, 0x6b, 0x3f)));

    // Created before any page or controller, so every one of them that is given the source
    // receives a live pointer.
    screenSource_ = std::make_unique<NameScreenSource>(context_.database, context_.store);
    pages_ = named(new QTabWidget, "高级选择夹1");
    pages_->setDocumentMode(false);
    auto& modes = generationWidgets_.modes;
    // The mode page at index 0 belongs to no Mode. For every other mode the index returned by
    // addTab is kept in the mode's page field.
    pages_->addTab(buildModePage(), q("模式选择"));
    modes[GenerationMode::HighScore].page = pages_->addTab(buildHighScorePage(), q("高分模式"));
    modes[GenerationMode::Poetry].page = pages_->addTab(buildPoetryPage(), q("诗词起名"));
    modes[GenerationMode::Combination].page = pages_->addTab(buildCombinationPage(), q("组合起名"));
    modes[GenerationMode::Nickname].page = pages_->addTab(buildNicknamePage(), q("起小名"));
    modes[GenerationMode::English].page = pages_->addTab(buildEnglishPage(), q("起英文名"));
    birthChart_ = new BirthChartPage(year_, month_, day_, hour_, minute_);
    birthChart_->setBirthplaceLoader([this] {
        // Returns no birthplaces while the store is not ready, so the chart page never reads them
        // from a database that is still being built.
        return context_.store.ready() ? LoadBirthplaces(context_.database)
                                      : std::vector<Birthplace>{};
    });
    pages_->addTab(birthChart_, q("生辰八字"));
    pages_->addTab(buildScoringPage(), q("姓名评分"));
    pages_->addTab(buildRecordsPage(), q("起名记录"));
    // From this order the birth chart is page 6, scoring 7, records 8, super-auspicious 9 and
    // classic 10. selectToolbarButton hard-codes 6, 7 and 8, so a tab inserted earlier shifts
    // every one of them.
    modes[GenerationMode::SuperAuspicious].page =
        pages_->addTab(buildSuperAuspiciousPage(), q("超吉模式"));
    modes[GenerationMode::Classic].page = pages_->addTab(buildClassicPage(), q("经典模式"));
    // Books mode (典籍起名): page 11, after the pages the toolbar and the modes number.
    modes[GenerationMode::Books].page = pages_->addTab(buildBooksPage(), q("典籍起名"));
    setCentralWidget(pages_);

    // The menus and the status bar must exist before SkinMenu, which finds the 菜单_更换皮肤 action by
    // name and writes to statusText_. The menus and the toolbar also fill modeMenu and modeTool
    // before generationWidgets_ is handed over.
    buildMenus();
    buildToolbar();
    buildStatusBar();
    new SkinMenu(findChild<QAction*>(q("菜单_更换皮肤")), statusText_, this);
    // generationWidgets_ is complete only at this point, after every page, menu and toolbar has
    // set its pointers.
    generation_ = new GenerationController(this, pages_, generationWidgets_, context_.database,
                                           context_.store, context_.paths);
    generation_->setNameScreenSource(screenSource_.get());
    new ChartNaming(this, pages_, birthChart_, generationWidgets_, {year_, month_, day_},
                    context_.database, context_.store, screenSource_.get());
    resize(860, 640);
}

MainWindow::~MainWindow() {
    // Safe to call after closeEvent, because the shutDown_ flag turns a second call into a no-op.
    shutdown();
}

QString MainWindow::lastRunSurname(GenerationMode mode) const {
    return generation_->lastRunSurname(mode);
}

void MainWindow::create(int skinEntry) {
    applySkin(skinEntry);
    show();
    // The date pickers have no entries until here. The chart query two lines down therefore reads
    // the start moment, 1 January 2013, 0:00.
    fillMainDatePickers();
    // The custom date starts filled, so a query from the page's own tab has a date too.
    birthChart_->prepare();
    birthChart_->queryBirthChart();
    prepareScoringPage();
    pages_->setCurrentIndex(0);
    // The status bar starts on the classic mode's badge and hint, matching the radio that
    // buildModePage checks.
    setModeHint(0, q(kModeRadios[0].hint));
    // Runs after the pickers are filled and the scoring page is prepared. applyBirthSettings looks
    // up the saved moment among the pickers' entries, and an empty picker would match nothing.
    applySettings();

    // Failures of the build come from its thread; show them on ours without blocking it.
    context_.store.startBuild(context_.paths.nameDatabase(), [](const std::string& message) {
        const QString text = fromGbk(message);
        QMetaObject::invokeMethod(qApp, [text] {
            // Shown with show rather than exec and deleted on close, so each failure gets its own
            // box that frees itself.
            auto* box = new QMessageBox(QMessageBox::Critical, q("信息："), text, QMessageBox::Ok);
            box->setObjectName(QStringLiteral("storeBuildFailure"));
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->show();
        });
    });
}

void MainWindow::shutdown() {
    // closeEvent and the destructor both call this; the flag lets the sequence below run only
    // once.
    if (shutDown_) {
        return;
    }
    shutDown_ = true;
    // The store is closed only once nothing can query it any more.
    generation_->stopAll();
    context_.store.close();
    // Saved after the store is closed, so the save still runs even when stopping and closing come
    // first.
    saveSettings();
    // Report, article and about windows are connected to this signal and close on it.
    emit shutdownFinished();
}

void MainWindow::bringToFront() {
    if (isMinimized()) {
        // A minimised window is restored first; raise and activateWindow then bring it above the
        // others and give it focus.
        showNormal();
    }
    show();
    raise();
    activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    shutdown();
    event->accept();
    // Quitting ends the event loop even while top-level windows with no owner, such as the report
    // windows, are still open. shutdownFinished has already told them to close.
    QApplication::quit();
}

// ---- menus, toolbar, status bar ------------------------------------------------------------

void MainWindow::buildMenus() {
    QMenu* operations = menuBar()->addMenu(q("操作菜单[&C]"));
    operations->setObjectName(q("操作菜单"));
    // The second value is a toolbar code, not a page index: 0, 2, 4, 6 and 8 match buildToolbar's
    // i * 2, so the menu and the toolbar share selectToolbarButton.
    const std::pair<const char*, int> pageItems[] = {
        {"模式选择", 0}, {"生辰八字", 2}, {"姓名评分", 4}, {"起名记录", 6}, {"新华字典", 8}};
    for (const auto& [text, index] : pageItems) {
        QAction* action = operations->addAction(q(text));
        action->setObjectName(q("菜单_") + q(text));
        connect(action, &QAction::triggered, this, [this, i = index] { selectToolbarButton(i); });
        if (index == 0) {
            // Only the 模式选择 item is recorded, as modeMenu.
            generationWidgets_.modeMenu = action;
        }
    }
    operations->addSeparator();
    QAction* quit = operations->addAction(q("退出程序"));
    quit->setObjectName(q("菜单_退出程序"));
    connect(quit, &QAction::triggered, this, &MainWindow::close);

    // The article menus: every item opens its category in the article window.
    QMenu* care = menuBar()->addMenu(q("育儿知识[&Y]"));
    care->setObjectName(q("育儿知识"));
    QMenu* fortune = menuBar()->addMenu(q("算命风水[&S]"));
    fortune->setObjectName(q("算命风水"));
    // Consecutive items with the same submenu name under the same top menu share one submenu.
    // Items without a submenu leave it current, so X, none, X reuses X. X, Y, X gives a second X,
    // because the name changed in between.
    QMenu* currentSub = nullptr;
    std::string currentSubName;
    for (const ArticleMenuItem& item : articleMenuItems()) {
        // Any item whose menu is not 育儿知识 lands under 算命风水.
        QMenu* top = item.menu == "育儿知识" ? care : fortune;
        if (item.separatorBefore) {
            top->addSeparator();
        }
        QMenu* parentMenu = top;
        if (!item.submenu.empty()) {
            if (currentSub == nullptr || currentSubName != item.submenu ||
                currentSub->parent() != top) {
                currentSub = top->addMenu(u8(item.submenu));
                currentSub->setObjectName(q("菜单_") + u8(item.submenu));
                currentSubName = item.submenu;
            }
            parentMenu = currentSub;
        }
        QAction* action = parentMenu->addAction(u8(item.category));
        action->setObjectName(q("菜单_") + u8(item.category));
        // Table and category are converted once and captured by value, so each action keeps its
        // own pair.
        connect(action, &QAction::triggered, this,
                [this, table = u8(item.table), category = u8(item.category)] {
                    openArticleCategory(table, category);
                });
    }

    QMenu* help = menuBar()->addMenu(q("帮助[&H]"));
    help->setObjectName(q("帮助"));
    // Nothing is connected to this action here; SkinMenu, built in the constructor, finds it by
    // its object name.
    QAction* skin = help->addAction(q("更换皮肤"));
    skin->setObjectName(q("菜单_更换皮肤"));
    QAction* manual = help->addAction(q("使用帮助"));
    manual->setObjectName(q("菜单_使用帮助"));
    connect(manual, &QAction::triggered, this, &MainWindow::openUserManual);
    help->addSeparator();
    QAction* about = help->addAction(q("关于软件"));
    about->setObjectName(q("菜单_关于软件"));
    connect(about, &QAction::triggered, this, &MainWindow::openAboutWindow);
}

void MainWindow::buildToolbar() {
    toolbar_ = named(new QToolBar(q("工具条")), "工具条1");
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->setIconSize(QSize(32, 32));
    struct Tool {
        const char* text;
        const char* glyph;
        QColor colour;
    };
    const Tool tools[] = {
        {"模式选择", "起", QColor(0xd9, 0x6b, 0x3f)}, {"生辰八字", "八", QColor(0x8a, 0x5a, 0x2b)},
        {"姓名评分", "评", QColor(0xd9, 0x3f, 0x3f)}, {"起名记录", "录", QColor(0x2f, 0x9e, 0x6e)},
        {"新华字典", "字", QColor(0x3a, 0x7b, 0xd5)},
    };
    // Five passes, one for each entry of tools.
    for (int i = 0; i < 5; ++i) {
        if (i > 0) {
            toolbar_->addSeparator();
        }
        QAction* action =
            toolbar_->addAction(badgeIcon(q(tools[i].glyph), tools[i].colour), q(tools[i].text));
        action->setObjectName(q("工具_") + q(tools[i].text));
        connect(action, &QAction::triggered, this,
                [this, index = i * 2] { selectToolbarButton(index); });
        if (i == 0) {
            generationWidgets_.modeTool = action;
        }
    }
    addToolBar(Qt::TopToolBarArea, toolbar_);
}

void MainWindow::buildStatusBar() {
    QStatusBar* bar = named(new QStatusBar, "状态条1");
    statusImage_ = named(new QLabel, "状态条1_图片");
    statusText_ = named(new QLabel, "状态条1_提示");
    bar->addWidget(statusImage_);
    bar->addWidget(statusText_, 1);
    setStatusBar(bar);
}

void MainWindow::setModeHint(int imageIndex, const QString& text) {
    statusImage_->setPixmap(modeStatusPixmap(imageIndex));
    // The index is also stored as a dynamic property, so the image currently shown can be read
    // back from the label.
    statusImage_->setProperty("imageIndex", imageIndex);
    statusText_->setText(text);
}

void MainWindow::selectToolbarButton(int index) {
    // index is a toolbar code: 0 goes to page 0, 2 to the birth chart at 6, 4 to scoring at 7 and
    // 6 to records at 8. Code 8 opens the dictionary without changing page, and any other value
    // does nothing.
    switch (index) {
        case 0:
            pages_->setCurrentIndex(0);
            break;
        case 2:
            // The chart page is prepared before it becomes current.
            birthChart_->prepare();
            pages_->setCurrentIndex(6);
            break;
        case 4:
            // Each visit refills the scoring pickers and copies the main surname into the scoring
            // surname box, replacing whatever was typed there.
            prepareScoringPage();
            pages_->setCurrentIndex(7);
            break;
        case 6:
            pages_->setCurrentIndex(8);
            break;
        case 8:
            openDictionaryWindow();
            break;
        default:
            break;
    }
}

void MainWindow::showPage(int index) {
    // index here is a page index. Pages 6 and 7 go through selectToolbarButton so that their
    // preparation runs; any other page is simply shown.
    switch (index) {
        case 2:
            // A start without a surname would only ask for one.
            if (!surname_->text().isEmpty()) {
                // With a surname typed, this checks the poetry radio and clicks the main start
                // button, starting a poetry run before page 2 is shown.
                generationWidgets_.modes[GenerationMode::Poetry].radio->setChecked(true);
                generationWidgets_.startButton->click();
            }
            pages_->setCurrentIndex(2);
            break;
        case 6:
            selectToolbarButton(2);
            break;
        case 7:
            selectToolbarButton(4);
            break;
        default:
            pages_->setCurrentIndex(index);
            break;
    }
}

// ---- pages ---------------------------------------------------------------------------------

QWidget* MainWindow::buildModePage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* info = named(new QGroupBox(q("宝宝信息：")), "分组框_宝宝信息");
    auto* grid = new QGridLayout(info);
    surname_ = named(new QLineEdit, "编辑框_姓氏");
    // Up to 4 characters, which leaves room for compound surnames.
    surname_->setMaxLength(4);
    surname_->setPlaceholderText(q("如：张 或 欧阳"));
    surname_->setFixedWidth(110);
    guardGbkInput(surname_);
    guardSurnameInput(surname_);
    gender_ = combo("组合框_性别");
    gender_->addItems({q("男"), q("女")});
    nameLength_ = combo("组合框_名字个数");
    nameLength_->addItems({q("一字"), q("二字")});
    auto* generationLabel = named(new QLabel(q("▽")), "标签_设置辈份");
    generationWidgets_.surname = surname_;
    generationWidgets_.sex = gender_;
    generationWidgets_.nameLength = nameLength_;
    generationWidgets_.generationLabel = generationLabel;
    generationLabel->setToolTip(q("设置辈份"));
    generationLabel->setStyleSheet(QStringLiteral("color: rgb(96,96,96);"));
    // The five date pickers start empty; fillMainDatePickers fills them in create.
    year_ = combo("组合框_年份");
    month_ = combo("组合框_月份");
    day_ = combo("组合框_日子");
    hour_ = combo("组合框_时间");
    minute_ = combo("组合框_分钟");

    grid->addWidget(new QLabel(q("姓氏：")), 0, 0);
    grid->addWidget(surname_, 0, 1);
    grid->addWidget(new QLabel(q("性别：")), 0, 2);
    grid->addWidget(gender_, 0, 3);
    grid->addWidget(new QLabel(q("名字个数：")), 0, 4);
    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(nameLength_);
    lengthRow->addWidget(generationLabel);
    grid->addLayout(lengthRow, 0, 5);
    // Column 6 takes all the spare width, so columns 0 to 5 keep their natural sizes.
    grid->setColumnStretch(6, 1);
    grid->addWidget(new QLabel(q("出生时间：")), 1, 0);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(year_);
    dateRow->addWidget(new QLabel(q("年")));
    dateRow->addWidget(month_);
    dateRow->addWidget(new QLabel(q("月")));
    dateRow->addWidget(day_);
    dateRow->addWidget(new QLabel(q("日")));
    dateRow->addWidget(hour_);
    dateRow->addWidget(new QLabel(q("时")));
    dateRow->addWidget(minute_);
    dateRow->addWidget(new QLabel(q("分")));
    dateRow->addStretch(1);
    // The date row spans columns 1 to 6 of the second grid row.
    grid->addLayout(dateRow, 1, 1, 1, 6);
    layout->addWidget(info);

    auto* intro = named(new QLabel, "标签_软件介绍");
    intro->setWordWrap(true);
    intro->setTextFormat(Qt::RichText);
    intro->setText(
        q("<p style='line-height:140%'>输入宝宝的姓氏、性别和名字个数，再选一种起名模式，点击"
          "“开始起名”即可。软件按康熙字典笔画计算天格、人格、地格、总格、外格五格，结合三才配置与"
          "八十一数理给每个名字打分，双击名字可查看详细解释，看过的名字会自动保存在“起名记录”里。"
          "出生时间用于“生辰八字”页查看四柱、五行和纳音。</p>"));
    layout->addWidget(intro);

    auto* modes = named(new QGroupBox(q("请选择起名模式:")), "分组框_起名模式");
    auto* modeLayout = new QHBoxLayout(modes);
    // Parented to the window and exclusive by default, so only one mode radio is checked at a
    // time.
    auto* group = new QButtonGroup(this);
    for (const ModeRadio& m : kModeRadios) {
        auto* radio = named(new QRadioButton(q(m.caption)), m.objectName);
        generationWidgets_.modes[m.mode].radio = radio;
        group->addButton(radio);
        modeLayout->addWidget(radio);
        // Image index and hint are captured by value, so each radio shows its own badge and text
        // when clicked.
        connect(radio, &QRadioButton::clicked, this,
                [this, image = m.imageIndex, hint = q(m.hint)] { setModeHint(image, hint); });
    }
    group->buttons().first()->setChecked(true);  // the classic mode, as the status bar says
    layout->addWidget(modes);

    // Our name screen: on, every list keeps to common characters and leaves out names with an
    // unfortunate reading; off, lists are the plain ones and show their warnings.
    auto* screenRow = new QHBoxLayout;
    screenNames_ = named(new QCheckBox(q("过滤生僻字和不雅谐音")), "复选框_过滤生僻字和不雅谐音");
    // Checked here, but applySettings overwrites this with the saved state.
    screenNames_->setChecked(true);
    screenNames_->setToolTip(
        q("勾选时，名单只用常用字，去掉不雅谐音、字义不佳和不合性别的字，同分名字轮换首字；"
          "不勾选时名单不做筛选，有问题的名字在“提示”一栏说明原因。"));
    screenRow->addWidget(screenNames_);
    screenRow->addSpacing(24);
    screenRow->addWidget(new QLabel(q("避用字：")));
    avoidedChars_ = named(new QLineEdit, "编辑框_避用字");
    guardGbkInput(avoidedChars_);
    avoidedChars_->setPlaceholderText(q("不想用的字，如长辈名字里的字"));
    avoidedChars_->setToolTip(q("这里的字在任何起名模式里都不会出现"));
    screenRow->addWidget(avoidedChars_, 1);
    layout->addLayout(screenRow);

    generationWidgets_.screenNames = screenNames_;
    generationWidgets_.avoidedCharacters = avoidedChars_;
    auto* start = button("按钮_起名", "开始起名");
    generationWidgets_.startButton = start;
    start->setMinimumSize(140, 40);
    start->setDefault(true);
    // The start button alone on its row, pushed to the left.
    layout->addLayout(row({start}));
    layout->addStretch(1);
    return page;
}

QTableView* MainWindow::makeResultList(const QString& objectName, ResultTableModel* model) {
    auto* view = new QTableView;
    view->setObjectName(objectName);
    // Every list made here shows the same badge at the start of its rows.
    model->setRowIcon(resultRowIcon());
    view->setModel(model);
    // Double clicking any cell opens a report for the view's current row.
    connect(view, &QTableView::doubleClicked, this, [this, view] { openNameReport(view); });
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A single selected row is what openNameReport and deleteSelectedRecord read.
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    ResultTableModel::applyColumnWidths(view);
    return view;
}

QWidget* MainWindow::buildHighScorePage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    GenerationWidgets::Mode& mode = generationWidgets_.modes[GenerationMode::HighScore];
    mode.list = new ResultTableModel(page);
    layout->addWidget(makeResultList(q("超级列表框_高分起名"), mode.list), 1);
    mode.pause = button("按钮_高分暂停", "暂停");
    // Pause starts disabled; there is nothing to pause before a run.
    mode.pause->setEnabled(false);
    mode.start = button("按钮_再生成一次", "不满意?再生成一次");
    mode.exportButton = button("按钮_高分导出", "导出列表");
    layout->addLayout(row({mode.pause, mode.start, mode.exportButton}));
    return page;
}

QWidget* MainWindow::buildPoetryPage() {
    GenerationWidgets::Mode& mode = generationWidgets_.modes[GenerationMode::Poetry];
    // Parented to the window rather than to a page, because the view is made before the PoetryPage
    // that takes it.
    mode.list = new ResultTableModel(this);
    QTableView* results = makeResultList(q("超级列表框_诗名列表"), mode.list);
    auto* page = new PoetryPage(context_.database, context_.paths, results);
    mode.start = page->startButton();
    generationWidgets_.poetry = page;
    // The picker shows variant characters in their standard form while the screen is on.
    page->setStandardForms([this]() -> std::shared_ptr<const NameScreen> {
        // The checkbox is read at each call. nullptr, meaning no screen, is returned whenever it
        // is off.
        return screenNames_ != nullptr && screenNames_->isChecked() ? screenSource_->get()
                                                                    : nullptr;
    });
    return page;
}

QWidget* MainWindow::buildCombinationPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* box = named(new QGroupBox(q("请在此处输入要组合的字")), "分组框_组合的字");
    combinationChars_ =
        named(new QLineEdit(q("圣诚杰泽鹤航轩辉皓君豪博楷国益佑天南泰宇")), "编辑框_组合的字");
    // applySettings replaces the default characters with the saved text.
    guardGbkInput(combinationChars_);
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->addWidget(combinationChars_, 1);
    GenerationWidgets::Mode& mode = generationWidgets_.modes[GenerationMode::Combination];
    mode.start = button("按钮_组合起名", "生成");
    mode.list = new ResultTableModel(page);
    generationWidgets_.combinationText = combinationChars_;
    boxLayout->addWidget(mode.start);
    layout->addWidget(box);
    layout->addWidget(makeResultList(q("超级列表框_组合列表"), mode.list), 1);
    return page;
}

QWidget* MainWindow::buildNicknamePage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* styles = new QHBoxLayout;
    styles->addWidget(new QLabel(q("小名样式:")));
    auto* group = new QButtonGroup(page);
    const std::pair<const char*, NicknameStyle> nicknameStyles[] = {
        {"AA型", NicknameStyle::DoubleA},
        {"小A型", NicknameStyle::XiaoA},
        {"A儿型", NicknameStyle::AEr},
        {"阿A型", NicknameStyle::AhA}};
    for (const auto& [style, value] : nicknameStyles) {
        auto* radio = new QRadioButton(q(style));
        radio->setObjectName(q("单选框_") + q(style));
        generationWidgets_.nicknameStyles[value] = radio;
        group->addButton(radio);
        styles->addWidget(radio);
    }
    group->buttons().first()->setChecked(true);
    GenerationWidgets::Mode& mode = generationWidgets_.modes[GenerationMode::Nickname];
    mode.start = button("按钮_起小名", "生成");
    mode.list = new ResultTableModel(page);
    styles->addWidget(mode.start);
    styles->addStretch(1);
    layout->addLayout(styles);
    layout->addWidget(makeResultList(q("超级列表框_小名列表"), mode.list), 1);
    return page;
}

QWidget* MainWindow::buildEnglishPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* surname = named(new QLineEdit, "编辑框_英文姓氏");
    englishName_ = named(new QLineEdit, "编辑框_英文名字");
    generationWidgets_.englishSurname = surname;
    generationWidgets_.englishGivenName = englishName_;
    guardGbkInput(surname);
    guardGbkInput(englishName_);
    surname->setFixedWidth(90);
    englishName_->setFixedWidth(90);
    auto* inputs = new QHBoxLayout;
    inputs->addWidget(new QLabel(q("姓氏:")));
    inputs->addWidget(surname);
    inputs->addWidget(new QLabel(q("名字:")));
    inputs->addWidget(englishName_);
    inputs->addSpacing(16);
    inputs->addWidget(new QLabel(q("性别设置:")));
    auto* group = new QButtonGroup(page);
    // Only 女性化 and 中性化 are recorded. 男性化, the first button and checked by default, is the state in
    // which neither recorded radio is checked.
    for (const char* name : {"男性化", "女性化", "中性化"}) {
        auto* radio = new QRadioButton(q(name));
        radio->setObjectName(q("单选框_") + q(name));
        group->addButton(radio);
        inputs->addWidget(radio);
        if (q(name) == q("女性化")) {
            generationWidgets_.feminine = radio;
        } else if (q(name) == q("中性化")) {
            generationWidgets_.neutral = radio;
        }
    }
    group->buttons().first()->setChecked(true);
    inputs->addSpacing(16);
    inputs->addWidget(new QLabel(q("名字长度:")));
    auto* shortest = combo("组合框_日子1");
    auto* longest = combo("组合框_时间1");
    // Both pickers list 3 to 6. The shortest starts at index 0, which is 3, and the longest at
    // index 3, which is 6, so the default range is 3 to 6.
    fillNumbers(shortest, 3, 6, 0);
    fillNumbers(longest, 3, 6, 3);
    inputs->addWidget(shortest);
    inputs->addWidget(new QLabel(q("-")));
    inputs->addWidget(longest);
    generationWidgets_.modes[GenerationMode::English].start = button("按钮_英文起名", "生成");
    inputs->addWidget(generationWidgets_.modes[GenerationMode::English].start);
    inputs->addStretch(1);
    layout->addLayout(inputs);
    auto* box = new QGroupBox(q("姓名列表(双击英文名字可以自动朗读)"));
    auto* boxLayout = new QVBoxLayout(box);
    auto* view = new QTableView;
    view->setObjectName(q("超级列表框_英文列表"));
    auto* model = new EnglishNameModel(page);
    generationWidgets_.englishModel = model;
    model->setRowIcon(resultRowIcon());
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    EnglishNameModel::applyColumnWidths(view);
    boxLayout->addWidget(view);
    layout->addWidget(box, 1);
    // The speaker's status messages replace the status bar text.
    englishSpeaker_ = new EnglishNameSpeaker(this);
    connect(englishSpeaker_, &EnglishNameSpeaker::status, this,
            [this](const QString& text) { statusText_->setText(text); });
    // On this list a double click speaks the name instead of opening a report.
    connect(view, &QTableView::doubleClicked, this, [this, view] { speakEnglishName(view); });
    return page;
}

// The current row's English name, said aloud; nothing without a current row.
void MainWindow::speakEnglishName(QTableView* view) {
    // The Name column of the current row is read, whichever cell was clicked. An empty name is not
    // spoken.
    const QModelIndex current = view->currentIndex();
    if (!current.isValid()) {
        return;
    }
    const QString name =
        view->model()->index(current.row(), EnglishNameRow::Name).data().toString();
    if (!name.isEmpty()) {
        englishSpeaker_->speak(name);
    }
}

QWidget* MainWindow::buildScoringPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    scoringSurname_ = named(new QLineEdit, "编辑框_评分姓氏");
    scoringName_ = named(new QLineEdit, "编辑框_评分名字");
    guardGbkInput(scoringSurname_);
    guardSurnameInput(scoringSurname_);
    guardGbkInput(scoringName_);
    scoringSurname_->setFixedWidth(80);
    scoringName_->setFixedWidth(80);
    auto* inputs = new QHBoxLayout;
    inputs->addWidget(new QLabel(q("姓氏:")));
    inputs->addWidget(scoringSurname_);
    inputs->addWidget(new QLabel(q("名字:")));
    inputs->addWidget(scoringName_);
    inputs->addSpacing(12);
    inputs->addWidget(new QLabel(q("出生日期:")));
    // These five pickers are not kept in members; prepareScoringPage finds them again by these
    // object names.
    const std::pair<const char*, const char*> parts[] = {{"组合框_评分年份", "年"},
                                                         {"组合框_评分月份", "月"},
                                                         {"组合框_评分日子", "日"},
                                                         {"组合框_评分时间", "时"},
                                                         {"组合框_评分分钟", "分"}};
    for (const auto& [name, unit] : parts) {
        inputs->addWidget(combo(name));
        inputs->addWidget(new QLabel(q(unit)));
    }
    auto* score = button("按钮_评分", "评分");
    // The 评分 button scores the two boxes and appends a row to the list below.
    connect(score, &QPushButton::clicked, this, &MainWindow::scoreTypedName);
    inputs->addWidget(score);
    inputs->addStretch(1);
    layout->addLayout(inputs);
    auto* box = new QGroupBox(q("姓名列表(双击姓名可查看详细解释)"));
    auto* boxLayout = new QVBoxLayout(box);
    scoring_ = new ResultTableModel(page);
    // Scoring rows hold surname and given name on two lines, so the rows are heightened to match.
    scoringView_ = makeResultList(q("超级列表框_评分列表"), scoring_);
    showTwoLineNames(scoringView_);
    boxLayout->addWidget(scoringView_);
    layout->addWidget(box, 1);
    return page;
}

QWidget* MainWindow::buildRecordsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* box = new QGroupBox(q("姓名列表(双击姓名可查看详细解释,右键点击姓名可以删除不要的记录)"));
    auto* boxLayout = new QVBoxLayout(box);
    records_ = new ResultTableModel(page);
    recordsView_ = makeResultList(q("超级列表框_记录列表"), records_);
    // Column 1 holds surname and given name on two lines.
    showTwoLineNames(recordsView_);
    // The view emits customContextMenuRequested with a position in viewport coordinates, which is
    // mapped to global coordinates for the popup.
    recordsView_->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(recordsView_);
    menu->setObjectName(q("记录列表菜单"));
    QAction* remove = menu->addAction(q("删除记录"));
    remove->setObjectName(q("菜单_删除记录"));
    // Deletes the selected row, not necessarily the row under the pointer.
    connect(remove, &QAction::triggered, this, &MainWindow::deleteSelectedRecord);
    connect(recordsView_, &QTableView::customContextMenuRequested, this,
            [this, menu](const QPoint& pos) {
                menu->popup(recordsView_->viewport()->mapToGlobal(pos));
            });
    boxLayout->addWidget(recordsView_);
    layout->addWidget(box);
    return page;
}

QWidget* MainWindow::buildSuperAuspiciousPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* filters = named(new QGroupBox(q("请设置五行筛选条件")), "分组框_五行筛选");
    auto* grid = new QGridLayout(filters);
    // Rows 0 and 1 restrict one given-name character each, rows 2 and 3 both of them.
    const std::pair<const char*, const char*> rows[] = {
        {"选择框_第二个字五行限定", "第二个字五行限定"},
        {"选择框_第三个字五行限定", "第三个字五行限定"},
        {"选择框_所有字必带五行", "所有字必须带五行(含姓)"},
        {"选择框_所有字不能带五行", "所有字不能带五行(含姓)"}};
    const char* const elements[] = {"金", "木", "水", "火", "土"};
    // Four rows of a header and five element boxes. filterElements is indexed [row][element], in
    // the order 金木水火土.
    for (int r = 0; r < 4; ++r) {
        auto* header = named(new QCheckBox(q(rows[r].second)), rows[r].first);
        generationWidgets_.filterHeaders[static_cast<size_t>(r)] = header;
        // The page starts with "all characters must have" every element.
        header->setChecked(r == 2);
        grid->addWidget(header, r, 0);
        for (int e = 0; e < 5; ++e) {
            auto* element = new QCheckBox(q(elements[e]));
            // Row number and element together make each of the 20 names unique, for example
            // 选择框_金2.
            element->setObjectName(q("选择框_") + q(elements[e]) + QString::number(r));
            generationWidgets_.filterElements[static_cast<size_t>(r)][static_cast<size_t>(e)] =
                element;
            element->setChecked(r == 2);
            // Only row 2's element boxes start enabled and checked; rows 0, 1 and 3 start disabled
            // and clear.
            element->setEnabled(r == 2);
            grid->addWidget(element, r, e + 1);
        }
    }
    grid->setColumnStretch(6, 1);
    auto* principle = named(new QGroupBox(q("超“吉”筛选原理")), "分组框_超吉筛选原理");
    auto* explain = named(new QLabel, "标签_超吉筛选原理");
    explain->setWordWrap(true);
    explain->setText(
        q("名字里缺少的五行，选择对应的五行，就可以进行后天补救。五格是根据姓名的康熙笔画数计算出来"
          "的，然后再对照81灵动数，查看吉凶。三才是按数字对应五行属性计算的，再对照三才凶吉表，查看"
          "吉凶。所以筛选时，选择吉祥的参照，就能获得五格，三才超“吉”的名字。由于姓是固定的，天格也"
          "是固定的，所以天格为凶时无法得到100分！"));
    (new QVBoxLayout(principle))->addWidget(explain);
    auto* top = new QHBoxLayout;
    top->addWidget(filters, 3);
    top->addWidget(principle, 2);
    layout->addLayout(top);
    GenerationWidgets::Mode& mode = generationWidgets_.modes[GenerationMode::SuperAuspicious];
    mode.list = new ResultTableModel(page);
    layout->addWidget(makeResultList(q("超级列表框_超吉起名"), mode.list), 1);
    mode.start = button("按钮_超吉生成", "生成");
    mode.pause = button("按钮_超吉暂停", "暂停");
    // Pause starts disabled; there is nothing to pause before a run.
    mode.pause->setEnabled(false);
    mode.exportButton = button("按钮_超吉导出", "导出");
    layout->addLayout(row({mode.start, mode.pause, mode.exportButton}));
    return page;
}

// Names from the books: the collections to read, the page's button and the list with 出处.
QWidget* MainWindow::buildBooksPage() {
    GenerationWidgets::Mode& mode = generationWidgets_.modes[GenerationMode::Books];
    // Parented to the window, because the list view is made before the BooksPage that holds it.
    auto* list = new BooksResultModel(this);
    mode.list = list;
    auto* page = new BooksPage(makeResultList(q("超级列表框_典籍起名"), list));
    // The books mode starts from the page's own button.
    mode.start = page->startButton();
    generationWidgets_.books = page;
    return page;
}

QWidget* MainWindow::buildClassicPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* text = named(new QPlainTextEdit, "编辑框_经典名字");
    // The classic mode writes plain text, not rows, so no name report opens from this page.
    text->setReadOnly(true);
    layout->addWidget(text, 1);
    generationWidgets_.classicView = text;
    GenerationWidgets::Mode& mode = generationWidgets_.modes[GenerationMode::Classic];
    mode.start = button("按钮_经典生成", "不满意?再生成一次");
    mode.exportButton = button("按钮_经典导出", "导出");
    layout->addLayout(row({mode.start, mode.exportButton}));
    return page;
}

// ---- preparation of pages ------------------------------------------------------------------

void MainWindow::fillMainDatePickers() {
    // Every run starts at 1 January 2013, 0:00, whatever today is.
    fillNumbers(year_, 1970, 2030, kStartYearIndex);
    fillNumbers(month_, 1, 12, 0);
    // The day picker always lists 1 to 31, whatever the month.
    fillNumbers(day_, 1, 31, 0);
    fillNumbers(hour_, 0, 23, 0);
    fillNumbers(minute_, 0, 59, 0);
}

void MainWindow::prepareScoringPage() {
    // A findChild lookup below that returns nullptr would be passed straight to fillNumbers, so
    // these names must match the ones in buildScoringPage.
    scoringSurname_->setText(surname_->text());
    fillNumbers(findChild<QComboBox*>(q("组合框_评分年份")), 1970, 2030, kStartYearIndex);
    fillNumbers(findChild<QComboBox*>(q("组合框_评分月份")), 1, 12, 0);
    fillNumbers(findChild<QComboBox*>(q("组合框_评分日子")), 1, 31, 0);
    fillNumbers(findChild<QComboBox*>(q("组合框_评分时间")), 0, 23, 0);
    fillNumbers(findChild<QComboBox*>(q("组合框_评分分钟")), 0, 59, 0);
}

// ---- settings ------------------------------------------------------------------------------

void MainWindow::applySettings() {
    // Built from the same two paths as in saveSettings.
    const SettingsFile file(context_.paths.settingsFile(), context_.paths.shippedSettingsFile());
    const Settings s = file.read();
    // A box shows what it can of its saved text: the valid characters of a damaged value, up
    // to the box's length. The saved bytes are kept for the next save while the box is left
    // as it came up, so a start and a close never lose text.
    savedTexts_.clear();
    const auto restore = [this](QLineEdit* box, const std::string& saved) {
        QString text = fromGbkKeepingValid(saved);
        if (box == surname_) {
            // No surname holds a blank (the full-width one included), ';' or '|'.
            text.removeIf([](QChar c) { return c.isSpace() || c == u';' || c == u'|'; });
        } else if (box == scoringName_) {
            text = text.trimmed();
        }
        box->setText(text);
        // When the saved bytes hold something the box cannot show, such as a damaged character,
        // the text read back differs from the bytes. The triple is then kept, and saveSettings
        // writes the original bytes as long as the box still shows the same text.
        if (toGbkOrEmpty(box->text()) != saved) {
            savedTexts_.push_back({box, box->text(), saved});
        }
    };
    restore(surname_, s.surname);
    // The saved index goes straight to the picker.
    gender_->setCurrentIndex(s.genderIndex);
    nameLength_->setCurrentIndex(s.nameLengthIndex);
    restore(combinationChars_, s.combinationChars);
    restore(englishName_, s.englishName);
    restore(scoringName_, s.scoringName);
    // The saved names list is replaced by the stored rows.
    records_->setRows(s.records);
    screenNames_->setChecked(s.screenNames);
    // Not routed through restore, so the avoided characters are not tracked in savedTexts_;
    // saveSettings writes what the box shows.
    avoidedChars_->setText(fromGbk(s.avoidedCharacters));
    // The raw bytes are kept so the host is saved back unchanged.
    pronunciationHost_ = s.pronunciationHost;
    englishSpeaker_->setHost(fromGbk(s.pronunciationHost));
    applyBirthSettings(s);
}

void MainWindow::saveSettings() {
    const auto textOf = [this](QLineEdit* box) {
        for (const SavedText& saved : savedTexts_) {
            // The original bytes are returned only while the box still shows exactly the text it
            // came up with. Any edit makes the box's current text the value that is saved.
            if (saved.box == box && box->text() == saved.shown) {
                return saved.bytes;
            }
        }
        return toGbkOrEmpty(box->text());
    };
    Settings s;
    // A blank that slipped in around the surname never reaches the file.
    s.surname = TrimNameBlanks(toGbkOrEmpty(surname_->text()));
    s.genderIndex = gender_->currentIndex();
    s.nameLengthIndex = nameLength_->currentIndex();
    s.combinationChars = textOf(combinationChars_);
    s.englishName = textOf(englishName_);
    // Trimmed after textOf has chosen its value, so the kept original bytes are trimmed too.
    s.scoringName = TrimNameBlanks(textOf(scoringName_));
    s.records = records_->rows();
    s.screenNames = screenNames_->isChecked();
    s.avoidedCharacters = toGbkOrEmpty(avoidedChars_->text());
    s.pronunciationHost = pronunciationHost_;
    saveBirthSettings(s);
    // Called at logout or at the end: the terminal is the one place left to say it.
    const SettingsFile file(context_.paths.settingsFile(), context_.paths.shippedSettingsFile());
    if (!file.write(s)) {
        // qWarning prints to the terminal.
        qWarning("babyname: could not save the settings to %s", file.path().c_str());
    }
}

// The birth moment of the main page and the chart page's reckoning. The first chart was
// built on the pickers' start values; it is built again on the remembered moment.
void MainWindow::applyBirthSettings(const Settings& s) {
    QComboBox* const pickers[] = {year_, month_, day_, hour_, minute_};
    for (size_t i = 0; i < 5; ++i) {
        // Each value is looked up by its text. A value missing from the picker, such as the year
        // 1969, leaves the picker on its current entry.
        const int index = pickers[i]->findText(QString::number(s.birthMoment[i]));
        pickers[i]->setCurrentIndex(index >= 0 ? index : pickers[i]->currentIndex());
    }
    BirthChartPage::Reckoning r;
    r.trueSolarTime = s.trueSolarTime;
    r.birthplace = fromGbk(s.birthplace);
    r.longitude = s.birthLongitude;
    // A saved 0 means midnight and any other value means eleven; saveBirthSettings writes 23 for
    // the latter.
    r.dayChange = s.dayChangeHour == 0 ? DayChange::AtMidnight : DayChange::AtEleven;
    birthChart_->setReckoning(r);
    birthChart_->queryBirthChart();
}

void MainWindow::saveBirthSettings(Settings& s) const {
    QComboBox* const pickers[] = {year_, month_, day_, hour_, minute_};
    for (size_t i = 0; i < 5; ++i) {
        // A picker with no entry selected has empty text, which toInt turns into 0.
        s.birthMoment[i] = pickers[i]->currentText().toInt();
    }
    const BirthChartPage::Reckoning r = birthChart_->reckoning();
    s.trueSolarTime = r.trueSolarTime;
    s.birthplace = toGbkOrEmpty(r.birthplace);
    s.birthLongitude = r.longitude;
    s.dayChangeHour = r.dayChange == DayChange::AtMidnight ? 0 : 23;
}

void MainWindow::deleteSelectedRecord() {
    const QModelIndexList selected = recordsView_->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        return;
    }
    // Only the first selected row is used, which is the only one under single selection.
    const int r = selected.first().row();
    // A row with an empty name is left in place.
    if (records_->row(r)[ResultRow::Name].empty()) {
        return;
    }
    records_->removeRowAt(r);
    // Renumbered after the removal so the row numbers stay consecutive.
    records_->renumber();
}

// ---- reports, scoring and saved names ------------------------------------------------------

void MainWindow::showNotice(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, q("提示"), text, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("提示框"));
    // Modal: returns only once the box is dismissed.
    box.exec();
}

void MainWindow::openNameReport(QTableView* list) {
    const QModelIndex current = list->currentIndex();
    auto* model = qobject_cast<ResultTableModel*>(list->model());
    // Returns for a view whose model is not a ResultTableModel, or when there is no current row.
    if (!current.isValid() || model == nullptr) {
        return;
    }
    const ResultRow source = model->row(current.row());
    const NameSource& bookSource =
        source.sourceOrEmpty();  // books mode: the line the name comes from
    const std::string& nameText = source[ResultRow::Name];
    if (nameText.empty()) {
        return;
    }
    // Generated lists are split against the main surname box. The scoring and records lists hold
    // two-line names and are split on their line break.
    const bool fromResults = list != scoringView_ && list != recordsView_;
    NameParts name;
    if (fromResults) {
        name = SplitGeneratedName(nameText, toGbkOrEmpty(surname_->text()));
    } else if (const std::optional<NameParts> parts = SplitTwoLineName(nameText)) {
        name = *parts;
    }
    const std::string& surname = name.surname;
    const std::string& given = name.given;
    // The evaluation needs a character on each side: refuse instead of reporting nothing.
    if (SplitNameText(surname).empty()) {
        showNotice(q("请输入姓氏"));
        return;
    }
    if (SplitNameText(given).empty()) {
        showNotice(q("请输入名字"));
        return;
    }

    // The store is checked before the report is written and again after, as noted below.
    if (!confirmDataUsable(this, context_.store, context_.database)) {
        return;
    }
    const ProgramPaths& paths = context_.paths;
    NameEvaluation evaluation;
    const bool reportWritten =
        WriteNameReport(context_.database, paths, surname, given, evaluation, bookSource);
    if (!confirmDataUsable(this, context_.store, context_.database)) {
        return;  // a report of a damaged lookup would look right and be wrong
    }
    if (!reportWritten) {
        showNotice(q("无法写入报告文件：") + u8(paths.generatedFile("temp.html")));
        return;
    }
    const ReportPages pages = ReportPagesOf(name);
    std::vector<QString> characterFiles;
    QStringList titles;
    bool written = true;
    for (size_t i = 0; i < pages.characters.size(); ++i) {
        const auto& [character, file] = pages.characters[i];
        written =
            WriteCharacterPage(context_.database, paths, character, static_cast<int>(i) + 1) &&
            written;
        characterFiles.push_back(u8(paths.generatedFile(file)));
        titles << fromGbk(character);
    }
    written = WriteSurnamePage(context_.database, paths, surname) && written;
    // A failed character or surname page only warns; the report window still opens.
    if (!written) {
        showNotice(q("无法写入报告文件：") + u8(paths.generatedFile("")));
    }
    // The title is the name text with CRLF removed, so a two-line name reads as surname and given
    // name run together.
    auto* window = new ReportWindow(fromGbk(nameText).replace(q("\r\n"), QString()),
                                    u8(paths.generatedFile(pages.report)), characterFiles, titles,
                                    u8(paths.generatedFile(pages.surname)));
    connect(this, &MainWindow::shutdownFinished, window, &QWidget::close);
    window->show();
    emit reportOpened(window);
    // Only names opened from a generated list become records, and only when NewNameRecord yields
    // one.
    if (fromResults) {
        if (std::optional<ResultRow> record = NewNameRecord(records_->rows(), source, name)) {
            records_->appendRows({*record});
        }
    }
}

void MainWindow::scoreTypedName() {
    // Blanks around a name are dropped; a box of blanks only holds no character either.
    const std::string surname = TrimNameBlanks(toGbkOrEmpty(scoringSurname_->text()));
    const std::string given = TrimNameBlanks(toGbkOrEmpty(scoringName_->text()));
    if (SplitNameText(surname).empty()) {
        showNotice(q("请输入姓氏"));
        return;
    }
    if (SplitNameText(given).empty()) {
        showNotice(q("请输入名字"));
        return;
    }
    // A blank inside would count as a character of 0 strokes and spoil every grid.
    if (ContainsNameBlank(surname) || ContainsNameBlank(given)) {
        showNotice(q("姓氏和名字中间不能有空格"));
        return;
    }
    // The boxes are rewritten with the trimmed text that is actually scored.
    scoringSurname_->setText(fromGbk(surname));
    scoringName_->setText(fromGbk(given));
    if (!confirmDataUsable(this, context_.store, context_.database)) {
        return;
    }
    NameEvaluation evaluation;
    const bool reportWritten =
        WriteNameReport(context_.database, context_.paths, surname, given, evaluation);
    if (!confirmDataUsable(this, context_.store, context_.database)) {
        return;  // no row of zeros for a name the data could not answer
    }
    // An unwritten report only warns; the row is still added below.
    if (!reportWritten) {
        showNotice(q("无法写入报告文件：") + u8(context_.paths.generatedFile("temp.html")));
    }
    // The key is surname, CRLF, given name, the same two-line form used in the list. A name
    // already listed adds nothing.
    const std::string name = surname + "\r\n" + given;
    for (const ResultRow& r : scoring_->rows()) {
        if (r[ResultRow::Name] == name) {
            return;
        }
    }
    ResultRow row = ResultRowOf(evaluation, name);
    // The new row is numbered one past the current count: a fourth row gets 4.
    row[ResultRow::Number] = std::to_string(scoring_->rowCount() + 1);
    // Warnings are attached whenever the source yields a screen, without reading the screen
    // checkbox. The sex comes from the main page's picker.
    if (const std::shared_ptr<const NameScreen> screen = screenSource_->get()) {
        for (const ScreenWarning& w :
             screen->Warnings(surname, given, toGbkOrEmpty(gender_->currentText()))) {
            row.warnings.push_back(w.reason);
        }
    }
    scoring_->appendRows({row});
}

// ---- small windows -------------------------------------------------------------------------

void MainWindow::openUserManual() {
    const QString path = QString::fromStdString(context_.paths.userManual());
    if (!QFileInfo::exists(path)) {
        QMessageBox::warning(this, q("提示"), q("找不到使用帮助：") + path);
        return;
    }
    // Parented to the main window; manualOpened passes the new window on.
    auto* manual = new SingleReportWindow(path, this);
    manual->setObjectName(q("使用帮助窗口"));
    manual->setWindowTitle(q("使用帮助"));
    manual->show();
    emit manualOpened(manual);
}

ArticleWindow* MainWindow::articleWindow() const {
    return articleWindow_;
}

void MainWindow::openArticleCategory(const QString& table, const QString& category) {
    // Created on first use and reused afterwards, so every category opens in the same window.
    if (articleWindow_ == nullptr) {
        articleWindow_ = new ArticleWindow(context_.database, context_.paths, this);
        connect(this, &MainWindow::shutdownFinished, articleWindow_, &QWidget::close);
    }
    articleWindow_->OpenArticleCategory(table, category);
    articleWindow_->show();
    articleWindow_->raise();
}

void MainWindow::openAboutWindow() {
    // no owner: it lives on its own until closed
    auto* about = new AboutWindow(u8(context_.paths.settingsFile()));
    // Deleted when closed, since no owner would ever free it.
    about->setAttribute(Qt::WA_DeleteOnClose);
    connect(this, &MainWindow::shutdownFinished, about, &QWidget::close);
    about->show();
}

void MainWindow::openDictionaryWindow() {
    if (!confirmDataUsable(this, context_.store, context_.database)) {
        return;
    }
    // A modal dialog on the stack, destroyed as soon as exec returns.
    DictionaryWindow dictionary(context_.database, context_.paths, this);
    dictionary.exec();
}

}  // namespace bn
