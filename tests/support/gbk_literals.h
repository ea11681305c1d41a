#pragma once

#include <string>
#include <vector>

#include "text/gbk.h"

namespace bn::test {

// GBK bytes of a UTF-8 literal: the program's own text form.
inline std::string g(const char* utf8) {
    return utf8ToGbkOrEmpty(utf8);
}

inline std::vector<std::string> g(std::initializer_list<const char*> utf8) {
    std::vector<std::string> out;
    for (const char* s : utf8) {
        out.push_back(g(s));
    }
    return out;
}

// UTF-8 of GBK bytes, for readable failure messages.
inline std::string u(const std::string& gbk) {
    return gbkToUtf8OrEmpty(gbk);
}

}  // namespace bn::test
