#include "text/gbk.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

namespace bn {
namespace {

// One converter per direction and thread: iconv_open is far too slow for the millions of
// column reads of a generation run, and an iconv_t must not be shared between threads.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(cd_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::optional<std::string> convert(std::string_view in) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            return std::nullopt;
        }
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset shift state
        std::string out;
        out.resize(in.size() * 2 + 8);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        size_t written = 0;
        while (true) {
            char* dst = out.data() + written;
            size_t dstLeft = out.size() - written;
            size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            written = out.size() - dstLeft;
            if (rc != static_cast<size_t>(-1)) {
                break;
            }
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            return std::nullopt;  // EILSEQ or EINVAL: invalid or unencodable input
        }
        out.resize(written);
        return out;
    }

private:
    iconv_t cd_;
};

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The GBK bytes of each character of the Basic Multilingual Plane, asked of iconv once per
// character and thread: a converter call costs far more than the look-up, and loading the
// name data converts the same few thousand characters hundreds of thousands of times.
class Utf8ToGbkMemo {
public:
    explicit Utf8ToGbkMemo(Converter& converter) : converter_(converter), known_(65536, 0) {}

    // nullopt where the text holds anything but well-formed characters of the plane; the
    // caller then converts the whole text, which settles every other case.
    std::optional<std::optional<std::string>> convert(std::string_view in) {
        std::string out;
        out.reserve(in.size());
        for (size_t i = 0; i < in.size();) {
            const auto b0 = static_cast<unsigned char>(in[i]);
            uint32_t cp = 0;
            if (b0 < 0x80) {
                out += static_cast<char>(b0);
                ++i;
                continue;
            }
            if (b0 >= 0xC2 && b0 < 0xE0 && i + 1 < in.size() && isTrail(in[i + 1])) {
                cp = ((b0 & 0x1Fu) << 6) | (static_cast<unsigned char>(in[i + 1]) & 0x3Fu);
                i += 2;
            } else if (b0 >= 0xE0 && b0 < 0xF0 && i + 2 < in.size() && isTrail(in[i + 1]) &&
                       isTrail(in[i + 2])) {
                cp = ((b0 & 0x0Fu) << 12) | ((static_cast<unsigned char>(in[i + 1]) & 0x3Fu) << 6) |
                     (static_cast<unsigned char>(in[i + 2]) & 0x3Fu);
                if (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000)) {
                    return std::nullopt;
                }
                i += 3;
            } else {
                return std::nullopt;
            }
            uint32_t& entry = known_[cp];
            if (entry == 0) {
                entry = lookUp(in.substr(i - (cp < 0x800 ? 2 : 3), cp < 0x800 ? 2 : 3));
            }
            if (entry == kUnencodable) {
                return std::optional<std::string>();  // the whole text fails, as iconv says
            }
            if ((entry >> 16) == 2) {
                out += static_cast<char>((entry >> 8) & 0xFF);
            }
            out += static_cast<char>(entry & 0xFF);
        }
        return std::optional<std::string>(std::move(out));
    }

private:
    static constexpr uint32_t kUnencodable = 0xFFFFFFFF;

    static bool isTrail(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

    // The entry of one character: its byte count in the high half, its bytes in the low one.
    uint32_t lookUp(std::string_view character) {
        const std::optional<std::string> gbk = converter_.convert(character);
        if (!gbk || gbk->empty() || gbk->size() > 2) {
            return kUnencodable;
        }
        uint32_t bytes = 0;
        for (const char c : *gbk) {
            bytes = (bytes << 8) | static_cast<unsigned char>(c);
        }
        return (static_cast<uint32_t>(gbk->size()) << 16) | bytes;
    }

    Converter& converter_;
    std::vector<uint32_t> known_;  // by code point; 0 not yet asked
};

}  // namespace

std::optional<std::string> utf8ToGbk(std::string_view utf8) {
    if (isAscii(utf8)) {
        return std::string(utf8);
    }
    thread_local Converter converter("CP936", "UTF-8");
    thread_local Utf8ToGbkMemo memo(converter);
    if (std::optional<std::optional<std::string>> quick = memo.convert(utf8)) {
        return std::move(*quick);
    }
    return converter.convert(utf8);
}

std::optional<std::string> gbkToUtf8(std::string_view gbk) {
    if (isAscii(gbk)) {
        return std::string(gbk);
    }
    thread_local Converter converter("UTF-8", "CP936");
    return converter.convert(gbk);
}

std::string utf8ToGbkOrEmpty(std::string_view utf8) {
    return utf8ToGbk(utf8).value_or("");
}

std::string gbkToUtf8OrEmpty(std::string_view gbk) {
    return gbkToUtf8(gbk).value_or("");
}

std::string gbkToUtf8KeepingValid(std::string_view gbk) {
    if (std::optional<std::string> whole = gbkToUtf8(gbk)) {
        return *whole;
    }
    std::string out;
    for (size_t i = 0; i < gbk.size();) {
        if (static_cast<unsigned char>(gbk[i]) < 0x80) {
            out += gbk[i++];
            continue;
        }
        if (i + 1 < gbk.size()) {
            if (std::optional<std::string> pair = gbkToUtf8(gbk.substr(i, 2))) {
                out += *pair;
                i += 2;
                continue;
            }
        }
        ++i;  // not GBK: the byte after it may still start a character
    }
    return out;
}

}  // namespace bn
