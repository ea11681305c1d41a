#include "generation/generation_name_setting.h"

#include "text/gbk.h"

namespace bn {

const std::string& GenerationNameSetting::fixedCharacter() const {
    static const std::string none;
    switch (kind) {
        case Kind::Second:
            return secondCharacter;
        case Kind::Third:
            return thirdCharacter;
        case Kind::None:
            break;
    }
    return none;
}

GenerationNameDialogState OpenGenerationNameDialog(const GenerationNameSetting& current) {
    // The dialog is built anew each time, so its boxes show their initial texts again.
    GenerationNameDialogState dialog;
    dialog.checkedKind = current.kind;
    dialog.secondText = utf8ToGbkOrEmpty("志");
    dialog.thirdText = utf8ToGbkOrEmpty("强");
    return dialog;
}

std::optional<std::string> AcceptGenerationNameDialog(const GenerationNameDialogState& dialog,
                                                      GenerationNameSetting& setting) {
    // Both boxes share one message: the dialog has always asked for "the second character".
    static const std::string emptyMessage = utf8ToGbkOrEmpty("请输入所设定的第二个字");
    setting.kind = dialog.checkedKind;
    switch (dialog.checkedKind) {
        case GenerationNameSetting::Kind::Second:
            if (dialog.secondText.empty()) {
                return emptyMessage;
            }
            setting.secondCharacter = dialog.secondText;
            break;
        case GenerationNameSetting::Kind::Third:
            if (dialog.thirdText.empty()) {
                return emptyMessage;
            }
            setting.thirdCharacter = dialog.thirdText;
            break;
        case GenerationNameSetting::Kind::None:
            break;
    }
    return std::nullopt;
}

void CancelGenerationNameDialog(GenerationNameSetting& setting) {
    setting.kind = GenerationNameSetting::Kind::None;
}

LabelColour GenerationNameLabelColour(const GenerationNameSetting& setting) {
    return setting.kind == GenerationNameSetting::Kind::None ? LabelColour{96, 96, 96}
                                                             : LabelColour{255, 0, 0};
}

}  // namespace bn
