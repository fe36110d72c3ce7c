#include "data/Settings.h"

#include <cctype>

namespace wob {

const Settings SettingsDefaults{};
Settings GameSettings{};
CommandLineFlagSet CommandLineFlags;

namespace {
int FlagIndex(char c)
{
    if (c == '?')
        return 0;
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (u >= 'A' && u <= 'Z')
        return 1 + (u - 'A');
    return -1;
}
} // namespace

bool CommandLineFlagSet::Has(char c) const
{
    const int i = FlagIndex(c);
    return i >= 0 && flag[i];
}

int ParseCommandLine(int argc, const char* const* argv)
{
    CommandLineFlags = {};
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!a || (a[0] != '-' && a[0] != '/') || a[1] == 0)
            continue;
        if (a[0] == '-' && a[1] == '-')
            continue;
        const int f = FlagIndex(a[1]);
        if (f >= 0 && (a[1] == '?' || std::isalpha(static_cast<unsigned char>(a[1]))))
            CommandLineFlags.flag[f] = true;
    }
    // A later switch in this order wins.
    int language = -1;
    const char order[6] = {'E', 'N', 'D', 'F', 'I', 'S'};
    const int code[6] = {English, Dutch, German, French, Italian, Spanish};
    for (int k = 0; k < 6; ++k)
        if (CommandLineFlags.Has(order[k]))
            language = code[k];
    return language;
}

const char* LanguageText(const char* const texts[6])
{
    const unsigned l = GameSettings.Language;
    return l < 6 ? texts[l] : "";
}

int LanguageValue(const int values[6])
{
    const unsigned l = GameSettings.Language;
    return l < 6 ? values[l] : 0;
}

} // namespace wob
