/*
 * Holds the offered keys and finds a key's name by a straight search on its code.
 */
#include "data/KeyChoices.h"

#include "data/Settings.h"

namespace wob {

// Keep KeyChoiceCount equal to the number of rows: a larger count would add a zeroed row with null
// names, which a search for code 0 would match.
const KeyChoice KeyChoices[KeyChoiceCount] = {
    {32, {"Space", "Spatie", "Leertaste", "Espace", "Spazio", "Espaciadora"}},
    {17, {"Ctrl", "Ctrl", "Strg", "Ctrl", "Ctrl", "Ctrl"}},
    {45, {"Ins", "Ins", "Einfg", "Ins", "Ins", "Insert"}},
    {46, {"Del", "Del", "Entf", "Suppr", "Del", "Supr"}},
    {36, {"Home", "Home", "Pos1", "Origine", "Home", "Inicio"}},
    {35, {"End", "End", "Ende", "Fin", "Fine", "Fin"}},
    {38, {"Up Arrow", "Pijl Omhoog", "Nach oben", "Haut", "Freccia su", "Flecha arriba"}},
};

const char* KeyChoiceName(uint16_t vk)
{
    for (const KeyChoice& k : KeyChoices)
        if (k.virtualKey == vk)
            return LanguageText(k.names);
    return "";
}

} // namespace wob
