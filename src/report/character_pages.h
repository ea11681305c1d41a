#pragma once

#include <string>

namespace bn {

class ProgramPaths;
class SqliteDatabase;

// The page of one character ({汉字}, {拼音}, {简体笔划}, {部首}, {繁体笔划}, {基本解释},
// {详细解释}) and the page of a surname ({姓氏}, {姓氏起源}, {聚集地}, {历史名人}): GBK
// HTML templates declaring charset=gb2312.
const std::string& CharacterPageTemplate();
const std::string& SurnamePageTemplate();

// The character page filled from the character's row of LM_CNWord, values as the table
// holds them (no usability test). A character without a row shows itself and empty fields.
// The dictionary shows the same page for the text the user typed.
std::string CharacterPageHtml(SqliteDatabase& db, const std::string& character);

// Writes the character page to data/temp<pageNumber>.html; the page number is the
// character's place in the full name, 1 to 4. False when the file could not be written.
bool WriteCharacterPage(SqliteDatabase& db, const ProgramPaths& paths, const std::string& character,
                        int pageNumber);

// Writes the page of the surname (looked up whole, one or two characters as typed) to
// data/temp5.html. False when the file could not be written.
bool WriteSurnamePage(SqliteDatabase& db, const ProgramPaths& paths, const std::string& surname);

}  // namespace bn
