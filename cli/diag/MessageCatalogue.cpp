#include "cli/diag/MessageCatalogue.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "cli/diag/Messages.h"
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
    if (std::setlocale(LC_ALL, "") == nullptr) {
        // The locale asked for is not generated here. Keep UTF-8 and still
        // honour its language for messages: gettext reads LANGUAGE when the
        // messages locale is not plain "C".
        const std::string wanted = MessagesLocaleFromEnvironment();
        std::setlocale(LC_ALL, "C.UTF-8");
        const char* language = std::getenv("LANGUAGE");
        if (wanted.rfind("zh", 0) == 0 && (language == nullptr || *language == '\0')) {
            const std::string zh = wanted.substr(0, wanted.find_first_of(".@"));
            platform::CurrentProcess::setEnvironmentVariable("LANGUAGE", zh);
        }
    }
    Bind(folder());
}

void MessageCatalogue::use(const std::string& folder, const std::string& language) {
    std::setlocale(LC_ALL, "C.UTF-8");
    if (language == "C") {
        platform::CurrentProcess::unsetEnvironmentVariable("LANGUAGE");
        std::setlocale(LC_MESSAGES, "C");
    } else {
        platform::CurrentProcess::setEnvironmentVariable("LANGUAGE", language);
    }
    Bind(folder);
    // gettext caches its lookups; a change of textdomain clears them.
    textdomain(textdomain(nullptr));
}

bool MessageCatalogue::chinese() {
    // Translators: answer "zh" in the Chinese catalogue.
    return std::strcmp(Tr("language-of-these-messages"), "zh") == 0;
}

}  // namespace lanchou::cli
