/*
 * Builds number words, ordinals and letter names as plain text, without speaking. French numbers
 * are split recursively at milliard, million, mille and cent until a part below 100 can be read
 * from the tables, with the joining blanks and vertical tabs added on the way up. The ordinal and
 * letter functions are independent lookups that return an empty text for a value they have no word
 * for.
 */
#include "speech/NumberWords.h"

#include <array>

namespace nb::speech {

namespace {
// Entry 0 is only a placeholder: words() is not called for a zero remainder.
const std::array<const char*, 20> kUnits = {"",     "un",       "deux",     "trois",    "quatre",
                                            "cinq", "six",      "sept",     "huit",     "neuf",
                                            "dix",  "onze",     "douze",    "treize",   "quatorze",
                                            "quinze", "seize",  "dix-sept", "dix-huit", "dix-neuf"};
// Entries 0 and 1 are never read, since values below 20 come from kUnits; 70 and above have their
// own branches.
const std::array<const char*, 7> kTens = {"", "", "vingt", "trente", "quarante", "cinquante", "soixante"};
const std::array<const char*, 10> kSeventies = {
    "soixante-dix",   "soixante et onze", "soixante-douze",   "soixante-treize",  "soixante-quatorze",
    "soixante-quinze", "soixante-seize",  "soixante-dix-sept", "soixante-dix-huit", "soixante-dix-neuf"};
const std::array<const char*, 10> kNineties = {
    "quatre-vingt-dix",   "quatre-vingt-onze",  "quatre-vingt-douze",    "quatre-vingt-treize",
    "quatre-vingt-quatorze", "quatre-vingt-quinze", "quatre-vingt-seize", "quatre-vingt-dix-sept",
    "quatre-vingt-dix-huit", "quatre-vingt-dix-neuf"};

// beforeMille: the words multiply " mille ", where "cents" and "vingts"
// lose their plural s (deux cent mille, quatre-vingt mille).
std::string words(long long n, bool beforeMille) {
    const std::string vt(1, kVT);
    // Shared by millions and milliards. The quotient is spelled in full, so one keeps its "un":
    // 1000000 gives "un million " and the tab, 2000005 gives "deux millions ", the tab and "cinq".
    // A quotient of a milliard or more simply recurses again.
    auto big = [&](long long unit, const char* one, const char* many) {
        const long long q = n / unit, r = n % unit;
        std::string s = words(q, false) + (q == 1 ? one : many) + vt;
        if (r) s += words(r, false);
        return s;
    };
    if (n >= 1000000000LL) return big(1000000000LL, " milliard ", " milliards ");
    if (n >= 1000000) return big(1000000, " million ", " millions ");
    if (n >= 1000) {
        const long long q = n / 1000, r = n % 1000;
        // Unlike a million, a single thousand has no "un": 1000 gives " mille " and the tab, 2000
        // gives "deux mille " and the tab.
        std::string s = (q == 1 ? std::string() : words(q, true)) + " mille " + vt;
        if (r) s += words(r, false);
        return s;
    }
    if (n >= 100) {
        const long long q = n / 100, r = n % 100;
        const std::string mult = q == 1 ? std::string() : words(q, false);
        // Only an exact hundred gets the tab, and the plural s needs a multiplier above one: 200
        // gives "deux cents ", but 200000 gives "deux cent " before " mille ".
        if (r == 0) return mult + (q > 1 && !beforeMille ? " cents " : " cent ") + vt;
        // beforeMille is handed on because the remainder may end in 80: 280000 gives "deux cent
        // quatre-vingt mille ".
        return mult + " cent " + words(r, beforeMille);
    }
    if (n >= 90) return kNineties[n - 90];
    if (n >= 80) {
        if (n == 80) return beforeMille ? "quatre-vingt" : "quatre-vingts";
        return std::string("quatre-vingt-") + kUnits[n - 80];
    }
    if (n >= 70) return kSeventies[n - 70];
    if (n >= 20) {
        const std::string tens = kTens[n / 10];
        const long long u = n % 10;
        if (u == 0) return tens;
        // Only 21, 31, 41, 51 and 61 come here; 71 has its own table entry and 81 takes a hyphen
        // without "et".
        if (u == 1) return tens + " et un";
        return tens + "-" + kUnits[u];
    }
    return kUnits[n];
}
}  // namespace

std::string FrenchNumberWords(long long n) {
    if (n < 1) return {};
    return words(n, false);
}

std::string SpokenNumberWords(long long n) {
    std::string s = FrenchNumberWords(n);
    // The loop ends because the replacement holds no blanks, so a replaced place is not found
    // again.
    for (std::size_t k; (k = s.find(" et ")) != std::string::npos;) s.replace(k, 4, "-et-");
    return s;
}

std::string OrdinalWord(long long v) {
    static const std::array<const char*, 20> low = {
        "",          "primo",        "secondo",       "terzo",        "quarto",      "quinto",     "sesto",
        "settimo",   "ottavo",       "nono",          "ddecimo",      "undicesimo",  "dodicesimo", "tredicesimo",
        "quattordicesimo", "quindicesimo", "sedicesimo", "diciassettesimo", "diciottesimo", "diciannovesimo"};
    static const std::array<const char*, 10> tensStem = {"", "", "vent", "trent", "quarant", "cinquant",
                                                         "sessant", "settant", "ottant", "novant"};
    static const std::array<const char*, 10> unitEnd = {"esimo",    "unesimo",   "aduesimo",  "atreesimo",
                                                        "aquattresimo", "acinquesimo", "aseiesimo", "asettesimo",
                                                        "ottesimo", "anovesimo"};
    std::string w;
    if (v >= 1 && v < 20) {
        w = low[v];
    } else if (v >= 20 && v < 100) {
        const long long t = v / 10, u = v % 10;
        // Stem and ending are joined without a blank: 42 gives "quarant" + "aduesimo", 22 gives
        // "vent" + "iduesimo", 28 gives "vent" + "ottesimo".
        std::string stem = tensStem[t];
        std::string end = unitEnd[u];
        // "venti" keeps its i before a consonant ending: ventiduesimo ...
        if (t == 2 && end[0] == 'a') end[0] = 'i';
        if (u == 0) end = "esimo";
        w = stem + end;
    } else {
        // Outside 1 to 99 only the listed values have a word; zero, negative and other values
        // leave w empty.
        switch (v) {
            case 100: w = "centesimo"; break;
            case 101: w = "centounesimo"; break;
            case 102: w = "centoduesimo"; break;
            case 200: w = "duecentesimo"; break;
            case 300: w = "trecentesimo"; break;
            case 400: w = "quattrocentesimo"; break;
            case 500: w = "cinquecentesimo"; break;
            case 600: w = "seicentesimo"; break;
            case 700: w = "settecentesimo"; break;
            case 800: w = "ottocentesimo"; break;
            case 900: w = "novecentesimo"; break;
            case 1000: w = "millesimo"; break;
            case 1000000: w = "milionesimo"; break;
            case 1000000000: w = "miliardesimo"; break;
            default: break;
        }
    }
    return w.empty() ? w : " " + w + " ";
}

std::string LetterName(char c) {
    static const std::array<const char*, 26> names = {
        "a", "bi", "ci", "di", "e",  "effe", "gi", "acca", "i",  "gei", "cappa", "elle", "emme",
        "enne", "o", "pi", "cu", "erre", "esse", "ti", "u", "vi", "doppiavu", "ics", "ipsilon", "zeta"};
    // Besides refusing other characters, this keeps the index within 0 to 25.
    if (c < 'A' || c > 'Z') return {};
    return std::string(" ") + names[c - 'A'] + " ";
}

}  // namespace nb::speech
