// The names HTML 4 gives characters from U+00A0 on: the 96 of Latin-1 by code point, and
// the 152 above it sorted by code point for a binary search.
#include "controls/field/exchange/html_entities.h"

#include <algorithm>
#include <iterator>

namespace
{

// The position is the key: entry i names code point 160 + i, so "copy" at index 9 stands for 169.
// A name added, dropped or moved would shift the ones after it, and a missing one would leave a
// null at the end. Case counts, as "Agrave" is 192 and "agrave" is 224.
const char *const kLatin1[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
    "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
    "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
    "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
    "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

// One name with its code point. The names are string literals, so the pointers stay valid for the
// whole run and are not freed.
struct Named
{
    uint32_t codepoint;
    const char *name;
};

// Must stay in rising order of code point, since the binary search would miss an entry out of
// place. The reader in html_reader.cpp builds its own table by asking for the names up to 0x2666,
// which is 9830, the last entry here; a name added above that would be written but not read back
// until that limit is raised too.
const Named kAbove[] = {
    {338, "OElig"},   {339, "oelig"},    {352, "Scaron"},   {353, "scaron"},  {376, "Yuml"},
    {402, "fnof"},    {710, "circ"},     {732, "tilde"},    {913, "Alpha"},   {914, "Beta"},
    {915, "Gamma"},   {916, "Delta"},    {917, "Epsilon"},  {918, "Zeta"},    {919, "Eta"},
    {920, "Theta"},   {921, "Iota"},     {922, "Kappa"},    {923, "Lambda"},  {924, "Mu"},
    {925, "Nu"},      {926, "Xi"},       {927, "Omicron"},  {928, "Pi"},      {929, "Rho"},
    {931, "Sigma"},   {932, "Tau"},      {933, "Upsilon"},  {934, "Phi"},     {935, "Chi"},
    {936, "Psi"},     {937, "Omega"},    {945, "alpha"},    {946, "beta"},    {947, "gamma"},
    {948, "delta"},   {949, "epsilon"},  {950, "zeta"},     {951, "eta"},     {952, "theta"},
    {953, "iota"},    {954, "kappa"},    {955, "lambda"},   {956, "mu"},      {957, "nu"},
    {958, "xi"},      {959, "omicron"},  {960, "pi"},       {961, "rho"},     {962, "sigmaf"},
    {963, "sigma"},   {964, "tau"},      {965, "upsilon"},  {966, "phi"},     {967, "chi"},
    {968, "psi"},     {969, "omega"},    {977, "thetasym"}, {978, "upsih"},   {982, "piv"},
    {8194, "ensp"},   {8195, "emsp"},    {8201, "thinsp"},  {8204, "zwnj"},   {8205, "zwj"},
    {8206, "lrm"},    {8207, "rlm"},     {8211, "ndash"},   {8212, "mdash"},  {8216, "lsquo"},
    {8217, "rsquo"},  {8218, "sbquo"},   {8220, "ldquo"},   {8221, "rdquo"},  {8222, "bdquo"},
    {8224, "dagger"}, {8225, "Dagger"},  {8226, "bull"},    {8230, "hellip"}, {8240, "permil"},
    {8242, "prime"},  {8243, "Prime"},   {8249, "lsaquo"},  {8250, "rsaquo"}, {8254, "oline"},
    {8260, "frasl"},  {8364, "euro"},    {8465, "image"},   {8472, "weierp"}, {8476, "real"},
    {8482, "trade"},  {8501, "alefsym"}, {8592, "larr"},    {8593, "uarr"},   {8594, "rarr"},
    {8595, "darr"},   {8596, "harr"},    {8629, "crarr"},   {8656, "lArr"},   {8657, "uArr"},
    {8658, "rArr"},   {8659, "dArr"},    {8660, "hArr"},    {8704, "forall"}, {8706, "part"},
    {8707, "exist"},  {8709, "empty"},   {8711, "nabla"},   {8712, "isin"},   {8713, "notin"},
    {8715, "ni"},     {8719, "prod"},    {8721, "sum"},     {8722, "minus"},  {8727, "lowast"},
    {8730, "radic"},  {8733, "prop"},    {8734, "infin"},   {8736, "ang"},    {8743, "and"},
    {8744, "or"},     {8745, "cap"},     {8746, "cup"},     {8747, "int"},    {8756, "there4"},
    {8764, "sim"},    {8773, "cong"},    {8776, "asymp"},   {8800, "ne"},     {8801, "equiv"},
    {8804, "le"},     {8805, "ge"},      {8834, "sub"},     {8835, "sup"},    {8836, "nsub"},
    {8838, "sube"},   {8839, "supe"},    {8853, "oplus"},   {8855, "otimes"}, {8869, "perp"},
    {8901, "sdot"},   {8968, "lceil"},   {8969, "rceil"},   {8970, "lfloor"}, {8971, "rfloor"},
    {9001, "lang"},   {9002, "rang"},    {9674, "loz"},     {9824, "spades"}, {9827, "clubs"},
    {9829, "hearts"}, {9830, "diams"},
};

} // namespace

const char *RyHtmlEntityName(uint32_t codepoint)
{
    // Characters such as "&" and "<" lie below 160 and get null here, so the caller has to escape
    // those itself.
    if (codepoint < 160) return nullptr;
    // 169 gives index 9, "copy", and 255 gives index 95, "yuml", the last entry.
    if (codepoint < 256) return kLatin1[codepoint - 160];
    // Finds the first entry whose code point is not below the one wanted, which need not be an
    // equal one: 8364 finds "euro", while 8365 stops at 8465, "image".
    const Named *found = std::lower_bound(std::begin(kAbove), std::end(kAbove), codepoint,
                                          [](const Named &entry, uint32_t wanted)
                                          { return entry.codepoint < wanted; });
    // The end test comes first because a code point above 9830 finds no entry to read. The
    // equality test then turns a mere neighbour into null, as for 8365.
    return found != std::end(kAbove) && found->codepoint == codepoint ? found->name : nullptr;
}
