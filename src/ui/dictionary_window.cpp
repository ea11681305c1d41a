#include "ui/dictionary_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/qt_text.h"

namespace bn {

DictionaryWindow::DictionaryWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LumoBaoBaoWord"));
    setWindowTitle(QStringLiteral("汉字查询"));
    setFixedSize(289, 109);
    move(50, 50);
    auto* label = new QLabel(QStringLiteral("请输入要查询的汉字:"), this);
    label->setObjectName(QStringLiteral("透明标签1"));
    label->setGeometry(10, 29, 136, 16);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("编辑框1"));
    edit->setGeometry(151, 27, 54, 20);
    guardGbkInput(edit);
    auto* query = new QPushButton(QStringLiteral("查询"), this);
    query->setObjectName(QStringLiteral("按钮_查询"));
    query->setGeometry(216, 23, 48, 30);
    // Off until the character page that shows the entry is part of the program.
    query->setEnabled(false);
    connect(query, &QPushButton::clicked, this,
            [this, edit] { emit lookUpRequested(edit->text()); });
}

}  // namespace bn
