#include "support/golden.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace kinevar::testing {
namespace {

std::vector<std::string> lines(const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size() - 1;
        out.push_back(bytes.substr(start, end - start + 1));
        start = end + 1;
    }
    return out;
}

std::string visible(const std::string& line) {
    std::string out;
    for (unsigned char ch : line) {
        if (ch == '\r')
            out += "\\r";
        else if (ch == '\n')
            out += "\\n";
        else if (ch == '\t')
            out += "\\t";
        else if (ch >= 0x80)
            out += "\\x" + std::string(1, "0123456789ABCDEF"[ch >> 4]) +
                   std::string(1, "0123456789ABCDEF"[ch & 15]);
        else
            out += char(ch);
    }
    return out;
}

}  // namespace

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string compareWithGolden(const std::string& produced, const std::string& golden) {
    const std::string actual = readBytes(produced);
    if (const char* update = std::getenv("KINEVAR_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream(golden, std::ios::binary) << actual;
        return {};
    }
    if (!std::filesystem::exists(golden)) return "missing golden file " + golden;
    const std::string expected = readBytes(golden);
    if (actual == expected) return {};
    const auto want = lines(expected), got = lines(actual);
    std::size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
    std::ostringstream report;
    report << produced << " differs from " << golden << " at line " << i + 1 << " (" << got.size()
           << " lines, expected " << want.size() << ")\n";
    for (std::size_t k = (i >= 2 ? i - 2 : 0); k < i + 3; ++k) {
        if (k < want.size()) report << "  - " << visible(want[k]) << "\n";
        if (k < got.size()) report << "  + " << visible(got[k]) << "\n";
    }
    return report.str();
}

std::string scratchFolder(const std::string& name) {
    const auto folder = std::filesystem::path(KINEVAR_TEST_TMP) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

}  // namespace kinevar::testing
