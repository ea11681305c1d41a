#pragma once

#include <array>
#include <map>

#include "generation/generation_mode.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace bn {

class BooksPage;
class EnglishNameModel;
class PoetryPage;
class ResultTableModel;

// The controls of the naming side, handed by the main window, which builds them, to the
// generation controller, which binds them to the naming session.
struct GenerationWidgets {
    // One mode's radio button and, on its page, the list, the page's own start button, pause
    // and export (nullptr where the page has none).
    struct Mode {
        QRadioButton* radio = nullptr;
        ResultTableModel* list = nullptr;
        QPushButton* start = nullptr;
        QPushButton* pause = nullptr;
        QPushButton* exportButton = nullptr;
        int page = -1;  // its page of 高级选择夹1
    };
    std::map<GenerationMode, Mode> modes;

    QPushButton* startButton = nullptr;  // 按钮_起名
    QAction* modeTool = nullptr;         // 工具_模式选择
    QAction* modeMenu = nullptr;         // 菜单_模式选择
    QLineEdit* surname = nullptr;
    QComboBox* sex = nullptr;
    QComboBox* nameLength = nullptr;
    QLabel* generationLabel = nullptr;
    QCheckBox* screenNames = nullptr;
    QLineEdit* avoidedCharacters = nullptr;
    QPlainTextEdit* classicView = nullptr;
    PoetryPage* poetry = nullptr;
    BooksPage* books = nullptr;  // the collections of the books mode
    QLineEdit* combinationText = nullptr;
    std::map<NicknameStyle, QRadioButton*> nicknameStyles;
    QLineEdit* englishSurname = nullptr;
    QLineEdit* englishGivenName = nullptr;
    QRadioButton* feminine = nullptr;
    QRadioButton* neutral = nullptr;
    EnglishNameModel* englishModel = nullptr;
    // The element filter of the super-auspicious page: four row headers, five elements a row.
    std::array<QCheckBox*, 4> filterHeaders{};
    std::array<std::array<QCheckBox*, 5>, 4> filterElements{};
};

}  // namespace bn
