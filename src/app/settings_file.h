#pragma once

#include <array>
#include <string>
#include <vector>

#include "names/result_row.h"

namespace bn {

// The user's inputs and saved names as config.dat keeps them between runs (GBK texts).
struct Settings {
    std::string surname;             // 姓氏
    int genderIndex = 0;             // 性别: 0 男, 1 女
    int nameLengthIndex = 0;         // 名字个数: 0 一字, 1 二字
    std::string combinationChars;    // 组合的字
    std::string englishName;         // 英文名字
    std::string scoringName;         // 评分名字
    std::vector<ResultRow> records;  // 名字记录; column 1 is surname + "\r\n" + given name
    // Keys of ours beside the seven above.
    bool screenNames = true;  // 过滤生僻字和不雅谐音: 1 on (also when missing), 0 off
    std::string avoidedCharacters;  // 避用字: characters no name may use
    // 英文发音服务: scheme and host of the dictionary service that has English names read
    // aloud ("https://example.org"); empty, the default, speaks them offline.
    std::string pronunciationHost;
    // The birth moment of the main page and how the chart reckons it.
    std::array<int, 5> birthMoment = {2013, 1, 1, 0,
                                      0};  // 出生时间: year, month, day, hour, minute
    bool trueSolarTime = false;  // 真太阳时: 1 reckons the day and hour at the birthplace
    std::string birthplace;  // 出生地: "省/市区县" of the table, empty for a typed longitude
    double birthLongitude = 120;  // 出生地经度: degrees east
    int dayChangeHour = 23;       // 子时换日: 23, or 0 for the midnight rule
};

// config.dat: section "设置", read once when the main window is created and written once at
// shutdown. A missing file or key gives the defaults. The file is GBK; one saved as UTF-8
// (with or without a byte-order mark) is read as UTF-8 and written back as GBK.
class SettingsFile {
public:
    // `shippedPath`, when given, is read while `path` does not exist yet: the config.dat an
    // installer put beside a program whose own folder the user cannot write.
    explicit SettingsFile(std::string path, std::string shippedPath = {})
        : path_(std::move(path)), shippedPath_(std::move(shippedPath)) {}

    Settings read() const;
    // Writes every key, creating the file and its folder when needed; keeps any other
    // content.
    bool write(const Settings& settings) const;

    const std::string& path() const { return path_; }

private:
    // The file to read: path_, or the shipped copy while path_ does not exist.
    std::string source() const;

    std::string path_;
    std::string shippedPath_;
};

// Decimal text read as a number; text that is not a number reads as 0.
double settingsNumber(const std::string& text);

// The "名字记录" value: each record's columns 1..7 joined by ";" and closed by "|", with the
// line break "\r\n" stored as a blank. Any text round-trips: a ';', '|', blank, tab, line
// break or '\\' of a cell is stored as '\\' and a letter, and a lead byte without its
// partner as "\\x" and two hex digits. Decoding takes one pass over the value.
std::string encodeNameRecords(const std::vector<ResultRow>& records);
std::vector<ResultRow> decodeNameRecords(const std::string& value);

}  // namespace bn
