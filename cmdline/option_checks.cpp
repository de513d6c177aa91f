#include "cmdline/option_checks.h"

#include <filesystem>

namespace kinevar {

CLI::Validator oneOf(std::vector<std::string> words) {
    std::string listed;
    for (std::size_t i = 0; i < words.size(); ++i)
        listed += (i == 0 ? "" : i + 1 == words.size() ? " ou " : ", ") + words[i];
    return CLI::Validator(
        [words, listed](std::string& value) -> std::string {
            for (const std::string& word : words)
                if (value == word) return {};
            return "« " + value + " » n'est pas accepté ; valeurs possibles : " + listed + ".";
        },
        "", "oneOf");
}

CLI::Validator fileBaseName() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            const std::filesystem::path base(value);
            const std::string name = base.filename().string();
            std::error_code error;
            if (value.empty()) return "une base de noms de fichiers est attendue.";
            if (name.empty() || name == "." || name == ".." ||
                std::filesystem::is_directory(base, error))
                return "« " + value +
                       " » désigne un dossier ; donnez une base de noms de fichiers dans ce "
                       "dossier, "
                       "par exemple « " +
                       (base / "kinevar").lexically_normal().string() + " ».";
            return {};
        },
        "", "fileBaseName");
}

}  // namespace kinevar
