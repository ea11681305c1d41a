#include "app/ini_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>

namespace bn {
namespace {

std::string trim(const std::string& s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t b = 0;
    size_t e = s.size();
    while (b < e && blank(s[b])) {
        ++b;
    }
    while (e > b && blank(s[e - 1])) {
        --e;
    }
    return s.substr(b, e - b);
}

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

// "[name]" (after trimming) gives name.
std::optional<std::string> sectionName(const std::string& line) {
    const std::string t = trim(line);
    if (t.size() >= 2 && t.front() == '[') {
        const size_t close = t.find(']');
        if (close != std::string::npos) {
            return trim(t.substr(1, close - 1));
        }
    }
    return std::nullopt;
}

// "key=value" gives key (trimmed); comment lines give nothing.
std::optional<std::string> keyName(const std::string& line) {
    const std::string t = trim(line);
    if (t.empty() || t.front() == ';') {
        return std::nullopt;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
        return std::nullopt;
    }
    return trim(line.substr(0, eq));
}

}  // namespace

IniFile IniFile::load(const std::string& path) {
    IniFile file;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return file;
    }
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string line;
    for (char c : all) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            file.lines_.push_back(line);
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty()) {
        if (line.back() == '\r') {
            line.pop_back();
        }
        file.lines_.push_back(line);
    }
    return file;
}

std::string IniFile::value(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const {
    bool inSection = false;
    for (const std::string& line : lines_) {
        if (auto s = sectionName(line)) {
            inSection = sameName(*s, section);
            continue;
        }
        if (!inSection) {
            continue;
        }
        if (auto k = keyName(line); k && sameName(*k, key)) {
            std::string v = trim(line.substr(line.find('=') + 1));
            if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') ||
                                  (v.front() == '\'' && v.back() == '\''))) {
                v = v.substr(1, v.size() - 2);
            }
            return v;
        }
    }
    return defaultValue;
}

void IniFile::setValue(const std::string& section, const std::string& key,
                       const std::string& value) {
    // A value must stay on its line: a line break would start a new entry.
    std::string oneLine = value;
    std::replace(oneLine.begin(), oneLine.end(), '\r', ' ');
    std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
    const std::string entry = key + "=" + oneLine;
    bool inSection = false;
    std::optional<size_t> sectionEnd;  // index after the last line of the section
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (auto s = sectionName(lines_[i])) {
            if (inSection) {
                break;
            }
            inSection = sameName(*s, section);
            if (inSection) {
                sectionEnd = i + 1;
            }
            continue;
        }
        if (!inSection) {
            continue;
        }
        if (auto k = keyName(lines_[i]); k && sameName(*k, key)) {
            lines_[i] = entry;
            return;
        }
        if (!trim(lines_[i]).empty()) {
            sectionEnd = i + 1;
        }
    }
    if (!sectionEnd) {
        lines_.push_back("[" + section + "]");
        lines_.push_back(entry);
        return;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*sectionEnd), entry);
}

std::string IniFile::text() const {
    std::string out;
    for (const std::string& line : lines_) {
        out += line;
        out += "\r\n";
    }
    return out;
}

bool IniFile::save(const std::string& path) const {
    const std::string temp = path + ".tmp";
    const std::string content = text();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace bn
