#include "ui/generation_name_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/qt_text.h"

namespace bn {
namespace {

QRadioButton* radio(const char* objectName, const char* text) {
    auto* r = new QRadioButton(QString::fromUtf8(text));
    r->setObjectName(QString::fromUtf8(objectName));
    return r;
}

QLineEdit* characterBox(const char* objectName, const std::string& gbk) {
    auto* e = new QLineEdit(fromGbk(gbk));
    e->setObjectName(QString::fromUtf8(objectName));
    e->setFixedWidth(48);
    e->setMaxLength(1);  // one character of the full name
    guardGbkInput(e);
    return e;
}

}  // namespace

GenerationNameDialog::GenerationNameDialog(GenerationNameSetting& setting, QWidget* parent)
    : QDialog(parent), setting_(setting) {
    setObjectName(QStringLiteral("设置辈份窗口"));
    setWindowTitle(QStringLiteral("设置辈份"));
    setFixedSize(498, 257);
    const GenerationNameDialogState state = OpenGenerationNameDialog(setting_);

    none_ = radio("单选框_不设置辈份", "不设置辈份");
    second_ = radio("单选框_设置第二个字", "第  二  个字设定为");
    third_ = radio("单选框_设置第三个字", "第  三  个字设定为");
    secondText_ = characterBox("编辑框_第二个字", state.secondText);
    thirdText_ = characterBox("编辑框_第三个字", state.thirdText);
    using Kind = GenerationNameSetting::Kind;
    (state.checkedKind == Kind::Second  ? second_
     : state.checkedKind == Kind::Third ? third_
                                        : none_)
        ->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    auto* advice = new QLabel(
        QStringLiteral("高分模式下建议不设置辈份,设置后生成名字较少,且很难取得高分名字"));
    advice->setProperty("hint", QStringLiteral("advice"));  // coloured by the skin
    layout->addWidget(advice);
    auto* grid = new QGridLayout;
    grid->addWidget(none_, 0, 0);
    grid->addWidget(second_, 1, 0);
    grid->addWidget(secondText_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("设定第二个字如李\"志\"强的\"志\"")), 1, 2);
    grid->addWidget(third_, 2, 0);
    grid->addWidget(thirdText_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("设定第二个字如李志\"强\"的\"强\"")), 2, 2);
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("确定"));
    ok->setObjectName(QStringLiteral("按钮_辈份确定"));
    ok->setDefault(true);
    auto* cancelButton = new QPushButton(QStringLiteral("取消"));
    cancelButton->setObjectName(QStringLiteral("按钮_辈份取消"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &GenerationNameDialog::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &GenerationNameDialog::cancel);
}

void GenerationNameDialog::confirm() {
    using Kind = GenerationNameSetting::Kind;
    GenerationNameDialogState state;
    state.checkedKind = second_->isChecked()  ? Kind::Second
                        : third_->isChecked() ? Kind::Third
                                              : Kind::None;
    // A blank is no character: it counts as an empty box.
    state.secondText = toGbkOrEmpty(secondText_->text().trimmed());
    state.thirdText = toGbkOrEmpty(thirdText_->text().trimmed());
    if (const auto message = AcceptGenerationNameDialog(state, setting_)) {
        QMessageBox::warning(this, QStringLiteral("提示"), fromGbk(*message));
        return;
    }
    accept();
}

void GenerationNameDialog::cancel() {
    CancelGenerationNameDialog(setting_);
    none_->setChecked(true);
    reject();
}

}  // namespace bn
