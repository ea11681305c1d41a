#include "app/settings_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "app/ini_file.h"
#include "text/gbk.h"
#include "text/name_text.h"

namespace bn {
namespace {

struct Keys {
    std::string section = utf8ToGbkOrEmpty("设置");
    std::string surname = utf8ToGbkOrEmpty("姓氏");
    std::string gender = utf8ToGbkOrEmpty("性别");
    std::string nameLength = utf8ToGbkOrEmpty("名字个数");
    std::string combination = utf8ToGbkOrEmpty("组合的字");
    std::string english = utf8ToGbkOrEmpty("英文名字");
    std::string scoring = utf8ToGbkOrEmpty("评分名字");
    std::string records = utf8ToGbkOrEmpty("名字记录");
    std::string screen = utf8ToGbkOrEmpty("过滤生僻字和不雅谐音");
    std::string avoided = utf8ToGbkOrEmpty("避用字");
    std::string pronunciationHost = utf8ToGbkOrEmpty("英文发音服务");
    std::string birthMoment = utf8ToGbkOrEmpty("出生时间");
    std::string trueSolarTime = utf8ToGbkOrEmpty("真太阳时");
    std::string birthplace = utf8ToGbkOrEmpty("出生地");
    std::string birthLongitude = utf8ToGbkOrEmpty("出生地经度");
    std::string dayChange = utf8ToGbkOrEmpty("子时换日");
};

const Keys& keys() {
    static const Keys k;
    return k;
}

constexpr double kTolerance = 1e-7;
constexpr size_t kRecordColumns = 7;

constexpr char kEscape = '\\';

// A byte above 0x80 leads a two-byte character when a byte follows it, as SplitGbkText
// walks: the encoder and the decoder step through the text the same way.
bool leadsPair(std::string_view text, size_t i) {
    return static_cast<unsigned char>(text[i]) > 0x80 && i + 1 < text.size();
}

char hexDigit(unsigned value) {
    return "0123456789ABCDEF"[value & 15];
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// One cell into the value. "\r\n" becomes the blank the stored value has always used for
// the line break of the name column; the bytes that would end a field, a record or the INI
// line, or be trimmed off its ends, are escaped, so any text comes back as it was.
void encodeCell(std::string_view cell, bool valueStart, std::string& out) {
    for (size_t i = 0; i < cell.size();) {
        const char c = cell[i];
        if (leadsPair(cell, i) && cell[i + 1] != '\r' && cell[i + 1] != '\n') {
            out.append(cell.substr(i, 2));
            i += 2;
            continue;
        }
        const bool atStart = valueStart && out.empty();
        if (c == '\r' && i + 1 < cell.size() && cell[i + 1] == '\n' && !atStart) {
            out += ' ';
            i += 2;
            continue;
        }
        switch (c) {
            case ';':
                out += "\\s";
                break;
            case '|':
                out += "\\p";
                break;
            case ' ':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case kEscape:
                out += "\\\\";
                break;
            default:
                if (static_cast<unsigned char>(c) > 0x80) {
                    // A lead byte without its partner: it would take the next separator.
                    out += kEscape;
                    out += 'x';
                    out += hexDigit(static_cast<unsigned char>(c) >> 4);
                    out += hexDigit(static_cast<unsigned char>(c));
                } else {
                    out += c;
                }
        }
        ++i;
    }
}

// "2013-2-4 0:20": the pickers' values, each within the pickers' range; false otherwise.
bool parseBirthMoment(const std::string& text, std::array<int, 5>& out) {
    std::array<int, 5> values{};
    size_t at = 0;
    const char separators[] = {'-', '-', ' ', ':', '\0'};
    for (size_t i = 0; i < 5; ++i) {
        const auto [end, error] =
            std::from_chars(text.data() + at, text.data() + text.size(), values[i]);
        if (error != std::errc()) {
            return false;
        }
        at = static_cast<size_t>(end - text.data());
        if (i < 4 && (at >= text.size() || text[at] != separators[i])) {
            return false;
        }
        at += i < 4 ? 1 : 0;
    }
    const std::array<std::pair<int, int>, 5> ranges = {
        {{1970, 2030}, {1, 12}, {1, 31}, {0, 23}, {0, 59}}};
    for (size_t i = 0; i < 5; ++i) {
        if (values[i] < ranges[i].first || values[i] > ranges[i].second) {
            return false;
        }
    }
    if (at != text.size()) {
        return false;
    }
    out = values;
    return true;
}

}  // namespace

double settingsNumber(const std::string& text) {
    // from_chars ignores the locale, which Qt sets from the environment.
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) {
        return 0.0;
    }
    if (text[start] == '+') {
        ++start;
    }
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(text.data() + start, text.data() + text.size(), value);
    if (error != std::errc() || !std::isfinite(value)) {
        return 0.0;
    }
    return value;
}

std::string encodeNameRecords(const std::vector<ResultRow>& records) {
    std::string value;
    for (const ResultRow& row : records) {
        for (size_t c = 1; c <= kRecordColumns; ++c) {
            encodeCell(row.cells[c], c == 1 && value.empty(), value);
            value += (c < kRecordColumns) ? ';' : '|';
        }
    }
    return value;
}

// One pass over the value, so a long value costs time in proportion to its length.
std::vector<ResultRow> decodeNameRecords(const std::string& value) {
    std::vector<ResultRow> rows;
    rows.reserve(static_cast<size_t>(std::count(value.begin(), value.end(), '|')));
    ResultRow row;
    size_t column = 1;
    bool pending = false;  // the current record has begun
    const auto cell = [&]() -> std::string* {
        return column <= kRecordColumns ? &row.cells[column] : nullptr;
    };
    const auto put = [&](std::string_view bytes) {
        pending = true;
        if (std::string* target = cell()) {
            target->append(bytes);
        }
    };
    const auto endRecord = [&] {
        row[ResultRow::Number] = std::to_string(rows.size() + 1);
        rows.push_back(std::move(row));
        row = ResultRow{};
        column = 1;
        pending = false;
    };
    for (size_t i = 0; i < value.size();) {
        const char c = value[i];
        if (leadsPair(value, i)) {
            put(std::string_view(value).substr(i, 2));
            i += 2;
            continue;
        }
        ++i;
        if (c == '|') {
            endRecord();
        } else if (c == ';') {
            pending = true;
            ++column;
        } else if (c == ' ') {
            put("\r\n");
        } else if (c == kEscape && i < value.size()) {
            const char code = value[i];
            const char* plain = code == 's'    ? ";"
                                : code == 'p'  ? "|"
                                : code == 'b'  ? " "
                                : code == 't'  ? "\t"
                                : code == 'r'  ? "\r"
                                : code == 'n'  ? "\n"
                                : code == '\\' ? "\\"
                                               : nullptr;
            if (plain != nullptr) {
                put(plain);
                ++i;
            } else if (code == 'x' && i + 2 < value.size() && hexValue(value[i + 1]) >= 0 &&
                       hexValue(value[i + 2]) >= 0) {
                put(std::string(
                    1, static_cast<char>(hexValue(value[i + 1]) * 16 + hexValue(value[i + 2]))));
                i += 3;
            } else {
                put(std::string_view(&c, 1));  // not one of ours: kept as typed
            }
        } else {
            // A run of plain one-byte characters goes in at once.
            size_t end = i;
            while (end < value.size() && static_cast<unsigned char>(value[end]) <= 0x80 &&
                   std::string_view("| ;\\").find(value[end]) == std::string_view::npos) {
                ++end;
            }
            put(std::string_view(value).substr(i - 1, end - i + 1));
            i = end;
        }
    }
    if (pending) {
        endRecord();  // a last record without its closing '|'
    }
    return rows;
}

std::string SettingsFile::source() const {
    std::error_code ec;
    if (shippedPath_.empty() || std::filesystem::exists(path_, ec)) {
        return path_;
    }
    return shippedPath_;
}

Settings SettingsFile::read() const {
    const IniFile ini = IniFile::load(source());
    const Keys& k = keys();
    Settings s;
    s.surname = ini.value(k.section, k.surname);
    s.genderIndex = std::fabs(settingsNumber(ini.value(k.section, k.gender))) > kTolerance ? 1 : 0;
    s.nameLengthIndex =
        std::fabs(settingsNumber(ini.value(k.section, k.nameLength)) - 1.0) < kTolerance ? 1 : 0;
    s.combinationChars = ini.value(k.section, k.combination);
    s.englishName = ini.value(k.section, k.english);
    s.scoringName = ini.value(k.section, k.scoring);
    // Read whole, however long: a cut value would lose the records after the cut.
    s.records = decodeNameRecords(ini.value(k.section, k.records));
    s.screenNames = ini.value(k.section, k.screen) != "0";
    s.avoidedCharacters = ini.value(k.section, k.avoided);
    s.pronunciationHost = ini.value(k.section, k.pronunciationHost);
    parseBirthMoment(ini.value(k.section, k.birthMoment), s.birthMoment);
    s.trueSolarTime = ini.value(k.section, k.trueSolarTime) == "1";
    s.birthplace = ini.value(k.section, k.birthplace);
    const double longitude = settingsNumber(ini.value(k.section, k.birthLongitude));
    if (longitude >= -180.0 && longitude <= 180.0 && longitude != 0.0) {
        s.birthLongitude = longitude;
    }
    s.dayChangeHour = ini.value(k.section, k.dayChange) == "0" ? 0 : 23;
    return s;
}

bool SettingsFile::write(const Settings& s) const {
    // An installed copy keeps its settings in a folder of the user's that may not exist yet.
    const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    std::error_code ec;
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ec);
    }
    IniFile ini = IniFile::load(source());
    const Keys& k = keys();
    ini.setValue(k.section, k.surname, s.surname);
    ini.setValue(k.section, k.gender, std::to_string(s.genderIndex));
    ini.setValue(k.section, k.nameLength, std::to_string(s.nameLengthIndex));
    ini.setValue(k.section, k.combination, s.combinationChars);
    ini.setValue(k.section, k.english, s.englishName);
    ini.setValue(k.section, k.scoring, s.scoringName);
    ini.setValue(k.section, k.records, encodeNameRecords(s.records));
    ini.setValue(k.section, k.screen, s.screenNames ? "1" : "0");
    ini.setValue(k.section, k.avoided, s.avoidedCharacters);
    ini.setValue(k.section, k.pronunciationHost, s.pronunciationHost);
    const std::array<int, 5>& m = s.birthMoment;
    ini.setValue(k.section, k.birthMoment,
                 std::to_string(m[0]) + "-" + std::to_string(m[1]) + "-" + std::to_string(m[2]) +
                     " " + std::to_string(m[3]) + ":" + std::to_string(m[4]));
    ini.setValue(k.section, k.trueSolarTime, s.trueSolarTime ? "1" : "0");
    ini.setValue(k.section, k.birthplace, s.birthplace);
    // to_chars, as from_chars on reading, ignores the locale.
    char longitude[32];
    const auto written = std::to_chars(longitude, longitude + sizeof longitude, s.birthLongitude,
                                       std::chars_format::fixed, 6);
    ini.setValue(k.section, k.birthLongitude, std::string(longitude, written.ptr));
    ini.setValue(k.section, k.dayChange, s.dayChangeHour == 0 ? "0" : "23");
    return ini.save(path_);
}

}  // namespace bn
