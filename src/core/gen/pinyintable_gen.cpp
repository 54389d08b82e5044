// Build-time tool: writes the pinyin initials table of the ideographs U+4E00..U+9FA5 as a C++
// source, from the Unicode Han database readings (Unihan_Readings.txt.bz2 of Debian's unicode-data).
//
// Usage: pinyintable_gen <Unihan_Readings.txt.bz2> <output.cpp>
//
// Each ideograph gets a slot of three characters: the lower-case initials of its readings, one per
// distinct initial, left-aligned and padded with blanks. The first initial is what the short codes
// use, so it comes from kMandarin (the most frequent reading first), then the dictionary fields.

#include <bzlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr char32_t kFirst = 0x4E00;
constexpr char32_t kLast = 0x9FA5;
constexpr int kSlots = kLast - kFirst + 1;
constexpr int kSlotWidth = 3;

// Readings fixed here rather than taken from the database.
// - Polyphones whose everyday reading is the one the short codes of names must use (省会地区 is
//   SHDQ: 会 hui not kuai, 区 qu not ou, 省 sheng not xing, 地 di as well as de).
// - Ideographs the database gives no Mandarin reading: the Japanese-coined unit characters, read
//   as the two-syllable units they stand for.
const std::map<char32_t, std::string> kOverrides = {
    {0x4F1A, "hk"},  // 会 huì, kuài
    {0x533A, "qo"},  // 区 qū, ōu
    {0x7701, "sx"},  // 省 shěng, xǐng
    {0x5730, "d"},   // 地 dì, de
    {0x5159, "s"},   // 兙 shíkè (decagram)
    {0x5161, "b"},   // 兡 bǎikè (hectogram)
    {0x55E7, "j"},   // 嗧 jiālún (gallon)
    {0x74E7, "s"},   // 瓧 shíwǎ (decagram)
    {0x74F0, "f"},   // 瓰 fēnwǎ (decigram)
    {0x74F1, "m"},   // 瓱 máowǎ (milligram)
    {0x7505, "l"},   // 甅 líwǎ (centigram)
};

// The initial used when no source gives the ideograph any reading; every slot must hold a letter.
constexpr char kNoReading = 'x';

std::string readBz2(const char* path)
{
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        std::fprintf(stderr, "pinyintable_gen: cannot open %s\n", path);
        std::exit(1);
    }
    int err = BZ_OK;
    BZFILE* bz = BZ2_bzReadOpen(&err, f, 0, 0, nullptr, 0);
    std::string out;
    std::array<char, 1 << 16> buf{};
    while (err == BZ_OK) {
        const int n = BZ2_bzRead(&err, bz, buf.data(), static_cast<int>(buf.size()));
        if (n > 0) out.append(buf.data(), static_cast<size_t>(n));
    }
    if (err != BZ_STREAM_END) {
        std::fprintf(stderr, "pinyintable_gen: cannot decompress %s (bzip2 error %d)\n", path, err);
        std::exit(1);
    }
    BZ2_bzReadClose(&err, bz);
    std::fclose(f);
    return out;
}

// The first code point of a UTF-8 text.
char32_t firstCodePoint(const std::string& s)
{
    if (s.empty()) return 0;
    const auto b = static_cast<unsigned char>(s[0]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    char32_t cp = b & (0x3F >> extra);
    for (int i = 1; i <= extra && i < static_cast<int>(s.size()); ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(s[static_cast<size_t>(i)]) & 0x3F);
    return cp;
}

// The base letter of a pinyin syllable's first character (tone marks dropped), or 0.
char baseLetter(const std::string& syllable)
{
    const char32_t c = firstCodePoint(syllable);
    if (c >= 'a' && c <= 'z') return static_cast<char>(c);
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    static const std::map<char32_t, char> marked = {
        {0xE0, 'a'},  {0xE1, 'a'},  {0xE2, 'a'},  {0x101, 'a'}, {0x1CE, 'a'},  {0xE8, 'e'},   {0xE9, 'e'},
        {0xEA, 'e'},  {0x113, 'e'}, {0x11B, 'e'}, {0x1EBF, 'e'}, {0x1EC1, 'e'}, {0xEC, 'i'},  {0xED, 'i'},
        {0x12B, 'i'}, {0x1D0, 'i'}, {0xF2, 'o'},  {0xF3, 'o'},  {0x14D, 'o'},  {0x1D2, 'o'},  {0xF9, 'u'},
        {0xFA, 'u'},  {0xFC, 'u'},  {0x16B, 'u'}, {0x1D4, 'u'}, {0x1D6, 'u'},  {0x1D8, 'u'},  {0x1DA, 'u'},
        {0x1DC, 'u'}, {0x1E3F, 'm'}, {0x144, 'n'}, {0x148, 'n'}, {0x1F9, 'n'},
    };
    const auto it = marked.find(c);
    return it == marked.end() ? 0 : it->second;
}

// The syllables of one field value: "de dì" (kMandarin), "10420.120:dì,de" (kHanyuPinyin),
// "0224.030:de 0235.050:dì" (kXHC1983), "de(7394) dì(4976)" (kHanyuPinlu).
std::vector<std::string> syllables(const std::string& value)
{
    std::vector<std::string> out;
    std::istringstream words(value);
    std::string word;
    while (words >> word) {
        const size_t colon = word.find(':');
        if (colon != std::string::npos) word = word.substr(colon + 1);
        std::istringstream parts(word);
        std::string part;
        while (std::getline(parts, part, ',')) {
            const size_t paren = part.find('(');
            if (paren != std::string::npos) part = part.substr(0, paren);
            if (!part.empty()) out.push_back(part);
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pinyintable_gen <Unihan_Readings.txt.bz2> <output.cpp>\n");
        return 2;
    }
    const std::string text = readBz2(argv[1]);

    // Fields in order of preference; their readings are appended in this order.
    const std::vector<std::string> fields = {"kMandarin", "kHanyuPinyin", "kXHC1983", "kTGHZ2013", "kHanyuPinlu"};
    std::vector<std::map<std::string, std::string>> values(kSlots);

    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.size() < 3 || line.compare(0, 2, "U+") != 0) continue;
        const size_t t1 = line.find('\t');
        const size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
        if (t2 == std::string::npos) continue;
        const char32_t cp = static_cast<char32_t>(std::strtoul(line.substr(2, t1 - 2).c_str(), nullptr, 16));
        if (cp < kFirst || cp > kLast) continue;
        values[cp - kFirst][line.substr(t1 + 1, t2 - t1 - 1)] = line.substr(t2 + 1);
    }

    std::string table;
    table.reserve(kSlots * kSlotWidth);
    int missing = 0;
    for (int i = 0; i < kSlots; ++i) {
        const char32_t cp = kFirst + static_cast<char32_t>(i);
        std::string initials;
        if (const auto o = kOverrides.find(cp); o != kOverrides.end()) {
            initials = o->second;
        } else {
            for (const std::string& field : fields) {
                const auto v = values[static_cast<size_t>(i)].find(field);
                if (v == values[static_cast<size_t>(i)].end()) continue;
                for (const std::string& s : syllables(v->second)) {
                    const char c = baseLetter(s);
                    if (c && initials.find(c) == std::string::npos && initials.size() < kSlotWidth) initials += c;
                }
            }
        }
        if (initials.empty()) {
            std::fprintf(stderr, "pinyintable_gen: U+%04X has no reading, using '%c'\n", static_cast<unsigned>(cp),
                         kNoReading);
            initials = kNoReading;
            ++missing;
        }
        initials.resize(kSlotWidth, ' ');
        table += initials;
    }

    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << "// Generated by pinyintable_gen from the Unihan readings; do not edit.\n"
           "namespace jxc::detail {\n"
           "extern const char pinyinTable[];\n"
           "const char pinyinTable[] =\n";
    constexpr int kPerLine = 40;
    for (int i = 0; i < kSlots; i += kPerLine) {
        char head[32];
        std::snprintf(head, sizeof head, "    /* U+%04X */ \"", static_cast<unsigned>(kFirst + static_cast<char32_t>(i)));
        out << head << table.substr(static_cast<size_t>(i) * kSlotWidth, kPerLine * kSlotWidth) << "\"\n";
    }
    out << "    ;\n}  // namespace jxc::detail\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "pinyintable_gen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
