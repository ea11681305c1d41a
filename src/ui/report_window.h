#pragma once

#include <QMainWindow>
#include <QStringList>
#include <vector>

class QTabWidget;

namespace bn {

class HtmlView;

// LumoBaoBaoConten: the report of one name. Page 0 shows the main report, pages 1..4 one
// character each, page 5 the surname. Every page is read when the window opens, so a
// window keeps showing its own name while later reports rewrite the page files.
class ReportWindow : public QMainWindow {
    Q_OBJECT
public:
    // pageFiles: the main report, then one file per character, then the surname page;
    // characterTitles: the tab titles of the character pages.
    ReportWindow(const QString& nameText, const QString& reportFile,
                 const std::vector<QString>& characterFiles, const QStringList& characterTitles,
                 const QString& surnameFile, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    HtmlView* view(int page) const { return views_.at(static_cast<size_t>(page)); }

private:
    void printCurrentPage();

    QTabWidget* tabs_ = nullptr;
    std::vector<HtmlView*> views_;
};

// The same window with one page: the dictionary's character entry.
class SingleReportWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit SingleReportWindow(const QString& file, QWidget* parent = nullptr);
    HtmlView* view() const { return view_; }

private:
    HtmlView* view_ = nullptr;
};

}  // namespace bn
