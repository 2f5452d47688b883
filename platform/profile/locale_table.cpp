// The table of known locales.
#include "locale_table.h"

namespace mfp::locale {
namespace {

// Holds the fixed locale rows and finds them by country code or language id with a linear scan.
// Lookups hand out pointers into this constant array, so they stay valid for the whole run and
// callers must not free them. Row order matters: the first row is the default, and the first row
// of a primary language answers for its neutral id. Names are Windows-1252 bytes; the literal for
// Spain is split because the hex escape would otherwise take in the following "a".
const LocaleRow kRows[] = {
    {1, 0x0409, "English", "ENU", "United States", "United States", "USA", ".", ",", ",", "1", "437"},
    {44, 0x0809, "English", "ENG", "United Kingdom", "United Kingdom", "GBR", ".", ",", ",", "0", "850"},
    {61, 0x0C09, "English", "ENA", "Australia", "Australia", "AUS", ".", ",", ",", "0", "850"},
    {64, 0x1409, "English", "ENZ", "New Zealand", "New Zealand", "NZL", ".", ",", ",", "0", "850"},
    {353, 0x1809, "English", "ENI", "Ireland", "Eire", "IRL", ".", ",", ",", "0", "850"},
    {49, 0x0407, "German", "DEU", "Germany", "Deutschland", "DEU", ",", ".", ";", "0", "850"},
    {43, 0x0C07, "German", "DEA", "Austria", "\xD6sterreich", "AUT", ",", ".", ";", "0", "850"},
    {41, 0x0807, "German", "DES", "Switzerland", "Schweiz", "CHE", ".", "'", ";", "0", "850"},
    {33, 0x040C, "French", "FRA", "France", "France", "FRA", ",", " ", ";", "0", "850"},
    {2, 0x0C0C, "French", "FRC", "Canada", "Canada", "CAN", ",", " ", ";", "0", "850"},
    {32, 0x0813, "Dutch", "NLB", "Belgium", "Belgi\xEB", "BEL", ",", ".", ";", "0", "850"},
    {31, 0x0413, "Dutch", "NLD", "Netherlands", "Nederland", "NLD", ",", ".", ";", "0", "850"},
    {39, 0x0410, "Italian", "ITA", "Italy", "Italia", "ITA", ",", ".", ";", "0", "850"},
    {34, 0x0C0A, "Spanish", "ESN", "Spain", "Espa\xF1" "a", "ESP", ",", ".", ";", "0", "850"},
    {52, 0x080A, "Spanish", "ESM", "Mexico", "M\xE9xico", "MEX", ".", ",", ",", "0", "850"},
    {351, 0x0816, "Portuguese", "PTG", "Portugal", "Portugal", "PRT", ",", ".", ";", "0", "850"},
    {55, 0x0416, "Portuguese", "PTB", "Brazil", "Brasil", "BRA", ",", ".", ";", "0", "850"},
    {45, 0x0406, "Danish", "DAN", "Denmark", "Danmark", "DNK", ",", ".", ";", "0", "850"},
    {46, 0x041D, "Swedish", "SVE", "Sweden", "Sverige", "SWE", ",", " ", ";", "0", "850"},
    {47, 0x0414, "Norwegian", "NOR", "Norway", "Norge", "NOR", ",", " ", ";", "0", "850"},
    {358, 0x040B, "Finnish", "FIN", "Finland", "Suomi", "FIN", ",", " ", ";", "0", "850"},
};

}  // namespace

// The full UINT is compared, so 65537 does not match country 1.
const LocaleRow* RowForCountry(UINT country) {
  for (const LocaleRow& row : kRows)
    if (row.country == country) return &row;
  return nullptr;
}

const LocaleRow* RowForLanguage(LANGID language) {
  for (const LocaleRow& row : kRows)
    if (row.language == language) return &row;
  // Only a neutral id falls back to its primary language: 0x0007 finds Germany (0x0407) and 0x0016
  // finds Portugal, listed before Brazil. An id with an unlisted sub-language, such as 0x1009,
  // gives null instead of another English row.
  if (SUBLANGID(language) == SUBLANG_NEUTRAL)
    for (const LocaleRow& row : kRows)
      if (PRIMARYLANGID(row.language) == PRIMARYLANGID(language)) return &row;
  return nullptr;
}

// Relies on the United States staying first in the table.
const LocaleRow& DefaultRow() { return kRows[0]; }

}  // namespace mfp::locale
