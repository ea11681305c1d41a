#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>

#include "cli/commands.h"
#include "store/name_data_store.h"
#include "store/sqlite_database.h"
#include "text/gbk.h"

namespace bn::cli {

std::string utf8(const std::string& gbk) {
    return gbkToUtf8OrEmpty(gbk);
}

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    size_t plain = 0;  // start of the run of characters copied as they are
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') {
            continue;
        }
        out.append(text.data() + plain, i - plain);
        plain = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default: {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            }
        }
    }
    out.append(text.data() + plain, text.size() - plain);
    out += '"';
}

std::string jsonString(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    appendJsonString(out, text);
    return out;
}

std::optional<std::string> gbkArgument(const std::string& utf8) {
    std::optional<std::string> gbk = utf8ToGbk(utf8);
    if (!gbk) {
        std::cerr << "错误: \"" << utf8 << "\" 含有 GBK 字符集以外的字符, 无法处理。\n";
    }
    return gbk;
}

bool openNameData(const CommandContext& context, SqliteDatabase& db,
                  const std::vector<std::string>* onlyTables) {
    bool failed = false;
    const bool ready = buildNameDataStore(
        db, context.databasePath,
        [&](const std::string& message) {
            std::cerr << "错误: " << gbkToUtf8OrEmpty(message)
                      << "\n数据文件: " << context.databasePath << '\n';
            failed = true;
        },
        nullptr, onlyTables);
    return ready && !failed;
}

bool dataIntact(const SqliteDatabase& db) {
    const std::string error = db.lookupError();
    if (error.empty()) {
        return true;
    }
    std::cerr << "错误: " << gbkToUtf8OrEmpty(DamagedDataMessage(utf8ToGbkOrEmpty(error))) << '\n';
    return false;
}

bool wholeNumber(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

bool takeFlag(std::vector<std::string>& args, const std::string& name) {
    const auto it = std::find(args.begin(), args.end(), name);
    if (it == args.end()) {
        return false;
    }
    args.erase(it);
    return true;
}

std::optional<std::string> takeOption(std::vector<std::string>& args, const std::string& name,
                                      bool& missingValue) {
    const auto it = std::find(args.begin(), args.end(), name);
    if (it == args.end()) {
        return std::nullopt;
    }
    if (it + 1 == args.end()) {
        missingValue = true;
        args.erase(it);
        return std::nullopt;
    }
    std::string value = *(it + 1);
    args.erase(it, it + 2);
    return value;
}

}  // namespace bn::cli
