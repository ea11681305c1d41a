#pragma once

#include <QString>
#include <QWidget>

class QPrinter;

namespace bn {

class GbkTextBrowser;

// Shows the pages the program generates: local HTML files in GBK that declare charset=gb2312,
// styled with the subset of HTML and CSS that Qt's rich text understands. Relative links and
// images resolve from the page's folder, links to other local pages open in the view itself,
// and the view has no context menu.
class HtmlView : public QWidget {
    Q_OBJECT

public:
    explicit HtmlView(QWidget* parent = nullptr);

    // Shows the GBK file at path; reading it again when it is the page already shown, since
    // the report pages are rewritten under the same names. A missing or unreadable file
    // leaves the view empty and returns false.
    bool openFile(const QString& path);

    // Asks for a printer with the print dialog and prints the shown page.
    void printPage(QWidget* parent);
    // Prints the shown page on an already set-up printer.
    void printTo(QPrinter& printer);

    QString toPlainText() const;

private:
    GbkTextBrowser* browser_;
};

}  // namespace bn
