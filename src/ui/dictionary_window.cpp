#include "ui/dictionary_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "app/whole_file.h"
#include "report/character_pages.h"
#include "ui/qt_text.h"
#include "ui/report_window.h"

namespace bn {

DictionaryWindow::DictionaryWindow(SqliteDatabase& database, ProgramPaths paths, QWidget* parent)
    : QDialog(parent), database_(database), paths_(std::move(paths)) {
    setObjectName(QStringLiteral("LumoBaoBaoWord"));
    setWindowTitle(QStringLiteral("汉字查询"));
    setFixedSize(289, 109);
    move(50, 50);
    auto* label = new QLabel(QStringLiteral("请输入要查询的汉字:"), this);
    label->setObjectName(QStringLiteral("透明标签1"));
    label->setGeometry(10, 29, 136, 16);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("编辑框1"));
    edit_->setGeometry(151, 27, 54, 20);
    guardGbkInput(edit_);
    auto* query = new QPushButton(QStringLiteral("查询"), this);
    query->setObjectName(QStringLiteral("按钮_查询"));
    query->setGeometry(216, 23, 48, 30);
    query->setDefault(true);
    connect(query, &QPushButton::clicked, this, &DictionaryWindow::LookUpCharacter);
}

void DictionaryWindow::LookUpCharacter() {
    const QString typed = edit_->text();
    const std::string page = CharacterPageHtml(database_, toGbkOrEmpty(typed));
    const std::string file = paths_.generatedFile("temp.html");
    if (int error = 0; !WriteWholeFile(file, page, &error)) {
        QMessageBox::warning(this, QStringLiteral("提示"),
                             QStringLiteral("无法写入页面文件：") + u8(file) +
                                 QStringLiteral("（") + fromGbk(WriteFailureReason(error)) +
                                 QStringLiteral("）"));
        return;
    }
    auto* entry = new SingleReportWindow(u8(file), this);
    entry->setWindowTitle(QStringLiteral(" 汉字[ ") + typed + QStringLiteral(" ]的详细解释"));
    entry->show();
    emit entryOpened(entry);
}

}  // namespace bn
