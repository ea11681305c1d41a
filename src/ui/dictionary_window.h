#pragma once

#include <QDialog>

#include "app/program_paths.h"

class QLineEdit;

namespace bn {

class SingleReportWindow;
class SqliteDatabase;

// LumoBaoBaoWord, "汉字查询": looks a character up in the character table and opens its
// entry, the character page of the name report, in a window of its own. The query window
// stays open for the next character.
class DictionaryWindow : public QDialog {
    Q_OBJECT
public:
    DictionaryWindow(SqliteDatabase& database, ProgramPaths paths, QWidget* parent = nullptr);

    // The click of "查询": the text of the box, exactly as typed.
    void LookUpCharacter();

signals:
    void entryOpened(SingleReportWindow* window);

private:
    SqliteDatabase& database_;
    ProgramPaths paths_;
    QLineEdit* edit_ = nullptr;
};

}  // namespace bn
