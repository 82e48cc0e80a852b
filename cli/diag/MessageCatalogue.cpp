#include "cli/diag/MessageCatalogue.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "cli/diag/Messages.h"
#include "cli/diag/MoCatalogue.h"
#include "platform/CurrentProcess.h"

namespace lanchou::cli {
namespace {

// The first of LC_ALL, LC_MESSAGES, LANG that is set, as POSIX orders them.
std::string MessagesLocaleFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) return v;
    }
    return "C";
}

void Bind(const std::string& folder) {
    bindtextdomain(kTextDomain, folder.c_str());
    bind_textdomain_codeset(kTextDomain, "UTF-8");
}

// The catalogue read by the program, when the C library does not translate.
MoCatalogue& Own() {
    static MoCatalogue catalogue;
    return catalogue;
}

// The catalogue of `language` ("zh_CN.UTF-8", "zh_TW") in `folder`, as
// gettext looks for it: the full name without codeset, then the language.
MoCatalogue LoadOwn(const std::string& folder, const std::string& language) {
    const std::string name = language.substr(0, language.find_first_of(".@"));
    for (const std::string& dir : {name, name.substr(0, name.find('_'))}) {
        MoCatalogue c =
            MoCatalogue::load(folder + "/" + dir + "/LC_MESSAGES/" + kTextDomain + ".mo");
        if (!c.empty()) return c;
    }
    return {};
}

}  // namespace

std::string MessageCatalogue::folder() {
    const std::string program = platform::CurrentProcess::programFolder();
    if (program.empty()) return "/usr/share/locale";
    const std::filesystem::path dir = program;
    std::error_code ec;
    for (const auto& candidate : {dir / "locale", dir.parent_path() / "share" / "locale"}) {
        if (std::filesystem::exists(candidate / "zh" / "LC_MESSAGES" / "lanchou-batch.mo", ec))
            return candidate.string();
    }
    return "/usr/share/locale";
}

void MessageCatalogue::setUp() {
    Own() = {};
    if (std::setlocale(LC_ALL, "") == nullptr) {
        // The locale asked for is not generated here: keep UTF-8, and honour
        // its language with the catalogue read by the program.
        std::setlocale(LC_ALL, "C.UTF-8");
        // LANGUAGE, where set, comes first, as gettext orders them.
        std::string wanted = MessagesLocaleFromEnvironment();
        if (const char* language = std::getenv("LANGUAGE"); language && *language)
            wanted = std::string(language).substr(0, std::string(language).find(':'));
        if (wanted.rfind("zh", 0) == 0) Own() = LoadOwn(folder(), wanted);
    }
    Bind(folder());
}

void MessageCatalogue::use(const std::string& folder, const std::string& language) {
    std::setlocale(LC_ALL, "C.UTF-8");
    if (language == "C") {
        platform::CurrentProcess::unsetEnvironmentVariable("LANGUAGE");
        std::setlocale(LC_MESSAGES, "C");
        Own() = {};
    } else {
        Own() = LoadOwn(folder, language);
    }
    Bind(folder);
}

const char* MessageCatalogue::translate(const char* english) {
    if (!Own().empty()) {
        const char* t = Own().find(english);
        return t ? t : english;
    }
    return dgettext(kTextDomain, english);
}

bool MessageCatalogue::chinese() {
    // Translators: answer "zh" in the Chinese catalogue.
    return std::strcmp(Tr("language-of-these-messages"), "zh") == 0;
}

}  // namespace lanchou::cli
