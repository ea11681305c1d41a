#include "generation/listed_names.h"

#include <algorithm>

#include "text/name_text.h"

namespace bn {
namespace {

constexpr const char* kLineBreak = "\r\n";
// Page 5 is the surname's, so at most four characters have a page of their own.
constexpr size_t kCharacterPages = 4;

std::string twoLines(const NameParts& name) {
    return name.surname + kLineBreak + name.given;
}

}  // namespace

NameParts SplitGeneratedName(const std::string& nameText, const std::string& surname) {
    if (!surname.empty() && nameText.starts_with(surname)) {
        return {surname, nameText.substr(surname.size())};
    }
    const std::vector<std::string> chars = SplitNameText(nameText);
    const size_t skip = std::min(chars.size(), SplitNameText(surname).size() >= 2 ? size_t{2} : 1);
    NameParts parts{surname, {}};
    for (size_t i = skip; i < chars.size(); ++i) {
        parts.given += chars[i];
    }
    return parts;
}

std::optional<NameParts> SplitTwoLineName(const std::string& nameText) {
    const size_t lineBreak = nameText.find(kLineBreak);
    if (lineBreak == std::string::npos) {
        return std::nullopt;
    }
    return NameParts{nameText.substr(0, lineBreak), nameText.substr(lineBreak + 2)};
}

ReportPages ReportPagesOf(const NameParts& name) {
    ReportPages pages{"temp.html", {}, "temp5.html"};
    std::vector<std::string> chars = SplitNameText(name.surname + name.given);
    chars.resize(std::min(chars.size(), kCharacterPages));
    for (size_t i = 0; i < chars.size(); ++i) {
        pages.characters.emplace_back(chars[i], "temp" + std::to_string(i + 1) + ".html");
    }
    return pages;
}

std::optional<ResultRow> NewNameRecord(const std::vector<ResultRow>& records,
                                       const ResultRow& source, const NameParts& name) {
    const std::string text = twoLines(name);
    if (std::any_of(records.begin(), records.end(),
                    [&](const ResultRow& r) { return r[ResultRow::Name] == text; })) {
        return std::nullopt;
    }
    ResultRow record = source;
    record[ResultRow::Number] = std::to_string(records.size() + 1);
    record[ResultRow::Name] = text;
    return record;
}

}  // namespace bn
