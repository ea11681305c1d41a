#include "ui/poetry_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "reference/poetry.h"
#include "screen/name_screen.h"
#include "ui/html_view.h"
#include "ui/qt_text.h"
#include "ui/text_list_model.h"

namespace bn {
namespace {

QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QTableView* listView(const char* objectName, TextListModel* model, int textWidth) {
    auto* view = new QTableView;
    view->setObjectName(q(objectName));
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
    view->setColumnWidth(0, 50);
    view->setColumnWidth(1, textWidth);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setFixedWidth(50 + textWidth + 24);
    return view;
}

QStringList fromGbkList(const std::vector<std::string>& texts) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& t : texts) {
        out << fromGbk(t);
    }
    return out;
}

QPushButton* pushButton(const char* objectName, const char* caption) {
    auto* b = new QPushButton(q(caption));
    b->setObjectName(q(objectName));
    return b;
}

}  // namespace

PoetryPage::PoetryPage(SqliteDatabase& db, ProgramPaths paths, QWidget* results, QWidget* parent)
    : QWidget(parent), db_(db), paths_(std::move(paths)) {
    setObjectName(q("诗词起名页"));
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget;
    tabs_->setObjectName(q("高级选择夹2"));
    layout->addWidget(tabs_);

    // 选取诗词: poets, their poems, the poem.
    auto* choose = new QWidget;
    auto* chooseLayout = new QVBoxLayout(choose);
    // Our additions above the lists: the order of the poets, and a search of all collections.
    auto* tools = new QHBoxLayout;
    order_ = new QComboBox;
    order_->setObjectName(q("组合框_诗人排序"));
    order_->addItems({q("按诗作多少排序"), q("按知名度排序")});
    search_ = new QLineEdit;
    search_->setObjectName(q("编辑框_诗词搜索"));
    search_->setPlaceholderText(q("标题、诗人或诗句，如“明月”"));
    auto* find = pushButton("按钮_诗词搜索", "搜索");
    tools->addWidget(order_);
    tools->addSpacing(12);
    tools->addWidget(search_, 1);
    tools->addWidget(find);
    chooseLayout->addLayout(tools);
    auto* lists = new QHBoxLayout;
    poets_ = new TextListModel(q("诗人"), this);
    poems_ = new TextListModel(q("诗词标题"), this);
    poetView_ = listView("超级列表框_诗人列表", poets_, 80);
    poemView_ = listView("超级列表框_诗词残", poems_, 160);
    poemPage_ = new HtmlView;
    poemPage_->setObjectName(q("网页浏览框1"));
    lists->addWidget(poetView_);
    lists->addWidget(poemView_);
    lists->addWidget(poemPage_, 1);
    chooseLayout->addLayout(lists, 1);
    auto* steps = new QHBoxLayout;
    for (const char* step : {"① 选择诗人", "② 选择诗词", "③ 使用本诗词,点击按钮"}) {
        auto* label = new QLabel(q(step));
        label->setProperty("hint", QStringLiteral("step"));  // coloured by the skin
        steps->addWidget(label);
        steps->addSpacing(12);
    }
    auto* use = pushButton("按钮2", "使用此诗词");
    steps->addWidget(use);
    steps->addStretch(1);
    chooseLayout->addLayout(steps);
    tabs_->addTab(choose, q("选取诗词"));

    // 诗词取名: the character boxes. A long poem's grid scrolls instead of running off the box.
    auto* pick = new QWidget;
    auto* pickLayout = new QHBoxLayout(pick);
    pickerGroup_ = new QGroupBox(q("请勾选要用来起名的字"));
    pickerGroup_->setObjectName(q("分组框_诗词字符"));
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(false);
    scroll->viewport()->setAutoFillBackground(false);
    grid_ = new QWidget;
    grid_->setObjectName(q("诗词字符网格"));
    scroll->setWidget(grid_);
    (new QVBoxLayout(pickerGroup_))->addWidget(scroll);
    // Every character box is made like this one; it is never shown itself.
    template_ = new QCheckBox(q("国"), this);
    template_->setObjectName(q("选择框1"));
    template_->setFixedSize(32, 16);
    template_->hide();
    pickLayout->addWidget(pickerGroup_, 1);
    auto* buttons = new QVBoxLayout;
    auto* all = pushButton("按钮3", "全选");
    auto* invert = pushButton("按钮6", "反选");
    auto* none = pushButton("按钮4", "全清");
    buttons->addWidget(all);
    buttons->addWidget(invert);
    buttons->addWidget(none);
    buttons->addStretch(1);
    startButton_ = pushButton("按钮_诗词起名", "生成");
    buttons->addWidget(startButton_);
    pickLayout->addLayout(buttons);
    tabs_->addTab(pick, q("诗词取名"));

    auto* resultsPage = new QWidget;
    (new QVBoxLayout(resultsPage))->addWidget(results);
    tabs_->addTab(resultsPage, q("生成名字"));

    // Clicks and keyboard moves alike keep the three views in step.
    connect(poetView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showPoetPoems(); });
    connect(poemView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showPoem(); });
    // A click on the row that is already current shows it afresh too (a poet's list from its
    // first poem again); a click on another row is served by the change above.
    for (QTableView* view : {poetView_, poemView_}) {
        view->viewport()->installEventFilter(this);
        connect(view, &QTableView::clicked, this, [this, view](const QModelIndex& index) {
            if (index.row() == rowBeforePress_) {
                view == poetView_ ? showPoetPoems() : showPoem();
            }
        });
    }
    connect(use, &QPushButton::clicked, this, &PoetryPage::usePoem);
    connect(order_, &QComboBox::currentIndexChanged, this,
            [this](int index) { setOrderByPopularity(index == 1); });
    const auto runSearch = [this] { search(search_->text()); };
    connect(find, &QPushButton::clicked, this, runSearch);
    connect(search_, &QLineEdit::returnPressed, this, runSearch);
    connect(all, &QPushButton::clicked, this, &PoetryPage::tickAll);
    connect(invert, &QPushButton::clicked, this, &PoetryPage::invertTicks);
    connect(none, &QPushButton::clicked, this, &PoetryPage::clearTicks);
}

bool PoetryPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const QTableView* view = watched == poetView_->viewport()   ? poetView_
                                 : watched == poemView_->viewport() ? poemView_
                                                                    : nullptr;
        if (view != nullptr) {
            rowBeforePress_ = view->currentIndex().row();
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString PoetryPage::currentPoet() const {
    const QModelIndex current = poetView_->currentIndex();
    return current.isValid() ? poets_->text(current.row()) : QString();
}

QString PoetryPage::currentTitle() const {
    const QModelIndex current = poemView_->currentIndex();
    return current.isValid() ? poems_->text(current.row()) : QString();
}

void PoetryPage::setOrderByPopularity(bool byPopularity) {
    if (order_->currentIndex() != (byPopularity ? 1 : 0)) {
        order_->setCurrentIndex(byPopularity ? 1 : 0);  // comes back here through the signal
        return;
    }
    if (poets_->rowCount() > 0) {
        fillPoetList();
    }
}

void PoetryPage::search(const QString& text) {
    if (search_->text() != text) {
        search_->setText(text);
    }
    const std::string gbk = toGbkOrEmpty(text.trimmed());
    if (gbk.empty()) {
        return;
    }
    constexpr size_t kShown = 500;
    hits_ = SearchPoems(db_, gbk, {}, kShown);
    showingSearch_ = true;
    QStringList rows;
    for (const PoemHit& h : hits_) {
        const std::string who = h.author.empty() ? h.collection : h.author;
        rows << fromGbk(h.title) + q("（") + fromGbk(who) + q("）");
    }
    poems_->setTexts(rows);
    tabs_->setCurrentIndex(0);
    if (poems_->rowCount() > 0) {
        poemView_->setCurrentIndex(poems_->index(0, 1));  // shows the best-known find
        poemView_->scrollToTop();
    }
}

void PoetryPage::fillPoetList() {
    const bool byPopularity = order_->currentIndex() == 1;
    poets_->setTexts(fromGbkList(byPopularity ? PoetNamesByPopularity(db_) : PoetNames(db_)));
    tabs_->setCurrentIndex(0);
    if (poets_->rowCount() > 0) {
        poetView_->setCurrentIndex(poets_->index(0, 1));  // shows the first poet's poems
        poetView_->scrollToTop();
    } else {
        poems_->setTexts({});
    }
}

void PoetryPage::showPoetPoems() {
    const QString poet = currentPoet();
    showingSearch_ = false;
    hits_.clear();
    const std::string gbkPoet = toGbkOrEmpty(poet);
    poems_->setTexts(poet.isEmpty() ? QStringList()
                     : order_->currentIndex() == 1
                         ? fromGbkList(PoemTitlesByPopularity(db_, gbkPoet))
                         : fromGbkList(PoemTitlesOf(db_, gbkPoet)));
    if (poems_->rowCount() > 0) {
        poemView_->setCurrentIndex(poems_->index(0, 1));  // shows the first poem
        poemView_->scrollToTop();
    }
}

Poem PoetryPage::currentPoem() const {
    const QModelIndex current = poemView_->currentIndex();
    if (!current.isValid()) {
        return {};
    }
    if (showingSearch_) {
        return static_cast<size_t>(current.row()) < hits_.size()
                   ? PoemOfHit(db_, hits_[static_cast<size_t>(current.row())])
                   : Poem{};
    }
    return PoemByTitle(db_, toGbkOrEmpty(currentTitle()), toGbkOrEmpty(currentPoet()));
}

void PoetryPage::showPoem() {
    const QString title = currentTitle();
    if (title.isEmpty()) {
        return;
    }
    const Poem poem = currentPoem();
    // A search find is headed by its own poet (or its collection); a poet's poem by the poet.
    const std::string heading = !showingSearch_       ? toGbkOrEmpty(currentPoet())
                                : poem.author.empty() ? poem.collection
                                                      : poem.author;
    const std::string shownTitle = showingSearch_ ? poem.title : toGbkOrEmpty(title);
    // Nothing is said when the page cannot be written: the view just stays as it was.
    if (WritePoemPage(paths_, heading, shownTitle, poem.text)) {
        poemPage_->openFile(QString::fromStdString(paths_.generatedFile("temp.html")));
    }
}

void PoetryPage::usePoem() {
    for (QCheckBox* b : boxes_) {
        delete b;
    }
    boxes_.clear();
    grid_->resize(0, 0);
    const QString title = currentTitle();
    if (title.isEmpty()) {
        QMessageBox box(QMessageBox::NoIcon, q("提示"), q("请选择一首诗词"), QMessageBox::Ok,
                        window());
        box.exec();
        return;
    }
    const Poem poem = currentPoem();
    const std::vector<PickerBox> picked = PickerBoxes(poem.text, poem.firstCharacters);
    const std::shared_ptr<const NameScreen> screen = standardForms_ ? standardForms_() : nullptr;
    int right = 0;
    int bottom = 0;
    for (size_t i = 0; i < picked.size(); ++i) {
        const std::string& written = picked[i].character;
        const std::string shown = screen ? screen->StandardForm(written) : written;
        auto* b = new QCheckBox(fromGbk(shown), grid_);
        if (shown != written) {
            b->setToolTip(q("诗中原作“") + fromGbk(written) + q("”"));
        }
        b->setChecked(picked[i].ticked);
        b->setEnabled(picked[i].tickable);
        const PickerPlace place = PickerBoxPlace(static_cast<int>(i) + 1);
        b->setGeometry(place.left, place.top, kPickerBoxWidth, kPickerBoxHeight);
        b->show();
        right = std::max(right, place.left + kPickerBoxWidth);
        bottom = std::max(bottom, place.top + kPickerBoxHeight);
        boxes_.push_back(b);
    }
    grid_->resize(right, bottom);
    tabs_->setCurrentIndex(1);
}

std::vector<std::string> PoetryPage::tickedCharacters() const {
    std::vector<std::string> out;
    for (const QCheckBox* b : boxes_) {
        if (b->isChecked() && b->isEnabled()) {
            out.push_back(toGbkOrEmpty(b->text()));
        }
    }
    return out;
}

void PoetryPage::showResults() {
    tabs_->setCurrentIndex(2);
}

// The marks of unreadable characters stay unticked whatever the buttons do.
void PoetryPage::tickAll() {
    for (QCheckBox* b : boxes_) {
        b->setChecked(b->isEnabled());
    }
}

void PoetryPage::invertTicks() {
    for (QCheckBox* b : boxes_) {
        b->setChecked(b->isEnabled() && !b->isChecked());
    }
}

void PoetryPage::clearTicks() {
    for (QCheckBox* b : boxes_) {
        b->setChecked(false);
    }
}

}  // namespace bn
