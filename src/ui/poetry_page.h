#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/program_paths.h"
#include "reference/classics.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace bn {

class HtmlView;
class NameScreen;
class SqliteDatabase;
class TextListModel;

// Page "诗词起名": pick a poet and a poem (选取诗词), tick the poem's characters a name may
// use (诗词取名), and see the names made of them (生成名字).
class PoetryPage : public QWidget {
    Q_OBJECT
public:
    // `results` is the result list the poetry mode fills; the page puts it on its third tab.
    PoetryPage(SqliteDatabase& db, ProgramPaths paths, QWidget* results, QWidget* parent = nullptr);

    // Where the picker finds the standard forms of variant characters; a null screen (the
    // screen switched off) shows the characters as the poem writes them.
    void setStandardForms(std::function<std::shared_ptr<const NameScreen>()> source) {
        standardForms_ = std::move(source);
    }

    // Fills the poet list from the first poet and shows that poet's poems.
    void fillPoetList();
    // Our additions: the poets and their poems by popularity instead of by their number of
    // poems; and a search of every collection by title, poet or line, whose finds fill the
    // poem list until a poet is chosen again.
    void setOrderByPopularity(bool byPopularity);
    void search(const QString& text);
    // "使用此诗词": lays out the current poem's characters as boxes.
    void usePoem();
    // The captions of the ticked boxes in grid order: what the poetry mode forms names from.
    std::vector<std::string> tickedCharacters() const;
    // Shows the inner page of the result list (a poetry run has started).
    void showResults();

    // The three buttons of the picker.
    void tickAll();
    void invertTicks();
    void clearTicks();

    // "生成" under the picker, which the naming side binds to a poetry run.
    QPushButton* startButton() const { return startButton_; }

    int boxCount() const { return static_cast<int>(boxes_.size()); }
    QCheckBox* box(int i) const { return boxes_.at(static_cast<size_t>(i)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPoetPoems();
    void showPoem();
    // The current poem: the search find of the current row, or the poet's poem of that title.
    Poem currentPoem() const;
    QString currentHeading() const;
    QString currentPoet() const;
    QString currentTitle() const;

    SqliteDatabase& db_;
    ProgramPaths paths_;
    QPushButton* startButton_ = nullptr;
    std::function<std::shared_ptr<const NameScreen>()> standardForms_;
    QTabWidget* tabs_ = nullptr;
    TextListModel* poets_ = nullptr;
    TextListModel* poems_ = nullptr;
    QTableView* poetView_ = nullptr;
    QTableView* poemView_ = nullptr;
    HtmlView* poemPage_ = nullptr;
    QGroupBox* pickerGroup_ = nullptr;
    QWidget* grid_ = nullptr;
    QCheckBox* template_ = nullptr;
    std::vector<QCheckBox*> boxes_;
    int rowBeforePress_ = -1;
    QComboBox* order_ = nullptr;
    QLineEdit* search_ = nullptr;
    std::vector<PoemHit> hits_;  // the poem list's rows while it shows a search
    bool showingSearch_ = false;
};

}  // namespace bn
