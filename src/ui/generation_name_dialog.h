#pragma once

#include <QDialog>

#include "generation/generation_name_setting.h"

class QLineEdit;
class QRadioButton;

namespace bn {

// "设置辈份": fixes the second or the third character of the full name. Created anew at each
// opening, so its boxes always start with 志 and 强.
class GenerationNameDialog : public QDialog {
    Q_OBJECT
public:
    GenerationNameDialog(GenerationNameSetting& setting, QWidget* parent = nullptr);

private:
    void confirm();
    void cancel();

    GenerationNameSetting& setting_;
    QRadioButton* none_ = nullptr;
    QRadioButton* second_ = nullptr;
    QRadioButton* third_ = nullptr;
    QLineEdit* secondText_ = nullptr;
    QLineEdit* thirdText_ = nullptr;
};

}  // namespace bn
